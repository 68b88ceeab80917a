// The peer links over the credit library's shop-network calls; receives
// never wait, since they run in the frame.
#include "peer-transport.h"
#include "wbq.h"

namespace {

// Passes each PeerTransport call on to the credit library's shop network and returns its result
// unchanged, so the callers work with that library's own codes. The class keeps no state, and
// GetShopTransport hands out one shared instance.
class ShopTransport : public PeerTransport {
 public:
  int TcpInitialize() override { return wbq_net_tcp_initialize(); }
  int TcpFinalize() override { return wbq_net_tcp_finalize(); }
  int TcpListen(uint16_t port, uint16_t *bound) override { return wbq_net_tcp_server_listen(port, bound); }
  // StateAccept passes its count of accepted guests as the slot and uses the same number as the
  // link from then on.
  int TcpAccept(int slot) override { return wbq_net_tcp_server_accept(slot, nullptr, nullptr); }
  int TcpCloseLink(int link) override { return wbq_net_tcp_server_close_dstsocket(link); }
  int TcpCloseAll() override { return wbq_net_tcp_server_close_dstsocket_all(); }
  // This just begins a connect; its outcome is polled through TcpConnectWait.
  int TcpConnectRequest(uint32_t address, uint16_t port) override {
    return wbq_net_tcp_client_connect_request(address, port);
  }
  int TcpConnectWait(int *output) override { return wbq_net_tcp_client_connect_wait(output); }
  int TcpDisconnect() override { return wbq_net_tcp_client_disconnect(); }
  int TcpSend(int link, const void *data, int size) override { return wbq_net_tcp_sendto(link, data, size); }
  // The receive pass closes the link on -2 and takes a positive result as a packet's size.
  int TcpReceive(int link, void *buffer, int size) override { return wbq_net_tcp_recvfrom(link, buffer, size, 0); }
  int UdpInitialize() override { return wbq_net_udp_initialize(); }
  int UdpFinalize() override { return wbq_net_udp_finalize(); }
  int UdpOpen(uint16_t port, uint16_t *bound) override { return wbq_net_udp_open(port, bound); }
  int UdpClose() override { return wbq_net_udp_close(); }
  int UdpSend(const void *data, int size, uint32_t address, uint16_t port) override {
    return wbq_net_udp_sendto(data, size, address, port);
  }
  // The address and port filled in here are what the UDP system identifies the sender by.
  int UdpReceive(void *buffer, int size, uint32_t *address, uint16_t *port) override {
    return wbq_net_udp_recvfrom(buffer, size, address, port, 0);
  }
};

}  // namespace

PeerTransport *GetShopTransport() {
  // The static object lives as long as the program, so callers must not delete it.
  static ShopTransport transport;
  return &transport;
}
