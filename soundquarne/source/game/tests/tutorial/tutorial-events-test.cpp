// The tutorial chart's own events: read from their section of the chart
// text, and from the tutorial chart kzm-chartgen writes into the loaded
// chart's events.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "chart-qel.h"
#include "chartgen.h"
#include "chartload/load-fixture.h"
#include "play-note-data.h"
#include "play-tutorial.h"

namespace {

// Passes the length explicitly, so a last line without a line feed ends where the string does.
std::vector<TutorialEventRecord> Read(const std::string &text) { return ReadTutorialEvents(text.data(), text.size()); }

// Compares field by field, so a failed check reports only the record's index, not which field
// differs.
bool Same(const TutorialEventRecord &a, const TutorialEventRecord &b) {
  return a.bar == b.bar && a.beat == b.beat && a.offset == b.offset && a.kind == b.kind;
}

// A rejected line is skipped on its own and reading goes on: in the last case the padded 002 line
// is dropped, yet 003,01,00 after it still gives {3, 1, 0, 2}. Codes may be negative, as -3 in the
// first case, while a negative offset drops the line.
TEST(tutorial_EventLines, OnlyTheSectionsWellFormedLinesAreEvents) {
  struct Case {
    const char *name;
    std::string text;
    // Expected records in text order; an empty list means every line of the text must be dropped.
    std::vector<TutorialEventRecord> events;
  } cases[] = {
      {"in order, any code", "#TUTORIAL EVENT INFO\n002,01,00\t17\n002,03,24\t-3\n005,01,00\t25\n#END\n",
       {{2, 1, 0, 17}, {2, 3, 24, -3}, {5, 1, 0, 25}}},
      {"outside the section", "002,01,00\t1\n#TRACK3\n003,01,00\t0\t0\n#END\n", {}},
      {"after its end", "#TUTORIAL EVENT INFO\n002,01,00\t1\n#END\n003,01,00\t2\n", {{2, 1, 0, 1}}},
      {"two sections", "#TUTORIAL EVENT INFO\n002,01,00\t1\n#END\n#TUTORIAL EVENT INFO\n003,01,00\t2\n#END\n",
       {{2, 1, 0, 1}, {3, 1, 0, 2}}},
      {"carriage returns, no last line feed", "#TUTORIAL EVENT INFO\r\n002,01,00\t1\r\n003,01,00\t2",
       {{2, 1, 0, 1}, {3, 1, 0, 2}}},
      {"measure and beat from 1", "#TUTORIAL EVENT INFO\n000,01,00\t1\n002,00,00\t1\n002,01,-1\t1\n#END\n", {}},
      {"beyond a record's fields",
       "#TUTORIAL EVENT INFO\n40000,01,00\t1\n002,40000,00\t1\n002,01,40000\t1\n002,01,00\t40000\n#END\n", {}},
      {"cut short or not numbers", "#TUTORIAL EVENT INFO\n002,01,00\n002;01;00\t1\nlesson\t1\n002,01\t1\n#END\n", {}},
      {"a line too long to be one",
       "#TUTORIAL EVENT INFO\n002,01,00\t1" + std::string(80, ' ') + "\n003,01,00\t2\n#END\n",
       {{3, 1, 0, 2}}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<TutorialEventRecord> read = Read(c.text);
    // Must stop the test on a mismatch: the loop runs to read.size() and would index past the end
    // of c.events if too many records came back.
    ASSERT_EQ(read.size(), c.events.size());
    for (size_t i = 0; i < read.size(); ++i) EXPECT_TRUE(Same(read[i], c.events[i])) << i;
  }
}

using tutorial_ChartEvents = play_test::ChartLoadTest;

// The tutorial chart as kzm-chartgen writes it: the chart loads with the
// events passed over, they read back from its file at the ticks and with
// the codes written, and join the loaded chart's events as callbacks.
TEST_F(tutorial_ChartEvents, TheGeneratedTutorialChartReadsBack) {
  synth::Content content;
  chartgen::ChartBlock block;
  std::string error;
  ASSERT_TRUE(synth::LoadContent(KZM_CONTENT_SOUND, &content, &error)) << error;
  ASSERT_TRUE(chartgen::LoadChartBlock(KZM_CHART_BLOCK, content, &block, &error)) << error;
  auto track = std::find_if(content.tracks.begin(), content.tracks.end(),
                            [&](const synth::TrackDesc &t) { return t.id == block.tutorialTrack; });
  // Checked before the iterator is dereferenced for BuildTutorialChart below.
  ASSERT_NE(track, content.tracks.end());
  chartgen::Chart chart;
  ASSERT_TRUE(chartgen::BuildTutorialChart(content, *track, 30, &chart, &error)) << error;
  std::string text = chartgen::ChartText(chart, "tutorial");
  ChartData data;
  ASSERT_TRUE(ParseQelData(&data, text.data(), text.size(), 0));
  std::string why;
  EXPECT_TRUE(chartgen::SameObjects(chart, data, &why)) << why;
  // The generated text reaches the file read by path below only through this call, so it has to
  // come first.
  std::unique_ptr<cNoteData> nd = LoadText(text);
  std::vector<TutorialEventRecord> read;
  ASSERT_TRUE(LoadTutorialEvents("/data/music/chart.qel", &read));
  ASSERT_EQ(read.size(), chart.events.size());
  // Two empty lists would pass every check below without comparing anything.
  ASSERT_FALSE(read.empty());
  for (size_t i = 0; i < read.size(); ++i) {
    // The parsed chart turns measure, beat and offset back into a tick, which must equal the one
    // the generator placed the event at.
    EXPECT_EQ(data.TickOfPosition(read[i].bar, read[i].beat, read[i].offset), chart.events[i].tick) << i;
    EXPECT_EQ(read[i].kind, chart.events[i].code) << i;
  }
  // The chart may already hold events of its own, so the growth is checked, not the total.
  size_t before = nd->events.size();
  AddTutorialEvents(nd.get(), read, nullptr);
  EXPECT_EQ(nd->events.size(), before + read.size());
  // Equality also shows that loading made no callbacks from the tutorial lines: any such event
  // would push the count above read.size().
  EXPECT_EQ(std::count_if(nd->events.begin(), nd->events.end(),
                          [](const NoteRecord &e) { return e.kind == kNoteKindWorkCallback; }),
            (std::ptrdiff_t)read.size());
  // Only the return value is checked here; read was already filled by the earlier load.
  EXPECT_FALSE(LoadTutorialEvents("/data/music/none.qel", &read));
}

}  // namespace
