// The option panel over clips that remember what was drawn on them: the
// item lists of the modes, the opening and its difficulty layer, the
// cursor, the difficulty changes, the gauge, and what the icons and
// windows show for the play settings, the music and the selected MIX.
#include <map>
#include <set>

#include "gamedata-player.h"
#include "gamehelper-play-mode.h"
#include "gamehelper-player.h"
#include "graphics/graphics-fixture.h"
#include "musicselect-options.h"

namespace musicselect_test {
namespace {

using MusicSelectComponent::COptionPanel;
using MusicSelectComponent::DrawOption;

// Stands in for the real clips under the panel. Setters keep the last value written per path, so a
// test sees the final state of a draw and not the order of its calls. Nothing moves by itself: a
// test plays the animation by adding labels to passed or by writing labels directly, and the panel
// reads that back through IsPastLabel and IsAtLabel.
class RecordingClips : public OptionClips {
 public:
  // Every path counts as present, so a wrongly spelt path is recorded like a right one; only the
  // exact strings in the tests tell them apart.
  bool HasClip(const std::string &) const override { return true; }
  void SetTexture(const std::string &path, const std::string &name) override { textures[path] = name; }
  void AttachMovie(const std::string &path, const char *movie) override { movies[path] = movie; }
  // Layer and path form the key together, since both layers use the empty path for their own
  // timeline. The two flags are dropped, so no test can check them.
  void GotoLabel(int32_t layer, const std::string &path, const char *label, bool, bool) override {
    labels[{layer, path}] = label;
  }
  void GotoFrame(const std::string &path, int32_t frame) override { frames[path] = frame; }
  void SetVisible(const std::string &path, bool visible) override { visible_[path] = visible; }
  void RunLayer(int32_t layer, bool run) override { running[layer] = run; }
  void ShowLayer(int32_t, bool) override {}
  // The layer indexes a two-element array directly, so it must be 0 or 1. A label stays passed
  // until a test erases it, also across closing and reopening.
  bool IsPastLabel(int32_t layer, const char *label) const override { return passed[layer].count(label) != 0; }
  // A layer is at a label as soon as GotoLabel has asked for it, with no frames played in between.
  bool IsAtLabel(int32_t layer, const char *label) const override { return Label(layer, "") == label; }
  // Puts every clip at the origin, fully opaque, and reports success, so the panel can place its
  // texts and jackets without a layout.
  bool GetPlacement(const std::string &, int32_t *x, int32_t *y, float *alpha) const override {
    *x = *y = 0;
    *alpha = 1;
    return true;
  }
  void PlaceLevelLayerAt(const std::string &) override {}

  // Looks up with find, so asking about an untouched path adds no entry. This matters where a test
  // compares a whole map or expects it to be empty.
  std::string Label(int32_t layer, const std::string &path) const {
    auto it = labels.find({layer, path});
    return it == labels.end() ? "" : it->second;
  }
  std::string Texture(const std::string &path) const {
    auto it = textures.find(path);
    return it == textures.end() ? "" : it->second;
  }
  // The three results keep a clip that was hidden on purpose (0) apart from one the draw never
  // reached (-1).
  int Visible(const std::string &path) const {  // -1 untouched
    auto it = visible_.find(path);
    return it == visible_.end() ? -1 : it->second;
  }
  // Forgets what was drawn but keeps passed and running, so the layers' progress survives. As the
  // labels go too, IsAtLabel is false for any real label until the next GotoLabel; call this while
  // the panel is at rest.
  void Clear() {
    textures.clear();
    movies.clear();
    labels.clear();
    frames.clear();
    visible_.clear();
  }

