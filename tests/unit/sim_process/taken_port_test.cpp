// The simulator takes its port alone: a second server on a port in use ends at once with a
// reason instead of listening beside the first and taking half of its connections.
#include "support/sim_process.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <chrono>
#include <string>
#include <thread>

namespace {

struct Ending {
  bool ended = false; // false: still running at the deadline (it listens)
  int status = 0;
  std::string errors;
};

// Runs the simulator on 127.0.0.1:port and waits for it to end, at most `deadline`.
Ending runSimulator(int port, std::chrono::seconds deadline = std::chrono::seconds(60)) {
  Ending out;
  int fds[2];
  if (pipe(fds) != 0)
    return out;
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(fds[1], STDERR_FILENO);
    close(fds[0]);
    close(fds[1]);
    const std::string p = std::to_string(port);
    execl(SMS_SIM_PATH, SMS_SIM_PATH, "--port", p.c_str(), "--bind", "127.0.0.1",
          static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  fcntl(fds[0], F_SETFL, O_NONBLOCK);
  const auto end = std::chrono::steady_clock::now() + deadline;
  char buf[512];
  while (!out.ended && std::chrono::steady_clock::now() < end) {
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;)
      out.errors.append(buf, size_t(n));
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) {
      out.ended = true;
      out.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }
  if (!out.ended) {
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
  }
  for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;)
    out.errors.append(buf, size_t(n));
  close(fds[0]);
  return out;
}

// A TCP socket on 127.0.0.1:port, listening when bind and listen succeed; `share` sets
// SO_REUSEPORT first, as a server that offers to share its port does.
struct PlainSocket {
  int fd = -1;
  bool listening = false;
  PlainSocket(int port, bool share) {
    fd = socket(AF_INET, SOCK_STREAM, 0);
    const int yes = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    if (share)
      setsockopt(fd, SOL_SOCKET, SO_REUSEPORT, &yes, sizeof yes);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    listening = bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && listen(fd, 4) == 0;
  }
  ~PlainSocket() { close(fd); }
  int port() const {
    sockaddr_in a{};
    socklen_t n = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
    return ntohs(a.sin_port);
  }
};

void expectRefused(const Ending& e) {
  ASSERT_TRUE(e.ended) << "the second server listens on the taken port";
  EXPECT_NE(e.status, 0);
  EXPECT_NE(e.errors.find("already in use"), std::string::npos) << e.errors;
}

TEST(SimulatorOnATakenPort, EndsWithAReasonWhoeverHoldsThePort) {
  {
    SCOPED_TRACE("another simulator");
    SimProcess first;
    ASSERT_TRUE(first.ok()) << first.error();
    expectRefused(runSimulator(first.port()));
  }
  for (bool share : {false, true}) {
    SCOPED_TRACE(share ? "a server that shares its port" : "a plain server");
    PlainSocket holder(0, share);
    ASSERT_TRUE(holder.listening);
    expectRefused(runSimulator(holder.port()));
  }
}

TEST(SimulatorOnATakenPort, ItsOwnPortIsNotShared) {
  SimProcess sim;
  ASSERT_TRUE(sim.ok()) << sim.error();
  PlainSocket sharer(sim.port(), true);
  EXPECT_FALSE(sharer.listening) << "a second server listens beside the simulator";
}

} // namespace
