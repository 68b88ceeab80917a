// The stamp windows' tests: the core booted once per test, every game
// data object made, the windows' packages written by the package writer
// and loaded by id on the 2D engine's recording device, and a cabinet run
// from the I/O board's script. Every window movie runs 60 frames: "in" 0,
// "loop" 20, "out" 40, "out_end" 50, stopping at its last frame; square
// movies have "off" 0, "on" 5, "loop" 20; bonus movies "b01".."b10" at
// frames 1..10.
//   89 "stamp.ifs": the sheets, squares, bonuses and the pop-up
//   75 and 106 "connect": the connecting displays
//   45 "pop_up.ifs": the unlock window's "popup_2", the music get
//      pop-up's "popup" and "moni"
//   178 "psd_level.ifs", 46 "texts.ifs"
//   181 "liberation.ifs": "every_input", "every_input_5", "track"
//   218 "harvest.ifs": the field, the gauges and the sign
#ifndef RESULT_TESTS_STAMPS_FIXTURE_H
#define RESULT_TESTS_STAMPS_FIXTURE_H

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "gamedata-manager.h"
#include "gamedata-music-db.h"
#include "gamedata-music-info.h"
#include "gamehelper-charts.h"
#include "gamehelper-jacket.h"
#include "gamehelper-music-font.h"
#include "kzm-test-core.h"
#include "tl2d-engine.h"
#include "tl2d-movie-clip.h"
#include "tl2d-package-fixture.h"
#include "tl2d-package-loader.h"
#include "tl2d-package-table.h"
#include "ui-default-font-set.h"
#include "ui-music-unlock-window.h"
#include "widget/scripted-cabinet.h"
#include "widget/widget-layouts.h"

