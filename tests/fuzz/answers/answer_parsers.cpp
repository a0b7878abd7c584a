// The service answer readers on any body: decoding by Content-Type (first line of the input), the
// tag values the windows read, the leading numbers and the list answer.
#include "fuzz_target.h"

#include "app/list_answer.h"
#include "app/service/request_layer.h"
#include "platform/http/body_decoding.h"

#include <algorithm>
#include <cmath>

namespace {

void expectTagValueWithin(const std::u16string& answer, const std::u16string& open,
                          const std::u16string& close) {
  const std::u16string value = app::GetTagValue(answer, open, close);
  SMS_FUZZ_CHECK(value.size() <= answer.size());
  SMS_FUZZ_CHECK(value.empty() || answer.find(open + value + close) != std::u16string::npos);
}

} // namespace

SMS_FUZZ_TARGET(answers) {
  const auto [contentType, body] = fuzzing::splitAt(data, '\n');
  const std::u16string answer =
      win::decodeBody(fuzzing::bytesOf(body), fuzzing::bytesOf(contentType));

  for (const char16_t* tag : {u"code", u"balance", u"col", u"build", u"link", u"resultstring"})
    expectTagValueWithin(answer, u"<" + std::u16string(tag) + u">",
                         u"</" + std::u16string(tag) + u">");
  // Tags taken from the answer itself: its first two lines.
  const std::size_t eol = answer.find(u'\n');
  if (eol != std::u16string::npos)
    expectTagValueWithin(answer.substr(eol + 1), answer.substr(0, eol), answer.substr(0, eol / 2));

  const double whole = app::LeadingNumber(answer);
  SMS_FUZZ_CHECK(std::isfinite(whole));
  const double col = app::LeadingNumber(app::GetTagValue(answer, u"<col>", u"</col>"));
  SMS_FUZZ_CHECK(std::isfinite(col));
  app::ItemValueFromNumber(col);
  app::RoundUp(whole);

  // A count near the lists' limit makes each run allocate thousands of empty records, which only
  // slows the search down; the answer's own text is what matters here.
  const app::ListAnswer list = app::ReadListAnswer(answer, std::min(col, 255.0));
  SMS_FUZZ_CHECK(list.records.size() <= 256);
  for (const app::ListRecord& record : list.records) {
    SMS_FUZZ_CHECK(record.message.size() <= answer.size());
    app::HistoryLines(record);
    app::SendLaterLines(record, app::ResultCodeText(record.state));
  }
  app::ResultCodeText(app::GetTagValue(answer, u"<code>", u"</code>"));
}
