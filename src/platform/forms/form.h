#pragma once
// A window of the program, built from its design when it loads. See forms.h for how one is
// written.
#include "platform/forms/control.h"
#include "platform/forms/font.h"
#include "platform/forms/picture.h"
#include "platform/gdi/system_colors.h"

#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

namespace forms {

// Unload modes of Form_QueryUnload.
inline constexpr int vbFormControlMenu = 0; // the user closed the window
inline constexpr int vbFormCode = 1;        // the program unloaded it
// Window states.
inline constexpr int vbNormal = 0;
inline constexpr int vbMinimized = 1;

class Form {
public:
  // `name` names the design (resources/forms/<name>.form) and the window in the Forms list.
  explicit Form(std::u16string name);
  // A window whose design comes with it instead of from the resources (tests).
  Form(std::u16string name, std::string designText);
  virtual ~Form();
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  const std::u16string& Name() const { return name_; }

  // Builds the window from its design and runs Form_Load; nothing when already loaded.
  void Load();
  // Loads when needed and shows the window modeless (above `owner` when one is given); a window
  // already shown is brought forward.
  void Show(Form* owner = nullptr);
  void Hide();
  // Runs Form_QueryUnload and Form_Unload (either may cancel), then ends every control and the
  // window. The object stays and can be loaded again.
  void Unload();
  bool Loaded() const { return hwnd_ != 0; }
  bool Visible() const;
  HWND hWnd() const { return hwnd_; }

  std::u16string Caption() const;
  void Caption(const std::u16string& caption);
  std::uint32_t BackColor() const { return backColor_; }
  void BackColor(std::uint32_t color);
  std::uint32_t ForeColor() const { return foreColor_; }
  const Font& font() const { return font_; }
  const Picture& Icon() const { return icon_; }
  int WindowState() const;
  void WindowState(int state);

  // Place of the window on the screen and its inside size, in twips.
  int Left() const;
  int Top() const;
  int Width() const;
  int Height() const;
  void Move(int left, int top, int width = -1, int height = -1);
  int ScaleWidth() const;
  int ScaleHeight() const;

  // Controls by design name (and index for control arrays); nullptr when there is none.
  Control* findControl(std::u16string_view name, int index = -1) const;
  // Typed access; throws std::logic_error when missing or of another type.
  template <class T> T& control(std::u16string_view name, int index = -1) const {
    Control* c = findControl(name, index);
    T* t = dynamic_cast<T*>(c);
    if (!t)
      missingControl(name);
    return *t;
  }
  // Every control, in design order.
  std::vector<Control*> Controls() const;

protected:
  virtual void Form_Initialize() {}
  virtual void Form_Load() {}
  virtual void Form_Activate() {}
  virtual void Form_Deactivate() {}
  virtual void Form_Resize() {}
  virtual void Form_QueryUnload(int& Cancel, int UnloadMode) {}
  virtual void Form_Unload(int& Cancel) {}

private:
  friend class Control;
  [[noreturn]] void missingControl(std::u16string_view name) const;
  void addMember(Control* c);
  void removeMember(Control* c);
  void controlGone(Control* c);
  void createControls(const DesignBlock& block, Control* container, HWND containerWindow);
  void applyFormDesign(const DesignBlock& design);
  void destroyControls();
  win::LRESULT windowProc(win::HWND, win::UINT, win::WPARAM, win::LPARAM);
  void paintBackground();
  // Enter or Esc pressed in `focus`: presses the default or cancel button; false when the form
  // has none that can be pressed, or the focus window keeps the key.
  bool pressRole(HWND focus, int vk);
  void runUnload(int mode, bool& cancelled);

  std::u16string name_;
  std::string designText_;
  win::HWND hwnd_ = 0;
  std::vector<Control*> members_;              // controls the class names
  std::vector<std::unique_ptr<Control>> made_; // controls only the design names
  std::vector<Control*> loadedControls_;       // every control of the loaded design, in order
  std::u16string caption_;
  std::uint32_t backColor_ = win::kButtonFaceColor;
  std::uint32_t foreColor_ = win::kButtonTextColor;
  Font font_;
  Picture icon_;
  bool initialized_ = false;
  bool unloading_ = false;
  int startUpPosition_ = 0;
};

// The loaded windows, in the order they loaded.
std::vector<Form*> Forms();
// Unloads every loaded window, the newest first.
void unloadAll();

namespace detail {
Form& storeInstance(std::type_index type, std::unique_ptr<Form> (*make)());
} // namespace detail

// The program's one instance of a window class, made on first use (as the platform's default
// form instances): forms::instance<FrmMain2>().Show().
template <class T> T& instance() {
  return static_cast<T&>(detail::storeInstance(
      typeid(T), []() -> std::unique_ptr<Form> { return std::make_unique<T>(); }));
}
// Windows found by name, for windows that open others they do not include: each window class
// registers itself (forms::registerFormType<frmAbout>(u"frmAbout") in its header) and
// formByName gives its instance, nullptr for a name nobody registered.
bool registerFormType(const std::u16string& name, Form& (*instanceOf)());
template <class T> bool registerFormType(const std::u16string& name) {
  return registerFormType(name, []() -> Form& { return instance<T>(); });
}
Form* formByName(std::u16string_view name);

// The instance of a class when it was made, else nullptr (does not make one).
Form* existingInstance(std::type_index type);
template <class T> T* existingInstance() {
  return static_cast<T*>(existingInstance(typeid(T)));
}

} // namespace forms