namespace result_stamps_test {

using ui_test::ClipAt;
using ui_test::LayoutMovie;

// Shared by most window movies. The tests time and stop against these frames, so moving a label
// here shifts every window that plays it.
inline const std::vector<ixaw::Label> kWindowLabels = {{0, "in"}, {20, "loop"}, {40, "out"}, {50, "out_end"}};
// Squares rest on "off" at frame 0, show the stamp from frame 5 and reach "loop" at 20. The
// sprites inside the weekly sheet and the liberation rows use the same list.
inline const std::vector<ixaw::Label> kSquareLabels = {{0, "off"}, {5, "on"}, {20, "loop"}};

// Frame 0 stays without a label, so a bonus clip that was never sent to a label cannot be mistaken
// for one showing "b01".
inline std::vector<ixaw::Label> BonusLabels() {
  std::vector<ixaw::Label> labels;
  for (int n = 1; n <= 10; ++n) {
    // Eight bytes are ample for "b10" and its terminator; the two digit padding makes n = 3 give
    // "b03".
    char name[8];
    std::snprintf(name, sizeof name, "b%02d", n);
    labels.push_back({(uint16_t)n, name});
  }
  return labels;
}

// All clips sit at 0, 0: these layouts provide names to look up, and no position is taken from
// them.
inline std::vector<ClipAt> Clips(const std::vector<std::string> &names) {
  std::vector<ClipAt> clips;
  for (const std::string &name : names) clips.push_back({name, 0, 0});
  return clips;
}

// Gives 17 names: nine fixed ones, then two rows of four places, such as "bonus1_1000_usr" down to
// "bonus2_0001_usr". Both the bonus movies and the nested bonus sprite of the weekly sheet are
// built from it, so a new holder added here reaches both.
inline std::vector<std::string> DigitClips() {
  std::vector<std::string> names = {"bonus_pcblc_usr", "appealcard_usr", "subcrew_usr", "crew_usr",    "jacket",
                                    "bonus1_001_usr",  "booster_usr",    "pc1_001_usr", "blc1_001_usr"};
  for (const char *row : {"bonus1_", "bonus2_"})
    for (const char *place : {"1000_usr", "0100_usr", "0010_usr", "0001_usr"}) names.push_back(std::string(row) + place);
  return names;
}

// A movie whose root places sprites built from the definitions (each a
// timeline of its frames and labels placing its own children), so that
// clips hold clips: "parent/child".
struct SpriteDef {
  // Ids must be unique within one movie and must not be 1, which TreeMovie defines itself as the
  // empty clip.
  uint16_t id;
  int frames;
  std::vector<ixaw::Label> labels;
  // A child that is itself a definition should be listed before the sprite placing it, because
  // TreeMovie writes the definitions in list order. The weekly sheet keeps to this: sprite 3 comes
  // before sprite 4, which holds it.
  std::vector<std::pair<std::string, uint16_t>> children;  // name, sprite id (1: an empty clip)
};
// Builds the root timeline in one pass: the sprite definitions and the root's placements all go
// into its first frame, and the remaining frames are empty but for an optional jump. With loopTo
// at -1 no jump is written and the movie has no loop of its own. With loopTo set and loopAt left
// at -1 the jump sits on the last frame.
inline ngppack::Animation TreeMovie(const std::string &name, int frames, const std::vector<ixaw::Label> &labels,
                                    const std::vector<SpriteDef> &sprites,
                                    const std::vector<std::pair<std::string, uint16_t>> &children,
                                    int32_t loopTo = -1, int32_t loopAt = -1) {
  ngppack::Animation animation;
  animation.name = animation.movie.name = name;
  animation.movie.xmax = 1080;
  animation.movie.ymax = 1920;
  animation.movie.frame_rate = 60.0f;
  ixaw::Timeline empty;
  ixaw::add_frame(empty, {});
  // Sprite 1, a single empty frame, must be defined first since children of any sprite or of the
  // root may name it.
  std::vector<ixaw::Tag> first = {ixaw::sprite_tag(1, empty, animation.strings, false)};
  for (const SpriteDef &sprite : sprites) {
    ixaw::Timeline timeline;
    std::vector<ixaw::Tag> places;
    // Depths restart at 1 for each timeline and go up by one per child, so no two children of one
    // parent share a depth.
    uint16_t depth = 1;
    for (const auto &child : sprite.children)
      places.push_back(ui_test::PlaceClip(animation.strings, depth++, child.second, child.first, 0, 0));
    // Every child is placed on the sprite's first frame and none is removed later, so a child can
    // be found whatever label the sprite stands on.
    ixaw::add_frame(timeline, places);
    // Starts at 1 because the placing frame already counts; a sprite of one frame, such as the
    // pop-up's, adds nothing here.
    for (int f = 1; f < sprite.frames; ++f) ixaw::add_frame(timeline, {});
    timeline.labels = sprite.labels;
    first.push_back(ixaw::sprite_tag(sprite.id, timeline, animation.strings, false));
  }
  uint16_t depth = 1;
  for (const auto &child : children)
    first.push_back(ui_test::PlaceClip(animation.strings, depth++, child.second, child.first, 0, 0));
  // The definitions stand ahead of the placements in the same frame, so each id is known before it
  // is placed.
  ixaw::add_frame(animation.movie.root, first);
  // Example: 60 frames with loopTo 20 and loopAt 38 put the jump on frame 38, so the root cycles
  // through 20 to 38 and gets to 39 and beyond only when something sends it there. A loopAt of 0
  // would never match, as this loop begins at frame 1.
  for (int f = 1; f < frames; ++f)
    ixaw::add_frame(animation.movie.root, f == (loopAt >= 0 ? loopAt : frames - 1) && loopTo >= 0 ? std::vector<ixaw::Tag>{ui_test::GotoAndPlayTag(loopTo)}
                                                                       : std::vector<ixaw::Tag>{});
  animation.movie.root.labels = labels;
  return animation;
}

// Gives 29 names, well under the limit of 64. The digits come in two spellings, "suji1_7" and
// "suji07", and both sets are needed.
inline std::vector<std::string> StampBitmaps() {
  std::vector<std::string> names = {"pc", "blc", "ap_hatena", "s_masu01", "s_masu02", "icon_pc_bst_i_eab",
                                    "icon_blc_bst_i_eab", "img_a", "img_b"};
  for (int d = 0; d < 10; ++d) {
    names.push_back("suji1_" + std::to_string(d));
    names.push_back("suji0" + std::to_string(d));
  }
  return names;
}

// 64 bitmaps at most per package: the digits and icons the windows name.
inline ngppack::Package StampPackage() {
  ngppack::Package p = ui_test::BitmapPackage("stamp", StampBitmaps());
  // The long sheets name their squares "stamp_01" to "stamp_30" without the "_usr" ending that the
  // short sheets use. The two lists can't be merged without losing names.
  std::vector<std::string> longClips = {"font_usr", "explain_usr", "bonus01_usr", "bonus02_usr", "next_usr"};
  for (int i = 1; i <= 30; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "stamp_%02d", i);
    longClips.push_back(name);
  }
  std::vector<std::string> shortClips = {"font_usr",     "explain_usr",  "bonus01_usr",  "bonus02_usr",
                                         "stamp_01_usr", "stamp_02_usr", "stamp_03_usr", "stamp_04_usr",
                                         "stamp_goal_usr"};
  std::vector<ngppack::Animation> movies = {LayoutMovie("stamp_get", 60, kWindowLabels,
                                                        Clips({"font_usr", "appealcard_usr"}))};
  for (const char *sheet : {"stamp_bonus_1", "stamp_bonus_3", "stamp_bonus_4", "stamp_bonus_5"})
    movies.push_back(LayoutMovie(sheet, 60, kWindowLabels, Clips(shortClips)));
  for (const char *sheet : {"stamp_every_1", "stamp_every_2", "stamp_every_3", "stamp_every_4", "stamp_every_5"})
    movies.push_back(LayoutMovie(sheet, 60, kWindowLabels, Clips(longClips)));
  std::vector<std::string> squareClips = {"base", "suji_10", "suji_01", "bonus_usr", "stamp_image_usr"};
  // One movie is made for each square name with the same children, so a test can tell which square
  // was chosen by the movie's name but not by its content.
  for (const char *square : {"stamp_inside01", "stamp_inside02", "stamp_inside03", "stamp_inside04", "stamp_goal",
                             "stamp_every_inside", "stamp_every_goal"})
    movies.push_back(LayoutMovie(square, 30, kSquareLabels, Clips(squareClips), 20));
  for (const char *bonus : {"bonus_content", "bonus_content2", "next_bonus"})
    movies.push_back(LayoutMovie(bonus, 12, BonusLabels(), Clips(DigitClips())));
  // The five stamp images have two frames and neither labels nor clips: it is enough that they can
  // be created and attached.
  for (int i = 1; i <= 5; ++i) movies.push_back(LayoutMovie("stamp_image0" + std::to_string(i), 2, {}, {}));
  // The weekly sheet: four squares and the goal, each a clip of the square
  // movie holding its bonus; date holders take "weekly_date_1"/"_2".
  std::vector<std::pair<std::string, uint16_t>> bonusChildren;
  // Each holder inside the nested bonus is the empty sprite 1, ready to have a movie or text
  // attached.
  for (const std::string &clip : DigitClips()) bonusChildren.push_back({clip, 1});
  std::vector<std::pair<std::string, uint16_t>> weekly = {{"font_usr", 1},    {"explain_usr", 1}, {"bonus01_usr", 1},
                                                         {"bonus02_usr", 1}, {"weekly_bg_usr", 1},
                                                         {"stamp_goal_usr", 4}};
  // Every square gets three holders: the square itself as a sprite 4, and empty ones for its
  // closed cover and its date. Four squares are fixed here, so a weekly test with more would find
  // no holders for the rest.
  for (int i = 1; i <= 4; ++i) {
    weekly.push_back({"stamp_0" + std::to_string(i) + "_usr", 4});
    weekly.push_back({"stamp_closed_0" + std::to_string(i) + "_usr", 1});
    weekly.push_back({"weekly_date_0" + std::to_string(i) + "_usr", 1});
  }
  // Sprite 3 is the bonus and sprite 4 the square that holds it, which makes paths such as
  // "stamp_02_usr/bonus_usr/jacket" exist. The goal is a sprite 4 too, and so has its bonus at the
  // same place.
  movies.push_back(TreeMovie("stamp_weekly", 60, kWindowLabels,
                             {{3, 12, BonusLabels(), bonusChildren}, {4, 30, kSquareLabels, {{"bonus_usr", 3}}}}, weekly));
  // The two date movies differ in their holders: the first has room for one date text, the second
  // for two.
  movies.push_back(LayoutMovie("weekly_date_1", 2, {}, Clips({"date_01_usr"})));
  movies.push_back(LayoutMovie("weekly_date_2", 2, {}, Clips({"date_01_usr", "date_02_usr"})));
  movies.push_back(LayoutMovie("bg_white", 2, {}, {}));
  movies.push_back(LayoutMovie("bg_hanabi", 2, {}, {}));
  p.animations = movies;
  return p;
}

