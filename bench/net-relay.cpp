// A host relaying messages to all among four cabinets on loopback: a guest
// sends a batch of lobby messages for everyone, the host takes them over
// its TCP link and passes each to the other guests, and the batch ends
// when every other cabinet holds it. Beside ENet doing the same with a
// server peer broadcasting each reliable packet it gets to the other
// clients. Microseconds per message, and the ratio at the end.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <enet/enet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "bench-ratio.h"
#include "p2p-tcp-system.h"
#include "p2p-udp-system.h"
#include "peer-transport.h"
#include "recv-data.h"

namespace {

constexpr int kBatch = 64;
// Position lists further down are spelled out for four cabinets, {0, 1, 2, 3} and {0, 2, 3}, and
// must change together with this number.
constexpr int kCabinets = 4;
// Both ends of every link are started with this key. Its value equals the host's address.
constexpr uint64_t kRelayKey = 0x7f000002u;
// Far above what a batch needs: a stuck relay ends the run as an error.
constexpr int kFrameLimit = 100000;

// In host byte order, one loopback address per cabinet: index 3 gives 0x7f000005. Endpoint
// converts to network order.
uint32_t CabinetAddress(int index) { return 0x7f000002u + (uint32_t)index; }

sockaddr_in Endpoint(uint32_t address, uint16_t port) {
  sockaddr_in endpoint = {};
  endpoint.sin_family = AF_INET;
  endpoint.sin_addr.s_addr = htonl(address);
  endpoint.sin_port = htons(port);
  return endpoint;
}

// A non-blocking socket of type bound at address (port 0: any); -1 when not.
int BoundSocket(int type, uint32_t address, uint16_t port, uint16_t *bound) {
  int fd = socket(AF_INET, type | SOCK_NONBLOCK, 0);
  if (fd < 0) return -1;
  int one = 1;
  // Without this the kernel may hold a small message back until earlier data is acknowledged, and
  // the wait would be measured as relay time.
  if (type == SOCK_STREAM) setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  sockaddr_in endpoint = Endpoint(address, port);
  socklen_t size = sizeof endpoint;
  // getsockname replaces the requested port with the one really bound, which is how a caller
  // asking for port 0 learns it.
  if (bind(fd, reinterpret_cast<sockaddr *>(&endpoint), size) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr *>(&endpoint), &size) != 0) {
    close(fd);
    return -1;
  }
  if (bound) *bound = ntohs(endpoint.sin_port);
  return fd;
}

// One TCP stream carrying whole messages, each after its 16-bit length, as
// the credit library's shop network keeps them.
struct FramedLink {
  // The struct has no destructor: the descriptor is closed only by Drop, which the transport must
  // call.
  int fd = -1;
  // Bytes received but not yet handed out. They start at a message's length field and may hold
  // part of a message or several.
  std::vector<uint8_t> pending;
  // Set when the peer ended the stream or an error broke it. The descriptor stays open until Drop,
  // and whole messages in pending can still be read.
  bool closed = false;

