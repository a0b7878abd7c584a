#include "controls/stand_in_window.h"

#include <algorithm>

namespace controls {

win::HWND createInnerWindow(win::HWND parent, const std::u16string& className,
                            const std::u16string& text, std::uint32_t style, int inset) {
  const win::RECT r = win::GetClientRect(parent);
  win::CreateParams p;
  p.className = className;
  p.text = text;
  p.style = win::WS_CHILD | win::WS_VISIBLE | style;
  p.x = inset;
  p.y = inset;
  // An inset larger than half the client size gives 0, not a negative size; a 100x20 client with
  // inset 12 gives a 76x0 window.
  p.width = std::max(0, r.width() - 2 * inset);
  p.height = std::max(0, r.height() - 2 * inset);
  p.parent = parent;
  return win::CreateWindowEx(p);
}

void fitInnerWindow(win::HWND parent, win::HWND inner, int inset) {
  const win::RECT r = win::GetClientRect(parent);
  win::MoveWindow(inner, inset, inset, std::max(0, r.width() - 2 * inset),
                  std::max(0, r.height() - 2 * inset), true);
}

void drawOutline(win::HWND hwnd, std::uint32_t colorRef) {
  win::WindowSurface* s = win::windowSurface(hwnd);
  if (!s || s->width == 0 || s->height == 0)
    return;
  // Red moves to bits 16 to 23, blue to the low byte and alpha is full, so 0x000000FF becomes
  // 0xFFFF0000.
  const std::uint32_t pixel =
      0xFF000000u | ((colorRef & 0xFF) << 16) | (colorRef & 0xFF00) | ((colorRef >> 16) & 0xFF);
  std::fill(s->pixels.begin(), s->pixels.end(), 0u);
  for (int x = 0; x < s->width; ++x) {
    s->pixels[size_t(x)] = pixel;
    s->pixels[size_t(s->height - 1) * size_t(s->width) + size_t(x)] = pixel;
  }
  for (int y = 0; y < s->height; ++y) {
    s->pixels[size_t(y) * size_t(s->width)] = pixel;
    s->pixels[size_t(y) * size_t(s->width) + size_t(s->width - 1)] = pixel;
  }
  win::InvalidateRect(hwnd);
}

char16_t accessKeyOf(const std::u16string& caption) {
  if (caption.size() < 2)
    return 0;
  // The scan starts at the next-to-last character, since an ampersand needs one after it, and runs
  // backward so the last single & wins: "&Save && E&xit" gives 'x'. Only ASCII capitals are
  // lowered.
  for (size_t i = caption.size() - 1; i-- > 0;) {
    if (caption[i] != u'&')
      continue;
    if (i > 0 && caption[i - 1] == u'&') {
      --i; // a doubled "&" is a literal one
      continue;
    }
    const char16_t c = caption[i + 1];
    return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
  }
  return 0;
}

} // namespace controls
