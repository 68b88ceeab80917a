// Both checks over note data made in place: one 4/4 segment at tempo 120,
// so a quarter note is 30 play ticks and a judgement interval 7.5.
#include <gtest/gtest.h>
#include <iconv.h>

#include <cstdio>

#include "devtest-notes-check.h"
#include "gamedata-music-info.h"
#include "kzm-test-core.h"
#include "play-note-data.h"

namespace {

std::string Sjis(const std::string &utf8) {
  iconv_t converter = iconv_open("CP932", "UTF-8");
  std::string out(utf8.size() * 2 + 1, '\0');
  char *in = const_cast<char *>(utf8.data());
  size_t inLeft = utf8.size();
  char *at = out.data();
  size_t outLeft = out.size();
  iconv(converter, &in, &inLeft, &at, &outLeft);
  iconv_close(converter);
  out.resize(out.size() - outLeft);
  return out;
}

std::unique_ptr<cNoteData> Chart() {
  auto notes = std::make_unique<cNoteData>();
  TempoSegment &s = notes->segments[0];
  s = TempoSegment{1, 1, 0, 4, 4, 0, 0, 120.0, 4, 120.0};
  TempoSegment &end = notes->segments[1];
  end.measure = end.beat = end.startTick = end.startFraction = INT32_MAX;
  notes->segmentCount = 1;
  notes->version = 11;
  notes->endTick = 2000;
  return notes;
}

NoteRecord Note(int32_t tick, uint16_t length = 0, uint16_t count = 1, int16_t kind = 0) {
  NoteRecord n;
  n.tick = tick;
  n.length = length;
  n.count = count;
  n.kind = kind;
  return n;
}

LaserSegment Knob(int32_t tick, uint16_t length, uint16_t from, uint16_t to, int16_t kind = 0) {
  LaserSegment g;
  g.tick = tick;
  g.length = length;
  g.startPlace = from;
  g.endPlace = to;
  g.kind = kind;
  return g;
}

std::vector<std::string> Reasons(const cNoteData &notes, bool strict) {
  std::vector<NotesFinding> found;
  CheckLongNotes(notes, &found);
  CheckCombinations(notes, strict, &found);
  std::vector<std::string> reasons;
  for (const NotesFinding &f : found) reasons.push_back(f.reason);
  return reasons;
}

using Lines = std::vector<std::string>;

TEST(NotesCheck, LongNotesWithoutJudgementAreReportedOnce) {
  auto notes = Chart();
  notes->bt[0] = {Note(100, 50, 0)};   // no judgement at all
  notes->fx[1] = {Note(101, 6, 1)};    // its one interval start falls outside it
  notes->bt[2] = {Note(300, 60, 8)};   // judged
  EXPECT_EQ(Reasons(*notes, false), (Lines{Sjis("判定の無いロングノート"), Sjis("判定されないロングノート")}));
}

TEST(NotesCheck, KnobAndButtonRules) {
  struct Case {
    const char *name;
    std::vector<LaserSegment> left;
    int lane;  // 0..3 BT, 4..5 FX, -1 none
    int lane2;
    bool strict;
    Lines reasons;
  } cases[] = {
      {"knob moving by one", {Knob(200, 20, 10, 11)}, 0, 5, false, {}},
      {"far buttons", {Knob(200, 20, 10, 40)}, 0, 5, false,
       {Sjis("片手つまみ+離れたボタン同士左つまみ BT-A FX-R ")}},
      {"left knob and BT-B, normal", {Knob(200, 20, 10, 40)}, 1, -1, false, {}},
      {"left knob and BT-B, strict", {Knob(200, 20, 10, 40)}, 1, -1, true,
       {Sjis("片手つまみ+ボタンorFX(非無理押し) 左つまみ BT-B ")}},
      {"lone slam", {Knob(200, 2, 0, 127, 1)}, -1, -1, false, {}},
  };
  for (const Case &c : cases) {
    auto notes = Chart();
    notes->lasers[0] = c.left;
    for (int lane : {c.lane, c.lane2}) {
      if (lane < 0) continue;
      (lane < 4 ? notes->bt[lane] : notes->fx[lane - 4]) = {Note(200)};
    }
    EXPECT_EQ(Reasons(*notes, c.strict), c.reasons) << c.name;
  }
  auto both = Chart();
  both->lasers[0] = {Knob(200, 20, 10, 40)};
  both->lasers[1] = {Knob(200, 20, 90, 60)};
  both->fx[0] = {Note(200)};
  EXPECT_EQ(Reasons(*both, false), (Lines{Sjis("両手つまみ+ボタンorFX左つまみ 右つまみ FX-L ")}));
}

TEST(NotesCheck, SoundChipsAndTheNextTickAfterAFinding) {
  auto same = Chart();
  same->fx[0] = {Note(300, 0, 1, 2001)};
  same->fx[1] = {Note(300, 0, 1, 2001)};
  EXPECT_EQ(Reasons(*same, false), Lines{});
  for (bool strict : {false, true}) {
    auto differ = Chart();
    differ->fx[0] = {Note(300, 0, 1, 2001), Note(301, 0, 1, 2001), Note(307, 0, 1, 2001)};
    differ->fx[1] = {Note(300, 0, 1, 2002), Note(301, 0, 1, 2002), Note(307, 0, 1, 2002)};
    std::vector<NotesFinding> found;
    CheckCombinations(*differ, strict, &found);
    // After a finding at t the next tick is t + w + 1: 302 (normal), 306 (strict).
    ASSERT_EQ(found.size(), 2u) << strict;
    EXPECT_EQ(found[0].tick, 300);
    EXPECT_EQ(found[1].tick, 307);
    EXPECT_EQ(found[0].reason, Sjis("異なるサウンドチップ同士"));
  }
  auto side = Chart();
  side->fx[0] = {Note(400, 0, 1, 5)};
  side->bt[1] = {Note(400)};
  EXPECT_EQ(Reasons(*side, false), Lines{Sjis("サウンドチップ+同サイドのボタン")});
}

TEST(NotesCheck, LinesTempoIndexAndTargets) {
  auto notes = Chart();
  EXPECT_EQ(FormatNotesFinding(7, 2, *notes, {150, kFindingUnplayable, "x"}), "007,2,002,2,x\n");
  EXPECT_EQ(FormatNotesFinding(1234, 0, *notes, {0, kFindingUnplayable, "y"}), "1234,0,001,1,y\n");
  notes->segments[1] = notes->segments[0];
  notes->segments[1].startTick = 500;
  notes->segments[2] = notes->segments[0];
  notes->segments[2].startTick = 900;
  notes->segmentCount = 3;
  struct Case {
    int32_t tick, start, index;
  } cases[] = {{-5, 2, 0}, {0, 2, 0}, {499, 0, 0}, {500, 0, 1}, {899, 2, 1}, {5000, 0, 2}, {700, 9, 1}};
  for (const Case &c : cases) EXPECT_EQ(FindTempoIndex(c.tick, c.start, *notes), c.index) << c.tick;

  std::FILE *targets = std::tmpfile();
  std::fputs("101\n7\n1259\n1438\n", targets);
  EXPECT_TRUE(IsNotesCheckTarget(targets, 7));
  EXPECT_TRUE(IsNotesCheckTarget(targets, 101));
  EXPECT_FALSE(IsNotesCheckTarget(targets, 10));
  // The listed generated musics are skipped without a line.
  std::FILE *csv = std::tmpfile();
  MusicInfoData music;
  InitMusicInfoData(&music);
  music.level[0] = 3;
  std::vector<NotesFinding> found;
  for (int32_t generated : {1259, 1438}) {
    music.music_id = generated;
    EXPECT_TRUE(CheckChart(&music, 0, csv, targets, false, &found)) << generated;
  }
  EXPECT_EQ(std::ftell(csv), 0);
  std::fclose(csv);
  std::fclose(targets);
}

}  // namespace
