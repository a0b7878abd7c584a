#include "app/list_answer.h"

#include "platform/text/shown_text.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace app {
namespace {

using Positions = std::vector<std::size_t>;

// For each tag (each begins with "<"), every position where it starts, overlapping ones
// included, in order: one pass over the text for all of them, as an answer may be 64 MB.
std::vector<Positions> findAll(std::u16string_view text,
                               const std::vector<std::u16string_view>& tags) {
  std::vector<Positions> out(tags.size());
  for (std::size_t p = 0; p < text.size(); ++p) {
    if (text[p] != u'<')
      continue;
    const std::u16string_view rest = text.substr(p);
    for (std::size_t k = 0; k < tags.size(); ++k)
      if (rest.starts_with(tags[k]))
        out[k].push_back(p);
  }
  return out;
}

struct Span {
  std::size_t begin = 0, end = 0; // end == begin: empty (also when not found)
};

// The tag lookup restricted to [from, to): the first opening tag inside, then the first closing
// tag inside at or after its end.
Span lookup(const Positions& opens, std::size_t openLen, const Positions& closes,
            std::size_t closeLen, std::size_t from, std::size_t to) {
  const auto p = std::lower_bound(opens.begin(), opens.end(), from);
  if (p == opens.end() || *p + openLen > to)
    return {};
  const std::size_t valueBegin = *p + openLen;
  const auto q = std::lower_bound(closes.begin(), closes.end(), valueBegin);
  if (q == closes.end() || *q + closeLen > to)
    return {};
  return {valueBegin, *q};
}

struct FieldTags {
  std::u16string_view open, close;
  Positions opens, closes;
};

} // namespace

ListAnswer ReadListAnswer(std::u16string_view answer, double col) {
  ListAnswer result;
  double n = std::isnan(col) ? 0.0 : std::nearbyint(col);
  if (n < 0)
    return result;
  int count = kMaxListRecords;
  if (n + 1 > kMaxListRecords)
    result.truncated = true;
  else
    count = static_cast<int>(n) + 1;

  // First "<item=N>" for each N < count, written without leading zeros.
  constexpr std::u16string_view kItemOpen = u"<item=";
  constexpr std::u16string_view kItemClose = u"</item>";
  constexpr std::size_t kUnset = std::numeric_limits<std::size_t>::max();
  std::vector<std::size_t> itemAt(static_cast<std::size_t>(count), kUnset);
  std::vector<std::size_t> itemOpenLen(static_cast<std::size_t>(count), 0);
  FieldTags fields[] = {
      {u"<sender>", u"</sender>", {}, {}}, {u"<receiver>", u"</receiver>", {}, {}},
      {u"<date>", u"</date>", {}, {}},     {u"<message>", u"</message>", {}, {}},
      {u"<state>", u"</state>", {}, {}},   {u"<id>", u"</id>", {}, {}}};
  std::vector<std::u16string_view> tags = {kItemOpen, kItemClose};
  for (const auto& f : fields)
    tags.insert(tags.end(), {f.open, f.close});
  std::vector<Positions> found = findAll(answer, tags);
  for (std::size_t k = 0; k < std::size(fields); ++k) {
    fields[k].opens = std::move(found[2 + 2 * k]);
    fields[k].closes = std::move(found[3 + 2 * k]);
  }
  const Positions itemCloses = std::move(found[1]);

  for (std::size_t p : found[0]) {
    std::size_t d = p + kItemOpen.size();
    long value = 0;
    std::size_t digits = 0;
    while (d < answer.size() && answer[d] >= u'0' && answer[d] <= u'9' && digits < 6) {
      value = value * 10 + (answer[d] - u'0');
      ++d;
      ++digits;
    }
    if (digits == 0 || d >= answer.size() || answer[d] != u'>')
      continue;
    if (digits > 1 && answer[p + kItemOpen.size()] == u'0')
      continue;
    if (value >= count || itemAt[static_cast<std::size_t>(value)] != kUnset)
      continue;
    itemAt[static_cast<std::size_t>(value)] = p;
    itemOpenLen[static_cast<std::size_t>(value)] = d + 1 - p;
  }

  result.records.resize(static_cast<std::size_t>(count));
  for (std::size_t i = 0; i < result.records.size(); ++i) {
    if (itemAt[i] == kUnset)
      continue;
    const Positions one{itemAt[i]};
    const Span record =
        lookup(one, itemOpenLen[i], itemCloses, kItemClose.size(), 0, answer.size());
    if (record.end <= record.begin)
      continue;
    std::u16string* out[] = {&result.records[i].sender, &result.records[i].receiver,
                             &result.records[i].date,   &result.records[i].message,
                             &result.records[i].state,  &result.records[i].id};
    for (std::size_t k = 0; k < std::size(fields); ++k) {
      const Span v = lookup(fields[k].opens, fields[k].open.size(), fields[k].closes,
                            fields[k].close.size(), record.begin, record.end);
      // A field is read only as far as a list line can show it, so a record of megabytes takes
      // no more memory than a short one; one character more tells that it was longer.
      out[k]->assign(answer.substr(v.begin, std::min(v.end - v.begin, kFieldMaxLength)));
    }
  }
  return result;
}

std::int32_t ItemValueFromNumber(double value) {
  if (std::isnan(value))
    return 0;
  const double r = std::nearbyint(value);
  if (r <= std::numeric_limits<std::int32_t>::min())
    return std::numeric_limits<std::int32_t>::min();
  if (r >= std::numeric_limits<std::int32_t>::max())
    return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(r);
}

bool ItemValueFits(double value) {
  const double r = std::nearbyint(value);
  return r >= std::numeric_limits<std::int32_t>::min() &&
         r <= std::numeric_limits<std::int32_t>::max();
}

std::u16string ListSeparatorLine() {
  return std::u16string(182, u'-');
}

namespace {

std::u16string listLine(std::u16string_view line) {
  // Line breaks of a message stay in its line, as the list shows them; the line is never
  // wrapped, so a long run does it no harm.
  constexpr std::size_t kAny = std::numeric_limits<std::size_t>::max();
  return win::ShownText(line, win::kShownTextMaxLength, kAny, kAny);
}

} // namespace

std::vector<std::u16string> HistoryLines(const ListRecord& r) {
  return {listLine(u"Отправитель:" + r.sender + u" Получатель:" + r.receiver),
          listLine(u"Дата:" + r.date + u" Сообщение:" + r.message), ListSeparatorLine()};
}

std::vector<std::u16string> SendLaterLines(const ListRecord& r, std::u16string_view statusText) {
  return {listLine(u"Отправитель:" + r.sender + u" Получатель:" + r.receiver + u" Статус:" +
                   std::u16string(statusText)),
          listLine(u"Дата:" + r.date + u" Сообщение:" + r.message), ListSeparatorLine()};
}

} // namespace app
