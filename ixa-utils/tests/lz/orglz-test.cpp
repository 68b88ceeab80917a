// The orglz decoder: whole-buffer and byte-by-byte decodes agree.
#include <random>
#include <vector>

#include "ixau-fixture.h"
#include "lz/ixau-orglz.h"

namespace {

// Decodes with the input in chunks of `in_chunk` bytes and the output in
// pieces of `out_chunk`; the result is everything produced.
std::vector<uint8_t> decode(const std::vector<uint8_t> &stream, size_t in_chunk, size_t out_chunk,
                            size_t limit = 1 << 16) {
  std::vector<uint8_t> out;
  std::vector<uint8_t> piece(out_chunk);
  // The decoder keeps its state between calls, so a decode that follows another must start with a
  // reset.
  orglz_reset();
  orglz_set_output(piece.data(), (uint32_t)out_chunk);
  for (size_t at = 0; at < stream.size(); at += in_chunk) {
    size_t n = std::min(in_chunk, stream.size() - at);
    orglz_set_input(stream.data() + at, (uint32_t)n);
    // A full piece is emptied into `out` and handed back before decoding goes on with the same
    // input; `limit` ends the loop if the decoder keeps reporting a full buffer.
    while (orglz_decode_mem() == IXAU_E_LZ_FULL && out.size() < limit) {
      out.insert(out.end(), piece.begin(), piece.end());
      orglz_set_output(piece.data(), (uint32_t)out_chunk);
    }
    EXPECT_TRUE(orglz_input_done());
  }
  // The last piece is filled only in part: what was given less what is still free is the count of
  // valid bytes.
  out.insert(out.end(), piece.begin(), piece.begin() + (out_chunk - orglz_output_space()));
  return out;
}

TEST(OrglzTest, RingReferenceIntoTheZeroedStart) {
  // A clear flag bit means a reference: 0xEE and the high half of 0xFF give ring position 0xFEE =
  // 4078, the low half gives 15 + 3 = 18 bytes.
  std::vector<uint8_t> stream = {0x00, 0xEE, 0xFF};
  for (size_t in : {1u, 3u})
    for (size_t out : {1u, 7u, 64u}) EXPECT_EQ(decode(stream, in, out), std::vector<uint8_t>(18, 0));
}

TEST(OrglzTest, LiteralsThenAReferenceToThem) {
  // Flags 0b0111: three literals, then 4 bytes from ring position 4078.
  std::vector<uint8_t> stream = {0x07, 'a', 'b', 'c', 0xEE, 0xF1};
  // The fourth byte lies beyond the three literals, so the copy must read the 'a' it has just
  // written.
  EXPECT_EQ(decode(stream, 6, 64), (std::vector<uint8_t>{'a', 'b', 'c', 'a', 'b', 'c', 'a'}));
}

TEST(OrglzTest, ChunkedAndWholeDecodesAgree) {
  std::mt19937 random(45);
  for (int round = 0; round < 20; round++) {
    std::vector<uint8_t> stream(1 + random() % 600);
    for (auto &byte : stream) byte = (uint8_t)random();
    // Two input bytes yield at most 18, so 600 bytes stay far below 65536 and this decode never
    // fills its buffer.
    std::vector<uint8_t> whole = decode(stream, stream.size(), 1 << 16);
    EXPECT_EQ(decode(stream, 1, 1), whole);
    EXPECT_EQ(decode(stream, 5, 3), whole);
  }
}

TEST(OrglzTest, NoOutputBuffer) {
  orglz_reset();
  uint8_t byte = 0xFF;
  orglz_set_input(&byte, 1);
  // After a reset there is no output buffer, and input offered then does not stay pending.
  EXPECT_TRUE(orglz_input_done());
  EXPECT_EQ(orglz_output_space(), 0u);
}

}  // namespace
