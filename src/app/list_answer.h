#pragma once
// The service's list answer (sent messages, messages waiting for later delivery): records
// "<item=N>" ... "</item>" for N from 0 up to and including the "<col>" value, each with its
// tagged fields, and the three list lines the windows show for one record.
#include "platform/text/shown_text.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace app {

struct ListRecord {
  std::u16string sender, receiver, date, message, state, id;
};

struct ListAnswer {
  std::vector<ListRecord> records;
  // The "<col>" value asked for more records than a list can hold; only the first
  // kMaxListRecords were read.
  bool truncated = false;
};

// Both lists hold at most 32767 lines, three per record.
inline constexpr int kMaxListRecords = 32767 / 3;

// The longest a record's field is read: one character more than a list line shows.
inline constexpr std::size_t kFieldMaxLength = win::kShownTextMaxLength + 1;

// Reads the records 0..n, n = col (the "<col>" value as a number) to the nearest whole number,
// halves to even. Missing records give empty fields; a negative n gives none. Each field is what
// the tag lookup (first opening tag, then the first closing tag after it) finds inside the
// record, and the record what it finds in the answer; the lookup is indexed once so a long answer
// reads in linear time.
ListAnswer ReadListAnswer(std::u16string_view answer, double col);

// A number read from an answer as a 32-bit list item value: nearest whole number, halves to even,
// limited to the 32-bit range.
std::int32_t ItemValueFromNumber(double value);
// Whether that whole number lies in the 32-bit range, so the item value is the number itself.
bool ItemValueFits(double value);

// The separator line under each record.
std::u16string ListSeparatorLine();
// History lines: "Отправитель:…Получатель:…", "Дата:… Сообщение:…", the separator.
std::vector<std::u16string> HistoryLines(const ListRecord& record);
// Waiting-message lines: as the history's, the first ending in " Статус:" and the status text.
std::vector<std::u16string> SendLaterLines(const ListRecord& record,
                                           std::u16string_view statusText);

} // namespace app
