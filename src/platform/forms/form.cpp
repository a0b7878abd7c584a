/*
 * Runs a program window's life. Load parses the design, either given at construction or embedded,
 * creates the native window and every control in design order, then runs Form_Load. Unload asks
 * Form_QueryUnload and Form_Unload, then ends the controls and the window. Controls the class
 * declares register as members and are reused when the design names them; other design controls
 * are made by type name and owned in made_. A process-wide list tracks loaded forms, and separate
 * tables keep one instance per form class and find form classes by name.
 */
#include "platform/forms/form.h"

#include "platform/codepage/codepage.h"
#include "platform/forms/control_factory.h"
#include "platform/forms/property_bag.h"
#include "platform/forms/routing.h"
#include "platform/forms/runtime.h"
#include "platform/gdi/system_colors.h"
#include "platform/qt/qt_font.h"
#include "platform/shell/shell.h"
#include "platform/text/ascii.h"
#include "platform/window/application.h"
#include "platform/window/backend.h"

#include <QChar>

#include <algorithm>
#include <map>
#include <stdexcept>

namespace forms {
namespace {

// Loaded forms in load order. Load appends a form once its native window exists, and each path
// that destroys the window erases it.
std::vector<Form*>& loadedForms() {
  static std::vector<Form*> forms;
  return forms;
}

// Takes the low byte as red and the third byte as blue, so 0x000000FF becomes the opaque pixel
// 0xFFFF0000.
std::uint32_t opaquePixel(std::uint32_t colorRef) {
  colorRef = win::rgbOfColorValue(colorRef);
  const std::uint32_t r = colorRef & 0xFF, g = (colorRef >> 8) & 0xFF, b = (colorRef >> 16) & 0xFF;
  return 0xFF000000u | (r << 16) | (g << 8) | b;
}

} // namespace

Form::Form(std::u16string name) : name_(std::move(name)) {}
Form::Form(std::u16string name, std::string designText)
    : name_(std::move(name)), designText_(std::move(designText)) {}

Form::~Form() {
  if (hwnd_) {
    // The program ends without unloading: no handler of the window runs any more.
    std::erase(loadedForms(), this);
    win::SetWindowProc(hwnd_, nullptr);
    made_.clear(); // each control ends its own window (the members already did)
    loadedControls_.clear();
    win::DestroyWindow(hwnd_);
    hwnd_ = 0;
  }
  // Each member control still present is left with no form.
  for (Control* c : members_)
    c->form_ = nullptr;
}

void Form::addMember(Control* c) {
  members_.push_back(c);
}
void Form::removeMember(Control* c) {
  std::erase(members_, c);
}

void Form::controlGone(Control* c) {
  std::erase(members_, c);
  std::erase(loadedControls_, c);
}

void Form::missingControl(std::u16string_view name) const {
  throw std::logic_error("window " + win::toUtf8(name_) + " has no control " + win::toUtf8(name));
}

void Form::applyFormDesign(const DesignBlock& d) {
  PropertyBag bag(d.properties);
  caption_ = bag.ReadProperty(u"Caption", name_);
  backColor_ = bag.ReadProperty(u"BackColor", win::kButtonFaceColor);
  foreColor_ = bag.ReadProperty(u"ForeColor", win::kButtonTextColor);
  font_ = bag.ReadProperty(u"Font", Font());
  icon_ = bag.ReadProperty(u"Icon", Picture());
  startUpPosition_ = bag.ReadProperty(u"StartUpPosition", std::int32_t(0));
}

void Form::Load() {
  detail::runEntry([this] {
    if (hwnd_)
      return;
    // Form_Initialize runs once per object, not again when the form is loaded after an Unload.
    if (!initialized_) {
      initialized_ = true;
      Form_Initialize();
    }
    detail::installErrorReporter();
    const DesignBlock design = designText_.empty() ? loadDesign(name_) : parseDesign(designText_);
    applyFormDesign(design);
    // A border style outside the six the runtime knows is read as the default, sizable.
    int borderStyle = designInt(design, u"BorderStyle", 2);
    if (borderStyle < 0 || borderStyle > 5)
      borderStyle = 2;
    const bool hasCaption = borderStyle != 0;
    // ClientWidth wins over Width, with 4800 by 3600 twips when both are missing. At 15 twips per
    // pixel, that default is 320 by 240 pixels.
    int width = twipsToPixels(designInt(design, u"ClientWidth", designInt(design, u"Width", 4800)));
    int height =
        twipsToPixels(designInt(design, u"ClientHeight", designInt(design, u"Height", 3600)));
    int left = twipsToPixels(designInt(design, u"Left", 0));
    int top = twipsToPixels(designInt(design, u"Top", 0));
    // Start-up positions 1 and 2 both centre on the work area: a 320-pixel window in a 1920-pixel
    // area starting at 0 gets left 800.
    if (startUpPosition_ == 1 || startUpPosition_ == 2) {
      const RECT screen = win::workArea();
      left = screen.left + (screen.width() - width) / 2;
      top = screen.top + (screen.height() - height) / 2;
    }
    win::CreateParams p;
    p.text = caption_;
    p.style = hasCaption ? (win::WS_CAPTION | win::WS_SYSMENU) : 0;
    // A fixed dialog border has neither box unless the design asks; the other borders have both.
    const auto box = [&](std::u16string_view key, std::uint32_t style) {
      const DesignValue* v = design.find(key);
      // A value that does not read as a boolean counts as missing.
      const bool shown = v ? designBool(*v).value_or(borderStyle != 3) : borderStyle != 3;
      return hasCaption && shown ? style : 0u;
    };
    p.style |= box(u"MinButton", win::WS_MINIMIZEBOX) | box(u"MaxButton", win::WS_MAXIMIZEBOX);
    if (hasCaption && (borderStyle == 2 || borderStyle == 5)) // sizable and sizable tool window
      p.style |= win::WS_THICKFRAME;
    p.x = left;
    p.y = top;
    p.width = width;
    p.height = height;
    p.procedure = win::makeWindowProc([this](win::HWND h, win::UINT m, win::WPARAM w,
                                             win::LPARAM l) { return windowProc(h, m, w, l); });
    hwnd_ = win::CreateWindowEx(p);
    if (icon_) {
      win::setWindowIcon(hwnd_, icon_.bytes());
      win::shell::registerIcon(icon_.Handle(), icon_.bytes());
    }
    win::setDialogKeyHandler(hwnd_,
                             [this](win::HWND focus, int vk) { return pressRole(focus, vk); });
    paintBackground();
    loadedForms().push_back(this);
    // If building the controls fails, the form leaves the list and its controls and window end
    // before the exception goes on, so it is left unloaded.
    try {
      createControls(design, nullptr, hwnd_);
      // Iterating over a copy keeps the loop valid even if a handler changes loadedControls_.
      for (Control* c : std::vector<Control*>(loadedControls_))
        c->afterLoad();
      // The default button learns its role once every control is there.
      for (Control* c : std::vector<Control*>(loadedControls_))
        if (c->Default())
          c->onAmbientChanged(u"DisplayAsDefault");
    } catch (...) {
      std::erase(loadedForms(), this);
      destroyControls();
      win::DestroyWindow(hwnd_);
      hwnd_ = 0;
      throw;
    }
    Form_Load();
  });
}

void Form::createControls(const DesignBlock& block, Control* container, HWND containerWindow) {
  for (const DesignBlock& child : block.children) {
    // Index -1 means the control is not part of a control array. A member matches only on both its
    // name, ignoring case, and its index; if several match, the last one wins.
    const int index = designInt(child, u"Index", -1);
    Control* c = nullptr;
    for (Control* m : members_)
      if (win::equalsIgnoringAsciiCase(m->name_, child.name) && m->index_ == index)
        c = m;
    if (c) {
      if (!win::equalsIgnoringAsciiCase(c->typeName(), child.type))
        throw std::logic_error("design line " + std::to_string(child.line) + ": " +
                               win::toUtf8(child.name) + " is a " + win::toUtf8(c->typeName()));
    } else {
      auto made = makeControl(child.type);
      if (!made)
        throw std::logic_error("design line " + std::to_string(child.line) +
                               ": unknown control type " + win::toUtf8(child.type));
      c = made.get();
      made_.push_back(std::move(made));
    }
    // Bound and given its window before its children, which are created inside the window that
    // childContainer returns.
    c->bind(this, container, child);
    c->createWindow(containerWindow, child);
    loadedControls_.push_back(c);
    if (c->hWnd()) {
      if (!c->toolTip_.empty())
        win::setToolTip(c->hWnd(), c->toolTip_);
      if (!c->enabled_)
        win::EnableWindow(c->hWnd(), false);
    }
    if (const HWND inner = c->childContainer())
      createControls(child, c, inner);
    else if (!child.children.empty())
      throw std::logic_error("design line " + std::to_string(child.line) + ": " +
                             win::toUtf8(child.name) + " holds no controls");
    // Shown only after all its children exist.
    if (c->hWnd() && c->visible_)
      win::ShowWindow(c->hWnd(), win::SW_SHOW);
  }
}

void Form::destroyControls() {
  // Reverse order ends the children before the containers that hold them. An exception from one
  // control is reported, and the rest still end.
  for (auto it = loadedControls_.rbegin(); it != loadedControls_.rend(); ++it) {
    try {
      (*it)->destroyWindow();
    } catch (...) {
      win::detail::reportEscapedError("ending a control");
    }
    (*it)->unbind();
  }
  loadedControls_.clear();
  // made_ is cleared only after every control is unbound, so owned controls are deleted last.
  made_.clear();
}

void Form::Show(Form* owner) {
  detail::runEntry([this, owner] {
    Load();
    // Form_Load may unload the form, leaving hwnd_ 0.
    if (!hwnd_)
      return; // its load unloaded it
    if (owner && owner->hWnd())
      win::SetWindowOwner(hwnd_, owner->hWnd());
    if (win::IsWindowVisible(hwnd_) && !win::IsIconic(hwnd_)) {
      win::SetForegroundWindow(hwnd_);
      return;
    }
    win::ShowWindow(hwnd_, win::SW_SHOW);
    win::SetForegroundWindow(hwnd_);
  });
}

void Form::Hide() {
  if (hwnd_)
    win::ShowWindow(hwnd_, win::SW_HIDE);
}

bool Form::Visible() const {
  return hwnd_ && win::IsWindowVisible(hwnd_);
}

void Form::runUnload(int mode, bool& cancelled) {
  // unloading_ blocks re-entry, for instance a WM_CLOSE arriving while Form_Unload runs. The Reset
  // guard clears it on every exit, including cancel and exceptions.
  if (!hwnd_ || unloading_)
    return;
  unloading_ = true;
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{unloading_};
  int cancel = 0;
  Form_QueryUnload(cancel, mode);
  // Any non-zero Cancel stops the unload, and the window and controls stay.
  if (cancel) {
    cancelled = true;
    return;
  }
  Form_Unload(cancel);
  if (cancel) {
    cancelled = true;
    return;
  }
  std::erase(loadedForms(), this);
  destroyControls();
  // hwnd_ is cleared before DestroyWindow, so Loaded() is already false for any message sent while
  // the window ends.
  const HWND h = hwnd_;
  hwnd_ = 0;
  win::DestroyWindow(h);
  // Unloading the last loaded form ends a running event loop with exit code 0.
  if (loadedForms().empty() && win::eventLoopRunning())
    win::quitEventLoop(0);
}

void Form::Unload() {
  detail::runEntry([this] {
    bool cancelled = false;
    runUnload(vbFormCode, cancelled);
  });
}

std::u16string Form::Caption() const {
  return caption_;
}

void Form::Caption(const std::u16string& caption) {
  caption_ = caption;
  if (hwnd_)
    win::SetWindowText(hwnd_, caption);
}

void Form::BackColor(std::uint32_t color) {
  backColor_ = color;
  paintBackground();
}

void Form::paintBackground() {
  win::fillWindowSurface(hwnd_, opaquePixel(backColor_));
}

int Form::WindowState() const {
  return hwnd_ && win::IsIconic(hwnd_) ? vbMinimized : vbNormal;
}

void Form::WindowState(int state) {
  if (!hwnd_)
    return;
  // Any state other than vbMinimized restores, and a hidden window is left hidden.
  if (state == vbMinimized)
    win::ShowWindow(hwnd_, win::SW_MINIMIZE);
  else if (win::IsWindowVisible(hwnd_))
    win::ShowWindow(hwnd_, win::SW_RESTORE);
}

int Form::Left() const {
  return pixelsToTwips(win::GetWindowRect(hwnd_).left);
}
int Form::Top() const {
  return pixelsToTwips(win::GetWindowRect(hwnd_).top);
}
int Form::Width() const {
  return pixelsToTwips(win::GetWindowRect(hwnd_).width());
}
int Form::Height() const {
  return pixelsToTwips(win::GetWindowRect(hwnd_).height());
}
int Form::ScaleWidth() const {
  return pixelsToTwips(win::GetClientRect(hwnd_).width());
}
int Form::ScaleHeight() const {
  return pixelsToTwips(win::GetClientRect(hwnd_).height());
}

void Form::Move(int left, int top, int width, int height) {
  if (!hwnd_)
    return;
  const RECT r = win::GetWindowRect(hwnd_);
  // A negative width or height keeps the current pixel size.
  win::MoveWindow(hwnd_, twipsToPixels(left), twipsToPixels(top),
                  width < 0 ? r.width() : twipsToPixels(width),
                  height < 0 ? r.height() : twipsToPixels(height), true);
}

Control* Form::findControl(std::u16string_view name, int index) const {
  // Controls of the loaded design come first, then declared members that are not loaded.
  for (Control* c : loadedControls_)
    if (win::equalsIgnoringAsciiCase(c->name_, name) && c->index_ == index)
      return c;
  for (Control* c : members_)
    if (win::equalsIgnoringAsciiCase(c->name_, name) && c->index_ == index)
      return c;
  return nullptr;
}

std::vector<Control*> Form::Controls() const {
  return loadedControls_;
}

win::LRESULT Form::windowProc(win::HWND h, win::UINT msg, win::WPARAM wp, win::LPARAM lp) {
  switch (msg) {
  case win::WM_CLOSE: {
    bool cancelled = false;
    // Returning 0 keeps the close out of routeCommonMessages whether or not it was cancelled;
    // runUnload destroys the window itself.
    runUnload(vbFormControlMenu, cancelled);
    return 0;
  }
  case win::WM_SIZE:
    paintBackground();
    Form_Resize();
    break;
  case win::WM_ACTIVATE:
    if (wp == win::WA_INACTIVE)
      Form_Deactivate();
    else
      Form_Activate();
    break;
  case win::WM_SYSCHAR: {
    // The Alt character is lowercased, so access keys match with or without Shift.
    const char16_t key = char16_t(QChar(char16_t(wp)).toLower().unicode());
    for (Control* c : std::vector<Control*>(loadedControls_))
      if (c->hWnd() && win::IsWindowVisible(c->hWnd()) && win::IsWindowEnabled(c->hWnd()) &&
          c->onAccessKey(key))
        return 0;
    break;
  }
  default:
    break;
  }
  return detail::routeCommonMessages(h, msg, wp, lp);
}

bool Form::pressRole(HWND focus, int vk) {
  const bool enter = vk == win::VK_RETURN;
  // A box of several lines takes Enter as a line break.
  if (enter && win::equalsIgnoringAsciiCase(win::GetClassName(focus), u"EDIT") &&
      (win::GetWindowStyle(focus) & win::ES_MULTILINE))
    return false;
  // Only the first control with the role is tried. If it is hidden or disabled, the key goes
  // unhandled even when another control has the same role.
  for (Control* c : std::vector<Control*>(loadedControls_)) {
    if (!(enter ? c->Default() : c->Cancel()))
      continue;
    if (!c->hWnd() || !win::IsWindowVisible(c->hWnd()) || !win::IsWindowEnabled(c->hWnd()))
      return false;
    // 13 and 27 are the Enter and Esc character codes.
    detail::runEntry([&] { c->onRoleKey(enter ? 13 : 27); });
    return true;
  }
  return false;
}

std::vector<Form*> Forms() {
  return loadedForms();
}

void unloadAll() {
  // Uses a newest-first snapshot and checks each form is still loaded, since one form's unload
  // handlers may unload others; a cancelled unload leaves that form loaded.
  const std::vector<Form*> newestFirst(loadedForms().rbegin(), loadedForms().rend());
  for (Form* f : newestFirst)
    if (std::find(loadedForms().begin(), loadedForms().end(), f) != loadedForms().end())
      f->Unload();
}

namespace detail {
namespace {
std::map<std::type_index, std::unique_ptr<Form>>& instances() {
  static std::map<std::type_index, std::unique_ptr<Form>> map;
  return map;
}
} // namespace

Form& storeInstance(std::type_index type, std::unique_ptr<Form> (*make)()) {
  auto& map = instances();
  auto it = map.find(type);
  // make runs only the first time a type is asked for, and later calls return the same object.
  if (it == map.end())
    it = map.emplace(type, make()).first;
  return *it->second;
}

void destroyInstances() {
  auto& map = instances();
  while (!map.empty()) {
    // Each instance leaves the map before it is destroyed, so the map no longer holds it while its
    // destructor runs.
    auto node = map.extract(map.begin());
    node.mapped().reset();
  }
}
} // namespace detail

namespace {
std::map<std::u16string, Form& (*)()>& formTypes() {
  static std::map<std::u16string, Form& (*)()> map;
  return map;
}
} // namespace

bool registerFormType(const std::u16string& name, Form& (*instanceOf)()) {
  // Names are stored lowercased so formByName matches ignoring ASCII case; a repeated name
  // replaces the earlier entry.
  formTypes()[win::lowerAscii(name)] = instanceOf;
  return true;
}

Form* formByName(std::u16string_view name) {
  auto it = formTypes().find(win::lowerAscii(name));
  // Calling the registered function makes the instance on first use.
  return it == formTypes().end() ? nullptr : &it->second();
}

Form* existingInstance(std::type_index type) {
  auto& map = detail::instances();
  auto it = map.find(type);
  return it == map.end() ? nullptr : it->second.get();
}

} // namespace forms
