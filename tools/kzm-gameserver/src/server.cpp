// The server over cpp-httplib. The TLS handshake is the library's: a
// request that reaches the handler came over a completed handshake, which
// its log line records as "tls": "ok".
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "gameserver-forms.h"
#include "gameserver.h"

namespace kzm_gameserver {

namespace {

std::string AnswerBody(const AnswerRow &answer) {
  if (answer.has_body) return answer.body;
  JsonValue data = JsonParse_String(answer.data);
  JsonObject members;
  members["code"] = JsonValue_FromInt64(answer.code);
  if (!answer.message.empty()) members["message"] = JsonValue_FromString(answer.message);
  members["data"] = JsonValue_IsUndefined(data) ? JsonValue_FromObject({}) : data;
  return JsonValue_ToText(JsonValue_FromObject(members), true);
}

// An answer that tells the client its save went through.
bool Succeeds(const AnswerRow &answer) {
  return answer.http_status == 200 && answer.code == 0 && !answer.has_body && !answer.close;
}

// Keeps the save's content or puts the records into the answer's data;
// false with the reason when the store cannot do what the row asks.
bool KeepOrGiveRecords(RecordStore *records, const JsonValue &content, AnswerRow *answer, std::string *reason) {
  bool keeps = !answer->save.empty() && Succeeds(*answer);
  if (!keeps && answer->load.empty()) return true;
  if (!records) {
    *reason = "this server keeps no records";
    return false;
  }
  const std::string form = answer->form;
  if (keeps)
    return records->Put(answer->save, answer->key, content, reason,
                        [&form](const JsonValue *previous, const JsonValue &sent) {
                          return MergeSave(form, previous, sent);
                        });
  std::vector<JsonValue> found;
  if (!records->Find(answer->load, answer->key, content, &found, reason)) return false;
  answer->data = JsonValue_ToText(LoadData(form, answer->load, found, JsonParse_String(answer->data)), true);
  return true;
}

}  // namespace

struct GameServer::Impl {
  GameServerOptions options;
  httplib::SSLServer server;
  std::thread thread;
  std::mutex hold_lock;
  std::condition_variable held;
  bool stopping = false;

  Impl(const ServerPki &pki, GameServerOptions server_options)
      : options(std::move(server_options)), server(pki.ChainFile().c_str(), pki.KeyFile().c_str()) {
    server.set_tcp_nodelay(true);
    server.Post(".*", [this](const httplib::Request &request, httplib::Response &response) {
      Handle(request, response);
    });
  }

  // A delayed answer waits for its time or for the server's stop, so that
  // a long delay never keeps the server from ending.
  void HoldAnswer(int delay_ms) {
    std::unique_lock<std::mutex> lock(hold_lock);
    held.wait_for(lock, std::chrono::milliseconds(delay_ms), [this] { return stopping; });
  }

  void Handle(const httplib::Request &request, httplib::Response &response) {
    JsonValue envelope = JsonParse_String(request.body);
    std::string authorization = request.get_header_value("Authorization");
    JsonObject headers;
    for (const auto &header : request.headers)
      headers[header.first] = JsonValue_FromString(header.first == "Authorization"
                                                       ? "<" + std::to_string(header.second.size()) + " bytes>"
                                                       : header.second);
    JsonObject line;
    line["path"] = JsonValue_FromString(request.path);
    line["headers"] = JsonValue_FromObject(headers);
    line["envelope"] = envelope;
    line["authorization"] = JsonValue_FromBool(authorization == options.token);
    line["signature"] = JsonValue_FromBool(
        SignatureHolds(envelope, options.application_code, authorization, options.private_value));
    line["tls"] = JsonValue_FromString("ok");
    if (options.log) options.log(JsonValue_ToText(JsonValue_FromObject(line), true));

    std::string method = JsonValue_GetString(JsonValue_Member(envelope, "method"));
    AnswerRow answer = options.answers->Take(method);
    if (answer.delay_ms > 0) HoldAnswer(answer.delay_ms);
    std::string reason;
    if (!KeepOrGiveRecords(options.records.get(), JsonValue_Member(envelope, "bizContent"), &answer, &reason)) {
      response.status = 500;
      response.set_content(reason, "text/plain");
      return;
    }
    response.status = answer.http_status;
    if (answer.close) {
      response.set_content_provider(
          1024, "application/json", [](size_t, size_t, httplib::DataSink &) { return false; });
      return;
    }
    response.set_content(AnswerBody(answer), "application/json");
  }
};

GameServer::GameServer(const ServerPki &pki, GameServerOptions options)
    : impl_(std::make_unique<Impl>(pki, std::move(options))) {}

GameServer::~GameServer() { Stop(); }

int GameServer::Start() {
  int port = impl_->server.bind_to_any_port("127.0.0.1");
  if (port <= 0) return -1;
  impl_->thread = std::thread([this] { impl_->server.listen_after_bind(); });
  return port;
}

void GameServer::Stop() {
  if (!impl_->thread.joinable()) return;
  {
    std::lock_guard<std::mutex> lock(impl_->hold_lock);
    impl_->stopping = true;
  }
  impl_->held.notify_all();
  impl_->server.stop();
  impl_->thread.join();
}

}  // namespace kzm_gameserver
