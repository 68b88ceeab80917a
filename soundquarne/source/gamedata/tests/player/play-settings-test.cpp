// The play settings through the answer and the save request, the headphone
// setting against the cabinet, and the partner player's start-play state.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "gamedata-cabinet-hooks.h"
#include "gamedata-fixed-tables.h"
#include "gamedata-partner-player.h"
#include "gamedata-readers.h"
#include "player/player-fixture.h"

namespace gamedata_test {
namespace {

// Takes the play settings through ReadResponse, changes on the record and WriteRequest, then reads
// the finished request back with SavedNumber. The cabinet is reached through a table of device
// hooks, which the tests replace with lambdas working on globals. The partner test uses the same
// table to deliver a start-play message. TearDown takes the hooks out again so that they do not
// reach the next test.
class PlaySettingsTest : public PlayerTest {
 protected:
  void TearDown() override {
    SetCabinetDeviceHooks(nullptr);
    PlayerTest::TearDown();
  }
};

// The value starts at -1, which no test expects, so a number that was never read cannot pass for a
// saved 0.
int32_t SavedNumber(property_node request, const char *name) {
  int32_t value = -1;
  ReadPropertyS32(nullptr, request, name, &value);
  return value;
}

TEST_F(PlaySettingsTest, SaveAfterResetWritesTheStartValues) {
  CPlayerSettingGameData settings;
  settings.Reset();
  RequestDocument doc;
  ASSERT_TRUE(settings.WriteRequest(doc.prop, doc.request));
  // These are the request's names. The first three rows start at nonzero values, so a merely
  // zeroed record would fail here.
  struct {
    const char *name;
    int32_t value;
  } rows[] = {{"music_id", 4}, {"ars_option", 1}, {"eff_c_right", 1}, {"eff_c_left", 0},
              {"hispeed", 0},  {"lanespeed", 0},  {"music_type", 0},  {"headphone", 0}};
  for (const auto &row : rows) EXPECT_EQ(SavedNumber(doc.request, row.name), row.value) << row.name;
}

TEST_F(PlaySettingsTest, AnswerFillsBothRecords) {
  CPlayerSettingGameData settings;
  // Gives eff_c_right its start value, which the answer below leaves alone.
  settings.Reset();
  AnswerDocument answer(
      "<player><hispeed __type=\"s32\">-3</hispeed><lanespeed __type=\"u32\">800</lanespeed>"
      "<ars_option __type=\"u8\">0</ars_option><last_music_id __type=\"s32\">101</last_music_id>"
      "<last_music_type __type=\"u8\">3</last_music_type><headphone __type=\"u8\">2</headphone>"
      "</player>");
  ASSERT_TRUE(settings.ReadResponse(answer.Top()));
  const PlayerSettingData *s = settings.GetPlayerSettingRecord();
  EXPECT_EQ(s->hispeed, -3);
  EXPECT_EQ(s->lanespeed, 800u);
  EXPECT_EQ(s->ars_option, 0);
  EXPECT_EQ(s->eff_c_right, 1);  // missing: the reset value
  EXPECT_EQ(s->GetHeadphone(), 2);
  EXPECT_EQ(s->GetSavedHeadphone(), 2);
  EXPECT_EQ(settings.GetLoaded()->last_music_type, 3);
  RequestDocument doc;
  ASSERT_TRUE(settings.WriteRequest(doc.prop, doc.request));
  // The answer calls these last_music_id and last_music_type; the request drops the prefix.
  EXPECT_EQ(SavedNumber(doc.request, "music_id"), 101);
  EXPECT_EQ(SavedNumber(doc.request, "music_type"), 3);
}

// Last value handed to the cabinet. It starts at -1 so that an applied 0 can be told from no call
// at all.
int32_t g_applied = -1;
// What the second device hook returns. It decides whether SetHeadphone also changes the saved
// setting.
bool g_flag = false;

TEST_F(PlaySettingsTest, HeadphoneLeftOffGoesBackToTheSavedSetting) {
  // The hooks count by position: the second returns the flag, the third the cabinet's own setting
  // (3), and the fourth receives each value applied.
  static const CabinetDeviceHooks devices = {
      nullptr, [] { return g_flag; }, [] { return (int32_t)3; },
      [](int32_t value) { g_applied = value; }, nullptr, nullptr};
  SetCabinetDeviceHooks(&devices);
  g_flag = false;
  CPlayerSettingGameData settings;
  AnswerDocument answer("<player><headphone __type=\"u8\">2</headphone></player>");
  ASSERT_TRUE(settings.ReadResponse(answer.Top()));
  PlayerSettingData *s = settings.GetPlayerSettingRecord();
  // With the flag off, 0 reaches the cabinet and the current setting, while the saved setting
  // stays at the loaded 2.
  s->SetHeadphone(0);
  EXPECT_EQ(g_applied, 0);
  EXPECT_EQ(s->GetSavedHeadphone(), 2);
  EXPECT_EQ(s->GetHeadphone(), 0);
  RequestDocument doc;
  // Writing is not a pure read of the record: it sends the saved 2 and also puts the current
  // setting back to 2.
  ASSERT_TRUE(settings.WriteRequest(doc.prop, doc.request));
  EXPECT_EQ(SavedNumber(doc.request, "headphone"), 2);
  EXPECT_EQ(s->GetHeadphone(), 2);

  g_flag = true;  // the flag set: the new value is the one to keep
  s->SetHeadphone(1);
  EXPECT_EQ(s->GetSavedHeadphone(), 1);
  s->TakeHeadphoneFromCabinet();
  EXPECT_EQ(s->GetHeadphone(), 3);
  EXPECT_EQ(s->GetSavedHeadphone(), 3);
  // The flag is still set, so 0 becomes the saved setting and is what the next request carries.
  s->SetHeadphone(0);
  RequestDocument flagged;
  ASSERT_TRUE(settings.WriteRequest(flagged.prop, flagged.request));
  EXPECT_EQ(SavedNumber(flagged.request, "headphone"), 0);
}

// Global because the hook lambda captures nothing and returns its address. The test fills it after
// the hooks are in place.
PartnerStartPlay g_message;

TEST_F(PlaySettingsTest, PartnerNameIsCutToTwelveCharacters) {
  static const CabinetDeviceHooks devices = {nullptr, nullptr, nullptr, nullptr,
                                             [] { return (const PartnerStartPlay *)&g_message; }, nullptr};
  CPlayerMirtInfo partner;
  // Has to run before SetCabinetDeviceHooks, while there is no hook to ask.
  partner.FillFromStartPlay();  // no message: nothing taken
  EXPECT_EQ(partner.GetPlayerValue(), 0u);
  SetCabinetDeviceHooks(&devices);
  std::memset(&g_message, 0, sizeof g_message);
  g_message.player_value = 77;
  // Twenty-one characters with zero bytes between some of them; one of them
  // takes three bytes in UTF-8.
  const std::string name = std::string("ABCDE\0FGH", 9) + "\xe3\x82\xab" + std::string("IJKL\0\0MNOPQRST", 14);
  // The name is 9 + 3 + 14 = 26 bytes. Its parts are built with explicit lengths, as a plain
  // literal would end at the first zero byte.
  std::memcpy(g_message.name, name.data(), name.size());
  g_message.after_name[0] = 5;
  g_message.after_name[1] = 6;
  partner.FillFromStartPlay();
  EXPECT_EQ(partner.GetPlayerValue(), 77u);
  // Zero bytes are skipped and the limit counts characters, not bytes: eight letters, the
  // three-byte character as one, then IJK make twelve.
  EXPECT_EQ(std::u16string(partner.GetName()), u"ABCDEFGH\u30abIJK");
  EXPECT_EQ(partner.GetMessageBytes()[1], 6);
  partner.Reset();
  EXPECT_EQ(partner.GetName()[0], 0);
  EXPECT_EQ(partner.GetMessageBytes()[0], 0);
}

}  // namespace
}  // namespace gamedata_test
