// The framing of a TCP link's stream: messages split anywhere or packed
// together come out whole; a header that is no message breaks the stream.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/frame.h"
#include "wbq.h"

namespace {

using wbq::FrameReader;

std::string frame(const std::string &payload) {
  std::vector<uint8_t> bytes = wbq::frame_encode(payload.data(), payload.size());
  return std::string(bytes.begin(), bytes.end());
}

// Feeds the stream in pieces of the given size and collects the messages;
// broken tells whether the stream broke.
std::vector<std::string> read_all(const std::string &stream, size_t piece, bool *broken) {
  FrameReader reader;
  std::vector<std::string> messages;
  *broken = false;
  for (size_t at = 0; at < stream.size() && !*broken; at += piece) {
    reader.feed(reinterpret_cast<const uint8_t *>(stream.data()) + at, std::min(piece, stream.size() - at));
    const uint8_t *payload;
    size_t size;
    FrameReader::Result result;
    while ((result = reader.peek(&payload, &size)) == FrameReader::kMessage) {
      messages.emplace_back(reinterpret_cast<const char *>(payload), size);
      reader.pop();
    }
    *broken = result == FrameReader::kBroken;
  }
  return messages;
}

TEST(Frames, StreamCases) {
  std::string largest(WBQ_NET_MESSAGE_MAX, 'x');
  std::string too_long = "WQ" + std::string{char(WBQ_NET_MESSAGE_MAX >> 8), char((WBQ_NET_MESSAGE_MAX & 0xff) + 1)};
  const struct {
    const char *name;
    std::string stream;
    size_t piece;
    std::vector<std::string> messages;
    bool broken;
  } cases[] = {
      {"two packed", frame("first") + frame("second"), 64, {"first", "second"}, false},
      {"byte by byte", frame("first") + frame("second"), 1, {"first", "second"}, false},
      {"largest split", frame(largest), 1000, {largest}, false},
      {"half a header", frame("a").substr(0, 3), 1, {}, false},
      {"half a payload", frame("abcdef").substr(0, 7), 2, {}, false},
      {"wrong marker", frame("ok") + "WX" + frame("lost"), 64, {"ok"}, true},
      {"first byte wrong", "Q", 1, {}, true},
      {"empty message", frame("ok") + std::string("WQ\0\0", 4), 64, {"ok"}, true},
      {"too long", too_long + largest + "x", 64, {}, true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    bool broken = false;
    EXPECT_EQ(read_all(c.stream, c.piece, &broken), c.messages);
    EXPECT_EQ(broken, c.broken);
  }
}

}  // namespace
