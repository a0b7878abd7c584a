/*
 * Reads a captioned control's caption, colours and font from the design, with defaults for missing
 * keys, and lets each setter store its value and then have the derived control show it.
 */
#include "platform/forms/captioned_control.h"

#include "platform/forms/property_bag.h"

namespace forms {

// Only stores the values and shows nothing, so it can run before the window exists.
void CaptionedControl::readCaptionLook(const PropertyBag& bag) {
  caption_ = bag.ReadProperty(u"Caption", std::u16string());
  foreColor_ = bag.ReadProperty(u"ForeColor", win::kButtonTextColor);
  backColor_ = bag.ReadProperty(u"BackColor", win::kButtonFaceColor);
  font_ = readFont(bag);
}

void CaptionedControl::Caption(const std::u16string& caption) {
  caption_ = caption;
  showCaption();
}

void CaptionedControl::ForeColor(std::uint32_t color) {
  foreColor_ = color;
  showColors();
}

void CaptionedControl::BackColor(std::uint32_t color) {
  backColor_ = color;
  showColors();
}

} // namespace forms
