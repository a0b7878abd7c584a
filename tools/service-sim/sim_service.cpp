/*
 * Simulates the SMS service's HTTP commands over in-memory accounts. handle takes the mutex for
 * the whole request, checks the "/<command>.php" path and parses the query into a Query. command
 * then dispatches to one cmd method, whose answer is "<code>N</code>" plus optional tags. Query
 * decodes each value on demand, as Windows-1251 or as checked UTF-8, with a length cap.
 * authenticate and loggedIn resolve a login to an Account pointer in accounts_, which the command
 * changes in place; message ids come from nextId_, shared by all accounts.
 */
#include "sim_service.h"

#include "sim_text.h"

#include <charconv>
#include <ctime>
#include <optional>

namespace sim {
namespace {

// A decoded value longer than this is refused.
constexpr size_t kMaxValueBytes = 2000;

std::string code(int c) {
  return "<code>" + std::to_string(c) + "</code>";
}
std::string tag(const std::string& name, const std::string& value) {
  return "<" + name + ">" + value + "</" + name + ">";
}

bool allDigits(const std::string& s) {
  if (s.empty())
    return false;
  for (char c : s)
    if (c < '0' || c > '9')
      return false;
  return true;
}

// At most twelve digits keep the value within int64_t, so the from_chars result needs no check.
// Leading zeros pass: "007" is 7.
bool parseCount(const std::string& s, int64_t& v) {
  if (!allDigits(s) || s.size() > 12)
    return false;
  std::from_chars(s.data(), s.data() + s.size(), v);
  return true;
}

// A recipient is a phone number: country code and number, digits only.
bool validReceiver(const std::string& s) {
  return allDigits(s) && s.size() >= 7 && s.size() <= 15;
}

// A sender is up to 11 Latin letters, digits, "-" or ".", or up to 15 digits.
bool validSender(const std::string& s) {
  // An all-digit sender takes this branch, so 12 to 15 digits pass, while mixed senders stop at
  // 11.
  if (allDigits(s))
    return s.size() <= 15;
  if (s.empty() || s.size() > 11)
    return false;
  for (char c : s) {
    bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
              c == '-' || c == '.';
    if (!ok)
      return false;
  }
  return true;
}

// Characters as the client counts them: 16-bit units, every line break two.
size_t messageLength(const std::string& m) {
  // Each run between breaks is counted in UTF-16 units and each break adds 2, with CRLF counting
  // as one break. "ab\r\ncd" gives 2+2+2=6; "ab\n\ncd" gives 2+2+0+2+2=8.
  size_t n = 0, start = 0;
  for (size_t i = 0; i <= m.size(); ++i) {
    if (i == m.size() || m[i] == '\r' || m[i] == '\n') {
      n += utf16Length(std::string_view(m).substr(start, i - start));
      if (i < m.size()) {
        n += 2;
        if (m[i] == '\r' && i + 1 < m.size() && m[i + 1] == '\n')
          ++i;
      }
      start = i + 1;
    }
  }
  return n;
}

std::string twoDigits(int v) {
  return (v < 10 ? "0" : "") + std::to_string(v);
}

// Local time as "dd.mm.yyyy hh:mm:ss", the date stored for a message sent at once.
std::string nowText() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  return twoDigits(tm.tm_mday) + "." + twoDigits(tm.tm_mon + 1) + "." +
         std::to_string(tm.tm_year + 1900) + " " + twoDigits(tm.tm_hour) + ":" +
         twoDigits(tm.tm_min) + ":" + twoDigits(tm.tm_sec);
}

// Folds only A-Z, so the email comparison in cmdRegister ignores case just for ASCII letters.
std::string lowerAscii(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c + 32);
  return s;
}

} // namespace

// The pairs of a raw query in their order; a key may repeat.
class Service::Query {
public:
  // Splits on "&", then at the first "=". "a=1&&b&c=x=y" gives (a,1), (b,"") and (c,"x=y"), with
  // empty items dropped. Keys are kept as sent, not percent-decoded.
  explicit Query(const std::string& raw) {
    size_t start = 0;
    while (start <= raw.size()) {
      size_t end = raw.find('&', start);
      if (end == std::string::npos)
        end = raw.size();
      std::string item = raw.substr(start, end - start);
      if (!item.empty()) {
        size_t eq = item.find('=');
        if (eq == std::string::npos)
          items_.push_back({item, ""});
        else
          items_.push_back({item.substr(0, eq), item.substr(eq + 1)});
      }
      start = end + 1;
    }
  }

