// Signed calls: the request document travels inside an "esign.request"
// document made by the e-sign module, and the answer comes back through it.
#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "kzm-thread.h"

#include "transport-fixture.h"

namespace ov3test {
namespace {

struct EsignLog {
  int created = 0;
  std::atomic<int> released{0};
  std::string inner;  // the wrapped request document as the sender saw it
};
EsignLog g_esign;

int32_t esign_context(intptr_t release, void **ctx) {
  if (release) {
    g_esign.released++;
    *ctx = nullptr;
    return 0;
  }
  g_esign.created++;
  *ctx = &g_esign;
  return 0;
}

uint8_t esign_send(void *ctx, property_node node, const void *inner, int32_t length) {
  static_cast<EsignLog *>(ctx)->inner.assign(static_cast<const char *>(inner), (size_t)length);
  return property_node_create(nullptr, node, PROP_TYPE_STR, "signed", "yes") != nullptr;
}

// The inner answer the service would have signed.
uint8_t esign_receive(void *, property_node, void *out, int32_t size, int32_t *length) {
  static const char kInner[] = "<response><sidmgr status=\"0\"/></response>";
  if (size < (int32_t)sizeof kInner) return 0;
  std::memcpy(out, kInner, sizeof kInner - 1);
  *length = (int32_t)sizeof kInner - 1;
  return 1;
}

template <typename To, typename From>
To function_cast(From fn) {
  return reinterpret_cast<To>(reinterpret_cast<void (*)(void)>(fn));
}

class EsignTest : public TransportTest {};

TEST_F(EsignTest, SignedCallTravelsInsideTheEsignDocument) {
  Start();
  const wtrp_methods esign[] = {
      {"request", function_cast<wtrp_init_func>(esign_context), function_cast<wtrp_send_func>(esign_send),
       function_cast<wtrp_recv_func>(esign_receive), WTRP_METHOD_POST, 0, 0, 0, 0, 0, nullptr},
      {nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0, 0, 0, nullptr}};
  const wtrp_methods signed_rows[] = {
      {"open", init_call, send_call, receive_call, WTRP_METHOD_POST, 0, 0, 0, 1, 0, nullptr},
      {nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0, 0, 0, nullptr}};
  ASSERT_EQ(wtrp_module_add("esign", "svc", nullptr, esign), 0);
  ASSERT_EQ(wtrp_module_add("card", "svc", nullptr, signed_rows), 0);
  servurl_reset_back();
  servurl_set("esign", peer_->Url("/sign/").c_str());
  servurl_swap();
  g_esign.created = 0;
  g_esign.released = 0;
  g_esign.inner.clear();
  CallData data;
  wtrp_status st = Call(Context(), "card.open", &data);
  EXPECT_EQ(st.status, 0);
  EXPECT_EQ(data.received, "sidmgr");  // the inner answer reached the method's receiver
  EXPECT_EQ(g_esign.created, 1);
  // The context goes back after the answer callback has run.
  for (int i = 0; i < 6000 && g_esign.released.load() < 1; ++i) kzm_thread_delay(5);
  EXPECT_EQ(g_esign.released.load(), 1);
  EXPECT_NE(g_esign.inner.find("method=\"open\""), std::string::npos) << g_esign.inner;
  PeerRequest r = peer_->Requests().at(0);
  EXPECT_EQ(r.call, "esign.request");
  EXPECT_EQ(r.target, std::string("/sign/?model=") + kModel + "&f=esign.request");
  EXPECT_NE(r.document.find("yes"), std::string::npos);
  // Nobody may call the e-sign method itself.
  EXPECT_EQ(wtrp_apply(Context(), "esign.request", nullptr, &data, nullptr, nullptr, nullptr), WTRP_E_NO_METHOD);
}

}  // namespace
}  // namespace ov3test
