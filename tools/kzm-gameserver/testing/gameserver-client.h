// A client of the loopback game server that signs as the game's client
// does (the envelope's members, the "Authorization" token, the signature
// over the signing text), for tests that talk to the server over raw
// HTTPS: what a test changes of a request to be refused, it changes in
// the envelope or the header it passes. Link kzm-gameserver-lib and
// cpp-httplib.
#ifndef KZM_GAMESERVER_CLIENT_H
#define KZM_GAMESERVER_CLIENT_H

#include <httplib.h>

#include <atomic>
#include <string>

#include "gameserver.h"
#include "nanojson.h"

namespace kzm_gameserver {

struct ServerReply {
  int status = 0;  // 0: no answer
  std::string body;
};

class SignedClient {
 public:
  SignedClient(std::string application_code, std::string token, std::string private_value)
      : application_code_(std::move(application_code)), token_(std::move(token)),
        private_value_(std::move(private_value)) {}

  // The envelope of a request, signed; content is the bizContent's JSON.
  JsonValue Envelope(const std::string &method, const std::string &content) const {
    static std::atomic<int64_t> message_id{1};
    JsonObject members;
    members["account"] = JsonValue_FromString("dorvel");
    members["bizContent"] = JsonParse_String(content);
    members["messageId"] = JsonValue_FromInt64(message_id++);
    members["method"] = JsonValue_FromString(method);
    members["requestTime"] = JsonValue_FromInt64(1767225600);
    members["sessionId"] = JsonValue_FromString("0b5e3c1e-7a0d-4c8f-9d1e-2f3a4b5c6d7e");
    members["version"] = JsonValue_FromString("1.0");
    JsonValue envelope = JsonValue_FromObject(members);
    JsonValue_GetObject(envelope)["signature"] =
        JsonValue_FromString(EnvelopeSignature(envelope, application_code_, token_, private_value_));
    return envelope;
  }

  // Posts body with the authorization header (none when null) to the
  // server at port, trusting ca.
  static ServerReply Post(int port, const std::string &ca, const std::string &body, const char *authorization) {
    httplib::SSLClient client("127.0.0.1", port);
    client.set_ca_cert_path(ca.c_str());
    client.set_connection_timeout(10);
    client.set_read_timeout(30);
    httplib::Headers headers;
    if (authorization) headers.emplace("Authorization", authorization);
    httplib::Result result = client.Post("/", headers, body, "application/json");
    if (!result) return {};
    return {result->status, result->body};
  }

  // A request signed and sent with the token.
  ServerReply Call(int port, const std::string &ca, const std::string &method, const std::string &content) const {
    return Post(port, ca, JsonValue_ToText(Envelope(method, content), true), token_.c_str());
  }

  const std::string &Token() const { return token_; }

 private:
  std::string application_code_, token_, private_value_;
};

}  // namespace kzm_gameserver

#endif