// Both connect packages hold a movie of the same name, so only the package decides which display
// is made.
inline ngppack::Package ConnectPackageNamed(const std::string &name) {
  ngppack::Package p = ui_test::BitmapPackage(name, {"fill"});
  p.animations = {LayoutMovie("connect", 60, kWindowLabels, Clips({"text_usr"}))};
  return p;
}

inline ngppack::Package PopupPackage() {
  std::vector<std::string> bitmaps;
  // The icon names are asked from the unlock window's own function, so the package follows if that
  // naming changes.
  for (int kind = 0; kind < 8; kind++) bitmaps.push_back(UnlockDifficultyIcon(kind));
  bitmaps.push_back("moni_04_max");
  for (int d = 0; d < 10; ++d) bitmaps.push_back("score_mb0" + std::to_string(d));
  ngppack::Package p = ui_test::BitmapPackage("pop_up", bitmaps);
  std::vector<ClipAt> unlockClips = Clips({"title_usr", "tx_usr", "jacket_usr"});
  for (int slot = 1; slot <= 4; slot++)
    for (const char *format : {"diff_%d_usr", "diff%d_01_usr", "diff%d_10_usr"}) {
      char name[32];
      std::snprintf(name, sizeof name, format, slot);
      unlockClips.push_back({name, 0, 0});
    }
  std::vector<std::pair<std::string, uint16_t>> moto = {
      {"title_usr", 1}, {"artist_usr", 1}, {"jacket_usr", 1}, {"text_usr", 1},
      {"moni0_usr", 1}, {"moni1_usr", 1},  {"moni2_usr", 1},  {"moni3_usr", 1}};
  // "popup_2" has a "decide" label at 41 in place of the "out" and "out_end" of the other windows.
  // In "popup" the holders lie one level down, inside "popup_moto_usr", so a lookup needs that
  // name as its parent.
  p.animations = {
      LayoutMovie("popup_2", 60, {{0, "in"}, {20, "loop"}, {41, "decide"}}, unlockClips, 59),
      TreeMovie("popup", 60, kWindowLabels, {{3, 1, {}, moto}}, {{"popup_moto_usr", 3}}),
      LayoutMovie("moni", 2, {}, Clips({"moni_usr", "level01_usr", "level00_usr"})),
  };
  return p;
}

