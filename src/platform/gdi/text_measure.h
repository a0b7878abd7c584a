#pragma once
// How wide and high text is in one font. All text layout of the layer measures through this
// interface, so layout tests can swap in fixed metrics for the fonts of the machine.
#include <memory>
#include <string_view>

namespace win {

class TextMeasure {
public:
  virtual ~TextMeasure() = default;
  // Advance width of the text in pixels (no line breaks in it).
  virtual int width(std::u16string_view text) const = 0;
  // Height of one line: ascent plus descent.
  virtual int lineHeight() const = 0;
  virtual int ascent() const = 0;
};

// Every character `charWidth` wide, lines `lineHeight` high with the baseline at `ascent`.
class FixedTextMeasure : public TextMeasure {
public:
  FixedTextMeasure(int charWidth, int lineHeight, int ascent)
      : charWidth_(charWidth), lineHeight_(lineHeight), ascent_(ascent) {}
  int width(std::u16string_view text) const override {
    return charWidth_ * static_cast<int>(text.size());
  }
  int lineHeight() const override { return lineHeight_; }
  int ascent() const override { return ascent_; }

private:
  int charWidth_;
  int lineHeight_;
  int ascent_;
};

} // namespace win
