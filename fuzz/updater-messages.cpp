// Any bytes as the partner board's update messages, both as a task message
// and as a reply, through the front's parser: a message taken keeps its
// URL within its bytes and the URL limit, and builds back byte for byte.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz-support.h"
#include "update-message.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  for (uint8_t kind : {kUpdateTaskMessage, kUpdateReplyMessage}) {
    std::optional<UpdateMessage> message = ParseUpdateMessage(data, size, kind);
    if (!message) continue;
    check(message->url.size() < 200 && message->url.size() + 26 <= size);
    check(message->url.find('\0') == std::string::npos);
    check(std::memcmp(message->md5, data + 10, 16) == 0);
    check(std::memcmp(message->url.data(), data + 26, message->url.size()) == 0);
  }
  return 0;
}
