// The packer: banks and name headers from descriptions, read back by the
// sound library; same input, same bytes; descriptions it refuses.
#include <fstream>
#include <sstream>

#include "kzm-mdigest.h"
#include "sndpack.h"
#include "sound-fixture.h"
#include "tlsound-bank.h"
#include "tlsound-voice.h"

namespace sound_test {
namespace {

using namespace TLSoundLib2017;

// Packs small generated sounds and checks the result from several sides. SetUp writes a stereo
// WAVE, a mono WAVE and a Vorbis file encoded from the mono one; each test adds a description that
// names them and packs it. The round trip reads the bank back through the sound library, through
// its raw slot table and through the .def text. Other tests cover extensible WAVE headers,
// repeatable output of the command itself and the message for each kind of refused description.
class PackTest : public SoundTest {
 protected:
  void SetUp() override {
    SoundTest::SetUp();
    stereo_ = Sine(3000, 2, 440, 44100);
    // The lowest 16-bit value, so the round trip also covers the extreme of the sample range.
    stereo_[0] = -32768;
    WriteFile("a.wav", WaveFile(stereo_, 2, 44100));
    WriteFile("b.wav", WaveFile(Sine(1000, 1, 880, 44100), 1, 44100));
    std::string error;
    // Needs b.wav on disk already. A fatal failure in SetUp keeps the test body from running
    // without c.t8v.
    ASSERT_TRUE(sndpack::EncodeFile(HostPath("b.wav"), HostPath("c.t8v"), &error)) << error;
  }

  void WriteText(const std::string &name, const std::string &text) {
    WriteFile(name, std::vector<uint8_t>(text.begin(), text.end()));
  }

