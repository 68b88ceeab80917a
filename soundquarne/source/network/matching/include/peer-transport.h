// The shop network's calls the peer links run on, in the credit library's
// form (its TCP links keep message boundaries). The cabinet's are the
// credit library's own; a test gives several cabinets of one program
// transports of their own.
#ifndef NETWORK_PEER_TRANSPORT_H
#define NETWORK_PEER_TRANSPORT_H

#include <cstdint>

class PeerTransport {
 public:
  virtual ~PeerTransport() = default;
  virtual int TcpInitialize() = 0;
  virtual int TcpFinalize() = 0;
  virtual int TcpListen(uint16_t port, uint16_t *bound) = 0;
  // 1 accepted, 0 none waits, negative failed.
  virtual int TcpAccept(int slot) = 0;
  virtual int TcpCloseLink(int link) = 0;
  virtual int TcpCloseAll() = 0;
  virtual int TcpConnectRequest(uint32_t address, uint16_t port) = 0;
  // 2 while connecting, 0 linked, other failed.
  virtual int TcpConnectWait(int *output) = 0;
  virtual int TcpDisconnect() = 0;
  virtual int TcpSend(int link, const void *data, int size) = 0;
  // The message's length, 0 when none, -2 once the link is closed.
  virtual int TcpReceive(int link, void *buffer, int size) = 0;
  virtual int UdpInitialize() = 0;
  virtual int UdpFinalize() = 0;
  virtual int UdpOpen(uint16_t port, uint16_t *bound) = 0;
  virtual int UdpClose() = 0;
  virtual int UdpSend(const void *data, int size, uint32_t address, uint16_t port) = 0;
  virtual int UdpReceive(void *buffer, int size, uint32_t *address, uint16_t *port) = 0;
};

// The credit library's shop network.
PeerTransport *GetShopTransport();

#endif
