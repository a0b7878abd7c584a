// Keys and typed characters as key and character messages; what the chain lets through (or
// changes) is what the widget gets.
#include "platform/qt/event_translation.h"
#include "platform/qt/virtual_keys.h"

#include <QInputMethodEvent>
#include <QKeyEvent>

#include <algorithm>
#include <string>
#include <vector>

namespace win::detail {
namespace {

// Key events propagate to parents when a child ignores them; each is translated once only.
std::vector<QEvent*>& keysInTranslation() {
  static std::vector<QEvent*> v;
  return v;
}

bool isCharacter(char16_t c) {
  return c != 0x7F && (c >= 0x20 || c == 8 || c == 9 || c == 13 || c == 27 || (c >= 1 && c <= 26));
}

constexpr LPARAM kKeyData = 1; // a repeat count of one

// Runs the character messages of a key press. The characters decide what the widget gets: the
// original key when every character came down unchanged, the changed characters otherwise,
// nothing when a handler dropped them.
bool deliverCharacters(EventContext& c, QKeyEvent* ke, const std::u16string& text, bool alt) {
  std::u16string delivered;
  bool unchanged = true;
  for (char16_t ch : text) {
    ToolkitEvent ev{c.hwnd, UINT(alt ? WM_SYSCHAR : WM_CHAR), false, ke};
    runChain(ev, WPARAM(ch), kKeyData);
    if (c.gone())
      return true;
    if (ev.defaultReached && ev.wParam != 0) {
      delivered.push_back(char16_t(ev.wParam));
      unchanged = unchanged && ev.wParam == WPARAM(ch);
    } else {
      unchanged = false;
    }
  }
  if (unchanged)
    return c.bridge->baseEvent(ke);
  for (char16_t ch : delivered) {
    QKeyEvent synth(QEvent::KeyPress,
                    ch < 0x80 ? Qt::Key(QChar(ch).toUpper().unicode()) : Qt::Key_unknown,
                    ke->modifiers(), QString(QChar(ch)));
    c.bridge->baseEvent(&synth);
    if (c.gone())
      return true;
  }
  ke->accept();
  return true;
}

} // namespace

bool translateKey(EventContext& c, QEvent* e) {
  auto& inTranslation = keysInTranslation();
  if (std::find(inTranslation.begin(), inTranslation.end(), e) != inTranslation.end())
    return c.bridge->baseEvent(e);
  auto* ke = static_cast<QKeyEvent*>(e);
  const bool alt = ke->modifiers() & Qt::AltModifier;
  const int vk = virtualKeyFromQt(ke->key());
  inTranslation.push_back(e);
  struct Pop {
    ~Pop() { keysInTranslation().pop_back(); }
  } pop;
  if (e->type() == QEvent::KeyRelease) {
    if (ke->isAutoRepeat())
      return c.bridge->baseEvent(e); // X11 sends a release before each repeat
    ToolkitEvent ev{c.hwnd, UINT(alt ? WM_SYSKEYUP : WM_KEYUP), false, e};
    runChain(ev, WPARAM(vk), kKeyData | (LPARAM(3) << 30));
    return c.finish(ev, e);
  }
  // Enter and Esc press the window's default and cancel buttons before the focus window sees
  // them, as a dialog does.
  if (!alt && (vk == VK_RETURN || vk == VK_ESCAPE) && takeDialogKey(c.hwnd, vk)) {
    e->accept();
    return true;
  }
  ToolkitEvent down{c.hwnd, UINT(alt ? WM_SYSKEYDOWN : WM_KEYDOWN), false, e};
  runChain(down, WPARAM(vk), kKeyData);
  if (c.gone())
    return true;
  const std::u16string text = ke->text().toStdU16String();
  const bool hasChars =
      vk != VK_DELETE && !text.empty() && std::all_of(text.begin(), text.end(), isCharacter);
  if (!hasChars)
    return c.finish(down, e);
  return deliverCharacters(c, ke, text, alt);
}

// An input method's committed text arrives as characters.
bool translateInputMethod(EventContext& c, QEvent* e) {
  auto* ie = static_cast<QInputMethodEvent*>(e);
  if (ie->commitString().isEmpty())
    return c.bridge->baseEvent(e);
  for (QChar qc : ie->commitString()) {
    ToolkitEvent ch{c.hwnd, WM_CHAR, false, e};
    runChain(ch, WPARAM(qc.unicode()), kKeyData);
    if (c.gone())
      return true;
    if (ch.defaultReached && ch.wParam != 0) {
      QKeyEvent synth(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier,
                      QString(QChar(char16_t(ch.wParam))));
      c.bridge->baseEvent(&synth);
      if (c.gone())
        return true;
    }
  }
  e->accept();
  return true;
}

} // namespace win::detail
