// The my room's crew select, live station and appeal-card select drawn by the 2D engine on the
// graphics layer's GL executor (headless, over Mesa) at the portrait
// screen's size over a card-entry work object, once open: the wheel's
// icons on their row with the selected crew in the middle at full size,
// the four sub-crew windows with their crew icons, and the shop's rows
// under their category headers with the LE, total and remainder texts, and
// the card grid's filled and empty slots, the big card, the selection
// frame on the chosen card and the player card's digits, and the narrow-down's name plates on
// their wheels lie where the content's manifests place them;
// so do the crew unlock window's frame, text and crew icon, which the crew
// select's crews also announce, the appeal-card unlock window's frame and
// text, and the story battle's enemy, its
// hit-point bar in its segment's colour and the damage dealt, and the
// crew's status with its icon, level, attack, special-attack mark and
// support crew. The shop's
// crew name is drawn in its own glyphs, as a reference picture shows.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "component/component-fixture.h"
#include "font/font-data-fixture.h"
#include "d3d9lite/host_device.h"
#include "gamedata-demo.h"
#include "gamedata-festival.h"
#include "gamedata-manager.h"
#include "gamedata-player-items.h"
#include "gamehelper-appeal-message-font.h"
#include "gamehelper-crews.h"
#include "gamehelper-player.h"
#include "gl/tl2d-gl-fixture.h"
#include "golden.h"
#include "kzm-vfs.h"
#include "picture-check.h"
#include "result-unlock-popup.h"
#include "scene-battle-component.h"
#include "scene-appeal-card-select.h"
#include "scene-crew-select.h"
#include "scene-livestation.h"
#include "scene-unlock-windows.h"
#include "support/entry-fixture.h"
#include "support/screen-picture.h"
#include "tl2d-render.h"
#include "tl2d-texture-loader.h"
#include "tl2d-texture-managers.h"
#include "ui-default-font-set.h"
#include "ui-font-system.h"

namespace {

using tl2d_test::LastFrame;
using picture_check::Check;
using picture_check::Measure;
using picture_check::Rect;

constexpr uint32_t kBlack = 0xFF000000u;
constexpr int kIconSize = 32;
// The slot windows' left edges and top; the status movie's icon inside.
constexpr int kSlotWindowX[kSubCrewSlots] = {40, 300, 560, 820};
constexpr int kSlotWindowY = 1250, kSlotIconX = 62, kSlotIconY = 30;

void ActivityPackages(std::vector<layoutgen::Package> *out) {
  entry_test::EntryPackages(out);
  entry_test::ManifestPackages(
      {"crew-select.xml", "live-station.xml", "total-result-events.xml", "appeal-select.xml", "total-result.xml",
       "battle.xml"},
      out);
}

std::vector<uint32_t> Crop(const picture_check::Picture &picture, const Rect &rect) {
  std::vector<uint32_t> pixels;
  for (int y = rect.y; y < rect.y + rect.height; ++y)
    for (int x = rect.x; x < rect.x + rect.width; ++x)
      pixels.push_back(x >= 0 && y >= 0 && x < picture.width && y < picture.height
                           ? picture.pixels[static_cast<size_t>(y) * picture.width + x]
                           : 0u);
  return pixels;
}

bool Near(uint32_t a, uint32_t b, int tolerance) {
  for (int shift = 0; shift < 24; shift += 8) {
    const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
    if (d > tolerance || d < -tolerance) return false;
  }
  return true;
}

class ActivityPictureTest : public tl2d_test::GlEngineTest {
 protected:
  ActivityPictureTest() : GlEngineTest(1080, 1920) { drawing = d3d9lite::FrameDrawing::Asked; }
  void SetUp() override {
    GlEngineTest::SetUp();
    char pattern[] = "/tmp/activity-picture-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    app_component_test::WriteCachedPackages(root_, "myroom-activities-gl", ActivityPackages);
    // The game's fonts, for the texts.
    ui_test::CopyFontFiles(root_);
    ASSERT_GT(kzm_fs_mount("/data", root_.c_str(), "fs", "posix=1"), 0);
    mounted_ = true;
    InitFontSystem();
    const std::string xml = layoutgen::TableXml(entry_test::ContentTable());
    ASSERT_EQ(ParseGraphicPackageTable(xml.data(), xml.size()), 0);
    GraphicUtility::InitPackageLoader();
    loader_ = true;
    const int32_t frame[] = {entry_test::kMenuFramePackage};
    ASSERT_TRUE(GraphicUtility::LoadPackages(frame, 1));
    ASSERT_TRUE(GraphicUtility::LoadPackages(kCardEntryPackages, kCardEntryPackageCount));
    std::string error;
    ASSERT_EQ(gamedata_demo_write_data_others(root_ + "/others", &error), 0) << error;
    CreateAllGameData();
    ASSERT_TRUE(work_.Setup());
    work_.frame.Open();
    work_.frame.StartTimer(99);
    for (const char *manifest : {"crew-select.xml", "live-station.xml", "menu-frame.xml", "total-result-events.xml",
                                 "appeal-select.xml", "total-result.xml", "battle.xml"}) {
      picture_check::Layout one;
      ASSERT_TRUE(picture_check::ReadLayout(std::string(APP_CONTENT_GRAPHICS) + "/" + manifest, &one, &error)) << error;
      layout_.packages.insert(layout_.packages.end(), one.packages.begin(), one.packages.end());
    }
  }
  void TearDown() override {
    work_.Term();
    if (loader_) {
      DestroyAllGameData();
      GraphicUtility::TermPackageLoader();
      ThreadedTextureLoader::ReleaseTextureLoaderPool();
      // The appeal cards fetched are cached against this test's device.
      ThreadedTextureLoader::ReleaseTextureManagers();
      // The work's player data screen loads the shared music font set.
      ReleaseMusicFontSet();
      ReleaseAcmFont();
      ReleaseDefaultFontSet();
      ClearGraphicPackageTable();
    }
    if (mounted_) {
      TermFontSystem();
      kzm_fs_umount("/data");
    }
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
    GlEngineTest::TearDown();
  }

