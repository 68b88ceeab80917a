// The RPC layer booted on the platform core, with a scripted peer serving
// the service "svc" and a test module "sidmgr" whose methods cover the
// wire forms.
#ifndef OV3_TESTS_TRANSPORT_FIXTURE_H
#define OV3_TESTS_TRANSPORT_FIXTURE_H

#include <atomic>
#include <cstring>
#include <memory>
#include <string>

#include "ov3-core.h"
#include "ov3-fixture.h"
#include "servurl.h"
#include "test-peer.h"
#include "wtrp.h"

namespace ov3test {

constexpr char kModel[] = "QKS:J:A:A:2024010100";

struct CallData {
  std::string name = "a b/c";
  int32_t count = 5;
  bool big = false;      // a document that shrinks under LZ77
  bool noise = false;    // a document that does not
  bool init_ok = true;
  bool receive_ok = true;
  std::string received;  // the answer child's name
  std::atomic<int> answers{0};
  uint64_t last_status = 0;
};

inline uint8_t init_call(void *user, void *) { return static_cast<CallData *>(user)->init_ok; }

inline uint8_t send_call(void *user, property_node node) {
  auto *data = static_cast<CallData *>(user);
  property_node_create(nullptr, node, PROP_TYPE_STR, "a/name", data->name.c_str());
  property_node_create(nullptr, node, PROP_TYPE_S32, "a/count", data->count);
  if (data->noise) {
    std::string text;
    uint32_t x = 12345;
    for (int i = 0; i < 900; ++i) text += (char)('!' + (x = x * 1103515245 + 12345) % 90);
    property_node_create(nullptr, node, PROP_TYPE_STR, "a/noise", text.c_str());
  }
  if (data->big)
    for (int i = 0; i < 15; ++i)
      property_node_create(nullptr, node, PROP_TYPE_STR, "a/filler", "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx");
  return 1;
}

inline uint8_t receive_call(void *user, property_node node) {
  char name[64] = "";
  property_node_name(node, name, sizeof name);
  static_cast<CallData *>(user)->received = name;
  return static_cast<CallData *>(user)->receive_ok;
}

inline void count_answer(void *user, uint64_t status, void *, wtrp_call *) {
  auto *data = static_cast<CallData *>(user);
  data->last_status = status;
  data->answers++;
}

inline const wtrp_query_arg kQueryArgs[] = {
    {"name", "a/name", 0}, {"count", "a/count", 0}, {"opt", "a/optional", 1}, {nullptr, nullptr, 0}};
inline const wtrp_query_arg kMissingArgs[] = {{"need", "a/absent", 0}, {nullptr, nullptr, 0}};

inline const wtrp_methods kMethods[] = {
    {"open", init_call, send_call, receive_call, WTRP_METHOD_POST, 0, 1, 0, 0, 1, nullptr},
    {"secure", init_call, send_call, receive_call, WTRP_METHOD_POST, 1, 1, 0, 0, 1, nullptr},
    {"query", init_call, send_call, receive_call, WTRP_METHOD_QUERY, 0, 0, 0, 0, 0, kQueryArgs},
    {"missing", init_call, send_call, receive_call, WTRP_METHOD_QUERY, 0, 0, 0, 0, 0, kMissingArgs},
    {"xmlcall", init_call, send_call, receive_call, WTRP_METHOD_POST, 0, 1, 0, 0, 0, nullptr},
    {"plaincall", init_call, send_call, receive_call, WTRP_METHOD_POST, 1, 1, 0, 0, 0, nullptr},
    {"tls", init_call, send_call, receive_call, WTRP_METHOD_POST, 0, 0, 1, 0, 0, nullptr},
    {nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0, 0, 0, nullptr}};

struct TransportSettings {
  bool url_slash = false;
  bool http11 = false;
  bool wtrp11 = false;
  bool ssl = false;
};

class TransportTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    BootCore();
    ov3_option_set(OV3_OPT_SERVICE, 1);
    debug_ = std::make_unique<Document>(
        "<debug><text_xml __type=\"str\">sidmgr.xmlcall</text_xml>"
        "<plain __type=\"str\">sidmgr.plaincall</plain></debug>");
    wtrp_module_boot(debug_->Node("/debug"));
    peer_ = std::make_unique<TestPeer>();
  }

  void TearDown() override {
    for (wtrp_context *ctx : contexts_) wtrp_dispose(ctx);
    peer_.reset();
    if (started_) {
      servurl_finish();
      wtrp_finish();
    }
    wtrp_module_finish();
    ov3_option_clear_all();
    CoreTest::TearDown();
  }

  // The RPC layer with these settings; "svc" goes to the peer's path.
  void Start(const TransportSettings &s = {}, const std::string &path = "/svc/") {
    StartLayer(s);
    ASSERT_EQ(wtrp_module_add_ex("sidmgr", "svc", nullptr, kMethods, 0, 0), 0);
    Route("svc", peer_->Url(path));
  }

  // The RPC layer without modules.
  void StartLayer(const TransportSettings &s = {}) {
    wtrp_init("127.0.0.1", s.url_slash, s.ssl, s.http11, s.wtrp11, "TESTTAG1", 0, 5704, 1);
    servurl_boot(peer_->Url("/service/services/services/").c_str(), 8);
    started_ = true;
  }

  void Route(const std::string &service, const std::string &url) {
    servurl_reset_back();
    ASSERT_EQ(servurl_set(service.c_str(), url.c_str()), 1);
    servurl_swap();
  }

  wtrp_context *Context(uint32_t nr_meta = 0, uint32_t sz_meta = 0) {
    wtrp_context *ctx = wtrp_new(4096, "ascii", "0123456789ABCDEF", kModel, nullptr, nr_meta, sz_meta);
    contexts_.push_back(ctx);
    return ctx;
  }

  wtrp_status Call(wtrp_context *ctx, const char *name, CallData *data, int32_t *rc = nullptr) {
    wtrp_status st{};
    int32_t result = wtrp_apply_wait(ctx, name, nullptr, data, &st, nullptr);
    if (rc) *rc = result;
    return st;
  }

  std::unique_ptr<Document> debug_;
  std::unique_ptr<TestPeer> peer_;
  std::vector<wtrp_context *> contexts_;
  bool started_ = false;
};

}  // namespace ov3test

#endif
