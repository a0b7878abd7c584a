#pragma once
// A server on 127.0.0.1 that answers every request with the same body: for answers the simulator
// never gives (malformed or oversized lists).
#include "support/scripted_server.h"

class FixedAnswerServer : public ScriptedServer {
public:
  explicit FixedAnswerServer(const std::string& body) : ScriptedServer(answer(body)) {}
};
