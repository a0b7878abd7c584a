#pragma once
// A one-thread TCP server on 127.0.0.1 that reads each request's head and then plays a script on
// the connection: a fixed HTTP answer, or a misbehaviour (silence, a body that stops half-way,
// raw bytes that are not HTTP, a body larger than the client takes, a trickle).
//
//   ScriptedServer server(ScriptedServer::answer("<code>1</code>"));
//   ScriptedServer stall([](ScriptedServer::Connection& c) { c.send(head); c.stall(); });
//   ... server.baseUrl() is u"http://127.0.0.1:PORT/" ...
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <functional>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

class ScriptedServer {
public:
  class Connection {
  public:
    Connection(int fd, const std::atomic<bool>& stop) : fd_(fd), stop_(stop) {}
    // False once the client has gone.
    bool send(const std::string& bytes) {
      std::size_t sent = 0;
      while (sent < bytes.size()) {
        const ssize_t n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
          return false;
        sent += static_cast<std::size_t>(n);
      }
      return true;
    }
    // Says nothing more until the client closes the connection or the server ends.
    void stall() {
      char buf[4096];
      while (!stop_) {
        pollfd p{fd_, POLLIN, 0};
        if (poll(&p, 1, 20) > 0 && recv(fd_, buf, sizeof buf, 0) <= 0)
          return;
      }
    }
    // Sends the bytes one at a time, a gap after each, then filler bytes, until the client goes
    // or the server ends: every byte resets a stall time-out, so only a total deadline ends it.
    void trickle(const std::string& bytes, std::chrono::milliseconds gap) {
      for (std::size_t i = 0; !stop_; ++i) {
        const char byte = i < bytes.size() ? bytes[i] : 'x';
        if (::send(fd_, &byte, 1, MSG_NOSIGNAL) != 1)
          return;
        std::this_thread::sleep_for(gap);
      }
    }
    const std::string& request() const { return request_; }

  private:
    friend class ScriptedServer;
    int fd_;
    const std::atomic<bool>& stop_;
    std::string request_;
  };
  using Script = std::function<void(Connection&)>;

  // A complete HTTP/1.1 answer with the status line's code and text, headers and body.
  static std::string
  httpAnswer(const std::string& body, const std::string& status = "200 OK",
             const std::string& headers = "Content-Type: text/html; charset=utf-8\r\n") {
    return "HTTP/1.1 " + status + "\r\n" + headers +
           "Content-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" +
           body;
  }
  static Script answer(const std::string& body) {
    return [reply = httpAnswer(body)](Connection& c) { c.send(reply); };
  }

  explicit ScriptedServer(Script script) : script_(std::move(script)) {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    if (fd_ < 0 || bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        listen(fd_, 8) != 0)
      return;
    socklen_t len = sizeof addr;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    thread_ = std::thread([this] { serve(); });
  }
  ~ScriptedServer() {
    stop_ = true;
    if (thread_.joinable())
      thread_.join();
    if (fd_ >= 0)
      close(fd_);
  }
  ScriptedServer(const ScriptedServer&) = delete;
  ScriptedServer& operator=(const ScriptedServer&) = delete;

  bool ok() const { return port_ != 0; }
  int port() const { return port_; }
  std::u16string baseUrl() const {
    const std::string url = "http://127.0.0.1:" + std::to_string(port_) + "/";
    return std::u16string(url.begin(), url.end());
  }
  int connections() const { return connections_; }

private:
  void serve() {
    while (!stop_) {
      pollfd p{fd_, POLLIN, 0};
      if (poll(&p, 1, 20) <= 0)
        continue;
      const int c = accept(fd_, nullptr, nullptr);
      if (c < 0)
        continue;
      ++connections_;
      Connection connection(c, stop_);
      char buf[4096];
      while (connection.request_.find("\r\n\r\n") == std::string::npos) {
        const ssize_t n = recv(c, buf, sizeof buf, 0);
        if (n <= 0)
          break;
        connection.request_.append(buf, static_cast<std::size_t>(n));
      }
      script_(connection);
      close(c);
    }
  }

  Script script_;
  int fd_ = -1;
  int port_ = 0;
  std::atomic<int> connections_{0};
  std::atomic<bool> stop_{false};
  std::thread thread_;
};
