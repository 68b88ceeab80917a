// The loopback partner game server: HTTPS on 127.0.0.1 and an ephemeral
// port with the chain of a ServerPki. Each request is checked (its
// "Authorization" against the token, its envelope's shape, its signature
// recomputed in the client's signing order) and logged as one JSON line; a
// request that fails a check is refused as a partner server refuses it,
// else it is answered by its envelope's "method" from the answer table.
#ifndef KZM_GAMESERVER_H
#define KZM_GAMESERVER_H

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "gameserver-pki.h"
#include "gameserver-records.h"
#include "nanojson.h"

namespace kzm_gameserver {

// One row of the answer table: the answer to the next `times` requests of
// its method (0: to every later one).
struct AnswerRow {
  std::string method;
  int times = 1;
  int http_status = 200;
  int delay_ms = 0;  // before the answer goes out
  int64_t code = 0;
  std::string message;    // the answer's "message", when not empty
  std::string data = "{}";  // JSON text of "data"
  std::string body;       // sent as it is instead, when given
  bool has_body = false;
  bool close = false;     // the connection ends after the headers
  // The demo mode's records: a success answer (HTTP 200, code 0) to a
  // "save" row keeps the request's content as that record; a "load" row's
  // data gets a member of that name, the array of the records whose key
  // fields hold the request's values.
  std::string save, load;
  std::vector<std::string> key = {"refid"};
  // How saves become records and records a load's data
  // (gameserver-forms.h); "" keeps and gives them as they were sent.
  std::string form;
};

// The rows, taken in order per method; a method without a row left gets
// code 0 and empty data. Safe to use from the server's threads.
class AnswerTable {
 public:
  void Replace(std::vector<AnswerRow> rows);
  AnswerRow Take(const std::string &method);

 private:
  std::mutex lock_;
  std::vector<AnswerRow> rows_;
};

// Reads an XML document of <answer> rows (fields as attributes); a "data"
// file is named relative to folder and must be a property document in any
// of its encodings. False, with the reason in error, on anything else.
bool ReadAnswerTable(const std::string &text, const std::string &folder, std::vector<AnswerRow> *rows,
                     std::string *error);
// The same for a file, its data files named relative to its folder.
bool ReadAnswerTableFile(const std::string &path, std::vector<AnswerRow> *rows, std::string *error);

// The largest body taken (past it: HTTP 413), well above the largest
// request the game builds (its request documents hold 4 MiB).
constexpr size_t kBodyMaxBytes = 8u << 20;

struct GameServerOptions {
  std::string application_code, token, private_value;
  std::shared_ptr<AnswerTable> answers = std::make_shared<AnswerTable>();
  // The demo mode's store; null: rows that keep or give records are
  // answered with HTTP 500.
  std::shared_ptr<RecordStore> records;
  // Receives each request's JSON line.
  std::function<void(const std::string &)> log;
  // A client that takes longer to send a request whole is cut off.
  int client_timeout_ms = 10000;
};

// What the checks make of a request: its envelope, whether its token and
// signature hold, and when it is refused, the HTTP status, the answer's
// code (the same number) and the reason.
struct RequestCheck {
  JsonValue envelope;
  bool token = false, signature = false;
  int http_status = 0;  // 0: taken
  int64_t code = 0;
  std::string message;
};
// 401 for a missing or wrong token, 400 for a body that is not the
// client's envelope, 403 for a missing or wrong signature.
RequestCheck CheckRequest(const std::string &body, const std::string &authorization, const std::string &token,
                          const std::string &application_code, const std::string &private_value);

// The HMAC-SHA256 of an envelope's signing text, in hex.
std::string EnvelopeSignature(const JsonValue &envelope, const std::string &application_code,
                              const std::string &token, const std::string &key);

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
