// The preview fade against a recording sound control: when the preview
// starts and stops, when the background music comes back, and the requests
// that change nothing. Musics 5 and 6 have preview paths of their own.
// The platform core is the one the jacket files' environment boots.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gamedata-manager.h"
#include "gamehelper-preview.h"

namespace media_test {
namespace {

// Drives a fade record with requests and single frames and compares the sound calls it makes. The
// fixture installs recorders that turn each call into a line of text in this list.
// VolumeFadeRequest sets the target at once, while VolumeFadeStep counts frames and moves the
// state on. Step empties the list before it runs, so calls made by a request have to be read
// before the next Step.
std::vector<std::string> g_calls;

void RecordStopBank(int32_t bank) { g_calls.push_back("stop " + std::to_string(bank)); }
void RecordGain(int32_t bank, int32_t index, int32_t value) {
  g_calls.push_back("gain " + std::to_string(bank) + "." + std::to_string(index) + "=" +
                    std::to_string(value));
}
void RecordVolume(int32_t bank, int32_t index, int32_t value) {
  g_calls.push_back("volume " + std::to_string(bank) + "." + std::to_string(index) + "=" +
                    std::to_string(value));
}
void RecordFadeIn(int32_t bank, int32_t index) {
  g_calls.push_back("fadein " + std::to_string(bank) + "." + std::to_string(index));
}
void RecordPreview(int32_t musicId, int32_t difficulty, bool loop) {
  g_calls.push_back("preview " + std::to_string(musicId) + "," + std::to_string(difficulty) +
                    (loop ? " loop" : ""));
}

const PreviewSoundOps kRecordingSound = {RecordStopBank, RecordGain, RecordVolume, RecordFadeIn,
                                         RecordPreview};

// Bank 8 holds the background music, and 3 is the index that SetUp configures. Both lists are
// compared whole, so order counts: the background is silenced before the preview starts, and its
// gain is back at 127 before the fade in.
const std::vector<std::string> kRestore = {"gain 8.3=127", "fadein 8.3"};
const std::vector<std::string> kStartPreview5 = {"gain 8.3=0", "volume 8.3=0", "preview 5,0"};

class VolumeFadeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetPreviewSoundOps(&kRecordingSound);
    CreateAllGameData();
    for (int32_t id : {5, 6}) {
      MusicInfoData r;
      InitMusicInfoData(&r);
      r.music_id = id;
      std::snprintf(r.ascii, sizeof r.ascii, "music%d", id);
      GetMusicInfo()->AddMusic(r);
    }
    VolumeFadeInit(&fade);
    VolumeFadeConfigure(&fade, 3);
    g_calls.clear();
  }
  void TearDown() override {
    DestroyAllGameData();
    SetPreviewSoundOps(nullptr);
  }
  // Steps n frames; the calls they made.
  std::vector<std::string> Step(int n) {
    g_calls.clear();
    for (int i = 0; i < n; i++) VolumeFadeStep(&fade);
    return g_calls;
  }
  // Requests and steps into the preview of music 5.
  void StartPreview() {
    VolumeFadeRequest(&fade, 5, 0);
    // The thirteenth frame starts the preview. An ASSERT in a helper leaves only the helper, so
    // after a failure the calling test still runs on.
    ASSERT_EQ(Step(13), kStartPreview5);
    ASSERT_EQ(fade.state, kFadePreviewing);
  }

  VolumeFadeRecord fade;
};

TEST_F(VolumeFadeTest, APreviewStartsAfterTheFadeFramesOfQuiet) {
  EXPECT_EQ(fade.state, kFadeIdle);
  EXPECT_EQ(fade.fadeFrames, 10);
  EXPECT_EQ(fade.previewFrames, 570);
  VolumeFadeRequest(&fade, 5, 0);
  EXPECT_EQ(g_calls, std::vector<std::string>{"stop 5"});
  EXPECT_EQ(fade.state, kFadeRequested);
  // The first frame moves from requested to settling and the other eleven pass in quiet.
  EXPECT_TRUE(Step(12).empty());
  EXPECT_EQ(fade.state, kFadeSettling);
  EXPECT_FALSE(VolumeFadeIsPlaying(&fade));
  EXPECT_EQ(Step(1), kStartPreview5);
  EXPECT_TRUE(VolumeFadeIsPlaying(&fade));
}

