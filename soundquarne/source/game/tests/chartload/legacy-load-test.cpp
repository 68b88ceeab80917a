// Legacy chart texts: the record sections with their definitions, the line
// reader's 1023-character lines, the header-only versions, and one chart
// written by kzm-chartgen and as legacy records giving the same objects.
#include <algorithm>

#include "chartgen.h"
#include "chartload/load-fixture.h"

namespace play_test {
namespace {

using data_LegacyChart = ChartLoadTest;

// Builds legacy chart texts as strings, loads them through the fixture and checks the note data.
// The helper wraps record sections in a 4/4 header at tempo 120 that ends at measure 10; version 2
// writes its tempo without a position. The later tests set the legacy reader beside kzm-chartgen:
// LegacyText writes a chart as records so both formats can be compared, and the dense chart is
// checked against a separate parse of the same text.
std::string LegacyChart(const std::string &body, int version = 2) {
  std::string tempo = version == 2 ? "120.0\n" : "1,1,0 120.0 4\n";
  return std::to_string(version) + "\n#END\n#BEAT INFO\n1,1,0 4 4\n#END\n#BPM\n" + tempo +
         "#END\n#END POSISION\n10,1,0 0 0 0\n#END\n" + body;
}

// A button record is a position, a length, a 0 and a sound; a laser record is a position, a place,
// a point kind and an effect. The doubled blanks, the tabs and the comment line are there for the
// reader to cope with, and the names must resolve to 5 and 1.
const char *const kRecords =
    "define KICK 5\n"
    "define  SLAM\t\t1\n"
    "#TRACK3 START\n"
    "// a comment\n"
    "2,1,0 0 0 KICK\n"
    "2,2,0 96 0 KICK\n"
    "#END\n"
    "#TRACK1 START\n"
    "3,1,0 0 1 SLAM\n"
    "3,3,0 127 2 0\n"
    "#END\n";

TEST_F(data_LegacyChart, RecordSections) {
  for (bool crlf : {false, true}) {
    SCOPED_TRACE(crlf);
    std::string text = LegacyChart(kRecords);
    // Each replacement moves the line feed one place on, so the search resumes two further; from
    // one further it would find the same line feed again.
    if (crlf)
      for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 2))
        text.replace(at, 1, "\r\n");
    auto nd = LoadText(text);
    EXPECT_TRUE(nd->IsLoaded());
    EXPECT_EQ(nd->version, 2);
    EXPECT_EQ(nd->endTick, 1080u);
    ASSERT_EQ(nd->bt[0].size(), 2u);
    EXPECT_EQ(nd->bt[0][0].tick, 120);
    EXPECT_EQ(nd->bt[0][0].kind, 0);  // no chip sounds before version 10
    // 96 chart ticks are two beats, 60 play ticks at tempo 120.
    EXPECT_EQ(nd->bt[0][1].length, 60);
    EXPECT_EQ(nd->bt[0][1].count, 6);
    EXPECT_EQ(nd->bt[0][1].kind, 5);  // a defined name
    ASSERT_EQ(nd->lasers[0].size(), 2u);
    EXPECT_EQ(nd->lasers[0][1].effectType, 1);
    EXPECT_EQ(nd->lasers[0][1].tickCount, 8);
    int measureLines = 0, slamEffects = 0, starts = 0;
    for (const NoteRecord &e : nd->events) {
      measureLines += e.kind == kNoteKindMeasureLine;
      // Effect 1 belongs to the pair -1 and -2. The laser's two points lie two beats apart, so
      // this effect comes without a slam.
      slamEffects += e.kind == -2;
      starts += e.kind == kNoteKindMusicStart;
    }
    EXPECT_EQ(measureLines, 9);
    EXPECT_EQ(slamEffects, 1);
    EXPECT_EQ(starts, 1);
    // One chip, 6 hold ticks and 8 laser ticks.
    EXPECT_EQ(nd->objectCount, 1 + 6 + 8);
  }
}

TEST_F(data_LegacyChart, LinesOf1023CharactersAreWhole) {
  const std::string record = "2,3,0 0 0 0";
  struct Case {
    size_t padding;  // characters of the comment before the record text
    size_t chips;
  } cases[] = {{1023 - 2 - record.size(), 1}, {1023 - 2, 2}, {1023 - 1, 1}};
  for (const Case &k : cases) {
    SCOPED_TRACE(k.padding);
    std::string line = "//" + std::string(k.padding, 'x') + record;
    auto nd = LoadText(LegacyChart("#TRACK3 START\n2,1,0 0 0 0\n" + line + "\n#END\n"));
    EXPECT_EQ(nd->bt[0].size(), k.chips);
  }
}

