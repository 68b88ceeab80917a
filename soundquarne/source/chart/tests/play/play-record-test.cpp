// The play request record: its layout, what the set-up keeps and clears,
// and how the play reads its gauge options.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>

#include "chart-play-record.h"

namespace {

// The set-up leaves some fields as they are, so a record that was never cleared would hand
// indeterminate values to the checks.
PlayMusicRecord ZeroRecord() {
  PlayMusicRecord r;
  std::memset(&r, 0, sizeof r);
  return r;
}

TEST(ChartPlayRecord, LayoutIsTheStartRecords) {
  // The offsets are fixed because the record is shared as raw bytes: two paths of 256 bytes put
  // musicId at 512, and extraValue fills the last 580 - 572 = 8 bytes. Adding or reordering a
  // field shifts the ones behind it and fails here.
  EXPECT_EQ(sizeof(PlayMusicRecord), 580u);
  EXPECT_EQ(offsetof(PlayMusicRecord, chartPath), 256u);
  EXPECT_EQ(offsetof(PlayMusicRecord, musicId), 512u);
  EXPECT_EQ(offsetof(PlayMusicRecord, counted), 524u);
  EXPECT_EQ(offsetof(PlayMusicRecord, playMode), 528u);
  EXPECT_EQ(offsetof(PlayMusicRecord, courseGaugeLevel), 536u);
  EXPECT_EQ(offsetof(PlayMusicRecord, excessive), 540u);
  EXPECT_EQ(offsetof(PlayMusicRecord, blastiveLevel), 548u);
  EXPECT_EQ(offsetof(PlayMusicRecord, reservedFlagA), 552u);
  EXPECT_EQ(offsetof(PlayMusicRecord, permissive), 556u);
  EXPECT_EQ(offsetof(PlayMusicRecord, selectionId), 560u);
  EXPECT_EQ(offsetof(PlayMusicRecord, alternateBlastiveLevel), 564u);
  EXPECT_EQ(offsetof(PlayMusicRecord, generatedMusic), 568u);
  EXPECT_EQ(offsetof(PlayMusicRecord, extraValue), 572u);
}

TEST(ChartPlayRecord, SetupKeepsCourseFieldsAndResetsOptions) {
  PlayMusicRecord r = ZeroRecord();
  // The fields start with values other than zero, so that a kept field and a cleared one can be
  // told apart after the call.
  r.permissive = true;
  r.selectionId = 9;
  r.alternateBlastiveLevel = 4;
  r.extraValue = {77, true};
  r.blastiveLevel = 6;
  r.excessive = 1;
  r.noteOptionHigh = r.generatedMusic = true;
  SetupPlayMusicRecord(&r, 1234, "/data/sound/x.wav", "/data/music/1234_x/1234_x_3e.qel", 2, 2,
                       true, 3, 1, 5);
  EXPECT_STREQ(r.soundPath, "/data/sound/x.wav");
  EXPECT_STREQ(r.chartPath, "/data/music/1234_x/1234_x_3e.qel");
  EXPECT_EQ(r.musicId, 1234);
  EXPECT_EQ(r.stage, 2);
  EXPECT_EQ(r.courseGaugeLevel, 5);
  EXPECT_TRUE(r.permissive);
  EXPECT_EQ(r.selectionId, 9);
  EXPECT_EQ(r.alternateBlastiveLevel, 4);
  EXPECT_TRUE(r.extraValue.present);
  EXPECT_EQ(r.blastiveLevel, 0);
  EXPECT_EQ(r.excessive, 0);
  EXPECT_FALSE(r.noteOptionHigh || r.generatedMusic);
}

TEST(ChartPlayRecord, OverlongPathIsLeftEmpty) {
  PlayMusicRecord r = ZeroRecord();
  // A path field holds 256 bytes with its terminator, so 12 + 243 = 255 characters just fit and
  // 256 do not. A path that is too long is not cut, since a shortened one could name another file.
  std::string longPath = "/data/music/" + std::string(244, 'a');  // 256 characters
  std::string fits = "/data/music/" + std::string(243, 'a');      // 255
  SetupPlayMusicRecord(&r, 1, fits.c_str(), longPath.c_str(), 0, 0, false, 0, 0, 0);
  EXPECT_EQ(std::string(r.soundPath), fits);
  EXPECT_STREQ(r.chartPath, "");
}

TEST(ChartPlayRecord, GaugeFromTheOptions) {
  // The rows fix which option wins. A selection replaces the blastive level with the alternate
  // one, so 7 is ignored when the alternate is 0, and 10 gives kGaugeBlastiveFirst + 10 - 1. A
  // blastive level beats permissive, and permissive beats excessive. Modes 5 and -1 ignore the
  // excessive option.
  struct Case {
    const char *name;
    int32_t playMode, excessive, blastive, selection, alternate;
    bool permissive;
    bool hard;
    int32_t mode;
  } cases[] = {
      {"mode 4, excessive", 4, 1, 0, 0, 0, false, true, kGaugeExcessive},
      {"mode 5", 5, 1, 0, 0, 0, false, false, kGaugeEffective},
      {"mode -1", -1, 1, 0, 0, 0, false, false, kGaugeEffective},
      {"selection, alternate 0", 0, 0, 7, 3, 0, false, true, kGaugeEffective},
      {"selection, alternate 10", 0, 0, 0, 3, 10, false, true, kGaugeBlastiveFirst + 9},
      {"blastive 1", 1, 1, 1, 0, 0, true, true, kGaugeBlastiveFirst},
      {"permissive", 2, 1, 0, 0, 0, true, true, kGaugePermissive},
      {"course mode", 3, 0, 0, 0, 0, false, true, kGaugePermissive},
      {"nothing", 0, 0, 0, 0, 0, false, false, kGaugeEffective},
  };
  for (const Case &c : cases) {
    PlayMusicRecord r = ZeroRecord();
    r.playMode = c.playMode;
    r.excessive = c.excessive;
    r.blastiveLevel = c.blastive;
    r.selectionId = c.selection;
    r.alternateBlastiveLevel = c.alternate;
    r.permissive = c.permissive;
    r.courseGaugeLevel = 4;
    PlayGauge g = ResolvePlayGauge(r);
    EXPECT_EQ(g.hard, c.hard) << c.name;
    EXPECT_EQ(g.mode, c.mode) << c.name;
    // The level is compared for the permissive gauge alone; the other modes make no promise about
    // it here.
    if (c.mode == kGaugePermissive) {
      EXPECT_EQ(g.level, 4) << c.name;
    }
  }
}

}  // namespace
