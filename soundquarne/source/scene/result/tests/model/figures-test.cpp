// The result's rules as plain functions: figures, grades, the record the
// play leaves, the EX gain, the crew's reaction, the sound cues, digits,
// ranks, the side-monitor plates, the shop's update pages and the layout's
// names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "result-figures.h"
#include "result-layout-names.h"
#include "result-monitor-plates.h"
#include "result-shop-ranking.h"
#include "total-result-panel.h"

namespace {

// Checks the result scene's rules as plain calls on small hand-built stages, records and figures.
// The helpers fill just the fields a rule reads and leave the rest at their cleared values, so a
// test names what matters to it. A stage either goes into a music record, or together with the
// record from before the play into the figures, from which grades, sound cues and monitor plates
// are then derived. Tables of cases hold the limits of a rule. Where one object serves several
// steps, such as the record or the running gauge text, the order of the steps is part of the test.
MusicRecordData EmptyRecord() {
  MusicRecordData r;
  InitMusicRecordData(&r, 2);
  r.music_id = 101;
  return r;
}

// The three rates differ from one another, so a rate that lands in the wrong place of score_detail
// fails the test.
StageResultData StageOf(uint32_t score, int32_t grade, int32_t clear_mark, uint8_t gauge = 0) {
  StageResultData s;
  ClearStageResult(&s);
  s.music_id = 101;
  s.player.difficulty = 2;
  s.player.score = score;
  s.player.score_grade = grade;
  s.player.clear_mark = clear_mark;
  s.player.settings.gauge_option = gauge;
  s.report.btn_rate = 91;
  s.report.long_rate = 82;
  s.report.vol_rate = 73;
  return s;
}

// A best_grade of 0 means no earlier best, and IsResultGradeUp then reports no grade up.
ResultFigures FiguresOf(int32_t grade, int32_t stored_grade, int32_t best_grade = 0) {
  ResultFigures f = {};
  f.grade = grade;
  f.stored_grade = stored_grade;
  f.best_grade = best_grade;
  return f;
}

TEST(ResultRecord, ClearMarkWrittenByGauge) {
  const struct {
    int32_t clear_mark;
    uint8_t gauge;
    // Marks 2 and 3 are written as 1 on gauges 1, 5 and 12 but keep their value on gauges 0 and 2.
    // Marks 4 and 5 stay as they are even on gauges 1 and 3.
    int32_t written;
  } kCases[] = {{2, 1, 1}, {3, 1, 1}, {2, 5, 1}, {3, 12, 1}, {2, 0, 2}, {3, 2, 3}, {4, 1, 4}, {5, 3, 5}, {1, 1, 1}};
  for (const auto &c : kCases)
    EXPECT_EQ(GetRecordedClearMark(StageOf(9000000, 8, c.clear_mark, c.gauge)), c.written)
        << c.clear_mark << " on gauge " << (int)c.gauge;
}

TEST(ResultRecord, BetterScoreTakesItsRatesWorseKeepsTheBest) {
  // One record takes all three plays in turn, so each block of checks builds on what the play
  // before it left, and play_count runs 1, 2, 3.
  MusicRecordData r = EmptyRecord();
  StageResultData first = StageOf(9000000, 8, 2);
  WriteStageIntoRecord(first, &r);
  EXPECT_EQ(r.score, 9000000u);
  EXPECT_EQ(r.score_detail[0], 91);
  EXPECT_EQ(r.score_detail[1], 82);
  EXPECT_EQ(r.score_detail[2], 73);
  EXPECT_EQ(r.play_count, 1);

  StageResultData worse = StageOf(8500000, 7, 1);
  worse.report.btn_rate = 10;
  worse.player.max_chain = 900;
  // A lower score leaves score, rates, clear mark and grade alone: the button rate stays 91
  // although this play had 10. The chain of 900 still goes into param5 and the play is still
  // counted, so the function must not return early on a worse score.
  WriteStageIntoRecord(worse, &r);
  EXPECT_EQ(r.score, 9000000u);
  EXPECT_EQ(r.score_detail[0], 91);
  EXPECT_EQ(r.clear_mark, 2);
  EXPECT_EQ(r.grade, 8);
  EXPECT_EQ(r.param5, 900u);
  EXPECT_EQ(r.play_count, 2);

  StageResultData better = StageOf(9500000, 9, 3);
  better.report.long_rate = 99;
  // The rates follow the score as a set: with 9500000 the long rate becomes 99. Clear mark and
  // grade rise along with it.
  WriteStageIntoRecord(better, &r);
  EXPECT_EQ(r.score, 9500000u);
  EXPECT_EQ(r.score_detail[1], 99);
  EXPECT_EQ(r.clear_mark, 3);
  EXPECT_EQ(r.grade, 9);
  EXPECT_EQ(r.play_count, 3);
}

TEST(ResultFigures, FiguresComeFromTheStageAndTheRecordBeforeThePlay) {
  MusicRecordData r = EmptyRecord();
  r.score = 8000000;
  r.grade = 6;
  r.clear_mark = 2;
  // Score and play_score differ here so that the source shows: the best score and best grade come
  // from the play_ fields, the stored grade from grade.
  r.play_score = 8800000;
  r.play_grade = 7;
  StageResultData s = StageOf(9876543, 8, 2, 1);
  s.player.gauge_rate = 0.5f;
  // The two gauge rates differ on purpose of the check below: 73 percent can come only from
  // chosen_gauge_rate, as gauge_rate would give 50.
  s.player.chosen_gauge_rate = 0.73f;
  s.report.just_checker[0] = 12;
  s.report.just_checker[6] = 34;
  ResultFigures f;
  FillResultFigures(s, &r, 17, &f);
  EXPECT_EQ(f.score, 9876543u);
  EXPECT_EQ(f.best_score, 8800000u);
  EXPECT_EQ(f.best_grade, 7);
  EXPECT_EQ(f.stored_grade, 6);
  EXPECT_EQ(f.stored_clear_mark, 2);
  EXPECT_EQ(f.gauge_percent, 73);
  EXPECT_EQ(f.early, 12);
  EXPECT_EQ(f.late, 34);
  EXPECT_EQ(f.level, 17);
  // Without a record the best score is 0. The figures object is reused, so the call has to
  // overwrite the 8800000 left by the first one.
  FillResultFigures(s, nullptr, 0, &f);
  EXPECT_EQ(f.best_score, 0u);
}

TEST(ResultFigures, GradeQueries) {
  const struct {
    int32_t grade, stored, best;
    // The three answers are independent. Grade 7 over a stored 6 with no earlier best is a new
    // plus grade but no grade up, while 8 over 7 is a grade up and a new top grade but no plus.
    // The icon steps back by one in the plus rows and otherwise equals the grade.
    bool up, plus, top;
    int32_t icon;
  } kCases[] = {
      {5, 4, 4, true, true, false, 4},     // a first A+ shows A first
      {5, 5, 5, false, false, false, 5},
      {7, 6, 0, false, true, false, 6},    // nothing before: no grade up
      {8, 7, 7, true, false, true, 8},
      {8, 8, 8, false, false, false, 8},   // already AAA
      {10, 9, 9, true, false, true, 10},
      {3, 0, 0, false, false, false, 3},
  };
  for (const auto &c : kCases) {
    ResultFigures f = FiguresOf(c.grade, c.stored, c.best);
    EXPECT_EQ(IsResultGradeUp(f), c.up) << c.grade;
    EXPECT_EQ(IsResultNewPlusGrade(f), c.plus) << c.grade;
    EXPECT_EQ(IsResultNewTopGrade(f), c.top) << c.grade;
    EXPECT_EQ(ShownGradeIcon(f), c.icon) << c.grade;
  }
}

TEST(ResultExEnergy, GainByGaugeStartAndEnergy) {
  const struct {
    int32_t gauge, start;
    uint32_t energy;
    int32_t base, rate;
    // The gain is base times rate over 10, cut to what is left up to 10000: 500 at rate 15 gives
    // 750, but at energy 9800 a gain of 500 shrinks to 200. Gauge 3 gains nothing, and gauge 0
    // gains only with start kind 1 of the two tried.
    uint32_t gain;
  } kCases[] = {
      {2, 0, 10000, 500, 10, 0},   // full energy gains nothing
      {2, 0, 9800, 500, 10, 200},  // cut at the top
      {2, 0, 0, 500, 15, 750},
      {0, 0, 0, 500, 10, 0},       // the effective gauge from start kind 0
      {0, 1, 0, 500, 10, 500},
      {1, 2, 100, 300, 10, 300},
      {3, 1, 0, 500, 10, 0},       // BLASTIVE
  };
  for (const auto &c : kCases)
    EXPECT_EQ(ComputeExEnergyGain(c.gauge, c.start, c.energy, c.base, c.rate), c.gain)
        << c.gauge << " " << c.start << " " << c.energy;
}

TEST(ResultCrew, Crew103GetsThreeMotionsOthersTwo) {
  CrewMotionList own = ChooseCrewMotions(103, 8);
  // ASSERT ends the test on a wrong count, so the names below are not read from places the
  // function may not have filled.
  ASSERT_EQ(own.count, 3);
  EXPECT_EQ(own.flag, 1);
  EXPECT_STREQ(own.names[0], "R_In");
  EXPECT_STREQ(own.names[1], "R_Verygood");
  EXPECT_STREQ(own.names[2], "R_Verygood_Loop");
  const struct {
    int32_t grade;
    // Grades 3 and 4 stand on either side of the step from bad to good. Grade 7 is still good, and
    // 10 gets the best reaction.
    const char *reaction;
  } kCases[] = {{10, "R_Verygood"}, {7, "R_Good"}, {4, "R_Good"}, {3, "R_Bad"}, {0, "R_Bad"}};
  for (const auto &c : kCases) {
    CrewMotionList other = ChooseCrewMotions(12, c.grade);
    ASSERT_EQ(other.count, 2);
    EXPECT_EQ(other.flag, 0);
    EXPECT_STREQ(other.names[0], "In");
    EXPECT_STREQ(other.names[1], c.reaction) << c.grade;
  }
}

// The sounds a reveal plays when each layer runs through its frames.
std::vector<int32_t> CuesHeard(const ResultFigures &f) {
  ResultSoundCue cues[kResultSoundCues];
  BuildResultSoundCues(f, cues);
  std::vector<int32_t> heard;
  // A cue due at frame 400 or later would be missing from the list. Cues due in the same frame are
  // added in the order of the cue array, so the expected lists below fix that order too.
  for (int32_t frame = 0; frame < 400; ++frame)
    for (const ResultSoundCue &cue : cues)
      if (IsCueDue(cue, f.grade, frame)) heard.push_back(cue.sound);
  return heard;
}

TEST(ResultSoundCues, FirstAAAPlaysItsSevenCuesAlreadyAAAOnly53) {
  EXPECT_EQ(CuesHeard(FiguresOf(8, 7)), (std::vector<int32_t>{168, 169, 170, 171, 171, 172, 173}));
  // Grade 9 over a stored 8 plays the same first six cues as a first AAA but ends on 167, the
  // sound that a new plus grade such as 5 over 4 plays alone.
  EXPECT_EQ(CuesHeard(FiguresOf(9, 8)), (std::vector<int32_t>{168, 169, 170, 171, 171, 172, 167}));
  EXPECT_EQ(CuesHeard(FiguresOf(8, 8)), (std::vector<int32_t>{53}));
  EXPECT_EQ(CuesHeard(FiguresOf(5, 4)), (std::vector<int32_t>{167}));
}

TEST(ResultDigits, HalvesAndFourDigits) {
  int32_t upper[4], lower[4];
  SplitFigure(9876543, upper, lower);
  // The digits are joined as text because a number would lose the leading zero: 9876543 is taken
  // as 09876543, which splits into 0987 and 6543.
  EXPECT_EQ(std::to_string(upper[0]) + std::to_string(upper[1]) + std::to_string(upper[2]) + std::to_string(upper[3]), "0987");
  EXPECT_EQ(std::to_string(lower[0]) + std::to_string(lower[1]) + std::to_string(lower[2]) + std::to_string(lower[3]), "6543");
  int32_t digits[4];
  FourDigits(12345, digits);
  // A figure too large for four digits shows 9999 and not its last four digits, 2345.
  EXPECT_EQ(digits[0] * 1000 + digits[1] * 100 + digits[2] * 10 + digits[3], 9999);
}

TEST(ResultRanks, EqualScoresShareTheBetterPosition) {
  const uint32_t scores[4] = {9000000, 9500000, 9000000, 0};
  int32_t positions[4];
  // A position is the number of higher scores. Both 9000000 entries have one above them and get 1;
  // the 0 has three above it and gets 3, so position 2 stays unused.
  RankPositions(scores, positions);
  EXPECT_EQ(positions[0], 1);
  EXPECT_EQ(positions[1], 0);
  EXPECT_EQ(positions[2], 1);
  EXPECT_EQ(positions[3], 3);
}

// Without a stage the track's slot shows sixteen full-width dashes, in the
// code page 932 its font reads.
TEST(ResultTotalTracks, AStageNotPlayedShowsTheDashes) {
  const TotalTrackSlot slot = DescribeTotalTrack(0);
  EXPECT_FALSE(slot.present);
  std::string dashes;
  // Each dash is two bytes, so the title must be 32 bytes long. The comparison is by bytes, and a
  // UTF-8 dash would not match.
  for (int i = 0; i < 16; ++i) dashes += "\x81\x7c";  // "－"
  EXPECT_EQ(slot.title, dashes);
}

TEST(ResultGlyphs, ShopNameCharacters) {
  EXPECT_STREQ(ShopNameGlyph('7'), "num_s_7");
  // The character is upper case but the glyph's name is lower case.
  EXPECT_STREQ(ShopNameGlyph('Q'), "num_s_q");
  EXPECT_STREQ(ShopNameGlyph('#'), "num_s_sharp");
  EXPECT_EQ(ShopNameGlyph('q'), nullptr);  // lower case has no glyph
  EXPECT_EQ(ShopNameGlyph('\0'), nullptr);
}

TEST(ResultLayoutNames, ClearMarksGradesGaugesAndStars) {
  // Marks 2 and 3 share one movie here, whereas the monitor medals further down tell them apart.
  EXPECT_STREQ(ResultClearMarkMovie(false, 3), ResultClearMarkMovie(false, 2));
  EXPECT_STREQ(ResultClearMarkMovie(true, 5), "hantei_save");
  EXPECT_STREQ(ResultClearMarkMovie(false, 1), "hantei_crash");
  EXPECT_STREQ(ResultMixJacketMovie(true, 3), "jacket_mix3");
  EXPECT_STREQ(ResultMixJacketMovie(true, 4), "jacket_mix4");
  EXPECT_EQ(ResultMixJacketMovie(false, 3), nullptr);
  EXPECT_STREQ(ResultGradeEffectMovie(9, true, true), "mix_shining_aaa_puls");
  EXPECT_EQ(ResultGradeEffectMovie(8, false, false), nullptr);
  EXPECT_STREQ(ResultGaugeMovie(1), "gau_premissive");
  EXPECT_STREQ(ResultGaugeMovie(7), "gau_blastive");
  EXPECT_STREQ(ResultGaugeMovie(2), "gau_excessive");
  EXPECT_STREQ(ResultGaugeMovie(0), "gau_effective");
  const char *stars[5];
  // Stars fill the array from the left, and unused places are set to null. The second call reuses
  // the array, so a value of 0 has to clear the star left in place 0.
  ResultGaugeStars(5, stars);
  EXPECT_STREQ(stars[0], "ib_star03a");
  EXPECT_STREQ(stars[1], "ib_star03a");
  EXPECT_STREQ(stars[2], "ib_star03b");
  EXPECT_EQ(stars[3], nullptr);
  ResultGaugeStars(0, stars);
  EXPECT_EQ(stars[0], nullptr);
  EXPECT_STREQ(ResultTrackNoName(2), "rtrack_final");
}

// The rate bars stand at the frame of their rate: 200 fills a bar, more
// stays at its last frame, a bar of one frame or none stays at 0.
TEST(ResultLayoutNames, LevelPlates) {
  EXPECT_STREQ(ResultLevelPlate(0, false), "sel_nov_i_eab");
  EXPECT_STREQ(ResultLevelPlate(6, false), "sel_max_i_eab");
  EXPECT_STREQ(ResultLevelPlate(2, true), "sel_exh_half_i_eab");
  EXPECT_STREQ(ResultLevelPlate(7, true), "sel_fen_half_i_eab");
  // Kinds just outside 0 to 7 give null rather than a neighbouring plate, so a caller must check
  // the result before using it as a name.
  EXPECT_EQ(ResultLevelPlate(8, false), nullptr);
  EXPECT_EQ(ResultLevelPlate(-1, true), nullptr);
}

TEST(ResultLayoutNames, ExGaugeTextValues) {
  const struct {
    int32_t frame;
    float scale;
    // The value is normally the frame times 100, so frame 50 gives 5000. With the small scale of
    // 0.005 the displayed value 4321 is taken instead, but a full gauge at frame 100 reads 10000
    // even at scale 0.
    int32_t displayed, value;
  } kCases[] = {{100, 1.0f, 300, 10000}, {100, 0.0f, 300, 10000}, {50, 0.005f, 4321, 4321},
                {50, 1.0f, 4321, 5000},  {99, 1.0f, 0, 9900},      {0, 1.0f, 4321, 0}};
  for (const auto &c : kCases)
    EXPECT_EQ(ResultExGaugeValue(c.frame, c.scale, c.displayed), c.value) << c.frame << " " << c.scale;
  // A playing gauge that repeats its value runs on; a still one and a
  // full one do not.
  const struct {
    int32_t value;
    bool playing;
    int32_t shown;
  } kRun[] = {{5000, true, 5000}, {5000, true, 5020}, {5000, true, 5040}, {5100, true, 5100},
              {5100, false, 5100}, {9980, true, 9980}, {9980, true, 9990}, {10000, true, 10000}, {10000, true, 10000}};
  // The run remembers the last value between calls, so the rows depend on their order. A repeated
  // 5000 shows 5000, 5020, 5040; a new value starts again at itself. From 9980 the next step stops
  // at 9990, so a gauge that is not full never reads 10000.
  ResultExTextRun run;
  for (const auto &r : kRun) EXPECT_EQ(RunOnExGaugeValue(r.value, r.playing, &run), r.shown) << r.value;
}

TEST(ResultLayoutNames, RateBarFrames) {
  const struct {
    int32_t frames;
    uint32_t rate;
    // The frame is the rate times the last frame over 200, rounded down: 199 on 101 frames is 99.5
    // and gives 99. A bar with no frames must not yield -1.
    int32_t frame;
  } kCases[] = {{101, 0, 0}, {101, 100, 50}, {101, 199, 99}, {101, 200, 100}, {101, 5000, 100},
                {1, 150, 0}, {0, 150, 0}};
  for (const auto &c : kCases)
    EXPECT_EQ(ResultRateBarFrame(c.frames, c.rate), c.frame) << c.frames << " frames, rate " << c.rate;
}

TEST(ResultLayoutNames, ExEnergyFrames) {
  // One frame stands for 100 energy, rounded down, so 99 is still frame 0 and 9999 is frame 99.
  // Energy above 10000 stays at frame 100.
  const uint32_t kEnergies[][2] = {{0, 0}, {99, 0}, {5050, 50}, {9999, 99}, {10000, 100}, {12000, 100}};
  for (const auto &e : kEnergies) EXPECT_EQ(ResultExEnergyFrame(e[0]), (int32_t)e[1]) << e[0];
}

// The player's plate first with the play's figures; partners after it,
// each ranked by score among the four (missing ones count 0).
TEST(ResultMonitorPlates, PlatesAndTheirRanks) {
  const struct {
    const char *name;
    uint32_t player;
    std::vector<uint32_t> partners;
    std::vector<int32_t> ranks;
  } kCases[] = {{"solo", 9000000, {}, {0}},
                {"a partner ahead", 9000000, {9500000}, {1, 0}},
                {"equal scores share the better place", 9000000, {9500000, 9000000}, {1, 0, 1}},
                {"three partners", 100, {300, 200, 400}, {3, 1, 2, 0}},
                {"a zero score beside an absent partner", 0, {0}, {0, 0}}};
  for (const auto &c : kCases) {
    StageResultData stage = StageOf(c.player, 4, 2, 2);
    // Only this many partners are filled; the other places keep what ClearStageResult left in
    // them.
    stage.partner_count = (int32_t)c.partners.size();
    for (size_t j = 0; j < c.partners.size(); ++j) {
      stage.partners[j].score = c.partners[j];
      stage.partners[j].clear_mark = 3;
      stage.partners[j].settings.gauge_option = 1;
      stage.partners[j].rates[0] = 40;
      // The two rates differ, so 55 on the plate shows that the gauge option of 1 picked the
      // second rate.
      stage.partners[j].rates[1] = 55;
    }
    ResultFigures figures = {};
    figures.score = c.player;
    figures.clear_mark = 2;
    figures.gauge_percent = 77;
    ResultPlate plates[kResultPlates];
    // The builder returns the number of plates it filled, the player's plus one per partner. The
    // assert keeps the loop below from reading plates beyond that.
    ASSERT_EQ(BuildResultPlates(stage, figures, plates), (int32_t)c.ranks.size()) << c.name;
    EXPECT_TRUE(plates[0].own) << c.name;
    EXPECT_EQ(plates[0].gauge_percent, 77) << c.name;
    EXPECT_EQ(plates[0].gauge_option, 2) << c.name;
    for (size_t i = 0; i < c.ranks.size(); ++i) {
      EXPECT_EQ(plates[i].rank, c.ranks[i]) << c.name << " plate " << i;
      if (i == 0) continue;
      EXPECT_FALSE(plates[i].own) << c.name;
      // Partner j stands on plate j + 1, in stage order and not sorted by rank, hence the i - 1.
      EXPECT_EQ(plates[i].score, c.partners[i - 1]) << c.name;
      EXPECT_EQ(plates[i].clear_mark, 3) << c.name;
      EXPECT_EQ(plates[i].gauge_percent, 55) << "the chosen gauge's rate, " << c.name;
    }
  }
}

TEST(ResultMonitorPlates, MedalsModesAndRanks) {
  const struct {
    int32_t clear_mark;
    // The saved flag turns marks 0 and 1 into medal_s but leaves a cleared mark such as 2 alone.
    // Marks outside 0 to 5 have no medal, and the name is then null.
    bool saved;
    const char *medal;
    bool movie;
  } kMedals[] = {{0, false, "medal_crash", false},     {1, false, "medal_crash", false}, {2, false, "medal_comp", false},
                 {3, false, "medal_comp_super", false}, {4, false, "medal_uc", true},     {5, false, "medal_p", true},
                 {0, true, "medal_s", false},           {1, true, "medal_s", false},      {2, true, "medal_comp", false},
                 {6, false, nullptr, false},            {-1, false, nullptr, false}};
  for (const auto &m : kMedals) {
    ResultMedal medal = ResultMedalOf(m.clear_mark, m.saved);
    EXPECT_STREQ(medal.name, m.medal) << m.clear_mark << " " << m.saved;
    EXPECT_EQ(medal.movie, m.movie) << m.clear_mark;
  }
  const struct {
    int32_t option;
    const char *icon;
  } kModes[] = {{0, "modeicon03"}, {1, "modeicon04"}, {2, "modeicon05"}, {3, "modeicon01"}, {12, "modeicon01"}, {13, "modeicon03"}};
  for (const auto &m : kModes) EXPECT_STREQ(ResultModeIcon(m.option), m.icon) << m.option;
  // Ranks count from 0 while the names count from 1, so rank 3 is the fourth and last name.
  EXPECT_STREQ(ResultRankName(0), "moni_01st");
  EXPECT_STREQ(ResultRankName(3), "moni_04th");
  EXPECT_EQ(ResultRankName(4), nullptr);
  EXPECT_EQ(ResultRankName(-1), nullptr);
}

std::string JoinedClips(const char *const clips[kShopRankingClips]) {
  std::string joined;
  // An empty clip is written as a dash, so the text shows which place is empty as well as how many
  // are.
  for (int32_t i = 0; i < kShopRankingClips; ++i) joined += std::string(i ? " " : "") + (clips[i] ? clips[i] : "-");
  return joined;
}

// A short name leaves its last clips empty, a lower-case letter has no
// glyph; the play's score stands under both holders' scores.
TEST(ResultShopRanking, PagesOfTheTwoHolders) {
  const ShopRankingEntry entries[kShopRankingEntries] = {{9876543, "AB-1"}, {10000000, "ab#WXYZ.Q"}};
  ShopRankingPage pages[kShopRankingPages];
  // Pages 0 and 1 show each holder's name over its score, pages 2 and 3 each holder's score over
  // the play's. Scores are padded to eight digits. The ninth letter of the second name, Q, is
  // dropped, and its two lower-case letters leave gaps without moving the rest.
  BuildShopRankingPages(entries, 1234, pages);
  const struct {
    const char *name, *score;
  } kPages[kShopRankingPages] = {
      {"num_s_a num_s_b num_s_bar num_s_1 - - - -", "num_s_0 num_s_9 num_s_8 num_s_7 num_s_6 num_s_5 num_s_4 num_s_3"},
      {"- - num_s_sharp num_s_w num_s_x num_s_y num_s_z num_s_dot",
       "num_s_1 num_s_0 num_s_0 num_s_0 num_s_0 num_s_0 num_s_0 num_s_0"},
      {"num_s_0 num_s_9 num_s_8 num_s_7 num_s_6 num_s_5 num_s_4 num_s_3",
       "num_s_0 num_s_0 num_s_0 num_s_0 num_s_1 num_s_2 num_s_3 num_s_4"},
      {"num_s_1 num_s_0 num_s_0 num_s_0 num_s_0 num_s_0 num_s_0 num_s_0",
       "num_s_0 num_s_0 num_s_0 num_s_0 num_s_1 num_s_2 num_s_3 num_s_4"}};
  for (int32_t i = 0; i < kShopRankingPages; ++i) {
    EXPECT_EQ(JoinedClips(pages[i].name), kPages[i].name) << "page " << i;
    EXPECT_EQ(JoinedClips(pages[i].score), kPages[i].score) << "page " << i;
  }
  // A null name and an empty one must both give eight empty clips; reading the first without a
  // check would crash.
  const ShopRankingEntry nobody[kShopRankingEntries] = {{0, nullptr}, {0, ""}};
  BuildShopRankingPages(nobody, 0, pages);
  EXPECT_EQ(JoinedClips(pages[0].name), "- - - - - - - -");
  EXPECT_EQ(JoinedClips(pages[1].name), "- - - - - - - -");
}

}  // namespace
