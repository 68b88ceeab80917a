// The generated-chart writer: the part list and the sections before the
// tracks, then how the tracks and controls copy and join their parts. Every
// written chart reads back as a version-11 chart.
#include <cstdio>
#include <tuple>

#include "chart-fixture.h"
#include "generator/gen-fixture.h"
#include "writer/qel-dj.h"

namespace {

using gen_test::GenTest;

class genWriter : public GenTest {};
class genTracks : public GenTest {};

using Texts = std::map<std::string, std::vector<std::string>>;

// ChartText supplies the beat and tempo sections a chart needs to parse, so even an empty body
// makes a usable source.
std::string Source(const std::string &body) { return chart_test::ChartText(11, body); }

// Position and start count beats, so 16 is measure 5 in 4/4. The wave is an index into the
// source's list of texts, and start is the beat in that text where copying begins. In the routes
// below, kind 1 marks a fill and a last item of kind 2 marks the end.
SectionEntry Item(float position, int kind, const std::string &name, int wave, float start) {
  return SectionEntry{position, kind, name, wave, start};
}

struct Written {
  std::string text;
  ChartData chart;
  bool parsed = false;
};

// Runs the writer once and reads its output back, so every test that calls this also checks that
// the writer logged nothing and that the text parses as version 11. A failed parse doesn't stop
// the test, and the text is printed with it.
Written Write(const Texts &texts, const std::vector<SectionEntry> &route,
              const std::vector<TrackStateEntry> &crew = {}, int comments = 0) {
  auto writer = QelDj::CreateQelDj(1);
  // These values come back in the header: 0x1234 is written as 4660, and the 3 follows the name
  // "a". Source "b" has no entry here and is listed without a number.
  writer->SetSource(0x1234, {{"a", SourcePart{5, 3}}});
  writer->WriteChartText(texts, route, crew, 180.0f, comments);
  Written w;
  w.text = writer->GetChartText();
  EXPECT_EQ(writer->GetLog(), "");
  w.parsed = ParseQelData(&w.chart, w.text.data(), w.text.size(), 0);
  EXPECT_TRUE(w.parsed) << w.text;
  EXPECT_EQ(w.chart.formatVersion, 11);
  return w;
}

// Returns the lines between a header and the next #END. The newline in the search keeps a header
// from matching a longer one that begins the same way. Without an #END, npos - at is still larger
// than the rest of the text, and substr cuts it at the end.
std::string Section(const std::string &text, const std::string &header) {
  size_t at = text.find(header + "\n");
  // The marker differs from an empty string, so a missing section can't pass for one without
  // lines.
  if (at == std::string::npos) return "<missing>";
  at += header.size() + 1;
  return text.substr(at, text.find("#END", at) - at);
}

// Two parts of 64 beats, which is 16 measures each in 4/4, so they start at measures 1 and 17 and
// the route ends at measure 33.
const std::vector<SectionEntry> kThreeItems = {Item(0, 0, "a", 0, 0), Item(64, 0, "b", 0, 0),
                                               Item(128, 2, "", 0, 0)};

TEST_F(genWriter, HeaderAndPartList) {
  Texts texts = {{"a", {Source("")}}, {"b", {Source("")}}, {"~~~common", {Source("")}}};
  Written w = Write(texts, kThreeItems);
  // rfind with position 0 can match only at the start of the text, which makes this a prefix test.
  EXPECT_EQ(w.text.rfind("// ==================================\n// SOUND QUARNE OUTPUT TEXT FILE\n"
                         "//                    a 3\n//                    b\n// AP MusicID = 4660\n"
                         "//====================================\n\n#FORMAT VERSION\n11\n#END\n\n",
                         0),
            0u)
      << w.text;
  EXPECT_EQ(Section(w.text, "#BPM INFO"), "001,01,00\t180.0000\t4\n");
  // Every route item gets a row here even though the signature stays 4/4, and that includes the
  // end item at 128 / 4 + 1 = 33.
  EXPECT_EQ(Section(w.text, "#BEAT INFO"), "001,01,00\t4\t4\n017,01,00\t4\t4\n033,01,00\t4\t4\n");
  EXPECT_EQ(Section(w.text, "#END POSITION"), " 33,1,00\n");
  // No source has tilts: mode 0, once for consecutive parts.
  EXPECT_EQ(Section(w.text, "#TILT MODE INFO"), "001,01,00\t0\n");
  EXPECT_NE(w.text.find("#LYRIC INFO\n//未実装\n#END\n\n"), std::string::npos);
  EXPECT_NE(w.text.find("#REVERB EFFECT PARAM\n//未実装\n#END\n\n"), std::string::npos);
  EXPECT_EQ(w.chart.endPosition.measure, 33);
}

TEST_F(genWriter, VersionsAndFactory) {
  // Names and numbers map both ways, with 0 for an unknown name and "none" for an unknown number.
  // The factory returns an empty pointer for a number it doesn't know.
  EXPECT_EQ(QelDj::GetVersionNumber("20180222"), 1u);
  EXPECT_EQ(QelDj::GetVersionNumber("2018022"), 0u);
  EXPECT_EQ(QelDj::GetVersionString(1), "20180222");
  EXPECT_EQ(QelDj::GetVersionString(2), "none");
  EXPECT_TRUE(QelDj::CreateQelDj(1));
  EXPECT_FALSE(QelDj::CreateQelDj(2));
}

TEST_F(genWriter, AnEmptySourceNameContinuesThePreviousSource) {
  Texts texts = {{"a", {Source("")}}};
  // The second item starts at beat 16 of the route and has no name, so it goes on in "a" where the
  // first item left off: 8 + 16 = 24. The last argument turns on the row comments that show this.
  Written w = Write(texts, {Item(0, 0, "a", 0, 8), Item(16, 1, "", 0, 0), Item(32, 2, "", 0, 0)},
                    {}, 1);
  char expected[128];
  // The format repeats the padding of the written row, so a change of width in the writer has to
  // be made here too.
  std::snprintf(expected, sizeof expected, "005,01,00\t4\t4\t\t// %8.1f %20s-%d %8.1f\n", 16.0,
                "a", 0, 24.0);
  EXPECT_NE(Section(w.text, "#BEAT INFO").find(expected), std::string::npos) << w.text;
}

// A beat lasts 60000 / 120 = 500 ms in measure 1 and 400 ms from measure 2. Row 1 therefore starts
// at 4 * 500 = 2000 ms and tick 4 * 48 = 192, and row 2 at 2000 + 4 * 400 = 3600 ms. Row 2 changes
// the signature alone and must carry the tempo of 150 forward.
TEST_F(genWriter, BeatTableRowsOfTempoChangesAndOfBareCharts) {
  ChartData chart;
  ASSERT_TRUE(chart_test::Parse(&chart, "#FORMAT VERSION\n11\n#END\n#BEAT INFO\n001,01,00\t4\t4\n"
                                        "003,01,00\t3\t4\n#END\n#BPM INFO\n001,01,00\t120.0\t4\n"
                                        "002,01,00\t150.0\t4\n#END\n"));
  // The tempo change at 002 gets a row of its own in 4/4, the signature
  // of the row before it.
  std::vector<QelDj::BeatRow> rows = QelDj::BuildBeatTable(chart);
  ASSERT_GE(rows.size(), 3u);
  EXPECT_EQ(rows[1].pos.measure, 2);
  EXPECT_EQ(rows[1].numerator, 4);
  EXPECT_EQ(rows[1].tempo, 150.0f);
  EXPECT_EQ(rows[1].beatCount, 4.0f);
  EXPECT_EQ(rows[1].absoluteTick, 192);
  EXPECT_EQ(rows[1].time, 2000.0f);
  EXPECT_EQ(rows[2].pos.measure, 3);
  EXPECT_EQ(rows[2].numerator, 3);
  EXPECT_EQ(rows[2].tempo, 150.0f);
  EXPECT_EQ(rows[2].time, 3600.0f);
  // A chart without beat entries counts from 001,01,00 in 4/4.
  ChartData bare;
  // The result is not checked, because a chart without beat and tempo entries is reported as
  // unreadable. The table must still cope with the data it leaves.
  chart_test::Parse(&bare, "#FORMAT VERSION\n11\n#END\n");
  rows = QelDj::BuildBeatTable(bare);
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows[0].pos.measure, 1);
  EXPECT_EQ(rows[0].numerator, 4);
  EXPECT_EQ(rows[0].denominator, 4);
}

