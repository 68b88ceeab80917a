// Any bytes as the body of an answer that arrived under HTTP 200, through
// the JSON-RPC client's outcome steps: the log lines, the 4 MiB answer
// document, the code and the answer callback, which walks "/data".
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz-support.h"
#include "jrpc/jrpc-answer.h"
#include "fuzz-core-boot.h"

namespace {

int g_answers;

void Walk(property_node node, int depth) {
  for (property_node child = property_node_traversal(node, PROP_TRAVERSE_CHILD); child && depth < 600;
       child = property_node_traversal(child, PROP_TRAVERSE_NEXT)) {
    char name[256];
    property_node_name(child, name, sizeof name);
    property_node_datasize(child);
    Walk(child, depth + 1);
  }
}

void Answer(void *, property_node data) {
  ++g_answers;
  if (data) Walk(data, 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  fuzz_boot_core_once(16u << 20);
  JrpcJob job{{"qn5_sample", nullptr, nullptr, Answer, {}}, nullptr, nullptr, nullptr, 0x400000, "", "", "", "", 0, nullptr};
  JrpcResponse response;
  response.http_status = 200;
  response.body.assign(reinterpret_cast<const char *>(data), size < kJrpcAnswerCap ? size : kJrpcAnswerCap);
  JrpcAnswer_Log(response);
  g_answers = 0;
  JrpcStatus status = JrpcAnswer_Outcome(job, response);
  check(status.fault == 0);
  check((status.result == 0) == (g_answers == 1));
  check(status.result == 0 || status.result == kJrpcServerRefused || status.result == kJrpcAnswerUnreadable);
  return 0;
}
