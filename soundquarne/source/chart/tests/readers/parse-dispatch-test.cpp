// The parse dispatch: which reader a format version reaches, what makes a
// chart unreadable, the oldest reader as the fallback, and re-parsing.
#include <gtest/gtest.h>

#include "chart-fixture.h"
#include "app-debug-trace.h"

namespace {

using chart_test::ChartText;
using chart_test::Parse;

TEST(ChartParseDispatch, FormatVersionSelectsTheReader) {
  struct Case {
    int version;
    bool ok;
    const char *lastMessage;  // of the reader that ran last
  } cases[] = {
      {12, false, "Pv10::errcheck"}, {11, true, "Pv10::success end"},
      {10, true, "Pv10::success end"}, {9, true, "Pv06::success end"},
      {6, true, "Pv06::success end"}, {5, true, "before"},
      {4, true, "before"}, {3, false, "before"},
  };
  for (const Case &c : cases) {
    ChartData data;
    // A marker is set before each parse, because the readers of versions 5 and 4 leave no message
    // and it must then still be there.
    SetLastMessage("before");
    EXPECT_EQ(Parse(&data, ChartText(c.version, "")), c.ok) << c.version;
    EXPECT_EQ(GetLastMessage(), c.lastMessage) << c.version;
    // The version is stored even when the parse fails, so a caller can tell which format was
    // turned down.
    EXPECT_EQ(data.formatVersion, c.version);
  }
}

TEST(ChartParseDispatch, BeatAndTempoAreRequired) {
  const std::string noBeat =
      "#FORMAT VERSION\n11\n#END\n#BPM INFO\n001,01,00\t120\t4\n#END\n"
      "#TRACK3\n001,01,00\t0\t0\n#END\n";
  const std::string noTempo = "#FORMAT VERSION\n11\n#END\n#BEAT INFO\n001,01,00\t4\t4\n#END\n";
  // One object serves all three parses, so entries left over from an earlier one would show in the
  // later checks.
  ChartData data;
  EXPECT_FALSE(Parse(&data, noTempo));
  EXPECT_FALSE(Parse(&data, noBeat));
  EXPECT_EQ(data.slots[2].notes.size(), 1u);  // read, but never timed
  EXPECT_TRUE(data.tabEffects.empty());
  EXPECT_FALSE(Parse(&data, "", 0));
}

// A text cut short still reads as far as it goes; the header of the
// section it ends in is kept, so a tool can tell it from a whole chart.
TEST(ChartParseDispatch, ASectionLeftOpenAtTheEndIsKept) {
  const std::string whole = ChartText(11, "#TRACK3\n001,01,00\t0\t0\n#END\n");
  ChartData data;
  ASSERT_TRUE(Parse(&data, whole));
  EXPECT_EQ(data.openSectionOffset, -1);
  // The last five characters are "#END\n", so the cut removes the closing line and leaves the
  // note's line whole.
  const std::string cut = whole.substr(0, whole.size() - 5);
  ASSERT_TRUE(Parse(&data, cut));
  EXPECT_EQ(data.slots[2].notes.size(), 1u);
  EXPECT_EQ(data.openSectionOffset, (int64_t)whole.find("#TRACK3"));
}

TEST(ChartParseDispatch, FallbackModeLeavesTheOldestReadersData) {
  const std::string noBeat =
      "#FORMAT VERSION\n11\n#END\n#BPM INFO\n001,01,00\t120\t4\n#END\n"
      "#TRACK3\n001,02,00\t0\t0\n#END\n#TRACK9\n001,01,00\t0\t0\n#END\n";
  ChartData data;
  // Mode -1 still reports failure, but the data left behind comes from the oldest reader, which
  // shows in its fixed 5 tab and 12 FX entries.
  EXPECT_FALSE(Parse(&data, noBeat, -1));
  EXPECT_EQ(data.tempos.size(), 1u);
  ASSERT_EQ(data.slots[2].notes.size(), 1u);
  EXPECT_EQ(data.slots[8].notes.size(), 0u);  // the oldest layout has no ninth track
  EXPECT_EQ(data.tabEffects.size(), 5u);
  EXPECT_EQ(data.fxEffects.size(), 12u);
}

TEST(ChartParseDispatch, OldestReaderMakesEmptyEffectEntries) {
  const std::string text = ChartText(11, "#TAB EFFECT INFO\n1,\t1.0,\t2.0,\t3.0,\t4.0\n#END\n");
  ChartData data;
  ASSERT_TRUE(ParseQelDataOldest(&data, text.data(), text.size()));
  ASSERT_EQ(data.tabEffects.size(), 5u);
  ASSERT_EQ(data.fxEffects.size(), 12u);
  // The text defines a tab effect of type 1, yet the entries stay zero: this reader makes the
  // fixed number of entries without reading the section.
  for (const TabEffect &e : data.tabEffects) {
    EXPECT_EQ(e.type, 0);
    EXPECT_EQ(e.group1[0], 0.0f);
  }
  for (const FxButtonEffect &e : data.fxEffects) EXPECT_EQ(e.typeA + e.typeB, 0);
}

TEST(ChartParseDispatch, SecondParseKeepsOnlyItsOwnEntries) {
  CQelFile chart;
  // A reference is needed here, since a copy would not receive the timelines built by the chart
  // below.
  ChartData &data = chart.GetData();
  ASSERT_TRUE(Parse(&data, ChartText(11, "#TRACK3\n001,01,00\t0\t0\n002,01,00\t0\t0\n#END\n"
                                         "#TAB EFFECT INFO\n3,\t1.0,\t2\n#END\n")));
  // The timelines are filled between the two parses so that the second one has something to clear;
  // stale ones would belong to the old notes.
  chart.BuildSampleTimelines();
  ASSERT_TRUE(Parse(&data, ChartText(11, "#TRACK4\n003,01,00\t0\t0\n#END\n")));
  EXPECT_TRUE(data.slots[2].notes.empty());
  ASSERT_EQ(data.slots[3].notes.size(), 1u);
  // Measure 3 starts after two measures of 192 ticks, so the note is at 384.
  EXPECT_EQ(data.slots[3].notes[0].pos.absoluteTick, 384u);
  EXPECT_TRUE(data.tabEffects.empty());
  EXPECT_TRUE(data.timelines.tempo.empty());
  EXPECT_EQ(data.beats.size(), 1u);
}

TEST(ChartParseDispatch, ReplacingSectionsDropEarlierEntries) {
  ChartData data;
  ASSERT_TRUE(Parse(&data, ChartText(11, "#TAB EFFECT INFO\n3,\t1.0,\t2\n#END\n"
                                         "#TAB EFFECT INFO\n1,\t1.0,\t2.0,\t3.0,\t4.0\n#END\n"
                                         "#TILT MODE INFO\n001,01,00\t1\n#END\n"
                                         "#TILT MODE INFO\n002,01,00\t2\n#END\n")));
  // The two sections behave differently when repeated: the later tab effects replace the earlier
  // ones, while the tilts add up to two entries.
  ASSERT_EQ(data.tabEffects.size(), 1u);
  EXPECT_EQ(data.tabEffects[0].type, 1);
  EXPECT_EQ(data.tilts.size(), 2u);
}

TEST(ChartLaneKinds, SlotsMapToKinds) {
  const int expected[] = {kQelLaneLaser,  kQelLaneFx,     kQelLaneButton, kQelLaneButton,
                          kQelLaneButton, kQelLaneButton, kQelLaneFx,     kQelLaneLaser,
                          kQelLaneLaser,  kQelLaneFx};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(GetTrackLaneKind(i), expected[i]) << i;
  // The indexes on either side of the valid range 0 to 9 give -1, which is no lane kind.
  EXPECT_EQ(GetTrackLaneKind(10), -1);
  EXPECT_EQ(GetTrackLaneKind(-1), -1);
}

}  // namespace