TEST_F(genWriter, TiltsOfTheSourceRange) {
  // Both parts cover measures 5 to 8 of the source, so the change at measure 20 must not appear in
  // the result.
  Texts texts = {{"a", {Source("#TILT MODE INFO\n001,01,00\t1\n006,01,00\t2\n020,01,00\t0\n#END\n")}}};
  Written w = Write(texts, {Item(0, 0, "a", 0, 16), Item(16, 0, "a", 0, 16), Item(32, 2, "", 0, 0)});
  // From measure 5: mode 1 at the start, mode 2 moved to measure 2, then
  // the second part starts in mode 1 again.
  EXPECT_EQ(Section(w.text, "#TILT MODE INFO"),
            "001,01,00\t1\n002,01,00\t2\n005,01,00\t1\n006,01,00\t2\n");
}

TEST_F(genWriter, MissingSourcesAndChartsCopyNothing) {
  Texts texts = {{"a", {Source("#TRACK3\n001,01,00\t0\t0\n#END\n")}}};
  // Three ways to miss a source: an unknown name, an index past the single text, and a negative
  // index. The source has a note on its first tick, so anything copied by mistake would show up in
  // the slots.
  Written w = Write(texts, {Item(0, 0, "zzz", 0, 0), Item(16, 0, "a", 5, 0), Item(32, 0, "a", -1, 0),
                            Item(48, 2, "", 0, 0)});
  for (const TrackSlot &slot : w.chart.slots) {
    EXPECT_TRUE(slot.notes.empty());
    EXPECT_TRUE(slot.lasers.empty());
  }
}

