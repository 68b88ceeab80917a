// The server's own check of a request's signature, with libcrypto's HMAC,
// over application code, account, bizContent (compact), requestTime,
// method, version, sessionId, messageId and token.
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include "gameserver.h"

namespace kzm_gameserver {

std::string EnvelopeSignature(const JsonValue &envelope, const std::string &application_code,
                              const std::string &token, const std::string &key) {
  auto text = [&](const char *name) { return JsonValue_GetString(JsonValue_Member(envelope, name)); };
  auto number = [&](const char *name) { return std::to_string(JsonValue_GetInteger(JsonValue_Member(envelope, name))); };
  std::string signing = application_code + "account" + text("account") + "bizContent" +
                        JsonValue_ToText(JsonValue_Member(envelope, "bizContent"), true) + "requestTime" +
                        number("requestTime") + "method" + text("method") + "version" + text("version") +
                        "sessionId" + text("sessionId") + "messageId" + number("messageId") + token;
  unsigned char digest[32];
  unsigned length = 0;
  HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char *>(signing.data()),
       signing.size(), digest, &length);
  static const char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (unsigned i = 0; i < length; ++i) {
    hex += kDigits[digest[i] >> 4];
    hex += kDigits[digest[i] & 15];
  }
  return hex;
}

bool SignatureHolds(const JsonValue &envelope, const std::string &application_code, const std::string &token,
                    const std::string &key) {
  return JsonValue_GetString(JsonValue_Member(envelope, "signature")) ==
         EnvelopeSignature(envelope, application_code, token, key);
}

}  // namespace kzm_gameserver
