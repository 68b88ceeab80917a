// A request as a partner server takes it: the token first (nothing of the
// body is looked at for a caller without one), then the envelope's shape,
// then its signature. Both secrets are compared in constant time, so that
// the answer's timing tells nothing of how much of a guess was right.
#include <openssl/crypto.h>

#include "gameserver.h"

namespace kzm_gameserver {

namespace {

bool SameSecret(const std::string &sent, const std::string &expected) {
  return sent.size() == expected.size() && CRYPTO_memcmp(sent.data(), expected.data(), sent.size()) == 0;
}

// The member that is not of its kind in the client's envelope, or "".
std::string WrongMember(const JsonValue &envelope) {
  if (!JsonValue_IsObject(envelope)) return "the body is not a JSON object";
  const struct {
    const char *name;
    JsonKind kind;
  } kMembers[] = {{"account", kJsonString},    {"messageId", kJsonInteger}, {"method", kJsonString},
                  {"requestTime", kJsonInteger}, {"sessionId", kJsonString}, {"version", kJsonString}};
  for (const auto &member : kMembers)
    if (JsonValue_Kind(JsonValue_Member(envelope, member.name)) != member.kind)
      return std::string("\"") + member.name + "\" is missing or not a " +
             (member.kind == kJsonString ? "string" : "whole number");
  if (JsonValue_IsUndefined(JsonValue_Member(envelope, "bizContent"))) return "\"bizContent\" is missing";
  // A missing signature is the signature check's to refuse.
  const JsonValue &signature = JsonValue_Member(envelope, "signature");
  if (!JsonValue_IsUndefined(signature) && !JsonValue_IsString(signature)) return "\"signature\" is not a string";
  return "";
}

RequestCheck Refused(RequestCheck check, int http_status, const std::string &message) {
  check.http_status = http_status;
  check.code = http_status;
  check.message = message;
  return check;
}

}  // namespace

RequestCheck CheckRequest(const std::string &body, const std::string &authorization, const std::string &token,
                          const std::string &application_code, const std::string &private_value) {
  RequestCheck check;
  check.envelope = JsonParse_String(body);
  check.token = !token.empty() && SameSecret(authorization, token);
  if (!check.token) return Refused(std::move(check), 401, "the Authorization token is missing or wrong");
  std::string wrong = WrongMember(check.envelope);
  if (!wrong.empty()) return Refused(std::move(check), 400, "not a request envelope: " + wrong);
  check.signature = SameSecret(JsonValue_GetString(JsonValue_Member(check.envelope, "signature")),
                               EnvelopeSignature(check.envelope, application_code, authorization, private_value));
  if (!check.signature) return Refused(std::move(check), 403, "the signature is missing or wrong");
  return check;
}

}  // namespace kzm_gameserver
