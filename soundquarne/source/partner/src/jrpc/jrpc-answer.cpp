// The outcome of an exchange. Only "code" decides it; "message" and
// "detail" are logged as data.
#include "jrpc/jrpc-answer.h"

#include "kzm-log.h"
#include "kzm-property-descriptor.h"
#include "nanojson.h"
#include "partner-json-property.h"

using namespace KzmXAlphaVersion::Property;
using ChinaOvWtrpLib::WebRequest::HttpRequestResult;

JrpcStatus JrpcAnswer_Status(int16_t result, int32_t detail, int32_t status) {
  return {result, static_cast<int16_t>(detail & 0xFFFF), static_cast<int16_t>(status & 0xFFFF), 0};
}

void JrpcAnswer_Log(const JrpcResponse &response) {
  if (const char *name = ChinaOvWtrpLib::WebRequest::HttpRequestResultName(response.result))
    log_misc("WebRequest", "result = %s", name);
  else
    log_misc("WebRequest", "result = ??? (%d)", static_cast<int>(response.result));
  JsonValue answer = JsonParse_String(response.body);
  log_misc("WebRequest", "HTTP status code: %d", response.http_status);
  if (JsonValue_IsUndefined(answer)) {
    log_warning("WebRequest", "RESPONSE is not json.");
    return;
  }
  const JsonValue &code = JsonValue_Member(answer, "code");
  const JsonValue &message = JsonValue_Member(answer, "message");
  const JsonValue &detail = JsonValue_Member(answer, "detail");
  log_misc("WebRequest", "RESPONSE code: %d", JsonValue_IsInteger(code) ? static_cast<int>(code.integer) : 999);
  log_misc("WebRequest", "RESPONSE msg: %s", JsonValue_IsString(message) ? message.string.c_str() : "???");
  log_misc("WebRequest", "RESPONSE detail: %s", JsonValue_IsString(detail) ? detail.string.c_str() : "???");
}

JrpcStatus JrpcAnswer_Outcome(const JrpcJob &job, const JrpcResponse &response) {
  if (response.result != HttpRequestResult::Ok) return JrpcAnswer_Status(kJrpcExchangeFailed, response.http_status);
  auto answer = KzmPropertyDescriptor::Create(static_cast<uint32_t>(job.document_size), "response");
  property_node root = answer->Root();
  if (!answer->Document() || !JsonText_ToProperty(root, response.body.c_str())) return JrpcAnswer_Status(kJrpcAnswerUnreadable);
  auto code = static_cast<uint16_t>(ReadOrDefault(root, "code", 999) & 0xFFFF);
  if (code > 1) return JrpcAnswer_Status(kJrpcServerRefused, 0, code);
  if (job.descriptor.answer) job.descriptor.answer(job.user, KzmPropertyNode::Find(root, "/data"));
  return JrpcAnswer_Status(0);
}

