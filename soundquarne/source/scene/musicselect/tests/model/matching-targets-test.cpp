// The matching target list over a request machine of the test's own, which
// answers a request at its next step: the frames at which the list asks,
// what an answer and a failure leave in the set, and the game helpers'
// test through the hook the shell installs.
#include "gamehelper-music.h"
#include "model/grid-fixture.h"
#include "musicselect-matching-targets.h"

namespace musicselect_test {
namespace {

// The lounge request as the test answers it: queued by the list, then
// answered (or failed) at the machine's next step.
struct Lounge {
  static inline bool queued = false, fails = false;
  static inline int32_t state = 0xffff;
  static inline LoungeAnswer scripted{}, answer{};

  static void Script(uint32_t interval, const std::vector<int32_t> &ids) {
    fails = false;
    scripted = {};
    scripted.interval = interval;
    for (int32_t id : ids) scripted.music_ids[scripted.count++] = id;
  }
  static bool Start() {
    if (queued) return false;
    queued = true;
    state = 1;
    return true;
  }
  static void Step() {
    if (!queued) return;
    queued = false;
    if (!fails) answer = scripted;
    state = fails ? 0xffff : 0;
  }
};


class MatchingTargetTest : public GridTest {
 protected:
  void SetUp() override {
    GridTest::SetUp();
    static const LoungeRequestHooks hooks = {Lounge::Start, [] { return Lounge::state; },
                                             []() -> const LoungeAnswer & { return Lounge::answer; }};
    Lounge::queued = false;
    Lounge::state = 0xffff;
    SetLoungeRequestHooks(&hooks);
    SetMatchingTargetTest(IsListedMatchingTarget);
    ASSERT_TRUE(CreateMatchingTargetList());
  }
  void TearDown() override {
    DestroyMatchingTargetList();
    SetMatchingTargetTest(nullptr);
    SetLoungeRequestHooks(nullptr);
    GridTest::TearDown();
  }
  // Runs frames as the scene does (the list, then the request machine)
  // and notes the frames at which a lounge request went out.
  void Frames(int32_t n) {
    for (int32_t i = 0; i < n; ++i, ++frame_) {
      bool was_queued = Lounge::queued;
      GetMatchingTargetList()->Update();
      if (!was_queued && Lounge::queued) asked_.push_back(frame_);
      Lounge::Step();
    }
  }
  int32_t frame_ = 0;
  std::vector<int32_t> asked_;
};

TEST_F(MatchingTargetTest, IntervalZeroAsksAgainAtOnceAndZerosAreSkipped) {
  Lounge::Script(0, {12, 0, 15});
  GetMatchingTargetList()->EnableRefresh(true);
  Frames(7);
  EXPECT_EQ(asked_, (std::vector<int32_t>{0, 3, 6}));
  EXPECT_EQ(GetMatchingTargetList()->GetTargets(), (std::list<int32_t>{12, 15}));
  EXPECT_TRUE(IsMatchingTargetMusic(15));
  EXPECT_FALSE(IsMatchingTargetMusic(0));
}

TEST_F(MatchingTargetTest, IntervalInSeconds) {
  Lounge::Script(2, {12});
  GetMatchingTargetList()->EnableRefresh(true);
  Frames(130);
  // Answered at frame 1, then 120 frames of wait.
  EXPECT_EQ(asked_, (std::vector<int32_t>{0, 123}));
  // An answer replaces the whole set.
  Lounge::Script(2, {14});
  Frames(120);
  EXPECT_EQ(GetMatchingTargetList()->GetTargets(), (std::list<int32_t>{14}));
}

TEST_F(MatchingTargetTest, FailureKeepsTheSetAndRetriesAfter600Frames) {
  Lounge::Script(100, {12});
  GetMatchingTargetList()->EnableRefresh(true);
  Frames(2);
  ASSERT_TRUE(IsMatchingTargetMusic(12));
  // Refresh off and on again asks at once; this time it fails.
  GetMatchingTargetList()->EnableRefresh(false);
  Frames(1);
  Lounge::fails = true;
  GetMatchingTargetList()->EnableRefresh(true);
  int32_t failed_at = frame_;
  Frames(610);
  EXPECT_TRUE(IsMatchingTargetMusic(12));
  ASSERT_EQ(asked_.size(), 3u);
  EXPECT_EQ(asked_[1], failed_at);
  // Failed on the next frame, the retry wait set on the one after, then
  // 600 frames of wait.
  EXPECT_EQ(asked_[2], failed_at + 4 + CMusicMatchingTargetList::kRetryFrames);
  // Idle keeps the set and asks nothing.
  GetMatchingTargetList()->EnableRefresh(false);
  Frames(700);
  EXPECT_EQ(asked_.size(), 3u);
  EXPECT_TRUE(IsMatchingTargetMusic(12));
}

TEST_F(MatchingTargetTest, NoInstanceNoTarget) {
  Lounge::Script(100, {12});
  GetMatchingTargetList()->EnableRefresh(true);
  Frames(2);
  ASSERT_TRUE(IsMatchingTargetMusic(12));
  DestroyMatchingTargetList();
  EXPECT_EQ(GetMatchingTargetList(), nullptr);
  EXPECT_FALSE(IsMatchingTargetMusic(12));
  // Creating again keeps nothing of the old set.
  ASSERT_TRUE(CreateMatchingTargetList());
  EXPECT_FALSE(IsMatchingTargetMusic(12));
}

}  // namespace
}  // namespace musicselect_test
