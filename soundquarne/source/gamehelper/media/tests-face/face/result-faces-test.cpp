// The result, total-result and skill faces: which clips each sets and
// hides, the element setters' edge values and the gauge graph's points.
#include <cstring>

#include "cardface/face-elements.h"
#include "cardface/face-loading.h"
#include "face/face-fixture.h"
#include "gamehelper-card-face.h"
#include "gamehelper-printed-cards.h"

namespace face_test {
namespace {

// Composes the result, total-result and skill faces in a real slot and reads back the clips, texts
// and graph dots they leave. Composed fills the slot, loads the packages and then runs the compose
// function, in that order, and the tests look at the CardFace of the slot it returns. The faces
// get their input through PrintOptions: the result face tests set its numbered options by hand,
// while CourseOptions packs a byte record for the other two faces. The remaining tests call the
// level, graph, packing and text-fitting helpers directly.
class ResultFaceTest : public FaceTest {
 protected:
  // Writes one character per value and no terminator, so out must be zeroed beforehand, as it is
  // in a PrintOptions made with {}. A -1 becomes '#', which decodes to no point.
  static void Graph(char *out, std::initializer_list<int32_t> values) {
    int32_t i = 0;
    for (int32_t v : values) out[i++] = v == -1 ? '#' : (char)EncodeGraphValue(v);
  }
  // The result face's own card shows as its illustration.
  RealGeneratorSlot *Composed(int32_t card, PrintOptions options, bool (*compose)(RealGeneratorSlot *)) {
    // options is a copy, so the caller's struct stays as it was. The other two faces keep option 7
    // as the caller passed it.
    if (compose == ComposeResultFace) options.option_int[7] = card;
    RealGeneratorSlot *slot = FillSlot(card, options);
    // EXPECT rather than ASSERT, because ASSERT needs a function that returns void. After a failed
    // load the compose call therefore still runs.
    EXPECT_TRUE(LoadCardFacePackages(slot));
    EXPECT_TRUE(compose(slot));
    return slot;
  }
};

// Writes an int32 at a byte offset of the record. memcpy keeps this valid whatever the alignment
// of the byte buffer.
struct Int32Put {
  uint8_t *record;
  void operator()(size_t at, int32_t value) const { std::memcpy(record + at, &value, sizeof value); }
};

// 25 is cut to 20 and shows 21, 0 shows 01 with its leading zero, and 9 carries over into the tens
// clip as 10.
TEST_F(ResultFaceTest, LevelsAreClampedAndShownPlusOne) {
  struct Case {
    int32_t level;
    const char *tens, *ones;
  } cases[] = {{25, "ms_diff_num_s2", "ms_diff_num_s1"}, {0, "ms_diff_num_s0", "ms_diff_num_s1"},
               {9, "ms_diff_num_s1", "ms_diff_num_s0"},
               // -1 is a chart the music does not have: nothing to show
               {-1, "-", "-"}};
  PrintOptions options{};
  options.option_int[0] = kTestMusic;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.level);
    CardFace *face = Face(Composed(10, options, ComposeResultFace));
    MusicInfoData music{};
    music.music_id = 3;
    music.inf_ver = -1;
    music.limited[0] = 3;
    music.level[0] = c.level;
    SetLevelDigitClips(face, &music, 0, "diff_1_usr", "diff_2_usr", "");
    EXPECT_EQ(Shown(face, "diff_1_usr"), c.tens);
    EXPECT_EQ(Shown(face, "diff_2_usr"), c.ones);
    // Composed's slot pointer went straight into Face, so the slot is fetched again by its index.
    // Releasing it each round keeps one level's digits from passing as the next one's.
    ReleaseRealGeneratorFaceResources(GetRealGeneratorSlot(0));
  }
  CardFace *face = Face(Composed(10, options, ComposeResultFace));
  // Unlike the level 0 case above, which shows 01, this music has zero in music_id and limited[0]
  // as well. Both digits and the difficulty clip must then hide.
  MusicInfoData closed{};
  closed.inf_ver = -1;
  SetLevelDigitClips(face, &closed, 0, "diff_1_usr", "diff_2_usr", "");
  SetDifficultyClip(face, &closed, 0, "level_usr", "");
  EXPECT_EQ(Shown(face, "diff_1_usr") + Shown(face, "diff_2_usr") + Shown(face, "level_usr"), "---");
}

