// The shop datagram socket, its handler table and its receive loop. The
// loop stops after 129 datagrams so that a flood cannot hold the frame;
// the rest wait for the next one.
#include <cstring>

#include "kzm-log.h"
#include "kzm-net-ifinfo.h"
#include "kzm-net.h"
#include "lan-comm.h"

namespace {

const char kLibModule[] = "LibComm";
const char kUdpModule[] = "UDPComm";
const char kPacketModule[] = "AmPacket";
const int32_t kLoopLimit = 128;

// Ordered like the four bytes (product id, packet id) compared bytewise.
uint32_t HandlerKey(const uint8_t key[4]) {
  // Product id JRM with packet id 1 gives 0x4A524D01. The four bytes fill the 32 bits, so no two
  // ids share a key.
  return (uint32_t)key[0] << 24 | (uint32_t)key[1] << 16 | (uint32_t)key[2] << 8 | key[3];
}

uint32_t HandlerKey(const char productId[3], uint8_t packetId) {
  const uint8_t key[4] = {(uint8_t)productId[0], (uint8_t)productId[1], (uint8_t)productId[2], packetId};
  return HandlerKey(key);
}

// The first adapter's field; the core answers one per adapter.
bool ReadInfo(int32_t type, uint32_t *out) {
  uint32_t fields[KZM_NET_IF_MAX];
  // The answer is counted in bytes, so less than 4 means that not even one field came back, and
  // out is left alone.
  if (kzm_net_get_info(type, fields, sizeof fields, nullptr) < 4) return false;
  *out = fields[0];
  return true;
}

bool SetOption(int32_t fd, uint32_t option) {
  uint8_t on = 1;
  return kzm_net_setsockopt(fd, option, &on, 1) == 0;
}

}  // namespace

bool LanEndpointLess(const LanEndpoint &a, const LanEndpoint &b) {
  int order = std::memcmp(&a.address, &b.address, 4);
  return order != 0 ? order < 0 : a.port < b.port;
}

bool LanEndpointSame(const LanEndpoint &a, const LanEndpoint &b) {
  return a.address == b.address && a.port == b.port;
}

bool LanComm::OpenSocket(const LanSettings &settings) {
  int32_t fd = kzm_net_socket(KZM_NET_PROTOCOL_UDP);
  if (fd <= 0) {
    log_misc(kUdpModule, "kzm_net_socket failed.\n");
    return false;
  }
  const char *failure = nullptr;
  // The first failing step ends the chain, and the socket is closed below. Receive depends on the
  // non-blocking mode: it reads until nothing is left and would otherwise stall the frame.
  if (kzm_net_bind(fd, settings.bindAddress, settings.bindPort) != 0)
    failure = "kzm_net_bind failed.\n";
  else if (!SetOption(fd, KZM_NET_SO_NONBLOCK))
    failure = "kzm_net_setsockopt_nonblock failed.\n";
  else if (!SetOption(fd, KZM_NET_SO_BROADCAST))
    failure = "kzm_net_setsockopt_broadcast failed.\n";
  if (failure) {
    log_misc(kUdpModule, "%s", failure);
    kzm_net_close(fd);
    return false;
  }
  socket_ = fd;
  handlers_.clear();
  return true;
}

bool LanComm::Init(const LanSettings &settings) {
  log_misc(kLibModule, "init start\n");
  if (!OpenSocket(settings)) {
    log_misc(kLibModule, "failed to initialized UDPComm\n");
    return false;
  }
  // A bound address stands for the interface's own, so that several
  // cabinets can share one machine on loopback addresses of their own.
  uint32_t address = settings.bindAddress;
  uint32_t boundAddress = 0;
  uint16_t boundPort = settings.bindPort;
  // Asked after the bind, so that a bindPort of 0 is replaced by the port really given.
  kzm_net_sockname(socket_, &boundAddress, &boundPort);
  if (address == 0 && !ReadInfo(KZM_NET_INFO_ADDRESS, &address)) {
    log_misc(kLibModule, "failed to get myself addr\n");
    Finish();
    return false;
  }
  if (!ReadInfo(KZM_NET_INFO_NETMASK, &mask_)) {
    log_misc(kLibModule, "failed to get myself mask\n");
    Finish();
    return false;
  }
  own_.address = address;
  own_.port = boundPort;
  targets_ = settings.targets;
  drops_.Clear();
  log_misc(kLibModule, "init end\n");
  return true;
}

