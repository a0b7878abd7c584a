// The SMS client: shows its frame window (which shows the main window inside it) and runs until
// no window is left.
#include "app/frame/frm_size.h"
#include "app/main_window.h"
#include "app/secondary_windows.h"
#include "platform/forms/runtime.h"

int main() {
  return forms::runApplication([] {
    auto& main = forms::instance<app::FrmMain2>();
    main.deferUpdateCheck();
    forms::instance<app::FrmSize>().Show();
    main.runDeferredUpdateCheck();
  });
}
