// What came back from one exchange, and the outcome steps over it: the
// log lines, the answer document, the code and the answer callback.
#ifndef PARTNER_JRPC_ANSWER_H
#define PARTNER_JRPC_ANSWER_H

#include <string>

#include "jrpc/jrpc-transport.h"
#include "partner-web-request.h"

// No more of a response body is kept.
constexpr size_t kJrpcAnswerCap = 0x400000;

struct JrpcResponse {
  ChinaOvWtrpLib::WebRequest::HttpRequestResult result = ChinaOvWtrpLib::WebRequest::HttpRequestResult::Ok;
  int32_t http_status = 0;
  std::string body;
};

JrpcStatus JrpcAnswer_Status(int16_t result, int32_t detail = 0, int32_t status = 0);
void JrpcAnswer_Log(const JrpcResponse &response);
// The status the done callback gets; runs the answer callback on success.
JrpcStatus JrpcAnswer_Outcome(const JrpcJob &job, const JrpcResponse &response);

#endif
