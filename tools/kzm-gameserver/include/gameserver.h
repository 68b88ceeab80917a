// The loopback partner game server: HTTPS on 127.0.0.1 and an ephemeral
// port with the chain of a ServerPki. Each request is checked (its
// "Authorization" against the token, its signature recomputed in the
// client's signing order), logged as one JSON line, and answered by its
// envelope's "method" from the canned answers.
#ifndef KZM_GAMESERVER_H
#define KZM_GAMESERVER_H

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "gameserver-pki.h"
#include "nanojson.h"

namespace kzm_gameserver {

// One canned answer; a method without one gets {"code":0,"data":{}}.
struct CannedAnswer {
  int64_t code = 0;
  std::string data = "{}";  // JSON text of "data"
  int status = 200;
  std::string body;         // sent as it is instead, when not empty
  int delay_ms = 0;         // before the answer goes out
  bool drop = false;        // the connection ends without an answer body
};

struct GameServerOptions {
  std::string application_code, token, private_value;
  std::map<std::string, CannedAnswer> answers;
  // Receives each request's JSON line.
  std::function<void(const std::string &)> log;
};

// Reads {"name": {"code", "data", "status", "body", "delay_ms", "drop"}};
// false when the text is not such an object.
bool ReadCannedAnswers(const std::string &text, std::map<std::string, CannedAnswer> *answers);

// Recomputes an envelope's HMAC-SHA256 over the client's signing text.
bool SignatureHolds(const JsonValue &envelope, const std::string &application_code, const std::string &token,
                    const std::string &key);

class GameServer {
 public:
  GameServer(const ServerPki &pki, GameServerOptions options);
  ~GameServer();
  GameServer(const GameServer &) = delete;
  GameServer &operator=(const GameServer &) = delete;

  // Binds and serves on a thread of its own; the port, or -1.
  int Start();
  void Stop();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace kzm_gameserver

#endif
