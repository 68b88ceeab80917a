#include "connection-guard.h"

#include <arpa/inet.h>
#include <malloc.h>
#include <sys/socket.h>

#include <deque>
#include <functional>

namespace kzm_gameserver {

namespace {

// The context's guard.
int ContextIndex() {
  static const int index = SSL_CTX_get_ex_new_index(0, nullptr, nullptr, nullptr, nullptr);
  return index;
}

// The peer's address and port of a connected socket.
bool Peer(int socket, std::string *address, int *port) {
  sockaddr_storage peer{};
  socklen_t size = sizeof peer;
  if (getpeername(socket, reinterpret_cast<sockaddr *>(&peer), &size) != 0) return false;
  char text[INET6_ADDRSTRLEN] = {};
  if (peer.ss_family == AF_INET) {
    const auto *in = reinterpret_cast<const sockaddr_in *>(&peer);
    inet_ntop(AF_INET, &in->sin_addr, text, sizeof text);
    *port = ntohs(in->sin_port);
  } else if (peer.ss_family == AF_INET6) {
    const auto *in = reinterpret_cast<const sockaddr_in6 *>(&peer);
    inet_ntop(AF_INET6, &in->sin6_addr, text, sizeof text);
    *port = ntohs(in->sin6_port);
  } else {
    return false;
  }
  *address = text;
  return true;
}

}  // namespace

// Starts a thread for a connection while fewer than kMaxConnections run,
// else queues it for the next thread that is done; its shutdown waits for
// every thread, each of which touches the queue last when it leaves.
class ConnectionGuard::Queue : public httplib::TaskQueue {
 public:
  explicit Queue(ConnectionGuard *guard) : guard_(guard) {}

  void enqueue(std::function<void()> job) override {
    std::lock_guard<std::mutex> hold(lock_);
    jobs_.push_back(std::move(job));
    if (running_ >= kMaxConnections) return;
    ++running_;
    std::thread([this] { Run(); }).detach();
  }

  void shutdown() override {
    std::unique_lock<std::mutex> hold(lock_);
    idle_.wait(hold, [this] { return running_ == 0; });
  }

 private:
  void Run() {
    std::unique_lock<std::mutex> hold(lock_);
    while (!jobs_.empty()) {
      std::function<void()> job = std::move(jobs_.front());
      jobs_.pop_front();
      hold.unlock();
      job();
      hold.lock();
      bool last = running_ == 1 && jobs_.empty();
      hold.unlock();
      guard_->ConnectionEnded(last);
      hold.lock();
    }
    if (--running_ == 0) idle_.notify_all();
  }

  ConnectionGuard *guard_;
  std::mutex lock_;
  std::condition_variable idle_;
  std::deque<std::function<void()>> jobs_;
  int running_ = 0;
};

ConnectionGuard::ConnectionGuard(int timeout_ms)
    : timeout_(timeout_ms), watch_([this] { WatchDeadlines(); }) {}

ConnectionGuard::~ConnectionGuard() {
  {
    std::lock_guard<std::mutex> hold(lock_);
    stopping_ = true;
  }
  changed_.notify_all();
  watch_.join();
}

int ConnectionGuard::ConnectionIndex() {
  static const int index = SSL_get_ex_new_index(0, nullptr, nullptr, nullptr, &ConnectionGuard::OnFree);
  return index;
}

void ConnectionGuard::Watch(SSL_CTX *context) {
  ConnectionIndex();
  SSL_CTX_set_ex_data(context, ContextIndex(), this);
  SSL_CTX_set_info_callback(context, &ConnectionGuard::OnHandshake);
}

httplib::TaskQueue *ConnectionGuard::NewTaskQueue() { return new Queue(this); }

void ConnectionGuard::OnHandshake(const SSL *ssl, int where, int) {
  if (!(where & SSL_CB_HANDSHAKE_START)) return;
  auto *guard = static_cast<ConnectionGuard *>(SSL_CTX_get_ex_data(SSL_get_SSL_CTX(ssl), ContextIndex()));
  if (guard) guard->Open(const_cast<SSL *>(ssl));
}

// Called as the library frees a connection's TLS state, before it closes
// the socket: from then on the socket's number may name another one.
void ConnectionGuard::OnFree(void *parent, void *pointer, CRYPTO_EX_DATA *, int, long, void *) {
  if (pointer) static_cast<ConnectionGuard *>(pointer)->Close(static_cast<const SSL *>(parent));
}

void ConnectionGuard::Open(SSL *ssl) {
  Connection connection{SSL_get_fd(ssl), "", 0, Clock::now() + timeout_, false, false};
  if (connection.socket < 0 || !Peer(connection.socket, &connection.address, &connection.port)) return;
  std::lock_guard<std::mutex> hold(lock_);
  if (!connections_.emplace(ssl, connection).second) return;
  SSL_set_ex_data(ssl, ConnectionIndex(), this);
  changed_.notify_all();
}

void ConnectionGuard::Close(const SSL *ssl) {
  std::lock_guard<std::mutex> hold(lock_);
  connections_.erase(ssl);
}

ConnectionGuard::Connection *ConnectionGuard::Find(const std::string &address, int port) {
  for (auto &entry : connections_)
    if (entry.second.port == port && entry.second.address == address) return &entry.second;
  return nullptr;
}

void ConnectionGuard::Answering(const std::string &address, int port, size_t body_bytes) {
  std::lock_guard<std::mutex> hold(lock_);
  if (body_bytes >= kBigRequestBytes) big_requests_ = true;
  if (Connection *connection = Find(address, port)) connection->answering = true;
}

void ConnectionGuard::Answered(const std::string &address, int port) {
  std::lock_guard<std::mutex> hold(lock_);
  if (Connection *connection = Find(address, port)) {
    connection->answering = false;
    connection->deadline = Clock::now() + timeout_;
  }
  changed_.notify_all();
}

// A connection past its time is shut, not closed: the thread that serves
// it sees its end and closes it, so the number is never closed twice.
void ConnectionGuard::WatchDeadlines() {
  std::unique_lock<std::mutex> hold(lock_);
  while (!stopping_) {
    Clock::time_point now = Clock::now(), next = now + timeout_;
    for (auto &entry : connections_) {
      Connection &connection = entry.second;
      if (connection.answering || connection.shut) continue;
      if (connection.deadline <= now) {
        ::shutdown(connection.socket, SHUT_RDWR);
        connection.shut = true;
      } else if (connection.deadline < next) {
        next = connection.deadline;
      }
    }
    changed_.wait_until(hold, next);
  }
}

// The memory of big requests goes back to the system once the
// connections that carried them are over, the last one's included.
void ConnectionGuard::ConnectionEnded(bool last) {
  std::lock_guard<std::mutex> hold(lock_);
  if (!big_requests_) return;
  malloc_trim(0);
  if (last) big_requests_ = false;
}

}  // namespace kzm_gameserver