  bool has(const std::string& key) const { return find(key, 0) != nullptr; }
  // A query counts as carrying the user's credentials only when its very first pair is named
  // "user".
  bool withCredentials() const { return !items_.empty() && items_.front().first == "user"; }

  // The n-th value of key decoded from Windows-1251 (to UTF-8); nothing when absent or broken.
  std::optional<std::string> cp1251(const std::string& key, size_t n = 0) const {
    auto bytes = bytesOf(key, n);
    if (!bytes)
      return std::nullopt;
    return cp1251ToUtf8(*bytes);
  }
  // The n-th value of key, sent as UTF-8.
  std::optional<std::string> utf8(const std::string& key, size_t n = 0) const {
    auto bytes = bytesOf(key, n);
    if (!bytes || !validUtf8(*bytes))
      return std::nullopt;
    return bytes;
  }
  size_t count(const std::string& key) const {
    size_t n = 0;
    for (const auto& it : items_)
      n += it.first == key;
    return n;
  }

private:
  // n-- counts down matching keys, so n=1 returns the second occurrence.
  const std::string* find(const std::string& key, size_t n) const {
    for (const auto& it : items_)
      if (it.first == key && n-- == 0)
        return &it.second;
    return nullptr;
  }
  std::optional<std::string> bytesOf(const std::string& key, size_t n) const {
    const std::string* raw = find(key, n);
    if (!raw)
      return std::nullopt;
    // The cap applies to the decoded bytes, before any charset conversion.
    auto bytes = percentDecode(*raw);
    if (!bytes || bytes->size() > kMaxValueBytes)
      return std::nullopt;
    return bytes;
  }

  std::vector<std::pair<std::string, std::string>> items_;
};

Service::Service(const Options& options) : options_(options) {
  for (const auto& seed : options.accounts) {
    Account a;
    a.password = seed.password;
    a.credits = seed.credits;
    accounts_[seed.login] = a;
  }
}

void Service::setBaseUrl(const std::string& baseUrl) {
  std::lock_guard lock(mutex_);
  baseUrl_ = baseUrl;
}

int64_t Service::credits(const std::string& login) const {
  std::lock_guard lock(mutex_);
  auto it = accounts_.find(login);
  return it == accounts_.end() ? -1 : it->second.credits;
}

Reply Service::handle(const std::string& path, const std::string& rawQuery) {
  // The lock covers the whole request. The Account pointers from authenticate, and every change to
  // accounts_, testedNumbers_ and nextId_, therefore belong to one thread at a time.
  std::lock_guard lock(mutex_);
  const std::string suffix = ".php";
  // Needs a leading "/", a ".php" suffix and at least one character between them, so "/.php" and
  // "send.php" are refused. "/send.php" yields cmd "send"; "/a/send.php" yields "a/send", which no
  // command matches.
  if (path.size() <= 1 + suffix.size() || path[0] != '/' ||
      path.compare(path.size() - suffix.size(), suffix.size(), suffix) != 0)
    return Reply{404, "Not found", ""};
  std::string cmd = path.substr(1, path.size() - 1 - suffix.size());
  Query q(rawQuery);

  // Test aids: a redirect with an empty body, and an empty answer.
  if (cmd == "redirect") {
    auto to = q.utf8("to");
    // Location is the decoded UTF-8 "to" value, or else the site page under the base URL. Before
    // setBaseUrl is called, that is just "site/".
    return Reply{302, "", to && !to->empty() ? *to : baseUrl_ + "site/"};
  }
  if (cmd == "empty")
    return Reply{200, "", ""};

  std::string body = command(cmd, q);
  // Every known command returns a non-empty body, so an empty one means the name matched no
  // command.
  if (body.empty())
    return Reply{404, code(-1), ""};
  return Reply{200, body, ""};
}

std::string Service::command(const std::string& cmd, const Query& q) {
  if (cmd == "update")
    return cmdUpdate();
  if (cmd == "balance")
    return cmdBalance(q);
  if (cmd == "send")
    return cmdSend(q);
  if (cmd == "testsms")
    return cmdTestSms(q);
  if (cmd == "transmit")
    return cmdTransmit(q);
  if (cmd == "register")
    return cmdRegister(q);
  if (cmd == "buy")
    return cmdBuy(q);
  if (cmd == "history")
    return cmdHistory(q);
  if (cmd == "send_later")
    return cmdSendLater(q);
  return {};
}

