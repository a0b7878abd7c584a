/*
 * A loopback HTTP server on a port the kernel picks, served by one background thread that accepts
 * each connection, reads its request up to the blank line and keeps the socket open until
 * destruction. In Trickles mode every loop pass sends each open client one more byte, first of a
 * 200 head promising a million-byte body and then 'x' forever, so the reply never completes;
 * NeverAnswers sends nothing. The poll timeout paces both the bytes and how often the stop flag is
 * checked.
 */
#pragma once
// A local HTTP server that misbehaves on purpose: it reads each request and then either never
// answers or answers one byte at a time, forever, so only the client's time-outs end the wait.
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

class StallingServer {
public:
  enum class Mode { NeverAnswers, Trickles };

  explicit StallingServer(Mode mode,
                          std::chrono::milliseconds byteGap = std::chrono::milliseconds(50))
      : mode_(mode), byteGap_(byteGap) {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // On failure port_ stays 0, so ok() is false and no thread starts.
    if (fd_ < 0 || bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        listen(fd_, 8) != 0)
      return;
    socklen_t len = sizeof addr;
    // Port 0 was bound, so the chosen port is read back here for baseUrl().
    getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    thread_ = std::thread([this] { serve(); });
  }
  ~StallingServer() {
    // Set before the join so the loop ends after its current poll; sockets close only once the
    // thread no longer uses them.
    stop_ = true;
    if (thread_.joinable())
      thread_.join();
    for (int c : clients_)
      close(c);
    if (fd_ >= 0)
      close(fd_);
  }
  StallingServer(const StallingServer&) = delete;
  StallingServer& operator=(const StallingServer&) = delete;

  bool ok() const { return port_ != 0; }
  int requests() const { return requests_; }
  std::u16string baseUrl() const {
    const std::string url = "http://127.0.0.1:" + std::to_string(port_) + "/";
    return std::u16string(url.begin(), url.end());
  }

private:
  void serve() {
    const std::string head = "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\n"
                             "Content-Length: 1000000\r\n\r\n";
    std::vector<std::size_t> sent;
    while (!stop_) {
      pollfd p{fd_, POLLIN, 0};
      // With the default 50 ms gap, a trickling client gets about 20 bytes a second.
      if (poll(&p, 1, static_cast<int>(byteGap_.count())) > 0) {
        const int c = accept(fd_, nullptr, nullptr);
        if (c >= 0) {
          readRequest(c);
          ++requests_;
          clients_.push_back(c);
          sent.push_back(0);
        }
      }
      if (mode_ != Mode::Trickles)
        continue;
      for (std::size_t i = 0; i < clients_.size(); ++i) {
        // sent grows in step with clients_, so index i names the same connection in both.
        const char byte = sent[i] < head.size() ? head[sent[i]] : 'x';
        if (send(clients_[i], &byte, 1, MSG_NOSIGNAL) == 1)
          ++sent[i];
      }
    }
  }
  static void readRequest(int c) {
    std::string request;
    char buf[4096];
    while (request.find("\r\n\r\n") == std::string::npos) {
      const ssize_t n = recv(c, buf, sizeof buf, 0);
      if (n <= 0)
        break;
      request.append(buf, static_cast<std::size_t>(n));
    }
  }

  Mode mode_;
  std::chrono::milliseconds byteGap_;
  int fd_ = -1;
  int port_ = 0;
  std::atomic<int> requests_{0};
  std::atomic<bool> stop_{false};
  std::vector<int> clients_;
  std::thread thread_;
};