TEST_F(VolumeFadeTest, APreviewEndsAfterItsFramesAndTheBackgroundReturns) {
  StartPreview();
  EXPECT_TRUE(Step(570).empty());  // 570 frames of preview
  // StartPreview has already used the starting frame, so the 570 silent frames are all preview and
  // the next one ends it.
  EXPECT_EQ(Step(1), kRestore);
  EXPECT_EQ(fade.state, kFadeIdle);
  EXPECT_FALSE(VolumeFadeIsPlaying(&fade));
  EXPECT_EQ(fade.musicId, -1);
  EXPECT_EQ(fade.difficulty, kNoPreviewDifficulty);
}

TEST_F(VolumeFadeTest, AHeldPreviewLoopsAndNeverEnds) {
  VolumeFadeHold(&fade);
  VolumeFadeRequest(&fade, 5, 0);
  EXPECT_EQ(Step(13).back(), "preview 5,0 loop");
  EXPECT_TRUE(Step(2000).empty());
  EXPECT_EQ(fade.state, kFadePreviewing);
}

TEST_F(VolumeFadeTest, TheSamePreviewAgainChangesNothing) {
  StartPreview();
  Step(100);
  g_calls.clear();
  VolumeFadeRequest(&fade, 5, 0);
  EXPECT_TRUE(g_calls.empty());
  EXPECT_EQ(fade.state, kFadePreviewing);
  // A restart would have put the counter back, so 100 shows that the preview simply ran on.
  EXPECT_EQ(fade.previewCounter, 100);
}

TEST_F(VolumeFadeTest, NoMusicWhilePreviewingStopsItAndLaterRestoresTheBackground) {
  StartPreview();
  g_calls.clear();
  VolumeFadeRequest(&fade, -1, 0);
  // The request itself stops the preview bank; the background waits for another quiet spell and
  // returns on the thirteenth frame.
  EXPECT_EQ(g_calls, std::vector<std::string>{"stop 5"});
  EXPECT_EQ(fade.state, kFadeStopRequested);
  EXPECT_FALSE(VolumeFadeIsPlaying(&fade));
  EXPECT_TRUE(Step(12).empty());  // 4 -> 5, then fade frames of quiet
  EXPECT_EQ(fade.state, kFadeStopped);
  EXPECT_EQ(Step(1), kRestore);
  EXPECT_EQ(Step(1), kRestore);  // every frame until the next request
}

TEST_F(VolumeFadeTest, AFastScrollKeepsTheQuietGoingAndStartsOnlyTheLastMusic) {
  VolumeFadeRequest(&fade, 5, 0);
  Step(6);
  VolumeFadeRequest(&fade, 6, 0);
  // Six frames are one to reach settling and five counted there.
  EXPECT_EQ(fade.quietCounter, 5);  // kept: the request came while settling
  // Thirteen frames are enough for a full wait, and a started preview makes no further calls, so
  // its line stays last.
  std::vector<std::string> calls = Step(13);
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.back(), "preview 6,0");
  for (const std::string &call : calls) EXPECT_NE(call, "preview 5,0");
}

TEST_F(VolumeFadeTest, ADisabledRecordWalksItsStatesSilently) {
  VolumeFadeSetEnabled(&fade, false);
  VolumeFadeRequest(&fade, 5, 0);
  EXPECT_TRUE(Step(13).empty());
  EXPECT_EQ(fade.state, kFadePreviewing);
  EXPECT_TRUE(VolumeFadeIsPlaying(&fade));
  // The same 570 frames and one more as for an enabled record: the states keep their timing
  // without sound.
  EXPECT_TRUE(Step(571).empty());
  EXPECT_EQ(fade.state, kFadeIdle);
}

}  // namespace
}  // namespace media_test
