// Feeds arbitrary bytes to the texture images' LZ decoder: decoding the
// input whole and in pieces chosen by its first byte (input and output
// both) gives the same bytes and never writes past the space given; the
// writer's encoding of the input decodes back to it.
#include <vector>

#include "fuzz-support.h"
#include "lz/ixau-orglz.h"
#include "ngppack.h"

namespace {

constexpr size_t max_output = 1 << 20;

std::vector<uint8_t> decode(const uint8_t *data, size_t size, size_t in_piece, size_t out_piece) {
  std::vector<uint8_t> produced;
  orglz_reset();
  for (size_t at = 0; at < size || at == 0; at += in_piece) {
    size_t n = size - at < in_piece ? size - at : in_piece;
    orglz_set_input(data + at, (uint32_t)n);
    for (;;) {
      std::vector<uint8_t> out(out_piece);  // exact size: overruns are caught
      orglz_set_output(out.data(), (uint32_t)out_piece);
      int32_t rc = orglz_decode_mem();
      uint32_t written = (uint32_t)out_piece - orglz_output_space();
      produced.insert(produced.end(), out.begin(), out.begin() + written);
      if (rc == 0) {
        check(orglz_input_done());
        break;
      }
      check(rc == -4 && written == out_piece);
      if (produced.size() > max_output) return produced;
    }
    if (size == 0) break;
  }
  return produced;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 1) return 0;
  size_t in_piece = 1 + data[0] % 17, out_piece = 1 + data[0] / 17 % 13;
  data++, size--;
  std::vector<uint8_t> whole = decode(data, size, size ? size : 1, max_output + 1);
  if (whole.size() <= max_output) check(decode(data, size, in_piece, out_piece) == whole);
  std::vector<uint8_t> encoded = ngppack::OrglzEncode(data, size);
  check(decode(encoded.data(), encoded.size(), encoded.size() ? encoded.size() : 1, size + 1) ==
        std::vector<uint8_t>(data, data + size));
  return 0;
}