// Holds only the ten level digits, from "level_no_00_i_eab" to "level_no_09_i_eab".
inline ngppack::Package LevelPackage() {
  std::vector<std::string> digits;
  for (int d = 0; d < 10; d++) digits.push_back("level_no_0" + std::to_string(d) + "_i_eab");
  return ui_test::BitmapPackage("psd_level", digits);
}

inline ngppack::Package TextPackage() {
  return ui_test::BitmapPackage("texts", {"text_input", "text_joken", "text_canget"});
}

inline ngppack::Package LiberationPackage() {
  ngppack::Package p = ui_test::BitmapPackage("liberation", {"fill"});
  std::vector<std::pair<std::string, uint16_t>> base = {{"text_usr", 1}};
  // Both rows get all five jackets, so the movies themselves do not show that "every_input" is
  // used with three slots. That number has to come from the window.
  for (int i = 1; i <= 5; ++i) base.push_back({"jacket0" + std::to_string(i), 3});
  // Each jacket place is a square sprite with its own labels, and the picture goes one level
  // deeper, into "jacket".
  std::vector<SpriteDef> sprites = {{3, 30, kSquareLabels, {{"jacket", 1}}}};
  // The row loops from 38 back to its "loop" (its children play while the
  // root does) and stops at the end of its "out".
  std::vector<ixaw::Label> rowLabels = {{0, "in"}, {20, "loop"}, {39, "out"}, {50, "out_end"}};
  p.animations = {TreeMovie("every_input", 60, rowLabels, sprites, base, 20, 38),
                  TreeMovie("every_input_5", 60, rowLabels, sprites, base, 20, 38),
                  LayoutMovie("track", 30, kSquareLabels, Clips({"jacket"}), 20)};
  return p;
}

