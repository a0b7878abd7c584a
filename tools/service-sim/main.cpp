// sms-service-sim: a local HTTP simulator of the SMS service for tests and the demo run.
#include "sim_listen.h"
#include "sim_options.h"
#include "sim_service.h"
#include "sim_text.h"

#include <httplib.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <mutex>

int main(int argc, char** argv) {
  // The arguments, without the program name.
  std::vector<std::string> args(argv + 1, argv + argc);
  for (const auto& a : args) {
    // Help is checked before parsing, so it prints and exits 0 even when other arguments are
    // invalid.
    if (a == "--help" || a == "-h") {
      std::cout << sim::usageText();
      return 0;
    }
  }
  std::string error;
  auto options = sim::parseOptions(args, error);
  if (!options) {
    std::cerr << "sms-service-sim: " << error << "\n" << sim::usageText();
    // Exit code 2 marks bad arguments or an unopenable log, and 1 marks a failure to listen.
    return 2;
  }

  std::ofstream log;
  // httplib serves requests on worker threads, so writes to the shared log are serialised.
  std::mutex logMutex;
  if (!options->logFile.empty()) {
    // Append mode keeps earlier runs' lines, and binary mode writes the targets' bytes unchanged.
    log.open(options->logFile, std::ios::app | std::ios::binary);
    if (!log) {
      std::cerr << "sms-service-sim: cannot open the log file\n";
      return 2;
    }
  }

  sim::Service service(*options);
  httplib::Server server;
  // noCharset wins over cp1251Body. For example, cp1251Body alone gives "text/html;
  // charset=windows-1251".
  const std::string contentType =
      std::string("text/html") + (options->noCharset    ? ""
                                  : options->cp1251Body ? "; charset=windows-1251"
                                                        : "; charset=utf-8");

  // The handler captures by reference, and every captured local outlives listen_after_bind below.
  auto handler = [&](const httplib::Request& req, httplib::Response& res) {
    // The raw target as it came: tests assert on these bytes.
    const std::string target = req.target;
    if (log.is_open()) {
      std::lock_guard lock(logMutex);
      log << target << "\n";
      // Each line is flushed so the log can be read while the simulator runs.
      log.flush();
    }
    // The target is split at the first '?'. Without one, the whole target is the path and the
    // query is empty.
    size_t qm = target.find('?');
    std::string path = target.substr(0, qm);
    std::string query = qm == std::string::npos ? "" : target.substr(qm + 1);
    sim::Reply reply = service.handle(path, query);
    res.status = reply.status;
    if (!reply.location.empty())
      res.set_header("Location", reply.location);
    // A redirect with no body is sent with an empty body and no content type.
    if (reply.body.empty() && !reply.location.empty()) {
      res.body.clear();
      return;
    }
    // The service works in UTF-8, and the body is converted only as it is sent.
    res.set_content(options->cp1251Body ? sim::utf8ToCp1251(reply.body) : reply.body, contentType);
  };
  server.Get(".*", handler);
  server.Post(".*", handler);

  // Alone on the port: a second simulator there ends with a reason instead of sharing it.
  server.set_socket_options(sim::exclusiveSocketOptions);
  int port = options->port;
  if (port == 0) {
    // Port 0 binds any free port and goes on with the one actually bound.
    port = server.bind_to_any_port(options->bind);
    if (port < 0) {
      std::cerr << "sms-service-sim: " << sim::listenFailure(options->bind, 0) << "\n";
      return 1;
    }
  } else if (!server.bind_to_port(options->bind, port)) {
    std::cerr << "sms-service-sim: " << sim::listenFailure(options->bind, port) << "\n";
    return 1;
  }
  const bool v6 = options->bind.find(':') != std::string::npos;
  const std::string host = v6 ? "[" + options->bind + "]" : options->bind;
  const std::string base = "http://" + host + ":" + std::to_string(port) + "/";
  // The base URL is set only after binding, because only then is a chosen port known.
  service.setBaseUrl(base);
  std::cout << "listening on " << base << std::endl;
  // This blocks while serving and gives exit code 0 when listening ends normally.
  return server.listen_after_bind() ? 0 : 1;
}
