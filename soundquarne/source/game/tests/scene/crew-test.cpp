// The crew queries: crew 0 and the tutorial's music have none, and a
// crew's package is its record's second one where there is one.
#include <gtest/gtest.h>

#include <cstring>

#include "gamehelper-crews.h"
#include "play-crew.h"
#include "play-work.h"

namespace {

// Checks the crew lookups from two sides: null answers where no crew applies, then each id from 1
// up to kCrewCount against its own level record.
TEST(scene_Crew, NoCrewNoNames) {
  EXPECT_EQ(GetCrewRarityFrame(0), nullptr);
  EXPECT_EQ(GetCrewIconName(0, 0), nullptr);
  EXPECT_EQ(GetCrewLevelPackagePath(0), nullptr);
  // The scene work is shared, so its music id is put back below; EXPECT carries on after a
  // failure, so the restore is still reached.
  int32_t music = GetGameSceneWork()->musicId;
  GetGameSceneWork()->musicId = kTutorialMusicId;
  EXPECT_EQ(GetPlayerCrewPackagePath(), nullptr);
  EXPECT_EQ(GetCrewIconName(), nullptr);
  EXPECT_FALSE(HasCrewSecondPackage());
  GetGameSceneWork()->musicId = music;
}

TEST(scene_Crew, SecondPackageFirst) {
  bool second = false, firstOnly = false;
  for (int32_t crew = 1; crew < kCrewCount; ++crew) {
    const CrewLevelInfo *record = GetCrewLevelInfo(crew, kCrewOwnedLevel);
    if (!record) {
      EXPECT_EQ(GetCrewLevelPackagePath(crew), nullptr) << crew;
      continue;
    }
    const char *path = GetCrewLevelPackagePath(crew);
    ASSERT_NE(path, nullptr) << crew;
    // An empty package_b, told by its first character, means package_a is expected.
    if (record->package_b[0]) {
      EXPECT_STREQ(path, record->package_b) << crew;
      second = true;
    } else {
      EXPECT_STREQ(path, record->package_a) << crew;
      firstOnly = true;
    }
    EXPECT_STREQ(GetCrewIconName(crew, kCrewOwnedLevel), record->icon) << crew;
  }
  // Fails when no id had a record, since the loop would then have compared no path.
  EXPECT_TRUE(second || firstOnly);
}

}  // namespace
