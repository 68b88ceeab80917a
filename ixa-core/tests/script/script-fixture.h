// A queue on a fake layer, owners the test controls and an action engine
// that records what the actions hand over.
#ifndef SCRIPT_FIXTURE_H
#define SCRIPT_FIXTURE_H

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ixa-action-run.h"
#include "ixa-action.h"
#include "ixa-exec-state.h"
#include "ixa-test-host.h"

struct FakeOwner {
  bool removed = false;
  int32_t frame = 1;
};

class ScriptTest : public IxaPlayerTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A frame-action state of the owner over the bytes (kept by the test).
  ixa_exec_state *queue_actions(const std::vector<uint8_t> &bytes, int32_t row = 7);
  int32_t run_actions(const std::vector<uint8_t> &bytes);
  ixa_play_work *owner() { return reinterpret_cast<ixa_play_work *>(&fake_owner); }

 public:
  ixa_exec_queue queue;
  FakeOwner fake_owner;
  std::vector<std::vector<uint8_t>> codes;
  std::vector<std::string> calls;  // what the engine was handed
  // The stack as the last action that reached the engine saw it.
  std::vector<std::string> seen_stack;
  static ScriptTest *current;
  static bool render_requested;
  // Variables the fake engine knows (name -> integer).
  std::vector<std::pair<std::string, int32_t>> variables;
  int32_t call_status = 0;
  std::function<void(ixa_action_run *)> on_call;
};

std::string describe(const ixa_variant *v);

#endif