TEST_F(ResultFaceTest, TheResultFaceFillsItsClipsFromTheOptions) {
  PrintOptions options{};
  int32_t *opt = options.option_int;
  opt[0] = kTestMusic;
  opt[1] = 3;  // the fourth difficulty, edition 2
  opt[3] = 5;
  // The two grades differ, 3 against 6, so the grade clip takes its double form. The next test
  // passes 6 twice and gets the single one.
  opt[4] = 3;
  opt[5] = 6;
  // The skill level. Level 5 wears the symbol numbered 04, one lower, since level 0 has no symbol.
  opt[10] = 5;
  // The date is a plain decimal number, year first: 20261219 is printed as 2026.12.19.
  opt[15] = 20261219;
  std::strcpy(options.option_str[0], "PLAYER");
  Graph(options.option_str[1], {100, -1, 50, 69, 70});
  RealGeneratorSlot *slot = Composed(10, options, ComposeResultFace);
  const CardFace *face = Face(slot);
  EXPECT_EQ(Shown(face, "level_usr"), "moni_04_hvn_cd");
  EXPECT_EQ(Shown(face, "diff_1_usr") + " " + Shown(face, "diff_2_usr"), "ms_diff_num_s1 ms_diff_num_s8");
  EXPECT_EQ(TextAt(face, "title_usr"), "[ds:1][dsc:33333333:CC333333][sz:22][c:2748a6]Song Seven");
  EXPECT_EQ(TextAt(face, "artist_usr"), "[ds:1][dsc:33333333:CC333333][sz:22][c:2748a6]Band");
  // The clip hides although its text was found above: it only marks the place, and the text is
  // drawn separately.
  EXPECT_FALSE(Visible(face, "title_usr"));
  EXPECT_TRUE(Resolves(face, "hantei_usr/is_hantei_per"));
  // A better grade than before: both icons, the grade's and the earlier one.
  EXPECT_TRUE(Resolves(face, "grade_usr/is_double"));
  EXPECT_EQ(Shown(face, "grade_usr/grade_icon_usr"), "grade_aa");
  EXPECT_EQ(Shown(face, "grade_usr/grade_icon_befor_usr"), "grade_b");
  EXPECT_EQ(Shown(face, "rank_usr"), "b04_skill");
  EXPECT_NE(face->skill_rank_layer, nullptr);
  EXPECT_FALSE(Visible(face, "card_usr"));
  EXPECT_NE(face->appeal_sprite, nullptr);
  EXPECT_EQ(face->title_icon_layer, nullptr);
  // The achievement title is off: its clips are hidden.
  EXPECT_EQ(Shown(face, "fuki_huta_mat_usr") + Shown(face, "sub_name_usr"), "--");
  EXPECT_EQ(TextAt(face, "time_usr"), "[sz:16]2026.12.19");
  EXPECT_TRUE(Visible(face, "graph_usr"));
  // Four points: the character outside the alphabet is skipped.
  EXPECT_EQ(face->graph_dots.size(), 4u);
}

TEST_F(ResultFaceTest, TheSaveMarkOverridesAndAnEqualGradeIsSingle) {
  PrintOptions options{};
  options.option_int[0] = kTestMusic;
  options.option_int[3] = 4;
  // Mark 4 alone gives is_hantei_ult, as track 1 of the total-result face shows. With option 11
  // set to 1 the save mark takes its place.
  options.option_int[11] = 1;
  options.option_int[4] = 6;
  options.option_int[5] = 6;
  options.option_int[12] = 2;
  RealGeneratorSlot *slot = Composed(10, options, ComposeResultFace);
  const CardFace *face = Face(slot);
  EXPECT_TRUE(Resolves(face, "hantei_usr/is_hantei_save"));
  EXPECT_TRUE(Resolves(face, "grade_usr/is_single"));
  EXPECT_FALSE(Visible(face, "graph_usr"));
  EXPECT_EQ(face->skill_rank_layer, nullptr);  // level 0 has no symbol
}

TEST_F(ResultFaceTest, GraphPointsLandByValueAndTakeTheGaugesColour) {
  // The graph runs upwards with the index and leftwards with the value, 1.5 pixels per unit. Value
  // 70 gives x = 330 - 105 = 225, and index 75 of 149 gives y = 664 - 244 * 75 / 149, about 541.
  struct Point {
    int32_t i, value, x, y;
  } points[] = {{0, 100, 180, 664}, {0, 0, 330, 664}, {149, 50, 255, 420}, {75, 70, 225, 541}};
  for (const Point &p : points) {
    int32_t x, y;
    GetResultGraphPoint(p.i, p.value, &x, &y);
    EXPECT_EQ(x, p.x) << p.i << " " << p.value;
    EXPECT_EQ(y, p.y) << p.i << " " << p.value;
  }
  int32_t x, y;
  // The two calls take opposite ends of both axes, first index with full value and last index with
  // zero, so swapped or mirrored axes would show.
  GetTotalResultGraphPoint(2, 0, 100, &x, &y);
  EXPECT_EQ(x, 529);
  EXPECT_EQ(y, 243);
  GetTotalResultGraphPoint(0, 149, 0, &x, &y);
  EXPECT_EQ(x, 368);
  EXPECT_EQ(y, 85);
  // Gauge 0 changes colour at 70: 69 is still cyan, 70 is already pink. Gauge 1 is pink even at
  // 10, and gauge 3 is white.
  struct Colour {
    int32_t gauge, value;
    float r, g, b;
  } colours[] = {{0, 69, 0, 1, 1}, {0, 70, 1, 0.5f, 0.5f}, {1, 10, 1, 0.5f, 0.5f}, {2, 100, 1, 0.5f, 0.5f},
                 {3, 10, 1, 1, 1}};
  for (const Colour &c : colours) {
    float rgb[3];
    GetGraphDotColour(c.gauge, c.value, rgb);
    // Exact comparison works here because 0, 0.5 and 1 have exact float values.
    EXPECT_EQ(rgb[0], c.r) << c.gauge << " " << c.value;
    EXPECT_EQ(rgb[1], c.g) << c.gauge << " " << c.value;
    EXPECT_EQ(rgb[2], c.b) << c.gauge << " " << c.value;
  }
}

