// The appeal-card select over the card entry's work on the 2D engine's
// recording device, with the content's packages, a card file written by
// the test and the player's items: the list of every filter and its order,
// the cursor over pages, the fades, the narrow-down's folders and wheels,
// and the decision written into the profile and the recently used list.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "device-input.h"
#include "device-knob-steps.h"
#include "gamedata-appeal-card.h"
#include "gamedata-cabinet-setting.h"
#include "gamedata-festival.h"
#include "gamedata-manager.h"
#include "gamedata-player-items.h"
#include "gamehelper-cabinet.h"
#include "gamehelper-player.h"
#include "network-answers.h"
#include "tl2d-guide-text.h"
#include "tl2d-package-table.h"
#include "scene-appeal-card-select.h"
#include "support/myroom-activity-fixture.h"

namespace {

using AppealCardSelectComponent::CAppealCardNarrowDownSelect;

using myroom_test::Press;

struct TestCard {
  int32_t id, sort_no, genre;
  bool owned;
};

class AppealSelectTest : public myroom_test::ActivityTest {
 protected:
  void SetUp() override {
    ActivityTest::SetUp();
    app_component_test::WriteCachedPackages(root, "appeal-select", [](std::vector<layoutgen::Package> *out) {
      entry_test::ManifestPackages({"appeal-select.xml", "total-result.xml"}, out);
    });
  }
  void TearDown() override {
    select_.Release();
    ActivityTest::TearDown();
  }

  // The card file, read, and the owned cards' items.
  void LoadCards(const std::vector<TestCard> &cards) {
    std::string x = "<appeal_card_data>";
    for (const TestCard &c : cards)
      x += "<card id=\"" + std::to_string(c.id) + "\"><info><distribution_date __type=\"u32\">20000101" +
           "</distribution_date><genre __type=\"u8\">" + std::to_string(c.genre) + "</genre><sort_no __type=\"u16\">" +
           std::to_string(c.sort_no) + "</sort_no><message_a __type=\"str\">A" + std::to_string(c.id) +
           "</message_a><message_f __type=\"str\">F" + std::to_string(c.id) + "</message_f></info></card>";
    std::filesystem::create_directories(root + "/others");
    std::ofstream(root + "/others/appeal_card.xml", std::ios::binary) << x + "</appeal_card_data>";
    ASSERT_TRUE(GetAppealCardInfoGameData()->ReadAppealCardFile());
    GetPlayerItemGameData()->Initialize();
    for (const TestCard &c : cards) {
      PlayerItemData *item = GetPlayerItemGameData()->FindItem(kItemTypeAppealCard, c.id);
      ASSERT_NE(item, nullptr) << c.id;
      item->state = c.owned ? kItemStateOwned : kItemStateNone;
      item->param = c.owned ? 1 : 0;
    }
  }
  // Cards 5001.. owned, with 4001 not owned, for a list of that length.
  void LoadOwnedCards(int32_t count) {
    std::vector<TestCard> cards = {{kNoAppealCard, 0, 0, false}};
    for (int32_t n = 0; n < count; ++n) cards.push_back({1001 + n, 1, 0, true});
    LoadCards(cards);
  }

  void Open() {
    ASSERT_TRUE(select_.Create(&work_));
    select_.Start();
  }
  void Frames(int count) {
    for (int n = 0; n < count; ++n) {
      select_.Update();
      work_.Update();
      select_.Draw();
      work_.Draw();
      Frame();
    }
  }
  template <class Done>
  bool RunUntil(Done done, int limit) {
    for (int frame = 0; frame < limit; ++frame) {
      Frames(1);
      if (done()) return true;
    }
    return false;
  }
  // The narrow-down's frames until `done`, within a generous bound.
  template <class Done>
  bool RunNarrowDown(CAppealCardNarrowDownSelect *narrow, Done done) {
    for (int frame = 0; frame < 200; ++frame) {
      narrow->Update();
      narrow->Draw();
      Frame();
      if (done()) return true;
    }
    return false;
  }
  std::vector<int32_t> Ids(const std::vector<const AppealCardInfo *> &list) {
    std::vector<int32_t> ids;
    for (const AppealCardInfo *card : list) ids.push_back(card->card_id);
    return ids;
  }