  // Clears the leftover bytes too, or half a message from the old connection would be read as the
  // start of the next one's.
  void Drop() {
    if (fd >= 0) close(fd);
    fd = -1;
    pending.clear();
    closed = false;
  }
  // Returns 0 once the whole frame is with the kernel, or -8. The size must fit the 16-bit length,
  // at most 65535.
  int Send(const void *data, int size) {
    if (fd < 0 || closed || size > 0xffff) return -8;
    std::vector<uint8_t> frame(2 + (size_t)size);
    // High byte first: a size of 300 is sent as 0x01, 0x2c.
    frame[0] = (uint8_t)(size >> 8);
    frame[1] = (uint8_t)size;
    std::memcpy(frame.data() + 2, data, (size_t)size);
    // A send may take only part of the frame. The rest has to follow before anything else, or the
    // peer would take message bytes for a length.
    for (size_t sent = 0; sent < frame.size();) {
      // MSG_NOSIGNAL turns a write to a broken connection into an error instead of a SIGPIPE that
      // would end the process.
      ssize_t n = send(fd, frame.data() + sent, frame.size() - sent, MSG_NOSIGNAL);
      if (n > 0) {
        sent += (size_t)n;
      } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        // The send buffer is full, so wait up to 100 ms for room and then try the same remainder
        // again.
        pollfd ready = {fd, POLLOUT, 0};
        poll(&ready, 1, 100);
      } else {
        // Part of the frame may be out already, so the stream can't carry another message.
        closed = true;
        return -8;
      }
    }
    return 0;
  }
  // Returns the length of one message, 0 while none is complete, -2 when the stream has ended
  // without a further whole one, -7 when the buffer is too small and -8 without a socket.
  int Receive(void *buffer, int size) {
    if (fd < 0) return -8;
    uint8_t chunk[4096];
    // Reads until the socket would block. That relies on a non-blocking descriptor; a blocking one
    // would stall the whole loop here.
    while (!closed) {
      ssize_t n = recv(fd, chunk, sizeof chunk, 0);
      if (n > 0) {
        pending.insert(pending.end(), chunk, chunk + n);
        continue;
      }
      if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) closed = true;
      break;
    }
    if (pending.size() < 2) return closed ? -2 : 0;
    int length = pending[0] << 8 | pending[1];
    // With a length field of 5 and three bytes after it, 5 bytes are held and 7 needed, so the
    // message waits for a later call.
    if (pending.size() < 2 + (size_t)length) return closed ? -2 : 0;
    // The message stays in pending, so a call with a larger buffer can still take it.
    if (length > size) return -7;
    std::memcpy(buffer, pending.data() + 2, (size_t)length);
    // Removing the length and the body puts the next message's length field at the front again.
    pending.erase(pending.begin(), pending.begin() + 2 + length);
    return length;
  }
};

// The shop network of one cabinet on real loopback sockets, at an address
// of its own.
class LoopbackTransport : public PeerTransport {
 public:
  explicit LoopbackTransport(uint32_t address) : address_(address) {}
  // The links don't close themselves, so both protocols are shut here.
  ~LoopbackTransport() override {
    TcpFinalize();
    UdpClose();
  }

