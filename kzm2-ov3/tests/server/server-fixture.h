// The local RPC server on an ephemeral port with a message module "echo",
// reached by the library's own client and by a raw socket client.
#ifndef OV3_TESTS_SERVER_FIXTURE_H
#define OV3_TESTS_SERVER_FIXTURE_H

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <string>

#include "kzm-std.h"
#include "server.h"
#include "wtrp/transport-fixture.h"

namespace ov3test {

inline std::atomic<int16_t> g_handler_status{0};
inline std::atomic<int> g_handler_calls{0};
// While set, handlers wait: a request stays with its worker.
inline std::atomic<bool> g_handler_hold{false};

struct EchoData {
  std::string name = "ping";
  std::string reply;
};

inline uint8_t echo_init(void *, void *) { return 1; }
inline uint8_t echo_send(void *user, property_node node) {
  property_node_create(nullptr, node, PROP_TYPE_STR, "a/name", static_cast<EchoData *>(user)->name.c_str());
  return 1;
}
inline uint8_t echo_receive(void *user, property_node node) {
  char text[512] = "";
  property_node found = property_search(nullptr, node, "reply");
  if (found) property_node_read(found, PROP_TYPE_STR, text, sizeof text);
  static_cast<EchoData *>(user)->reply = text;
  return 1;
}
// Answers "reply" = "echo:" and the request's "a/name".
inline int16_t echo_handler(property_node request, property_node answer) {
  g_handler_calls++;
  while (g_handler_hold.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  char name[512] = "";
  property_node found = property_search(nullptr, request, "a/name");
  if (found) property_node_read(found, PROP_TYPE_STR, name, sizeof name);
  std::string reply = std::string("echo:") + name;
  property_node_create(nullptr, answer, PROP_TYPE_STR, "reply", reply.c_str());
  return g_handler_status.load();
}

inline const wtrp_message_methods kEchoMethods[] = {
    {"hello", echo_init, echo_send, echo_receive, echo_handler, 0, 0, 1},
    {"packed", echo_init, echo_send, echo_receive, echo_handler, 0, 1, 1},
    {"secret", echo_init, echo_send, echo_receive, echo_handler, 1, 1, 1},
    {"level2", echo_init, echo_send, echo_receive, echo_handler, 2, 0, 1},
    {"nohandler", echo_init, echo_send, echo_receive, nullptr, 0, 0, 1},
    {nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0, 0}};

// A test cipher of level 2: XOR with the id's first byte.
struct xor_ctx {
  uint8_t key;
};
inline void *xor_create(uint32_t) { return new xor_ctx{0}; }
inline void xor_destroy(void *ctx) { delete static_cast<xor_ctx *>(ctx); }
inline int32_t xor_make_id(void *ctx, char *text, int32_t size) {
  static_cast<xor_ctx *>(ctx)->key = 'k';
  return std_strlcpy(text, "key2", size), 4;
}
inline int32_t xor_set_id(void *ctx, const char *text, int32_t length) {
  if (length < 1) return -1;
  static_cast<xor_ctx *>(ctx)->key = (uint8_t)text[0];
  return 0;
}
inline void xor_apply(void *ctx, const void *in, void *out, int32_t length) {
  for (int32_t i = 0; i < length; ++i)
    static_cast<uint8_t *>(out)[i] = static_cast<const uint8_t *>(in)[i] ^ static_cast<xor_ctx *>(ctx)->key;
}
inline const wtrp_crypt_ops kXorCipher = {xor_create, xor_destroy, xor_make_id, xor_set_id, xor_apply, xor_apply};

// A plain socket connected to 127.0.0.1:port; -1 when refused.
inline int ConnectLoopback(uint16_t port) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(port);
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(fd, reinterpret_cast<sockaddr *>(&to), sizeof to) == 0) return fd;
  close(fd);
  return -1;
}

// One raw exchange: connects, sends request, optionally half-closes, and
// reads until the server closes. "" when nothing came back.
inline std::string RawExchange(uint16_t port, const std::string &request, bool half_close = true) {
  int fd = ConnectLoopback(port);
  if (fd < 0) return "connect failed";
  for (size_t at = 0; at < request.size();) {
    ssize_t n = send(fd, request.data() + at, request.size() - at, MSG_NOSIGNAL);
    if (n <= 0) break;
    at += (size_t)n;
  }
  if (half_close) shutdown(fd, SHUT_WR);
  std::string answer;
  char chunk[4096];
  ssize_t n;
  while ((n = recv(fd, chunk, sizeof chunk, 0)) > 0) answer.append(chunk, (size_t)n);
  close(fd);
  return answer;
}

inline std::string CallXml(const std::string &module, const std::string &method, const std::string &model = kModel) {
  return "<?xml version=\"1.0\"?><call model=\"" + model + "\" srcid=\"0123456789ABCDEF\"><" + module +
         " method=\"" + method + "\"><a><name __type=\"str\">raw</name></a></" + module + "></call>";
}

inline std::string Post(const std::string &body, const std::string &headers = "User-Agent: ORVAMO.WTRP/1.0\r\n") {
  return "POST /echo HTTP/1.0\r\n" + headers + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

class ServerTest : public TransportTest {
 protected:
  void SetUp() override {
    TransportTest::SetUp();
    g_handler_status = 0;
    g_handler_calls = 0;
  }
  void TearDown() override {
    if (server_) ov3_server_destroy(server_);
    TransportTest::TearDown();
  }
  // The layer (wtrp11 as asked), the echo module and a server with these
  // extra "server" keys.
  void StartServer(const std::string &keys = "", const TransportSettings &s = {}) {
    StartLayer(s);
    std_setenv("/env/profile/soft_id_code", kModel);
    ASSERT_EQ(wtrp_message_module_add("echo", kEchoMethods, "-"), 0);
    server_config_ = std::make_unique<Document>(
        "<ov3><server><port __type=\"u16\">0</port><ssl __type=\"bool\">0</ssl>" + keys + "</server></ov3>");
    server_ = ov3_server_create(server_config_->Node("/ov3"));
    ASSERT_NE(server_, nullptr);
    port_ = ov3_server_port(server_);
    url_ = "http://127.0.0.1:" + std::to_string(port_) + "/";
  }

 public:
  const std::string &url() const { return url_; }

 protected:
  std::unique_ptr<Document> server_config_;
  ov3_server *server_ = nullptr;
  uint16_t port_ = 0;
  std::string url_;
};

}  // namespace ov3test

#endif