TEST_F(data_LegacyChart, A1025thDefinitionIsDropped) {
  std::string defines;
  // Runs one past the maximum. Each value is the name's number plus one, so D1023 is the 1024th
  // definition and has the value 1024.
  for (int i = 0; i <= kLegacyDefinitionMax; ++i)
    defines += "define D" + std::to_string(i) + " " + std::to_string(i + 1) + "\n";
  // The notes are holds because a chip of this version would show no kind.
  auto nd = LoadText(LegacyChart(defines + "#TRACK3 START\n2,1,0 48 0 D1023\n3,1,0 48 0 D1024\n#END\n"));
  ASSERT_EQ(nd->bt[0].size(), 2u);
  EXPECT_EQ(nd->bt[0][0].kind, 1024);
  // The name was dropped, so it reads as 0.
  EXPECT_EQ(nd->bt[0][1].kind, 0);
  EXPECT_EQ(LoggedCount("definitions"), 1);
}

TEST_F(data_LegacyChart, HeaderOnlyVersions) {
  struct Case {
    const char *text;
    bool loaded;
    uint32_t endTick;
    double lastTempo;
  } cases[] = {
      {"1\n", false, 0, 0},
      {"# legacy\n5\n130.5\nS600\n", true, 600, 130.5},
      {"4\nT1\nS600\n", true, 0, 0},
  };
  for (const Case &k : cases) {
    SCOPED_TRACE(k.text);
    cNoteData nd;
    EXPECT_EQ(nd.Load(WriteChart("header.qel", k.text).c_str(), false, false), k.loaded);
    EXPECT_EQ(nd.endTick, k.endTick);
    EXPECT_EQ(nd.lastTempo, k.lastTempo);
    EXPECT_TRUE(nd.events.empty());
    if (k.loaded) {
      EXPECT_EQ(nd.objectCount, 1073741823);
    }
  }
}

// "mmm,bb,tt" of an absolute tick in 4/4 from measure 1.
std::string LegacyPosition(uint32_t tick) {
  return std::to_string(tick / 192 + 1) + "," + std::to_string(tick % 192 / 48 + 1) + "," +
         std::to_string(tick % 48);
}

// The chart as legacy records of version 3.
std::string LegacyText(const chartgen::Chart &chart) {
  std::string body;
  // The chart's lasers 0 and 7 are the left and right one and go to sections 1 and 8. Note slots
  // are likewise one less than their section, so slot 1, the left FX, is section 2.
  const int laserSections[2] = {1, 8};
  for (int side = 0; side < 2; ++side) {
    body += "#TRACK" + std::to_string(laserSections[side]) + " START\n";
    for (const chartgen::Laser &p : chart.lasers[side == 0 ? 0 : 7])
      body += LegacyPosition(p.tick) + " " + std::to_string(p.value) + " " + std::to_string(p.kind) + " 0\n";
    body += "#END\n";
  }
  for (int slot = 1; slot <= 6; ++slot) {
    body += "#TRACK" + std::to_string(slot + 1) + " START\n";
    for (const chartgen::Note &n : chart.notes[slot])
      body += LegacyPosition(n.tick) + " " + std::to_string(n.length) + " 0 " + std::to_string(n.effect) + "\n";
    body += "#END\n";
  }
  // The header fixes tempo 120 and 4/4, so only a chart on that grid gives matching results.
  return "3\n#END\n#BEAT INFO\n1,1,0 4 4\n#END\n#BPM\n1,1,0 120.0 4\n#END\n#END POSISION\n" +
         LegacyPosition(chart.endTick) + "\n#END\n" + body;
}

