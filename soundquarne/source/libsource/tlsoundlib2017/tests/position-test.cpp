// Play positions against the manual sample clock: a voice started while
// block b plays begins at the next block's first frame, and its position is
// the frames since then, within one frame.
#include "graph-fixture.h"

namespace sound_test {
namespace {

using namespace TLSoundLib2017;

constexpr double kFrameMs = 1000.0 / 44100;

double Ms(double frames) { return frames * kFrameMs; }

class PositionTest : public GraphTest {};

// Positions after n frames, at and between block
// edges.
TEST_F(PositionTest, FollowsTheSampleClock) {
  auto voice = Counting(30000);
  voice->Play();
  EXPECT_EQ(voice->GetPositionMs(), 0.0);
  uint64_t now = 0;
  for (uint64_t n : {0, 1, 99, 155, 1, 255, 256, 1000, 3333}) {
    Advance(n);
    now += n;
    EXPECT_NEAR(voice->GetPositionMs(), Ms((double)now), kFrameMs) << now;
  }
}

// Started mid-block, a voice waits for the next block's first frame.
TEST_F(PositionTest, StartsOnTheNextBlock) {
  auto voice = Counting(30000);
  Advance(100);
  voice->Play();
  Advance(100);
  EXPECT_EQ(voice->GetPositionMs(), 0.0);
  EXPECT_TRUE(voice->IsPlaying());
  Advance(56 + 300);
  EXPECT_NEAR(voice->GetPositionMs(), Ms(300), kFrameMs);
}

// Across a loop wrap the position goes back to the loop start.
TEST_F(PositionTest, WrapsWithTheLoop) {
  auto voice = Counting(1500);
  voice->SetLoopPoints(200, 1000);
  voice->Play(true);
  struct Row {
    uint64_t at, frame;
  } rows[] = {{999, 999}, {1000, 200}, {1300, 500}, {1800, 200}, {2650, 250}};
  uint64_t now = 0;
  for (const Row &r : rows) {
    Advance(r.at - now);
    now = r.at;
    EXPECT_NEAR(voice->GetPositionMs(), Ms((double)r.frame), kFrameMs) << r.at;
  }
  // A jump past the loop end lands inside the loop, where the sound plays.
  voice->SetPositionMs(Ms(1200));
  Advance(2816 - 2650 + 10);  // the next block starts at 2816
  EXPECT_NEAR(voice->GetPositionMs(), Ms(410), kFrameMs);
  Tap(1);
  Advance(kBlock);
  EXPECT_NEAR(tees_[1].Left(0) * 32767.0f, 400.0f + kBlock, 0.01f);
}

// SetPositionMs takes effect on the next block; until then it reads back.
TEST_F(PositionTest, AfterSetPosition) {
  auto voice = Counting(30000);
  voice->Play();
  Advance(300);
  voice->SetPositionMs(500.0);
  EXPECT_NEAR(voice->GetPositionMs(), 500.0, kFrameMs);
  Advance(212);  // the next block starts at 512
  EXPECT_NEAR(voice->GetPositionMs(), 500.0, kFrameMs);
  Advance(100);
  EXPECT_NEAR(voice->GetPositionMs(), 500.0 + Ms(100), kFrameMs);
  Tap(1);
  Advance(kBlock);
  // The tap's first block starts at 768: 256 frames after the jump.
  EXPECT_NEAR(tees_[1].Left(100) * 32767.0f, 22050.0f + 256 + 100, 0.01f);
}

// Stopped and ended voices read 0; an ending voice plays (and counts) to
// the end of the block that held its last frame.
TEST_F(PositionTest, StoppedAndEndedReadZero) {
  auto stopped = Counting(30000), ended = Counting(400);
  stopped->Play();
  ended->Play();
  Advance(300);
  EXPECT_GT(stopped->GetPositionMs(), 0.0);
  EXPECT_NEAR(ended->GetPositionMs(), Ms(300), kFrameMs);
  stopped->Stop();
  EXPECT_EQ(stopped->GetPositionMs(), 0.0);
  Advance(100);
  EXPECT_NEAR(ended->GetPositionMs(), Ms(400), kFrameMs);
  EXPECT_TRUE(ended->IsPlaying());
  Advance(200);
  EXPECT_EQ(ended->GetPositionMs(), 0.0);
  EXPECT_FALSE(ended->IsPlaying());
  stopped->SetPositionMs(100.0);
  EXPECT_EQ(stopped->GetPositionMs(), 0.0);
}

// Voices started together stay on the same position.
TEST_F(PositionTest, GroupStartedVoicesAgree) {
  std::vector<std::shared_ptr<CVoice>> parts;
  for (int i = 0; i < 8; ++i) parts.push_back(Counting(30000));
  Advance(77);
  PlayVoicesTogether(parts, false);
  for (uint64_t n : {179, 1, 500, 4000}) {
    Advance(n);
    for (auto &part : parts) EXPECT_EQ(part->GetPositionMs(), parts[0]->GetPositionMs());
  }
  EXPECT_NEAR(parts[0]->GetPositionMs(), Ms(77 + 179 + 1 + 500 + 4000 - 256), kFrameMs);
}

}  // namespace
}  // namespace sound_test
