// The news: the list's order and its limits, the window's room for a
// short item, and the information child over the common answer's news
// entries: none ends it at once, three open and close the window three
// times, a daily or a once-only item is not shown again, and a campaign
// item shows while its campaign has something for the player.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "children-support.h"
#include "entry-information.h"
#include "gamedata-player.h"
#include "network-answers.h"
#include "ui-default-font-set.h"

namespace {

using entry_children_test::ChildTest;
using entry_children_test::g_run;

// A news entry of the common answer: key 1, its date, its order, its kind.
std::string News(int id, int date, int order, int kind, const char *title = "NEWS", const char *text = "BODY") {
  auto num = [](int n, int value) {
    return "<param_num_" + std::to_string(n) + " __type=\"s32\">" + std::to_string(value) + "</param_num_" +
           std::to_string(n) + ">";
  };
  return "<info><extend_id __type=\"u32\">" + std::to_string(id) +
         "</extend_id><extend_type __type=\"s32\">1</extend_type>" + num(1, 1) + num(2, date) + num(3, order) +
         num(4, 0) + num(5, kind) + "<param_str_1 __type=\"str\">" + title + "</param_str_1><param_str_2 __type=\"str\">" +
         text + "</param_str_2></info>";
}

class InformationTest : public ChildTest {
 protected:
  // The news entries and any other nodes of the common answer.
  void Deliver(const std::string &entries, const std::string &others = "") {
    ASSERT_TRUE(
        network_testing::DeliverCommonAnswer("<qn5_common><extend>" + entries + "</extend>" + others + "</qn5_common>"));
  }
  // Frames until the child returned, START pressed every 10.
  int RunNews() {
    ScriptButtons(entry_children_test::StartPresses(1, 6000));
    return RunChild(kCardEntryInformationId, 6000);
  }
  static int Heard(int32_t voice) {
    const std::vector<int32_t> voices = Voices();
    return static_cast<int>(std::count(voices.begin(), voices.end(), voice));
  }
};

// The caller's call and the return's mail take the dispatcher this many
// frames around a child that returns on its first.
constexpr int kHandOverFrames = 5;

TEST_F(InformationTest, NoNewsEndsTheChildOnItsFirstFrame) {
  Deliver("");
  EXPECT_LE(RunNews(), kHandOverFrames);
  EXPECT_EQ(g_run.returned, 0);
  EXPECT_EQ(Heard(kEntryOpenSound), 0);
}

TEST_F(InformationTest, ThreeItemsOpenAndCloseTheWindowThreeTimes) {
  Deliver(News(1, 1700000000, 3, 9) + News(2, 1700000000, 2, 9) + News(3, 1700000000, 1, 9));
  ASSERT_GT(RunNews(), 0);
  EXPECT_EQ(g_run.returned, 0);
  EXPECT_EQ(Heard(kEntryOpenSound), 3);
  EXPECT_EQ(Heard(kEntryCloseSound), 3);
}

// A daily item is shown once a day, a once-only item once for good; a
// campaign kind without its campaign is not shown.
TEST_F(InformationTest, SeenItemsAreNotShownAgain) {
  const struct {
    const char *name;
    int kind;
    int firstShows, secondShows;
  } cases[] = {{"daily", 0, 1, 0}, {"once", 4, 1, 0}, {"every time", 7, 1, 1}, {"a campaign kind", 2, 0, 0}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    Deliver(News(10 + c.kind, 1700000000, 1, c.kind));
    for (int shows : {c.firstShows, c.secondShows}) {
      g_run = {};
      ui_test::PlayedVoices().clear();
      ASSERT_GT(RunNews(), 0);
      EXPECT_EQ(Heard(kEntryOpenSound), shows);
    }
  }
}

// The campaign kinds: the jackpot campaign (id 7) while it has stock and
// the player has not won it; the factory's free stock and, while the
// factory runs, its goods in stock, each while the player lacks the
// goods. No entered player sees none of them.
TEST_F(InformationTest, CampaignItemsShowWhileTheirCampaignHasSomethingForThePlayer) {
  const std::string jackpot = "<campaign><stock><campaign_id __type=\"s32\">7</campaign_id>"
                              "<stock_num __type=\"s32\">3</stock_num></stock></campaign>";
  const std::string emptyJackpot = "<campaign><stock><campaign_id __type=\"s32\">7</campaign_id>"
                                   "<stock_num __type=\"s32\">0</stock_num></stock></campaign>";
  const std::string freeStock = "<quarn_factory><stock><info><factory_id __type=\"u8\">1</factory_id>"
                                "<goods_id __type=\"s32\">5</goods_id><status __type=\"s32\">0</status>"
                                "</info></stock></quarn_factory>";
  const std::string goods = "<quarn_factory><goods><info><factory_id __type=\"u8\">1</factory_id>"
                            "<goods_id __type=\"s32\">5</goods_id><stock_num __type=\"s32\">2</stock_num>"
                            "</info></goods></quarn_factory>";
  const std::string factoryOn = "<event><info><event_id __type=\"str\">FACTORY</event_id></info></event>";
  const struct {
    const char *name;
    int kind;
    std::string others;
    bool entered, jackpotWon, holdsGoods;
    int shows;
  } cases[] = {
      {"jackpot", 1, jackpot, true, false, false, 1},
      {"jackpot won", 1, jackpot, true, true, false, 0},
      {"jackpot without stock", 1, emptyJackpot, true, false, false, 0},
      {"jackpot, no player", 1, jackpot, false, false, false, 0},
      {"free stock", 2, freeStock, true, false, false, 1},
      {"free stock held", 2, freeStock, true, false, true, 0},
      {"goods", 3, goods + factoryOn, true, false, false, 1},
      {"goods, factory off", 3, goods, true, false, false, 0},
      {"goods held", 3, goods + factoryOn, true, false, true, 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    Deliver(News(30 + c.kind, 1700000000, 1, c.kind), c.others);
    PlayerInfoData *player = GetPlayerInfoRecord();
    player->entered = c.entered ? 1 : 0;
    player->jackpot_campaigns = c.jackpotWon ? std::vector<int32_t>{7} : std::vector<int32_t>{};
    player->factory_goods = c.holdsGoods ? std::vector<int32_t>{5} : std::vector<int32_t>{};
    g_run = {};
    ui_test::PlayedVoices().clear();
    ASSERT_GT(RunNews(), 0);
    EXPECT_EQ(Heard(kEntryOpenSound), c.shows);
  }
}

TEST(InformationListTest, ItemsAreOrderedAndBounded) {
  CRecentInformationList list;
  ASSERT_TRUE(list.AddItem("old", "a", 100, 5));
  ASSERT_TRUE(list.AddItem("new", "b", 200, 5));
  ASSERT_TRUE(list.AddItem("first", "c", 50, 9));
  EXPECT_STREQ(list.GetItem(0).title, "first");
  EXPECT_STREQ(list.GetItem(1).title, "new") << "equal orders keep the newer date first";
  EXPECT_STREQ(list.GetItem(2).title, "old");
  for (int32_t i = list.GetCount(); i < kInformationItemCount; ++i) ASSERT_TRUE(list.AddItem("t", "x", 0, 0)) << i;
  EXPECT_FALSE(list.AddItem("t", "x", 0, 0)) << "the 257th item";
  EXPECT_EQ(list.GetCount(), kInformationItemCount);

  list.Clear();
  const std::string body(1000, 'b'), title(4000, 't');
  while (list.GetPoolUsed() + title.size() + body.size() + 2 <= kInformationPoolBytes)
    ASSERT_TRUE(list.AddItem(title.c_str(), body.c_str(), 0, 0));
  const size_t used = list.GetPoolUsed();
  EXPECT_FALSE(list.AddItem(title.c_str(), body.c_str(), 0, 0)) << "one over the pool";
  EXPECT_EQ(list.GetPoolUsed(), used);
}

TEST(InformationListTest, ABodyKeepsItsFirstSixteenPictures) {
  std::string body;
  for (int i = 0; i < 17; ++i) body += "[img:p" + std::to_string(i) + "]";
  CRecentInformationList list;
  ASSERT_TRUE(list.AddItem("t", body.c_str(), 0, 0));
  EXPECT_EQ(list.GetItem(0).lineCount, kInformationLineCount);
  EXPECT_STREQ(list.GetItem(0).lines[15].imageName, "p15");
}

// A short item fits the window: 320 pixels high, nothing to scroll, the
// knob leaves it where it is and the bar is hidden.
TEST_F(InformationTest, AShortItemHasNothingToScroll) {
  CRecentInformationFrame frame;
  ASSERT_TRUE(frame.GetList().AddItem("t", "short", 0, 0));
  frame.SetFontSet(GetDefaultFontSet());
  ASSERT_TRUE(frame.Create(70));
  frame.ScrollBy(5);
  EXPECT_FLOAT_EQ(frame.GetScrollTarget(), 0.1f) << "before the window opens the knob stays within its room";
  frame.Open();
  for (int i = 0; i < 120 && !frame.IsOpen(); ++i) {
    frame.Update();
    frame.Draw();
    Frame();
  }
  ASSERT_TRUE(frame.IsOpen());
  EXPECT_FALSE(frame.CanScroll());
  EXPECT_FLOAT_EQ(frame.GetMaxScroll(), 0);
  frame.ScrollBy(5);
  EXPECT_FLOAT_EQ(frame.GetScrollTarget(), 0.1f);
  ASSERT_NE(frame.GetBarLayer(), nullptr);
  EXPECT_FALSE(frame.GetBarLayer()->IsVisible());
}

}  // namespace
