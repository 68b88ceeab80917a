// Feeds arbitrary bytes to the kzmlz inflater in pieces chosen by the input,
// checking that it never writes past the space it was given and that the
// stream counters stay sane, and that large pieces give the same result; the
// same bytes also go through a deflate and inflate round trip, deflated in
// the chosen pieces and byte by byte to the same stream.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fuzz-support.h"
#include "kzm-cstream.h"
#include "kzm-heap.h"

namespace {

// Runs the stream over the whole input; returns what it wrote.
std::vector<uint8_t> drive(cstream *s, const uint8_t *data, size_t size, size_t in_piece,
                           size_t out_piece, size_t max_output) {
  std::vector<uint8_t> produced;
  size_t given = 0;
  s->in_left = 0;
  for (;;) {
    if (s->in_left == 0) {
      size_t n = size - given < in_piece ? size - given : in_piece;
      s->in = n ? data + given : nullptr;
      s->in_left = n ? (int32_t)n : -1;
      given += n;
    }
    std::vector<uint8_t> out(out_piece);  // exact size: overruns are caught
    s->out = out.data();
    s->out_left = (int32_t)out_piece;
    uint8_t ended = cstream_operate(s);
    check(s->out_left >= 0 && (size_t)s->out_left <= out_piece);
    check(ended || s->in_left == 0 || s->out_left == 0);
    produced.insert(produced.end(), out.begin(), out.end() - s->out_left);
    if (ended) {
      check(s->status == CSTREAM_STATUS_END || s->status == CSTREAM_STATUS_ERROR);
      check(cstream_operate(s) == 1);
      break;
    }
    check(s->status == CSTREAM_STATUS_RUN);
    if (produced.size() > max_output) break;
  }
  return produced;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  boot_heap();
  if (size < 2 || size > 1 << 16) return 0;
  size_t in_piece = 1 + data[0] % 64;
  size_t out_piece = 1 + data[1] % 64;
  data += 2;
  size -= 2;

  // Small pieces go item by item; the whole input with large output pieces
  // takes the whole-group path: both must give the same bytes and end.
  constexpr size_t kMaxOutput = 1 << 20;
  cstream *s = cstream_create(CSTREAM_KIND_LZ77_INFLATE);
  check(s != nullptr);
  std::vector<uint8_t> small = drive(s, data, size, in_piece, out_piece, kMaxOutput);
  cstream *w = cstream_create(CSTREAM_KIND_LZ77_INFLATE);
  check(w != nullptr);
  std::vector<uint8_t> large = drive(w, data, size, size ? size : 1, 4096, kMaxOutput);
  if (small.size() <= kMaxOutput && large.size() <= kMaxOutput) {
    check(small == large);
    check(cstream_finish(s) == cstream_finish(w));
  }
  cstream_destroy(w);
  cstream_destroy(s);

  cstream *d = cstream_create(CSTREAM_KIND_LZ77_DEFLATE);
  std::vector<uint8_t> packed = drive(d, data, size, in_piece, out_piece, size * 2 + 16);
  check(cstream_finish(d) == CSTREAM_STATUS_END);
  cstream_destroy(d);
  // Byte by byte the deflater never takes two input bytes at once.
  cstream *one = cstream_create(CSTREAM_KIND_LZ77_DEFLATE);
  check(drive(one, data, size, 1, out_piece, size * 2 + 16) == packed);
  cstream_destroy(one);
  cstream *i = cstream_create(CSTREAM_KIND_LZ77_INFLATE);
  std::vector<uint8_t> back = drive(i, packed.data(), packed.size(), out_piece, in_piece, size + 16);
  check(cstream_finish(i) == CSTREAM_STATUS_END);
  check(back.size() == size && (size == 0 || std::memcmp(back.data(), data, size) == 0));
  cstream_destroy(i);
  return 0;
}
