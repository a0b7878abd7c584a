#pragma once
// Starts the service simulator for a test on 127.0.0.1 and a free port, gives its base URL and
// the lines of its request log, and ends it when the object goes. The start waits for the
// simulator to say where it listens, or to end, however long a loaded machine takes.
//
//   SimProcess sim({"--account", "demo:demo:100"});
//   ASSERT_TRUE(sim.ok()) << sim.error();
//   ... sim.baseUrl() is "http://127.0.0.1:PORT/" ... sim.logLines() ...
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#ifndef SMS_SIM_PATH
#error "SMS_SIM_PATH must name the simulator binary"
#endif

class SimProcess {
public:
  // `launcher`, when given, is run with the simulator's command line after it (tests of a slow
  // start put a delay in front).
  explicit SimProcess(std::vector<std::string> options = {},
                      std::vector<std::string> launcher = {}) {
    char dir[] = "/tmp/sms-sim-XXXXXX";
    if (!mkdtemp(dir)) {
      error_ = "cannot make a temporary folder";
      return;
    }
    dir_ = dir;
    logPath_ = dir_ + "/requests.log";
    std::vector<std::string> args = {SMS_SIM_PATH, "--port", "0",     "--bind",
                                     "127.0.0.1",  "--log",  logPath_};
    args.insert(args.end(), options.begin(), options.end());
    args.insert(args.begin(), launcher.begin(), launcher.end());

    int fds[2];
    if (pipe(fds) != 0) {
      error_ = "pipe failed";
      return;
    }
    pid_ = fork();
    if (pid_ < 0) {
      error_ = "fork failed";
      close(fds[0]);
      close(fds[1]);
      return;
    }
    if (pid_ == 0) {
      dup2(fds[1], STDOUT_FILENO);
      close(fds[0]);
      close(fds[1]);
      std::vector<char*> argv;
      for (auto& a : args)
        argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      _exit(127);
    }
    close(fds[1]);
    out_ = fds[0];
    readBaseUrl();
  }

  ~SimProcess() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      int status = 0;
      waitpid(pid_, &status, 0);
    }
    if (out_ >= 0)
      close(out_);
    if (!dir_.empty()) {
      unlink(logPath_.c_str());
      rmdir(dir_.c_str());
    }
  }
  SimProcess(const SimProcess&) = delete;
  SimProcess& operator=(const SimProcess&) = delete;

  bool ok() const { return !baseUrl_.empty(); }
  const std::string& error() const { return error_; }
  // "http://127.0.0.1:PORT/"
  const std::string& baseUrl() const { return baseUrl_; }
  std::u16string baseUrl16() const { return std::u16string(baseUrl_.begin(), baseUrl_.end()); }
  int port() const { return port_; }
  // Every request so far, one raw "/command.php?query" a line (the simulator flushes each).
  std::vector<std::string> logLines() const {
    std::vector<std::string> lines;
    std::ifstream in(logPath_, std::ios::binary);
    for (std::string line; std::getline(in, line);)
      lines.push_back(line);
    return lines;
  }
  std::string lastLogLine() const {
    auto lines = logLines();
    return lines.empty() ? std::string() : lines.back();
  }

private:
  // Reads the simulator's output until its "listening on" line; the pipe's end (the simulator
  // ended or closed it) is the only other way out, so a slow start is never taken for a failure.
  void readBaseUrl() {
    std::string line;
    for (;;) {
      pollfd p{out_, POLLIN, 0};
      if (poll(&p, 1, -1) < 0) {
        if (errno == EINTR)
          continue;
        error_ = "poll failed";
        return;
      }
      char c;
      const ssize_t n = read(out_, &c, 1);
      if (n < 0 && errno == EINTR)
        continue;
      if (n <= 0) {
        error_ = "the simulator ended before it listened";
        return;
      }
      if (c != '\n') {
        line.push_back(c);
        continue;
      }
      const std::string prefix = "listening on ";
      if (line.rfind(prefix, 0) == 0) {
        baseUrl_ = line.substr(prefix.size());
        size_t colon = baseUrl_.rfind(':');
        port_ = std::atoi(baseUrl_.c_str() + colon + 1);
        return;
      }
      line.clear();
    }
  }

  pid_t pid_ = -1;
  int out_ = -1;
  int port_ = 0;
  std::string dir_, logPath_, baseUrl_, error_;
};
