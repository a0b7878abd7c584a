#pragma once
// How the simulator takes its port: alone. The HTTP library's default lets a second server share
// a port in use (SO_REUSEPORT), and the kernel then splits the connections between the two.
#include <string>

namespace sim {

// Socket options for the listening socket: the address may be taken again at once after a
// restart (SO_REUSEADDR), never shared with a server that still listens there.
void exclusiveSocketOptions(int socket);

// Why a listening socket on host:port cannot be had, as one line for the user ("... is already in
// use ..."), found by trying it once more; a general line when the second try succeeds.
std::string listenFailure(const std::string& host, int port);

} // namespace sim
