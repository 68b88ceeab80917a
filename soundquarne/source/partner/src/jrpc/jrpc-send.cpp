// One job on the worker: the request document through the build callback,
// the signed envelope, the exchange (or a canned reply), the answer
// document and exactly one done call. The token goes out only over HTTPS:
// an endpoint of any other scheme sends nothing and fails the exchange, as
// does every job of a transport that gave up its calls.
#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <ctime>

#include "jrpc/jrpc-answer.h"
#include "jrpc/jrpc-envelope.h"
#include "jrpc/jrpc-transport.h"
#include "kzm-log.h"
#include "kzm-property-descriptor.h"
#include "partner-json-property.h"
#include "partner-uuid.h"
#include "partner-web-request.h"

namespace {

using namespace KzmXAlphaVersion::Property;
using ChinaOvWtrpLib::WebRequest::HttpRequestCallbacks;
using ChinaOvWtrpLib::WebRequest::HttpRequestResult;

void Complete(const JrpcJob &job, JrpcStatus status) {
  if (job.done) {
    job.done(job.user, status, job.done_argument);
  } else {
    log_misc("WebRequest", "%s: result %d, detail %d, status %d", job.descriptor.name, status.result, status.detail,
             status.status);
  }
}

// The request's content, or false when the build failed. Without a build
// callback the content is an empty object.
bool BuildContent(const JrpcJob &job, JsonValue *content) {
  if (!job.descriptor.build) {
    *content = JsonValue_FromObject({});
    return true;
  }
  auto request = KzmPropertyDescriptor::Create(static_cast<uint32_t>(job.document_size), "root");
  property_node root = request->Root();
  KzmPropertyNode::CreateChild(root, "bizContent");
  if (!job.descriptor.build(job.user, KzmPropertyNode::Find(root, "bizContent")) || KzmPropertyNode::HasError(root))
    return false;
  JsonValue document = JsonParse_String(request->WriteJsonText());
  *content = JsonValue_Member(JsonValue_Member(document, "root"), "bizContent");
  return true;
}

int64_t RequestTime() {
  std::time_t now = std::time(nullptr);
  return now == static_cast<std::time_t>(-1) ? -1 : static_cast<int64_t>(now);
}

// The URL with its scheme in lower case, when the scheme is "https" in
// any letter case.
bool SecureUrl(const std::string &url, std::string *lowered) {
  size_t separator = url.find("://");
  if (separator == std::string::npos) return false;
  std::string scheme = url.substr(0, separator);
  std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
  if (scheme != "https") return false;
  *lowered = scheme + url.substr(separator);
  return true;
}

JrpcResponse Post(const JrpcJob &job, const std::string &url, const std::string &body) {
  JrpcResponse response;
  size_t offset = 0;
  HttpRequestCallbacks callbacks;
  callbacks.Log = [](std::string_view text) { log_misc("WebRequest", "%s", std::string(text).c_str()); };
  callbacks.ReadRequestBody = [&](void *buffer, size_t size) {
    size_t n = std::min(size, body.size() - offset);
    std::memcpy(buffer, body.data() + offset, n);
    offset += n;
    return n;
  };
  callbacks.OnResponseHeaderArrival = [&](ChinaOvWtrpLib::WebRequest::ResponseHeader &header) {
    response.http_status = header.GetStatusCode();
  };
  callbacks.WriteResponseBody = [&](const void *bytes, size_t count) {
    size_t taken = std::min(count, kJrpcAnswerCap - response.body.size());
    response.body.append(static_cast<const char *>(bytes), taken);
    return taken;
  };
  callbacks.IsCanceled = [&job] { return job.cancelled->load(std::memory_order_acquire); };
  callbacks.OnFailed = [&job](HttpRequestResult, int32_t error) {
    if (error == CURLE_OPERATION_TIMEDOUT)
      log_warning("WebRequest", "%s: no answer within %u ms", job.descriptor.name, job.timeout_ms);
  };
  response.result = ChinaOvWtrpLib::WebRequest::ExecuteHttpRequest(callbacks, "POST", url, "application/json",
                                                                   body.size(), {{"Authorization", job.token}},
                                                                   static_cast<int32_t>(job.timeout_ms));
  return response;
}

}  // namespace

void JrpcTransport::SendRequest(const JrpcJob &job) {
  if (job.cancelled->load(std::memory_order_acquire)) {
    log_warning("WebRequest", "%s: the transport gave up its calls; nothing is sent", job.descriptor.name);
    return Complete(job, JrpcAnswer_Status(kJrpcExchangeFailed));
  }
  JrpcEnvelopeFields fields{job.application_code, job.token, job.private_value, {}, NextMessageId(), 0,
                            job.descriptor.name, {}};
  if (!BuildContent(job, &fields.content)) return Complete(job, JrpcAnswer_Status(kJrpcBuildFailed));
  fields.session_id = Uuid_GenerateV4();
  fields.request_time = RequestTime();
  std::string body = JsonValue_Write(JrpcEnvelope_Make(fields), false, false, 0);

  JrpcResponse response;
  if (std::optional<CannedReply> canned = GetCannedReplies(job.descriptor.name)) {
    response.body = canned->text;
  } else {
    std::string url;
    if (!SecureUrl(job.url, &url)) {
      log_warning("WebRequest", "%s: the endpoint is not https; nothing is sent", job.descriptor.name);
      return Complete(job, JrpcAnswer_Status(kJrpcExchangeFailed));
    }
    response = Post(job, url, body);
  }
  JrpcAnswer_Log(response);
  Complete(job, JrpcAnswer_Outcome(job, response));
}