// A course result: track 1 on the exhaust chart with a blocking gauge,
// track 2 empty, track 3 on the novice chart.
PrintOptions CourseOptions(int32_t card) {
  // Three tracks of 176 bytes start at 60 and end at 60 + 3 * 176 = 588, where the four-byte date
  // closes the 592 bytes.
  uint8_t record[592] = {};
  Int32Put put{record};
  put(0, card);
  put(4, 3);  // character and navigator
  put(48, 5);
  put(588, 20250704);
  // Copies five letters without a terminator; the zeroed record ends the name.
  std::memcpy(record + 12, "RIVAL", 5);
  // Each row starts with music id, difficulty, clear mark, grade and gauge type. A music id of -1
  // means that the course has no such track.
  const int32_t tracks[3][6] = {{kTestMusic, 2, 4, 10, 1, 0}, {-1, 0, 0, 0, 0, 0}, {kTestMusic, 0, 2, 5, 0, 0}};
  for (int32_t n = 0; n < 3; n++) {
    for (int32_t i = 0; i < 6; i++) put(60 + 176 * n + 4 * i, tracks[n][i]);
    // The graph follows the six ints, at 60 + 24 = 84. The empty track gets the same ten valid
    // values as the others, so a total of 20 dots instead of 30 proves that it is skipped.
    for (int32_t i = 0; i < 150; i++) record[84 + 176 * n + i] = (uint8_t)(i < 10 ? 100 : 200);
  }
  PrintOptions options{};
  PackCourseResultOptions(record, &options);
  return options;
}

TEST_F(ResultFaceTest, TheTotalResultFaceShowsTracksAndHidesTheEmptyOne) {
  RealGeneratorSlot *slot = Composed(11, CourseOptions(853), ComposeTotalResultFace);
  const CardFace *face = Face(slot);
  EXPECT_EQ(Shown(face, "skill_base_1_usr/level_usr"), "moni_03_exh_cd");
  EXPECT_EQ(Shown(face, "skill_base_3_usr/level_usr"), "moni_01_nov_cd");
  EXPECT_TRUE(Resolves(face, "skill_base_1_usr/hantei_usr/is_hantei_ult"));
  EXPECT_EQ(Shown(face, "skill_base_1_usr/grade_usr/grade_icon_usr"), "grade_s");
  for (const char *clip : {"jacket_usr", "title_usr", "level_usr", "hantei_usr", "grade_usr", "diff_1_usr",
                           "diff_2_usr"})
    EXPECT_FALSE(Visible(face, std::string("skill_base_2_usr/") + clip)) << clip;
  // Every instance of a track's graph: hidden for the blocking gauge and
  // the empty track, shown for the third.
  for (const char *track : {"skill_base_1_usr", "skill_base_2_usr", "skill_base_3_usr"}) {
    // The graph clip is placed twice under one name. A setter that touched the first instance only
    // would leave the second one showing.
    TL2D::CMovieClip *first = TL2D::CreateMovieClip(face->face_layer, (std::string(track) + "/graph_total_usr").c_str());
    ASSERT_NE(first, nullptr);
    TL2D::CMovieClip *second = TL2D::CreateNextInstance(first);
    ASSERT_NE(second, nullptr);
    bool shown = std::string(track) == "skill_base_3_usr";
    EXPECT_EQ(first->IsVisible(), shown) << track;
    EXPECT_EQ(second->IsVisible(), shown) << track;
  }
  // Ten points on each of the two tracks; values past 100 are no points.
  EXPECT_EQ(face->graph_dots.size(), 20u);
  EXPECT_EQ(TextAt(face, "time_usr"), "[sz:16]2025.07.04");
  EXPECT_NE(face->card_sprite, nullptr);  // card 853's picture, from its package
}

