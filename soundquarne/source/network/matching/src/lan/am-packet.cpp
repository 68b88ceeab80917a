// The shop datagram's header: built and checked here only.
#include <cstring>

#include "kzm-crc.h"
#include "net-byte-order.h"
#include "lan-comm.h"

namespace {

// The checksum with the packet's own field counted as 0.
uint16_t PacketCrc(const uint8_t *packet, int32_t size) {
  // The checksum field is replaced by zeros, so Build and Parse get the same result whatever
  // stands in it; the fields before it and the payload are covered.
  const uint8_t zero[2] = {0, 0};
  uint16_t crc = crc16(0, packet, 6);
  crc = crc16(crc, zero, 2);
  return crc16(crc, packet + kLanHeaderBytes, size - kLanHeaderBytes);
}

}  // namespace

namespace AmPacket {

int32_t Build(uint8_t *out, const char productId[3], uint8_t packetId, const void *payload, int32_t length) {
  int32_t total = length + kLanHeaderBytes;
  if (length < 0 || total > kLanPacketMax) return -1;
  std::memcpy(out, productId, 3);
  out[3] = packetId;
  PutBe16(out + 4, (uint16_t)total);
  PutBe16(out + 6, 0);
  if (length > 0) std::memcpy(out + kLanHeaderBytes, payload, (size_t)length);
  PutBe16(out + 6, PacketCrc(out, total));
  return total;
}

Outcome Parse(const uint8_t *data, int32_t size, Parsed *out) {
  // The size test comes first, so the length field is read only from a whole header, and the
  // stated length must equal the received one.
  if (size < kLanHeaderBytes || size > kLanPacketMax || GetBe16(data + 4) != size) return kBadLength;
  if (GetBe16(data + 6) != PacketCrc(data, size)) return kBadChecksum;
  std::memcpy(out->key, data, 4);
  // The payload points into data and lasts only as long as that buffer.
  out->payload = data + kLanHeaderBytes;
  out->length = size - kLanHeaderBytes;
  return kParsed;
}

}  // namespace AmPacket