  // The my room's frame for an activity: its update and the work's, their
  // draws, the engine's period, the render.
  template <class Activity>
  void Frames(Activity *activity, int frames, LastFrame last = LastFrame::Unread) {
    for (int i = 0; i < frames; ++i) {
      tl2d_test::AskForRead(device, i, frames, last);
      activity->Update();
      work_.Update();
      activity->Draw();
      work_.Draw();
      entry_test::RenderScreenFrame(device);
    }
  }
  picture_check::Picture ReadBack() { return entry_test::ReadScreen(device); }
  void Expect(const picture_check::Picture &picture, const std::vector<Check> &checks, int x = 0, int y = 0) {
    entry_test::ExpectRegions(picture, layout_, checks, x, y);
  }
  // A line of text centred on the region's point: letters on both sides of
  // it over the frame's colour, none beyond the frame's left edge.
  void ExpectCentredText(const picture_check::Picture &picture, const std::string &region, uint32_t frame) {
    constexpr int kHalfLine = 20, kReach = 160, kFrameLeft = 90;
    Rect at;
    std::string error;
    ASSERT_TRUE(picture_check::FindRegion(layout_, region, &at, &error)) << error;
    EXPECT_GT(picture_check::Coverage(picture, {at.x - kReach, at.y - kHalfLine, kReach, 2 * kHalfLine}, frame, 40), 0.03)
        << "letters left of the centre";
    EXPECT_GT(picture_check::Coverage(picture, {at.x, at.y - kHalfLine, kReach, 2 * kHalfLine}, frame, 40), 0.03)
        << "letters right of the centre";
    EXPECT_LT(picture_check::Coverage(picture, {0, at.y - kHalfLine, kFrameLeft - 4, 2 * kHalfLine}, kBlack, 8), 0.01)
        << "no letters beyond the frame";
  }
  uint32_t ImageMean(const std::string &region) {
    uint32_t argb = 0;
    std::string error;
    EXPECT_TRUE(picture_check::ImageMean(layout_, region, picture_check::Options().font, &argb, &error)) << error;
    return argb;
  }

