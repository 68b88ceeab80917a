// The title's sound on the null sound back end over banks of silent
// voices: the gains and voices at attach, the volumes it leaves for card
// entry at START, the music's gains as they were at detach.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "attract/title-sound.h"
#include "component/component-fixture.h"
#include "tlsound-bank.h"
#include "tlsound-ctrl.h"
#include "tlsound-voice.h"

namespace {

// A bank of `count` short silent stereo voices.
void WriteSilentBank(const std::string &path, int count) {
  constexpr uint32_t kFrames = 4410;
  std::vector<uint8_t> bank(TLSoundLib2017::kBankHeaderBytes + count * TLSoundLib2017::kBankSlotBytes);
  TLSoundLib2017::EncodeBankHeader(bank.data(), static_cast<uint16_t>(count), TLSoundLib2017::kBankHeaderBytes);
  for (int i = 0; i < count; ++i) {
    TLSoundLib2017::BankSlot slot;
    slot.dataOffset = static_cast<uint32_t>(bank.size());
    slot.length = kFrames * 4;
    slot.coding = TLSoundLib2017::kBankCodingPcm16;
    slot.channels = 2;
    slot.frames = kFrames;
    bank.resize(bank.size() + slot.length, 0);
    TLSoundLib2017::EncodeBankSlot(
        bank.data() + TLSoundLib2017::kBankHeaderBytes + i * TLSoundLib2017::kBankSlotBytes, slot);
  }
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char *>(bank.data()), bank.size());
}

class TitleSoundTest : public app_component_test::ComponentTest {
 protected:
  void SetUp() override {
    ComponentTest::SetUp();
    std::filesystem::create_directories(root + "/sound");
    WriteSilentBank(root + "/sound/title-system.q7w", 4);
    WriteSilentBank(root + "/sound/title-music.q7w", 3);
    TLSoundLib2017::SoundSettings settings;
    settings.backend = "null";
    settings.nullClock = "manual";
    ASSERT_TRUE(Sound().Boot(settings));
    ASSERT_TRUE(Sound().LoadBank(kTitleSystemBank, "/data/sound/title-system.q7w", 0));
    ASSERT_TRUE(Sound().LoadBank(kTitleMusicBank, "/data/sound/title-music.q7w", 0));
  }
  void TearDown() override {
    Sound().Shutdown();
    ComponentTest::TearDown();
  }

  static TLSoundLib2017::CtrlSound &Sound() { return TLSoundLib2017::CtrlSound::Get(); }
  static std::vector<float> Gains(int bank) {
    std::vector<float> gains;
    for (const auto &voice : Sound().GetBankVoices(bank)) gains.push_back(voice->GetGain());
    return gains;
  }
};

TEST_F(TitleSoundTest, TheMusicPlaysWithItsSilentLayersAndTheSystemVoicesAtFullGain) {
  for (int voice = 0; voice < 4; ++voice) Sound().SetVoiceGain(kTitleSystemBank, voice, 30);
  Sound().SetVoiceGain(kTitleMusicBank, 1, 100);
  StartTitleSound();
  EXPECT_EQ(Gains(kTitleSystemBank), (std::vector<float>{1, 1, 1, 1}));
  EXPECT_EQ(Gains(kTitleMusicBank), (std::vector<float>{1, 0, 0}));
  for (int voice = 0; voice < 3; ++voice) EXPECT_TRUE(Sound().IsVoicePlaying(kTitleMusicBank, voice)) << voice;
  EXPECT_TRUE(Sound().IsVoicePlaying(kTitleSystemBank, 0));
  EXPECT_FALSE(Sound().IsVoicePlaying(kTitleSystemBank, 1));
}

// Card entry follows with the master volume full (a level of 127, not 1
// out of 127) and the music at the operator's attract volume.
TEST_F(TitleSoundTest, StartLeavesTheMasterVolumeFullAndTheMusicAtTheAttractVolume) {
  Sound().SetMasterVolume(20);
  StartTitleSound();
  SetTitleStartVolumes(0.3f);
  EXPECT_FLOAT_EQ(Sound().GetSoundManager().GetMasterVolume(), 1.0f);
  EXPECT_FLOAT_EQ(Sound().GetBankVoices(kTitleMusicBank)[0]->GetVolume(), 0.3f);
  EXPECT_TRUE(Sound().IsVoicePlaying(kTitleSystemBank, 1)) << "the decision voice";
}

TEST_F(TitleSoundTest, DetachPutsTheMusicsGainsBack) {
  StartTitleSound();
  Sound().SetVoiceGain(kTitleMusicBank, 0, 10);
  Sound().SetVoiceGain(kTitleMusicBank, 2, 127);
  EndTitleSound();
  EXPECT_EQ(Gains(kTitleMusicBank), (std::vector<float>{1, 0, 0}));
}

}  // namespace
