/*
 * Reads the line-based window design text into a tree of DesignBlock values, writes a tree back as
 * text, and converts stored values to numbers and booleans. parseDesign keeps a stack of open
 * blocks. Begin pushes a block, and End pops it into its parent's children or, at the bottom,
 * makes it the root. Every other non-comment line becomes a key-value pair of the innermost open
 * block. parseValue unquotes a value that is one quoted text alone, and formatDesign requotes it
 * with quote marks doubled, so a parsed block formats back to equivalent text.
 */
#include "platform/forms/design.h"

#include "platform/codepage/codepage.h"
#include "platform/forms/numeric.h"
#include "platform/resources/resources.h"
#include "platform/text/ascii.h"

#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace forms {
namespace {

// Carriage return counts as blank, so a Windows line ending is trimmed away with the other
// padding.
bool isBlank(char16_t c) {
  return c == u' ' || c == u'\t' || c == u'\r';
}

std::u16string trim(std::u16string_view s) {
  size_t a = 0, b = s.size();
  while (a < b && isBlank(s[a]))
    ++a;
  while (b > a && isBlank(s[b - 1]))
    --b;
  return std::u16string(s.substr(a, b - a));
}

[[noreturn]] void fail(int line, const std::string& what) {
  throw std::runtime_error("design line " + std::to_string(line) + ": " + what);
}

// A value: one quoted text alone is a text; anything else stays as written (fonts and lists
// keep their quotes for their own readers).
DesignValue parseValue(const std::u16string& raw, int line) {
  // Needs at least two characters, so a lone quote mark stays a bare value.
  if (raw.size() >= 2 && raw.front() == u'"') {
    std::u16string out;
    size_t i = 1;
    for (; i < raw.size(); ++i) {
      if (raw[i] == u'"') {
        // A doubled quote stands for one quote mark: "a""b" yields a"b.
        if (i + 1 < raw.size() && raw[i + 1] == u'"') {
          out.push_back(u'"');
          ++i;
          continue;
        }
        break;
      }
      out.push_back(raw[i]);
    }
    if (i >= raw.size())
      fail(line, "unterminated text");
    // Any text after the closing quote, as in "Arial", 10, leaves the whole value bare and as
    // written, for its own reader.
    if (trim(std::u16string_view(raw).substr(i + 1)).empty())
      return {out, true};
  }
  return {raw, false};
}

std::vector<std::u16string> splitWords(const std::u16string& s) {
  std::vector<std::u16string> words;
  std::u16string cur;
  for (char16_t c : s) {
    if (isBlank(c)) {
      if (!cur.empty())
        words.push_back(std::move(cur));
      cur.clear();
    } else {
      cur.push_back(c);
    }
  }
  if (!cur.empty())
    words.push_back(std::move(cur));
  return words;
}

} // namespace

const DesignValue* findDesignValue(const DesignProperties& properties, std::u16string_view key) {
  for (const auto& [k, v] : properties)
    if (win::equalsIgnoringAsciiCase(k, key))
      return &v;
  return nullptr;
}

DesignBlock parseDesign(std::string_view utf8Text) {
  const std::u16string text = win::fromUtf8(utf8Text);
  std::vector<DesignBlock> stack;
  std::optional<DesignBlock> root;
  int lineNo = 0;
  size_t pos = 0;
  // Uses <= so a last line without a newline is still read; setting pos to end + 1 past the size
  // then ends the loop.
  while (pos <= text.size()) {
    size_t end = text.find(u'\n', pos);
    if (end == std::u16string::npos)
      end = text.size();
    const std::u16string line = trim(std::u16string_view(text).substr(pos, end - pos));
    pos = end + 1;
    ++lineNo;
    if (line.empty() || line[0] == u'#' || line[0] == u'\'')
      continue;
    // The line is non-empty after trimming, so words always has a first element.
    const auto words = splitWords(line);
    if (win::equalsIgnoringAsciiCase(words[0], u"Begin")) {
      if (words.size() != 3)
        fail(lineNo, "Begin needs a type and a name");
      // A Begin after the root block has closed is rejected, so a design holds exactly one
      // top-level block.
      if (root)
        fail(lineNo, "text after the end of the design");
      DesignBlock b;
      b.type = words[1];
      b.name = words[2];
      b.line = lineNo;
      stack.push_back(std::move(b));
      continue;
    }
    if (words.size() == 1 && win::equalsIgnoringAsciiCase(words[0], u"End")) {
      if (stack.empty())
        fail(lineNo, "End without Begin");
      DesignBlock done = std::move(stack.back());
      stack.pop_back();
      if (stack.empty())
        root = std::move(done);
      else
        stack.back().children.push_back(std::move(done));
      continue;
    }
    const size_t eq = line.find(u'=');
    if (eq == std::u16string::npos || stack.empty())
      fail(lineNo, "expected Key = Value");
    const std::u16string key = trim(std::u16string_view(line).substr(0, eq));
    // The key is already trimmed, so a space here is inside it, as in Client Width.
    if (key.empty() || key.find(u' ') != std::u16string::npos)
      fail(lineNo, "bad key");
    stack.back().properties.emplace_back(
        key, parseValue(trim(std::u16string_view(line).substr(eq + 1)), lineNo));
  }
  if (!stack.empty())
    fail(lineNo, "missing End");
  if (!root)
    fail(lineNo, "empty design");
  return std::move(*root);
}

