#pragma once
// The simulated SMS service: accounts, balances, sent and waiting messages, and the answers to
// "/<command>.php?<query>". Safe to call from the server's threads.
#include "sim_options.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace sim {

struct Reply {
  int status = 200;
  std::string body;     // UTF-8
  std::string location; // a Location header when not empty
};

class Service {
public:
  explicit Service(const Options& options);

  // The base URL the simulator is reached at ("http://HOST:PORT/"), for the links it hands out.
  void setBaseUrl(const std::string& baseUrl);
  // path is the request's path ("/send.php"), rawQuery what follows "?" exactly as sent.
  Reply handle(const std::string& path, const std::string& rawQuery);

  // For tests: the credits of an account, -1 when there is none.
  int64_t credits(const std::string& login) const;

private:
  struct Message {
    std::string sender, receiver, date, message;
    int64_t id = 0;
    int state = 0;
    int64_t parts = 0;
  };
  struct Account {
    std::string password;
    std::string email;
    int64_t credits = 0;
    std::vector<Message> history;
    std::vector<Message> later;
  };
  class Query;

  std::string command(const std::string& cmd, const Query& q);
  std::string authenticate(const Query& q, size_t pairIndex, bool utf8Login, Account*& account);
  std::string loggedIn(const Query& q, Account*& account);
  std::string cmdUpdate() const;
  std::string cmdBalance(const Query& q);
  std::string cmdSend(const Query& q);
  std::string cmdTestSms(const Query& q);
  std::string cmdTransmit(const Query& q);
  std::string cmdRegister(const Query& q);
  std::string cmdBuy(const Query& q);
  std::string cmdHistory(const Query& q);
  std::string cmdSendLater(const Query& q);

  Options options_;
  std::string baseUrl_;
  mutable std::mutex mutex_;
  std::map<std::string, Account> accounts_; // by login (UTF-8)
  std::set<std::string> testedNumbers_;
  int64_t nextId_ = 1;
};

} // namespace sim