// Checks the pairIndex-th "user"/"password" pair; returns an error answer or "" with account set.
std::string Service::authenticate(const Query& q, size_t pairIndex, bool utf8Login,
                                  Account*& account) {
  // Checks run in order: missing or empty login gives -1, unknown login -3, wrong password -2. The
  // password is always decoded from Windows-1251, and the login as the caller asks; both are then
  // compared with the stored UTF-8 values.
  auto login = utf8Login ? q.utf8("user", pairIndex) : q.cp1251("user", pairIndex);
  auto password = q.cp1251("password", pairIndex);
  if (!login || !password || login->empty())
    return code(-1);
  auto it = accounts_.find(*login);
  if (it == accounts_.end())
    return code(-3);
  if (it->second.password != *password)
    return code(-2);
  // The pointer is into a std::map, which keeps it valid across later insertions. It is used only
  // while handle holds the lock.
  account = &it->second;
  return {};
}

// The account of a command sent with the user's credentials (the query's first pair).
std::string Service::loggedIn(const Query& q, Account*& account) {
  if (!q.withCredentials())
    return code(-1);
  return authenticate(q, 0, false, account);
}

std::string Service::cmdUpdate() const {
  if (!options_.updateBuild)
    return "<update></update>";
  return tag("update", tag("build", *options_.updateBuild) + tag("link", options_.updateLink));
}

std::string Service::cmdBalance(const Query& q) {
  Account* a = nullptr;
  // Without credentials the login and password come as parameters, the login in UTF-8.
  std::string err =
      q.withCredentials() ? authenticate(q, 0, false, a) : authenticate(q, 0, true, a);
  if (!err.empty())
    return err;
  return code(1) + tag("resultstring", std::to_string(a->credits));
}

std::string Service::cmdSend(const Query& q) {
  Account* a = nullptr;
  if (std::string err = loggedIn(q, a); !err.empty())
    return err;
  // Only the message is read as UTF-8; the other fields are Windows-1251. lang 2 means 70 units
  // per part, and 1 means 160.
  auto receiver = q.cp1251("receiver");
  auto sender = q.cp1251("sender");
  auto message = q.utf8("message");
  auto lang = q.cp1251("lang");
  if (!receiver || !sender || !message || message->empty() || !lang ||
      (*lang != "1" && *lang != "2"))
    return code(-1);
  if (!validReceiver(*receiver))
    return code(-5);
  if (!validSender(*sender))
    return code(-6);
  auto later = q.cp1251("send_later");
  // send_later may be absent, "0" or "1". Any other value is refused before any credits move.
  if (later && *later != "0" && *later != "1")
    return code(-1);
  bool sendLater = later && *later == "1";
  std::string date = nowText();
  if (sendLater) {
    auto day = q.cp1251("day"), month = q.cp1251("month"), year = q.cp1251("year");
    int64_t d = 0, m = 0, y = 0;
    if (!day || !month || !year || !parseCount(*day, d) || !parseCount(*month, m) ||
        !parseCount(*year, y) || d < 1 || d > 31 || m < 1 || m > 12 || y < 1900 || y > 9999)
      return code(-1);
    // A scheduled message stores only the date, zero-padded, so day "5" becomes "05", with no time
    // of day.
    date = twoDigits(static_cast<int>(d)) + "." + twoDigits(static_cast<int>(m)) + "." +
           std::to_string(y);
  }
  const size_t perPart = *lang == "2" ? 70 : 160;
  // Rounds up: with lang 2 a 71-unit message takes (71+69)/70 = 2 parts, and with lang 1 a
  // 160-unit one takes 1. The message is non-empty here, so parts is at least 1.
  const int64_t parts = static_cast<int64_t>((messageLength(*message) + perPart - 1) / perPart);
  if (a->credits < parts)
    return code(-4);
  // Credits are taken at once for scheduled messages too, and cmdSendLater gives them back on
  // cancel.
  a->credits -= parts;
  // The id comes from the service-wide counter, so ids differ across accounts; state starts at 0.
  Message msg{*sender, *receiver, date, *message, nextId_++, 0, parts};
  if (sendLater)
    a->later.push_back(msg);
  else
    a->history.push_back(msg);
  return code(1);
}

std::string Service::cmdTestSms(const Query& q) {
  Account* a = nullptr;
  if (std::string err = loggedIn(q, a); !err.empty())
    return err;
  auto receiver = q.cp1251("receiver");
  auto sender = q.cp1251("sender");
  if (!receiver || !sender)
    return code(-1);
  if (!validReceiver(*receiver))
    return code(-5);
  if (!validSender(*sender))
    return code(-6);
  // One free message per number, whoever asks.
  if (!testedNumbers_.insert(*receiver).second)
    return code(-63);
  return code(1);
}

