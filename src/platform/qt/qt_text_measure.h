#pragma once
// Inside the layer: text measured in a Qt font, for the layouts of drawn text and of labels.
#include "platform/gdi/text_measure.h"

#include <QFont>
#include <QFontMetrics>
#include <QString>

namespace win::detail {

class QtTextMeasure final : public TextMeasure {
public:
  explicit QtTextMeasure(const QFont& font) : metrics_(font) {}
  int width(std::u16string_view text) const override {
    return metrics_.horizontalAdvance(
        QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())));
  }
  int lineHeight() const override { return metrics_.height(); }
  int ascent() const override { return metrics_.ascent(); }

private:
  QFontMetrics metrics_;
};

} // namespace win::detail