inline ngppack::Package HarvestPackage() {
  ngppack::Package p = ui_test::BitmapPackage("harvest", {"fill"});
  std::vector<std::pair<std::string, uint16_t>> field = {{"explain_usr", 1}, {"kanban_usr", 1}, {"gauge_usr", 1},
                                                        {"chara_usr", 1},   {"help_ikiiki_usr", 1}};
  // Twenty squares follow the five named holders, "square_01_usr" to "square_20_usr", all empty
  // clips.
  for (int i = 1; i <= 20; ++i) {
    char name[24];
    std::snprintf(name, sizeof name, "square_%02d_usr", i);
    field.push_back({name, 1});
  }
  // The gauge has two loops, "loop1" at 10 and "loop" at 30, with "in1" between them as the
  // passage from one to the other.
  std::vector<ixaw::Label> gaugeLabels = {{0, "in"}, {10, "loop1"}, {20, "in1"}, {30, "loop"}};
  // This package has a "stamp_get" of its own, built like the one in the stamp package, so code
  // that makes one must pick the right package.
  p.animations = {LayoutMovie("stamp_get", 60, kWindowLabels, Clips({"font_usr", "appealcard_usr"})),
                  TreeMovie("ikiiki_stamp_01", 60, kWindowLabels, {}, field),
                  LayoutMovie("gauge_01", 40, gaugeLabels, {}, 30),
                  LayoutMovie("kanban", 60, {{0, "in"}, {10, "loop"}, {20, "up"}, {30, "loop1"}, {40, "out"}},
                              Clips({"title_ikiiki_usr", "text_usr"}))};
  return p;
}

// The ids are the ones the windows load by. A new package needs a row here, its builder in the
// Write call and its path in the list of loads in SetUp; the stage of 5 matches the stage given to
// Load.
constexpr char kStampPackageTable[] =
    "<packages><language region=\"J\" suffix=\"jpn\"/>"
    "<row id=\"89\" path=\"stamp.ifs\" stage=\"5\" mode=\"1\"/>"
    "<row id=\"75\" path=\"connect.ifs\" stage=\"5\" mode=\"1\"/>"
    "<row id=\"106\" path=\"connect2.ifs\" stage=\"5\" mode=\"1\"/>"
    "<row id=\"45\" path=\"pop_up.ifs\" stage=\"5\" mode=\"1\"/>"
    "<row id=\"46\" path=\"texts.ifs\" stage=\"5\" mode=\"1\"/>"
    "<row id=\"178\" path=\"psd_level.ifs\" stage=\"5\" mode=\"1\"/>"
    "<row id=\"181\" path=\"liberation.ifs\" stage=\"5\" mode=\"1\"/>"
    "<row id=\"218\" path=\"harvest.ifs\" stage=\"5\" mode=\"1\"/></packages>";