  // A crew (and a support crew, 0 for none) that wins at its first blow
  // against enemy 26, one segment of 50000 points, and the battle started.
  void StartOneBlowBattle(int32_t crew_id, int32_t support, CTotalResultUnlockWindow *window,
                          CBattleComponent *battle) {
    CBattleMemberGameData *data = GetBattleMemberGameData();
    ASSERT_TRUE(data->ReadAnswer(nullptr));
    ASSERT_TRUE(data->SetPartySlot(0, 0, crew_id, 0));
    if (support != 0) {
      ASSERT_TRUE(data->SetPartySlot(0, 1, support, 0));
    }
    ASSERT_TRUE(data->SetPartySlot(1, 0, 26, 0));
    BattleMember *crew = data->GetMember(0, 0), *enemy = data->GetMember(1, 0);
    crew->hp = 100, crew->atk = 1000000, crew->spd = 50, crew->crt = 0;
    enemy->hp = enemy->max_hp = 50000, enemy->atk = 1, enemy->spd = 10, enemy->crt = 0;
    for (int32_t i = 0; i < kBattleSegments; ++i) enemy->hp_phases[i] = i == 0 ? 50000 : 0;
    const int32_t ids[] = {kBattleDamagePackage, kCutInPackage, kBattleStatusPackage}, rewards[kBattleSegments] = {};
    ASSERT_TRUE(GraphicUtility::LoadPackages(ids, 3));
    window->Create(60);
    ASSERT_TRUE(battle->Init(40, window));
    battle->SetSegmentRewards(rewards);
    battle->Start();
  }

