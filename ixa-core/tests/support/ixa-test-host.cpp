/*
 * Gives tests one process-wide host whose heap callbacks keep a map of live blocks, and ties the
 * player's lifetime to a single test. A global gtest environment boots the platform core first;
 * SetUp then resets the host, fills its block, starts the player and installs the log hooks.
 * TearDown terminates the player if the test has not, then expects the map to be empty. Heap
 * callbacks find the host through their user pointer, while log hooks have none and go through
 * get().
 */
#include "ixa-test-host.h"

#include <stdlib.h>
#include <string.h>

#include "kzm-boot.h"
#include "kzm-log.h"

IxaHost &IxaHost::get() {
  static IxaHost host;
  return host;
}

void *IxaHost::host_malloc(void *user, size_t size) {
  auto *self = static_cast<IxaHost *>(user);
  // One-shot failure: the flag clears itself, so the following request succeeds again.
  if (self->fail_next_malloc) {
    self->fail_next_malloc = false;
    return nullptr;
  }
  void *p = malloc(size);
  if (p) {
    self->live_[p] = size;
    self->allocations_++;
  }
  return p;
}

void *IxaHost::host_realloc(void *user, void *block, size_t size) {
  auto *self = static_cast<IxaHost *>(user);
  // Returns before touching the map, because after a failed realloc the old block is still live.
  if (self->fail_next_realloc) {
    self->fail_next_realloc = false;
    return nullptr;
  }
  void *p = realloc(block, size);
  if (p) {
    // Erase comes before insert: when realloc grows in place both addresses are equal, and the
    // other order would drop the live entry.
    self->live_.erase(block);
    self->live_[p] = size;
  }
  return p;
}

void IxaHost::host_free(void *user, void *block) {
  auto *self = static_cast<IxaHost *>(user);
  if (block) self->live_.erase(block);
  free(block);
}

// The callback signature carries no level, so the level is baked in as a template argument, giving
// one function per level.
template <int Level>
void IxaHost::hook(const char *module, const char *text) {
  IxaHost &host = get();
  host.reports.push_back({Level, module ? module : "", text ? text : ""});
  if (!host.on_report) return;
  IxaReport kept = host.reports.back();  // the callback may log again
  host.on_report(kept);
}

ixa_render_params IxaHost::params() {
  ixa_render_params p = {};
  p.heap_user = this;
  p.malloc_cb = host_malloc;
  p.realloc_cb = host_realloc;
  p.free_cb = host_free;
  return p;
}

void IxaHost::install_hooks() {
  ixa_system_command(IXA_CMD_LOG_HOOK, 1, &hook<1>);
  ixa_system_command(IXA_CMD_LOG_HOOK, 2, &hook<2>);
  ixa_system_command(IXA_CMD_LOG_HOOK, 3, &hook<3>);
  ixa_system_command(IXA_CMD_LOG_HOOK, 4, &hook<4>);
}

std::vector<IxaReport> IxaHost::at(int level) const {
  std::vector<IxaReport> out;
  for (const auto &r : reports)
    if (r.level == level) out.push_back(r);
  return out;
}

bool IxaHost::logged(int level, const std::string &part) const {
  for (const auto &r : reports)
    if (r.level == level && r.text.find(part) != std::string::npos) return true;
  return false;
}

// The platform core is booted once for the whole test program.
class PlatformBoot : public ::testing::Environment {
 public:
  void SetUp() override {
    constexpr size_t kBlock = 8u << 20;
    memory_.reset(new char[kBlock + 16]);
    // Rounds up to a 16-byte boundary, for example 0x1008 to 0x1010; the 16 spare bytes cover the
    // shift.
    char *block = reinterpret_cast<char *>(
        (reinterpret_cast<uintptr_t>(memory_.get()) + 15) & ~uintptr_t{15});
    kzm_boot_mini(nullptr, block, (int32_t)kBlock, nullptr, nullptr, nullptr);
  }
  void TearDown() override { kzm_shutdown(); }

 private:
  std::unique_ptr<char[]> memory_;
};

// Registered during static initialisation, ahead of RUN_ALL_TESTS; gtest owns and deletes the
// environment.
static ::testing::Environment *const platform_boot =
    ::testing::AddGlobalTestEnvironment(new PlatformBoot);

void IxaHost::reset() {
  live_.clear();
  allocations_ = 0;
  fail_next_malloc = false;
  fail_next_realloc = false;
  reports.clear();
  on_report = nullptr;
}

void IxaPlayerTest::SetUp() {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  host.reset();
  host.block = host.params();
  ixa_system_init(&host.block, nullptr);
  host.install_hooks();
  player_up_ = true;
}

int32_t IxaPlayerTest::Term() {
  // Cleared first so that TearDown does not terminate a second time.
  player_up_ = false;
  return ixa_system_term();
}

void IxaPlayerTest::TearDown() {
  if (player_up_) Term();
  EXPECT_EQ(host.live_blocks(), 0u) << "host blocks left after term";
}

// The extra word guarantees a terminating zero: 4 characters take 2 words, 3 characters take 1
// with one zero byte left.
Str32::Str32(const std::string &text) : words_(text.size() / 4 + 1, 0) {
  memcpy(words_.data(), text.data(), text.size());
}