class StampWindowTest : public tl2d_test::PackageTest {
 protected:
  // The order matters: the packages are written before the table naming them is parsed, and loaded
  // before any window is made. A test fixture derived from this one calls it first, since the game
  // data its own setup fills is created here.
  void SetUp() override {
    PackageTest::SetUp();
    Write({StampPackage(), ConnectPackageNamed("connect"), ConnectPackageNamed("connect2"), PopupPackage(),
           LevelPackage(), TextPackage(), LiberationPackage(), HarvestPackage()});
    // The size leaves out the terminating zero, so the parser gets the text alone.
    ASSERT_EQ(ParseGraphicPackageTable(kStampPackageTable, sizeof kStampPackageTable - 1), 0);
    for (const char *name : {"stamp.ifs", "connect.ifs", "connect2.ifs", "pop_up.ifs", "texts.ifs", "psd_level.ifs",
                             "liberation.ifs", "harvest.ifs"})
      ASSERT_NE(Load(name, 5), nullptr) << name;
    GraphicUtility::InitPackageLoader();
    InstallGameHelperRules();
    CreateAllGameData();
    // Gives every test a cabinet whose script is empty, so that frames can run at once with no
    // button pressed. Tests that need START replace it later.
    PressStartAt(-1);
  }
  // Goes roughly backwards through SetUp. The cabinet leaves first, and the jackets and fonts are
  // released while the game data and the engine still exist; the base class, which SetUp started
  // with, comes last.
  void TearDown() override {
    cabinet_.reset();
    GetIndividualJacketLoader().ReleaseAll();
    ReleaseMusicFontSet();
    DestroyAllGameData();
    GraphicUtility::TermPackageLoader();
    ReleaseDefaultFontSet();
    ClearGraphicPackageTable();
    PackageTest::TearDown();
  }

 public:
  template <class Fn>
  void Run(int count, Fn step) {
    // One turn is one frame: the board's input first, then the caller's step, then the engine's
    // advance by a sixtieth of a second. The step therefore sees the buttons of its own frame, and
    // what it changes on a movie is there when the engine advances.
    for (int i = 0; i < count; i++) {
      if (cabinet_) cabinet_->Frames(1);
      step();
      TL2D::Period(1.0f / 60.0f);
    }
  }
  // START down from the frame on (0: the first Run frame) and up after
  // `frames`; negative: never. A new cabinet each time.
  void HoldStart(int frame, int frames) {
    // The old cabinet is destroyed before the new one is built. Assigning the new one alone would
    // construct it while the old one was still alive.
    cabinet_.reset();
    cabinet_ = std::make_unique<ui_test::ScriptedCabinet>();
    // HoldStart(100, 1000) writes "100 button 3 down" and "1100 button 3 up". Frames count from
    // this new cabinet, so call it right before the run it is meant for.
    cabinet_->BringUp(frame < 0 ? std::string()
                                : std::to_string(frame) + " button 3 down\n" + std::to_string(frame + frames) +
                                      " button 3 up\n");
  }
  void PressStartAt(int frame) { HoldStart(frame, 1); }

  // A music of the database with levels (0-based) per difficulty, -1 for
  // none; every existing difficulty playable.
  static void AddMusic(int32_t id, std::initializer_list<int32_t> levels, int32_t version = 4, uint32_t date = 20150101) {
    MusicInfoData music;
    // Fills in the defaults first, so fields not set below have known values.
    InitMusicInfoData(&music);
    music.music_id = id;
    music.version = version;
    music.distribution_date = date;
    int32_t d = 0;
    // The list's place is the difficulty: {4, 9, 14, -1, -1} gives levels to difficulties 0, 1 and
    // 2 and marks just those playable. Give no more than five values.
    for (int32_t level : levels) {
      music.level[d] = level;
      music.limited[d] = level >= 0 ? 1 : 0;
      ++d;
    }
    // A shorter list is filled up to five, with the missing difficulties marked as absent.
    for (; d < 5; ++d) music.level[d] = -1, music.limited[d] = 0;
    // Plain and escaped titles are both the id, such as "T555".
    std::snprintf(music.title_name, sizeof music.title_name, "T%d", id);
    std::snprintf(music.title_escaped, sizeof music.title_escaped, "T%d", id);
    GetMusicInfo()->AddMusic(music);
  }


 protected:
  // Replaced by each HoldStart and dropped in TearDown, not left to the destructor: members are
  // destroyed in reverse order, so the core below would be gone before it.
  std::unique_ptr<ui_test::ScriptedCabinet> cabinet_;
  // As a member it is up before SetUp runs and goes after TearDown, so both can use the core. Each
  // test gets a new one.
  kzm_test::booted_core core{128u << 20};
};

}  // namespace result_stamps_test

#endif
