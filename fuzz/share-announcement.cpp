// Announcement blocks from peers: read as the receiver reads them, they
// never overrun the block, and the announcement built afterwards stays a
// well-formed block of at most 464 bytes.
#include <cstdlib>
#include <cstring>

#include "fuzz-support.h"
#include "share-fuzz-boot.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 2 || size > 465) return 0;
  share_fuzz_boot("fuzz-share-announcement");
  const uint8_t from[4] = {10, 0, 0, data[0]};
  uint32_t address;
  std::memcpy(&address, from, 4);
  share_comm_read_block(address, data + 1, (uint32_t)(size - 1));
  uint8_t block[464];
  uint32_t length = share_comm_current(block, sizeof block);
  check(length >= 3 && length <= 464 && block[0] == 3);
  uint32_t at = 1;
  while (at + 1 < length && block[at] != 17) at += block[at + 1];
  check(at + 2 == length);
  return 0;
}
