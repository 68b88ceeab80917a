// SOUND OPTIONS with the voices recorded: the attract sound waits for the
// output to settle and stops when the cursor leaves, the scale check plays
// its eight notes in turn, and the attract volume stops at both ends.
#include <string>
#include <vector>

#include "device-buttons.h"
#include "support/menu-fixture.h"
#include "testmenu-menus.h"
#include "testmenu-sound-ops.h"

namespace testmenu_test {
namespace {

struct Call {
  int32_t frame;
  std::string what;
  bool operator==(const Call &other) const = default;
};
std::vector<Call> g_calls;
int32_t g_frame = 0;

void RecordPlay(int32_t bank, int32_t index, bool loop) {
  g_calls.push_back({g_frame, "play " + std::to_string(bank) + " " + std::to_string(index) +
                                  (loop ? " loop" : "")});
}
void RecordStopAll() { g_calls.push_back({g_frame, "stop"}); }
void IgnoreGain(int32_t, int32_t, float) {}
int32_t NoVoices(int32_t) { return 0; }
const TestMenuSoundOps kRecorder = {RecordPlay, RecordStopAll, IgnoreGain, NoVoices};

class SoundMenuTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    SetTestMenuSoundOps(&kRecorder);
    g_calls.clear();
    g_frame = 0;
  }
  void TearDown() override {
    SetTestMenuSoundOps(nullptr);
    MenuTest::TearDown();
  }
  void Run(int32_t frames) {
    for (int32_t i = 0; i < frames; ++i, ++g_frame) RunFrames(1);
  }
  std::vector<Call> Plays() const {
    std::vector<Call> plays;
    for (const Call &call : g_calls)
      if (call.what.rfind("play", 0) == 0) plays.push_back(call);
    return plays;
  }
  std::string Value(int32_t y) const {
    for (const Print &print : Prints())
      if (print.x == 600 && print.y == y) return print.text;
    return "";
  }
};

TEST_F(SoundMenuTest, AttractSoundWaitsTwentyFramesAndStopsWhenTheCursorLeaves) {
  StartCabinet(InputScript().Press(40, kB));
  StartMenu(kSoundTestMenuId);
  Run(45);
  ASSERT_FALSE(Plays().empty());
  // The attach frame, then twenty frames in the same output mode.
  EXPECT_EQ(Plays()[0], (Call{21, "play 8 0 loop"}));
  bool stopped = false;
  for (const Call &call : g_calls) stopped = stopped || (call.frame == 40 && call.what == "stop");
  EXPECT_TRUE(stopped);
}

// The cursor reaches the scale check at frame 3: a note every 45 frames,
// each the one after the last (1 to 8 and round again, continuing from an
// earlier visit), LEFT and RIGHT in turn.
TEST_F(SoundMenuTest, ScaleCheckPlaysTheEightNotesInTurn) {
  StartCabinet(InputScript().Press(3, kB));
  StartMenu(kSoundTestMenuId);
  Run(5);
  g_calls.clear();
  std::vector<std::string> sides;
  for (int32_t note = 0; note < 9; ++note) {
    Run(45);
    sides.push_back(Value(124));
  }
  std::vector<Call> plays = Plays();
  ASSERT_EQ(plays.size(), 9u);
  int32_t first = plays[0].what.back() - '0';
  ASSERT_GE(first, 1);
  for (size_t i = 0; i < plays.size(); ++i) {
    EXPECT_EQ(plays[i].what, "play 1 " + std::to_string((first - 1 + (int32_t)i) % 8 + 1)) << i;
    if (i > 0) {
      EXPECT_EQ(plays[i].frame - plays[i - 1].frame, 45) << i;
    }
  }
  for (size_t i = 1; i < sides.size(); ++i) {
    EXPECT_NE(sides[i], sides[i - 1]) << i;
  }
  EXPECT_TRUE(sides[0] == "LEFT" || sides[0] == "RIGHT");
}

TEST_F(SoundMenuTest, AttractVolumeStopsAtBothEnds) {
  InputScript script;
  script.Press(3, kD);
  for (int32_t i = 0; i < 11; ++i) script.Press(6 + 3 * i, kC);
  StartCabinet(script);
  StartMenu(kSoundTestMenuId);
  Run(2);
  EXPECT_EQ(Value(100), "100%");
  Run(3);
  EXPECT_EQ(Value(100), "100%");
  Run(40);
  EXPECT_EQ(Value(100), "0%");
}

}  // namespace
}  // namespace testmenu_test
