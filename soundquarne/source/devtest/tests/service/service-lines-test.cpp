// The lines the developer service test prints of the loads' answers: the
// player's profile beside its settings and counts, a music record, the
// common data's goods and a rival's ranking slot; fixed fields a peer
// filled to the brim stay within them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "devtest-service-lines.h"
#include "network-answers.h"

namespace {

using Printed = std::vector<std::tuple<int32_t, std::string, int32_t>>;

// Only y, text and font are compared, in order, so a missing, extra or moved line fails the same
// check as a wrong text.
Printed AsPrinted(const ServiceLines &lines) {
  Printed printed;
  for (const ServiceLine &line : lines) printed.emplace_back(line.y, line.text, line.font);
  return printed;
}

TEST(ServiceLinesTest, AKnownPlayerShowsTheProfileTheSettingsAndTheCounts) {
  PlayerInfoData profile;
  profile.result = 0;
  // The copy fills the whole field, and the expected Code line still shows all 17 letters, so the
  // formatter has to stop at the field's size and not look for a terminator.
  std::memcpy(profile.code, "ABCDEFGHIJKLMNOPQ", sizeof profile.code);  // no terminator left
  std::strncpy(profile.name, "TESTNAME", sizeof profile.name);
  std::strncpy(profile.vqt_id, "VQT-1", sizeof profile.vqt_id);
  profile.blaster_energy = 300;
  profile.blaster_count = 2;
  ProfileSideValues side{};
  // The braces zero the members that the lines below leave unset.
  side.settings.last_music_id = 1204;
  side.settings.last_music_type = 3;
  side.settings.headphone = 7;
  side.settings.gauge_option = 1;
  side.musics = 12;
  side.appeal_cards = 5;
  side.infections = 2;
  side.policy_breaks = 1;
  // Lines step by 20 in y, and the skipped steps at 210, 270 and 330 leave blank rows between the
  // groups. The first argument is the result printed on the top line.
  EXPECT_EQ(AsPrinted(FormatProfileAnswer(0, profile, side)),
            (Printed{{30, "E_OVM_RES = 0", 0},
                     {50, "Code:ABCDEFGHIJKLMNOPQ", 0},
                     {70, "Name:TESTNAME", 0},
                     {90, "LastPlayMusic:1204", 0},
                     {110, "LastPlayType:3", 0},
                     {130, "HeadphonePower:7", 0},
                     {150, "LastGaugeOption:1", 0},
                     {170, "BlasterEnergy:300", 0},
                     {190, "BlasterCount:2", 0},
                     {230, "Music:12", 0},
                     {250, "appealcard:5", 0},
                     {290, "InfectionCount:2", 0},
                     {310, "PolicyCount:1", 0},
                     {350, "VQT ID:VQT-1", 0}}));
  // The profile keeps its filled fields, so the nonzero result alone has to replace them with
  // NODATA. The request's own result is still 0, which shows that the two are separate.
  profile.result = 1;
  EXPECT_EQ(AsPrinted(FormatProfileAnswer(0, profile, side)),
            (Printed{{30, "E_OVM_RES = 0", 0}, {50, "NODATA", 0}}));
}

TEST(ServiceLinesTest, AMusicRecordAndARivalsRankingSlot) {
  MusicRecordData record{};
  record.music_id = 4;
  record.grade = 9;
  record.score = 9876543;
  record.play_count = 21;
  EXPECT_EQ(AsPrinted(FormatMusicRecord(record)),
            (Printed{{30, "music_id:4", 0}, {50, "noteGrade:9", 0}, {70, "Score:9876543", 0}, {90, "Count:21", 0}}));
  RankingSlot slot{};
  std::memcpy(slot.name, "RIVALNAME", sizeof slot.name);  // no terminator left
  slot.rank = 1;
  slot.score = 8000000;
  // The slot is one line at y 50 whose text holds its own line breaks, unlike the music record
  // with a line for each value.
  EXPECT_EQ(AsPrinted(FormatRivalSlot(0, &slot)),
            (Printed{{30, "E_OVM_RES = 0", 0}, {50, "rank=1\nname=RIVALNAME\nscore=8000000\n", 0}}));
  // Without a slot only the result line remains, and 0xffff prints as the positive 65535.
  EXPECT_EQ(AsPrinted(FormatRivalSlot(0xffff, nullptr)), (Printed{{30, "E_OVM_RES = 65535", 0}}));
}

TEST(ServiceLinesTest, EveryGoodsEntryOfTheCommonDataHasALineInTheGoodsFont) {
  network_testing::AnswerDocument answer(
      "<qn5_common><quarn_factory><goods>"
      "<info><goods_id __type=\"s32\">1</goods_id><name __type=\"str\">Cap</name>"
      "<stock_num __type=\"s32\">3</stock_num></info>"
      "<info><goods_id __type=\"s32\">2</goods_id><name __type=\"str\">Mug</name>"
      "<stock_num __type=\"s32\">0</stock_num></info>"
      "</goods></quarn_factory></qn5_common>");
  // Stops the test here if the document did not parse, before its top node is read.
  ASSERT_NE(answer.top, nullptr);
  CCommonGameData common;
  common.ReadCommonAnswer(answer.top);
  // The result and the heading stay in font 0 and only the goods use font 6. The mug with a stock
  // of 0 is still listed.
  EXPECT_EQ(AsPrinted(FormatCommonGoods(0, common)), (Printed{{30, "E_OVM_RES = 0", 0},
                                                              {70, "GOODS_ID, NAME, STOCK_NUM", 0},
                                                              {90, "1, Cap, 3", 6},
                                                              {110, "2, Mug, 0", 6}}));
  // A failed answer with no goods read still prints the heading, just with no entries below it.
  EXPECT_EQ(AsPrinted(FormatCommonGoods(0xffff, CCommonGameData())),
            (Printed{{30, "E_OVM_RES = 65535", 0}, {70, "GOODS_ID, NAME, STOCK_NUM", 0}}));
}

TEST(ServiceLinesTest, TheSerialCodesLinesAreInItsFont) {
  // Only the font is checked here; the text is streamed so that a failure names its line.
  for (const ServiceLine &line : FormatSerialCodeAnswer(0, {1, "ITEM", 2, 30, 40})) EXPECT_EQ(line.font, 4) << line.text;
}

}  // namespace