TEST_F(genWriter, EffectDefinitionsOfAllSources) {
  const std::string effects =
      "#TAB EFFECT INFO\n1,\t1.0,\t2.0,\t3.0,\t4.0\n3,\t0.5,\t7\n#END\n"
      "#FXBUTTON EFFECT INFO\n2,\t1.0,\t3,\t2.0\n0\n#END\n"
      "#TAB PARAM ASSIGN INFO\n1,2,\t0.5,\t1.5\n#END\n";
  Texts texts = {{"a", {Source(effects)}}, {"b", {Source(effects)}}};
  // Both sources define the same effects, so the later half of each list must come from "b". Its
  // second tab entry is index 3, and the FX line holding just 0 adds no entry, which leaves one
  // per source.
  Written w = Write(texts, kThreeItems);
  ASSERT_EQ(w.chart.tabEffects.size(), 4u);
  EXPECT_EQ(w.chart.tabEffects[3].group3Int, 7);
  ASSERT_EQ(w.chart.fxEffects.size(), 2u);
  EXPECT_EQ(w.chart.fxEffects[1].typeA, 2);
  EXPECT_EQ(w.chart.fxEffects[1].type2.i, 3);
  ASSERT_EQ(w.chart.paramAssigns.size(), 2u);
  EXPECT_EQ(w.chart.paramAssigns[1].first, 13);  // the second source's, moved by 12
}

// ---- tracks and controls ----

const std::vector<SectionEntry> kOnePartFrom5 = {Item(0, 0, "a", 0, 16), Item(16, 2, "", 0, 0)};

TEST_F(genTracks, NotesCutAtTheStart) {
  // 004,04,24 is 24 ticks before measure 5.
  Written w = Write({{"a", {Source("#TRACK3\n004,04,24\t96\t0\n005,02,00\t0\t0\n#END\n")}}},
                    kOnePartFrom5);
  // Slots count from 0, so #TRACK3 is slot 2. The hold of 96 ticks begins 24 before the part and
  // keeps 96 - 24 = 72 at tick 0. The second note is one beat in, at tick 48.
  const auto &notes = w.chart.slots[2].notes;
  ASSERT_EQ(notes.size(), 2u);
  EXPECT_EQ(notes[0].pos.absoluteTick, 0u);
  EXPECT_EQ(notes[0].length, 72);
  EXPECT_EQ(notes[1].pos.absoluteTick, 48u);
}

