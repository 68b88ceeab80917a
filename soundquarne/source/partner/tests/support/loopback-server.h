// An HTTP or HTTPS server on 127.0.0.1 and an ephemeral port, serving on a
// thread of its own until the object goes; it counts the requests that
// reached a handler.
#ifndef PARTNER_TESTS_LOOPBACK_SERVER_H
#define PARTNER_TESTS_LOOPBACK_SERVER_H

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "support/test-pki.h"

namespace partner_test {

class LoopbackServer {
 public:
  // pki null: plain HTTP.
  explicit LoopbackServer(const TestPki *pki = nullptr) {
    if (pki)
      server_ = std::make_unique<httplib::SSLServer>(pki->ChainFile().c_str(), pki->KeyFile().c_str());
    else
      server_ = std::make_unique<httplib::Server>();
    // Without it a response written in two parts waits for the client's
    // delayed acknowledgement.
    server_->set_tcp_nodelay(true);
    server_->set_pre_routing_handler([this](const httplib::Request &, httplib::Response &) {
      ++requests_;
      return httplib::Server::HandlerResponse::Unhandled;
    });
  }
  ~LoopbackServer() { Stop(); }

  httplib::Server &Routes() { return *server_; }

  // Binds (the socket listens from here on) and serves; the routes are set
  // before.
  // Start returns once the server runs: a stop before that would be lost,
  // and the serving thread would never end.
  void Start() {
    port_ = server_->bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    while (port_ > 0 && !server_->is_running()) std::this_thread::yield();
  }
  void Stop() {
    if (!thread_.joinable()) return;
    server_->stop();
    thread_.join();
  }

  int Port() const { return port_; }
  std::string Url(const std::string &scheme, const std::string &path) const {
    return scheme + "://127.0.0.1:" + std::to_string(port_) + path;
  }
  int Requests() const { return requests_.load(); }

 private:
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  std::atomic<int> requests_{0};
  int port_ = 0;
};

// A port of 127.0.0.1 that nothing listens on. The socket stays bound
// without listening until the program ends: a port let go could be taken
// by another test's server before the connection is tried, and a client
// that reached such a server would wait on it.
inline int ClosedPort() {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address);
  socklen_t length = sizeof address;
  getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length);
  return ntohs(address.sin_port);
}

}  // namespace partner_test

#endif
