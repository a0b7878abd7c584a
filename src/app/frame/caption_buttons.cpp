#include "app/frame/caption_buttons.h"

namespace app {
namespace {

// The minimise and maximise cells are 26 x 18, the close cell 43 x 18, all at y = 9.
SkinBlit minCell(int W, int sx, int sy) {
  return {W - 109, 9, 26, 18, sx, sy, 26, 18};
}
SkinBlit sizeCell(int W, int sx, int sy) {
  return {W - 83, 9, 26, 18, sx, sy, 26, 18};
}
SkinBlit closeCell(int W, int sx, int sy) {
  return {W - 57, 9, 43, 18, sx, sy, 43, 18};
}

} // namespace

std::vector<SkinBlit> captionPressed(CaptionButton button, int W, FrameState state) {
  switch (button) {
  case CaptionButton::Minimise:
    return {minCell(W, 265, 361)};
  case CaptionButton::Maximise:
    return {state == FrameState::Normal ? sizeCell(W, 265, 381) : sizeCell(W, 265, 402)};
  case CaptionButton::Close:
    return {closeCell(W, 270, 441)};
  }
  return {};
}

std::vector<SkinBlit> captionHover(CaptionButton button, int W, FrameState state, bool leftHeld) {
  if (leftHeld)
    return captionPressed(button, W, state);
  const bool maximised = state == FrameState::Maximised;
  std::vector<SkinBlit> parts;
  switch (button) {
  case CaptionButton::Minimise:
    parts = captionNormalStrip(W, maximised);
    parts.push_back(minCell(W, 291, 362));
    break;
  case CaptionButton::Maximise:
    // The hover cell covers the glyph, so the normal look goes without the restore glyph.
    parts = captionNormalStrip(W, false);
    parts.push_back(state == FrameState::Normal ? sizeCell(W, 291, 402) : sizeCell(W, 291, 382));
    break;
  case CaptionButton::Close:
    parts.push_back({W - 109, 9, 52, 18, 204, 9, 52, 18});
    if (maximised)
      parts.push_back(sizeCell(W, 277, 422));
    parts.push_back(closeCell(W, 270, 462));
    break;
  }
  return parts;
}

} // namespace app
