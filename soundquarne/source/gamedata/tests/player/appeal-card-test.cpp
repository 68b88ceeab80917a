// The appeal-card lists: the local card file, the service's corrections
// and the record lookups that prefer them.
#include <gtest/gtest.h>

#include <cstdio>

#include "gamedata-appeal-card.h"
#include "gamedata-game-rules.h"
#include "player/player-fixture.h"

namespace gamedata_test {
namespace {

// Checks the two layers of appeal cards: records read from the local file by Initialize, and
// corrections read from an answer. A lookup gives the corrected record if there is one, otherwise
// the local one. Each answer replaces the earlier corrections and leaves the local records alone,
// so these come back once a card is no longer corrected. The file has to be in place before
// Initialize.
class AppealCardTest : public PlayerTest {};

std::string Card(int id, const std::string &info) {
  return "<card id=\"" + std::to_string(id) + "\"><info>" + info + "</info></card>";
}

// Card 1001 fills nearly every field, 4001 has just a title to show the defaults, and 2002 occurs
// twice to show which record wins.
const std::string kCardFile =
    "<appeal_card_data>" +
    Card(1001,
         "<texture __type=\"str\">ap_1001</texture>"
         "<title __type=\"str\">Blue[br:0]Night[br:0]Sky</title>"
         "<illustrator __type=\"str\">Ink[br[br:0]:0]Well</illustrator>"
         "<message_c __type=\"str\">hello</message_c>"
         "<distribution_date __type=\"u32\">20190301</distribution_date>"
         "<rarity __type=\"u8\">3</rarity><generator_no __type=\"u8\">5</generator_no>"
         "<is_default __type=\"u8\">2</is_default><genre __type=\"u8\">6</genre>"
         "<sort_no __type=\"u16\">40</sort_no>") +
    Card(4001, "<title __type=\"str\">Default</title>") +
    Card(2002, "<title __type=\"str\">First</title>") +
    Card(2002, "<title __type=\"str\">Second</title>") + "</appeal_card_data>";

std::string Answer(const std::string &infos) {
  return "<common><appealcard>" + infos + "</appealcard></common>";
}

// An info names its card with an appeal_id element, where the card file uses an id attribute.
std::string Info(int id, const std::string &fields) {
  return "<info><appeal_id __type=\"u16\">" + std::to_string(id) + "</appeal_id>" + fields +
         "</info>";
}

TEST_F(AppealCardTest, FileRecordsAreReadAsStored) {
  ASSERT_TRUE(PutOthersFile("appeal_card.xml", kCardFile));
  CAppealCardInfoGameData cards;
  cards.Initialize();
  // The repeated card is counted twice.
  ASSERT_EQ(cards.GetCount(), 4);
  const AppealCardInfo *card = cards.Find(1001);
  ASSERT_NE(card, nullptr);
  EXPECT_STREQ(card->texture, "ap_1001");
  EXPECT_STREQ(card->title, "BlueNightSky");
  // Taking the inner tag out of "Ink[br[br:0]:0]Well" leaves "Ink[br:0]Well", so the removal has
  // to go on until no tag is left.
  EXPECT_STREQ(card->illustrator, "InkWell");  // a tag rejoined by a removal goes as well
  EXPECT_STREQ(card->messages[2], "hello");
  EXPECT_EQ(card->loaded_date, 20190301u);
  EXPECT_EQ(card->date, 20190301u);
  EXPECT_EQ(card->generator_bits, 5);
  EXPECT_EQ(card->rarity, 3);
  // The file's 2 is stored as 1: the value is reduced to a yes or no.
  EXPECT_EQ(card->is_default, 1);
  EXPECT_EQ(card->sort_no, 40);
  EXPECT_EQ(card->GetSeries(), 1);
  EXPECT_STREQ(cards.Find(2002)->title, "Second");  // a repeated id: its last record
  EXPECT_EQ(cards.Find(4001)->loaded_date, 0u);
  EXPECT_EQ(cards.Find(9999), nullptr);
}

TEST_F(AppealCardTest, MissingFileLeavesNoCards) {
  CAppealCardInfoGameData cards;
  cards.Initialize();
  EXPECT_EQ(cards.GetCount(), 0);
  AnswerDocument answer(Answer(Info(1001, "<rarity __type=\"u8\">5</rarity>")));
  // The answer is read successfully although there is no local card 1001 to correct; a correction
  // does not create a card.
  EXPECT_TRUE(cards.ReadAppealCardAnswer(answer.Top()));
  EXPECT_EQ(cards.Find(1001), nullptr);
  EXPECT_EQ(cards.GetByIndex(0), nullptr);
}

TEST_F(AppealCardTest, ServiceRecordsCorrectKnownCards) {
  ASSERT_TRUE(PutOthersFile("appeal_card.xml", kCardFile));
  CAppealCardInfoGameData cards;
  cards.Initialize();
  // Two known cards, one unknown id and an id of 0: the last two must not make the whole answer
  // fail.
  AnswerDocument first(Answer(
      Info(1001, "<title __type=\"str\">Renamed</title><date __type=\"u32\">20200101</date>"
                 "<generator_no __type=\"u8\">2</generator_no>") +
      Info(4001, "<rarity __type=\"u8\">4</rarity>") + Info(7777, "<rarity __type=\"u8\">1</rarity>") +
      Info(0, "")));
  ASSERT_TRUE(cards.ReadAppealCardAnswer(first.Top()));
  const AppealCardInfo *card = cards.Find(1001);
  EXPECT_STREQ(card->title, "Renamed");
  EXPECT_STREQ(card->texture, "ap_1001");  // copied from the record it corrects
  EXPECT_EQ(card->date, 20200101u);
  EXPECT_EQ(card->generator_bits, 2);
  // Lookup by index prefers the correction too and gives the same record as lookup by id.
  EXPECT_EQ(cards.GetByIndex(0), card);
  EXPECT_EQ(cards.Find(4001)->rarity, 4);
  EXPECT_EQ(cards.Find(7777), nullptr);  // no record holds it

  // A second answer replaces the first list.
  AnswerDocument second(Answer(Info(4001, "<rarity __type=\"u8\">2</rarity>")));
  ASSERT_TRUE(cards.ReadAppealCardAnswer(second.Top()));
  // The second answer does not name 1001, so its local title is back. The card is looked up again
  // because the earlier pointer came from the replaced list.
  EXPECT_STREQ(cards.Find(1001)->title, "BlueNightSky");
  EXPECT_EQ(cards.Find(4001)->rarity, 2);

  AnswerDocument none("<common><other/></common>");
  EXPECT_TRUE(cards.ReadAppealCardAnswer(none.Top()));
  // An answer without an appealcard node also drops the corrections, and 4001 returns to the local
  // rarity of 0.
  EXPECT_EQ(cards.Find(4001)->rarity, 0);
}

TEST_F(AppealCardTest, IndexLookupsStopAtTheLocalLength) {
  ASSERT_TRUE(PutOthersFile("appeal_card.xml", kCardFile));
  CAppealCardInfoGameData cards;
  cards.Initialize();
  // Valid indices run from 0 to the count less one, so the count itself already gives null.
  for (int32_t index : {-1, cards.GetCount()}) EXPECT_EQ(cards.GetByIndex(index), nullptr) << index;
  EXPECT_EQ(cards.GetByIndex(cards.GetCount() - 1)->card_id, 2002);
}

TEST(AppealCardInfoTest, GeneratorGenreAndMessageSlots) {
  AppealCardInfo card{};
  card.card_id = 12345;
  // Generator n is tested against bit n - 1: 0b00101 holds bits 0 and 2, so generators 1 and 3
  // match. Numbers below 1 match nothing.
  card.generator_bits = 0b00101;
  card.loaded_generator_bits = 0;  // the bits in force decide
  card.genre = 0b010;
  struct {
    int32_t generator;
    bool from;
  } generators[] = {{0, false}, {1, true}, {2, false}, {3, true}, {5, false}, {6, false}, {-1, false}};
  for (const auto &row : generators)
    EXPECT_EQ(card.IsFromGenerator(row.generator), row.from) << row.generator;
  // One shared bit is enough, so mask 3 matches genre 2. Mask -2 has that bit as well in two's
  // complement, but a negative mask is refused.
  struct {
    int32_t mask;
    bool has;
  } genres[] = {{2, true}, {3, true}, {1, false}, {0, false}, {8, false}, {-2, false}};
  for (const auto &row : genres) EXPECT_EQ(card.HasGenre(row.mask), row.has) << row.mask;
  EXPECT_EQ(card.GetSeries(), 2);

  // Static, because the rules are given its address and not a copy made here.
  static GameRuleHooks hooks{};
  hooks.guide_text = [](int32_t number) -> const char * {
    // The returned pointer must outlive the call, hence a static buffer; the next call overwrites
    // it, so each text is compared at once.
    static char text[8];
    std::snprintf(text, sizeof text, "g%d", number);
    return text;
  };
  SetGameRuleHooks(&hooks);
  // The text number is 76 + row x 4 + column: row 1, column 3 gives 76 + 4 + 3 = 83. The pairs
  // refused below lie just outside two rows of four.
  EXPECT_STREQ(card.GetMessage(0, 0), "g76");
  EXPECT_STREQ(card.GetMessage(1, 3), "g83");
  for (auto [row, column] : {std::pair{2, 0}, {0, 4}, {-1, 0}, {0, -1}})
    EXPECT_EQ(card.GetMessage(row, column), nullptr) << row << "," << column;
  // Taking the hooks away keeps them from reaching later tests, and shows that a message is null
  // when no hook can supply the text.
  SetGameRuleHooks(nullptr);
  EXPECT_EQ(card.GetMessage(0, 0), nullptr);
}

}  // namespace
}  // namespace gamedata_test