  int TcpInitialize() override { return 0; }
  int TcpFinalize() override {
    TcpCloseAll();
    return TcpDisconnect();
  }
  int TcpListen(uint16_t port, uint16_t *bound) override {
    if (listen_ >= 0) return -6;
    listen_ = BoundSocket(SOCK_STREAM, address_, port, bound);
    return listen_ >= 0 && listen(listen_, 16) == 0 ? 0 : -8;
  }
  // Returns 1 when a connection went into the slot, 0 when none is waiting, -6 for a bad or
  // occupied slot or no listener, and -8 on an error.
  int TcpAccept(int slot) override {
    if (slot < 0 || slot >= 16 || server_[slot].fd >= 0 || listen_ < 0) return -6;
    // On Linux an accepted socket doesn't inherit the listener's non-blocking mode, so it is asked
    // for again.
    int fd = accept4(listen_, nullptr, nullptr, SOCK_NONBLOCK);
    if (fd < 0) return errno == EAGAIN || errno == EWOULDBLOCK ? 0 : -8;
    int one = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    server_[slot].fd = fd;
    return 1;
  }
  int TcpCloseLink(int link) override {
    if (link < 0 || link >= 16 || server_[link].fd < 0) return -6;
    server_[link].Drop();
    return 0;
  }
  int TcpCloseAll() override {
    for (FramedLink &link : server_) link.Drop();
    if (listen_ >= 0) close(listen_);
    listen_ = -1;
    return 0;
  }
  int TcpConnectRequest(uint32_t address, uint16_t port) override {
    if (client_.fd >= 0) return 1;
    // Binding to the cabinet's own address before connecting makes each guest reach the host from
    // a different address. Port 0 leaves the port to the kernel.
    client_.fd = BoundSocket(SOCK_STREAM, address_, 0, nullptr);
    if (client_.fd < 0) return -8;
    sockaddr_in endpoint = Endpoint(address, port);
    // A non-blocking connect normally reports EINPROGRESS; TcpConnectWait finds out later how it
    // ended.
    if (connect(client_.fd, reinterpret_cast<sockaddr *>(&endpoint), sizeof endpoint) != 0 &&
        errno != EINPROGRESS)
      return -8;
    connecting_ = true;
    return 0;
  }
  // Returns 2 while the attempt is still running, 0 when connected, -8 when it failed and -6 when
  // none was started. It polls with no wait, so a frame is never held up.
  int TcpConnectWait(int *output) override {
    if (!connecting_) return -6;
    pollfd ready = {client_.fd, POLLOUT, 0};
    if (poll(&ready, 1, 0) == 0) return 2;
    int error = 0;
    socklen_t size = sizeof error;
    // The socket turns writable on failure as well as success; only SO_ERROR tells them apart.
    getsockopt(client_.fd, SOL_SOCKET, SO_ERROR, &error, &size);
    connecting_ = false;
    *output = error;
    if (error == 0) return 0;
    client_.Drop();
    return -8;
  }
  int TcpDisconnect() override {
    client_.Drop();
    connecting_ = false;
    return 0;
  }
  int TcpSend(int link, const void *data, int size) override {
    FramedLink *framed = Link(link);
    return framed ? framed->Send(data, size) : -8;
  }
  int TcpReceive(int link, void *buffer, int size) override {
    FramedLink *framed = Link(link);
    return framed ? framed->Receive(buffer, size) : -8;
  }
  int UdpInitialize() override { return 0; }
  int UdpFinalize() override { return UdpClose(); }
  int UdpOpen(uint16_t port, uint16_t *bound) override {
    if (udp_ >= 0) return -6;
    udp_ = BoundSocket(SOCK_DGRAM, address_, port, &udpPort_);
    if (bound) *bound = udpPort_;
    return udp_ >= 0 ? 0 : -8;
  }
  int UdpClose() override {
    if (udp_ >= 0) close(udp_);
    udp_ = -1;
    return 0;
  }
  int UdpSend(const void *data, int size, uint32_t address, uint16_t port) override {
    sockaddr_in endpoint = Endpoint(address, port);
    // A datagram goes out whole or not at all, so any other count means failure.
    return sendto(udp_, data, (size_t)size, 0, reinterpret_cast<sockaddr *>(&endpoint), sizeof endpoint) == size
               ? 0
               : -8;
  }
  int UdpReceive(void *buffer, int size, uint32_t *address, uint16_t *port) override {
    sockaddr_in from = {};
    socklen_t length = sizeof from;
    ssize_t n = recvfrom(udp_, buffer, (size_t)size, 0, reinterpret_cast<sockaddr *>(&from), &length);
    // Nothing waiting and a receive error both return 0, leaving address and port untouched.
    if (n < 0) return 0;
    *address = ntohl(from.sin_addr.s_addr);
    *port = ntohs(from.sin_port);
    return (int)n;
  }
  uint16_t UdpPort() const { return udpPort_; }

 private:
  // Link -1 is this cabinet's own connection to a host, 0 to 15 are accepted ones. The client link
  // is returned even without a socket, and its Send and Receive then answer -8; an empty slot
  // gives null.
  FramedLink *Link(int link) {
    if (link == -1) return &client_;
    return link >= 0 && link < 16 && server_[link].fd >= 0 ? &server_[link] : nullptr;
  }

  uint32_t address_;
  int listen_ = -1;
  FramedLink server_[16];
  FramedLink client_;
  bool connecting_ = false;
  int udp_ = -1;
  uint16_t udpPort_ = 0;
};

struct Cabinet {
  explicit Cabinet(uint32_t address) : transport(address) {
    tcp.Init();
    udp.Init();
  }
  void Step() {
    udp.Update();
    tcp.Update();
  }
  // The transport and store are declared before the two systems that are given their addresses, so
  // they are built first and destroyed last.
  LoopbackTransport transport;
  CRecvDataManager store;
  CP2PTcpSystem tcp{&transport, &store};
  CP2PUdpSystem udp{&transport, &store};
};