  CAppealCardSelect select_;
};

TEST_F(AppealSelectTest, CursorStepsOverCardsAndPages) {
  struct Step {
    int32_t cursor, count, direction, amount;
    int32_t next;
    bool moved, page, jumps;
    float scroll;
  } steps[] = {
      {3, 10, kAppealCursorRight, 1, 4, true, false, false, 0},
      {9, 10, kAppealCursorRight, 1, 9, false, false, false, 0},  // the last card stays, silently
      {0, 10, kAppealCursorLeft, 1, 0, false, false, false, 0},
      {3, 15, kAppealCursorDown, 2, 5, true, false, false, 0},  // up to 15: down is right
      {3, 16, kAppealCursorDown, 1, 15, true, true, true, 14.51f},
      {18, 40, kAppealCursorUp, 1, 3, true, true, true, 3.49f},
      {14, 40, kAppealCursorRight, 1, 15, true, true, false, 0},
      {35, 40, kAppealCursorDown, 1, 39, true, false, false, 0},  // held at the last card
      {-1, 40, kAppealCursorDown, 1, 0, true, false, false, 0},  // no cursor: the first turn selects 0
      {-1, 40, kAppealCursorLeft, 1, -1, false, false, false, 0},
      {-1, 0, kAppealCursorRight, 1, -1, false, false, false, 0},
  };
  for (const Step &s : steps) {
    const AppealCursorMove move = MoveAppealCardCursor(s.cursor, s.count, s.direction, s.amount);
    SCOPED_TRACE(std::to_string(s.cursor) + " of " + std::to_string(s.count) + " dir " + std::to_string(s.direction));
    EXPECT_EQ(move.cursor, s.next);
    EXPECT_EQ(move.moved, s.moved);
    EXPECT_EQ(move.pageChanged, s.page);
    EXPECT_EQ(move.scrollJumps, s.jumps);
    if (s.jumps) {
      EXPECT_FLOAT_EQ(move.scroll, s.scroll);
    }
  }
}

TEST_F(AppealSelectTest, FadesAndPageDigits) {
  const std::pair<int32_t, int32_t> cardFades[] = {{0, 100}, {4, 44}, {5, 30}, {14, 93}, {15, 100}};
  for (const auto &[n, fade] : cardFades) EXPECT_EQ(GetAppealCardFade(n), fade) << n;
  const std::pair<float, float> frameFades[] = {{-1.0f, 0}, {-0.5f, 0}, {0, 1}, {4, 1}, {7, 1}, {4.1f, 0.3025f},
                                                {-0.1f, 0.3025f}, {4.25f, 0.00390625f}, {-0.4f, 0}};
  for (const auto &[scroll, fade] : frameFades) EXPECT_NEAR(GetAppealCardFrameFade(scroll), fade, 1e-4) << scroll;
  struct Digits {
    int32_t count, page, digits[4];
  } rows[] = {{12, 1, {0, 2, 1, 2}}, {0, 3, {0, 0, 0, 0}}, {1, 0, {0, 1, 0, 1}}};
  for (const Digits &row : rows) {
    int32_t digits[4];
    GetAppealCardPageDigits(row.count, row.page, digits);
    EXPECT_EQ(std::vector<int32_t>(digits, digits + 4), std::vector<int32_t>(row.digits, row.digits + 4)) << row.count;
  }
}

TEST_F(AppealSelectTest, EveryFilterListsItsOwnedCardsBySortNumberThenId) {
  LoadCards({{kNoAppealCard, 0, 0, true},
             {1002, 5, 1, true},
             {1001, 5, 0, true},
             {2003, 1, 2, true},
             {3004, 2, 3, false},
             {4005, 9, 0, true}});
  ASSERT_TRUE(ToggleFavoriteAppealCard(2003));
  PushRecentAppealCard(4005);
  const std::pair<int32_t, std::vector<int32_t>> rows[] = {
      {kAppealFilterAll, {kNoAppealCard, 2003, 1001, 1002, 4005}},
      {kAppealFilterGenreA, {1002}},
      {kAppealFilterGenreB, {2003}},
      {kAppealFilterSeriesFirst + 1, {1001, 1002}},
      {kAppealFilterSeriesFirst + 3, {}},  // 3004 is not owned
      {kAppealFilterSeriesFirst + 4, {kNoAppealCard, 4005}},
      {kAppealFilterFavorite, {2003}},
      {kAppealFilterRecent, {4005}},
  };
  for (const auto &[filter, ids] : rows) EXPECT_EQ(Ids(BuildAppealCardList(filter)), ids) << filter;
  EXPECT_EQ(ResolvePlayerAppealCard(3004), kNoAppealCard) << "not owned";
  EXPECT_EQ(ResolvePlayerAppealCard(9999), kNoAppealCard) << "no record";
  EXPECT_EQ(ResolvePlayerAppealCard(1001), 1001);
}

TEST_F(AppealSelectTest, AllWithoutAnyOwnedCardShowsTheDefaultCard) {
  LoadCards({{kNoAppealCard, 0, 0, false}, {1001, 0, 0, false}});
  EXPECT_EQ(Ids(BuildAppealCardList(kAppealFilterAll)), (std::vector<int32_t>{kNoAppealCard}));
  EXPECT_TRUE(BuildAppealCardList(kAppealFilterRecent).empty());
}

// The offered folders are all, category, series and recently used; the
// favourites are neither a folder nor counted.
TEST_F(AppealSelectTest, FoldersHoldTheirSubFoldersAndCounts) {
  LoadCards({{1001, 0, 1, true}, {2002, 0, 3, true}, {4003, 0, 0, true}, {4004, 0, 0, false}});
  ASSERT_TRUE(ToggleFavoriteAppealCard(4003));
  PushRecentAppealCard(1001);
  int32_t current = -1;
  std::vector<AppealCardFolder> folders = BuildAppealCardFolders(kAppealFilterRecent, &current);
  ASSERT_EQ(folders.size(), 4u);
  EXPECT_EQ(current, 3);
  EXPECT_EQ(folders[3].subFolders, (std::vector<int32_t>{kAppealFilterRecent}));
  EXPECT_EQ(folders[1].subFolders, (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(folders[2].subFolders, (std::vector<int32_t>{3, 4, 5, 6, 7}));
  CountAppealCardFolders(&folders);
  EXPECT_EQ(folders[0].counts, (std::vector<int32_t>{3}));
  EXPECT_EQ(folders[1].counts, (std::vector<int32_t>{2, 1}));
  EXPECT_EQ(folders[1].total, 3);
  EXPECT_EQ(folders[2].counts, (std::vector<int32_t>{0, 1, 1, 0, 1}));
  EXPECT_EQ(folders[3].counts, (std::vector<int32_t>{1}));
  BuildAppealCardFolders(kAppealFilterSeriesFirst + 2, &current);
  EXPECT_EQ(current, 2);
}

// Category and series can be entered, ALL and recently used cannot; both
// wheels wrap; closing from the sub-folders runs back to closed.
TEST_F(AppealSelectTest, NarrowDownWheelsEnterWrapAndClose) {
  Boot("");
  LoadOwnedCards(3);
  CAppealCardNarrowDownSelect narrow;
  ASSERT_TRUE(narrow.Create(kAppealFilterRecent));
  const auto run = [&](auto done) { return RunNarrowDown(&narrow, done); };
  EXPECT_TRUE(narrow.IsNarrowDownClosed());
  EXPECT_EQ(narrow.GetCurrentSubFolderId(), kAppealFilterRecent);
  ASSERT_TRUE(narrow.NarrowDownEnter());
  ASSERT_TRUE(run([&] { return narrow.IsNarrowDownSettled(); }));
  EXPECT_TRUE(narrow.IsOnFolderLevel());
  EXPECT_FALSE(narrow.CanEnterFolder()) << "recently used has one sub-folder";
  ASSERT_TRUE(narrow.NarrowDownScroll(1));
  ASSERT_TRUE(run([&] { return narrow.IsNarrowDownSettled(); }));
  EXPECT_EQ(narrow.GetCurrentFolder(), 0) << "past the last folder comes the first";
  EXPECT_FALSE(narrow.CanEnterFolder()) << "ALL";
  EXPECT_STREQ(narrow.GetFolderNameText(), "[c:FFFFFFFF][sz:18]ALL");
  ASSERT_TRUE(narrow.NarrowDownScroll(2));
  ASSERT_TRUE(run([&] { return narrow.IsNarrowDownSettled(); }));
  ASSERT_TRUE(narrow.CanEnterFolder()) << "series";
  ASSERT_TRUE(narrow.NarrowDownEnter());
  ASSERT_TRUE(run([&] { return narrow.IsNarrowDownSettled(); }));
  EXPECT_TRUE(narrow.IsOnSubFolderLevel());
  ASSERT_TRUE(narrow.NarrowDownScroll(-1));
  ASSERT_TRUE(run([&] { return narrow.IsNarrowDownSettled(); }));
  EXPECT_EQ(narrow.GetCurrentSubFolderId(), kAppealFilterSeriesLast) << "the sub-folder wheel wraps inside";
  narrow.NarrowDownExit(false);
  ASSERT_TRUE(run([&] { return narrow.IsNarrowDownSettled(); }));
  EXPECT_TRUE(narrow.IsOnFolderLevel());
  ASSERT_TRUE(narrow.NarrowDownEnter());
  ASSERT_TRUE(run([&] { return narrow.IsNarrowDownSettled(); }));
  narrow.NarrowDownExit(true);
  ASSERT_TRUE(run([&] { return narrow.IsNarrowDownClosed(); })) << narrow.IsOnSubFolderLevel() << narrow.IsOnFolderLevel();
  EXPECT_FALSE(narrow.IsOnFolderLevel());
  EXPECT_EQ(narrow.GetCurrentSubFolderId(), kAppealFilterSeriesLast);
  narrow.Release();
}

// The twenty plates around both cursors as the wheels move: the folder
// wheel shows the four folders again above and below, the sub-folder
// wheel those of the current folder, the plate under each cursor its own.
TEST_F(AppealSelectTest, NarrowDownPlatesShowTheEntriesAroundEachCursor) {
  Boot("");
  LoadOwnedCards(3);
  CAppealCardNarrowDownSelect narrow;
  ASSERT_TRUE(narrow.Create(kAppealFilterRecent));
  const auto settle = [&] { return RunNarrowDown(&narrow, [&] { return narrow.IsNarrowDownSettled(); }); };
  for (int32_t n = 0; n < kNarrowDownPlates; ++n) {
    ASSERT_NE(narrow.GetPlate(n).GetLayer(), nullptr) << n;
    EXPECT_TRUE(narrow.GetPlate(n).IsNarrowDownPlateHidden()) << "closed, plate " << n;
  }
  enum Step { kCreated, kEnter, kScroll };
  const struct {
    Step step;
    int32_t amount;
    int32_t folderKinds[kNarrowDownWheelPlates];  // the folder wheel from the top
    int32_t subFolders[kNarrowDownWheelPlates];   // the sub-folder wheel from the top
  } cases[] = {
      {kCreated, 0, {4, 0, 1, 2, 4, 0, 1, 2, 4}, {9, 9, 9, 9, 9, 9, 9, 9, 9}},
      {kEnter, 0, {4, 0, 1, 2, 4, 0, 1, 2, 4}, {9, 9, 9, 9, 9, 9, 9, 9, 9}},
      {kScroll, 1, {0, 1, 2, 4, 0, 1, 2, 4, 0}, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {kScroll, 2, {2, 4, 0, 1, 2, 4, 0, 1, 2}, {4, 5, 6, 7, 3, 4, 5, 6, 7}},
      {kEnter, 0, {2, 4, 0, 1, 2, 4, 0, 1, 2}, {4, 5, 6, 7, 3, 4, 5, 6, 7}},
      {kScroll, -1, {2, 4, 0, 1, 2, 4, 0, 1, 2}, {3, 4, 5, 6, 7, 3, 4, 5, 6}},
  };
  constexpr int32_t kSubCursor = kNarrowDownWheelPlates + 1, kMiddle = kNarrowDownWheelPlates / 2;
  for (const auto &c : cases) {
    SCOPED_TRACE(::testing::Message() << "step " << c.step << " by " << c.amount);
    if (c.step == kEnter) {
      ASSERT_TRUE(narrow.NarrowDownEnter());
    }
    if (c.step == kScroll) {
      ASSERT_TRUE(narrow.NarrowDownScroll(c.amount));
    }
    if (c.step != kCreated) {
      ASSERT_TRUE(settle());
    }
    for (int32_t n = 0; n < kNarrowDownWheelPlates; ++n) {
      const auto &folderPlate = narrow.GetPlate(1 + n);
      const auto &subPlate = narrow.GetPlate(kSubCursor + 1 + n);
      EXPECT_EQ(folderPlate.GetShownKind(), c.folderKinds[n]) << "folder plate " << n;
      EXPECT_EQ(folderPlate.GetShownSubFolder(), -1) << "folder plate " << n;
      EXPECT_EQ(subPlate.GetShownSubFolder(), c.subFolders[n]) << "sub-folder plate " << n;
      EXPECT_EQ(folderPlate.GetPlateType(), 0);
      EXPECT_EQ(subPlate.GetPlateType(), 0);
    }
    const auto &cursor = narrow.GetPlate(0), &subCursor = narrow.GetPlate(kSubCursor);
    EXPECT_EQ(cursor.GetPlateType(), 1);
    EXPECT_EQ(subCursor.GetPlateType(), 1);
    EXPECT_EQ(cursor.GetShownKind(), c.folderKinds[kMiddle]);
    EXPECT_NE(std::string(cursor.GetPlateNameText()).find(GetAppealFolderName(c.folderKinds[kMiddle])),
              std::string::npos)
        << cursor.GetPlateNameText();
    EXPECT_EQ(subCursor.GetShownSubFolder(), c.subFolders[kMiddle]);
    EXPECT_EQ(narrow.GetCurrentSubFolderId(), c.subFolders[kMiddle]);
    EXPECT_NE(std::string(subCursor.GetPlateNameText()).find(GetAppealSubFolderName(c.subFolders[kMiddle])),
              std::string::npos)
        << subCursor.GetPlateNameText();
    // Settled, the wheel's middle plate sits under the cursor's plate and
    // its neighbours at the slots, wider apart next to the cursor.
    const float middle = narrow.GetPlate(1 + kMiddle).GetY();
    EXPECT_EQ(middle, cursor.GetY() + 2);
    const float gaps[kNarrowDownWheelPlates - 1] = {114, 114, 114, 162, 156, 114, 114, 114};
    for (int32_t n = 0; n + 1 < kNarrowDownWheelPlates; ++n)
      EXPECT_EQ(narrow.GetPlate(2 + n).GetY() - narrow.GetPlate(1 + n).GetY(), gaps[n]) << "slot " << n;
  }
  EXPECT_TRUE(narrow.IsOnSubFolderLevel());
  // Both wheels' plates are in while the sub-folders show.
  for (int32_t n = 0; n < kNarrowDownPlates; ++n) EXPECT_FALSE(narrow.GetPlate(n).IsNarrowDownPlateHidden()) << n;

  // A step glides: the sub-folder under the cursor starts from the slot
  // below and has reached the cursor once the wheel settles.
  const float rest = narrow.GetPlate(kSubCursor + 1 + kMiddle).GetY();
  ASSERT_TRUE(narrow.NarrowDownScroll(1));
  RunNarrowDown(&narrow, [] { return true; });
  EXPECT_GT(narrow.GetPlate(kSubCursor + 1 + kMiddle).GetY(), rest + 100);
  ASSERT_TRUE(settle());
  EXPECT_EQ(narrow.GetPlate(kSubCursor + 1 + kMiddle).GetY(), rest);

  narrow.NarrowDownExit(true);
  ASSERT_TRUE(RunNarrowDown(&narrow, [&] {
    for (int32_t n = 0; n < kNarrowDownPlates; ++n)
      if (!narrow.GetPlate(n).IsNarrowDownPlateHidden()) return false;
    return narrow.IsNarrowDownClosed();
  })) << "every plate goes out as the narrow-down closes";
  narrow.Release();
}

int32_t TokyoRegionName(char *out, int32_t size) {
  std::snprintf(out, static_cast<size_t>(size), "TOKYO");
  return 5;
}
int32_t UnreadableRegionName(char *, int32_t) { return -1; }

// The location line holds the outside places as literal markup, a shop
// name's brackets among them; the festival line shows only while the
// festival is open; a player without a title has no title line.
TEST_F(AppealSelectTest, ThePlayersCardLinesKeepOutsideTextsLiteral) {
  setenv("TZ", "UTC", 1);
  tzset();
  Boot("");
  LoadOwnedCards(2);
  std::string unnamedShop;
  GraphicUtility::MakeCodePageText(unnamedShop, GraphicUtility::kLanguageJapanese, u"店舗名称未設定");
  struct LocationCase {
    int32_t (*region)(char *, int32_t);
    const char *shop;
    std::string line;
  } locations[] = {
      {TokyoRegionName, "SHOP", "[esc:]TOKYO[/esc] [esc:]SHOP[/esc]"},
      {TokyoRegionName, "A[/esc][c:ff0000]B", "[esc:]TOKYO[/esc] [esc:]A[/esc][[[esc:]/esc][c:ff0000]B[/esc]"},
      {UnreadableRegionName, "SHOP", "[esc:][/esc] [esc:]SHOP[/esc]"},
      {TokyoRegionName, "", "[esc:]TOKYO[/esc] [esc:]" + unnamedShop + "[/esc]"},
  };
  for (const LocationCase &c : locations) {
    SetLocationRegionNameSource(c.region);
    GetCabinetSettingGameData()->GetNetSettings()->SetShopName(c.shop);
    CAppealCardSelect select;
    ASSERT_TRUE(select.Create(&work_));
    EXPECT_EQ(std::string(select.GetLocationText()), c.line) << c.shop;
    EXPECT_EQ(select.GetPlayerTitleText(), nullptr);
  }
  SetLocationRegionNameSource(nullptr);
  CQrnFesInfoGameData *festival = GetQrnFesInfoGameData();
  festival->fes_name = "FES";
  festival->time_start = 1803859200;  // 2027-03-01 00:00
  festival->time_end = 1803859200 + 7 * 86400;
  for (const bool open : {true, false}) {
    festival->is_open = open;
    CAppealCardSelect select;
    ASSERT_TRUE(select.Create(&work_));
    if (open) {
      EXPECT_STREQ(select.GetFestivalText(), "[f:8][sz:20][c:ffffff]FES[f:0] \x81\x9a [f:8]03.01 - 03.07");
    } else {
      EXPECT_EQ(select.GetFestivalText(), nullptr);
    }
  }
}

// With the rating event the card shows the rating in two parts and its
// stars; the boosters are drawn only when the player has some.
TEST_F(AppealSelectTest, TheRatingAndTheNumbersOfThePlayersCard) {
  ASSERT_TRUE(network_testing::DeliverCommonAnswer(
      "<qn5_common><event><info><event_id __type=\"str\">ZEMTRA_ENABLE</event_id></info></event></qn5_common>"));
  Boot("");
  LoadOwnedCards(2);
  PlayerInfoData *profile = GetPlayerInfoRecord();
  profile->zemtra_total = 1234;
  profile->zemtra_step = 6;
  profile->zemtra_class = 2;
  profile->packet_booster = 0;
  profile->block_booster = 1200;
  Open();
  ASSERT_TRUE(RunUntil([&] { return select_.IsSelecting(); }, 200));
  EXPECT_STREQ(select_.GetRatingText(0), "[sz:36][c:FFFFFF]12");
  EXPECT_STREQ(select_.GetRatingText(1), "[sz:30][c:FFFFFF]34");
  TL2D::CLayer *data = select_.GetLayer(3);
  const auto shown = [&](const char *path) {
    const TL2D::CMovieClip *clip = TL2D::CreateMovieClip(data, path);
    return clip != nullptr && clip->IsVisible();
  };
  const std::pair<const char *, bool> clips[] = {
      {"force_usr/force_star_01_usr", true}, {"force_usr/force_star_03_usr", true},
      {"force_usr/force_star_04_usr", false}, {"booster_le_usr", false}, {"booster_pcb_usr", true},
  };
  for (const auto &[path, visible] : clips) EXPECT_EQ(shown(path), visible) << path;
}

// The eleven card sheets are the table's ids 239 to 249 in their order,
// each a package of its own that the select's preload finds.
TEST_F(AppealSelectTest, ThePreloadFindsTheElevenCardSheets) {
  Boot("");
  ASSERT_TRUE(PreloadAppealCardSelectPackages());
  for (int32_t sheet = 1; sheet <= 11; ++sheet) {
    char path[32];
    snprintf(path, sizeof path, "s_psd_card_%02d.ifs", sheet);
    EXPECT_STREQ(GetGraphicPackagePath(238 + sheet).text, path);
    EXPECT_NE(FindLoadedGraphicPackage(238 + sheet), nullptr) << path;
  }
}

TEST_F(AppealSelectTest, CreateWithoutWorkFails) { EXPECT_FALSE(select_.Create(nullptr)); }

// The player's card is not owned any more: the select starts on 4001,
// which START confirms once the page has settled; the choice lands in the
// profile and heads the recently used list.
TEST_F(AppealSelectTest, ConfirmingWritesTheCardAndHeadsTheRecentList) {
  Boot(Press(4) + "90 knob 1 532\n" + Press(200));
  LoadCards({{kNoAppealCard, 0, 0, true}, {1001, 1, 0, true}, {1002, 2, 0, true}, {1003, 3, 0, false}});
  GetPlayerInfoRecord()->appeal_id = 1003;
  GetPlayerInfoRecord()->entered = 1;
  Open();
  ASSERT_TRUE(RunUntil([&] { return select_.IsSelecting(); }, 200));
  EXPECT_EQ(select_.GetPlayerCard(), kNoAppealCard);
  EXPECT_EQ(select_.GetCursor(), 0);
  EXPECT_TRUE(select_.IsSelecting()) << "START while opening does nothing";
  ASSERT_TRUE(RunUntil([&] { return select_.GetCursor() == 1; }, 200)) << "the right knob moves right";
  EXPECT_EQ(std::string(select_.GetSlotMessage(1)),
            std::string("[ds:0][dsc:373737][sz:16][p:-1][c:0]") + GetAppealCardText(1001, 0, 0));
  ASSERT_TRUE(RunUntil([&] { return select_.IsDone(); }, 400));
  EXPECT_EQ(GetPlayerInfoRecord()->appeal_id, 1001);
  EXPECT_TRUE(IsRecentAppealCard(1001));
  EXPECT_EQ(Ids(BuildAppealCardList(kAppealFilterRecent)), (std::vector<int32_t>{1001}));
  // The regular save at the card out carries the card and the list.
  const std::string saved = myroom_test::SaveDocument();
  EXPECT_NE(saved.find("<appeal_id __type=\"u16\">1001</appeal_id>"), std::string::npos) << saved;
  EXPECT_NE(saved.find("<type __type=\"s32\">8</type><id __type=\"s32\">2</id><param __type=\"s32\" "
                       "__count=\"1\">1001</param>"),
            std::string::npos)
      << "the recently used list: " << saved;
}

}  // namespace
