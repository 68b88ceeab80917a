// Decoded sound images, sample conversions and decoding by content.
#include <string>

#include "sndpack.h"
#include "sound-fixture.h"
#include "tlsound-pcm.h"

namespace sound_test {
namespace {

using namespace TLSoundLib2017;

// Builds the value byte by byte, so it works on any host byte order and at unaligned offsets such
// as 42. The casts come before the shifts because a uint8_t would otherwise promote to int, and a
// top byte of 0x80 or more shifted by 24 does not fit a signed int.
uint32_t le32(const uint8_t *p) {
  return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
}

// CreatePcmWaveImage: header fields and 46 bytes beyond the data.
TEST(PcmImage, HeaderAndSizes) {
  // The zero-frame row wants a complete header with no data behind it. The last row leaves 16-bit
  // stereo: 7 frames of 6 channels at 32 bits are 168 data bytes and an image of 214.
  struct Row {
    uint32_t rate;
    uint16_t bits, channels;
    uint32_t frames;
  } rows[] = {{44100, 16, 2, 100}, {48000, 16, 1, 0}, {22050, 32, 6, 7}};
  for (const Row &r : rows) {
    auto pcm = CreatePcmWaveImage(r.rate, r.bits, r.channels, r.frames);
    ASSERT_TRUE(pcm);
    // Divides by 8 last, so the bits turn into whole bytes: 100 * 2 * 16 / 8 = 400.
    uint32_t data = r.frames * r.channels * r.bits / 8;
    const uint8_t *p = pcm->image;
    EXPECT_EQ(std::string((const char *)p, 4), "RIFF");
    // The RIFF size leaves out its own tag and size field, 8 bytes, hence 46 - 8 = 38 on top of
    // the data.
    EXPECT_EQ(le32(p + 4), data + 38);
    EXPECT_EQ(std::string((const char *)p + 8, 8), "WAVEfmt ");
    // An 18-byte format chunk is the 16 basic bytes plus the extraSize field. It starts at 20,
    // which puts the "data" tag at 38, its size at 42 and the samples at 46.
    EXPECT_EQ(le32(p + 16), 18u);
    EXPECT_EQ(pcm->format->formatTag, 1);
    EXPECT_EQ(pcm->format->channels, r.channels);
    EXPECT_EQ(pcm->format->samplesPerSec, r.rate);
    EXPECT_EQ(pcm->format->avgBytesPerSec, r.rate * r.channels * r.bits / 8);
    EXPECT_EQ(pcm->format->blockAlign, r.channels * r.bits / 8);
    EXPECT_EQ(pcm->format->bitsPerSample, r.bits);
    EXPECT_EQ(pcm->format->extraSize, 0);
    EXPECT_EQ(std::string((const char *)p + 38, 4), "data");
    EXPECT_EQ(le32(p + 42), data);
    EXPECT_EQ(pcm->dataSize, data);
    EXPECT_EQ(pcm->imageSize, data + 46);
    // samples and format must point into the image itself, not at copies, so that filling the
    // samples fills the image.
    EXPECT_EQ(pcm->samples, pcm->image + 46);
    EXPECT_EQ((const uint8_t *)pcm->format, pcm->image + 20);
    for (uint32_t i = 0; i < data; ++i) ASSERT_EQ(pcm->samples[i], 0);
  }
}

// ConvertFloatToS16 / ConvertS16ToFloat: saturation, -32768 and
// halves rounded away from zero.
TEST(PcmConversion, FloatToS16) {
  // The scale is 32767 both ways, so -1.0 gives -32767 and only inputs below that reach -32768.
  // 0.5 scales to 16383.5, the half that must round to 16384, and 1e30 lies far beyond what an
  // integer can hold, so it has to be limited.
  struct Row {
    float in;
    int16_t out;
  } rows[] = {{1.0f, 32767},   {-1.0f, -32767}, {1.5f, 32767},   {-1.5f, -32768},
              {0.5f, 16384},   {-0.5f, -16384}, {0.0f, 0},       {-32768.0f / 32767.0f, -32768},
              {1e30f, 32767},  {-1e30f, -32768}};
  for (const Row &r : rows) {
    // No row expects 7, so a conversion that writes nothing fails.
    int16_t out = 7;
    ConvertFloatToS16(&out, &r.in, 1);
    EXPECT_EQ(out, r.out) << r.in;
  }
}

TEST(PcmConversion, S16ToFloat) {
  struct Row {
    int16_t in;
    float out;
  } rows[] = {{32767, 1.0f}, {-32767, -1.0f}, {-32768, -32768.0f / 32767.0f}, {0, 0.0f},
              {16384, 16384.0f / 32767.0f}};
  for (const Row &r : rows) {
    float out = 7;
    ConvertS16ToFloat(&out, &r.in, 1);
    EXPECT_FLOAT_EQ(out, r.out) << r.in;
    // Every row must survive the round trip, -32768 included: its float is slightly below -1.0 and
    // must not be clamped there.
    int16_t back = 0;
    ConvertFloatToS16(&back, &out, 1);
    EXPECT_EQ(back, r.in);
  }
}

class DecodeTest : public SoundTest {};

// DecodeAudioFromMemory: WAVE at 44,100 Hz is taken bit-exact, behind the
// plain and the extensible header.
TEST_F(DecodeTest, WaveAt44100IsBitExact) {
  struct Row {
    bool extensible;
    uint16_t channels;
  } rows[] = {{false, 1}, {false, 2}, {true, 1}, {true, 2}};
  for (const Row &r : rows) {
    std::vector<int16_t> samples = Sine(1000, r.channels, 440, 44100);
    // Plants the one 16-bit value without a positive counterpart. A decoder that limits to plus or
    // minus 32767 would change it and fail the byte comparison.
    samples[1] = -32768;
    auto wave = r.extensible ? ExtensibleWaveFile(samples, r.channels, 44100)
                             : WaveFile(samples, r.channels, 44100);
    auto pcm = DecodeAudioFromMemory(wave.data(), wave.size());
    ASSERT_TRUE(pcm) << "extensible " << r.extensible << ", channels " << r.channels;
    EXPECT_EQ(pcm->format->channels, r.channels);
    EXPECT_EQ(pcm->format->samplesPerSec, 44100u);
    // Asserted before the memcmp, which reads dataSize bytes from both buffers and would run past
    // the shorter one.
    ASSERT_EQ(pcm->dataSize, samples.size() * 2);
    EXPECT_EQ(std::memcmp(pcm->samples, samples.data(), pcm->dataSize), 0);
  }
}

// Other rates come out at 44,100 Hz with the pitch kept.
TEST_F(DecodeTest, OtherRatesAreResampled) {
  for (uint32_t rate : {48000u, 22050u}) {
    // As many frames as the rate make one second of sound, so both rates must come out near 44,100
    // frames.
    auto wave = WaveFile(Sine(rate, 2, 1000, rate), 2, rate);
    auto pcm = DecodeAudioFromMemory(wave.data(), wave.size());
    ASSERT_TRUE(pcm) << rate;
    EXPECT_EQ(pcm->format->samplesPerSec, 44100u);
    EXPECT_NEAR((double)pcm->Frames(), 44100.0, 2.0) << rate;
    // Guards against samples being merely relabelled: 48,000 Hz data played at 44,100 Hz would
    // sound at 1000 * 44100 / 48000 = 918.75 Hz.
    EXPECT_NEAR(CrossingFrequency(pcm->Samples16(), pcm->Frames(), 2, 44100), 1000.0, 1.0);
  }
}

TEST_F(DecodeTest, VorbisKeepsChannelsAndPitch) {
  for (uint16_t channels : {1, 2}) {
    // Half a second of sound. Vorbis is lossy, so pitch and length are compared instead of bytes,
    // but the frame count must still be exact, without padding from the codec's blocks.
    std::vector<int16_t> samples = Sine(22050, channels, 1000, 44100);
    std::vector<uint8_t> ogg;
    std::string error;
    ASSERT_TRUE(sndpack::EncodeVorbis(samples.data(), 22050, channels, 44100, &ogg, &error));
    auto pcm = DecodeAudioFromMemory(ogg.data(), ogg.size());
    ASSERT_TRUE(pcm);
    EXPECT_EQ(pcm->format->channels, channels);
    EXPECT_EQ(pcm->Frames(), 22050u);
    EXPECT_NEAR(CrossingFrequency(pcm->Samples16(), pcm->Frames(), channels, 44100), 1000.0, 1.0);
  }
}

// Refused: truncated files, other formats and sounds over the length limit.
TEST_F(DecodeTest, RefusedInputIsEmptyAndLogged) {
  auto wave = WaveFile(Sine(4410, 2, 440, 44100), 2, 44100);
  std::vector<int16_t> samples = Sine(44100, 2, 440, 44100);
  std::vector<uint8_t> ogg;
  std::string error;
  ASSERT_TRUE(sndpack::EncodeVorbis(samples.data(), 44100, 2, 44100, &ogg, &error));
  // Takes the vector by value, so the caller's bytes stay whole for later rows. n must not exceed
  // the size, or the subtraction wraps around.
  auto cut = [](std::vector<uint8_t> v, size_t n) { return v.resize(v.size() - n), v; };
  std::vector<uint8_t> eightBit = WaveFile(std::vector<int16_t>(100), 1, 44100, 8);
  std::vector<uint8_t> quad = WaveFile(std::vector<int16_t>(400), 4, 44100);
  // Format 3 is the number that leads the sub-format in the log line expected below.
  std::vector<uint8_t> extensibleFloat = ExtensibleWaveFile(std::vector<int16_t>(200), 1, 44100, 3, 32);
  std::vector<uint8_t> extensibleShort = ExtensibleWaveFile(std::vector<int16_t>(100), 1, 44100, 1, 16, 0);
  std::vector<uint8_t> extensibleQuad = ExtensibleWaveFile(std::vector<int16_t>(400), 4, 44100);
  std::vector<uint8_t> noise(1000, 0x5a);
  std::vector<uint8_t> header(wave.begin(), wave.begin() + 44);
  // The 192 kHz row is well formed but too short: one frame is 44100 / 192000, about 0.23 of an
  // output frame, which leads to the "no samples" message. The last row passes size 0 with a
  // pointer that may be null.
  struct Row {
    const char *what;
    std::vector<uint8_t> bytes;
  } rows[] = {{"WAVE cut by one byte", cut(wave, 1)},
              {"WAVE header only", header},
              {"Vorbis cut by one byte", cut(ogg, 1)},
              {"Vorbis cut in half", cut(ogg, ogg.size() / 2)},
              {"8-bit WAVE", eightBit},
              {"four channels", quad},
              {"extensible IEEE float", extensibleFloat},
              {"extensible without its extra fields", extensibleShort},
              {"extensible four channels", extensibleQuad},
              {"noise", noise},
              {"one frame at 192 kHz", WaveFile({1000}, 1, 192000)},
              {"nothing", {}}};
  for (const Row &r : rows) EXPECT_FALSE(DecodeAudioFromMemory(r.bytes.data(), r.bytes.size())) << r.what;
  EXPECT_TRUE(WaitLogged("sound data refused"));
  EXPECT_TRUE(WaitLogged("no samples at 44,100 Hz"));
  EXPECT_TRUE(WaitLogged("extensible sub-format 00000003-0000-0010-8000-00aa00389b71 (IEEE float), not PCM"));
  EXPECT_TRUE(WaitLogged("damaged extensible RIFF WAVE header"));

  // The same two buffers are tried under a limit of 0. Decoding the WAVE again once the limit is
  // raised shows that the limit was the reason for the refusal, not the data.
  SetMaxVoiceSeconds(0);
  EXPECT_FALSE(DecodeAudioFromMemory(wave.data(), wave.size()));
  EXPECT_FALSE(DecodeAudioFromMemory(ogg.data(), ogg.size()));
  SetMaxVoiceSeconds(1200);
  EXPECT_TRUE(WaitLogged("longer than the voice length limit"));
  EXPECT_TRUE(DecodeAudioFromMemory(wave.data(), wave.size()));
}

}  // namespace
}  // namespace sound_test
