#pragma once
// Runs code that must not wait on a FIFO, with a watchdog: when it has not returned in time, the
// FIFO is opened from the other end (read and write at once, which never waits on Linux), so an
// open waiting for a peer returns and the test fails instead of hanging.
//
//   EXPECT_TRUE(returnsWithoutWaiting(fifo, [&] { handle = CreateFileW(...); }));
#include <chrono>
#include <fcntl.h>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <unistd.h>

inline bool returnsWithoutWaiting(const std::string& fifo, const std::function<void()>& run,
                                  std::chrono::seconds limit = std::chrono::seconds(10)) {
  std::promise<void> done;
  std::future<void> finished = done.get_future();
  std::thread worker([&] {
    run();
    done.set_value();
  });
  const bool quick = finished.wait_for(limit) == std::future_status::ready;
  int peer = -1;
  if (!quick)
    peer = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
  worker.join();
  if (peer >= 0)
    ::close(peer);
  return quick;
}