TEST_F(genTracks, FillsDropTheirFirstNotes) {
  const std::string b = Source("#TRACK3\n001,01,00\t0\t0\n#END\n#TRACK2\n001,01,00\t0\t0\n#END\n"
                               "#TRACK7\n001,01,00\t0\t0\n#END\n");
  const std::vector<SectionEntry> route = {Item(0, 0, "a", 0, 0), Item(16, 1, "b", 0, 0),
                                           Item(32, 2, "", 0, 0)};
  // In the second case a's holds start at tick 576 and last 192, ending exactly at 768, where the
  // fill begins at beat 16.
  struct Case {
    const char *a;
    size_t fxLeft;  // notes of b on the FX lanes
  } cases[] = {
      {"", 2},  // no drop flag: FX notes stay
      // a's FX holds both end on the fill's start: the drop flag is set
      {"#TRACK2\n004,01,00\t192\t0\n#END\n#TRACK7\n004,01,00\t192\t0\n#END\n", 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.a);
    Written w = Write({{"a", {Source(c.a)}}, {"b", {b}}}, route);
    size_t buttons = 0, fx = 0;
    // Slots 2 to 5 are the button lanes and 1 and 6 the FX lanes. The first button note of the
    // fill is dropped in both cases, with or without the holds.
    for (int slot = 2; slot <= 5; ++slot) buttons += w.chart.slots[slot].notes.size();
    for (int slot : {1, 6})
      for (const ButtonNote &n : w.chart.slots[slot].notes)
        if (n.pos.absoluteTick == 768) ++fx;
    EXPECT_EQ(buttons, 0u);
    EXPECT_EQ(fx, c.fxLeft);
  }
}

// Packs the three fields so that one comparison checks a whole point. The kind is 1 for a start, 0
// for a middle point and 2 for an end.
std::tuple<uint32_t, int, int> TickKindValue(const LaserPoint &p) {
  return {(uint32_t)p.pos.absoluteTick, p.kind, p.value};
}

TEST_F(genTracks, LasersStartAndEndInTheirRange) {
  // Running through measure 5 without a point there: a start at the
  // interpolated value (0 at tick 384, 64 at 1152: 32 at 768).
  Written into = Write({{"a", {Source("#TRACK1\n003,01,00\t0\t1\t0\t0\t0\t0\n"
                                      "007,01,00\t64\t0\t0\t0\t0\t0\n008,01,00\t64\t2\t0\t0\t0\t0\n"
                                      "#END\n")}}},
                       kOnePartFrom5);
  const auto &in = into.chart.slots[0].lasers;
  ASSERT_GE(in.size(), 2u);
  EXPECT_EQ(TickKindValue(in[0]), std::make_tuple(0u, 1, 32));
  // Still moving at the range's end (measure 9): closed there by a middle
  // and an end point at one position, the end slammed to the edge.
  Written out = Write({{"a", {Source("#TRACK1\n005,01,00\t0\t1\t0\t0\t0\t0\n"
                                     "006,01,00\t20\t0\t0\t0\t0\t0\n011,01,00\t120\t2\t0\t0\t0\t0\n"
                                     "#END\n")}}},
                      kOnePartFrom5);
  // Measure 9 is tick 1536 of the source, between 20 at 960 and 120 at 1920. That is 576 / 960 =
  // 0.6 of the way, so the value is 20 + 0.6 * 100 = 80. In the part the position becomes 1536 -
  // 768 = 768.
  const auto &l = out.chart.slots[0].lasers;
  ASSERT_EQ(l.size(), 4u);
  EXPECT_EQ(TickKindValue(l[2]), std::make_tuple(768u, 0, 80));
  EXPECT_EQ(TickKindValue(l[3]), std::make_tuple(768u, 2, 0));

  // No point before the range: the start takes the first point's value.
  // No point after it: the laser is closed at its last value.
  Written alone = Write({{"a", {Source("#TRACK1\n006,01,00\t40\t0\t0\t0\t0\t0\n"
                                       "007,01,00\t20\t0\t0\t0\t0\t0\n#END\n")}}},
                        kOnePartFrom5);
  const auto &a = alone.chart.slots[0].lasers;
  // Five points: the added start, the two of the source at ticks 192 and 384, and the middle and
  // end points that close the laser.
  ASSERT_EQ(a.size(), 5u) << alone.text;
  EXPECT_EQ(TickKindValue(a[0]), std::make_tuple(0u, 1, 40));
  EXPECT_EQ(TickKindValue(a[3]), std::make_tuple(768u, 0, 20));
  // The slam goes to the far edge, so a low value such as 20 ends at 127 while the 80 above ended
  // at 0.
  EXPECT_EQ(TickKindValue(a[4]), std::make_tuple(768u, 2, 127));  // slammed away from 20
}

