// The e-money module against the scripted peer, with test clocks 0 and 1.
#ifndef OV3_TESTS_OVCOIN_FIXTURE_H
#define OV3_TESTS_OVCOIN_FIXTURE_H

#include <atomic>
#include <string>

#include "kzm-time.h"
#include "ovcoin.h"
#include "time/time-boot.h"
#include "wtrp/transport-fixture.h"

namespace ov3test {

inline std::atomic<uint64_t> g_ovcoin_now{1700000000123ull};
inline uint64_t ovcoin_clock() { return g_ovcoin_now.load(); }

class OvcoinBodyTest : public TransportTest {
 protected:
  void SetUp() override {
    TransportTest::SetUp();
    kzm_time_set_clock_func(0, ovcoin_clock);
    kzm_time_set_clock_func(1, ovcoin_clock);
    g_ovcoin_now = 1700000000123ull;
    StartLayer();
    ASSERT_EQ(ov3_ovcoin_module_add(), 0);
    Route("ovcoin", peer_->Url("/svc/"));
    ctx_ = wtrp_new(1 << 16, "ascii", "0123456789ABCDEF", kModel, nullptr, 0, 0);
    contexts_.push_back(ctx_);
  }
  void TearDown() override {
    TransportTest::TearDown();
    kzm_time_set_clock_func(0, nullptr);
    kzm_time_set_clock_func(1, nullptr);
  }
  wtrp_status Apply(const char *name, void *work, const void *args) {
    wtrp_status st{};
    EXPECT_EQ(wtrp_apply_wait(ctx_, name, nullptr, work, &st, const_cast<void *>(args)), 0);
    return st;
  }
  void Answer(const char *call, const std::string &children) {
    peer_->Script(call, {.document = "<response><ovcoin status=\"0\">" + children + "</ovcoin></response>"});
  }
  std::string LastRequest() { return peer_->Requests().back().document; }
  wtrp_context *ctx_ = nullptr;
};

inline std::string S32(const char *name, int32_t v) {
  return "<" + std::string(name) + " __type=\"s32\">" + std::to_string(v) + "</" + name + ">";
}
inline std::string Str(const char *name, const std::string &v) {
  return "<" + std::string(name) + " __type=\"str\">" + v + "</" + name + ">";
}
inline std::string U8(const char *name, int v) {
  return "<" + std::string(name) + " __type=\"u8\">" + std::to_string(v) + "</" + name + ">";
}
// An s32 array of n values 1, 2, ...
inline std::string Items(const char *name, int n) {
  std::string values;
  for (int i = 1; i <= n; ++i) values += (i > 1 ? " " : "") + std::to_string(i);
  return "<" + std::string(name) + " __type=\"s32\" __count=\"" + std::to_string(n) + "\">" + values + "</" + name +
         ">";
}

}  // namespace ov3test

#endif