void LanComm::Finish() {
  if (!IsOpen()) return;
  log_misc(kLibModule, "finish start\n");
  handlers_.clear();
  kzm_net_close(socket_);
  socket_ = 0;
  log_misc(kLibModule, "finish end\n");
}

void LanComm::SetProductId(const char id[3]) {
  std::memcpy(productId_, id, 3);
  hasProductId_ = true;
}

bool LanComm::RegisterHandler(uint8_t packetId, LanHandler handler) {
  if (!hasProductId_) return false;
  // The key is made from the current product id, so a later SetProductId does not move handlers
  // already in the table. A second handler for the same id is refused and the first one stays.
  return handlers_.emplace(HandlerKey(productId_, packetId), std::move(handler)).second;
}

bool LanComm::UnregisterHandler(uint8_t packetId) {
  return hasProductId_ && handlers_.erase(HandlerKey(productId_, packetId)) > 0;
}

bool LanComm::BroadcastTargets(std::vector<LanEndpoint> *out) const {
  if (!targets_.empty()) {
    *out = targets_;
    return true;
  }
  // Without configured targets the datagram goes to the broadcast address on the own port, so
  // cabinets hear each other this way only when bound to the same port.
  LanEndpoint broadcast;
  if (!ReadInfo(KZM_NET_INFO_BROADCAST, &broadcast.address)) return false;
  broadcast.port = own_.port;
  out->assign(1, broadcast);
  return true;
}

int32_t LanComm::SendTo(const LanEndpoint &to, uint8_t packetId, const void *payload, int32_t length) {
  // This tests the payload alone; Build also rejects one that would fit only without its header,
  // and that case ends in the log line below.
  if (length > kLanPacketMax) {
    log_misc(kUdpModule, "UDPComm::SendTo faild. data_size is over.\n");
    return -1;
  }
  uint8_t packet[kLanPacketMax];
  int32_t total = AmPacket::Build(packet, productId_, packetId, payload, length);
  int32_t result = total < 0 ? -1 : kzm_net_sendto(socket_, packet, (uint32_t)total, to.address, to.port);
  if (result < 0) log_misc(kUdpModule, "kzm_net_sendto faild. ret=%X\n", (unsigned)result);
  return result;
}

void LanComm::Dispatch(const uint8_t *datagram, int32_t size, const LanEndpoint &from) {
  AmPacket::Parsed packet;
  switch (AmPacket::Parse(datagram, size, &packet)) {
    case AmPacket::kBadLength: drops_.Count(kDropLength); return;
    case AmPacket::kBadChecksum: drops_.Count(kDropChecksum); return;
    case AmPacket::kParsed: break;
  }
  auto handler = handlers_.find(HandlerKey(packet.key));
  if (handler == handlers_.end()) {
    log_misc(kPacketModule, "product_id=%.3s packet_id=%d is not registed\n",
             reinterpret_cast<const char *>(packet.key), packet.key[3]);
    drops_.Count(kDropProductId);
    return;
  }
  // The payload lies in the buffer of Receive, so a handler has to copy what it keeps. It must not
  // call Finish, which would destroy the function while it runs.
  handler->second(from, packet.payload, packet.length);
}

void LanComm::Receive() {
  if (!IsOpen()) return;
  uint8_t buffer[kLanPacketMax];
  LanEndpoint from;
  int32_t handled = 0;
  int32_t size;
  while ((size = kzm_net_recvfrom(socket_, buffer, sizeof buffer, &from.address, &from.port)) > 0) {
    Dispatch(buffer, size, from);
    // Counted after the dispatch, so the 129th datagram is still handled before the loop ends.
    if (++handled > kLoopLimit) {
      log_misc(kUdpModule, "%d packet processed and loop end\n", handled);
      break;
    }
  }
}
