/*
 * Explains why a listening socket could not be opened. It resolves host and port, then tries each
 * address once more with the server's socket options, and turns the errno it sees into one line
 * for the user.
 */
#include "sim_listen.h"

#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace sim {

void exclusiveSocketOptions(int socket) {
  const int yes = 1;
  // Only SO_REUSEADDR is set. SO_REUSEPORT stays off, so the probe does not end up sharing the
  // port with a live listener.
  setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
}

std::string listenFailure(const std::string& host, int port) {
  const std::string where = host + " port " + std::to_string(port);
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
  addrinfo* found = nullptr;
  if (const int rc = getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found)) {
    return "cannot listen on " + where + ": " + gai_strerror(rc);
  }
  int error = 0;
  // The loop stops at the first EADDRINUSE. Otherwise error keeps the last failure from any
  // address, and it stays 0 when every try succeeds.
  for (addrinfo* a = found; a && error != EADDRINUSE; a = a->ai_next) {
    const int s = socket(a->ai_family, a->ai_socktype, a->ai_protocol);
    if (s < 0) {
      error = errno;
      continue;
    }
    exclusiveSocketOptions(s);
    if (bind(s, a->ai_addr, a->ai_addrlen) != 0 || listen(s, 1) != 0)
      error = errno;
    close(s);
  }
  freeaddrinfo(found);
  if (error == EADDRINUSE)
    return "cannot listen on " + where +
           ": the port is already in use (another server listens "
           "there; choose another with --port)";
  if (error != 0)
    return "cannot listen on " + where + ": " + std::strerror(error);
  return "cannot listen on " + where;
}

} // namespace sim
