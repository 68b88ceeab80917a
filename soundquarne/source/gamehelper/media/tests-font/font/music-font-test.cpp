// The music font preload over two musics: their texts become chips once,
// and a second preload does nothing until the set is released.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "fontset/fontset-fixture.h"
#include "gamedata-manager.h"
#include "gamehelper-music-font.h"

namespace {

// Preloads the texts of two musics into the music font set and checks that this happens once,
// whether in one call or in steps. SetUp adds musics 5 and 6 and then clears the log, so the tests
// can count finished preloads by their "TextureUsage = " lines. Missing parses a text against the
// shared set and tells whether chips were lacking. Releasing the set is what allows another
// preload to run.
class MusicFontTest : public ui_test::FontSetTest {
 protected:
  void SetUp() override {
    FontSetTest::SetUp();
    CreateAllGameData();
    for (int32_t id : {5, 6}) {
      MusicInfoData r;
      InitMusicInfoData(&r);
      r.music_id = id;
      r.version = 4;
      r.level[0] = r.level[1] = 5;
      std::snprintf(r.title_name, sizeof r.title_name, "Title %d", id);
      std::snprintf(r.title_escaped, sizeof r.title_escaped, "Title %d", id);
      std::snprintf(r.artist_name, sizeof r.artist_name, "Artist %d", id);
      GetMusicInfo()->AddMusic(r);
    }
    core_.reset_logged();
  }
  void TearDown() override {
    ReleaseMusicFontSet();
    DestroyAllGameData();
    FontSetTest::TearDown();
  }
  int Logged(const std::string &text) {
    std::string log = core_.logged();
    int n = 0;
    for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) n++;
    return n;
  }
  // True when the text still lacked chips.
  static bool Missing(const char *text) {
    RECT box;
    bool missing = false;
    ParseFontSetText(GetMusicFontSet(), text, &box, &missing);
    return missing;
  }
};

// The style of one of the three preloaded sizes. It goes before the letters so that Missing looks
// for them in this style.
constexpr const char *kSize22 = "[c:FF545754][dsc:33666666:88666666][ds:2][sz:22]";

TEST_F(MusicFontTest, EveryMusicTextIsParsedOnceForAllPreloads) {
  MusicFontUtility::PreloadAllCharacters();
  EXPECT_EQ(Logged("TextureUsage = "), 1);
  EXPECT_EQ(Logged("MusicFontUtility::PreloadAllCharacters"), 1);
  // Takes the title of one music and the artist of the other, so leaving out either music or
  // either field would show.
  EXPECT_FALSE(Missing((std::string(kSize22) + "Title 6Artist 5").c_str()));
  EXPECT_TRUE(Missing((std::string(kSize22) + "Zq").c_str()));
  // Counted after the "Zq" check, since parsing that text adds chips of its own.
  int64_t chips = GetFontSetChipUsage(GetMusicFontSet());
  EXPECT_GT(chips, 0);
  MusicFontUtility::PreloadAllCharacters();
  EXPECT_EQ(Logged("TextureUsage = "), 1);
  EXPECT_EQ(GetFontSetChipUsage(GetMusicFontSet()), chips);
}

TEST_F(MusicFontTest, ReleasingTheSetLetsTheNextPreloadRunAgain) {
  MusicFontUtility::PreloadAllCharacters();
  ReleaseMusicFontSet();
  // Fetching the handle does not build the set; only a preload does.
  EXPECT_EQ(GetMusicFontSet()->set, nullptr);
  MusicFontUtility::PreloadAllCharacters();
  EXPECT_EQ(Logged("TextureUsage = "), 2);
  EXPECT_NE(GetMusicFontSet()->set, nullptr);
}

// Two musics at three sizes: the set, then six shares, then the end. A
// release in the middle starts the steps again from the set.
TEST_F(MusicFontTest, APreloadInStepsMakesTheSameSetAsOneCall) {
  MusicFontUtility::PreloadAllCharacters();
  const int64_t whole = GetFontSetChipUsage(GetMusicFontSet());
  ReleaseMusicFontSet();
  EXPECT_FALSE(MusicFontUtility::PreloadCharactersStep());
  // The second step has already done the first share. The release below throws it away, so the
  // count must start over at the set.
  EXPECT_FALSE(MusicFontUtility::PreloadCharactersStep());
  ReleaseMusicFontSet();
  // Starts at 1 because the last call, which returns true, ends the loop without being counted.
  int steps = 1;
  while (!MusicFontUtility::PreloadCharactersStep()) ++steps;
  EXPECT_EQ(steps, 1 + 2 * 3 + 1);
  // One report from the whole preload and one from the finished steps; the abandoned run wrote
  // none.
  EXPECT_EQ(Logged("TextureUsage = "), 2);
  EXPECT_EQ(GetFontSetChipUsage(GetMusicFontSet()), whole);
  EXPECT_FALSE(Missing((std::string(kSize22) + "Title 6Artist 5").c_str()));
  EXPECT_TRUE(MusicFontUtility::PreloadCharactersStep());
  MusicFontUtility::PreloadAllCharacters();
  EXPECT_EQ(Logged("TextureUsage = "), 2);
}

}  // namespace