TEST_F(data_LegacyChart, BothPathsGiveTheSameObjects) {
  chartgen::Chart chart;
  // Must equal the tempo that LegacyText writes.
  chart.grid.tempo = 120;
  chart.endTick = 192 * 8;
  chart.notes[2] = {{192, 0, 0}, {240, 0, 0}, {384, 96, 0}};
  chart.notes[3] = {{288, 0, 0}};
  chart.notes[5] = {{192, 192, 0}, {480, 0, 0}};
  // This hold starts at the same tick as the BT chip in slot 5, so the two kinds of lane also
  // meet.
  chart.notes[1] = {{480, 192, 2}};
  chart.notes[6] = {{576, 0, 0}, {672, 0, 0}};
  chart.lasers[0] = {{192, 0, 1, 0}, {288, 64, 0, 0}, {384, 127, 2, 0}};
  // The first two points share tick 480 and go from 127 to 0: the chart's one slam.
  chart.lasers[7] = {{480, 127, 1, 0}, {480, 0, 0, 0}, {576, 30, 2, 0}};
  auto current = LoadText(chartgen::ChartText(chart, "both paths"));
  auto legacy = LoadText(LegacyText(chart));
  // Makes sure that the two texts really took different readers before their results are compared.
  ASSERT_EQ(current->version, 11);
  ASSERT_EQ(legacy->version, 3);
  // Adds up the counts of a lane, so holds are compared by the ticks they give and not only by
  // their number.
  auto counts = [](const std::vector<NoteRecord> &lane) {
    int n = 0;
    for (const NoteRecord &r : lane) n += r.count;
    return n;
  };
  for (int lane = 0; lane < 4; ++lane) {
    SCOPED_TRACE(lane);
    EXPECT_EQ(current->bt[lane].size(), chart.notes[2 + lane].size());
    EXPECT_EQ(legacy->bt[lane].size(), current->bt[lane].size());
    EXPECT_EQ(counts(legacy->bt[lane]), counts(current->bt[lane]));
  }
  for (int side = 0; side < 2; ++side) {
    SCOPED_TRACE(side);
    EXPECT_EQ(legacy->fx[side].size(), current->fx[side].size());
    EXPECT_EQ(counts(legacy->fx[side]), counts(current->fx[side]));
    ASSERT_EQ(legacy->lasers[side].size(), current->lasers[side].size());
    for (size_t i = 0; i < current->lasers[side].size(); ++i) {
      EXPECT_EQ(legacy->lasers[side][i].kind, current->lasers[side][i].kind);
      EXPECT_EQ(legacy->lasers[side][i].tickCount, current->lasers[side][i].tickCount);
    }
  }
  // Checked against a fixed number, so that the comparison below cannot pass with no slam on
  // either side.
  EXPECT_EQ(current->slamCount, 1);
  EXPECT_EQ(legacy->chipCount, current->chipCount);
  EXPECT_EQ(legacy->longTickCount, current->longTickCount);
  EXPECT_EQ(legacy->laserTickCount, current->laserTickCount);
  EXPECT_EQ(legacy->slamCount, current->slamCount);
  EXPECT_EQ(legacy->objectCount, current->objectCount);
  EXPECT_EQ(legacy->endTick, current->endTick);
  // The tool's chart carries a tilt line; the legacy sections have none.
  auto untilted = [](const cNoteData &nd) {
    return std::count_if(nd.events.begin(), nd.events.end(),
                         [](const NoteRecord &e) { return e.kind != kNoteKindTilt; });
  };
  EXPECT_EQ(untilted(*legacy), untilted(*current));
}

// kzm-chartgen's dense demo chart: every note of the chart reader's lanes
// is an object of the note data, and the totals add up.
TEST_F(data_LegacyChart, TheDenseDemoChartKeepsEveryNote) {
  synth::Content content;
  chartgen::ChartBlock block;
  std::string error;
  ASSERT_TRUE(synth::LoadContent(KZM_CONTENT_SOUND, &content, &error)) << error;
  ASSERT_TRUE(chartgen::LoadChartBlock(KZM_CHART_BLOCK, content, &block, &error)) << error;
  auto desc = std::find_if(block.charts.begin(), block.charts.end(), [](const chartgen::ChartDesc &d) { return d.track == 104; });
  ASSERT_NE(desc, block.charts.end());
  auto track = std::find_if(content.tracks.begin(), content.tracks.end(),
                            [](const synth::TrackDesc &t) { return t.id == 104; });
  chartgen::Chart chart;
  ASSERT_TRUE(chartgen::BuildChart(content, *track, *desc, 2, 30, &chart, &error)) << error;
  std::string text = chartgen::ChartText(chart, "dense");
  ChartData read;
  // A second reading of the same text, which keeps the notes by slot and serves as the reference
  // for the lanes.
  ASSERT_TRUE(ParseQelData(&read, text.data(), text.size(), 0));
  auto nd = LoadText(text);
  // The slots in the order of the note data: the four BT lanes, then left and right FX.
  const int slots[6] = {2, 3, 4, 5, 1, 6};
  int chips = 0;
  for (int i = 0; i < 6; ++i) {
    const std::vector<NoteRecord> &lane = i < 4 ? nd->bt[i] : nd->fx[i - 4];
    EXPECT_EQ(lane.size(), read.slots[slots[i]].notes.size()) << "slot " << slots[i];
    // A note of length 0 is a chip; longer ones are counted by their ticks instead.
    for (const ButtonNote &n : read.slots[slots[i]].notes) chips += n.length == 0;
  }
  EXPECT_EQ(nd->chipCount, chips);
  // Slams and laser ticks must be there, or the sum below would say nothing about them.
  EXPECT_GT(nd->slamCount, 0);
  EXPECT_GT(nd->laserTickCount, 0);
  // A slam counts as an object of its own, beside the laser's ticks.
  EXPECT_EQ(nd->objectCount, nd->chipCount + nd->longTickCount + nd->laserTickCount + nd->slamCount);
}

}  // namespace
}  // namespace play_test
