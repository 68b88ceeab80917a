// What keeps one client from holding the server: every connection on a
// thread of its own (up to kMaxConnections at once), so that a client that
// is slow to talk delays nobody's handshake, and each connection cut once
// it has taken longer than the time-out to send a request whole, counted
// from its handshake's start or from its last answer, so that a trickle of
// bytes never keeps one for good. Big requests give their memory back when
// their connection ends.
#ifndef KZM_GAMESERVER_CONNECTION_GUARD_H
#define KZM_GAMESERVER_CONNECTION_GUARD_H

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace kzm_gameserver {

class ConnectionGuard {
 public:
  static constexpr int kMaxConnections = 256;
  // A request at least this large is trimmed after.
  static constexpr size_t kBigRequestBytes = 1u << 20;

  explicit ConnectionGuard(int timeout_ms);
  ~ConnectionGuard();
  ConnectionGuard(const ConnectionGuard &) = delete;
  ConnectionGuard &operator=(const ConnectionGuard &) = delete;

  // Watches the handshakes of the server's TLS context.
  void Watch(SSL_CTX *context);
  // The queue the server runs its connections on (the server owns it).
  httplib::TaskQueue *NewTaskQueue();
  // The request of the client at address:port is whole and is being
  // answered: no time-out runs until its answer is made.
  void Answering(const std::string &address, int port, size_t body_bytes);
  // Its answer is made: the time for its next request starts.
  void Answered(const std::string &address, int port);

 private:
  using Clock = std::chrono::steady_clock;
  struct Connection {
    int socket;
    std::string address;
    int port;
    Clock::time_point deadline;
    bool answering;
    bool shut;
  };
  class Queue;

  static int ConnectionIndex();
  static void OnHandshake(const SSL *ssl, int where, int ret);
  static void OnFree(void *parent, void *pointer, CRYPTO_EX_DATA *, int, long, void *);
  void Open(SSL *ssl);
  void Close(const SSL *ssl);
  Connection *Find(const std::string &address, int port);
  void WatchDeadlines();
  void ConnectionEnded(bool last);

  const std::chrono::milliseconds timeout_;
  std::mutex lock_;
  std::condition_variable changed_;
  std::map<const SSL *, Connection> connections_;
  bool stopping_ = false;
  bool big_requests_ = false;
  std::thread watch_;
};

}  // namespace kzm_gameserver

#endif