TEST_F(genTracks, PartsMeetWithASlamOneBeatEarly) {
  const std::string b = Source("#TRACK1\n001,01,00\t10\t1\t0\t0\t0\t0\n002,01,00\t10\t2\t0\t0\t0\t0\n#END\n");
  const std::vector<SectionEntry> route = {Item(0, 0, "a", 0, 0), Item(16, 0, "b", 0, 0),
                                           Item(32, 2, "", 0, 0)};
  struct Case {
    int low, high, slam;
  } cases[] = {{60, 127, 0}, {10, 20, 127}};
  // The next part has a laser on its first tick, 768, so the first one must close a beat before
  // it, at 768 - 48 = 720. At that point the slope from tick 384 to 1536 has reached about 79 in
  // the first case, which slams to 0, and about 13 in the second, which slams to 127.
  for (const Case &c : cases) {
    char a[256];
    std::snprintf(a, sizeof a,
                  "#TRACK1\n001,01,00\t0\t1\t0\t0\t0\t0\n003,01,00\t%d\t0\t0\t0\t0\t0\n"
                  "009,01,00\t%d\t2\t0\t0\t0\t0\n#END\n",
                  c.low, c.high);
    Written w = Write({{"a", {Source(a)}}, {"b", {b}}}, route);
    const auto &l = w.chart.slots[0].lasers;
    const LaserPoint *end = nullptr;
    for (const LaserPoint &p : l)
      if (p.kind == 2 && !end) end = &p;
    ASSERT_NE(end, nullptr) << w.text;
    EXPECT_EQ(end->pos.absoluteTick, 720u);  // 004,04,00
    EXPECT_EQ(end->value, c.slam);
    EXPECT_EQ(end->effect, 0);
  }
}

TEST_F(genTracks, EffectReferencesAreRenumbered) {
  Written fx = Write({{"a", {Source("")}},
                      {"b", {Source("")}},
                      {"c", {Source("#TRACK2\n001,01,00\t48\t5\n002,01,00\t0\t5\n003,01,00\t48\t500\n#END\n")}}},
                     {Item(0, 0, "c", 0, 0), Item(16, 2, "", 0, 0)});
  const auto &n = fx.chart.slots[1].notes;
  ASSERT_EQ(n.size(), 3u);
  // "c" is the third source, so its numbers move past two blocks of twelve: 5 + 2 * 12 = 29. The
  // note without length keeps its 5, and 500, which is out of range, becomes 0.
  EXPECT_EQ(n[0].effect, 29);
  EXPECT_EQ(n[1].effect, 5);
  EXPECT_EQ(n[2].effect, 0);

  const std::string laser = Source("#TRACK1\n001,01,00\t0\t1\t0\t3\t0\t0\n002,01,00\t40\t0\t0\t6\t0\t0\n"
                                   "003,01,00\t40\t2\t0\t0\t0\t0\n#END\n");
  Written tab = Write({{"a", {Source(""), laser}}, {"b", {Source(""), Source("")}}},
                      {Item(0, 0, "a", 1, 0), Item(16, 2, "", 0, 0)});
  const auto &l = tab.chart.slots[0].lasers;
  ASSERT_GE(l.size(), 2u);
  // The four texts take five tab effects each. The second text of "a" moves 3 up by one block, 3 +
  // 5 = 8, and a number above 5 lands behind all the blocks: 4 * 5 + (6 - 5) = 21.
  EXPECT_EQ(l[0].tabEffect, 8);
  EXPECT_EQ(l[1].tabEffect, 21);
}

