#pragma once
// What the frame draws for the caption buttons' mouse events: the cells of the skin copied into
// the button strip of the frame bitmap.
#include "app/frame/frame_composition.h"

#include <vector>

namespace app {

enum class CaptionButton { Minimise, Maximise, Close };
enum class FrameState { Normal, Minimised, Maximised };

// Mouse down with the left button on a caption button: its pressed cell.
std::vector<SkinBlit> captionPressed(CaptionButton button, int clientWidth, FrameState state);

// Mouse move over a caption button: the pressed cell while the left button alone is held,
// otherwise the normal look under the button's hover cell.
std::vector<SkinBlit> captionHover(CaptionButton button, int clientWidth, FrameState state,
                                   bool leftHeld);

} // namespace app
