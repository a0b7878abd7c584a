/*
 * Turns DrawText's text and flags into positioned lines. Single-line text has CR and LF removed
 * before access-key prefixes are taken out. Otherwise the text is split at line breaks, and each
 * piece has its prefixes taken out and is wrapped on its own. Ellipsis cutting runs on the
 * finished lines, and only after that are lines given x and y, so placement uses the final widths.
 */
#include "platform/gdi/text_layout.h"

#include "platform/text/access_key.h"

#include <algorithm>

namespace win {

namespace {

struct Paragraph {
  std::u16string text;
  int underline = -1;
};

// DT_NOPREFIX keeps the text raw; DT_HIDEPREFIX still removes the prefixes but underlines nothing.
Paragraph takePrefixes(std::u16string_view raw, std::uint32_t format) {
  if (format & DT_NOPREFIX)
    return {std::u16string(raw), -1};
  PrefixedText p = takeAccessKeyPrefixes(raw);
  return {std::move(p.text), (format & DT_HIDEPREFIX) ? -1 : p.key};
}

// CR, LF and CRLF each end a line, so "a\n\nb" gives "a", "", "b"; a trailing break adds no line,
// and an empty text gives none.
std::vector<std::u16string_view> splitLines(std::u16string_view text) {
  std::vector<std::u16string_view> out;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'\r' || text[i] == u'\n') {
      out.push_back(text.substr(start, i - start));
      if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
        ++i;
      start = i + 1;
    }
  }
  if (start < text.size())
    out.push_back(text.substr(start));
  return out;
}

// Breaks one paragraph into lines no wider than maxWidth where spaces allow.
void wrap(const TextMeasure& m, const Paragraph& p, int maxWidth, bool wordBreak,
          std::vector<TextLine>& lines) {
  const std::u16string& s = p.text;
  const std::size_t n = s.size();
  if (!wordBreak || n == 0) {
    lines.push_back({s, 0, 0, m.width(s), p.underline});
    return;
  }
  std::size_t pos = 0;
  while (pos < n) {
    std::size_t lineEnd = pos;
    std::size_t i = pos;
    bool first = true;
    // Each step adds the following spaces and the next word, measuring from the line's start; with
    // 10 px characters and maxWidth 50, "aa bbb cc" becomes "aa", "bbb", "cc".
    while (i < n) {
      std::size_t j = i;
      while (j < n && s[j] == u' ')
        ++j;
      while (j < n && s[j] != u' ')
        ++j;
      const int w = m.width(std::u16string_view(s).substr(pos, j - pos));
      // The first word is always taken, so every pass moves forward.
      if (w > maxWidth && !first)
        break;
      lineEnd = j;
      first = false;
      if (w > maxWidth)
        break; // a word wider than the line stays whole
      i = j;
    }
    TextLine line;
    line.text = s.substr(pos, lineEnd - pos);
    line.width = m.width(line.text);
    // The access key is moved with its line; a key that falls on the spaces skipped between lines
    // is lost.
    if (p.underline >= static_cast<int>(pos) && p.underline < static_cast<int>(lineEnd))
      line.underline = p.underline - static_cast<int>(pos);
    lines.push_back(std::move(line));
    pos = lineEnd;
    while (pos < n && s[pos] == u' ')
      ++pos;
  }
}

// Drops characters from the end until the rest plus "..." fits; if nothing fits, the line is just
// "...", and the underline goes if its character was cut.
void endEllipsis(const TextMeasure& m, TextLine& line, int maxWidth) {
  if (line.width <= maxWidth)
    return;
  std::u16string cut = line.text;
  while (!cut.empty() && m.width(cut + u"...") > maxWidth)
    cut.pop_back();
  if (line.underline >= static_cast<int>(cut.size()))
    line.underline = -1;
  line.text = cut + u"...";
  line.width = m.width(line.text);
}

} // namespace

TextLayout layoutText(const TextMeasure& measure, std::u16string_view text, int left, int top,
                      int right, int bottom, std::uint32_t format) {
  TextLayout out;
  out.left = left;
  out.top = top;
  const bool single = format & DT_SINGLELINE;
  const int maxWidth = right - left;
  const int lh = measure.lineHeight();

  std::vector<TextLine> lines;
  if (single) {
    std::u16string flat;
    for (char16_t c : text)
      if (c != u'\r' && c != u'\n')
        flat += c;
    const Paragraph p = takePrefixes(flat, format);
    lines.push_back({p.text, 0, 0, measure.width(p.text), p.underline});
  } else {
    for (std::u16string_view raw : splitLines(text))
      wrap(measure, takePrefixes(raw, format), maxWidth, format & DT_WORDBREAK, lines);
  }
  // This applies to every line that is too wide, wrapped or not.
  if (format & DT_END_ELLIPSIS)
    for (TextLine& l : lines)
      endEllipsis(measure, l, maxWidth);

  int y = top;
  // With top 0, bottom 20 and line height 14, y = 3.
  if (single && (format & DT_VCENTER))
    y = top + (bottom - top - lh) / 2;
  else if (single && (format & DT_BOTTOM))
    y = bottom - lh;
  int widest = 0;
  for (TextLine& l : lines) {
    if (format & DT_CENTER)
      l.x = left + (maxWidth - l.width) / 2;
    else if (format & DT_RIGHT)
      l.x = right - l.width;
    else
      l.x = left;
    l.y = y;
    y += lh;
    widest = std::max(widest, l.width);
  }
  out.right = left + widest;
  // bottom counts lines down from top, while height runs from top to the end of the last placed
  // line: in the VCENTER example, one line gives bottom 14 and height 17.
  out.bottom = top + lh * static_cast<int>(lines.size());
  out.height = lines.empty() ? 0 : y - top;
  out.lines = std::move(lines);
  return out;
}

} // namespace win
