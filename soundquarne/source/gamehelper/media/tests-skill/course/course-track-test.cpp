// The play request of the selected course's tracks over three musics of
// the music database and one course written into its season's first slot.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "gamedata-manager.h"
#include "gamehelper-course-track.h"
#include "gamehelper-play-mode.h"
#include "gamehelper-skill.h"
#include "kzm-test-core.h"

namespace {

constexpr int32_t kSeason = 2, kCourseId = 5;

class CourseTrackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CreateAllGameData();
    for (int32_t id : {101, 102, 103}) {
      MusicInfoData music;
      InitMusicInfoData(&music);
      music.music_id = id;
      std::snprintf(music.ascii, sizeof music.ascii, "m%d", id);
      GetMusicInfo()->AddMusic(music);
    }
    SkillCourseDefinition *course = GetSkillAnalyzerCourseData()->GetCourse(kSeason, 0);
    ASSERT_NE(course, nullptr);
    InitSkillCourseDefinition(course);
    course->seasonId = kSeason;
    course->courseId = kCourseId;
    course->courseType = 0;
    course->matchingAssist = 1;
    course->tracks[0] = {101, 2};
    course->tracks[1] = {102, 3};
    course->tracks[2] = {103, 4};
    SetPlayMode(3);
    SetPlayStyle(1);
  }
  void TearDown() override { DestroyAllGameData(); }

  kzm_test::booted_core core_;
};

TEST_F(CourseTrackTest, EachTrackBecomesACountedStageOnThePermissiveGauge) {
  SelectSkillCourse(kCourseId, kSeason);
  ASSERT_NE(GetSelectedSkillCourse(), nullptr);
  struct TrackCase {
    int32_t track, music, difficulty, stage;
    const char *chart;
  };
  const TrackCase cases[] = {
      {0, 101, 2, 0, "/data/music/0101_m101/0101_m101_3e.qel"},
      {1, 102, 3, 1, "/data/music/0102_m102/0102_m102_4i.qel"},
      {2, 103, 4, 2, "/data/music/0103_m103/0103_m103_5m.qel"},
      {3, 101, 2, 0, "/data/music/0101_m101/0101_m101_3e.qel"},  // outside 0..2: the first
      {-1, 101, 2, 0, "/data/music/0101_m101/0101_m101_3e.qel"},
  };
  for (const TrackCase &c : cases) {
    const char *chart = PrepareCourseTrack(c.track);
    ASSERT_NE(chart, nullptr) << c.track;
    EXPECT_STREQ(chart, c.chart) << c.track;
    const PlayMusicRecord &record = *GetCourseTrackPlayRecord();
    EXPECT_EQ(chart, record.chartPath);
    const MusicInfoData *music = GetMusicInfo()->FindMusic(c.music);
    EXPECT_STREQ(record.soundPath, GetSoundFilePath(music, c.difficulty)) << c.track;
    EXPECT_EQ(record.musicId, c.music);
    EXPECT_EQ(record.difficulty, c.difficulty);
    EXPECT_EQ(record.stage, c.stage);
    EXPECT_TRUE(record.counted);
    EXPECT_EQ(record.playMode, 3);
    EXPECT_EQ(record.subMode, 1);
    EXPECT_EQ(record.courseGaugeLevel, 1);
    EXPECT_TRUE(record.permissive);
    PlayGauge gauge = ResolvePlayGauge(record);
    EXPECT_TRUE(gauge.hard);
    EXPECT_EQ(gauge.mode, kGaugePermissive);
  }
}

TEST_F(CourseTrackTest, NoCourseOrAMusicOutsideTheDatabaseGivesNoRequest) {
  EXPECT_EQ(PrepareCourseTrack(0), nullptr);  // nothing selected
  SelectSkillCourse(kCourseId, kSeason);
  ASSERT_NE(PrepareCourseTrack(1), nullptr);
  GetSelectedSkillCourse()->tracks[2].musicId = 4444;
  EXPECT_EQ(PrepareCourseTrack(2), nullptr);
  EXPECT_EQ(GetCourseTrackPlayRecord()->musicId, 102);  // the last request stays
  EXPECT_EQ(GetCourseTrackPlayRecord()->stage, 1);
}

}  // namespace
