// Framing of the peer transfer protocol: an 8-byte header (model code,
// version, length, CRC-16) before every request and response body.
#include <cstring>

#include "kzm-crc.h"
#include "kzm-net.h"
#include "share.h"

namespace {

constexpr const char *kModule = "fscache-sendrecv";
constexpr uint8_t kVersion = '2';
constexpr uint32_t kHeader = 8;
constexpr uint32_t kLongest = 4096;

#define DETAIL(...) SHARE_LOG(SHARE_LOG_MISC, kModule, __VA_ARGS__)

bool send_all(int32_t fd, const uint8_t *data, uint32_t length) {
  while (length) {
    int32_t n = kzm_net_send(fd, data, length);
    if (n == 0) DETAIL("%s: unexpected eof", "write");
    if (n < 0) DETAIL("%s: send failed%{errstr}", "write", n);
    if (n <= 0) return false;
    data += n;
    length -= (uint32_t)n;
  }
  return true;
}

bool recv_all(int32_t fd, uint8_t *data, uint32_t length) {
  while (length) {
    int32_t n = kzm_net_recv(fd, data, length);
    if (n == 0) DETAIL("%s: unexpected eof", "read");
    if (n < 0) DETAIL("%s: recv failed%{errstr}", "read", n);
    if (n <= 0) return false;
    data += n;
    length -= (uint32_t)n;
  }
  return true;
}

uint16_t frame_crc(const uint8_t header[kHeader], const void *body, uint32_t length) {
  uint8_t zeroed[kHeader];
  std::memcpy(zeroed, header, kHeader);
  zeroed[6] = zeroed[7] = 0;
  return crc16(crc16(0, zeroed, kHeader), body, length);
}

}  // namespace

bool share_peer_send(int32_t fd, const char *model, const void *body, uint32_t length) {
  uint8_t header[kHeader];
  std::memcpy(header, model, 3);
  header[3] = kVersion;
  uint32_t total = kHeader + length;
  header[4] = (uint8_t)(total >> 8), header[5] = (uint8_t)total;
  header[6] = header[7] = 0;
  uint16_t crc = frame_crc(header, body, length);
  header[6] = (uint8_t)(crc >> 8), header[7] = (uint8_t)crc;
  if (!send_all(fd, header, kHeader)) {
    DETAIL("%s: send header failed.", "send");
    return false;
  }
  if (!send_all(fd, static_cast<const uint8_t *>(body), length)) {
    DETAIL("%s: send body failed.", "send");
    return false;
  }
  return true;
}

int32_t share_peer_recv(int32_t fd, const char *model, void *buffer, uint32_t size) {
  uint8_t header[kHeader];
  if (!recv_all(fd, header, kHeader)) {
    DETAIL("%s: read header failed.", "recv");
    return -1;
  }
  uint32_t total = (uint32_t)header[4] << 8 | header[5];
  uint32_t length = total > kHeader ? total - kHeader : 0;
  bool refused = true;
  if (std::memcmp(header, model, 3) != 0) DETAIL("%s: bad magic.", "recv");
  else if (header[3] != kVersion) DETAIL("%s: bad ver.", "recv");
  else if (total > kLongest) DETAIL("%s: too big req.", "recv");
  else if (total <= kHeader) DETAIL("%s: too short req.", "recv");
  else refused = false;
  if (refused) return -1;
  if (length > size) {
    DETAIL("%s: too short buffer. sz=%d", "recv", (int)size);
    return -1;
  }
  if (!recv_all(fd, static_cast<uint8_t *>(buffer), length)) {
    DETAIL("%s: short req.", "recv");
    return -1;
  }
  if (frame_crc(header, buffer, length) != ((uint16_t)header[6] << 8 | header[7])) {
    DETAIL("%s: crc error.", "recv");
    return -1;
  }
  return (int32_t)length;
}

void share_peer_timeouts(int32_t fd, uint64_t msec) {
  kzm_net_setsockopt(fd, KZM_NET_SO_SNDTIMEO, &msec, sizeof msec);
  kzm_net_setsockopt(fd, KZM_NET_SO_RCVTIMEO, &msec, sizeof msec);
}

bool share_peer_ended(int32_t fd) {
  uint8_t byte;
  int32_t n = kzm_net_recv(fd, &byte, 1);
  if (n == 0) return true;
  if (n < 0) DETAIL("%s: recv failed.", "eof");
  else DETAIL("%s: has more data.", "eof");
  return false;
}
