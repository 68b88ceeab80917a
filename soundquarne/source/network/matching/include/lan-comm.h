// The shop's datagram library: one non-blocking, broadcast-enabled UDP
// socket, an 8-byte header and receive handlers chosen by product id and
// packet id.
//
// Packet: 0 three-character product id, 3 u8 packet id, 4 u16 big-endian
// length including the header (9..1024), 6 u16 big-endian crc16 over the
// whole packet with this field 0 (start 0), 8 payload (at most 1016 bytes).
//
// A datagram whose length field is not its size, whose checksum fails or
// whose product id and packet id have no handler is dropped and counted by
// reason. Main thread only.
#ifndef NETWORK_LAN_COMM_H
#define NETWORK_LAN_COMM_H

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "drop-counts.h"

enum {
  kLanPacketMax = 1024,
  kLanHeaderBytes = 8,
  kLanPayloadMax = kLanPacketMax - kLanHeaderBytes,
  kLanPort = 5865
};

// An IPv4 address as on the wire and a port in host order; ordered by the
// address bytes, then the port.
struct LanEndpoint {
  uint32_t address = 0;
  uint16_t port = 0;
};
bool LanEndpointLess(const LanEndpoint &a, const LanEndpoint &b);
bool LanEndpointSame(const LanEndpoint &a, const LanEndpoint &b);

// Where the socket binds and where broadcasts go. An address of 0 binds
// any address; with no targets a broadcast goes to the interface's
// broadcast address on the own port. Tests bind one loopback address each
// on an ephemeral port (port 0) and name the others as targets.
struct LanSettings {
  uint32_t bindAddress = 0;
  uint16_t bindPort = kLanPort;
  std::vector<LanEndpoint> targets;
};

namespace AmPacket {
enum Outcome { kParsed, kBadLength, kBadChecksum };
// The packet into out (kLanPacketMax bytes); its length, or -1 when it
// would exceed kLanPacketMax.
int32_t Build(uint8_t *out, const char productId[3], uint8_t packetId, const void *payload, int32_t length);
struct Parsed {
  uint8_t key[4];  // product id, packet id
  const uint8_t *payload;
  int32_t length;
};
Outcome Parse(const uint8_t *data, int32_t size, Parsed *out);
}  // namespace AmPacket

using LanHandler = std::function<void(const LanEndpoint &from, const uint8_t *payload, int32_t length)>;

class LanComm {
 public:
  LanComm() = default;
  ~LanComm() { Finish(); }
  LanComm(const LanComm &) = delete;
  LanComm &operator=(const LanComm &) = delete;

  // Opens the socket and learns the own address and mask.
  bool Init(const LanSettings &settings);
  // Empties the handler table and closes the socket.
  void Finish();
  bool IsOpen() const { return socket_ > 0; }

  void SetProductId(const char id[3]);
  // False without a product id or when the packet id already has one.
  bool RegisterHandler(uint8_t packetId, LanHandler handler);
  bool UnregisterHandler(uint8_t packetId);

  // The bytes sent, or a negative result (logged).
  int32_t SendTo(const LanEndpoint &to, uint8_t packetId, const void *payload, int32_t length);
  // Handles the waiting datagrams, at most 129 in one call.
  void Receive();
  // One datagram's way from the socket to its handler.
  void Dispatch(const uint8_t *datagram, int32_t size, const LanEndpoint &from);

  const LanEndpoint &OwnEndpoint() const { return own_; }
  bool IsOwn(const LanEndpoint &endpoint) const { return LanEndpointSame(endpoint, own_); }
  bool InOwnSubnet(uint32_t address) const { return ((address ^ own_.address) & mask_) == 0; }
  // Where broadcasts go; false when the interface has no broadcast address.
  bool BroadcastTargets(std::vector<LanEndpoint> *out) const;
  DropCounts &Drops() { return drops_; }

  // For a test that fills the own endpoint without a socket.
  void SetOwnEndpoint(const LanEndpoint &own, uint32_t mask) { own_ = own, mask_ = mask; }

 private:
  bool OpenSocket(const LanSettings &settings);

  int32_t socket_ = 0;
  LanEndpoint own_;
  uint32_t mask_ = 0;
  char productId_[3] = {};
  bool hasProductId_ = false;
  std::vector<LanEndpoint> targets_;
  std::map<uint32_t, LanHandler> handlers_;
  DropCounts drops_{"UDPComm"};
};

#endif
