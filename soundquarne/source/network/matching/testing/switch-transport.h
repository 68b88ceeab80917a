// The shop network in memory, for several cabinets in one program: each
// cabinet's transport has an address of its own on one switch, TCP links
// are pairs of message queues (boundaries kept, as the credit library
// keeps them) and UDP datagrams go to the socket bound at their
// destination. A connect succeeds at once when something listens at its
// destination and fails on the next wait otherwise. Nothing runs on its
// own: a cabinet that is not stepped reads and sends nothing.
#ifndef NETWORK_MATCHING_SWITCH_TRANSPORT_H
#define NETWORK_MATCHING_SWITCH_TRANSPORT_H

#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "peer-transport.h"

namespace switch_net {

using Message = std::vector<uint8_t>;

// Replaces real sockets with queues, so that several cabinets in one program can link up without a
// network. Each SwitchTransport registers its listening and UDP ports on the shared Switch under
// its address, and others find it there by address and port. A TCP connect creates a Pipe that
// both ends share; a UDP send puts a copy straight into the receiver's queue. Data moves only
// inside these calls, and the Switch has to outlive its transports because their destructors still
// erase entries from it.
struct Pipe {
  std::deque<Message> toClient, toServer;
  // Set by whichever end closes first; messages already queued can still be read by the other end.
  bool closed = false;
};

struct Datagram {
  uint32_t address;
  uint16_t port;
  Message bytes;
};

class SwitchTransport;

class Switch {
 public:
  using Key = std::pair<uint32_t, uint16_t>;
  // One counter serves TCP and UDP for all addresses: the first request gets 40000, the next
  // 40001.
  uint16_t NextPort() { return nextPort_++; }
  // Plain pointers that own nothing; TcpCloseAll and UdpClose take them out again before a
  // transport dies.
  std::map<Key, SwitchTransport *> listeners, sockets;

 private:
  uint16_t nextPort_ = 40000;
};

class SwitchTransport : public PeerTransport {
 public:
  SwitchTransport(Switch *net, uint32_t address) : net_(net), address_(address) {}
  ~SwitchTransport() override {
    TcpFinalize();
    UdpClose();
  }

