// Output back ends: settings, SDL on its dummy driver, the fallback to the
// real-time null output, and the environment override. Real-time checks wait
// for positions to move and never bound how fast they do.
#include <chrono>
#include <thread>

#include "sound-fixture.h"
#include "tlsound-manager.h"

namespace sound_test {
namespace {

using namespace TLSoundLib2017;

class BackendTest : public SoundTest {
 protected:
  void TearDown() override {
    manager_.Shutdown();
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("KZM_SOUND_BACKEND");
    SoundTest::TearDown();
  }

  std::shared_ptr<CVoice> LongVoice() {
    auto pcm = CreatePcmWaveImage(44100, 16, 2, 20 * 44100);
    return manager_.CreateVoice(pcm);
  }

  // Waits (generously) until the voice's position passes ms; checks on the
  // way that it never goes back.
  bool WaitForPosition(CVoice &voice, double ms) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    double last = 0.0;
    while (std::chrono::steady_clock::now() < deadline) {
      double now = voice.GetPositionMs();
      EXPECT_GE(now, last);
      last = now;
      if (now > ms) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
  }

  CSoundManager manager_;
};

TEST_F(BackendTest, BadSettingsAreRefused) {
  struct Row {
    const char *backend;
    uint32_t frames;
    const char *clock;
    const char *logged;
  } rows[] = {{"alsa", 256, "manual", "unknown sound back end \"alsa\""},
              {"null", 63, "manual", "buffer of 63 frames outside 64..4096"},
              {"null", 4097, "manual", "buffer of 4097 frames outside 64..4096"},
              {"null", 256, "sometimes", "unknown null clock \"sometimes\""}};
  for (const Row &r : rows) {
    SoundSettings s;
    s.backend = r.backend;
    s.bufferFrames = r.frames;
    s.nullClock = r.clock;
    EXPECT_FALSE(manager_.Startup(s)) << r.logged;
    EXPECT_FALSE(manager_.IsRunning());
    EXPECT_TRUE(WaitLogged(r.logged));
  }
}

// SDL on its dummy driver takes blocks in real time; a driver that cannot be
// opened leaves the real-time null output running. Either way positions
// advance.
TEST_F(BackendTest, SdlOutputOrItsFallbackAdvancesPositions) {
  struct Row {
    const char *driver, *backend;
    bool latency;
  } rows[] = {{"dummy", "sdl", true}, {"no-such-driver", "null", false}};
  for (const Row &r : rows) {
    setenv("SDL_AUDIODRIVER", r.driver, 1);
    SoundSettings s;
    s.backend = "sdl";
    ASSERT_TRUE(manager_.Startup(s)) << r.driver;
    EXPECT_STREQ(manager_.GetBackendName(), r.backend);
    EXPECT_EQ(manager_.GetLatencyFrames() > 0, r.latency) << r.driver;
    auto voice = LongVoice();
    voice->Play();
    EXPECT_TRUE(WaitForPosition(*voice, 50.0)) << r.driver;
    EXPECT_TRUE(voice->IsPlaying());
    manager_.Shutdown();
  }
  EXPECT_TRUE(WaitLogged("no sound device: real-time null output instead"));
}

TEST_F(BackendTest, EnvironmentForcesNull) {
  setenv("KZM_SOUND_BACKEND", "null", 1);
  SoundSettings s;
  s.backend = "sdl";
  ASSERT_TRUE(manager_.Startup(s));
  EXPECT_STREQ(manager_.GetBackendName(), "null");
  EXPECT_EQ(manager_.GetLatencyFrames(), 0u);
  manager_.Shutdown();
  EXPECT_FALSE(manager_.IsRunning());
  EXPECT_STREQ(manager_.GetBackendName(), "");
}

}  // namespace
}  // namespace sound_test
