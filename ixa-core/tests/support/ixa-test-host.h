// Test host of the player: boots the platform core, hands the player heap
// callbacks that count live host blocks, and captures every log report by
// level through the player's log hooks.
#ifndef IXA_TEST_HOST_H
#define IXA_TEST_HOST_H

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ixa-system.h"

struct IxaReport {
  int level;
  std::string module;
  std::string text;
};

// The host side: heap callbacks and log hooks (plain functions, so the
// state is process-wide; one test host at a time).
class IxaHost {
 public:
  static IxaHost &get();

  ixa_render_params params();
  // The block init installs; it stays put because the player keeps its
  // address.
  ixa_render_params block = {};
  void install_hooks();  // hooks for levels 1 to 4

  size_t live_blocks() const { return live_.size(); }
  size_t host_allocations() const { return allocations_; }
  bool fail_next_malloc = false;
  bool fail_next_realloc = false;

  std::vector<IxaReport> reports;
  // Called after each report is kept (for tests that act while a script
  // runs); cleared by reset().
  std::function<void(const IxaReport &)> on_report;
  std::vector<IxaReport> at(int level) const;
  bool logged(int level, const std::string &part) const;
  void clear() { reports.clear(); }
  void reset();  // forgets blocks, counts and reports of an earlier test

 private:
  static void *host_malloc(void *user, size_t size);
  static void *host_realloc(void *user, void *block, size_t size);
  static void host_free(void *user, void *block);
  template <int Level>
  static void hook(const char *module, const char *text);

  std::map<void *, size_t> live_;
  size_t allocations_ = 0;
};

// Boots the platform core and the player with the test host; checks at the
// end that term gave every host block back.
class IxaPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Terminates the player early; returns the term status.
  int32_t Term();

  IxaHost &host = IxaHost::get();

 private:
  bool player_up_ = false;
};

// A word-padded, 4-aligned copy of a text for the duration of a test.
class Str32 {
 public:
  explicit Str32(const std::string &text);
  const char *c_str() const { return reinterpret_cast<const char *>(words_.data()); }
  operator const char *() const { return c_str(); }

 private:
  std::vector<uint32_t> words_;
};

#endif
