// The state runner: the first state at once, pending states and steps
// applied at the next step, the counters, the return state, the enabled
// flag, and states with arguments.
#include <string>
#include <vector>

#include "app-state-func.h"
#include "gtest/gtest.h"

namespace {

struct Owner {
  CStateFuncHolder<Owner> runner;
  std::vector<std::string> calls;
  // Called from inside a state, so it shows the counters before the runner moves them on: s counts
  // frames in the state, t frames in the step.
  void Record(const char *state) {
    calls.push_back(std::string(state) + " step " + std::to_string(runner.GetStep()) + " s" +
                    std::to_string(runner.GetFramesInState()) + " t" +
                    std::to_string(runner.GetFramesInStep()));
  }
  void First() { Record("first"); }
  void Second() { Record("second"); }
  void Third() { Record("third"); }
};

using Calls = std::vector<std::string>;

TEST(StateFuncTest, Sequences) {
  struct Case {
    const char *name;
    // Called after Step, so a request made at frame 0 first shows in the call of frame 1. A plain
    // function pointer is enough, as the lambdas capture nothing.
    void (*between)(Owner *, int frame);  // after each frame's step
    int frames;
    Calls calls;
  } cases[] = {
      {"first state runs at once",
       [](Owner *, int) {},
       3,
       {"first step 0 s0 t0", "first step 0 s1 t1", "first step 0 s2 t2"}},
      {"next state at the next step",
       [](Owner *o, int f) {
         // A new state sets both counters back to 0.
         if (f == 0) o->runner.SetNextState(&Owner::Second);
       },
       3,
       {"first step 0 s0 t0", "second step 0 s0 t0", "second step 0 s1 t1"}},
      {"step alone keeps the state count",
       [](Owner *o, int f) {
         // Asked after frame 1, so frame 2 runs step 4 with t back at 0 while s goes on to 2.
         if (f == 1) o->runner.SetStep(4);
       },
       4,
       {"first step 0 s0 t0", "first step 0 s1 t1", "first step 4 s2 t0", "first step 4 s3 t1"}},
      {"next state with a step",
       [](Owner *o, int f) {
         if (f == 0) o->runner.SetNextState(&Owner::Third, 2);
       },
       2,
       {"first step 0 s0 t0", "third step 2 s0 t0"}},
      {"sub-state is the step",
       [](Owner *o, int f) {
         // Acts as SetStep does: the state stays and s goes on to 1, while t starts again.
         if (f == 0) o->runner.SetSubState(7);
       },
       2,
       {"first step 0 s0 t0", "first step 7 s1 t0"}},
      {"return state",
       [](Owner *o, int f) {
         if (f == 0) {
           // Only stores the state; Second still runs in between. Coming back starts First at step
           // 0, not at the 3 that Second was given.
           o->runner.SetReturnState(&Owner::First);
           o->runner.SetNextState(&Owner::Second, 3);
         }
         if (f == 1) o->runner.ChangeToReturnState();
       },
       3,
       {"first step 0 s0 t0", "second step 3 s0 t0", "first step 0 s0 t0"}},
      {"no return state: nothing",
       [](Owner *o, int f) {
         // With nothing stored, the state and both counters carry on undisturbed.
         if (f == 0) o->runner.GoToStoredState();
       },
       2,
       {"first step 0 s0 t0", "first step 0 s1 t1"}},
      {"disabled runs nothing",
       [](Owner *o, int f) {
         // Frame 1 is skipped and the counters stand still, so the call in frame 2 is s1 t1 and
         // not s2 t2.
         if (f == 0) o->runner.SetEnabled(false);
         if (f == 1) o->runner.SetEnabled(true);
       },
       3,
       {"first step 0 s0 t0", "first step 0 s1 t1"}},
      {"null state stops",
       [](Owner *o, int f) {
         // The null takes effect at the next step, so frames 1 and 2 record nothing.
         if (f == 0) o->runner.SetNextState(nullptr);
       },
       3,
       {"first step 0 s0 t0"}},
  };
  for (const Case &c : cases) {
    Owner owner;
    // The runner sits inside the owner it points to, so each case builds its own Owner and binds
    // it before the first Step.
    owner.runner.Init(&owner, &Owner::First);
    for (int frame = 0; frame < c.frames; ++frame) {
      owner.runner.Step();
      c.between(&owner, frame);
    }
    EXPECT_EQ(owner.calls, c.calls) << c.name;
  }
}

TEST(StateFuncTest, Readers) {
  Owner owner;
  owner.runner.Init(&owner, &Owner::First);
  EXPECT_EQ(owner.runner.GetOwner(), &owner);
  EXPECT_TRUE(owner.runner.IsEnabled());
  EXPECT_TRUE(owner.runner.IsFirstFrame());
  owner.runner.Step();
  // The counters move on after the state has run, so one step is enough to end the first frame.
  EXPECT_FALSE(owner.runner.IsFirstFrame());
  owner.runner.SetNextState(&Owner::Second);
  EXPECT_TRUE(owner.runner.IsStatePending());
  // A pending state does not count as the current one until the next Step.
  EXPECT_TRUE(owner.runner.IsState(&Owner::First));
  owner.runner.Step();
  EXPECT_FALSE(owner.runner.IsStatePending());
  EXPECT_TRUE(owner.runner.IsState(&Owner::Second));
  EXPECT_EQ(owner.runner.GetPreviousState(), &Owner::First);
  owner.runner.SetReturnState(&Owner::Third);
  EXPECT_EQ(owner.runner.GetReturnState(), &Owner::Third);
}

TEST(StateFuncTest, WithoutInitNothingRuns) {
  CStateFuncHolder<Owner> runner;
  // Without an owner there is no object to call First on, so Step leaves the frame count at 0.
  runner.SetNextState(&Owner::First);
  runner.Step();  // no owner
  EXPECT_EQ(runner.GetFramesInState(), 0);
}

// The types after the owner in the template are the arguments that Step hands on to the state.
struct Player {
  CStateFuncHolder<Player, int, const char *> runner;
  std::string seen;
  void Run(int frame, const char *who) { seen += who + std::to_string(frame) + " "; }
};

TEST(StateFuncTest, StatesTakeArguments) {
  Player player;
  player.runner.Init(&player, &Player::Run);
  // Arguments belong to a single step, so each call can pass different ones.
  player.runner.Step(1, "a");
  player.runner.Step(2, "b");
  EXPECT_EQ(player.seen, "a1 b2 ");
}

}  // namespace
