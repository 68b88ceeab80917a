// The record decoder: chips, long notes and events into their lists, the
// counters, the chip sound kinds and the two closeness warnings.
#include "notedata/note-fixture.h"

namespace play_test {
namespace {

using data_NoteDecode = NoteDataTest;

// Feeds single text records to cNoteData and checks the lists, counters and log lines that result.
// SimpleMap sets the chart version and tempo first, then BeginTrack selects the track whose rules
// apply to the records that follow. Most table cases start with a new cNoteData, so counters and
// the previous note do not carry over. The closeness warnings are looked up in the log by their
// exact text, so these two constants must match what the decoder writes.
constexpr const char *kLongNear = "前のロングノーツが近いなー";
constexpr const char *kChipNear = "前のショートノーツが近いよ";

TEST_F(data_NoteDecode, ChipAfterALongNoteWarnsWithinEightTicks) {
  // The long note covers 40 to 100. A chip at 108 is 8 ticks after its end and warns; one at 109
  // is 9 ticks after and does not.
  struct Case {
    const char *chip;
    bool warns;
  } cases[] = {{"108 0 0 0", true}, {"109 0 0 0", false}};
  for (const Case &k : cases) {
    SCOPED_TRACE(k.chip);
    core_->reset_logged();
    nd_ = std::make_unique<cNoteData>();
    SimpleMap(10, 120);
    nd_->BeginTrack(kTrackBtA);
    nd_->NoteDecodeCheckShort(&nd_->bt[0], "40 60 1 0", true, 0);  // ends at 100
    nd_->NoteDecodeCheckShort(&nd_->bt[0], k.chip, true, 0);
    nd_->AddEventText("0 0 0 0");  // a marker line after both
    log_warning("NoteDecode", "marker");
    // Once the marker has arrived, so has any warning logged before it. Without the wait, the
    // count of 0 in the quiet case could pass merely because the log was late.
    ASSERT_TRUE(core_->wait_logged("marker"));
    EXPECT_EQ(LoggedCount(kLongNear), k.warns ? 1 : 0);
  }
}

TEST_F(data_NoteDecode, LongNoteAfterAChipWarnsWithinNineTicks) {
  // Here 9 ticks still warn, one more than for a chip after a long note: from the chip at 100, 109
  // warns and 110 does not.
  struct Case {
    const char *longNote;
    bool warns;
  } cases[] = {{"109 60 1 0", true}, {"110 60 1 0", false}};
  for (const Case &k : cases) {
    SCOPED_TRACE(k.longNote);
    core_->reset_logged();
    nd_ = std::make_unique<cNoteData>();
    SimpleMap(10, 120);
    nd_->BeginTrack(kTrackBtA);
    nd_->NoteDecodeCheckShort(&nd_->bt[0], "100 0 0 0", true, 0);
    nd_->NoteDecodeCheckShort(&nd_->bt[0], k.longNote, true, 0);
    log_warning("NoteDecode", "marker");
    ASSERT_TRUE(core_->wait_logged("marker"));
    EXPECT_EQ(LoggedCount(kChipNear), k.warns ? 1 : 0);
  }
}

// At 120 a long tick is 7.5 play ticks; a count above 3 loses 2.
TEST_F(data_NoteDecode, LongTickCounts) {
  // 38 ticks hold 5 whole steps of 7.5, less 2 makes 3; 23 hold 3 and lose none; 30 hold 4 and
  // drop to 2, fewer than the shorter note. 75 hold 10, leaving 8.
  struct Case {
    int length;
    int count;
  } cases[] = {{38, 3}, {23, 3}, {30, 2}, {7, 0}, {75, 8}};
  SimpleMap(10, 120);
  nd_->BeginTrack(kTrackBtA + 1);
  int total = 0, tick = 0;
  for (const Case &k : cases) {
    SCOPED_TRACE(k.length);
    // Starts 1000 ticks apart keep the notes from overlapping while all of them share one list and
    // one set of counters.
    tick += 1000;
    std::string text = std::to_string(tick) + " " + std::to_string(k.length) + " 1 3";
    nd_->NoteDecodeCheckShort(&nd_->bt[1], text.c_str(), true, -1.5);
    const NoteRecord &r = nd_->bt[1].back();
    EXPECT_EQ(r.count, k.count);
    EXPECT_EQ(r.length, k.length);
    EXPECT_EQ(r.kind, 3);  // a long note keeps its effect number
    EXPECT_EQ(r.correction, -1.5);
    total += k.count;
  }
  EXPECT_EQ(nd_->longTickCount, total);
  // A long note adds its ticks to the object count and nothing extra for the note itself.
  EXPECT_EQ(nd_->objectCount, total);
  EXPECT_EQ(nd_->lastObjectTick, tick + 75);
}

TEST_F(data_NoteDecode, ChipSoundsAndEvents) {
  // For events the third number becomes the count and the fourth the kind, and a negative tick is
  // accepted. A fourth field that is no number gives kind 0, but the record is kept.
  struct Case {
    int version;
    int track;
    const char *text;
    bool counted;
    int kind;
    int count;
  } cases[] = {
      {10, kTrackBtA, "10 0 0 5", true, 2005, 1},   // a chip sound from version 10
      {10, kTrackFxLeft, "10 0 0 255", true, 0, 1}, // 255 is no sound
      {9, kTrackBtA, "10 0 0 5", true, 0, 1},
      {10, kTrackEvents, "10 0 7 -13", false, -13, 7},
      {10, kTrackEvents, "-20 0 3 -99", false, -99, 3},
      {10, kTrackEvents, "10 0 0 unknown", false, 0, 0},
  };
  for (const Case &k : cases) {
    SCOPED_TRACE(k.text);
    nd_ = std::make_unique<cNoteData>();
    SimpleMap(k.version, 120);
    nd_->BeginTrack(k.track);
    // Each case decodes into the events list whatever its track, so the differences come from the
    // version, the track and the counted flag.
    nd_->NoteDecodeCheckShort(&nd_->events, k.text, k.counted, 0);
    ASSERT_EQ(nd_->events.size(), 1u);
    EXPECT_EQ(nd_->events[0].kind, k.kind);
    EXPECT_EQ(nd_->events[0].count, k.count);
    EXPECT_EQ(nd_->chipCount, k.counted ? 1 : 0);
  }
}

TEST_F(data_NoteDecode, TextsThatAreNoRecords) {
  SimpleMap(10, 120);
  nd_->BeginTrack(kTrackBtA);
  // Refused are an empty text, one that does not begin with a number, even by a leading space, one
  // with only three fields, and one whose second field is no number.
  for (const char *text : {"", "x 0 0 0", "#END", " 10 0 0 0", "10 0 0", "10 a 0 0"})
    nd_->NoteDecodeCheckShort(&nd_->bt[0], text, true, 0);
  EXPECT_TRUE(nd_->bt[0].empty());
  EXPECT_EQ(nd_->objectCount, 0);
}

TEST_F(data_NoteDecode, EventTextsAlwaysGoToTheEvents) {
  SimpleMap(10, 120);
  nd_->BeginTrack(kTrackFxLeft);
  EXPECT_EQ(nd_->AddEventText("0 0 0 1"), 1);
  nd_->AddMeasureLine(600, 2);
  ASSERT_EQ(nd_->events.size(), 2u);
  EXPECT_EQ(nd_->events[0].kind, kNoteKindMusicStart);
  EXPECT_EQ(nd_->events[1].tick, 4);
  EXPECT_EQ(nd_->events[1].kind, kNoteKindMeasureLine);
  EXPECT_EQ(nd_->events[1].count, 2);
  EXPECT_EQ(nd_->chipCount, 0);
}

TEST_F(data_NoteDecode, EventsSortAndMeasureLinesMoveOut) {
  SimpleMap(10, 120);
  nd_->AddEventText("50 0 0 1");
  nd_->AddMeasureLine(700, 2);
  nd_->AddEventText("5 0 0 -13");
  nd_->AddMeasureLine(600, 1);
  nd_->AddMeasureLine(800, 3);
  nd_->SortEvents();
  ASSERT_EQ(nd_->events.size(), 5u);
  for (size_t i = 1; i < nd_->events.size(); ++i) EXPECT_LE(nd_->events[i - 1].tick, nd_->events[i].tick);
  // The lanes write positions; a line not further on than the one before is dropped.
  double positions[] = {1, 2, 2, 5, 5};
  // Positions are set after sorting, because the drop rule compares lines in sorted order. The
  // three lines come first and get 1, 2 and 2, so the one with count 3 is dropped. The two events
  // share position 5 and both stay.
  for (size_t i = 0; i < 5; ++i) nd_->events[i].position = positions[i];
  EXPECT_EQ(nd_->ExtractMeasureLines(), 2);
  ASSERT_EQ(nd_->events.size(), 2u);
  EXPECT_EQ(nd_->measureLines[0].count, 1);
  EXPECT_EQ(nd_->measureLines[1].count, 2);
}

}  // namespace
}  // namespace play_test