  std::map<std::string, std::string> textures, movies;
  std::map<std::pair<int32_t, std::string>, std::string> labels;
  std::map<std::string, int32_t> frames;
  std::map<std::string, bool> visible_;
  std::map<int32_t, bool> running;
  // One set per layer, filled by the tests alone: the labels that layer's animation has gone
  // beyond.
  std::set<std::string> passed[2];
};

// On the 2D engine, whose default font set the panel's texts take.
class OptionPanelTest : public GraphicsTest {
 protected:
  // The raw pointer is taken before the move, because the panel owns the clips from Setup on. It
  // must not be used once the panel has let them go.
  void SetUp() override {
    GraphicsTest::SetUp();
    auto clips = std::make_unique<RecordingClips>();
    clips_ = clips.get();
    panel_.Setup(std::move(clips));
    settings_ = GetPlayerSettingRecord();
    ASSERT_NE(settings_, nullptr);
  }
  // The panel goes before the graphics base, since its texts depend on the engine that the base
  // takes down.
  void TearDown() override {
    panel_.Release();
    GraphicsTest::TearDown();
  }
  // Opens in the mode and steps until the panel is shown.
  void OpenShown(int32_t mode, int32_t music, int32_t difficulty) {
    // Open gets an address, so the selection lives in the fixture and not in a local that would
    // end with this helper.
    selected_ = MakeSelection(music, difficulty);
    panel_.SetMode(mode);
    panel_.Open(&selected_);
    // Without this label the panel stays in its opening, as the clips never reach it on their own.
    clips_->passed[kOptionLayer].insert("loop");
    // The bound makes a panel that never opens fail the assertion below and not hang the run.
    for (int i = 0; i < 3 && !panel_.IsOpen(); ++i) panel_.Move();
    ASSERT_TRUE(panel_.IsOpen());
  }
  // Fills the track store that the MIX window looks its MIX up in, so it has to run before the
  // panel is opened on that MIX.
  static void ReadTracks(const std::string &xml) {
    GridData::ReadDocument(xml, [](property_node top) { GetAutomationTrackGameData()->ReadAnswer(top); });
  }