// The paying account is the one named by the second "user"/"password" pair (the transfer
// window's own); the first pair is the main window's and may be empty.
std::string Service::cmdTransmit(const Query& q) {
  Account* from = nullptr;
  // The query must open with "user" and hold both pairs, though the first pair is never
  // authenticated.
  if (!q.withCredentials() || q.count("user") < 2 || q.count("password") < 2)
    return code(-1);
  // The paying login is read as UTF-8, while the recipient below is read as Windows-1251.
  if (std::string err = authenticate(q, 1, true, from); !err.empty())
    return err;
  auto recipient = q.cp1251("recipient");
  auto countText = q.cp1251("count");
  int64_t count = 0;
  if (!recipient || recipient->empty() || !countText || !parseCount(*countText, count) ||
      count <= 0)
    return code(-1);
  auto to = accounts_.find(*recipient);
  if (to == accounts_.end())
    return code(-3);
  if (from->credits < count)
    return code(-4);
  // When payer and recipient are the same account, these two lines cancel out and the balance
  // stays unchanged.
  from->credits -= count;
  to->second.credits += count;
  return code(1);
}

std::string Service::cmdRegister(const Query& q) {
  auto login = q.utf8("user");
  auto password = q.cp1251("password");
  auto email = q.cp1251("email");
  // Registration needs no credentials, and the email only has to contain "@".
  if (!login || !password || !email || login->empty() || password->empty() || email->empty() ||
      email->find('@') == std::string::npos)
    return code(-1);
  if (accounts_.count(*login))
    return code(-67);
  // Accounts seeded from the command line have an empty email, so they never match here.
  for (const auto& [name, account] : accounts_)
    if (!account.email.empty() && lowerAscii(account.email) == lowerAscii(*email))
      return code(-68);
  Account a;
  a.password = *password;
  a.email = *email;
  accounts_[*login] = a;
  return code(1);
}

std::string Service::cmdBuy(const Query& q) {
  Account* a = nullptr;
  if (std::string err = loggedIn(q, a); !err.empty())
    return err;
  // Only the key's presence is checked, so "get_link" with any value, even an empty one, passes.
  if (!q.has("get_link"))
    return code(-1);
  auto login = q.cp1251("user");
  // The same Windows-1251 decode of "user" succeeded in authenticate, so login holds a value. Its
  // UTF-8 bytes are percent-encoded into the link.
  return code(1) + tag("resultstring", baseUrl_ + "site/buy?user=" + percentEncode(*login));
}

namespace {

std::string listAnswer(const std::vector<std::string>& records) {
  // col is records.size()-1, the index of the last item: three records give col 2 and items 0..2.
  // The cast makes an empty list give -1 instead of a wrapped unsigned value.
  std::string out =
      "<code>1</code>" + tag("col", std::to_string(static_cast<long long>(records.size()) - 1));
  for (size_t i = 0; i < records.size(); ++i)
    out += "<item=" + std::to_string(i) + ">" + records[i] + "</item>";
  return out;
}

} // namespace

std::string Service::cmdHistory(const Query& q) {
  Account* a = nullptr;
  if (std::string err = loggedIn(q, a); !err.empty())
    return err;
  if (q.has("clear")) {
    // Clears only sent messages; scheduled ones and the balance are untouched.
    a->history.clear();
    return code(1);
  }
  std::vector<std::string> records;
  for (const auto& m : a->history)
    records.push_back(tag("sender", m.sender) + tag("receiver", m.receiver) + tag("date", m.date) +
                      tag("message", m.message));
  return listAnswer(records);
}

std::string Service::cmdSendLater(const Query& q) {
  Account* a = nullptr;
  if (std::string err = loggedIn(q, a); !err.empty())
    return err;
  if (q.has("del")) {
    // The id must be plain digits. Only this account's scheduled messages are searched, so another
    // account's id gives -1.
    auto idText = q.cp1251("del");
    int64_t id = 0;
    if (!idText || !parseCount(*idText, id))
      return code(-1);
    for (auto it = a->later.begin(); it != a->later.end(); ++it) {
      if (it->id == id) {
        // A cancelled message costs nothing: its parts come back.
        a->credits += it->parts;
        a->later.erase(it);
        return code(1);
      }
    }
    return code(-1);
  }
  std::vector<std::string> records;
  for (const auto& m : a->later)
    records.push_back(tag("sender", m.sender) + tag("receiver", m.receiver) + tag("date", m.date) +
                      tag("message", m.message) + tag("state", std::to_string(m.state)) +
                      tag("id", std::to_string(m.id)));
  return listAnswer(records);
}

} // namespace sim
