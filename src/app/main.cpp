// The SMS client: shows the main window and runs until no window is left.
#include "app/main_window.h"
#include "app/secondary_windows.h"

int main() {
  return forms::runApplication([] { forms::instance<app::FrmMain2>().Show(); });
}