  int TcpInitialize() override { return 0; }
  int TcpFinalize() override {
    TcpCloseAll();
    TcpDisconnect();
    return 0;
  }
  // Port 0 asks for an assigned one, reported through bound if that is not null. A second listen
  // is refused with -6 until TcpCloseAll.
  int TcpListen(uint16_t port, uint16_t *bound) override {
    if (listenPort_) return -6;
    listenPort_ = port ? port : net_->NextPort();
    net_->listeners[{address_, listenPort_}] = this;
    if (bound) *bound = listenPort_;
    return 0;
  }
  // Gives 1 for a new link, 0 when nobody waits and -6 for a slot out of range or in use. The
  // client may have sent before this; its messages wait in the pipe.
  int TcpAccept(int slot) override {
    if (slot < 0 || slot >= 16 || server_[slot]) return -6;
    if (waiting_.empty()) return 0;
    server_[slot] = waiting_.front();
    waiting_.pop_front();
    return 1;
  }
  int TcpCloseLink(int link) override {
    if (link < 0 || link >= 16 || !server_[link]) return -6;
    server_[link]->closed = true;
    server_[link].reset();
    return 0;
  }
  int TcpCloseAll() override {
    for (int link = 0; link < 16; ++link)
      if (server_[link]) TcpCloseLink(link);
    // Clients that connected but were never accepted also have to see their link close.
    for (auto &pipe : waiting_) pipe->closed = true;
    waiting_.clear();
    if (listenPort_) net_->listeners.erase({address_, listenPort_});
    listenPort_ = 0;
    return 0;
  }
  int TcpConnectRequest(uint32_t address, uint16_t port) override {
    if (connecting_ || client_) return 1;
    connecting_ = true;
    ++connectRequests;
    auto listener = net_->listeners.find({address, port});
    // A missing listener is no error yet: client_ stays empty and TcpConnectWait reports the
    // failure.
    if (listener == net_->listeners.end()) return 0;
    client_ = std::make_shared<Pipe>();
    listener->second->waiting_.push_back(client_);
    return 0;
  }
  int TcpConnectWait(int *output) override {
    if (!connecting_) return -6;
    // Each request can be waited for once; a second wait gives -6.
    connecting_ = false;
    *output = client_ ? 0 : 111;
    return client_ ? 0 : -8;
  }
  int TcpDisconnect() override {
    if (client_) client_->closed = true;
    client_.reset();
    connecting_ = false;
    return 0;
  }
  int TcpSend(int link, const void *data, int size) override {
    // Link -1 is this cabinet's own connection to a host, 0 to 15 are the links it accepted.
    std::shared_ptr<Pipe> pipe = link == -1 ? client_ : (link >= 0 && link < 16 ? server_[link] : nullptr);
    if (!pipe || pipe->closed || failTcpSends) return -8;
    const uint8_t *bytes = static_cast<const uint8_t *>(data);
    (link == -1 ? pipe->toServer : pipe->toClient).emplace_back(bytes, bytes + size);
    return 0;
  }
  int TcpReceive(int link, void *buffer, int size) override {
    std::shared_ptr<Pipe> pipe = link == -1 ? client_ : (link >= 0 && link < 16 ? server_[link] : nullptr);
    if (!pipe) return -8;
    std::deque<Message> &queue = link == -1 ? pipe->toClient : pipe->toServer;
    // The close shows only once the queue is empty: with two messages left, two reads return them
    // and the third gives -2.
    if (queue.empty()) return pipe->closed ? -2 : 0;
    // A message too big for the buffer stays queued, unlike in UdpReceive, where it is already
    // taken off and lost.
    if ((int)queue.front().size() > size) return -7;
    int length = (int)queue.front().size();
    std::memcpy(buffer, queue.front().data(), (size_t)length);
    queue.pop_front();
    return length;
  }
  int UdpInitialize() override { return 0; }
  int UdpFinalize() override { return UdpClose(); }
  int UdpOpen(uint16_t port, uint16_t *bound) override {
    if (udpPort_) return -6;
    udpPort_ = port ? port : net_->NextPort();
    net_->sockets[{address_, udpPort_}] = this;
    if (bound) *bound = udpPort_;
    return 0;
  }
  int UdpClose() override {
    if (udpPort_) net_->sockets.erase({address_, udpPort_});
    udpPort_ = 0;
    datagrams_.clear();
    return 0;
  }
  int UdpSend(const void *data, int size, uint32_t address, uint16_t port) override {
    if (!udpPort_) return -6;
    auto socket = net_->sockets.find({address, port});
    const uint8_t *bytes = static_cast<const uint8_t *>(data);
    // As with real UDP, a datagram to a port nobody has bound vanishes and the send still
    // succeeds.
    if (socket != net_->sockets.end())
      socket->second->datagrams_.push_back(Datagram{address_, udpPort_, Message(bytes, bytes + size)});
    return 0;
  }
  int UdpReceive(void *buffer, int size, uint32_t *address, uint16_t *port) override {
    if (datagrams_.empty()) return 0;
    Datagram datagram = std::move(datagrams_.front());
    datagrams_.pop_front();
    if ((int)datagram.bytes.size() > size) return -7;
    std::memcpy(buffer, datagram.bytes.data(), datagram.bytes.size());
    *address = datagram.address;
    *port = datagram.port;
    return (int)datagram.bytes.size();
  }

  uint32_t Address() const { return address_; }
  uint16_t UdpPort() const { return udpPort_; }
  // Counts only attempts that were really started, not calls made while connecting or linked.
  int connectRequests = 0;
  bool failTcpSends = false;  // every TCP send fails, the links stay

 private:
  Switch *net_;
  uint32_t address_;
  uint16_t listenPort_ = 0, udpPort_ = 0;
  std::deque<std::shared_ptr<Pipe>> waiting_;
  std::shared_ptr<Pipe> server_[16];
  std::shared_ptr<Pipe> client_;
  bool connecting_ = false;
  std::deque<Datagram> datagrams_;
};

}  // namespace switch_net

#endif
