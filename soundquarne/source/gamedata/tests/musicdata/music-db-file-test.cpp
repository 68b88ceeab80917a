// The music database over the platform's file system: the music file under
// "/data/others", and the sound paths that depend on which files exist.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "gamedata-manager.h"
#include "store/store-fixture.h"

namespace gamedata_test {
namespace {

// Runs the music database against files placed below a test root, which the code addresses by
// absolute paths such as "/data/others". The cases go from no file at all, through a file of two
// songs loaded while the game data objects are created, to sound paths chosen by which files
// exist.
class MusicDbFileTest : public StoreTest {};

// Song 3 has the later date and so sets the latest one. Song 4 is older and asks for demo_pri -2,
// which is reported as 0 once loaded.
const char kMusicFile[] =
    "<mdb><music id=\"3\"><info><ascii __type=\"str\">three</ascii>"
    "<version __type=\"u8\">5</version><is_fixed __type=\"u8\">1</is_fixed>"
    "<distribution_date __type=\"u32\">20190301</distribution_date></info>"
    "<difficulty><novice><difnum __type=\"u8\">2</difnum><limited __type=\"u8\">3</limited>"
    "</novice></difficulty></music>"
    "<music id=\"4\"><info><ascii __type=\"str\">four</ascii>"
    "<distribution_date __type=\"u32\">20180101</distribution_date><demo_pri __type=\"s8\">-2</demo_pri>"
    "</info><difficulty><novice><difnum __type=\"u8\">2</difnum><limited __type=\"u8\">3</limited>"
    "</novice></difficulty></music></mdb>";

TEST_F(MusicDbFileTest, MissingFileLeavesAnEmptyList) {
  CMusicInfoGameData db;
  EXPECT_FALSE(db.LoadMusicDb());
  EXPECT_EQ(db.GetMusicCount(), 0);
  EXPECT_EQ(db.FindMusic(3), nullptr);
}

TEST_F(MusicDbFileTest, FileLoadsThroughTheObjectTable) {
  std::filesystem::create_directories(root_ + "/data/others");
  ASSERT_TRUE(PutFile("/data/others/music_db.xml", kMusicFile));
  // The file must be in place before this call, which fills the list without a separate
  // LoadMusicDb.
  CreateAllGameData();
  CMusicInfoGameData *db = GetMusicInfo();
  ASSERT_EQ(db->GetMusicCount(), 2);
  EXPECT_EQ(db->GetLatestDate(), 20190301u);
  EXPECT_TRUE(db->FindMusic(3)->IsLatestMusic());
  EXPECT_FALSE(db->FindMusic(4)->IsLatestMusic());
  EXPECT_EQ(db->FindMusic(4)->GetDemoPriority(), 0);  // neither latest nor new
  db->SetVolume(3, 200);
  EXPECT_EQ(db->FindMusic(3)->volume, 64);
  DestroyAllGameData();
}

TEST_F(MusicDbFileTest, SoundPathsTakeTheFirstFileThatExists) {
  MusicInfoData r;
  InitMusicInfoData(&r);
  r.music_id = 7;
  std::strcpy(r.ascii, "song");
  // None exists: the last candidate, without the difficulty.
  EXPECT_STREQ(GetSoundFilePath(&r, 2), "/data/music/0007_song/0007_song.q7w");
  EXPECT_STREQ(GetPreviewSoundFilePath(&r, 2), "/data/music/0007_song/0007_song_pre.q7w");
  std::filesystem::create_directories(root_ + "/data/music/0007_song");
  ASSERT_TRUE(PutFile("/data/music/0007_song/0007_song_3e.q7w", "x"));
  ASSERT_TRUE(PutFile("/data/music/0007_song/0007_song_pre.t8v", "x"));
  EXPECT_STREQ(GetSoundFilePath(&r, 2), "/data/music/0007_song/0007_song_3e.q7w");
  // Difficulty 0 has no file of its own here, so the plain name comes back although that file does
  // not exist either.
  EXPECT_STREQ(GetSoundFilePath(&r, 9), "/data/music/0007_song/0007_song.q7w");  // taken as 0
  EXPECT_STREQ(GetPreviewSoundFilePath(&r, 2), "/data/music/0007_song/0007_song_pre.t8v");
}

}  // namespace
}  // namespace gamedata_test
