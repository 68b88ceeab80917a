// Feeds arbitrary bytes to the coded datagram checks as received datagrams.
// The first byte picks whether the length and CRC fields are mended first
// (so the accept, decipher and delivery paths run) and how many accept
// entries the list holds; the mcode list parser gets the same bytes as a
// text. Nothing may be read or written outside the buffers.
#include <cstring>
#include <vector>

#include "fuzz-support.h"
#include "kzm-crc.h"
#include "kzm-error.h"
#include "net/net-ovudp.h"

namespace {

void mend(uint8_t *datagram, size_t size) {
  datagram[4] = (uint8_t)(size >> 8);
  datagram[5] = (uint8_t)size;
  datagram[6] = 0;
  datagram[7] = 0;
  uint16_t crc = crc16(0, datagram, (int32_t)size);
  datagram[6] = (uint8_t)(crc >> 8);
  datagram[7] = (uint8_t)crc;
}

void fuzz_unpack(uint8_t control, const uint8_t *data, size_t size) {
  if (size > OVUDP_RECEIVE_SIZE) size = OVUDP_RECEIVE_SIZE;
  // Exactly the received bytes, so the sanitizer sees any read beyond them.
  std::vector<uint8_t> datagram(data, data + size);
  uint8_t accept[OVUDP_MCODE_ENTRIES][4] = {};
  uint32_t entries = control & 7;
  for (uint32_t i = 0; i < entries && size >= 3; ++i) std::memcpy(accept[i], data, 3);
  bool mended = (control & 8) && size >= OVUDP_HEADER_SIZE;
  if (mended) mend(datagram.data(), size);
  int32_t payload = ovudp_unpack(accept, datagram.data(), (int32_t)datagram.size());
  check(payload == -1 || (payload >= 0 && (size_t)payload == size - OVUDP_HEADER_SIZE));
  if (mended && entries && accept[0][0]) check(payload >= 0);
}

void fuzz_mcodes(const uint8_t *data, size_t size) {
  std::vector<char> text(data, data + size);
  uint8_t list[OVUDP_MCODE_ENTRIES][4] = {};
  int32_t r = ovudp_parse_mcodes(list, text.data(), (uint32_t)text.size());
  check(r == 0 || r == KZM_ERROR(KZM_EMOD_NET, KZM_SC_INVAL));
  for (auto &entry : list) {
    if (!entry[0]) continue;
    for (int i = 0; i < 3; ++i)
      check((entry[i] >= 'A' && entry[i] <= 'Z') || (entry[i] >= '0' && entry[i] <= '9'));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 1) return 0;
  boot_heap();
  fuzz_unpack(data[0], data + 1, size - 1);
  fuzz_mcodes(data + 1, size - 1);
  return 0;
}
