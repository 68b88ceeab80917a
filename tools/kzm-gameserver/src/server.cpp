// The server over cpp-httplib. The TLS handshake is the library's: a
// request that reaches the handler came over a completed handshake, which
// its log line records as "tls": "ok".
#include <httplib.h>
#include <sys/socket.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "connection-guard.h"
#include "gameserver-forms.h"
#include "gameserver.h"
#include "request-log.h"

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

// A refusal carries its code and reason and no data.
void Refuse(httplib::Response &response, int http_status, const std::string &message) {
  response.status = http_status;
  JsonObject members;
  members["code"] = JsonValue_FromInt64(http_status);
  members["message"] = JsonValue_FromString(message);
  response.set_content(JsonValue_ToText(JsonValue_FromObject(members), true), "application/json");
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

// The library's own refusals (a body past the limit, a request it cannot
// read, a method or path it has no handler for) in the answers' form.
httplib::Server::HandlerResponse LibraryRefusal(const httplib::Request &request, httplib::Response &response,
                                                const std::function<void(const std::string &)> &log) {
  if (!response.body.empty() || response.content_provider_) return httplib::Server::HandlerResponse::Unhandled;
  std::string reason = response.status == 413
                           ? "the body is larger than " + std::to_string(kBodyMaxBytes) + " bytes"
                           : "not a request of this server";
  if (log) log(RefusalLogLine(request, reason));
  Refuse(response, response.status, reason);
  return httplib::Server::HandlerResponse::Handled;
}

// The library's server with a longer queue of connections waiting to be
// taken, so that a crowd connecting at once is not made to retry.
class ListeningServer : public httplib::SSLServer {
 public:
  using httplib::SSLServer::SSLServer;
  void WidenBacklog() { ::listen(svr_sock_, SOMAXCONN); }
};

}  // namespace

struct GameServer::Impl {
  GameServerOptions options;
  ConnectionGuard guard;
  ListeningServer server;
  std::thread thread;
  std::mutex hold_lock;
  std::condition_variable held;
  bool stopping = false;
  bool listening_ended = false;

  Impl(const ServerPki &pki, GameServerOptions server_options)
      : options(std::move(server_options)),
        guard(options.client_timeout_ms),
        server(pki.ChainFile().c_str(), pki.KeyFile().c_str()) {
    server.set_tcp_nodelay(true);
    server.set_payload_max_length(kBodyMaxBytes);
    if (server.ssl_context()) guard.Watch(server.ssl_context());
    server.new_task_queue = [this] { return guard.NewTaskQueue(); };
    server.set_error_handler(
        httplib::Server::HandlerWithResponse([this](const httplib::Request &request, httplib::Response &response) {
          return LibraryRefusal(request, response, options.log);
        }));
    server.Post(".*", [this](const httplib::Request &request, httplib::Response &response) {
      guard.Answering(request.remote_addr, request.remote_port, request.body.size());
      Handle(request, response);
      guard.Answered(request.remote_addr, request.remote_port);
    });
  }

  // A delayed answer waits for its time or for the server's stop, so that
  // a long delay never keeps the server from ending.
  void HoldAnswer(int delay_ms) {
    std::unique_lock<std::mutex> lock(hold_lock);
    held.wait_for(lock, std::chrono::milliseconds(delay_ms), [this] { return stopping; });
  }

  void Handle(const httplib::Request &request, httplib::Response &response) {
    RequestCheck check = CheckRequest(request.body, request.get_header_value("Authorization"), options.token,
                                      options.application_code, options.private_value);
    if (options.log) options.log(RequestLogLine(request, check));
    if (check.http_status != 0) return Refuse(response, check.http_status, check.message);

    const JsonValue &content = JsonValue_Member(check.envelope, "bizContent");
    AnswerRow answer = options.answers->Take(JsonValue_GetString(JsonValue_Member(check.envelope, "method")));
    if (answer.delay_ms > 0) HoldAnswer(answer.delay_ms);
    std::string reason;
    if (!answer.save.empty() && Succeeds(answer) && !SaveHolds(answer.form, content, &reason))
      return Refuse(response, 400, reason);
    if (!KeepOrGiveRecords(options.records.get(), content, &answer, &reason)) {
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

// Returns once the server listens (or could not), so that a stop that
// comes at once is never lost to a listener not yet started.
int GameServer::Start() {
  int port = impl_->server.bind_to_any_port("127.0.0.1");
  if (port <= 0) return -1;
  impl_->server.WidenBacklog();
  impl_->thread = std::thread([this] {
    impl_->server.listen_after_bind();
    std::lock_guard<std::mutex> lock(impl_->hold_lock);
    impl_->listening_ended = true;
  });
  for (;;) {
    {
      std::lock_guard<std::mutex> lock(impl_->hold_lock);
      if (impl_->listening_ended) return -1;
    }
    if (impl_->server.is_running()) return port;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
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
