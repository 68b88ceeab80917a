// Sending and receiving whole messages on a TCP link.
#include <poll.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>

#include "net/net.h"

namespace wbq {

namespace {

// How long a send waits for room in a full socket buffer: a frame sent in
// part would break the stream, so a send that cannot finish drops the link.
constexpr int kSendWaitMs = 1000;
constexpr size_t kReadChunk = 8192;

bool send_all(int fd, const uint8_t *bytes, size_t size) {
  while (size > 0) {
    ssize_t n = send(fd, bytes, size, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN && wait_ready(fd, POLLOUT, kSendWaitMs)) continue;
    if (n <= 0) return false;
    bytes += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// Reads what the socket holds until a whole message is there; false when
// the peer has closed.
bool fill(Link *link, int wait_ms) {
  const uint8_t *payload;
  size_t size;
  if (wait_ms > 0 && !wait_ready(link->fd, POLLIN, wait_ms)) return true;
  uint8_t chunk[kReadChunk];
  while (link->reader.peek(&payload, &size) == FrameReader::kNone) {
    ssize_t n = recv(link->fd, chunk, sizeof chunk, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
    if (n <= 0) return false;
    link->reader.feed(chunk, static_cast<size_t>(n));
  }
  return true;
}

}  // namespace

int link_send(Link *link, const void *data, int size) {
  if (!data || size <= 0 || size > WBQ_NET_MESSAGE_MAX) return WBQ_ERR_SIZE;
  if (link->fd < 0 || link->closed) return WBQ_ERR_STATE;
  std::vector<uint8_t> frame = frame_encode(data, static_cast<size_t>(size));
  if (send_all(link->fd, frame.data(), frame.size())) return WBQ_OK;
  link->closed = true;
  return WBQ_ERR_NET;
}

int link_receive(Link *link, void *buffer, int size, int wait_ms) {
  if (link->fd < 0) return WBQ_ERR_NET;
  const uint8_t *payload;
  size_t length;
  if (!link->closed && link->reader.peek(&payload, &length) == FrameReader::kNone &&
      !fill(link, wait_ms)) {
    link->closed = true;
  }
  switch (link->reader.peek(&payload, &length)) {
    case FrameReader::kMessage:
      if (length > static_cast<size_t>(size)) return WBQ_ERR_SIZE;  // kept for a larger buffer
      std::memcpy(buffer, payload, length);
      link->reader.pop();
      return static_cast<int>(length);
    case FrameReader::kBroken:
      link->closed = true;
      return WBQ_NET_CLOSED;
    case FrameReader::kNone:
      break;
  }
  return link->closed ? WBQ_NET_CLOSED : 0;
}

}  // namespace wbq