  COptionPanel panel_;
  RecordingClips *clips_ = nullptr;
  PlayerSettingData *settings_ = nullptr;
  // The panel holds the address of this from Open on; changing the value later changes what the
  // next draw shows.
  MusicSelection selected_;
};

// The row index is the mode and the order within a row is the order of the icons and of the
// cursor. Item 7 is in none of the rows.
TEST_F(OptionPanelTest, ModesListTheirItemsAndNeverTheVolume) {
  const std::vector<int32_t> expected[6] = {{0, 1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}, {0, 8, 1, 2, 3, 4, 5, 6},
                                            {8, 1, 2, 3, 4, 5, 6},    {1, 4, 5, 6},       {9, 1, 2, 3, 4, 5, 6}};
  // Every mode an owner passes is in the table.
  for (int32_t mode = 0; mode < 6; ++mode) {
    panel_.SetMode(mode);
    EXPECT_EQ(panel_.GetItems(), expected[mode]) << mode;
    // True for the rows that hold item 0 or 9. Mode 3 starts with item 8 and has neither, so it
    // gives false.
    EXPECT_EQ(panel_.HasLevelOrMixItem(), mode == 0 || mode == 2 || mode == 5) << mode;
  }
  // Mode 6 is the first one past the table. The mode still being 5 afterwards shows that the
  // lookup throws before anything is stored.
  EXPECT_THROW(panel_.SetMode(6), std::out_of_range);
  EXPECT_EQ(panel_.GetMode(), 5);
}

// Icons fill the slots by position in the mode's list, not by item number: mode 4 lists 1, 4, 5,
// 6, so item 4 lands in slot 2 with its own movie icon06.
TEST_F(OptionPanelTest, OpeningShowsAnIconPerItemAndTheVolumeNowhere) {
  OpenShown(4, 10, 0);
  const char *icons[4] = {"5_option_icon02", "5_option_icon06", "5_option_icon07", "5_option_icon08"};
  for (int32_t n = 0; n < kOptionIconSlots; ++n) {
    std::string slot = "option_icon_usr/option_icon0" + std::to_string(n + 1) + "_usr";
    // Slots past the list must be hidden explicitly; an untouched one would read -1 and fail
    // against false.
    EXPECT_EQ(clips_->Visible(slot), n < 4) << slot;
    if (n < 4) {
      EXPECT_EQ(clips_->movies[slot], icons[n]) << slot;
    }
  }
  EXPECT_EQ(panel_.GetCurrentItem(), 1);
  EXPECT_EQ(clips_->movies["option1_usr"], "option_hispeed");
  // Five steps over four items carry the cursor past the end and onto the second item again, so
  // both windows are checked across the wrap.
  for (int step = 0; step < 5; ++step) {
    panel_.MoveCursor(1);
    EXPECT_NE(panel_.GetWindowItem(0), kOptionItemVolume);
    EXPECT_NE(panel_.GetWindowItem(1), kOptionItemVolume);
  }
  for (const auto &[path, movie] : clips_->movies) EXPECT_NE(movie, "option_volume") << path;
}

// The opening draws item 0 in option1_usr and the first move draws its item in option2_usr, which
// is window 1. The layer label follows the direction of the step and not the item numbers: 0 to 6
// by a step of -1 plays back, 6 to 0 by +1 plays next.
TEST_F(OptionPanelTest, CursorWrapsAtBothEnds) {
  OpenShown(0, 10, 0);
  panel_.MoveCursor(-1);
  EXPECT_EQ(panel_.GetCurrentItem(), 6);
  EXPECT_TRUE(panel_.IsLastItem());
  EXPECT_EQ(clips_->Label(kOptionLayer, ""), "back");
  EXPECT_EQ(clips_->movies["option2_usr"], "option_hantei");
  EXPECT_EQ(panel_.GetWindowItem(1), 6);
  panel_.MoveCursor(1);
  EXPECT_EQ(panel_.GetCurrentItem(), 0);
  EXPECT_EQ(clips_->Label(kOptionLayer, ""), "next");
}

TEST_F(OptionPanelTest, DifficultyChangesOnlyOnTheLevelItemOnceShown) {
  selected_ = MakeSelection(10, 0);
  panel_.SetMode(0);
  panel_.Open(&selected_);
  panel_.Move();
  ASSERT_FALSE(panel_.IsOpen());
  // Opening has already set labels on the level layer, so they are wiped to let the next check see
  // only what ChangeDifficulty does.
  clips_->labels.clear();
  panel_.ChangeDifficulty(1, 1);  // still opening
  EXPECT_EQ(clips_->Label(kOptionLevelLayer, ""), "");
  clips_->passed[kOptionLayer].insert("loop");
  panel_.Move();
  panel_.Move();
  ASSERT_TRUE(panel_.IsOpen());
  panel_.MoveCursor(1);
  clips_->labels.clear();
  panel_.ChangeDifficulty(1, 1);  // on the hi-speed
  EXPECT_EQ(clips_->Label(kOptionLevelLayer, ""), "");
  panel_.MoveCursor(-1);
  struct Case {
    int32_t slot, delta;
    const char *label;
  };
  // The slot is the difficulty moved to, and the label runs from the cell before the step to the
  // cell of the slot. Slot 1 with +1 goes from cell 1 to cell 2; slot 0 with -1 from cell 2 to
  // cell 1. Slot 4 shares the fourth cell with slot 3, hence 03 to 04. A delta of 0 has no slide
  // and goes straight to the cell's loop.
  const Case cases[] = {
      {1, 1, "level_to01_02"}, {0, -1, "level_to02_01"}, {4, 1, "level_to03_04"}, {3, 0, "level_4_loop"}};
  for (const Case &c : cases) {
    panel_.ChangeDifficulty(c.slot, c.delta);
    EXPECT_EQ(clips_->Label(kOptionLevelLayer, ""), c.label) << c.slot;
    panel_.Move();
    EXPECT_TRUE(panel_.IsLevelChanging()) << c.slot;
    // Written by hand because the recording clips never arrive anywhere; it stands for the slide
    // having ended. The selection itself stays at difficulty 0, so its loop is the basic one in
    // every round.
    clips_->labels[{kOptionLevelLayer, ""}] = "level_basic_loop";  // the selected difficulty's loop
    panel_.Move();
    panel_.Move();
    EXPECT_TRUE(panel_.IsOpen()) << c.slot;
  }
  panel_.Close();
  panel_.Move();
  // Close only starts the way out. The panel counts as closed after its layer has passed out_end,
  // and a difficulty change is ignored until then as well.
  EXPECT_FALSE(panel_.IsClosed());
  panel_.ChangeDifficulty(1, 1);
  EXPECT_FALSE(panel_.IsLevelChanging());
  clips_->passed[kOptionLayer].insert("out_end");
  panel_.Move();
  panel_.Move();
  EXPECT_TRUE(panel_.IsClosed());
  // A closed panel holds no item in its window and has stopped its layer.
  EXPECT_EQ(panel_.GetWindowItem(0), kOptionNoWindow);
  EXPECT_FALSE(clips_->running[kOptionLayer]);
}

TEST_F(OptionPanelTest, DifficultyLayerReachesItsLoopOnTheFirstOrSecondFrame) {
  struct Case {
    int32_t mode;
    bool waitPassed;
    const char *firstFrame;
  };
  const Case cases[] = {
      {1, false, "level_ex_loop"},   // no level item: straight to the loop
      {0, true, "level_ex_loop"},    // the slide passed its end already
      {0, false, "level_in_exh"},    // the slide plays one frame
  };
  for (const Case &c : cases) {
    // Only the level layer's labels are reset, since what an earlier round passed would otherwise
    // let the slide of the last case end at once.
    clips_->passed[kOptionLevelLayer].clear();
    if (c.waitPassed) clips_->passed[kOptionLevelLayer].insert("level_in_tal");
    selected_ = MakeSelection(10, 2);
    panel_.SetMode(c.mode);
    panel_.Open(&selected_);
    panel_.Move();
    EXPECT_EQ(clips_->Label(kOptionLevelLayer, ""), c.firstFrame) << c.mode << c.waitPassed;
    panel_.Move();
    EXPECT_EQ(clips_->Label(kOptionLevelLayer, ""), "level_ex_loop") << c.mode << c.waitPassed;
  }
}

TEST_F(OptionPanelTest, GaugeShowsTheEnergyUnlessFullAndHidesWithoutAPlayer) {
  PlayerInfoData *player = GetPlayerInfoRecord();
  ASSERT_NE(player, nullptr);
  struct Case {
    bool entered;
    int32_t playMode;
    uint32_t energy;
    int shown;
    int32_t bar;
    const char *figure;
  };
  // Energy is in hundredths of a percent: 5000 gives bar frame 50 and the figure 50.0%. A full
  // 10000 goes to frame 101 and drops the figure. Not having entered, or play mode 3, hides the
  // gauge; a bar of -1 means the frame is not checked.
  const Case cases[] = {
      {true, 0, 10000, 1, 101, ""},
      {true, 0, 5000, 1, 50, "[sz:20][ds:2][dsc:f04180]50.0%"},
      {false, 0, 5000, 0, -1, ""},
      {true, 3, 5000, 0, -1, ""},
  };
  for (const Case &c : cases) {
    player->entered = c.entered;
    player->blaster_energy = c.energy;
    // Entry, energy and play mode are all set before the opening, and the gauge is read only after
    // Render.
    SetPlayMode(c.playMode);
    clips_->Clear();
    OpenShown(0, 10, 0);
    if (c.bar < 0) clips_->frames.clear();
    panel_.Render();
    EXPECT_EQ(clips_->Visible("ib_gauge_usr"), c.shown) << c.energy;
    if (c.bar >= 0) {
      EXPECT_EQ(clips_->frames["ib_gauge_usr/gaugebar_usr"], c.bar) << c.energy;
    }
    EXPECT_EQ(panel_.GetGaugeText(), c.figure) << c.energy;
    // Each case closes the panel fully, so that the next one opens from the closed state and not
    // over a shown panel.
    panel_.Close();
    clips_->passed[kOptionLayer].insert("out_end");
    panel_.Move();
    panel_.Move();
  }
}

// The windows show item 0 while item 4 is redrawn, so only its icon and the guide may change. Item
// 4 is fifth in mode 0, hence icon05, and the stored 2 appears as color3, one higher.
TEST_F(OptionPanelTest, RefreshInPlaceOfAnItemNoWindowShows) {
  OpenShown(0, 10, 0);
  settings_->eff_c_left = 2;
  clips_->Clear();
  DrawOption(&panel_, 4, 3);
  EXPECT_TRUE(clips_->movies.empty());
  EXPECT_EQ(clips_->Texture("option_icon_usr/option_icon05_usr/op_i_color_l_usr"), "5_op_icon_13_color3");
  EXPECT_EQ(clips_->Texture("option_sousa_usr/op_sousa_tx_2_usr"), "5_op_sousa_tx_color_right");
  // Searching backwards from position 0 can only match at the start, so this is a prefix test: no
  // texture may land in the window that shows item 0.
  for (const auto &[path, name] : clips_->textures) EXPECT_EQ(path.rfind("option1_usr", 0), std::string::npos) << path;
}

TEST_F(OptionPanelTest, VolumeOnlySetsTheDefaultGuide) {
  OpenShown(0, 10, 0);
  // The full draw fills every listed icon; the others touch the guide only.
  clips_->Clear();
  DrawOption(&panel_, kOptionItemVolume, 0);
  EXPECT_TRUE(clips_->movies.empty() && clips_->labels.empty());
  EXPECT_EQ(clips_->Texture("option_icon_usr/option_icon02_usr/op_i_speed_1_usr"), "ms_diff_num_s1");
  for (int32_t mode = 1; mode < 4; ++mode) {
    clips_->Clear();
    // The last argument chooses the kind of draw, 0 to 3; a 4 is refused with false below.
    EXPECT_TRUE(DrawOption(&panel_, kOptionItemVolume, mode));
    EXPECT_TRUE(clips_->movies.empty() && clips_->labels.empty() && clips_->visible_.empty()) << mode;
    const std::map<std::string, std::string> guide = {
        {"option_sousa_usr/op_sousa_tx_1_usr", "5_op_sousa_tx_kettei"},
        {"option_sousa_usr/op_sousa_tx_2_usr", "5_op_sousa_tx_settei"},
        {"option_sousa_usr/op_sousa_tx_3_usr", "5_op_sousa_tx_settei"}};
    // Comparing the whole map also catches a texture drawn where none belongs, which a lookup of
    // single paths would miss.
    EXPECT_EQ(clips_->textures, guide) << mode;
  }
  EXPECT_FALSE(DrawOption(&panel_, 1, 4));
}

TEST_F(OptionPanelTest, LevelWindowCellsPreferTheFifthDifficulty) {
  struct Case {
    int32_t music;
    int fourthCellShutter;
    const char *fourthLevelTens, *fourthPlate;
  };
  // 11 has the fifth (level 16), 12 the fourth (17), 13 neither: three
  // cells and the fourth untouched.
  const Case cases[] = {{11, 0, "ms_diff_num_1_i_eab", "sel_max_i_eab"},
                        {12, 0, "ms_diff_num_1_i_eab", "sel_fen_i_eab"},
                        {13, -1, "", ""}};
  // Levels 16 and 17 share the tens digit 1, so the plate is what tells the fifth difficulty from
  // the fourth. Visible 0 on a shutter means the cell is open, and -1 that the draw skipped the
  // cell.
  for (const Case &c : cases) {
    clips_->Clear();
    selected_ = MakeSelection(c.music, 0);
    panel_.SetMode(0);
    panel_.Open(&selected_);
    // One step after Open is enough for the window to be drawn; the panel need not be fully shown.
    panel_.Move();
    EXPECT_EQ(clips_->movies["option1_usr"], "option_level");
    EXPECT_EQ(clips_->Visible("option1_usr/diff_4_usr/shutter_usr"), c.fourthCellShutter) << c.music;
    EXPECT_EQ(clips_->Texture("option1_usr/diff_4_usr/diff_1_usr"), c.fourthLevelTens) << c.music;
    EXPECT_EQ(clips_->Visible("option1_usr/diff_1_usr/shutter_usr"), 0);
    EXPECT_EQ(clips_->Texture("option1_usr/diff_4_usr/diff_base"), c.fourthPlate) << c.music;
    EXPECT_EQ(std::string(panel_.GetText(0).GetText()),
              std::string("[c:FF545754][dsc:33666666:88666666][ds:2][sz:22][c:fff]") +
                  FindMusicInfo(c.music)->GetTitleName(0));
    panel_.Close();
    clips_->passed[kOptionLayer].insert("out_end");
    panel_.Move();
    panel_.Move();
  }
  // With the level hidden, the window and the icon show a question mark for the number, and the
  // title is replaced too, so that neither gives the music away.
  panel_.SetLevelHidden(true);
  selected_ = MakeSelection(11, 0);
  panel_.Open(&selected_);
  panel_.Move();
  EXPECT_EQ(clips_->Texture("option1_usr/diff_1_usr/diff_2_usr"), "ms_diff_num_que_i_eab");
  EXPECT_EQ(clips_->Texture("option_icon_usr/option_icon01_usr/op_i_diffnum_1_usr"), "ms_diff_num_s_que");
  // "？？？？？" in code page 932.
  EXPECT_NE(std::string(panel_.GetText(0).GetText()).find("\x81H\x81H\x81H\x81H\x81H"), std::string::npos);
}

TEST_F(OptionPanelTest, SpeedWithoutSettingsReadsTenAndIsStored) {
  // With both speeds at 0 the panel writes a default back into the player's settings. The stored
  // unit is ten million per displayed step: 100000000 reads as 10, drawn as the digits 1 and 0.
  settings_->lanespeed = 0;
  settings_->hispeed = 0;
  OpenShown(1, 10, 0);
  EXPECT_EQ(settings_->hispeed, 100000000);
  EXPECT_EQ(clips_->Texture("option_icon_usr/option_icon01_usr/op_i_speed_1_usr"), "ms_diff_num_s1");
  EXPECT_EQ(clips_->Texture("option_icon_usr/option_icon01_usr/op_i_speed_2_usr"), "ms_diff_num_s0");
  EXPECT_EQ(clips_->Texture("option1_usr/op_speed_num1_usr"), "5_op_main_num_1");
  EXPECT_EQ(clips_->Texture("option1_usr/op_speed_num2_usr"), "5_op_main_num_0");
  EXPECT_FALSE(panel_.GetTempoText().IsVisible());
  // Slower than the lowest speed is stored as the lowest.
  settings_->hispeed = 10000000;
  panel_.Close();
  clips_->passed[kOptionLayer].insert("out_end");
  panel_.Move();
  // The lower limit is applied when the panel opens, so it has to be opened again: 10000000 would
  // be step 1 and is raised to 50000000, step 5, which is frame 0 of the bar.
  OpenShown(1, 10, 0);
  EXPECT_EQ(settings_->hispeed, 50000000);
  EXPECT_EQ(clips_->frames["option1_usr/op_hispeed_bar_usr"], 0);
}

TEST_F(OptionPanelTest, LaneSpeedWithoutATempoKeepsTheStoredSpeed) {
  // The generated music has no music record to divide the lane speed by.
  settings_->lanespeed = 150;
  settings_->hispeed = 200000000;
  OpenShown(5, kGeneratedMusicId, 0);
  EXPECT_EQ(settings_->hispeed, 200000000);
  // 200000000 is step 20, so the first digit is 2. The speed item comes second in mode 5 and
  // therefore sits in icon02. The tempo text is visible because a lane speed is set, even though
  // the music has no tempo.
  EXPECT_EQ(clips_->Texture("option_icon_usr/option_icon02_usr/op_i_speed_1_usr"), "ms_diff_num_s2");
  EXPECT_TRUE(panel_.GetTempoText().IsVisible());
}

TEST_F(OptionPanelTest, TimingAdjustmentShowsItsSignedStep) {
  struct Case {
    int32_t drawAdjust;
    const char *iconSign, *windowSign, *ones;
    int32_t bar;
  };
  // The sign shown is the opposite of the stored one, and the figures fit whole steps of 2500 with
  // the remainder dropped: 5000 shows minus 2, -7500 shows plus 3, and 2000 is short of one step
  // and shows 0 with the neutral sign. The bar rests at 50 and falls below it for minus.
  const Case cases[] = {{5000, "5_op_icon_03_minus", "5_op_main_button4_minus", "2", 43},
                        {-7500, "5_op_icon_03_plus", "5_op_main_button4_plus", "3", 59},
                        {2000, "5_op_icon_03_plusminus", "5_op_main_button4_plusminus", "0", 50}};
  OpenShown(4, 10, 0);
  for (const Case &c : cases) {
    settings_->draw_adjust = c.drawAdjust;
    clips_->Clear();
    // This kind of draw fills option2_usr and the item's icon without moving the cursor. Item 6 is
    // fourth in mode 4, hence icon04.
    DrawOption(&panel_, 6, 1);
    const std::string icon = "option_icon_usr/option_icon04_usr/";
    EXPECT_EQ(clips_->Texture(icon + "op_i_timing_kigou_usr"), c.iconSign) << c.drawAdjust;
    EXPECT_EQ(clips_->Texture(icon + "op_i_timing_10_usr"), "ms_diff_num_s0");
    EXPECT_EQ(clips_->Texture(icon + "op_i_timing_01_usr"), std::string("ms_diff_num_s") + c.ones);
    EXPECT_EQ(clips_->Texture("option2_usr/op_timing_kigou_usr"), c.windowSign) << c.drawAdjust;
    EXPECT_EQ(clips_->Texture("option2_usr/op_timing_num_01_usr"), std::string("5_op_main_num_") + c.ones);
    EXPECT_EQ(clips_->frames["option2_usr/op_timing_bar_usr"], c.bar) << c.drawAdjust;
  }
}

TEST_F(OptionPanelTest, SettingsShowOnTheirIconsAndWindows) {
  OpenShown(1, 10, 0);
  // The settings are changed after the opening; each DrawOption below reads them afresh. In mode 1
  // the icon slot equals the item number.
  settings_->gauge_option = 1;
  settings_->ars_option = 1;
  settings_->notes_option = 3;
  settings_->early_late_disp = 2;
  struct Case {
    int32_t item;
    const char *path, *expected;
  };
  const Case cases[] = {
      // The excessive-ARS gauge is not available: the gauge shows as excessive.
      {2, "option2_usr/op_rate_usr", "5_op_main_button3_excessive"},
      {2, "option_icon_usr/option_icon02_usr/op_i_rate_usr", "5_op_icon_10_rate2"},
      {3, "option_icon_usr/option_icon03_usr/op_i_random_usr", "5_op_icon_12_mirror"},
      {3, "option_icon_usr/option_icon03_usr/op_i_mirror_usr", "5_op_icon_12_random"},
      {5, "option2_usr/op_position_usr", "5_op_main_button2_upper"},
      {5, "option_icon_usr/option_icon05_usr/op_i_position_usr", "5_op_icon_14_posi4"},
  };
  for (const Case &c : cases) {
    // Emptied before every draw, so that a match cannot come from the case before.
    clips_->Clear();
    DrawOption(&panel_, c.item, 1);
    EXPECT_EQ(clips_->Texture(c.path), c.expected) << c.path;
  }
  clips_->Clear();
  DrawOption(&panel_, 2, 1);
  // The third choice is hidden while the ARS gauge is not available, and the mark falls on the
  // second, one above the stored gauge option of 1.
  EXPECT_EQ(clips_->Visible("option2_usr/op_rate_sel3_usr"), 0);
  EXPECT_EQ(clips_->Label(kOptionLayer, "option2_usr/op_rate_sel2_usr"), "loop");
  EXPECT_EQ(clips_->Visible("option_icon_usr/option_icon02_usr/op_i_ars_usr"), 0);
  clips_->Clear();
  DrawOption(&panel_, 3, 1);
  EXPECT_EQ(clips_->movies["option2_usr/op_mirror_usr"], "op_rm_on");
  // Choices count from 1 and the setting from 0, so the stored 3 marks sel4. The chosen one plays
  // loop and the others loop1.
  EXPECT_EQ(clips_->Label(kOptionLayer, "option2_usr/op_rm_sel4_usr"), "loop");
  EXPECT_EQ(clips_->Label(kOptionLayer, "option2_usr/op_rm_sel1_usr"), "loop1");
  clips_->Clear();
  DrawOption(&panel_, 5, 1);
  EXPECT_EQ(clips_->Visible("option2_usr/p01"), 1);
  EXPECT_EQ(clips_->Visible("option2_usr/p03"), 0);
}

// The excessive-ARS gauge is offered on plays of the start kinds that allow
// the ARS choice, and shows with its third choice there.
TEST_F(OptionPanelTest, ArsGaugeShowsOnlyWhereTheStartKindAllowsIt) {
  OpenShown(1, 10, 0);
  settings_->gauge_option = 1;
  settings_->ars_option = 1;
  struct Case {
    int32_t startKind;
    const char *window;
    int sel3Visible;
    const char *sel3Label;
  };
  // Where the third choice is allowed, the draw leaves its visibility alone and only sets its
  // label, so -1 is expected there and not 1.
  const Case cases[] = {{-1, "5_op_main_button3_excessive", 0, ""},
                        {0, "5_op_main_button3_excessive", 0, ""},
                        {1, "5_op_main_button3_excessive_ars", -1, "loop"},
                        {3, "5_op_main_button3_excessive_ars", -1, "loop"}};
  for (const Case &c : cases) {
    // Set before the draw, which decides by the start kind of that moment; the panel need not be
    // reopened.
    SetStartKind(c.startKind);
    clips_->Clear();
    DrawOption(&panel_, 2, 1);
    EXPECT_EQ(clips_->Texture("option2_usr/op_rate_usr"), c.window) << c.startKind;
    EXPECT_EQ(clips_->Visible("option2_usr/op_rate_sel3_usr"), c.sel3Visible) << c.startKind;
    EXPECT_EQ(clips_->Label(kOptionLayer, "option2_usr/op_rate_sel3_usr"), c.sel3Label) << c.startKind;
    // Unlike the third choice, the ARS icon is set both ways: shown as 1 where allowed and hidden
    // as 0 elsewhere.
    EXPECT_EQ(clips_->Visible("option_icon_usr/option_icon02_usr/op_i_ars_usr"), c.sel3Visible == 0 ? 0 : 1);
  }
  // The start kind is global and outlives this test, so it is put back to none.
  SetStartKind(-1);
}

TEST_F(OptionPanelTest, MixWindowShowsItsPartsAndHidesTheRest) {
  ReadTracks("<player><automation><mix_id __type=\"s32\">5</mix_id><mix_code __type=\"str\">AB12CD34EF56</mix_code>"
             "<mix_name __type=\"str\">Mixed</mix_name><player_name __type=\"str\">PLAYER</player_name>"
             "<generate_param __type=\"str\">{\"musics\":[{\"id\":10,\"grade\":2},{\"id\":11,\"grade\":1}]}"
             "</generate_param></automation></player>");
  selected_ = MakeSelection(kGeneratedMusicId, 0, MixId{5});
  panel_.SetMode(5);
  panel_.Open(&selected_);
  panel_.Move();
  EXPECT_EQ(clips_->movies["option1_usr"], "option_ap_mixkyoku");
  for (int32_t part = 1; part <= 4; ++part) {
    std::string group = "option1_usr/mix_jk_0" + std::to_string(part) + "_usr";
    // The MIX has two parts, so groups 3 and 4 are hidden. All four still get their level movie
    // attached.
    EXPECT_EQ(clips_->Visible(group), part <= 2) << group;
    EXPECT_EQ(clips_->movies[group + "/mix_diff_usr"], "level_s");
  }
  // Music 10's third difficulty is level 10.
  EXPECT_EQ(clips_->Texture("option1_usr/mix_jk_01_usr/mix_diff_usr/level_00_usr"), "level_no_01_i_eab");
  // Level 10 is split into digits: level_00_usr takes the tens, 01, and level_0_usr the ones, 00.
  EXPECT_EQ(clips_->Texture("option1_usr/mix_jk_01_usr/mix_diff_usr/level_0_usr"), "level_no_00_i_eab");
  // Text 0 is the name of the MIX and the parts start at text 2, each with the title that belongs
  // to its own difficulty.
  EXPECT_NE(std::string(panel_.GetText(2).GetText()).find(FindMusicInfo(10)->GetTitleName(2)), std::string::npos);
  EXPECT_NE(std::string(panel_.GetText(3).GetText()).find(FindMusicInfo(11)->GetTitleName(1)), std::string::npos);
  EXPECT_EQ(std::string(panel_.GetText(0).GetText()), "[sz:14][c:FFFFFF]Mixed");
  EXPECT_STREQ(panel_.GetJacket(4).GetPath(), "option1_usr/jacket_selected_usr");
  // A MIX the store does not hold changes nothing.
  selected_ = MakeSelection(kGeneratedMusicId, 0, MixId{6});
  clips_->Clear();
  // No selection is passed here; the new MIX reaches the panel only through the address given to
  // Open. The group staying at -1 shows that the draw gave up before touching any part.
  DrawOption(&panel_, 9, 3);
  EXPECT_EQ(clips_->Visible("option1_usr/mix_jk_01_usr"), -1);
}

}  // namespace
}  // namespace musicselect_test