TEST_F(genTracks, CrewPlacement) {
  Texts texts = {{"a", {Source("")}}, {"b", {Source("")}}};
  Written w = Write(texts, kThreeItems, {{0, "a", 0}, {0, "b", 0}});
  const std::string controls = Section(w.text, "#SPCONTROLER");
  EXPECT_EQ(controls.rfind("001,01,00\tAIRL_ScaX\t1\t0\t0.00\t1.00\t0.00\t0.00\n"
                           "001,01,00\tAIRR_ScaX\t1\t0\t0.00\t2.00\t0.00\t0.00\n",
                           0),
            0u);
  EXPECT_NE(controls.find("001,1,00\tSpecialN\t0\t0\tAPC\tMONITOR1\tAPC_OUT_LEFT\t0\n"
                          "001,1,00\tSpecialN\t0\t0\tAPC\tMONITOR2\tAPC_OUT_RIGHT\t0\n"),
            std::string::npos)
      << controls;
  // The camera of parts whose sources have no camera controls goes to
  // the defaults and holds; the route's end, spanning no measure, adds
  // nothing.
  EXPECT_NE(controls.find("001,01,00\t3\t2\t384\tf60.12\tf60.12\tf0.00\tf0.00\n"
                          "003,01,00\t3\t2\t2688\tf60.12\tf60.12\tf0.00\tf0.00\n"
                          "017,01,00\t3\t2\t384\tf60.12\tf60.12\tf0.00\tf0.00\n"
                          "019,01,00\t3\t2\t2688\tf60.12\tf60.12\tf0.00\tf0.00\n"
                          "001,01,00\t4\t2\t384"),
            std::string::npos)
      << controls;
}

TEST_F(genTracks, CameraControlsAreBridgedBetweenParts) {
  const std::string a = Source("#SPCONTROLER\n005,01,00\tCAM_Radi\t2\t192\tf10\tf20\tf0\tf0\n"
                               "006,01,00\tCAM_Radi\t2\t192\tf20\tf30\tf0\tf0\n#END\n");
  const std::string b = Source("#SPCONTROLER\n001,01,00\tCAM_Radi\t2\t192\tf40\tf50\tf0\tf0\n"
                               "002,01,00\tCAM_Radi\t2\t192\tf50\tf60\tf0\tf0\n#END\n");
  Written w = Write({{"a", {a}}, {"b", {b}}},
                    {Item(0, 0, "a", 0, 16), Item(16, 0, "b", 0, 0), Item(32, 2, "", 0, 0)});
  const std::string controls = Section(w.text, "#SPCONTROLER");
  // The first part has 768 ticks but its controls cover 384. The last one is stretched to 384, and
  // the final measure bridges from its end value of 30 to the 40 the next part starts with: 192 +
  // 384 + 192 = 768. CAM_Radi is written as parameter 3.
  EXPECT_NE(controls.find("001,01,00\t3\t2\t192\tf10.00\tf20.00\tf0.00\tf0.00\n"
                          "002,01,00\t3\t2\t384\tf20.00\tf30.00\tf0.00\tf0.00\n"
                          "004,01,00\t3\t2\t192\tf30.00\tf40.00\tf0.00\tf0.00\n"
                          "005,01,00\t3\t2\t192\tf40.00\tf50.00\tf0.00\tf0.00\n"
                          "006,01,00\t3\t2\t192\tf50.00\tf60.00\tf0.00\tf0.00\n"),
            std::string::npos)
      << controls;
  int cameraLines = 0;
  // The comparison adds 1 for a match, so the total shows that no camera line exists besides the
  // five above.
  for (const SpControl &c : w.chart.controls) cameraLines += c.parameterId == 3;
  EXPECT_EQ(cameraLines, 5);
}

}  // namespace