// The host at position 0 and three guests, linked through the peer links'
// own connect and accept steps; empty when a link did not come up.
std::vector<std::unique_ptr<Cabinet>> LinkCabinets() {
  // Held by pointer so that a growing vector doesn't move a cabinet, whose systems were given
  // addresses inside it.
  std::vector<std::unique_ptr<Cabinet>> cabinets;
  cabinets.push_back(std::make_unique<Cabinet>(CabinetAddress(0)));
  Cabinet &host = *cabinets[0];
  // Port 0 takes any free port; the guests get the real one from GetListenPort.
  if (!host.tcp.Listen(0)) return {};
  host.tcp.SetOwnPosition(0);
  for (int position = 1; position < kCabinets; ++position) {
    cabinets.push_back(std::make_unique<Cabinet>(CabinetAddress(position)));
    Cabinet &guest = *cabinets.back();
    guest.tcp.SetOwnPosition(position);
    host.tcp.Start(kKeyLocal, true, kRelayKey, 0, 0);
    guest.tcp.Start(kKeyLocal, false, kRelayKey, CabinetAddress(0), host.tcp.GetListenPort());
    // Guests are linked one at a time. All cabinets step, because the host has to accept while the
    // guest connects.
    for (int frame = 0; frame < kFrameLimit && guest.tcp.GetStatus() != kTcpLinked; ++frame)
      for (auto &cabinet : cabinets) cabinet->Step();
    if (guest.tcp.GetStatus() != kTcpLinked) return {};
  }
  int32_t present[kPeerPositions] = {0, 1, 2, 3};
  for (int position = 1; position < kCabinets; ++position) cabinets[position]->tcp.SetPositionMap(present);
  return cabinets;
}

void BM_NetRelayOwn(benchmark::State &state) {
  std::vector<std::unique_ptr<Cabinet>> cabinets = LinkCabinets();
  if (cabinets.empty()) return state.SkipWithError("the cabinets did not link");
  uint8_t item[144] = {1};
  int64_t messages = 0;
  for (auto _ : state) {
    for (int i = 0; i < kBatch; ++i) {
      item[1] = (uint8_t)i;
      // Cabinet 1 is the sender, so the message reaches cabinets 2 and 3 through the host.
      if (!cabinets[1]->tcp.Send(kPeerLobby, item, kToAll)) return state.SkipWithError("not sent");
    }
    int frame = 0;
    auto arrived = [&] {
      // The sender, 1, is left out: the batch is done when the other three each hold 64 messages.
      for (int c : {0, 2, 3})
        if (cabinets[c]->store.Count(kPeerLobby) < kBatch) return false;
      return true;
    };
    for (; frame < kFrameLimit && !arrived(); ++frame)
      for (auto &cabinet : cabinets) cabinet->Step();
    if (frame == kFrameLimit) return state.SkipWithError("the relay stopped");
    // Counts must start from zero again, or the next batch would seem to have arrived before it
    // was relayed.
    for (auto &cabinet : cabinets) cabinet->store.ClearList(kPeerLobby);
    messages += kBatch;
  }
  state.SetItemsProcessed(messages);
}
// These settings become part of the benchmark's reported name, which main looks up, so a change
// here needs the same change there.
BENCHMARK(BM_NetRelayOwn)->UseRealTime()->MinTime(1.0);

// The same four over ENet: the server on the first address, the clients
// on the others, connected before the benchmark loop.
struct EnetShop {
  ENetHost *server = nullptr;
  ENetHost *clients[kCabinets - 1] = {};
  ENetPeer *toServer[kCabinets - 1] = {};
  // Packets the server took, and each client's.
  int64_t atServer = 0, atClient[kCabinets - 1] = {};