TEST_F(ResultFaceTest, TheSkillFaceFillsTheCoursePanel) {
  RealGeneratorSlot *slot = Composed(12, CourseOptions(854), ComposeSkillFace);
  const CardFace *face = Face(slot);
  EXPECT_EQ(Shown(face, "res_total2_usr/level_bg_01_usr"), "moni_03_exh_cd");
  EXPECT_EQ(Shown(face, "res_total2_usr/level_bg_03_usr"), "moni_01_nov_cd");
  for (const char *clip : {"level_bg_02_usr", "level_02_0_usr", "level_02_1_usr", "title_02_usr"})
    EXPECT_FALSE(Visible(face, std::string("res_total2_usr/") + clip)) << clip;
  EXPECT_EQ(TextAt(face, "res_total2_usr/title_01_usr"),
            "[ds:1][dsc:33333333:CC333333][sz:22][c:2748a6]Song Seven");
  // No course name is put into the record, so the size tag stands alone.
  EXPECT_EQ(TextAt(face, "res_total2_usr/course_name_usr"), "[sz:22]");
  EXPECT_EQ(TextAt(face, "res_total2_usr/time_usr"), "[sz:16]2025.07.04");
  EXPECT_EQ(Shown(face, "chara_clip_usr/chara_usr"), "chara_illust");
  EXPECT_NE(face->skill_rank_layer, nullptr);
  // The same options give 20 dots on the total-result face; this face draws none of them.
  EXPECT_TRUE(face->graph_dots.empty());
}

TEST_F(ResultFaceTest, CourseOptionsComeBackAsTheyWerePacked) {
  PrintOptions options = CourseOptions(11);
  CourseResultView view;
  UnpackCourseResultOptions(&options, &view);
  EXPECT_EQ(view.card_id, 11);
  EXPECT_EQ(view.character, 3);
  EXPECT_EQ(view.skill_level, 5);
  EXPECT_EQ(view.date, 20250704);
  EXPECT_STREQ(view.name, "RIVAL");
  EXPECT_EQ(view.tracks[0].music_id, kTestMusic);
  EXPECT_EQ(view.tracks[0].grade, 10);
  EXPECT_EQ(view.tracks[0].gauge_type, 1);
  EXPECT_EQ(view.tracks[1].music_id, -1);
  EXPECT_EQ(view.tracks[2].clear_mark, 2);
  EXPECT_EQ(view.tracks[2].graph[9], 100);
  // Index 10 is the first one packed as 200, and any value past 100 comes back as -1.
  EXPECT_EQ(view.tracks[2].graph[10], -1);
}

// A long comment carries its size in a tag at characters 42 and 43; it
// shrinks until it fits the clip (no bitmap: 0 wide, so 50 pixels).
TEST_F(ResultFaceTest, ALongNavigatorCommentShrinksToItsClip) {
  const std::string head = "[c:ffffff][c:ffffff][ds:1][ds:1][ds:1][sz:";
  // Two colour tags of 10, three of 6 and the four characters of "[sz:" make 42, so the size
  // digits land exactly where FitNavigatorText reads them.
  ASSERT_EQ(head.size(), 42u);
  const std::string line = "]A navigator comment far wider than its balloon";
  RealGeneratorSlot *slot = Composed(10, PrintOptions{}, ComposeResultFace);
  const TL2D::CMovieClip *clip = TL2D::CreateMovieClip(Face(slot)->face_layer, "fukidashi_usr");
  ASSERT_NE(clip, nullptr);
  CKazariFont text;
  const float white[4] = {1, 1, 1, 1};
  text.SetupWithFontSet(GetCardFaceFontSet(), kFaceTextPriority, (head + "40" + line).c_str(), 0, 0, white, false, 0,
                        0, 0, 0);
  // Without this the text might fit from the start, and the test would prove nothing about
  // shrinking.
  ASSERT_GT(text.GetTextWidth(), 50);
  FitNavigatorText(&text, clip);
  std::string fitted = text.GetText();
  int32_t size = std::stoi(fitted.substr(42, 2));
  EXPECT_LT(size, 40);
  // Size 1 is the floor: a text still too wide there stays too wide.
  EXPECT_TRUE(text.GetTextWidth() <= 50 || size == 1) << fitted;
  // Only the two digits may change. As the rest must resume at character 44, a one-digit size has
  // to be padded, as in 09.
  EXPECT_EQ(fitted.substr(0, 42) + fitted.substr(44), head + line);
  // Shorter than 64 characters: left as it is.
  text.SetText("%s", (head + "40]short").c_str());
  // This text has 42 + 8 = 50 characters, while the one above has 91.
  FitNavigatorText(&text, clip);
  EXPECT_EQ(std::string(text.GetText()), head + "40]short");
}

}  // namespace
}  // namespace face_test
