// TLS protocol against a loopback server run with OpenSSL directly, with
// certificates made here.
#include <arpa/inet.h>
#include <csignal>
#include <pthread.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <string>
#include <thread>

#include "net/net-fixture.h"
#include "net/net.h"
#include "support/kzm-test-folder.h"

namespace {

// The code Connect returns when the client rejects the server's certificate.
constexpr int32_t kRefused = KZM_ERROR(KZM_EMOD_NET, KZM_SC_ACCES);

// Owns both OpenSSL objects and frees them at scope end. Pass it by reference, since a copy would
// free the same pointers again.
struct identity {
  EVP_PKEY *key = nullptr;
  X509 *cert = nullptr;
  ~identity() {
    X509_free(cert);
    EVP_PKEY_free(key);
  }
};

void add_extension(X509 *cert, int nid, const char *value) {
  X509V3_CTX ctx;
  // The certificate is given as both issuer and subject because it signs itself.
  X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
  X509_EXTENSION *ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
  ASSERT_NE(ext, nullptr);
  // Position -1 appends. OpenSSL adds a copy, so the local extension still has to be freed.
  X509_add_ext(cert, ext, -1);
  X509_EXTENSION_free(ext);
}

// Self-signed certificate for "localhost" and 127.0.0.1.
void make_identity(identity *id, long not_before_days = -1, long not_after_days = 30) {
  id->key = EVP_EC_gen("P-256");
  ASSERT_NE(id->key, nullptr);
  id->cert = X509_new();
  // X.509 versions count from zero, so 2 means version 3, the one that allows extensions.
  X509_set_version(id->cert, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(id->cert), std::rand() & 0x7fffffff);
  // Offsets are in days from now: the defaults give a certificate valid since yesterday and for 30
  // more days, while -30 and -1 give one that ran out 86400 seconds ago.
  X509_gmtime_adj(X509_getm_notBefore(id->cert), not_before_days * 86400L);
  X509_gmtime_adj(X509_getm_notAfter(id->cert), not_after_days * 86400L);
  X509_set_pubkey(id->cert, id->key);
  X509_NAME *name = X509_get_subject_name(id->cert);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char *>("localhost"), -1, -1, 0);
  // Issuer equal to subject, together with CA:TRUE below, lets the certificate act as its own
  // trust anchor.
  X509_set_issuer_name(id->cert, name);
  add_extension(id->cert, NID_basic_constraints, "critical,CA:TRUE");
  add_extension(id->cert, NID_subject_alt_name, "DNS:localhost,IP:127.0.0.1");
  // Signing comes last because the signature covers every field set above. The call returns the
  // signature length, hence the check for more than 0.
  ASSERT_GT(X509_sign(id->cert, id->key, EVP_sha256()), 0);
}

// Writes the certificate without its key; the caller has to remove the file at the returned path.
std::string write_pem(const identity &id, const char *tag) {
  std::string path = kzm_test::program_folder().file(std::string("net-ssl-test-") + tag + ".pem");
  FILE *file = std::fopen(path.c_str(), "w");
  PEM_write_X509(file, id.cert);
  std::fclose(file);
  return path;
}

