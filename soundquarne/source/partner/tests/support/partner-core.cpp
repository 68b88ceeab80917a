#include "support/partner-core.h"

#include <gtest/gtest.h>

namespace partner_test {

namespace {

kzm_test::booted_core *g_core = nullptr;

class CoreBoot : public ::testing::Environment {
 public:
  void SetUp() override { g_core = new kzm_test::booted_core(32u << 20); }
  void TearDown() override {
    delete g_core;
    g_core = nullptr;
  }
};

::testing::Environment *const g_boot = ::testing::AddGlobalTestEnvironment(new CoreBoot);

}  // namespace

kzm_test::booted_core &Core() { return *g_core; }

int CountLogged(const std::string &text) {
  std::string logged = g_core->logged();
  int count = 0;
  for (size_t at = logged.find(text); at != std::string::npos; at = logged.find(text, at + 1)) ++count;
  return count;
}

}  // namespace partner_test
