// TLS client protocol over the system TCP socket: the peer's certificate
// chain is always checked against the trust store, and its name against
// the host name given (or the connected address).
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <mutex>

#include <sys/socket.h>

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include "kzm-desc.h"
#include "kzm-log.h"
#include "net/net.h"

namespace {

constexpr const char *kModule = "net-ssl";

struct ssl_socket {
  kzm_net_sys_socket sys; /* first: the TCP operations work on it */
  SSL *ssl;
  uint32_t address;
  uint16_t port;
  uint8_t verify_cn;
  uint8_t verify_time;
  uint8_t reuse_session;
  uint8_t connecting; /* TCP connect started, handshake still to do */
  uint8_t established;
  uint32_t min_version;
  char hostname[256];
};

// Kept across boots (shutdown leaves protocols registered): the context
// and the last session.
struct ssl_shared {
  std::mutex lock;
  SSL_CTX *ctx = nullptr;
  SSL_SESSION *session = nullptr;
  uint32_t session_address = 0;
  uint16_t session_port = 0;
};

ssl_shared g_shared;

ssl_socket *tls_of(void *priv) { return static_cast<ssl_socket *>(priv); }

const kzm_net_protocol_ops *tcp_ops() { return net_sysdep_protocol(KZM_NET_PROTOCOL_TCP)->ops; }

SSL_CTX *make_context(const char *ca_file) {
  SSL_CTX *ctx = SSL_CTX_new(TLS_client_method());
  if (!ctx) return nullptr;
  SSL_CTX_set_min_proto_version(ctx, TLS1_2_VERSION);
  SSL_CTX_set_verify(ctx, SSL_VERIFY_PEER, nullptr);
  int loaded = ca_file[0] ? SSL_CTX_load_verify_locations(ctx, ca_file, nullptr)
                          : SSL_CTX_set_default_verify_paths(ctx);
  if (!loaded) log_warning(kModule, "cannot load trust store '%s'", ca_file);
  return ctx;
}

int32_t tls_initialize_protocol(void *) {
  const char *ca_file = net_config()->ssl_ca_file;
  std::lock_guard<std::mutex> guard(g_shared.lock);
  // Each registration reads the trust store afresh.
  if (g_shared.ctx) SSL_CTX_free(g_shared.ctx);
  if (g_shared.session) SSL_SESSION_free(g_shared.session);
  g_shared.session = nullptr;
  g_shared.ctx = make_context(ca_file);
  if (!g_shared.ctx) log_warning(kModule, "cannot create context");
  return 0;
}

void tls_finalize_protocol(void *) {}

int32_t tls_allocate_socket(void *priv) {
  ssl_socket *s = tls_of(priv);
  s->verify_cn = 1;
  s->verify_time = 1;
  s->min_version = TLS1_2_VERSION;
  return tcp_ops()->allocate_socket(priv);
}

void drop_ssl(ssl_socket *s) {
  if (s->ssl) SSL_free(s->ssl);
  s->ssl = nullptr;
  s->established = 0;
}

void tls_free_socket(void *priv) { drop_ssl(tls_of(priv)); }

int32_t tls_initialize_socket(void *priv) {
  {
    std::lock_guard<std::mutex> guard(g_shared.lock);
    if (!g_shared.ctx) return NET_ERR(SC_OTHER);
  }
  return tcp_ops()->initialize_socket(priv);
}

void tls_finalize_socket(void *) {}

int32_t tls_setsockopt(void *priv, uint32_t option, const void *value, uint32_t size) {
  ssl_socket *s = tls_of(priv);
  uint8_t byte = *static_cast<const uint8_t *>(value);
  uint32_t version;
  switch (option) {
    case KZM_NET_SO_SSL_PROTOCOL:
      std::memcpy(&version, value, sizeof version);
      if (version != TLS1_2_VERSION && version != TLS1_3_VERSION) {
        log_warning(kModule, "setsockopt(SO_SSL_PROTOCOL): unsupported version %08x", version);
        return NET_ERR(SC_INVAL);
      }
      s->min_version = version;
      return 0;
    case KZM_NET_SO_SSL_SESSION: s->reuse_session = byte != 0; return 0;
    case KZM_NET_SO_SSL_VERIFY_CN: s->verify_cn = byte != 0; return 0;
    case KZM_NET_SO_SSL_VERIFY_TIME: s->verify_time = byte != 0; return 0;
    default: return tcp_ops()->setsockopt(priv, option, value, size);
  }
}

int32_t tls_getsockopt(void *priv, uint32_t option, void *value, uint32_t *size) {
  ssl_socket *s = tls_of(priv);
  uint8_t *byte = static_cast<uint8_t *>(value);
  switch (option) {
    case KZM_NET_SO_SSL_PROTOCOL:
      std::memcpy(value, &s->min_version, sizeof s->min_version);
      *size = sizeof s->min_version;
      return 0;
    case KZM_NET_SO_SSL_SESSION: *byte = s->reuse_session; *size = 1; return 0;
    case KZM_NET_SO_SSL_VERIFY_CN: *byte = s->verify_cn; *size = 1; return 0;
    case KZM_NET_SO_SSL_VERIFY_TIME: *byte = s->verify_time; *size = 1; return 0;
    default: return tcp_ops()->getsockopt(priv, option, value, size);
  }
}

int32_t tls_bind(void *priv, uint32_t address, uint16_t port) {
  return tcp_ops()->bind(priv, address, port);
}

// Client only: there is no server certificate to offer.
int32_t tls_listen(void *, int32_t) { return NET_ERR(SC_OPNOTSUPP); }
int32_t tls_accept(void *, void *, uint32_t *, uint16_t *) { return NET_ERR(SC_OPNOTSUPP); }

bool set_peer_checks(ssl_socket *s) {
  X509_VERIFY_PARAM *param = SSL_get0_param(s->ssl);
  if (!s->verify_time) X509_VERIFY_PARAM_set_flags(param, X509_V_FLAG_NO_CHECK_TIME);
  if (s->hostname[0] && !SSL_set_tlsext_host_name(s->ssl, s->hostname)) return false;
  if (!s->verify_cn) return true;
  if (s->hostname[0]) return SSL_set1_host(s->ssl, s->hostname) == 1;
  return X509_VERIFY_PARAM_set1_ip(param, reinterpret_cast<const unsigned char *>(&s->address),
                                   4) == 1;
}

void resume_session(ssl_socket *s) {
  std::lock_guard<std::mutex> guard(g_shared.lock);
  if (s->reuse_session && g_shared.session && g_shared.session_address == s->address &&
      g_shared.session_port == s->port)
    SSL_set_session(s->ssl, g_shared.session);
}

void keep_session(ssl_socket *s) {
  if (!s->reuse_session) return;
  SSL_SESSION *session = SSL_get1_session(s->ssl);
  if (!session) return;
  std::lock_guard<std::mutex> guard(g_shared.lock);
  if (g_shared.session) SSL_SESSION_free(g_shared.session);
  g_shared.session = session;
  g_shared.session_address = s->address;
  g_shared.session_port = s->port;
}

// Socket I/O for the TLS layer with MSG_NOSIGNAL: a peer that has gone
// must give an error, not end the process.
int bio_write(BIO *bio, const char *data, int size) {
  BIO_clear_retry_flags(bio);
  ssize_t r = send((int)(intptr_t)BIO_get_data(bio), data, (size_t)size, MSG_NOSIGNAL);
  if (r < 0 && (errno == EAGAIN || errno == EINTR)) BIO_set_retry_write(bio);
  return (int)r;
}

int bio_read(BIO *bio, char *data, int size) {
  BIO_clear_retry_flags(bio);
  ssize_t r = recv((int)(intptr_t)BIO_get_data(bio), data, (size_t)size, 0);
  if (r < 0 && (errno == EAGAIN || errno == EINTR)) BIO_set_retry_read(bio);
  return (int)r;
}

long bio_ctrl(BIO *, int command, long, void *) { return command == BIO_CTRL_FLUSH ? 1 : 0; }

BIO_METHOD *make_bio_method() {
  BIO_METHOD *method = BIO_meth_new(BIO_get_new_index() | BIO_TYPE_SOURCE_SINK, "kzm-socket");
  if (!method) return nullptr;
  BIO_meth_set_write(method, bio_write);
  BIO_meth_set_read(method, bio_read);
  BIO_meth_set_ctrl(method, bio_ctrl);
  return method;
}

bool attach_socket(ssl_socket *s) {
  static BIO_METHOD *method = make_bio_method();
  BIO *bio = method ? BIO_new(method) : nullptr;
  if (!bio) return false;
  BIO_set_data(bio, (void *)(intptr_t)s->sys.handle);
  BIO_set_init(bio, 1);
  SSL_set_bio(s->ssl, bio, bio);
  return true;
}

int32_t start_ssl(ssl_socket *s) {
  std::lock_guard<std::mutex> guard(g_shared.lock);
  s->ssl = SSL_new(g_shared.ctx);
  return s->ssl ? 0 : NET_ERR(SC_NOMEM);
}

// Maps a failed TLS call; a refused certificate is logged with its reason.
int32_t tls_error(ssl_socket *s, int result) {
  int kind = SSL_get_error(s->ssl, result);
  if (kind == SSL_ERROR_WANT_READ || kind == SSL_ERROR_WANT_WRITE) return NET_ERR(NET_TIMEOUT);
  if (kind == SSL_ERROR_ZERO_RETURN) return 0;
  if (kind == SSL_ERROR_SYSCALL && errno) {
    ERR_clear_error();
    return net_error_from_os(-errno);
  }
  long verify = SSL_get_verify_result(s->ssl);
  ERR_clear_error();
  if (!s->established && verify != X509_V_OK) {
    log_warning(kModule, "certificate refused: %s", X509_verify_cert_error_string(verify));
    return NET_ERR(SC_ACCES);
  }
  return NET_ERR(SC_PROTO);
}

int32_t handshake(ssl_socket *s) {
  if (s->established) return 0;
  if (!s->ssl) {
    int32_t r = start_ssl(s);
    if (r < 0) return r;
    SSL_set_min_proto_version(s->ssl, (int)s->min_version);
    if (!set_peer_checks(s) || !attach_socket(s)) {
      drop_ssl(s);
      return NET_ERR(SC_INVAL);
    }
    resume_session(s);
  }
  errno = 0;
  int result = SSL_connect(s->ssl);
  if (result != 1) {
    int32_t r = tls_error(s, result);
    if (r != NET_ERR(NET_TIMEOUT)) drop_ssl(s);
    return r < 0 ? r : NET_ERR(SC_PROTO);
  }
  s->established = 1;
  s->connecting = 0;
  keep_session(s);
  return 0;
}

int32_t tls_connect(void *priv, uint32_t address, uint16_t port) {
  ssl_socket *s = tls_of(priv);
  s->address = address;
  s->port = port;
  int32_t r = tcp_ops()->connect(priv, address, port);
  if (r == NET_ERR(SC_INPROGRESS)) s->connecting = 1;
  if (r < 0) return r;
  s->connecting = 1;
  r = handshake(s);
  if (r == NET_ERR(NET_TIMEOUT) && (s->sys.send_word & NET_SYS_NONBLOCK))
    return NET_ERR(SC_INPROGRESS);
  return r;
}

int32_t ready_for_data(ssl_socket *s) {
  if (s->established) return 0;
  if (!s->connecting) return NET_ERR(SC_NOTCONN);
  return handshake(s);
}

int32_t tls_close(void *priv) {
  ssl_socket *s = tls_of(priv);
  if (s->established) SSL_shutdown(s->ssl);
  drop_ssl(s);
  ERR_clear_error();
  return tcp_ops()->close(priv);
}

int32_t tls_shutdown(void *priv, int32_t how) {
  ssl_socket *s = tls_of(priv);
  if (how != 0 && s->established) SSL_shutdown(s->ssl);
  ERR_clear_error();
  return tcp_ops()->shutdown(priv, how);
}

int32_t tls_sendtov(void *priv, const kzm_net_iovec *iov, int32_t count, uint32_t, uint16_t) {
  ssl_socket *s = tls_of(priv);
  int32_t r = ready_for_data(s);
  if (r < 0) return r;
  int32_t total = 0;
  for (int32_t i = 0; i < count; ++i) {
    if (!iov[i].len) continue;
    errno = 0;
    size_t written = 0;
    if (SSL_write_ex(s->ssl, iov[i].base, iov[i].len, &written) != 1) {
      int32_t e = tls_error(s, 0);
      return total ? total : (e < 0 ? e : NET_ERR(SC_PROTO));
    }
    total += (int32_t)written;
  }
  return total;
}

int32_t tls_recvfromv(void *priv, const kzm_net_iovec *iov, int32_t count, uint32_t *address,
                      uint16_t *port) {
  ssl_socket *s = tls_of(priv);
  if (address) *address = s->address;
  if (port) *port = s->port;
  int32_t r = ready_for_data(s);
  if (r < 0) return r;
  int32_t total = 0;
  for (int32_t i = 0; i < count; ++i) {
    if (!iov[i].len) continue;
    if (total && !SSL_pending(s->ssl)) break;
    errno = 0;
    size_t got = 0;
    if (SSL_read_ex(s->ssl, iov[i].base, iov[i].len, &got) != 1)
      return total ? total : tls_error(s, 0);
    total += (int32_t)got;
    if (got < iov[i].len) break;
  }
  return total;
}

// Data already decrypted is reported at once: the handle may stay quiet.
void tls_pollfds_add(void *priv, kzm_net_sys_pollfd *fds, int32_t free, kzm_net_pollfd *record) {
  ssl_socket *s = tls_of(priv);
  tcp_ops()->pollfds_add(priv, fds, free, record);
  if (record && (record->events & KZM_NET_POLL_IN) && s->ssl && SSL_pending(s->ssl) > 0)
    record->revents = KZM_NET_POLL_IN;
}

void tls_pollfds_get(void *priv, kzm_net_pollfd *record, const kzm_net_sys_pollfd *fds) {
  tcp_ops()->pollfds_get(priv, record, fds);
}

int32_t tls_sockpeer(void *priv, int32_t which, uint32_t *address, uint16_t *port) {
  return tcp_ops()->sockpeer(priv, which, address, port);
}

const kzm_net_protocol_ops kTlsOps = {
    tls_initialize_protocol, tls_finalize_protocol, tls_allocate_socket, tls_free_socket,
    tls_initialize_socket,   tls_finalize_socket,   tls_setsockopt,      tls_getsockopt,
    tls_bind,                tls_connect,           tls_listen,          tls_accept,
    tls_close,               tls_shutdown,          tls_sendtov,         tls_recvfromv,
    tls_pollfds_add,         tls_pollfds_get,       tls_sockpeer};

const kzm_net_protocol kTlsProtocol = {&kTlsOps, KZM_NET_PROTOCOL_MAGIC, KZM_NET_PROTOCOL_SSL, 0,
                                       sizeof(ssl_socket)};

}  // namespace

extern "C" {

const kzm_net_protocol *net_ssl_protocol(void) { return &kTlsProtocol; }

int32_t kzm_net_ssl_set_hostname(int32_t fd, const char *hostname) {
  net_socket *sock = net_socket_lookup("ssl_set_hostname", fd);
  if (!sock) return NET_ERR(SC_BADF);
  if (!hostname || sock->protocol->protocol.id != KZM_NET_PROTOCOL_SSL) return NET_ERR(SC_INVAL);
  ssl_socket *s = tls_of(sock->priv);
  if (std::strlen(hostname) >= sizeof s->hostname) return NET_ERR(SC_INVAL);
  std::strcpy(s->hostname, hostname);
  return 0;
}

}  // extern "C"