  std::string root_;
  bool mounted_ = false, loader_ = false;
  picture_check::Layout layout_;
  CCardEntryWork work_;
};

// Crews 1 to 4 and crew 0, the player's crew 0 in the middle.
TEST_F(ActivityPictureTest, TheWheelsIconsTheCentreCrewAndTheFourSubCrewWindows) {
  for (int32_t crew = 1; crew <= 4; ++crew) {
    PlayerItemData *forms = GetPlayerItemGameData()->FindItem(11, crew);
    forms->MarkObtained();
    forms->SetParam(1, true);
  }
  SetPlayerCrewId(0);
  std::unique_ptr<CCharacterSelectComponent> crewSelect = CCharacterSelectComponent::Create(&work_);
  ASSERT_NE(crewSelect, nullptr);
  crewSelect->Start();
  Frames(crewSelect.get(), 60, LastFrame::Read);
  CCharacterSelect *view = crewSelect->GetView();
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(view->GetSelectedCrew(), 0);
  const picture_check::Picture picture = ReadBack();
  const uint32_t noCrew = ImageMean("chara_icon/icon_nocrew_i_eab");
  // The centre icon at full size, the eight others on screen at 0.7 (the
  // outer two wait off the screen's edges for a slide).
  const Rect centre = {GetCrewWheelHomeX(kCrewWheelCentre) - kIconSize / 2, kCrewWheelY - kIconSize / 2, kIconSize,
                       kIconSize};
  EXPECT_TRUE(Near(picture_check::MeanColour(picture, centre), noCrew, 24)) << "the selected crew in the middle";
  for (int32_t slot = 0; slot < kCrewWheelSlots; ++slot) {
    ASSERT_NE(view->GetSlotSprite(slot), nullptr) << slot;
    if (slot == 0 || slot == kCrewWheelSlots - 1 || slot == kCrewWheelCentre) continue;
    const int side = kIconSize * 7 / 10;
    const Rect icon = {GetCrewWheelHomeX(slot) - side / 2 + 4, kCrewWheelY - side / 2 + 4, side - 8, side - 8};
    EXPECT_GT(picture_check::Coverage(picture, icon, kBlack, 8), 0.9) << "slot " << slot;
    EXPECT_NE(view->GetSlotCrew(slot), 0) << "crews 1 to 4 around crew 0, slot " << slot;
    if (slot == kCrewWheelCentre - 1 || slot == kCrewWheelCentre + 1) {
      EXPECT_FALSE(Near(picture_check::MeanColour(picture, icon), noCrew, 4)) << "another crew's icon, slot " << slot;
    }
  }
  for (int32_t slot = 0; slot < kSubCrewSlots; ++slot) {
    const Rect icon = {kSlotWindowX[slot] + kSlotIconX, kSlotWindowY + kSlotIconY, kIconSize, kIconSize};
    EXPECT_TRUE(Near(picture_check::MeanColour(picture, icon), noCrew, 24)) << "sub-crew window " << slot + 1;
    Expect(picture, {{"sub_status_" + std::to_string(slot + 1) + "/sub_status_pic", Measure::Coverage, kBlack, 8,
                      0.95, 1}});
  }
  Expect(picture, {{"chara_sel_ui/chara_sel_base", Measure::Coverage, kBlack, 8, 0.9, 1}});
}

// One crew and one disc for sale, one disc sold out; the cursor on the
// back row.
TEST_F(ActivityPictureTest, TheShopsRowsUnderTheirHeadersAndTheLiveEnergyTexts) {
  CQrnFesInfoGameData *festival = GetQrnFesInfoGameData();
  festival->is_shop = true;
  festival->catalog = {{1, 1, 100, 11, 95, 1, 1}, {2, 1, 60, 15, 301, 1, 1}, {3, 1, 70, 15, 302, 1, 1}};
  GetPlayerItemGameData()->MarkItemObtained(15, 302);
  GetPlayerInfoRecord()->live_energy = 300;
  std::unique_ptr<CLiveStationComponent> station = CLiveStationComponent::Create(&work_);
  ASSERT_NE(station, nullptr);
  station->Start();
  Frames(station.get(), 60, LastFrame::Read);
  ASSERT_TRUE(station->IsSelecting());
  const std::vector<LiveStationItem> &rows = station->GetRows();
  // B H2 I2 F2 H3 I3 F3 H3 I3x F3
  ASSERT_EQ(rows.size(), 10u);
  const picture_check::Picture picture = ReadBack();
  const int x = station->GetRowX();
  Expect(picture, {{"flame_02_back/row_back_pic", Measure::Mean, std::nullopt, 24}}, x, station->GetRowY(0));
  Expect(picture, {{"flame_02_crew/row_crew_pic", Measure::Mean, std::nullopt, 32}}, x, station->GetRowY(2));
  // The crew's name, a text of the station's own, in its glyphs.
  Rect name;
  std::string error;
  ASSERT_TRUE(picture_check::FindRegion(layout_, "flame_02_crew/tex_usr", &name, &error)) << error;
  // The text stands on the placeholder's top edge at its left: the name's
  // line above and below that edge.
  name = {name.x + x - 10, name.y + station->GetRowY(2) - 25, 220, 50};
  EXPECT_TRUE(MatchesGolden("station_crew_name", Crop(picture, name), name.width, name.height, kClass2D));
  // No jacket without a music record: the row's own picture shows there.
  Expect(picture, {{"flame_02_disc/row_disc_pic", Measure::Mean, std::nullopt, 32}}, x, station->GetRowY(5));
  // Each header: its backdrop, the category's frame bitmap in its corner
  // and the category's title and description in their places.
  const uint32_t backdrop = ImageMean("flame_01/row_header_pic");
  for (int32_t header : {1, 4, 7}) {
    ASSERT_EQ(rows[header].kind, kStationHeaderRow);
    const int y = station->GetRowY(header);
    Expect(picture, {{"flame_01/row_header_pic", Measure::Mean, std::nullopt, 48}}, x, y);
    EXPECT_GT(picture_check::Coverage(picture, {x + 2, y + 2, 246, 21}, backdrop, 24), 0.9) << "header " << header;
    Expect(picture, {{"flame_01/category_top_usr", Measure::Coverage, backdrop, 40, 0.01, 1},
                     {"flame_01/txt_usr", Measure::Coverage, backdrop, 40, 0.01, 1}},
           x, y);
  }
  Expect(picture, {{"row_sold_out/row_sold_out_pic", Measure::Mean, std::nullopt, 24}}, x + 400,
         station->GetRowY(8) + 180 / 2 - 40);
  // The three texts on the totals panel: something other than the panel.
  const uint32_t panel = ImageMean("_pos/station_totals");
  for (const char *text : {"_pos/le_total_usr/now_le", "_pos/le_total_usr/total_le", "_pos/le_total_usr/after_le"})
    Expect(picture, {{text, Measure::Coverage, panel, 40, 0.01, 1}});
  EXPECT_STREQ(station->GetText(0), "[f:9][sz:28][c:ffffff]300");
}

// A sub crew announced, held in its loop: the frame, the text over it and
// the crew's level-0 icon at the crew's place.
TEST_F(ActivityPictureTest, TheCrewUnlockWindowShowsItsFrameTextAndTheCrewsIcon) {
  constexpr int32_t kAnnouncedCrew = 11;
  constexpr int kCrewPlaceX = 390, kCrewPlaceY = 780;
  CTarsylCrewUnlockWindow window;
  ShowCrewUnlock(&window, kAnnouncedCrew);
  Frames(&window, 40, LastFrame::Read);
  ASSERT_EQ(window.GetStep(), 2) << "held after its loop was reached";
  const picture_check::Picture picture = ReadBack();
  const uint32_t frame = ImageMean("get_crew/unlock_frame");
  Expect(picture, {{"get_crew/unlock_frame", Measure::Mean, std::nullopt, 24}});
  ExpectCentredText(picture, "get_crew/text_usr", frame);
  // The icon's face covers the frame at the crew's place.
  const Rect place = {kCrewPlaceX + 4, kCrewPlaceY + 4, kIconSize - 8, kIconSize - 8};
  EXPECT_GT(picture_check::Coverage(picture, place, frame, 24), 0.9);
  EXPECT_TRUE(Near(picture_check::MeanColour(picture, {kCrewPlaceX + kIconSize + 8, kCrewPlaceY, 16, 16}), frame, 24))
      << "the frame beside it";
}

// An appeal card announced, held in its loop: the frame and the text
// centred over it. (The demo's card pictures are stand-ins of 2 x 2
// pixels, which the window draws at their own size.)
TEST_F(ActivityPictureTest, TheAppealCardUnlockWindowShowsItsFrameAndItsTextCentredOverIt) {
  constexpr int32_t kAnnouncedCard = 1002;
  std::filesystem::create_directories(root_ + "/others");
  std::ofstream(root_ + "/others/appeal_card.xml", std::ios::binary)
      << "<appeal_card_data><card id=\"" << kAnnouncedCard
      << "\"><info><distribution_date __type=\"u32\">20000101</distribution_date></info></card></appeal_card_data>";
  ASSERT_TRUE(GetAppealCardInfoGameData()->ReadAppealCardFile());
  CAppealCardUnlockWindow window;
  ShowAppealCardUnlock(&window, kAnnouncedCard);
  // Its first step arms nothing: the owner steps it on to the card.
  window.Setup();
  Frames(&window, 40, LastFrame::Read);
  ASSERT_TRUE(window.GetPicture().texture);
  ASSERT_FALSE(window.IsIdle()) << "held in its loop";
  const picture_check::Picture picture = ReadBack();
  const uint32_t frame = ImageMean("get_apcard/unlock_frame");
  Expect(picture, {{"get_apcard/unlock_frame", Measure::Mean, std::nullopt, 24}});
  ExpectCentredText(picture, "get_apcard/text_usr", frame);
}

// A crew that wins at its first blow against an enemy of one segment: as
// the attack input opens, the enemy stands in its place and the bar lies
// full in the single segment's green; once the blow has landed, the total
// dealt shows its digits and the player's none beyond the ones.
TEST_F(ActivityPictureTest, TheBattlesEnemyItsHitPointBarAndTheDamageDealt) {
  constexpr uint32_t kSingleSegmentGreen = 0xFF94FF00u;
  constexpr int kTotalsX = 230, kTotalsY = 400;
  CTotalResultUnlockWindow window;
  CBattleComponent battle;
  ASSERT_NO_FATAL_FAILURE(StartOneBlowBattle(1, 0, &window, &battle));
  // Frames between the pictures step the engine without drawing.
  const auto advance = [&battle] {
    battle.Update();
    battle.Draw();
    TL2D::Period(1.0f / 60.0f);
  };
  int frames = 0;
  for (; frames < 1500 && !battle.IsState(&CBattleComponent::StateFuncBattle); ++frames) advance();
  ASSERT_TRUE(battle.IsState(&CBattleComponent::StateFuncBattle)) << "the intro played out";
  Frames(&battle, 1, LastFrame::Read);
  picture_check::Picture picture = ReadBack();
  Expect(picture, {{"battle_seq_bg/enemy_usr/enemy_shade", Measure::Mean, std::nullopt, 24}});
  Rect bar;
  std::string error;
  ASSERT_TRUE(picture_check::FindRegion(layout_, "battle_seq_status/status_enemy_usr/hp_bar_enemy_usr", &bar, &error))
      << error;
  const Rect inside = {bar.x + 4, bar.y + 4, bar.width - 8, bar.height - 8};
  EXPECT_TRUE(Near(picture_check::MeanColour(picture, inside), kSingleSegmentGreen, 24))
      << std::hex << picture_check::MeanColour(picture, inside);
  const auto totals_shown = [&battle] {
    return battle.GetDamageTotal(1) > 0 && GraphicUtility::IsLayerPastLabel(battle.GetLayer(5), "end_number_anime", 0);
  };
  for (; frames < 3000 && !totals_shown(); ++frames) advance();
  ASSERT_TRUE(totals_shown()) << "the blow landed and the totals came in";
  Frames(&battle, 1, LastFrame::Read);
  picture = ReadBack();
  const uint32_t plate = ImageMean("attack/total_plate");
  Expect(picture,
         {{"attack/attack_00001_usr", Measure::Coverage, plate, 24, 0.05, 1},
          {"attack/attack_10000_usr", Measure::Coverage, plate, 24, 0.05, 1}},
         kTotalsX, kTotalsY);
  battle.Release();
}

// Crew 4 with crew 11 beside it against an enemy weak to crew 4, as the
// attack input opens: the crew's icon in its frame, its level's two
// digits, its attack's six, the special-attack mark, the support crew's
// icon in the first slot while the other slots stay empty, and the enemy's
// name on its panel.
TEST_F(ActivityPictureTest, TheBattlesCrewStatusItsLevelAttackMarkAndSupportCrew) {
  CTotalResultUnlockWindow window;
  CBattleComponent battle;
  ASSERT_NO_FATAL_FAILURE(StartOneBlowBattle(4, 11, &window, &battle));
  for (int frames = 0; frames < 1500 && !battle.IsState(&CBattleComponent::StateFuncBattle); ++frames) {
    battle.Update();
    battle.Draw();
    TL2D::Period(1.0f / 60.0f);
  }
  ASSERT_TRUE(battle.IsState(&CBattleComponent::StateFuncBattle)) << "the intro played out";
  Frames(&battle, 1, LastFrame::Read);
  const picture_check::Picture picture = ReadBack();
  const std::string status = "battle_seq_status/status_main_usr/";
  const auto named = [this](const char *name) {
    uint32_t argb = 0;
    std::string error;
    EXPECT_TRUE(picture_check::NamedImageMean(layout_, name, picture_check::Options().font, &argb, &error)) << error;
    return argb;
  };
  const uint32_t plate = ImageMean("status_main/status_main_plate");
  // Coverage: the share of the region that differs from the colour given.
  Expect(picture, {{status + "icon_usr", Measure::Coverage, plate, 24, 0.9, 1},
                   {status + "icon_tk_usr/special_attack_mark", Measure::Mean, std::nullopt, 24},
                   {status + "status_lv_010_usr", Measure::Mean, named("status_lv_0"), 24},
                   {status + "status_lv_001_usr", Measure::Mean, named("status_lv_1"), 24},
                   {status + "at_sp_cl_usr/attack_100000_usr", Measure::Mean, named("status_no_9"), 24},
                   {status + "at_sp_cl_usr/attack_000001_usr", Measure::Mean, named("status_no_9"), 24},
                   {status + "support_0_usr/lv_01_usr", Measure::Mean, named("status_lv_1"), 24}});
  // The support crew's icon stands out of the screen beside it; the empty
  // slots show only the screen.
  const auto slot_icon = [&](int32_t slot) {
    Rect icon;
    std::string why;
    EXPECT_TRUE(picture_check::FindRegion(layout_, status + "support_" + std::to_string(slot) + "_usr/icon_usr",
                                          &icon, &why))
        << why;
    return icon;
  };
  const auto beside = [](const Rect &icon) { return Rect{icon.x + icon.width + 40, icon.y, icon.width, icon.height}; };
  for (int32_t slot = 0; slot < kBattlePartySlots - 1; ++slot) {
    const Rect icon = slot_icon(slot);
    EXPECT_EQ(Near(picture_check::MeanColour(picture, icon), picture_check::MeanColour(picture, beside(icon)), 12),
              slot != 0)
        << "slot " << slot;
  }
  // The enemy's name: glyphs over its plain plate, the line standing on
  // the placeholder's top edge.
  Rect name;
  std::string error;
  ASSERT_TRUE(picture_check::FindRegion(layout_, "battle_seq_status/status_enemy_usr/name_enemy_usr", &name, &error))
      << error;
  const Rect line = {name.x, name.y - 24, name.width, 48};
  // The plate carries no caption of its own: what differs from it on the
  // line is the name's glyphs alone, a short name's few strokes.
  const double glyphs = picture_check::Coverage(picture, line, ImageMean("status_enemy/status_enemy_plate"), 24);
  EXPECT_GT(glyphs, 0.004);
  EXPECT_LT(glyphs, 0.9);
  battle.Release();
}

// Three owned cards of fifteen slots, the player's card the second: the
// filled slots show their card places, the empty ones nothing, the frame
// sits on the chosen card, and the big card beside the status panel.
TEST_F(ActivityPictureTest, TheCardGridTheFrameOnTheChosenCardAndTheBigCard) {
  std::string cards = "<appeal_card_data>";
  for (int32_t id : {1001, 1002, 1003})
    cards += "<card id=\"" + std::to_string(id) + "\"><info><distribution_date __type=\"u32\">20000101" +
             "</distribution_date></info></card>";
  std::filesystem::create_directories(root_ + "/others");
  std::ofstream(root_ + "/others/appeal_card.xml", std::ios::binary) << cards + "</appeal_card_data>";
  ASSERT_TRUE(GetAppealCardInfoGameData()->ReadAppealCardFile());
  GetPlayerItemGameData()->Initialize();
  for (int32_t id : {1001, 1002, 1003}) GetPlayerItemGameData()->MarkItemObtained(kItemTypeAppealCard, id);
  GetPlayerInfoRecord()->appeal_id = 1002;
  GetPlayerInfoRecord()->currency[1] = 123;
  GetPlayerInfoRecord()->block_booster = 7;
  GetPlayerInfoRecord()->packet_booster = 0;
  CAppealCardSelect select;
  ASSERT_TRUE(select.Create(&work_));
  select.Start();
  Frames(&select, 60, LastFrame::Read);
  ASSERT_TRUE(select.IsSelecting());
  ASSERT_EQ(select.GetCursor(), 1);
  const picture_check::Picture picture = ReadBack();
  // A filled slot shows its card's picture; the screen is black elsewhere.
  const uint32_t frame = ImageMean("select_card/apsel_frame");
  Expect(picture, {{"appeal_card/appealcard01_usr/apsel_slot", Measure::Coverage, kBlack, 8, 0.9, 1},
                   {"appeal_card/appealcard03_usr/apsel_slot", Measure::Coverage, kBlack, 8, 0.9, 1},
                   {"appeal_card/appealcard02_usr/apsel_slot", Measure::Coverage, frame, 24, 0, 0.1},
                   {"appeal_card/fukidashi01_usr/apsel_balloon", Measure::Mean, std::nullopt, 24},
                   {"appeal_status/apsel_status", Measure::Coverage, kBlack, 8, 0.95, 1}});
  // The big card's picture at the corner of its place, at the picture's size.
  Rect bigCard;
  std::string error;
  ASSERT_TRUE(picture_check::FindRegion(layout_, "play_data/card_usr", &bigCard, &error)) << error;
  EXPECT_GT(picture_check::Coverage(picture, {bigCard.x, bigCard.y, 150, 192}, kBlack, 8), 0.9);
  // The player card's digits, read from their glyphs: the blocks without
  // leading zeros, the block booster's three digits, no packet booster
  // group for none.
  const auto digitShown = [&](const char *place) {
    std::string text, why;
    EXPECT_TRUE(picture_check::ReadRegionGlyphs(picture, layout_, "booster_#", {std::string("play_data/") + place},
                                                {}, &text, &why))
        << why;
    return text;
  };
  const struct {
    const char *place, *shown;
  } digits[] = {{"pcb_08_usr", "3"},
                {"pcb_06_usr", "1"},
                {"pcb_05_usr", " "},
                {"booster_pcb_usr/bo_pcb_001_usr", "7"},
                {"booster_pcb_usr/bo_pcb_100_usr", "0"},
                {"booster_le_usr/bo_le_001_usr", " "}};
  for (const auto &d : digits) EXPECT_EQ(digitShown(d.place), d.shown) << d.place;
  for (int32_t empty = 4; empty <= kAppealCardsPerPage; ++empty) {
    char region[64];
    snprintf(region, sizeof region, "appeal_card/appealcard%02d_usr/apsel_slot", empty);
    Expect(picture, {{region, Measure::Coverage, kBlack, 8, 0, 0.05}});
  }
  select.Release();
}

// The narrow-down opened on the series folder and its sub-folders: the
// plates of both wheels in their columns with the cursor's own plate, each
// folder plate with its kind's picture.
TEST_F(ActivityPictureTest, TheNarrowDownsPlatesOnBothWheels) {
  AppealCardSelectComponent::CAppealCardNarrowDownSelect narrow;
  ASSERT_TRUE(narrow.Create(kAppealFilterSeriesFirst));
  const auto settle = [&] {
    for (int frame = 0; frame < 200; ++frame) {
      Frames(&narrow, 1);
      if (narrow.IsNarrowDownSettled()) return true;
    }
    return false;
  };
  ASSERT_TRUE(narrow.NarrowDownEnter());
  ASSERT_TRUE(settle());
  ASSERT_TRUE(narrow.NarrowDownEnter());
  ASSERT_TRUE(settle());
  ASSERT_TRUE(narrow.IsOnSubFolderLevel());
  Frames(&narrow, 30, LastFrame::Read);
  const picture_check::Picture picture = ReadBack();
  const auto at = [&](int32_t plate, const char *movie) {
    const auto &p = narrow.GetPlate(plate);
    Expect(picture, {{std::string(movie) + "/" + (p.GetPlateType() == 1 ? "apsel_plate_select" : "apsel_plate"),
                      Measure::Mean, std::nullopt, 24}},
           static_cast<int>(p.GetX()), static_cast<int>(p.GetY()));
  };
  constexpr int32_t kSubCursor = kNarrowDownWheelPlates + 1;
  // The outer plates of both wheels and the sub-folder cursor's plate,
  // which the wheel's middle plate leaves uncovered at its bottom.
  for (int32_t plate : {1, 2, 8, 9}) at(plate, "folder_frame");
  for (int32_t plate : {kSubCursor + 1, kSubCursor + 9}) at(plate, "folder_frame");
  // Each folder plate's picture is its kind's: series, recently used,
  // all, category around the series folder.
  const struct {
    int32_t plate;
    const char *picture;
  } pictures[] = {{1, "sel_folder_fuda"}, {2, "sel_folder_fuda_d"}, {3, "sel_folder_fuda_d"}, {4, "sel_folder_fuda_b"}};
  Rect fuda;
  std::string error;
  ASSERT_TRUE(picture_check::FindRegion(layout_, "folder_frame/fuda", &fuda, &error)) << error;
  for (const auto &p : pictures) {
    uint32_t mean = 0;
    ASSERT_TRUE(picture_check::NamedImageMean(layout_, p.picture, picture_check::Options().font, &mean, &error))
        << error;
    const auto &plate = narrow.GetPlate(p.plate);
    const Rect rect = {fuda.x + static_cast<int>(plate.GetX()) + 4, fuda.y + static_cast<int>(plate.GetY()) + 4,
                       fuda.width - 8, fuda.height - 8};
    EXPECT_TRUE(Near(picture_check::MeanColour(picture, rect), mean, 24)) << "plate " << p.plate;
  }
  narrow.Release();
}

}  // namespace
