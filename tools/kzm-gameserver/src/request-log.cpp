#include "request-log.h"

namespace kzm_gameserver {

namespace {

JsonValue Cut(const std::string &text) {
  if (text.size() <= kLogValueBytes) return JsonValue_FromString(text);
  return JsonValue_FromString(text.substr(0, kLogValueBytes) + "... (cut, " + std::to_string(text.size()) +
                              " bytes)");
}

JsonObject Line(const httplib::Request &request) {
  JsonObject headers;
  size_t count = 0;
  for (const auto &header : request.headers) {
    if (++count > kLogHeaders) break;
    headers[header.first] = header.first == "Authorization"
                                ? JsonValue_FromString("<" + std::to_string(header.second.size()) + " bytes>")
                                : Cut(header.second);
  }
  JsonObject line;
  line["path"] = Cut(request.path);
  line["headers"] = JsonValue_FromObject(headers);
  if (request.headers.size() > kLogHeaders)
    line["headers_cut"] = JsonValue_FromString(std::to_string(request.headers.size()) + " headers, the first " +
                                               std::to_string(kLogHeaders) + " logged");
  line["tls"] = JsonValue_FromString("ok");
  return line;
}

}  // namespace

std::string RequestLogLine(const httplib::Request &request, const RequestCheck &check) {
  JsonObject line = Line(request);
  if (request.body.size() > kLogBodyBytes) {
    line["cut"] = JsonValue_FromString("a body of " + std::to_string(request.body.size()) + " bytes, past the log's " +
                                       std::to_string(kLogBodyBytes));
  } else if (!JsonValue_IsUndefined(check.envelope)) {
    line["envelope"] = check.envelope;
  }
  line["authorization"] = JsonValue_FromBool(check.token);
  line["signature"] = JsonValue_FromBool(check.signature);
  if (check.http_status != 0) line["refused"] = JsonValue_FromString(check.message);
  return JsonValue_ToText(JsonValue_FromObject(line), true);
}

std::string RefusalLogLine(const httplib::Request &request, const std::string &reason) {
  JsonObject line = Line(request);
  line["authorization"] = JsonValue_FromBool(false);
  line["signature"] = JsonValue_FromBool(false);
  line["refused"] = JsonValue_FromString(reason);
  return JsonValue_ToText(JsonValue_FromObject(line), true);
}

}  // namespace kzm_gameserver