  std::string ReadText(const std::string &name) {
    // Binary mode keeps every byte, as banks and streams are read through here as well as text.
    std::ifstream in(HostPath(name), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  static std::string Description(const std::string &slots) {
    return "<?xml version=\"1.0\"?>\n<soundbank>\n" + slots + "</soundbank>\n";
  }

  std::string Sha256(const std::string &name) {
    std::string bytes = ReadText(name);
    uint8_t digest[32];
    // EXPECT rather than ASSERT, because ASSERT returns without a value and so cannot stand in a
    // function that returns a string.
    EXPECT_EQ(mdigest_calc(MDIGEST_SHA256, bytes.data(), (uint32_t)bytes.size(), digest,
                           sizeof digest),
              32u);
    // The raw digest may hold zero bytes, so the string is built with an explicit length.
    return std::string((const char *)digest, sizeof digest);
  }

  std::vector<int16_t> stereo_;
};

// Slot 1 is left out to give a gap, slot 2 uses the volume 4, and slot 3 sets neither volumes, pan
// nor loop.
const char kSlots[] =
    "  <slot index=\"0\" name=\"SE_A\" source=\"a.wav\" volumes=\"1 0.5 0\" pan=\"-0.5\"\n"
    "        loop_start=\"100\" loop_end=\"200\"/>\n"
    "  <slot index=\"2\" name=\"SE_B\" source=\"b.wav\" volumes=\"0 4 1.25\"/>\n"
    "  <slot index=\"3\" name=\"BGM_C\" source=\"c.t8v\"/>\n";

TEST_F(PackTest, BankRoundTrip) {
  WriteText("desc.xml", Description(kSlots));
  std::string error;
  ASSERT_TRUE(sndpack::PackBank(HostPath("desc.xml"), HostPath("bank.q7w"), &error)) << error;

  // The packer wrote to a host path; the library opens the same file by its mounted path.
  auto voices = LoadSoundFileVoices("/snd/bank.q7w", 0);
  // Fatal, because the lines below index up to voice 3 and go through the pointers.
  ASSERT_EQ(voices.size(), 4u);
  ASSERT_TRUE(voices[0] && voices[2] && voices[3]);
  EXPECT_FALSE(voices[1]);
  auto a = voices[0]->GetSource();
  // 3000 stereo frames are 6000 samples, or 12,000 bytes. The size must match before memcmp runs
  // over both buffers.
  ASSERT_EQ(a->dataSize, stereo_.size() * 2);
  EXPECT_EQ(std::memcmp(a->samples, stereo_.data(), a->dataSize), 0);
  EXPECT_EQ(voices[0]->GetChannelVolumes(), (std::array<float, 3>{1.0f, 0.5f, 0.0f}));
  EXPECT_EQ(voices[2]->GetChannelVolumes(), (std::array<float, 3>{0.0f, 4.0f, 1.25f}));
  EXPECT_EQ(voices[2]->GetSource()->Frames(), 1000u);
  // Vorbis works in blocks, yet the stream still decodes to the exact 1000 frames that were
  // encoded.
  EXPECT_EQ(voices[3]->GetSource()->Frames(), 1000u);

  std::string bank = ReadText("bank.q7w");
  std::vector<BankSlot> slots(4);
  // Reads the table straight after the header, where bank_bytes puts it, to see stored fields that
  // the voices are not asked for here.
  for (int i = 0; i < 4; ++i)
    DecodeBankSlot((const uint8_t *)bank.data() + kBankHeaderBytes + i * kBankSlotBytes, &slots[i]);
  EXPECT_EQ(slots[0].coding, kBankCodingPcm16);
  EXPECT_EQ(slots[0].loopStart, 100u);
  EXPECT_EQ(slots[0].loopEnd, 200u);
  EXPECT_EQ(slots[0].pan, -0.5f);
  EXPECT_EQ(slots[1].coding, kBankCodingEmpty);
  EXPECT_EQ(slots[2].channels, 1);
  EXPECT_EQ(slots[3].coding, kBankCodingVorbis);
  // A Vorbis source must sit in the bank byte for byte, not encoded again.
  EXPECT_EQ(bank.substr(slots[3].dataOffset, slots[3].length), ReadText("c.t8v"));

  EXPECT_EQ(ReadText("bank.def"),
            "#define SE_A 0\n#define EMPTY_SLOT_1 1\n#define SE_B 2\n#define BGM_C 3\n");
}

// The extensible header with PCM samples packs like the plain one; with
// float samples the packer refuses it.
TEST_F(PackTest, ExtensiblePcmIsPackedAndFloatRefused) {
  std::vector<int16_t> mono = Sine(500, 1, 880, 44100);
  WriteFile("mono.wav", ExtensibleWaveFile(mono, 1, 44100));
  WriteFile("stereo.wav", ExtensibleWaveFile(stereo_, 2, 44100));
  WriteText("desc.xml", Description("<slot index=\"0\" name=\"MONO\" source=\"mono.wav\"/>"
                                    "<slot index=\"1\" name=\"STEREO\" source=\"stereo.wav\"/>"));
  std::string error;
  ASSERT_TRUE(sndpack::PackBank(HostPath("desc.xml"), HostPath("bank.q7w"), &error)) << error;
  std::string bank = ReadText("bank.q7w");
  // In slot order, so entry i also has i + 1 channels.
  const std::vector<int16_t> *expected[] = {&mono, &stereo_};
  for (int i = 0; i < 2; ++i) {
    BankSlot slot;
    DecodeBankSlot((const uint8_t *)bank.data() + kBankHeaderBytes + i * kBankSlotBytes, &slot);
    EXPECT_EQ(slot.coding, kBankCodingPcm16) << i;
    EXPECT_EQ(slot.channels, i + 1);
    // Fatal, so that a wrong length cannot make memcmp read past the expected samples.
    ASSERT_EQ(slot.length, expected[i]->size() * 2) << i;
    EXPECT_EQ(std::memcmp(bank.data() + slot.dataOffset, expected[i]->data(), slot.length), 0) << i;
  }
  WriteFile("float.wav", ExtensibleWaveFile(std::vector<int16_t>(200), 1, 44100, 3, 32));
  WriteText("desc.xml", Description("<slot index=\"0\" name=\"F\" source=\"float.wav\"/>"));
  EXPECT_FALSE(sndpack::PackBank(HostPath("desc.xml"), HostPath("bad.q7w"), &error));
  EXPECT_NE(error.find("float.wav: not a sound this library plays"), std::string::npos) << error;
  // PackBank's message names just the file; the reason for the refusal is found in the library's
  // log.
  EXPECT_TRUE(WaitLogged("(IEEE float), not PCM"));
}

// The command gives the same bytes for the same input, run after run.
TEST_F(PackTest, SameInputSameBytes) {
  WriteText("desc.xml", Description(kSlots));
  // Each run is a process of its own, so no state in memory can carry over and make the outputs
  // agree.
  for (const char *out : {"one.t8p", "two.t8p"}) {
    std::string command = std::string(KZM_SNDPACK_PROGRAM) + " pack " + HostPath("desc.xml") +
                          " " + HostPath(out);
    ASSERT_EQ(std::system(command.c_str()), 0);
  }
  EXPECT_EQ(Sha256("one.t8p"), Sha256("two.t8p"));
  EXPECT_EQ(Sha256("one.def"), Sha256("two.def"));
  // Ends in a blank, so each run just adds its output path.
  std::string encode = std::string(KZM_SNDPACK_PROGRAM) + " encode " + HostPath("a.wav") + " ";
  ASSERT_EQ(std::system((encode + HostPath("one.t8v")).c_str()), 0);
  ASSERT_EQ(std::system((encode + HostPath("two.t8v")).c_str()), 0);
  EXPECT_EQ(Sha256("one.t8v"), Sha256("two.t8v"));
}

TEST_F(PackTest, BadDescriptionsAreRefused) {
  // Each row holds the nodes inside soundbank and a part of the message they must cause. For
  // none.wav this is just the file name, because the rest is the system's own error text. The row
  // with desc.xml as its source names a file that exists but is not a sound.
  struct Row {
    std::string slots;
    const char *expected;
  } rows[] = {
      {"<slot index=\"0\" name=\"X\" source=\"a.wav\" colour=\"red\"/>", "bad attribute colour"},
      {"<slot index=\"0\" name=\"X\" source=\"a.wav\"/><slot index=\"0\" name=\"Y\" "
       "source=\"b.wav\"/>",
       "slot 0 given twice"},
      {"<slot index=\"0\" name=\"X\" source=\"a.wav\"/><slot index=\"1\" name=\"X\" "
       "source=\"b.wav\"/>",
       "name X given twice"},
      {"<slot index=\"0\" name=\"1X\" source=\"a.wav\"/>", "bad attribute name"},
      {"<slot index=\"0\" name=\"X\" source=\"a.wav\" volumes=\"1 1\"/>", "bad attribute volumes"},
      {"<slot index=\"0\" name=\"X\" source=\"a.wav\" volumes=\"5 0 0\"/>",
       "bad attribute volumes"},
      {"<slot index=\"0\" name=\"X\" source=\"a.wav\" pan=\"2\"/>", "bad attribute pan"},
      {"<slot index=\"4096\" name=\"X\" source=\"a.wav\"/>", "bad attribute index"},
      {"<slot index=\"0\" name=\"X\"/>", "index, name and source are needed"},
      {"<slot index=\"0\" name=\"X\" source=\"none.wav\"/>", "none.wav"},
      {"<slot index=\"0\" name=\"X\" source=\"desc.xml\"/>", "not a sound this library plays"},
      {"<slot index=\"0\" name=\"X\" source=\"a.wav\" loop_end=\"3001\"/>",
       "loop outside the sound's 3000 frames"},
      {"<other/>", "unknown node other"},
      {"", "no slots"},
  };
  // Every row overwrites desc.xml, and the failed row's text is printed to tell the rows apart.
  for (const Row &r : rows) {
    WriteText("desc.xml", Description(r.slots));
    std::string error;
    EXPECT_FALSE(sndpack::PackBank(HostPath("desc.xml"), HostPath("bad.q7w"), &error)) << r.slots;
    EXPECT_NE(error.find(r.expected), std::string::npos) << r.slots << ": " << error;
  }
  std::string error;
  // This goes without the Description wrapper, so it fails in the parser rather than in the slot
  // checks.
  WriteText("desc.xml", "not a document");
  EXPECT_FALSE(sndpack::PackBank(HostPath("desc.xml"), HostPath("bad.q7w"), &error));
}

}  // namespace
}  // namespace sound_test