  // Connect may have stopped partway, so each host is checked before it is destroyed.
  ~EnetShop() {
    for (ENetHost *client : clients)
      if (client) enet_host_destroy(client);
    if (server) enet_host_destroy(server);
  }
  // Services every host once; the server passes each packet it takes to
  // the other clients.
  void Service() {
    ENetEvent event;
    while (enet_host_service(server, &event, 0) > 0) {
      if (event.type != ENET_EVENT_TYPE_RECEIVE) continue;
      ++atServer;
      for (size_t p = 0; p < server->peerCount; ++p) {
        ENetPeer *peer = &server->peers[p];
        // The peer array also covers unused slots, so the state is checked as well as the sender
        // being skipped.
        if (peer == event.peer || peer->state != ENET_PEER_STATE_CONNECTED) continue;
        // Each receiver gets a packet of its own. enet_packet_create copies the data, so the
        // received packet can be destroyed afterwards.
        enet_peer_send(peer, 0,
                       enet_packet_create(event.packet->data, event.packet->dataLength, ENET_PACKET_FLAG_RELIABLE));
      }
      enet_packet_destroy(event.packet);
    }
    // Sends the queued relays now instead of at the server's next service call.
    enet_host_flush(server);
    for (int c = 0; c < kCabinets - 1; ++c)
      while (enet_host_service(clients[c], &event, 0) > 0)
        if (event.type == ENET_EVENT_TYPE_RECEIVE) {
          ++atClient[c];
          enet_packet_destroy(event.packet);
        }
  }
  bool Connect() {
    // ENet takes the address in network byte order but the port in host order, so only the address
    // is converted.
    ENetAddress address = {htonl(CabinetAddress(0)), 0};
    server = enet_host_create(&address, kCabinets, 1, 0, 0);
    if (!server) return false;
    address.port = server->address.port;
    for (int c = 0; c < kCabinets - 1; ++c) {
      ENetAddress own = {htonl(CabinetAddress(c + 1)), 0};
      clients[c] = enet_host_create(&own, 1, 1, 0, 0);
      if (!clients[c]) return false;
      // This only begins the handshake; the Service loop below completes it for all clients
      // together.
      toServer[c] = enet_host_connect(clients[c], &address, 1, 0);
      if (!toServer[c]) return false;
    }
    for (int frame = 0; frame < kFrameLimit; ++frame) {
      Service();
      bool all = true;
      for (ENetPeer *peer : toServer) all = all && peer->state == ENET_PEER_STATE_CONNECTED;
      if (all) return true;
    }
    return false;
  }
};

void BM_NetRelayEnet(benchmark::State &state) {
  if (enet_initialize() != 0) return state.SkipWithError("ENet did not start");
  {
    // The inner scope destroys the hosts before enet_deinitialize runs.
    EnetShop shop;
    if (!shop.Connect()) {
      state.SkipWithError("the clients did not connect");
    } else {
      uint8_t item[160] = {1};
      int64_t messages = 0;
      for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i) {
          item[1] = (uint8_t)i;
          enet_peer_send(shop.toServer[0], 0, enet_packet_create(item, sizeof item, ENET_PACKET_FLAG_RELIABLE));
        }
        enet_host_flush(shop.clients[0]);
        // ENet's counters are never reset, so the goal is a running total: 64 after the first
        // batch, 128 after the second. Client 0 is the sender and isn't waited for.
        int64_t goal = messages + kBatch;
        int frame = 0;
        for (; frame < kFrameLimit && (shop.atServer < goal || shop.atClient[1] < goal || shop.atClient[2] < goal);
             ++frame)
          shop.Service();
        if (frame == kFrameLimit) {
          state.SkipWithError("the relay stopped");
          break;
        }
        messages = goal;
      }
      state.SetItemsProcessed(messages);
    }
  }
  enet_deinitialize();
}
BENCHMARK(BM_NetRelayEnet)->UseRealTime()->MinTime(1.0);

}  // namespace

int main(int argc, char **argv) {
  return bench_run_with_ratios(argc, argv, [](const bench_ratio_reporter::times &times) {
    double own = bench_ratio_reporter::time_of(times, "BM_NetRelayOwn/min_time:1.000/real_time");
    double rival = bench_ratio_reporter::time_of(times, "BM_NetRelayEnet/min_time:1.000/real_time");
    // Prints only when both benchmarks gave a time, so a filtered run stays silent. Times are
    // nanoseconds per batch: 640,000 / 64 / 1000 is 10 us per message. A ratio above 1 means ENet
    // took longer.
    if (own > 0 && rival > 0)
      std::printf("relayed to all, us per message of %d: own %.2f, ENet %.2f, ratio %.2f\n", kBatch,
                  own / kBatch / 1000.0, rival / kBatch / 1000.0, rival / own);
  });
}
