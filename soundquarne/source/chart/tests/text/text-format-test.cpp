// The chart text format: lines, positions and times, the forms of each
// section's lines per layout, control tokens, bar-line ranges and the
// oldest layout's definitions.
#include <gtest/gtest.h>

#include "chart-fixture.h"
#include "app-name-table.h"

namespace {

using chart_test::ChartText;
using chart_test::Parse;

// Both texts hold the same two notes; the messy one adds CR LF endings, blank lines inside and
// between sections, and comments, one of them ahead of the first header. Equal ticks, lengths and
// effects show that none of these shifts a value or adds a note.
TEST(ChartTextLines, CrLfBlankAndCommentLinesReadAsPlainLines) {
  std::string plain = ChartText(11, "#TRACK3\n001,02,00\t0\t0\n002,01,00\t96\t3\n#END\n");
  std::string messy =
      "// header\r\n#FORMAT VERSION\r\n\r\n11\r\n#END\r\n\r\n#BEAT INFO\r\n// the signature\r\n"
      "001,01,00\t4\t4\r\n#END\r\n#BPM INFO\r\n001,01,00\t120.0\t4\r\n#END\r\n\r\n#TRACK3\r\n"
      "001,02,00\t0\t0\r\n\r\n\r\n002,01,00\t96\t3\r\n#END\r\n";
  ChartData a, b;
  ASSERT_TRUE(Parse(&a, plain));
  ASSERT_TRUE(Parse(&b, messy));
  ASSERT_EQ(b.slots[2].notes.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(a.slots[2].notes[i].pos.absoluteTick, b.slots[2].notes[i].pos.absoluteTick);
    EXPECT_EQ(a.slots[2].notes[i].length, b.slots[2].notes[i].length);
    EXPECT_EQ(a.slots[2].notes[i].effect, b.slots[2].notes[i].effect);
  }
}

TEST(ChartTextTiming, PositionsGiveAbsoluteTicks) {
  ChartData data;
  ASSERT_TRUE(Parse(&data, "#FORMAT VERSION\n11\n#END\n#BEAT INFO\n001,01,00\t4\t4\n"
                           "002,01,00\t3\t8\n#END\n#BPM INFO\n001,01,00\t120\t4\n#END\n"));
  // A whole note is 192 ticks, so a beat is 48 in 4/4 and 24 in 3/8. Measures and beats count from
  // 1, ticks from 0: 1,2,24 is 48 + 24 = 72, and measure 3 starts after one 4/4 measure and one
  // 3/8 measure, 192 + 72 = 264.
  struct Case {
    int measure, beat, tick;
    uint32_t expected;
  } cases[] = {{1, 1, 0, 0}, {1, 2, 24, 72}, {2, 1, 0, 192}, {3, 1, 0, 192 + 3 * 24}};
  for (const Case &c : cases)
    EXPECT_EQ(data.TickOfPosition(c.measure, c.beat, c.tick), c.expected)
        << c.measure << "," << c.beat << "," << c.tick;
}

TEST(ChartTextTiming, TempoGivesMillisecondsAndSamples) {
  ChartData data;
  ASSERT_TRUE(Parse(&data, ChartText(11, "#TRACK3\n001,02,00\t0\t0\n#END\n")));
  // Beat 2 is one quarter in. At 120 a quarter lasts 500 ms, which is 22050 samples at 44100 a
  // second.
  const ChartPosition &p = data.slots[2].notes.at(0).pos;
  EXPECT_EQ(p.absoluteTick, 48u);
  EXPECT_FLOAT_EQ(p.ms, 500.0f);
  EXPECT_EQ(p.sample, 22050u);
}

TEST(ChartTextTiming, TempoChangesTimeLaterEntries) {
  ChartData data;
  // The second beat section comes after the tempo section, so its entry in measure 3 is timed with
  // both tempos known.
  ASSERT_TRUE(Parse(&data, "#FORMAT VERSION\n11\n#END\n#BEAT INFO\n001,01,00\t4\t4\n#END\n"
                           "#BPM INFO\n001,01,00\t120\t4\n002,01,00\t240\t4\n#END\n"
                           "#BEAT INFO\n003,01,00\t4\t4\n#END\n"));
  // A tempo change is itself timed by the tempo before it: four quarters of 500 ms.
  EXPECT_FLOAT_EQ(data.tempos[1].pos.ms, 2000.0f);
  // 192 ticks at 240 after the change: one more second.
  EXPECT_FLOAT_EQ(data.beats[1].pos.ms, 3000.0f);
}

TEST(ChartTextTempo, MarkerFollowsTheCountByLayout) {
  // In layout 10 the marker counts only when joined to the count; a "-" in its own column is
  // ignored, yet the line still gives its tempo. Layout 6 takes both forms.
  struct Case {
    int version;
    const char *line;
    bool marker;
  } cases[] = {
      {10, "001,01,00\t150\t4-", true},
      {10, "001,01,00\t150\t4\t-", false},
      {6, "001,01,00\t150\t4-", true},
      {6, "001,01,00\t150\t4\t-", true},
  };
  for (const Case &c : cases) {
    ChartData data;
    std::string text = "#FORMAT VERSION\n" + std::to_string(c.version) +
                       "\n#END\n#BEAT INFO\n001,01,00\t4\t4\n#END\n#BPM INFO\n" + c.line + "\n#END\n";
    ASSERT_TRUE(Parse(&data, text)) << c.line;
    ASSERT_EQ(data.tempos.size(), 1u);
    EXPECT_EQ(data.tempos[0].marker, c.marker) << c.version << " " << c.line;
    EXPECT_FLOAT_EQ(data.tempos[0].tempo, 150.0f);
  }
}

TEST(ChartTextTracks, EffectValuesMapInVersionedLayoutsOnly) {
  // In layout 10 both 255 and -1 are stored as 0, and 254 becomes 14, while an ordinary value such
  // as 7 passes through. Layout 5 stores the number as written, so the same chart value can mean
  // different stored effects.
  struct Case {
    int version, effect, stored;
  } cases[] = {{10, 255, 0}, {10, -1, 0}, {10, 254, 14}, {10, 7, 7},
               {5, 255, 255}, {5, -1, -1}, {5, 254, 254}};
  for (const Case &c : cases) {
    ChartData data;
    std::string body = "#TRACK2\n001,01,00\t48\t" + std::to_string(c.effect) + "\n#END\n";
    ASSERT_TRUE(Parse(&data, ChartText(c.version, body)));
    ASSERT_EQ(data.slots[1].notes.size(), 1u);
    EXPECT_EQ(data.slots[1].notes[0].effect, c.stored) << c.version << " " << c.effect;
  }
}

TEST(ChartTextEffects, ThreeFxLinesMakeOneEntry) {
  ChartData data;
  // The first number of each line is the effect type and the rest are its parameters. Lines one
  // and two fill typeA and typeB; for type 1 the 4 goes to the integer and the next five numbers
  // to f[0] to f[4], so 0.15 is f[4]. Blanks and tabs around the commas do not matter.
  ASSERT_TRUE(Parse(&data, ChartText(11, "#FXBUTTON EFFECT INFO\n"
                                         "1, \t4, \t95.00, \t2.00, \t1.00, \t0.85, \t0.15\n"
                                         "4,\t0.80,\t1200.0,\t0.4\n"
                                         "2,\t90.0,\t2,\t100.0\n#END\n")));
  ASSERT_EQ(data.fxEffects.size(), 1u);
  const FxButtonEffect &e = data.fxEffects[0];
  EXPECT_EQ(e.typeA, 1);
  EXPECT_EQ(e.typeB, 4);
  EXPECT_EQ(e.type1.i, 4);
  EXPECT_FLOAT_EQ(e.type1.f[4], 0.15f);
  EXPECT_FLOAT_EQ(e.type4.f[1], 1200.0f);
  EXPECT_FLOAT_EQ(e.type2.f0, 0.0f);  // the open third line is never stored
}

TEST(ChartTextTracks, EightValueLaserLineNeedsVersionSix) {
  // Position (three values) plus five more make eight. Layout 10 drops such a line without failing
  // the parse, so a lost laser shows only in the empty list.
  const std::string body = "#TRACK1\n001,01,00\t10\t1\t0\t0\t0\n#END\n";
  ChartData v10, v6;
  ASSERT_TRUE(Parse(&v10, ChartText(10, body)));
  ASSERT_TRUE(Parse(&v6, ChartText(6, body)));
  EXPECT_TRUE(v10.slots[0].lasers.empty());
  ASSERT_EQ(v6.slots[0].lasers.size(), 1u);
  EXPECT_EQ(v6.slots[0].lasers[0].value, 10);
  EXPECT_EQ(v6.slots[0].lasers[0].kind, 1);
}

TEST(ChartTextControls, TokensBecomeValues) {
  ChartData data;
  // After the name come mode, length and four values. A prefix sets how a value is read: d is
  // degrees turned into radians, x hexadecimal, f float and i integer. A bare name gives its table
  // id, so MONITOR3 is 2.
  ASSERT_TRUE(Parse(&data, ChartText(11, "#SPCONTROLER\n"
                                         "001,01,00\tLaneY\t2\t0\td90\tx1F\tMONITOR3\tf1.5\n"
                                         "002,01,00\tCAM_Radi\t1\t0\t0.5\t0.00\t0.5\ti7\n"
                                         "003,01,00\t0x1F\tx3\t48\t0\t0\t0\t0\n#END\n")));
  ASSERT_EQ(data.controls.size(), 3u);
  const SpControl &a = data.controls[0];
  EXPECT_EQ(a.parameterId, 18);
  EXPECT_EQ(a.mode, 2);
  // Each value carries its own kind, so the flag is checked before the float is read.
  ASSERT_TRUE(a.values[0].isFloat);
  EXPECT_FLOAT_EQ(a.values[0].f, 1.5707964f);
  EXPECT_EQ(a.values[1].i, 31);
  EXPECT_EQ(a.values[2].i, 2);
  EXPECT_FLOAT_EQ(a.values[3].f, 1.5f);
  const SpControl &b = data.controls[1];
  EXPECT_EQ(b.parameterId, 3);
  // No Realize line comes first, so the default curve applies: 0.5 gives 73.495 and 0 gives 60.12.
  EXPECT_NEAR(b.values[0].f, 73.495f, 1e-4);
  EXPECT_NEAR(b.values[1].f, 60.12f, 1e-4);  // value 2 goes through the curve too
  EXPECT_FLOAT_EQ(b.values[2].f, 0.5f);      // value 3 does not
  EXPECT_EQ(b.values[3].i, 7);
  // A number can stand in the name column, and the mode takes the x prefix as well.
  EXPECT_EQ(data.controls[2].parameterId, 31);
  EXPECT_EQ(data.controls[2].mode, 3);
  EXPECT_EQ(data.controls[2].length, 48);
  EXPECT_EQ(data.controls[2].pos.absoluteTick, 384u);
}

TEST(ChartTextControls, RealizeChangesTheCurveUntilTheNextParse) {
  const std::string body =
      "#SPCONTROLER\n001,01,00\tRealize\t3\t0\t1\t2\t5\t0\n"
      "002,01,00\tCAM_Radi\t1\t0\t0.5\t0\t0\t0\n#END\n";
  ChartData data;
  ASSERT_TRUE(Parse(&data, ChartText(11, body)));
  ASSERT_EQ(data.controls.size(), 1u);  // Realize stores no entry
  // Through (-1, 1), (0, 2), (1, 5): c1 = 1 - 2 + 2 = 1, c2 = 2.
  EXPECT_FLOAT_EQ(data.controls[0].values[0].f, 0.25f + 1.0f + 2.0f);
  // The same ChartData is parsed again. Entry 0 must now be the new line's, worked out with the
  // default curve; a kept entry or a kept curve would still show 3.25.
  ASSERT_TRUE(Parse(&data, ChartText(11, "#SPCONTROLER\n002,01,00\tCAM_Radi\t1\t0\t0.5\t0\t0\t0\n"
                                         "#END\n")));
  EXPECT_NEAR(data.controls[0].values[0].f, 73.495f, 1e-4);
}

TEST(ChartTextControls, BarOffLinesMakeRanges) {
  // The first value after mode and length switches the bar lines: 1 opens a range at its measure
  // and 0 closes it. A close with nothing open makes no range, and a range never closed keeps end
  // -1.
  struct Case {
    const char *lines;
    std::vector<std::pair<int, int>> ranges;
  } cases[] = {
      {"010,01,00\tBAROFF\t0\t0\t1\t0\t0\t0\n012,01,00\tBAROFF\t0\t0\t0\t0\t0\t0\n", {{10, 12}}},
      {"012,01,00\tBAROFF\t0\t0\t0\t0\t0\t0\n", {}},
      {"010,01,00\tBAROFF\t0\t0\t1\t0\t0\t0\n", {{10, -1}}},
  };
  for (const Case &c : cases) {
    ChartData data;
    ASSERT_TRUE(Parse(&data, ChartText(11, std::string("#SPCONTROLER\n") + c.lines + "#END\n")));
    std::vector<std::pair<int, int>> got;
    for (const BarOffRange &r : data.barOffRanges) got.push_back({r.first, r.end});
    EXPECT_EQ(got, c.ranges) << c.lines;
    // BAROFF lines become ranges only and leave no control entry.
    EXPECT_TRUE(data.controls.empty());
  }
}

TEST(ChartTextBeats, DenominatorZeroLineIsRefused) {
  ChartData data;
  // A beat lasts 192 / denominator ticks, so a zero has no length. Only that line is dropped: the
  // parse succeeds and the signature from ChartText remains.
  ASSERT_TRUE(Parse(&data, ChartText(11, "#BEAT INFO\n002,01,00\t3\t0\n#END\n")));
  EXPECT_EQ(data.beats.size(), 1u);
}

// Names are put in as plain substrings, headers included, so the
// declarations stand inside the section.
TEST(ChartTextOldest, DefinitionStandsForItsValue) {
  // With A standing for 10, a later "#TRACK3" would turn into "#TR10CK3" and its section would be
  // lost.
  const std::string text =
      "#BEAT INFO\n001,01,00\t4\t4\n#END\n#BPM\n001,01,00\t120.0\t4\n#END\n"
      "#TRACK3\ndefine A 10\n001,01,00\tA\t0\n#END\n";
  ChartData data;
  EXPECT_FALSE(Parse(&data, text, -1));  // no format version: only the oldest reader reads it
  ASSERT_EQ(data.slots[2].notes.size(), 1u);
  EXPECT_EQ(data.slots[2].notes[0].length, 10);
}

TEST(ChartTextOldest, SelfReferringDefinitionStops) {
  // Each replacement of A by AA leaves more to replace, so expanding until no name is left would
  // never end. The reader has to stop by itself and still return true.
  const std::string text =
      "#BEAT INFO\n001,01,00\t4\t4\n#END\n#TRACK3\ndefine A AA\n001,01,00\t1A\t0\n#END\n";
  ChartData data;
  EXPECT_TRUE(ParseQelDataOldest(&data, text.data(), text.size()));
  EXPECT_TRUE(data.slots[2].notes.empty());  // "1AAA..." is no length
  // The section read before the definition is kept.
  EXPECT_EQ(data.beats.size(), 1u);
}

TEST(ChartNameTable, RowsAndEvaluation) {
  NameTable names;
  ASSERT_TRUE(names.Allocate());
  // A second Allocate is refused while the table is held.
  EXPECT_FALSE(names.Allocate());
  EXPECT_EQ(names.LoadChartParameterNames(), 166);
  // Ids repeat across names, and 0 is a real id (NONE, MONITOR1), so only the found flag tells a
  // miss from a hit. Names match whole and by case.
  struct Case {
    const char *name;
    bool found;
    int32_t id;
  } cases[] = {{"NONE", true, 0},       {"CAM_Radi", true, 3},
               {"GEO_RotZ", true, 28},  {"EFFECTL_PAGE", true, 1},
               {"MONITOR1", true, 0},   {"MONITOR30", true, 29},
               {"APC_RIGHT_SMALL_NORMAL", true, 32}, {"cam_radi", false, 0},
               {"CAM_Rad", false, 0}};
  for (const Case &c : cases) {
    // Starts as the wrong answer, so a Find that leaves the flag untouched fails the check.
    bool found = !c.found;
    EXPECT_EQ(names.Find(c.name, &found), c.id) << c.name;
    EXPECT_EQ(found, c.found) << c.name;
  }
  EXPECT_EQ(names.Evaluate("0x1F"), 31);
  EXPECT_EQ(names.Evaluate("12"), 12);
  EXPECT_EQ(names.Evaluate("BAROFF"), 25);
  // Evaluate has no found flag: an unknown word reads as 0, just like a name whose id is 0.
  EXPECT_EQ(names.Evaluate("junk"), 0);
  names.Release();
  // Set to true first, so that Find on the released table must clear it.
  bool found = true;
  EXPECT_EQ(names.Find("CAM_Radi", &found), 0);
  EXPECT_FALSE(found);
}

}  // namespace
