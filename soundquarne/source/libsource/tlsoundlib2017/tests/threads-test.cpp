// Control calls, loaders and taps from several threads while the real-time
// null output renders; voices come and go under the render thread. Run under
// ThreadSanitizer too.
#include <atomic>
#include <functional>
#include <thread>

#include "graph-fixture.h"
#include "kzm-thread.h"
#include "tlsound-ctrl.h"

namespace sound_test {
namespace {

using namespace TLSoundLib2017;

// Stresses the sound library by running its control calls on several platform threads while blocks
// render in real time. Both tests share one shape: start the null back end, count rendered blocks
// through a tap on tee 2, let the workers loop until enough blocks have passed, then set the stop
// flag, join the workers and remove the taps. The manager is shut down before the base fixture
// unmounts the folder and stops the core.
class ThreadsTest : public SoundTest {
 protected:
  void TearDown() override {
    manager_.Shutdown();
    SoundTest::TearDown();
  }
  CSoundManager manager_;
};

// The file system serves platform threads: the workers are platform threads.
class PlatformThread {
 public:
  // The new thread gets this object's address and may run at once, so body_ is set first and the
  // object must neither move nor die before Join. The tests hold each one by unique_ptr, so growth
  // of the vector leaves the address alone.
  explicit PlatformThread(std::function<void()> body) : body_(std::move(body)) {
    tid_ = kzm_thread_create(Run, this, 256 * 1024, KZM_THREAD_PRIORITY_NORMAL);
    EXPECT_GT(tid_, 0);
  }
  void Join() {
    // A failed create is skipped, and clearing the id makes a second Join do nothing.
    if (tid_ > 0) kzm_thread_join(tid_, nullptr);
    tid_ = 0;
  }

 private:
  static intptr_t Run(void *self) {
    static_cast<PlatformThread *>(self)->body_();
    return 0;
  }
  std::function<void()> body_;
  int32_t tid_ = 0;
};

struct BlockCounter {
  std::atomic<int> blocks{0};
  static void Count(void *user, const void *, uint32_t) {
    // Blocks are counted on the rendering side and read by the test's thread, hence the atomic.
    static_cast<BlockCounter *>(user)->blocks.fetch_add(1);
  }
};

TEST_F(ThreadsTest, ControlsLoadersAndTapsWhileRendering) {
  WriteFile("a.wav", WaveFile(Sine(4410, 2, 440, 44100), 2, 44100));
  SoundSettings s;
  s.backend = "null";
  // With blocks of 64 frames, 200 blocks are 12800 frames, about 0.29 s at 44100 Hz.
  s.bufferFrames = 64;
  ASSERT_TRUE(manager_.Startup(s));
  BlockCounter counter;
  manager_.SetTapCallback(2, BlockCounter::Count, &counter);
  TeeLog master;

  std::atomic<bool> stop{false};
  std::vector<std::unique_ptr<PlatformThread>> threads;
  for (int t = 0; t < 3; ++t) {
    threads.push_back(std::make_unique<PlatformThread>([&, t] {
      // Runs until stop is set and at least 50 passes are done: a stop seen at i = 20 still leaves
      // passes up to i = 49.
      for (int i = 0; !stop.load() || i < 50; ++i) {
        auto voices = LoadSoundFileVoices("/snd/a.wav", 0);
        ASSERT_EQ(voices.size(), 1u);
        auto &voice = voices[0];
        voice->Play(i % 2 == 0);
        voice->SetGain(0.5f);
        voice->SetChannelVolumes(1.0f, 0.5f, (float)t);
        EXPECT_GE(voice->GetPositionMs(), 0.0);
        if (i % 3 == 0) PlayVoicesTogether({voice}, false);
        voice->FadeOut();
        voice->SetPositionMs(10.0);
        (void)voice->IsPlaying();
        // Four passes in five drop their voice without stopping it, so its last handle here can go
        // while it still sounds.
        if (i % 5 == 0) voice->Stop();
        manager_.SetMasterVolume(0.9f);
      }
    }));
  }
  threads.push_back(std::make_unique<PlatformThread>([&] {
    for (int i = 0; !stop.load() || i < 50; ++i) {
      // Odd passes set the tap and even ones remove it, so it changes under the renderer.
      manager_.SetTapCallback(1, i % 2 ? TeeLog::Float : nullptr, &master);
      manager_.SetOutputGain(i % 3, 1.0f, 0.5f);
    }
  }));
  // Enough blocks for the threads to meet the render thread many times.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  // The deadline turns a stalled renderer into a failed count below instead of an endless wait.
  while (counter.blocks.load() < 200 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::yield();
  stop.store(true);
  // The workers use this function's locals by reference, so they must end before it returns.
  for (auto &thread : threads) thread->Join();
  EXPECT_GE(counter.blocks.load(), 200);
  // Both taps point at this frame's locals: the render thread must let go.
  manager_.SetTapCallback(1, nullptr, nullptr);
  manager_.SetTapCallback(2, nullptr, nullptr);
}

// Bank loads, control calls and the main loop's sound step on their own
// threads while voices of the banks being replaced still render.
TEST_F(ThreadsTest, SoundControlLoadsWhileItsBanksPlay) {
  WriteFile("a.wav", WaveFile(Sine(4410, 2, 440, 44100), 2, 44100));
  CtrlSound control;
  SoundSettings s;
  s.backend = "null";
  s.bufferFrames = 64;
  ASSERT_TRUE(control.Boot(s));
  BlockCounter counter;
  control.GetSoundManager().SetTapCallback(2, BlockCounter::Count, &counter);

  std::atomic<bool> stop{false};
  std::vector<std::unique_ptr<PlatformThread>> threads;
  threads.push_back(std::make_unique<PlatformThread>([&] {
    for (int i = 0; !stop.load() || i < 50; ++i) {
      // Alternates banks 9 and 10, the same two the next thread plays.
      EXPECT_TRUE(control.LoadBank(9 + i % 2, "/snd/a.wav", 0));
      if (i % 4 == 0) control.ReplaceBank2("/snd/a.wav");
      if (i % 7 == 0) control.ReleaseBank2();
    }
  }));
  threads.push_back(std::make_unique<PlatformThread>([&] {
    for (int i = 0; !stop.load() || i < 50; ++i) {
      // Results are ignored, since a bank may be replaced or released between any two calls.
      control.PlayVoice(9 + i % 2, 0, i % 2 == 0);
      control.PlayVoice(2, 0, true);
      control.SetVoiceVolume(9, 0, 100);
      control.SetBankFilter(2, (float)(i % 128));
      control.SelectEffectTrack(i % 3);
      (void)control.GetVoicePositionMs(10, 0);
      (void)control.IsVoicePlaying(2, 0);
      if (i % 3 == 0) control.FadeOutAll();
      if (i % 5 == 0) control.StopAll();
    }
  }));
  threads.push_back(std::make_unique<PlatformThread>([&] {
    for (int i = 0; !stop.load() || i < 50; ++i) control.UpdateSound();
  }));
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (counter.blocks.load() < 200 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::yield();
  stop.store(true);
  for (auto &thread : threads) thread->Join();
  EXPECT_GE(counter.blocks.load(), 200);
  // The counter is destroyed before control, so the tap has to go first.
  control.GetSoundManager().SetTapCallback(2, nullptr, nullptr);
}

}  // namespace
}  // namespace sound_test
