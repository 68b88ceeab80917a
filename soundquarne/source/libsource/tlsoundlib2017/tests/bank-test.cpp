// Sound files as voices: banks slot by slot, single WAVE and Vorbis files,
// and the faults a bank is refused for.
#include <cmath>
#include <functional>
#include <limits>

#include "bank-fixture.h"
#include "sndpack.h"
#include "sound-fixture.h"
#include "tlsound-bank.h"
#include "tlsound-voice.h"

namespace sound_test {
namespace {

using namespace TLSoundLib2017;

FixtureSlot VorbisSlot(uint32_t frames) {
  FixtureSlot s;
  std::string error;
  std::vector<int16_t> samples = Sine(frames, 1, 500, 44100);
  // A failed encode is reported but does not end the calling test, which then goes on with
  // whatever data there is.
  EXPECT_TRUE(sndpack::EncodeVorbis(samples.data(), frames, 1, 44100, &s.data, &error));
  s.slot.coding = kBankCodingVorbis;
  s.slot.channels = 1;
  s.slot.length = (uint32_t)s.data.size();
  s.slot.frames = frames;
  return s;
}

class BankTest : public SoundTest {
 protected:
  // Goes through a real file, so the loader sees the name as well as the bytes. Calls with the
  // same name replace the file of the call before.
  std::vector<std::shared_ptr<CVoice>> Load(const std::vector<uint8_t> &bytes,
                                            const std::string &name = "bank.q7w") {
    WriteFile(name, bytes);
    return LoadSoundFileVoices(("/snd/" + name).c_str(), 0);
  }
};

// LoadSoundFileVoices: one voice per slot, empty slots keep
// their index, every voice 16-bit stereo with the slot's volumes.
TEST_F(BankTest, SlotsBecomeStereoVoicesByIndex) {
  // Four stereo frames. The two sides differ in every frame, so swapped channels would show, and
  // the last frame holds both ends of the 16-bit range, so scaling or clipping would too.
  std::vector<int16_t> stereo = {1, -1, 2, -2, 3, -3, -32768, 32767};
  std::vector<int16_t> mono = {10, 20, 30};
  FixtureSlot first = PcmSlot(stereo, 2);
  first.slot.volumes[0] = 0.5f;
  first.slot.volumes[1] = 4.0f;
  first.slot.volumes[2] = 0.0f;
  auto voices = Load(BankFile({first, EmptySlot(), PcmSlot(mono, 1), VorbisSlot(4410)}));
  ASSERT_EQ(voices.size(), 4u);
  // Fatal, because the checks below dereference these three voices.
  ASSERT_TRUE(voices[0] && voices[2] && voices[3]);
  EXPECT_FALSE(voices[1]);

  auto pcm0 = voices[0]->GetSource();
  EXPECT_EQ(pcm0->format->channels, 2);
  // dataSize is in bytes: 8 samples make 16. It is asserted first so that memcmp does not run past
  // the end of either buffer.
  ASSERT_EQ(pcm0->dataSize, stereo.size() * 2);
  EXPECT_EQ(std::memcmp(pcm0->samples, stereo.data(), pcm0->dataSize), 0);
  EXPECT_EQ(voices[0]->GetChannelVolumes(), (std::array<float, 3>{0.5f, 4.0f, 0.0f}));

  auto pcm2 = voices[2]->GetSource();
  EXPECT_EQ(pcm2->format->channels, 2);
  // A mono sample goes to both sides unchanged, so 3 mono frames become 6 samples and stay 3
  // frames.
  std::vector<int16_t> upmixed = {10, 10, 20, 20, 30, 30};
  ASSERT_EQ(pcm2->dataSize, upmixed.size() * 2);
  EXPECT_EQ(std::memcmp(pcm2->samples, upmixed.data(), pcm2->dataSize), 0);

  // The decoded length has to match the 4410 frames encoded, with no codec padding left at either
  // end.
  EXPECT_EQ(voices[3]->GetSource()->Frames(), 4410u);
  EXPECT_EQ(voices[3]->GetSource()->format->channels, 2);
}

// Decoding goes by content: a WAVE named ".t8v" and Vorbis named ".q7w" load.
TEST_F(BankTest, SingleFilesUnderAnyName) {
  auto wave = WaveFile(Sine(4410, 1, 440, 44100), 1, 44100);
  auto fromWave = Load(wave, "music.t8v");
  ASSERT_EQ(fromWave.size(), 1u);
  EXPECT_EQ(fromWave[0]->GetSource()->format->channels, 2);
  EXPECT_EQ(fromWave[0]->GetSource()->Frames(), 4410u);

  // Only the slot's data is written here: a bare Ogg stream with no bank header around it.
  auto fromVorbis = Load(VorbisSlot(2000).data, "odd.q7w");
  ASSERT_EQ(fromVorbis.size(), 1u);
  EXPECT_EQ(fromVorbis[0]->GetSource()->Frames(), 2000u);

  // Bytes that fit none of the formats give an empty list, not a list holding a null voice.
  EXPECT_TRUE(Load(std::vector<uint8_t>(64, 7), "noise.t8p").empty());
}

// A missing file gives no voices and the loader's line.
TEST_F(BankTest, MissingFileIsLogged) {
  EXPECT_TRUE(LoadSoundFileVoices("/snd/none.q7w", 0).empty());
  EXPECT_TRUE(WaitLogged("Sound: ファイルがない: /snd/none.q7w"));
}

// A bad bank is refused whole, its warning naming path, slot and reason.
// Slot edits change one table record of a good bank in place.
TEST_F(BankTest, BadBanksAreRefusedWithReasons) {
  // NaN compares false with everything, so a range check that only looks for values below or above
  // the bounds would let it through.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  using SlotEdit = std::function<void(BankSlot &)>;
  using ByteEdit = std::function<void(std::vector<uint8_t> &)>;
  // A row sets either edit, which changes the decoded record of the given slot, or bytes, which
  // patches the raw file. Rows with bytes have slot -1, which is not used for indexing.
  struct Row {
    const char *what;
    int slot;
    SlotEdit edit;
    ByteEdit bytes;
    const char *expected;
  } rows[] = {
      {"data offset past the end", 2, [](BankSlot &s) { s.dataOffset = 1u << 30; }, nullptr,
       " at slot 2: data at 1073741824, 4 bytes, lies past the end"},
      {"length past the end", 0, [](BankSlot &s) { s.length = 1u << 30; }, nullptr,
       " at slot 0: data at"},
      {"coding 3", 0, [](BankSlot &s) { s.coding = 3; }, nullptr, " at slot 0: unknown coding 3"},
      {"channels 0", 2, [](BankSlot &s) { s.channels = 0; }, nullptr, " at slot 2: 0 channels"},
      {"channels 3", 0, [](BankSlot &s) { s.channels = 3; }, nullptr, " at slot 0: 3 channels"},
      {"NaN volume", 0, [=](BankSlot &s) { s.volumes[1] = nan; }, nullptr,
       " at slot 0: channel volume outside 0..4"},
      {"volume over 4", 2, [](BankSlot &s) { s.volumes[2] = 4.5f; }, nullptr,
       " at slot 2: channel volume outside 0..4"},
      {"NaN pan", 0, [=](BankSlot &s) { s.pan = nan; }, nullptr, " at slot 0: pan outside -1..1"},
      {"flags", 0, [](BankSlot &s) { s.flags = 1; }, nullptr, " at slot 0: flags 1 are not 0"},
      {"loop end past the frames", 0, [](BankSlot &s) { s.loopEnd = 5; }, nullptr,
       " at slot 0: loop end 5 past 4 frames"},
      {"loop start at the end", 0, [](BankSlot &s) { s.loopStart = 4; }, nullptr,
       " at slot 0: loop start 4 not before the loop end"},
      {"PCM length not the frames", 0, [](BankSlot &s) { s.frames = 3; }, nullptr,
       " at slot 0: 16 bytes of PCM do not hold 3 frames"},
      {"empty slot with data", 1, [](BankSlot &s) { s.length = 4; }, nullptr,
       " at slot 1: empty slot with data"},
      {"Vorbis channels differ", 3, [](BankSlot &s) { s.channels = 2; }, nullptr,
       " at slot 3: stream has 1 channels, slot says 2"},
      {"Vorbis frames differ", 3, [](BankSlot &s) { s.frames = 999; }, nullptr,
       " at slot 3: stream has 1000 frames, slot says 999"},
      {"Vorbis data cut", 3, [](BankSlot &s) { s.length -= 1; }, nullptr,
       " at slot 3: damaged or truncated Ogg stream"},
      {"version 2", -1, nullptr, [](std::vector<uint8_t> &b) { b[4] = 2; }, ": version 2"},
      {"4097 slots", -1, nullptr, [](std::vector<uint8_t> &b) { b[6] = 0x01, b[7] = 0x10; },
       ": 4097 slots"},
      {"table past the end", -1, nullptr, [](std::vector<uint8_t> &b) { b[10] = 0x7f; },
       ": slot table at 8323084 lies past the end"},
  };
  for (const Row &r : rows) {
    // Built anew for each row, so edits do not add up. Slot 0 has 4 stereo frames in 16 bytes,
    // slot 1 is empty, slot 2 has 2 mono frames in 4 bytes and slot 3 is mono Vorbis of 1000
    // frames; the expected messages quote these numbers.
    std::vector<uint8_t> bytes = BankFile({PcmSlot({1, 2, 3, 4, 5, 6, 7, 8}, 2), EmptySlot(),
                                           PcmSlot({9, 9}, 1), VorbisSlot(1000)});
    if (r.edit) {
      uint8_t *record = bytes.data() + kBankHeaderBytes + r.slot * kBankSlotBytes;
      BankSlot slot;
      // Decoding, editing and encoding again changes the one field and leaves the other records
      // and the data as they were.
      DecodeBankSlot(record, &slot);
      r.edit(slot);
      EncodeBankSlot(record, slot);
    } else {
      // The header is little-endian: 0x01, 0x10 at bytes 6 and 7 read as 0x1001, which is 4097
      // slots. 0x7f at byte 10 adds 0x7f0000 = 8323072 to a table offset of 12, giving the 8323084
      // in the message.
      r.bytes(bytes);
    }
    // One bad slot is enough: the good slots around it must not come back as voices either.
    EXPECT_TRUE(Load(bytes).empty()) << r.what;
    // The rows share one path, so the text after "bank refused" is what tells one row's warning
    // from another's.
    EXPECT_TRUE(WaitLogged(std::string("/snd/bank.q7w: bank refused") + r.expected))
        << r.what << "\n" << Logged();
  }
}

// Every cut of a good bank is refused, never read short.
TEST_F(BankTest, EveryTruncationIsRefused) {
  std::vector<uint8_t> bytes = BankFile({PcmSlot({1, 2, 3, 4}, 2), EmptySlot(), VorbisSlot(500)});
  // The whole file has to load first, or the refusals below would prove nothing about the cuts.
  // The count of 3 includes the empty slot.
  ASSERT_EQ(Load(bytes).size(), 3u);
  // Runs from an empty file to one byte short. The last slot's data ends the file, so even the
  // longest cut damages something a slot refers to.
  for (size_t n = 0; n < bytes.size(); ++n) {
    std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + (long)n);
    ASSERT_TRUE(Load(cut).empty()) << n << " of " << bytes.size();
  }
}

}  // namespace
}  // namespace sound_test
