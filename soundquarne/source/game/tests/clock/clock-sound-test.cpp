// The play clock over the sound library: a demo track plays in bank 2 on
// the null back end's manual clock, 735 sample frames (1/60 s) a frame, and
// the play tick follows it for a minute the way a play steps it: the work's
// step, the cursor's audio tick, then the render step's position read.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "gamedata-manager.h"
#include "kzm-test-core.h"
#include "kzm-vfs.h"
#include "play-clock.h"
#include "play-work.h"
#include "synth.h"
#include "tlsound-ctrl.h"
#include "tlsound-test-clock.h"

namespace {

using namespace TLSoundLib2017;

constexpr uint32_t kFramesPerTick = 735;
constexpr int32_t kTicks = 3600;
constexpr double kTrackSeconds = 64.0;

void Put(std::ofstream &out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.put((char)(value >> (8 * i)));
}

// Stereo 16-bit PCM at 44,100 Hz.
void WriteWave(const std::string &path, const std::vector<int16_t> &samples) {
  std::ofstream out(path, std::ios::binary);
  uint32_t data = (uint32_t)samples.size() * 2;
  out.write("RIFF", 4);
  Put(out, 36 + data, 4);
  out.write("WAVEfmt ", 8);
  Put(out, 16, 4);
  Put(out, 1, 2);
  Put(out, 2, 2);
  Put(out, synth::kRate, 4);
  Put(out, synth::kRate * 4, 4);
  Put(out, 4, 2);
  Put(out, 16, 2);
  out.write("data", 4);
  Put(out, data, 4);
  for (int16_t s : samples) Put(out, (uint16_t)s, 2);
}

class clock_sound : public ::testing::Test {
 protected:
  void SetUp() override {
    core_.emplace();
    folder_.emplace("play-clock");
    ASSERT_GT(kzm_fs_mount("/snd", folder_->path().c_str(), "fs", nullptr), 0);
    CreateAllGameData();
  }
  void TearDown() override {
    CtrlSound::Get().Shutdown();
    DestroyAllGameData();
    kzm_fs_umount("/snd");
    core_->shutdown();
  }

  // The first demo track, rendered as kzm-synth renders it for its chart.
  void WriteDemoTrack() {
    synth::Content content;
    std::string error;
    ASSERT_TRUE(synth::LoadContent(KZM_CONTENT_SOUND, &content, &error)) << error;
    ASSERT_FALSE(content.tracks.empty());
    auto music = synth::RenderTrack(content, content.tracks[0], kTrackSeconds, synth::kAllParts);
    ASSERT_GT(music.size(), (size_t)kTicks * kFramesPerTick * 2);
    WriteWave(folder_->file("music.wav"), synth::ToS16(music));
  }

  std::optional<kzm_test::booted_core> core_;
  std::optional<kzm_test::host_folder> folder_;
};

TEST_F(clock_sound, PlayTickFollowsTheMusic) {
  WriteDemoTrack();
  SoundSettings settings;
  settings.backend = "null";
  settings.nullClock = "manual";
  // The sound control the play clock reads.
  CtrlSound &sound = CtrlSound::Get();
  ASSERT_TRUE(sound.Boot(settings));
  ASSERT_TRUE(sound.LoadBank(kMusicBank, "/snd/music.wav", 0));

  cGameSceneWork *work = GetGameSceneWork();
  work->SetupGaugeRates(1.0);
  work->StartClock();
  ASSERT_TRUE(sound.PlayVoice(kMusicBank, 0, false));
  int32_t stalls = 0, leaps = 0;
  // The position the audio tick was last set from, and the one behind the
  // audio tick the play tick has just followed.
  int32_t fedPosition = 0, followedPosition = 0;
  for (int32_t frame = 0; frame < kTicks; ++frame) {
    work->StepPlayTick();
    followedPosition = fedPosition;
    if (work->previousTick >= 0) {
      int32_t step = work->playTick - work->previousTick;
      stalls += step < 1;
      leaps += step > 2;
    }
    fedPosition = GetAudioPosition();
    UpdateAudioTick();
    AdvanceFrames(sound.GetSoundManager(), kFramesPerTick);
    ReadMusicChannelPosition();
  }
  EXPECT_EQ(stalls, 0);
  EXPECT_EQ(leaps, 0);
  double heard = followedPosition * 60.0 / 1000.0 + 3.5;
  EXPECT_NEAR(work->playTick, heard, 1.0);
  EXPECT_GT(followedPosition, 59900);
  SetTargetTick(-1);
  work->clockRunning = false;
}

}  // namespace
