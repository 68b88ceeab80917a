// The library's interface used the way the game uses it: the generated
// music's image access, the level monitor's taps, the volume check's file
// voices and the volume levels' output gains.
#include <cmath>

#include "graph-fixture.h"
#include "tlsound-pcm.h"
#include "tlsound-voice.h"

namespace sound_test {
namespace {

using namespace TLSoundLib2017;

class InterfaceTest : public GraphTest {};

struct Meter {
  float peak = 0;
  static void FromFloat(void *user, const void *samples, uint32_t bytes) {
    auto *m = static_cast<Meter *>(user);
    const float *f = static_cast<const float *>(samples);
    for (uint32_t i = 0; i < bytes / 4; ++i) m->peak = std::max(m->peak, std::fabs(f[i]));
  }
  static void FromInt(void *user, const void *samples, uint32_t bytes) {
    auto *m = static_cast<Meter *>(user);
    const int32_t *s = static_cast<const int32_t *>(samples);
    for (uint32_t i = 0; i < bytes / 4; ++i)
      m->peak = std::max(m->peak, std::fabs((float)(s[i] >> 8) / 8388608.0f));
  }
};

TEST_F(InterfaceTest, EveryNameAsTheGameCallsIt) {
  // Generated music: an image filled through float conversion, read back
  // through block alignment, samples, data size, image and image size.
  std::shared_ptr<DecodedPCMData> pcm = CreatePcmWaveImage(44100, 16, 2, 4410);
  std::vector<float> wave(2 * 4410);
  for (size_t i = 0; i < wave.size(); ++i) wave[i] = 0.25f * std::sin((float)i * 0.05f);
  ConvertFloatToS16(reinterpret_cast<int16_t *>(pcm->samples), wave.data(), wave.size());
  std::vector<float> back(wave.size());
  ConvertS16ToFloat(back.data(), reinterpret_cast<const int16_t *>(pcm->samples), back.size());
  EXPECT_NEAR(back[100], wave[100], 1.0f / 32767);
  EXPECT_EQ(pcm->dataSize / pcm->format->blockAlign, 4410u);
  std::shared_ptr<DecodedPCMData> again = DecodeAudioFromMemory(pcm->image, pcm->imageSize);
  ASSERT_TRUE(again);
  EXPECT_EQ(std::memcmp(again->samples, pcm->samples, pcm->dataSize), 0);

  std::shared_ptr<CVoice> voice = manager_.CreateVoice(again);
  ASSERT_TRUE(voice);
  EXPECT_EQ(voice->GetSource(), again);

  // Level monitor: taps on tees 1, 2, 4 and 6, removed at the end.
  Meter meters[7];
  manager_.SetTapCallback(1, Meter::FromFloat, &meters[1]);
  for (int tee : {2, 4, 6}) manager_.SetTapCallback(tee, Meter::FromInt, &meters[tee]);

  // Volume levels: speaker level 30 (6 dB), woofer and headphones level 0.
  const float attenuation[3] = {6.0f, 192.0f, 192.0f};
  for (int c = 0; c < 3; ++c)
    manager_.SetOutputGain(c, std::pow(10.0f, -attenuation[c] / 20),
                           std::pow(10.0f, (-3.0f - attenuation[c]) / 20));
  manager_.SetMasterVolume(100 / 127.0f);

  voice->SetChannelVolumes(1.0f, 1.0f, 1.0f);
  voice->Play(false);
  EXPECT_TRUE(voice->IsPlaying());
  Advance(2048);
  EXPECT_NEAR(voice->GetPositionMs(), 2048 * 1000.0 / 44100, 0.03);
  voice->SetPositionMs(10.0);
  voice->Stop();
  EXPECT_FALSE(voice->IsPlaying());
  for (int tee : {1, 2, 4, 6}) manager_.SetTapCallback(tee, nullptr, nullptr);
  EXPECT_NEAR(meters[1].peak, 0.25f * 100 / 127, 0.01);
  EXPECT_NEAR(meters[2].peak, 0.25f * 100 / 127 * std::pow(10.0f, -6.0f / 20), 0.01);
  EXPECT_LT(meters[4].peak, 1e-6);

  // Volume check: the file's own channel volumes, scaled as the scene shows.
  WriteFile("one.wav", std::vector<uint8_t>(pcm->image, pcm->image + pcm->imageSize));
  std::vector<std::shared_ptr<CVoice>> voices = LoadSoundFileVoices("/snd/one.wav", 0);
  ASSERT_EQ(voices.size(), 1u);
  std::array<float, 3> volumes = voices[0]->GetChannelVolumes();
  EXPECT_EQ((int)(volumes[0] * 127.001f), 127);
}

}  // namespace
}  // namespace sound_test