// Accepts one TLS client, echoes what it reads until the client closes.
class TlsServer {
 public:
  // Binding and listening are finished before the constructor returns, so a client may connect at
  // once even if the thread has not reached accept. The thread starts last because it uses the
  // context and listener set up here.
  TlsServer(const identity &id, const std::string &greeting) : greeting_(greeting) {
    ctx_ = SSL_CTX_new(TLS_server_method());
    SSL_CTX_use_certificate(ctx_, id.cert);
    SSL_CTX_use_PrivateKey(ctx_, id.key);
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(listener_, (sockaddr *)&sa, sizeof sa);
    listen(listener_, 4);
    socklen_t length = sizeof sa;
    getsockname(listener_, (sockaddr *)&sa, &length);
    port_ = ntohs(sa.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }
  ~TlsServer() {
    // The join must precede the cleanup, as the thread still uses both objects. It waits for Serve
    // to finish, so a test that creates a server must also connect to it, or this blocks in
    // accept.
    thread_.join();
    close(listener_);
    SSL_CTX_free(ctx_);
  }
  uint16_t port() const { return port_; }

 private:
  void Serve() {
    // The client may hang up at any time; only this thread must not die of it.
    sigset_t pipe;
    sigemptyset(&pipe);
    // With the signal blocked, writing to a closed connection returns an error instead of ending
    // the test process.
    sigaddset(&pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
    int fd = accept(listener_, nullptr, nullptr);
    if (fd < 0) return;
    // Limits each wait for data to 10 seconds, so a silent client cannot hold up the join for
    // ever.
    timeval limit = {10, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    SSL *ssl = SSL_new(ctx_);
    SSL_set_fd(ssl, fd);
    // A failed handshake, as when the client refuses the certificate, skips the greeting and goes
    // straight to the cleanup.
    if (SSL_accept(ssl) == 1) {
      SSL_write(ssl, greeting_.data(), (int)greeting_.size());
      char buffer[256];
      int n;
      while ((n = SSL_read(ssl, buffer, sizeof buffer)) > 0) SSL_write(ssl, buffer, n);
    }
    SSL_free(ssl);
    close(fd);
  }

  std::string greeting_;
  SSL_CTX *ctx_;
  int listener_;
  uint16_t port_;
  std::thread thread_;
};

// Never asks for more than is still missing, so later bytes stay for the next call. On an error or
// end of stream it returns the shorter text, which then fails the caller's comparison.
std::string recv_exactly(int32_t fd, size_t size) {
  std::string text;
  char buffer[64];
  while (text.size() < size) {
    int32_t r = kzm_net_recv(fd, buffer, (uint32_t)std::min(sizeof buffer, size - text.size()));
    if (r <= 0) break;
    text.append(buffer, (size_t)r);
  }
  return text;
}

class NetTlsTest : public NetTest {
 protected:
  void BootTrusting(const identity &id) {
    trust_path_ = write_pem(id, "trust");
    // The path is put into the configuration before BootNet runs, so a test must call this instead
    // of BootNet.
    std::snprintf(config_net_.ssl_ca_file, sizeof config_net_.ssl_ca_file, "%s",
                  trust_path_.c_str());
    BootNet();
  }
  void TearDown() override {
    if (!trust_path_.empty()) std::remove(trust_path_.c_str());
    NetTest::TearDown();
  }
  // Returns a positive descriptor that the caller closes, or the negative connect error after
  // closing the socket itself.
  int32_t Connect(const TlsServer &server, const char *hostname = nullptr) {
    int32_t fd = kzm_net_socket(KZM_NET_PROTOCOL_SSL);
    EXPECT_GT(fd, 0);
    uint64_t timeout = 10000;
    kzm_net_setsockopt(fd, KZM_NET_SO_RCVTIMEO, &timeout, 8);
    if (hostname) {
      EXPECT_EQ(kzm_net_ssl_set_hostname(fd, hostname), 0);
    }
    int32_t r = kzm_net_connect(fd, loopback(), server.port());
    if (r < 0) {
      kzm_net_close(fd);
      return r;
    }
    return fd;
  }

  std::string trust_path_;
};

}  // namespace

TEST_F(NetTlsTest, TrustedServerRoundTrip) {
  identity id;
  make_identity(&id);
  BootTrusting(id);
  // The certificate covers both the address and "localhost", so it must pass with and without a
  // host name. Each round needs a new server, as one serves a single client.
  for (const char *hostname : {(const char *)nullptr, "localhost"}) {
    TlsServer server(id, "hello");
    int32_t fd = Connect(server, hostname);
    ASSERT_GT(fd, 0) << std::hex << fd;
    EXPECT_EQ(recv_exactly(fd, 5), "hello");
    char head[] = "ping ", tail[] = "pong";
    kzm_net_iovec iov[] = {{head, 5, 0}, {tail, 4, 0}};
    EXPECT_EQ(kzm_net_sendv(fd, iov, 2), 9);
    EXPECT_EQ(recv_exactly(fd, 9), "ping pong");
    // The close ends the server's read loop, which lets its destructor join at the end of the
    // round.
    EXPECT_EQ(kzm_net_close(fd), 0);
  }
}

TEST_F(NetTlsTest, DecryptedDataIsReportedByPollAtOnce) {
  identity id;
  make_identity(&id);
  BootTrusting(id);
  TlsServer server(id, "0123456789");
  int32_t fd = Connect(server);
  ASSERT_GT(fd, 0);
  // The greeting is sent by one write, so its 10 bytes are decrypted together and 6 remain inside
  // the TLS layer after this read.
  EXPECT_EQ(recv_exactly(fd, 4), "0123");
  kzm_net_pollfd record = {fd, KZM_NET_POLL_IN, 0, 0};
  // Waits without limit. The server sends nothing more by itself, so a poll that watched only the
  // host socket would hang here.
  EXPECT_EQ(kzm_net_poll(&record, 1, -1), 1);
  EXPECT_EQ(record.revents, KZM_NET_POLL_IN);
  EXPECT_EQ(recv_exactly(fd, 6), "456789");
  kzm_net_close(fd);
}

TEST_F(NetTlsTest, UntrustedOrMisnamedServerIsRefused) {
  identity trusted, other;
  make_identity(&trusted);
  // Carries the same names as the trusted identity but another key, so only the chain check can
  // tell them apart.
  make_identity(&other);
  BootTrusting(trusted);
  {
    TlsServer server(other, "x");
    EXPECT_EQ(Connect(server), kRefused);
    EXPECT_TRUE(Logged("certificate refused"));
  }
  {
    TlsServer server(trusted, "x");
    // The chain is good here; the host name alone causes the refusal.
    EXPECT_EQ(Connect(server, "elsewhere.example"), kRefused);
  }
  {
    // The name check can be turned off by the caller; the chain check cannot.
    TlsServer server(trusted, "x");
    int32_t fd = kzm_net_socket(KZM_NET_PROTOCOL_SSL);
    // Switched off before the connect, because the handshake that checks the certificate runs
    // inside it. The same wrong name is then accepted.
    uint8_t off = 0;
    ASSERT_EQ(kzm_net_setsockopt(fd, KZM_NET_SO_SSL_VERIFY_CN, &off, 1), 0);
    ASSERT_EQ(kzm_net_ssl_set_hostname(fd, "elsewhere.example"), 0);
    EXPECT_EQ(kzm_net_connect(fd, loopback(), server.port()), 0);
    kzm_net_close(fd);
  }
}

TEST_F(NetTlsTest, ExpiredCertificateAndTimeCheck) {
  identity expired;
  // The expired certificate is also the trusted one, which leaves its dates as the only ground for
  // refusal.
  make_identity(&expired, -30, -1);
  BootTrusting(expired);
  {
    TlsServer server(expired, "x");
    EXPECT_EQ(Connect(server), kRefused);
  }
  TlsServer server(expired, "x");
  int32_t fd = kzm_net_socket(KZM_NET_PROTOCOL_SSL);
  uint8_t off = 0;
  ASSERT_EQ(kzm_net_setsockopt(fd, KZM_NET_SO_SSL_VERIFY_TIME, &off, 1), 0);
  EXPECT_EQ(kzm_net_connect(fd, loopback(), server.port()), 0);
  kzm_net_close(fd);
}

TEST_F(NetTlsTest, TlsOptions) {
  identity id;
  make_identity(&id);
  BootTrusting(id);
  int32_t fd = kzm_net_socket(KZM_NET_PROTOCOL_SSL);
  uint32_t version = 0x0304, size = 4;
  EXPECT_EQ(kzm_net_setsockopt(fd, KZM_NET_SO_SSL_PROTOCOL, &version, 4), 0);
  // The refused value must not replace the stored one. Since version now holds 0x0301, reading
  // 0x0304 proves that the call wrote it.
  version = 0x0301;
  EXPECT_EQ(kzm_net_setsockopt(fd, KZM_NET_SO_SSL_PROTOCOL, &version, 4), kNetInval);
  EXPECT_EQ(kzm_net_getsockopt(fd, KZM_NET_SO_SSL_PROTOCOL, &version, &size), 0);
  EXPECT_EQ(version, 0x0304u);
  for (uint32_t option : {KZM_NET_SO_SSL_SESSION, KZM_NET_SO_SSL_VERIFY_CN,
                          KZM_NET_SO_SSL_VERIFY_TIME}) {
    uint8_t flag = 0;
    size = 1;
    EXPECT_EQ(kzm_net_setsockopt(fd, option, &flag, 1), 0);
    // Overwritten with 9 so that the 0 read back cannot be left over from the set.
    flag = 9;
    EXPECT_EQ(kzm_net_getsockopt(fd, option, &flag, &size), 0);
    EXPECT_EQ(flag, 0) << option;
  }
  // TCP options pass through; listening is refused (client only).
  uint8_t on = 1;
  EXPECT_EQ(kzm_net_setsockopt(fd, KZM_NET_SO_TCP_NODELAY, &on, 1), 0);
  EXPECT_EQ(kzm_net_listen(fd, 1), KZM_ERROR(KZM_EMOD_NET, KZM_SC_OPNOTSUPP));
  // A 300-character name is too long and must be refused as an invalid argument.
  EXPECT_EQ(kzm_net_ssl_set_hostname(fd, std::string(300, 'a').c_str()), kNetInval);
  kzm_net_close(fd);
  int32_t tcp = kzm_net_socket(KZM_NET_PROTOCOL_TCP);
  EXPECT_EQ(kzm_net_ssl_set_hostname(tcp, "localhost"), kNetInval);
  kzm_net_close(tcp);
}

TEST_F(NetTlsTest, NonBlockingConnectFinishesTheHandshakeLater) {
  identity id;
  make_identity(&id);
  BootTrusting(id);
  TlsServer server(id, "late");
  int32_t fd = kzm_net_socket(KZM_NET_PROTOCOL_SSL);
  uint8_t on = 1;
  ASSERT_EQ(kzm_net_setsockopt(fd, KZM_NET_SO_NONBLOCK, &on, 1), 0);
  int32_t r = kzm_net_connect(fd, loopback(), server.port());
  // Either result is valid, depending on whether the connection was ready before the call
  // returned.
  EXPECT_TRUE(r == 0 || r == kNetInProgress) << std::hex << r;
  kzm_net_pollfd connected = {fd, KZM_NET_POLL_CONNECT, 0, 0};
  ASSERT_EQ(kzm_net_poll(&connected, 1, 5000), 1);
  EXPECT_EQ(connected.error, 0);
  // Each receive drives the handshake on as far as the peer's answers allow.
  std::string text;
  char buffer[8];
  // Bounds the wait to 100 rounds of at most 100 ms polling each, about 10 seconds, should the
  // greeting never arrive.
  for (int i = 0; i < 100 && text.size() < 4; ++i) {
    r = kzm_net_recv(fd, buffer, sizeof buffer);
    if (r > 0) text.append(buffer, (size_t)r);
    else ASSERT_EQ(r, kNetTimeout) << std::hex << r;
    kzm_net_pollfd readable = {fd, KZM_NET_POLL_IN, 0, 0};
    // The result is ignored on purpose: ready or not, the next round's receive has to run to move
    // the handshake on.
    kzm_net_poll(&readable, 1, 100);
  }
  EXPECT_EQ(text, "late");
  kzm_net_close(fd);
}
