#include "jrpc/jrpc-envelope.h"

#include <chrono>
#include <mutex>
#include <thread>

#include "bcrypt-hasher.h"
#include "jrpc/jrpc-transport.h"
#include "kzm-printf.h"

namespace {

constexpr const char *kAccount = "dorvel";
constexpr const char *kVersion = "1.0";

}  // namespace

// Never the previous value, across all contexts.
int64_t JrpcTransport::NextMessageId() {
  static std::mutex lock;
  static int64_t last = 0;
  for (;;) {
    auto now = std::chrono::system_clock::now().time_since_epoch();
    int64_t id = std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
    {
      std::lock_guard<std::mutex> guard(lock);
      if (id != last) {
        last = id;
        return id;
      }
    }
    std::this_thread::yield();
  }
}

std::string JrpcEnvelope_SigningText(const JrpcEnvelopeFields &fields) {
  return fields.application_code + "account" + kAccount + "bizContent" + JsonValue_ToText(fields.content, true) +
         "requestTime" + std::to_string(fields.request_time) + "method" + fields.method + "version" + kVersion +
         "sessionId" + fields.session_id + "messageId" + std::to_string(fields.message_id) + fields.token;
}

std::string JrpcEnvelope_Signature(const JrpcEnvelopeFields &fields) {
  std::string text = JrpcEnvelope_SigningText(fields);
  auto hasher = BCryptHasher::CreateHmacSha256Hasher(reinterpret_cast<const uint8_t *>(fields.private_value.data()),
                                                     static_cast<uint32_t>(fields.private_value.size()));
  hasher->HashData(reinterpret_cast<const uint8_t *>(text.data()), static_cast<uint32_t>(text.size()));
  std::vector<uint8_t> digest = hasher->FinishHash();
  char hex[256];
  std_snprintf(hex, sizeof hex, "%{sha256}", digest.data());
  return hex;
}

JsonValue JrpcEnvelope_Make(const JrpcEnvelopeFields &fields) {
  JsonObject members;
  members["account"] = JsonValue_FromString(kAccount);
  members["bizContent"] = fields.content;
  members["messageId"] = JsonValue_FromInt64(fields.message_id);
  members["method"] = JsonValue_FromString(fields.method);
  members["requestTime"] = JsonValue_FromInt64(fields.request_time);
  members["sessionId"] = JsonValue_FromString(fields.session_id);
  members["signature"] = JsonValue_FromString(JrpcEnvelope_Signature(fields));
  members["version"] = JsonValue_FromString(kVersion);
  return JsonValue_FromObject(members);
}
