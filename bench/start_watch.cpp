// Start-up as the X server and the kernel see it: starts a program, notes when each of its
// top-level windows is mapped (MapNotify of a child of the root window) and when the program
// goes quiet, then ends it and prints one line:
//
//   <first map> <map of the named window> <quiet> <resident set at quiet>
//
// in milliseconds from the launch (the set in MB; -1 where it never came). The program is quiet
// at the end of the last stretch in which any of its threads ran, once --quiet milliseconds have
// passed with none running (the CPU time of every thread, from /proc, looked at every
// millisecond; a thread that ends counts as activity). Nothing of it polls the X server: the maps
// arrive as events on the watcher's own connection.
//
//   bench_start_watch [--title NAME] [--quiet MS] [--timeout MS] -- program [args]
//   --title    the window whose map is the second figure, by WM_NAME (default: the first map)
//   --quiet    the stretch without CPU time that ends the start (default 1000)
//   --timeout  the longest wait for the start to end (default 30000)
#include <xcb/xcb.h>

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace {

double nowMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// The CPU time of every thread of the process in nanoseconds, summed, and the number of threads.
struct CpuSample {
  std::uint64_t ns = 0;
  int threads = 0;
  bool operator!=(const CpuSample& o) const { return ns != o.ns || threads != o.threads; }
};

CpuSample cpuOf(pid_t pid) {
  CpuSample s;
  const std::string dir = "/proc/" + std::to_string(pid) + "/task";
  DIR* d = opendir(dir.c_str());
  if (!d)
    return s;
  while (dirent* e = readdir(d)) {
    if (e->d_name[0] == '.')
      continue;
    const std::string path = dir + "/" + e->d_name + "/schedstat";
    const int fd = open(path.c_str(), O_RDONLY);
    if (fd < 0)
      continue;
    char buf[96];
    const ssize_t n = read(fd, buf, sizeof buf - 1);
    close(fd);
    if (n <= 0)
      continue;
    buf[n] = 0;
    s.ns += std::strtoull(buf, nullptr, 10);
    ++s.threads;
  }
  closedir(d);
  return s;
}

long residentMb(pid_t pid) {
  const std::string path = "/proc/" + std::to_string(pid) + "/status";
  FILE* f = std::fopen(path.c_str(), "r");
  if (!f)
    return -1;
  char line[256];
  long kb = -1;
  while (std::fgets(line, sizeof line, f))
    if (std::sscanf(line, "VmRSS: %ld", &kb) == 1)
      break;
  std::fclose(f);
  return kb < 0 ? -1 : kb / 1024;
}

std::string windowName(xcb_connection_t* c, xcb_window_t w) {
  const xcb_get_property_cookie_t ck =
      xcb_get_property(c, 0, w, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 256);
  xcb_get_property_reply_t* r = xcb_get_property_reply(c, ck, nullptr);
  if (!r)
    return {};
  std::string name(static_cast<const char*>(xcb_get_property_value(r)),
                   std::size_t(xcb_get_property_value_length(r)));
  std::free(r);
  return name;
}

} // namespace

int main(int argc, char** argv) {
  std::string title;
  double quietMs = 1000, timeoutMs = 30000;
  int i = 1;
  for (; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--" && i + 1 < argc) {
      ++i;
      break;
    }
    if (i + 1 >= argc) {
      std::fprintf(stderr, "usage: %s [--title NAME] [--quiet MS] [--timeout MS] -- program\n",
                   argv[0]);
      return 2;
    }
    if (a == "--title")
      title = argv[++i];
    else if (a == "--quiet")
      quietMs = std::atof(argv[++i]);
    else if (a == "--timeout")
      timeoutMs = std::atof(argv[++i]);
  }
  if (i >= argc) {
    std::fprintf(stderr, "no program given\n");
    return 2;
  }

  xcb_connection_t* x = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(x)) {
    std::fprintf(stderr, "no X display\n");
    return 1;
  }
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
  const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_request_check(x, xcb_change_window_attributes_checked(x, root, XCB_CW_EVENT_MASK, &mask));

  const double start = nowMs();
  const pid_t pid = fork();
  if (pid == 0) {
    const int null = open("/dev/null", O_RDWR);
    dup2(null, 1);
    dup2(null, 2);
    execv(argv[i], argv + i);
    _exit(127);
  }
  if (pid < 0)
    return 1;

  struct Map {
    double ms;
    xcb_window_t window;
  };
  std::vector<Map> maps;
  CpuSample last = cpuOf(pid);
  double lastActive = nowMs();
  long rss = -1;
  bool exited = false;
  pollfd pfd{xcb_get_file_descriptor(x), POLLIN, 0};
  for (;;) {
    poll(&pfd, 1, 1);
    while (xcb_generic_event_t* e = xcb_poll_for_event(x)) {
      if ((e->response_type & 0x7F) == XCB_MAP_NOTIFY) {
        const auto* m = reinterpret_cast<xcb_map_notify_event_t*>(e);
        if (m->event == root)
          maps.push_back({nowMs() - start, m->window});
      }
      std::free(e);
    }
    const double t = nowMs();
    const CpuSample s = cpuOf(pid);
    if (s.threads == 0 || waitpid(pid, nullptr, WNOHANG) == pid) {
      exited = true;
      break;
    }
    if (s != last) {
      last = s;
      lastActive = t;
      rss = -1;
    } else if (rss < 0) {
      rss = residentMb(pid); // read once the program stopped, not while it runs
    }
    if (!maps.empty() && t - lastActive >= quietMs)
      break;
    if (t - start >= timeoutMs)
      break;
  }
  const double quiet = exited || maps.empty() ? -1 : lastActive - start;
  double named = maps.empty() ? -1 : maps.front().ms;
  if (!title.empty()) {
    named = -1;
    for (const Map& m : maps)
      if (windowName(x, m.window) == title) {
        named = m.ms;
        break;
      }
  }
  if (!exited) {
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
  }
  xcb_disconnect(x);
  std::printf("%.1f %.1f %.1f %ld\n", maps.empty() ? -1.0 : maps.front().ms, named, quiet, rss);
  return maps.empty() || named < 0 || quiet < 0 ? 1 : 0;
}