DesignBlock loadDesign(std::u16string_view formName) {
  const std::string name = win::toUtf8(formName);
  const auto bytes = win::loadResource("forms", name);
  if (!bytes)
    throw std::runtime_error("no design for the window " + name);
  return parseDesign(*bytes);
}

std::string formatDesign(const DesignBlock& block, int indent) {
  // Two spaces per nesting level; properties sit one level deeper than their Begin and End.
  const std::string pad(size_t(indent) * 2, ' ');
  std::string out = pad + "Begin " + win::toUtf8(block.type) + " " + win::toUtf8(block.name) + "\n";
  for (const auto& [k, v] : block.properties) {
    std::u16string value = v.text;
    if (v.quoted) {
      std::u16string q = u"\"";
      for (char16_t c : v.text) {
        q.push_back(c);
        if (c == u'"')
          q.push_back(u'"');
      }
      value = q + u"\"";
    }
    out += pad + "  " + win::toUtf8(k) + " = " + win::toUtf8(value) + "\n";
  }
  for (const auto& c : block.children)
    out += formatDesign(c, indent + 1);
  out += pad + "End\n";
  return out;
}

std::optional<std::int32_t> designLong(const DesignValue& v) {
  if (v.quoted)
    return std::nullopt;
  // Hexadecimal keeps its 32-bit pattern: eight F digits read as 0xFFFFFFFF, which becomes -1.
  if (const auto number = radixNumber(v.text); number && number->base == 16) {
    // Colours and flags: up to eight digits, the 32 bits as they stand.
    if (number->digits.empty() || number->digits.size() > 8)
      return std::nullopt;
    std::uint32_t value = 0;
    for (char16_t c : number->digits) {
      const int d = digitValue(c, 16);
      if (d < 0)
        return std::nullopt;
      value = value * 16 + std::uint32_t(d);
    }
    return std::int32_t(value);
  }
  const std::string s = win::toUtf8(v.text);
  char* end = nullptr;
  const long long value = std::strtoll(s.c_str(), &end, 10);
  // Decimal accepts INT32_MIN up to UINT32_MAX, so 4294967295 also becomes -1. An empty text or
  // trailing characters, as in 12px, fail.
  if (s.empty() || *end || value < INT32_MIN || value > UINT32_MAX)
    return std::nullopt;
  return std::int32_t(value);
}

std::optional<double> designDouble(const DesignValue& v) {
  // Whole numbers go through designLong first, so hexadecimal values read as doubles too.
  if (auto l = designLong(v))
    return double(*l);
  if (v.quoted)
    return std::nullopt;
  const std::string s = win::toUtf8(v.text);
  char* end = nullptr;
  const double d = std::strtod(s.c_str(), &end);
  if (s.empty() || *end || !std::isfinite(d))
    return std::nullopt;
  return d;
}

int designInt(const DesignBlock& block, std::u16string_view key, int def) {
  const DesignValue* v = block.find(key);
  if (!v)
    return def;
  if (auto l = designLong(*v))
    return *l;
  if (auto x = designDouble(*v)) {
    // nearbyint follows the current rounding mode, normally to nearest with halves to even: 2.5
    // gives 2 and 3.5 gives 4.
    const double n = std::nearbyint(*x);
    if (n >= double(INT32_MIN) && n <= double(INT32_MAX))
      return int(n);
  }
  return def;
}

std::optional<bool> designBool(const DesignValue& v) {
  if (v.quoted)
    return std::nullopt;
  // Both -1 and 1 read as true, and the words ignore ASCII case.
  if (win::equalsIgnoringAsciiCase(v.text, u"True") || v.text == u"-1" || v.text == u"1")
    return true;
  if (win::equalsIgnoringAsciiCase(v.text, u"False") || v.text == u"0")
    return false;
  return std::nullopt;
}

DesignValue quotedValue(const std::u16string& text) {
  return {text, true};
}
DesignValue bareValue(const std::u16string& text) {
  return {text, false};
}

} // namespace forms
