// The sound level monitor. A tap only adds one block's peaks and sums to
// its meter under the lock, so the audio thread never waits on drawing.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "app-debug-config.h"
#include "device-buttons.h"
#include "device-input.h"
#include "devtest-sound-level.h"
#include "tl2d-guide-text.h"
#include "tlsound-ctrl.h"
#include "tlsound-manager.h"
#include "ui-default-font-set.h"
#include "ui-fontset.h"
#include "ui-volume.h"

namespace TeldaneTest {
namespace {

// Measures sound blocks handed over by four taps and prints their peaks, averages and limits as
// text with bars. Init registers the taps, whose callbacks measure a block and then merge it
// through Feed into the shared meters_. Draw takes a copy through TakeText and formats it. Each
// meter keeps a window, cleared whenever the text is taken, and a total, cleared by Update on
// request. The same class serves as a test and as an overlay, and Term has to run before the
// object is deleted because the callbacks point into it.
constexpr int32_t kLevelTees[] = {1, 2, 4, 6};
// Pairs with kLevelTees by index: tee 1 feeds meter 0, and tees 2, 4 and 6 feed meters 3, 4 and 5,
// the ones TakeText reads as front, centre and rear.
constexpr int32_t kLevelTeeMeters[] = {0, 3, 4, 5};
// Bar width for a level of 1.0, so a peak of 0.5 gives a width of 1600.
constexpr float kLevelBarUnits = 3200;
constexpr float kLevelMasterLimitDb = -3;
constexpr int32_t kLevelMusicBank = 8, kLevelMusicVoice = 1;
constexpr int32_t kLevelOverlayKey = 120;
constexpr float kLevelTextX = 10, kLevelTextY = 1300;
constexpr float kLevelWhite[4] = {1, 1, 1, 1}, kLevelNoAdd[4] = {0, 0, 0, 0};

// A level of zero gives minus infinity, which the text then shows for a silent channel.
float LevelDb(float value) { return 20.0f * std::log10(value); }
// The inverse of LevelDb: -3 dB gives about 0.708, a bar width of 2265.
float LevelLimit(float db) { return std::pow(10.0f, db / 20.0f); }

// Levels are absolute values, so the later average is of magnitudes and does not cancel out around
// zero. The frame count is left to the caller, as both channels share it.
void AddSample(LevelHalf *half, int32_t channel, float value) {
  const float level = std::fabs(value);
  half->peak[channel] = std::max(half->peak[channel], level);
  half->sum[channel] += level;
}

// Peaks combine by maximum, while sums and frames add up. Keeping sums instead of averages lets
// blocks of different lengths weigh in by their frames.
void Merge(LevelHalf *into, const LevelHalf &block) {
  for (int32_t channel = 0; channel < 2; ++channel) {
    into->peak[channel] = std::max(into->peak[channel], block.peak[channel]);
    into->sum[channel] += block.sum[channel];
  }
  into->frames += block.frames;
}

// Builds four stacked rows for one channel: peak, mean, limit and a full-scale row at a fixed 3200
// to compare the others against. The side letter is passed once for each row, so the arguments
// must stay in step with the format.
std::string BarLine(char side, float peak, float mean, float limit) {
  char line[2048];
  std::snprintf(
      line, sizeof line,
      GraphicUtility::JapaneseText(u"[sx:100]%c [c:ff0][sx:%d][sy:100]■[/sy][/sx]|[/c][br:-20]%c [c:0f0][sx:%d]"
                                   u"■[/sx]|[/c][br:-20]%c [c:f00][sx:%d][sy:1]■[/sy][/sx]|LIMIT[/c][br:-20]%c "
                                   u"[sx:%d][sy:1]■[/sy][/sx]|\n"),
      side, (int)(peak * kLevelBarUnits), side, (int)(mean * kLevelBarUnits), side, (int)(limit * kLevelBarUnits), side,
      (int)kLevelBarUnits);
  return line;
}

SoundVolumeTest *g_level_overlay;

}  // namespace

std::string FormatLevelHalf(const LevelHalf &half, float limit) {
  // Before a block has arrived the sums are zero too, and dividing by 1 gives a mean of 0 instead
  // of not-a-number.
  const float frames = (float)(half.frames == 0 ? 1 : half.frames);
  const float mean[2] = {half.sum[0] / frames, half.sum[1] / frames};
  char levels[256];
  std::snprintf(levels, sizeof levels, "PEAK: L%8.4fdB R%8.4fdB  AVG: L%8.4fdB R%8.4fdB \n",
                LevelDb(half.peak[0]), LevelDb(half.peak[1]), LevelDb(mean[0]), LevelDb(mean[1]));
  return levels + BarLine('L', half.peak[0], mean[0], limit) + BarLine('R', half.peak[1], mean[1], limit);
}

// The block is already measured when it gets here, so the lock covers two small merges. Window and
// total change under the same lock and a reader sees the block in both or in neither.
void SoundVolumeTest::Feed(int32_t meter, const LevelHalf &block) {
  std::lock_guard<std::mutex> guard(lock_);
  Merge(&meters_[meter].window, block);
  Merge(&meters_[meter].total, block);
}

LevelHalf MeasureFloatBlock(const float *samples, int32_t frames) {
  LevelHalf block = {};
  block.frames = frames;
  for (int32_t frame = 0; frame < frames; ++frame)
    for (int32_t channel = 0; channel < 2; ++channel) AddSample(&block, channel, samples[2 * frame + channel]);
  return block;
}

// Samples are taken as 24 significant bits at the top of a 32-bit word. The shift drops the low
// byte and 2^23 scales the rest to -1..1: 0x40000000 becomes 4194304, then 0.5.
LevelHalf MeasureIntBlock(const int32_t *samples, int32_t frames) {
  LevelHalf block = {};
  block.frames = frames;
  for (int32_t frame = 0; frame < frames; ++frame)
    for (int32_t channel = 0; channel < 2; ++channel)
      AddSample(&block, channel, (float)(samples[2 * frame + channel] >> 8) / 8388608.0f);
  return block;
}

void SoundVolumeTest::FeedFloat(void *user, const void *samples, uint32_t bytes) {
  const Tap *tap = static_cast<const Tap *>(user);
  // A stereo frame is two 4-byte samples, hence 8 bytes: 4096 bytes make 512 frames, and a
  // trailing part of a frame is ignored.
  tap->test->Feed(tap->meter, MeasureFloatBlock(static_cast<const float *>(samples), (int32_t)(bytes / 8)));
}

void SoundVolumeTest::FeedInt(void *user, const void *samples, uint32_t bytes) {
  const Tap *tap = static_cast<const Tap *>(user);
  tap->test->Feed(tap->meter, MeasureIntBlock(static_cast<const int32_t *>(samples), (int32_t)(bytes / 8)));
}

void SoundVolumeTest::Init(bool, intptr_t) {
  TLSoundLib2017::CSoundManager &manager = TLSoundLib2017::CtrlSound::Get().GetSoundManager();
  for (int32_t i = 0; i < 4; ++i) {
    // The tap is filled in before its address is registered, since the callback reads both fields.
    // The address stays in use until Term, so the object must not move or go away before then.
    taps_[i] = {this, kLevelTeeMeters[i]};
    // Tee 1 is read as float and the others as 32-bit integers; a callback of the wrong kind would
    // misread the same bytes.
    manager.SetTapCallback(kLevelTees[i], kLevelTees[i] == 1 ? FeedFloat : FeedInt, &taps_[i]);
  }
}

void SoundVolumeTest::Term() {
  TLSoundLib2017::CSoundManager &manager = TLSoundLib2017::CtrlSound::Get().GetSoundManager();
  for (int32_t tee : kLevelTees) manager.SetTapCallback(tee, nullptr, nullptr);
}

bool SoundVolumeTest::Update(bool, intptr_t) {
  TLSoundLib2017::CtrlSound &sound = TLSoundLib2017::CtrlSound::Get();
  if (IsButtonPressed(kInputFxL)) sound.PlayVoice(kLevelMusicBank, kLevelMusicVoice, true);
  if (IsButtonPressed(kInputFxL + 1)) sound.StopVoice(kLevelMusicBank, kLevelMusicVoice);
  if (IsButtonPressed(kInputStart) || IsDebugKeyTriggered(0)) {
    std::lock_guard<std::mutex> guard(lock_);
    // Clears just the long-running totals; the windows are left to TakeText.
    for (LevelMeter &meter : meters_) meter.total = {};
  }
  return IsFxPairPressed() || IsDebugKeyTriggered(0);
}

// Gives a consistent copy without clearing the windows, so it does not disturb the next TakeText.
void SoundVolumeTest::CopyMeters(LevelMeter out[kLevelMeters]) {
  std::lock_guard<std::mutex> guard(lock_);
  std::copy(meters_, meters_ + kLevelMeters, out);
}

std::string SoundVolumeTest::TakeText() {
  LevelMeter meters[kLevelMeters];
  {
    // Copying and clearing under one lock means no block can slip in between and be lost. The
    // formatting below works on the local copy after the lock is released.
    std::lock_guard<std::mutex> guard(lock_);
    std::copy(meters_, meters_ + kLevelMeters, meters);
    for (LevelMeter &meter : meters_) meter.window = {};
  }
  const float master = LevelLimit(kLevelMasterLimitDb);
  std::string text = "[sz:24][f:4][ol:4][olc:0] -- MONITOR --\nCURRENT: \n";
  text += " -  CURRENT:" + FormatLevelHalf(meters[0].window, master) + "\n";
  text += " -    TOTAL:" + FormatLevelHalf(meters[0].total, master) + "\n";
  text += "  \n";
  const char *const labels[3] = {" -  FRONT_OUT:", " - CENTER_OUT:", " -   REAR_OUT:"};
  // Output 0, 1 and 2 map to meters 3, 4 and 5, each with the limit of its own channel level,
  // unlike the fixed -3 dB used for the first meter.
  for (int32_t output = 0; output < 3; ++output)
    text += labels[output] + FormatLevelHalf(meters[3 + output].window, LevelLimit(GetChannelLevelDb(output))) +
            "\n";
  return text;
}

void SoundVolumeTest::Draw() {
  const std::string text = TakeText();
  DrawFontSetText(GetDefaultFontSet(), kLevelTextX, kLevelTextY, 0, text.c_str(), nullptr, 1, 1, kLevelWhite,
                  kLevelNoAdd, 0, kAnchorStart, kAnchorStart);
}

}  // namespace TeldaneTest

TeldaneTest::ITest *CreateSoundVolumeTest() { return new TeldaneTest::SoundVolumeTest; }

// Meant to be called repeatedly with the wanted state: the first call with on creates and taps,
// later ones reuse the object, and a call with off when nothing exists does nothing.
void ToggleSoundLevelOverlay(bool on) {
  using TeldaneTest::g_level_overlay;
  if (!on) {
    if (!g_level_overlay) return;
    // Unregister first, as the tap callbacks hold pointers into the object about to be deleted.
    g_level_overlay->Term();
    delete g_level_overlay;
    g_level_overlay = nullptr;
    return;
  }
  if (!g_level_overlay) {
    g_level_overlay = new TeldaneTest::SoundVolumeTest;
    g_level_overlay->Init(false, 0);
  }
  // Update runs only while this key reports, so the overlay does not otherwise react to the music
  // and reset buttons. Its result is dropped, so it cannot close the overlay.
  if (IsDebugKeyRepeat(TeldaneTest::kLevelOverlayKey)) g_level_overlay->Update(false, 0);
  g_level_overlay->Draw();
}
