// The jacket and appeal-card managers over a small music list and card
// list: which file a key shows, the dummies, masks and refused names, the
// thumbnails shown before a picture loads, and the display scales.
#include "texmanager/texture-managers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tl2d-fixture.h"
#include "tl2d-texture-loader-fixture.h"

namespace {

using ThreadedTextureLoader::AppealCardPicture;
using ThreadedTextureLoader::EncodeJacketKey;
using ThreadedTextureLoader::JacketMusicInfo;
using ThreadedTextureLoader::MakeJacketKey;
using ThreadedTextureLoader::TextureKey;

// Bit 2 of a region mask, value 4, hides a jacket from this region.
constexpr int32_t kMaskedRegion = 2;

// Music 5 "song" has difficulties 0..3; music 6 hides difficulty 0 in
// region 2; music 9 has no small jacket.
std::vector<JacketMusicInfo> g_music;
std::vector<AppealCardPicture> g_cards;

// Gives null for an unknown id. The pointer leads into g_music and lasts only until that list is
// refilled.
const JacketMusicInfo *FindMusic(int32_t id) {
  for (const JacketMusicInfo &music : g_music)
    if (music.musicId == id) return &music;
  return nullptr;
}
int32_t MusicCount() { return static_cast<int32_t>(g_music.size()); }
// at() throws on an index outside the list, so a wrong index fails the test and does not read
// stray memory.
const JacketMusicInfo *MusicAt(int32_t index) { return &g_music.at(static_cast<size_t>(index)); }
int32_t Region() { return kMaskedRegion; }
const AppealCardPicture *FindCard(int32_t id) {
  for (const AppealCardPicture &card : g_cards)
    if (card.cardId == id) return &card;
  return nullptr;
}
int32_t CardCount() { return static_cast<int32_t>(g_cards.size()); }
const AppealCardPicture *CardAt(int32_t index) { return &g_cards.at(static_cast<size_t>(index)); }

// Filled by position, so the order must follow the struct's members. SetUp hands over its address,
// hence the static lifetime.
const ThreadedTextureLoader::TextureManagerSources kSources = {
    FindMusic, MusicCount, MusicAt, Region, FindCard, CardCount, CardAt};

class TextureManagersTest : public tl2d_test::TextureLoaderTest {
 protected:
  void SetUp() override {
    tl2d_test::TextureLoaderTest::SetUp();
    // After the name comes a bit mask of difficulties, 0x0F for 0 to 3, then one region mask for
    // each difficulty.
    g_music = {{5, "song", 0x0F, {0, 0, 0, 0, 0}},
               {6, "masked", 0x01, {1 << kMaskedRegion, 0, 0, 0, 0}},
               {9, "nosmall", 0x01, {0, 0, 0, 0, 0}}};
    // The third name climbs out of the card folder and is there to be refused.
    g_cards = {{4001, "ap_4001"}, {4002, "ap_4002"}, {4003, "../ap_4001"}};
    ThreadedTextureLoader::SetTextureManagerSources(&kSources);
    for (const char *dummy : {"jk_dummy_b", "jk_dummy_s", "jk_dummy"})
      WritePng(std::string("/data/graphics/") + dummy + ".png", 16);
    // Files are numbered from 1, and there is none for difficulty 3, which would need number 4.
    for (int n = 1; n <= 3; n++)
      for (const char *suffix : {"_b", "_s", ""})
        WritePng("/data/music/0005_song/jk_0005_" + std::to_string(n) + suffix + ".png", 64);
    WritePng("/data/music/0009_nosmall/jk_0009_1.png", 64);
    // The widths differ so that a test can tell from a loaded texture which card it got.
    WritePng("/data/graphics/ap_card/ap_4001.png", 30);
    WritePng("/data/graphics/ap_card/ap_4002.png", 40);
    jackets = std::make_unique<ThreadedTextureLoader::CJacketTextureManagerImpl>();
    cards = std::make_unique<ThreadedTextureLoader::CAppealCardTextureManagerImpl>();
    jackets->SetClock(&Clock);
    cards->SetClock(&Clock);
  }
  void TearDown() override {
    // The managers go before the sources they were set up with are withdrawn.
    jackets.reset();
    cards.reset();
    ThreadedTextureLoader::SetTextureManagerSources(nullptr);
    tl2d_test::TextureLoaderTest::TearDown();
  }
  // Music 0 stands for no music, so its key leads to the dummy.
  TL2D::TextureRegion SmallDummyThumbnail() {
    return jackets->GetThumbnailInfo(EncodeJacketKey(0, 0, ThreadedTextureLoader::kJacketSmall));
  }

  std::unique_ptr<ThreadedTextureLoader::CJacketTextureManagerImpl> jackets;
  std::unique_ptr<ThreadedTextureLoader::CAppealCardTextureManagerImpl> cards;
};

// The file number is the difficulty plus one, and the kind picks the ending: 0 gives "_b", 1 gives
// "_s", 2 gives none. Kind 7 is treated like 2. A dummy keeps the ending of the kind asked for.
TEST_F(TextureManagersTest, JacketKeysNameTheirFileOrADummy) {
  struct Case {
    int32_t musicId, difficulty, kind;
    const char *path;
  } cases[] = {
      {5, 3, 2, "/data/music/0005_song/jk_0005_3.png"},  // no file 4: the file of 3
      {5, 0, 0, "/data/music/0005_song/jk_0005_1_b.png"},
      {5, 1, 1, "/data/music/0005_song/jk_0005_2_s.png"},
      {5, 0x80, 1, "/data/graphics/jk_dummy_s.png"},
      {0, 0, 0, "/data/graphics/jk_dummy_b.png"},
      {8, 0, 2, "/data/graphics/jk_dummy.png"},    // no such music
      {9, 0, 1, "/data/graphics/jk_dummy_s.png"},  // no such file
      {5, 0, 7, "/data/music/0005_song/jk_0005_1.png"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(jackets->GetPath(EncodeJacketKey(c.musicId, c.difficulty, c.kind)), c.path)
        << c.musicId << " " << c.difficulty << " " << c.kind;
}

TEST_F(TextureManagersTest, ALabelThatIsNotOnePlainNameShowsTheDummy) {
  for (const char *label : {"../song", "a/b", "a\\b", "so\x01ng", ""}) {
    tl2d_test::LogCapture log;
    // Changed in the list after the manager was built: GetPath looks the label up again on each
    // call.
    g_music[0].ascii = label;
    EXPECT_EQ(jackets->GetPath(EncodeJacketKey(5, 0, 2)), "/data/graphics/jk_dummy.png") << label;
    EXPECT_EQ(log.Count("Jacket label of mid=5 refused."), 1) << label;
  }
}

TEST_F(TextureManagersTest, OnlyKnownUnmaskedValidJacketsGetTheirOwnKey) {
  const TextureKey fallback = EncodeJacketKey(0, 0, 2);
  tl2d_test::LogCapture log;
  // An id of 9001, difficulty 5 and kind 3 are turned down without a warning, as the zero count
  // below checks.
  EXPECT_EQ(MakeJacketKey(9001, 0, 2, fallback), fallback);
  EXPECT_EQ(MakeJacketKey(5, 5, 2, fallback), fallback);
  EXPECT_EQ(MakeJacketKey(5, 0, 3, fallback), fallback);
  EXPECT_EQ(log.Count("Failed to get music info"), 0);
  // Asked for every frame, an unknown music is warned of once.
  for (int32_t frame = 0; frame < 3; frame++) EXPECT_EQ(MakeJacketKey(8, frame % 3, 2, fallback), fallback);
  EXPECT_EQ(log.Count("Failed to get music info mid=8."), 1);
  EXPECT_EQ(MakeJacketKey(5, 1, 2, fallback), EncodeJacketKey(5, 1, 2));
  for (int32_t kind = 0; kind < 3; kind++)
    EXPECT_EQ(MakeJacketKey(6, 0, kind, fallback), fallback) << kind;
  // Masks apply to one difficulty each: slot 0 of music 6 hides it here, slot 1 is 0, so
  // difficulty 1 keeps its own key.
  EXPECT_EQ(MakeJacketKey(6, 1, 2, fallback), EncodeJacketKey(6, 1, 2));
}

TEST_F(TextureManagersTest, AFreshJacketShowsItsScaledThumbnailUntilItsPictureLoads) {
  jackets->GenerateAtlas();
  TL2D::TextureRegion small = jackets->GetSmallJacket(5, 0);
  ASSERT_GE(small.textureId, TL2D::kGameTextureIdBase);
  // The thumbnail is 108 wide in an atlas 1024 wide. The display width is that of the whole atlas,
  // scaled so that the thumbnail's part comes out at the wanted size: 108 * 1024 / 108 = 1024.
  EXPECT_FLOAT_EQ(small.u1 - small.u0, 108.0f / 1024);
  EXPECT_EQ(small.displayWidth, 1024);
  TL2D::TextureRegion big = jackets->GetBigJacket(5, 0);
  EXPECT_EQ(big.textureId, small.textureId);
  // For the big jacket, 676 * 1024 / 108 = 6409.48, cut to 6409.
  EXPECT_EQ(big.displayWidth, 6409);
  // Masked, dummy or unknown: the small dummy's thumbnail.
  TL2D::TextureRegion dummy = SmallDummyThumbnail();
  ASSERT_GE(dummy.textureId, TL2D::kGameTextureIdBase);
  // Thumbnails can share one atlas texture, so the left edge u0 tells them apart where the texture
  // id would not.
  for (int32_t musicId : {6, 0, -3, 8})
    EXPECT_FLOAT_EQ(jackets->GetJacket(musicId, 0).u0, dummy.u0) << musicId;
  EXPECT_NE(small.u0, dummy.u0);
  for (uint64_t t = 1000; t < 1300; t += 10) {
    // Asking on every step also keeps the key wanted until it is due at 1300.
    now.store(t);
    EXPECT_EQ(jackets->GetBigJacket(5, 0).displayWidth, 6409) << t;
  }
  now.store(1300);
  jackets->GetBigJacket(5, 0);
  ASSERT_TRUE(WaitForPool());
  now.store(1310);
  TL2D::TextureRegion loaded = jackets->GetBigJacket(5, 0);
  EXPECT_NE(loaded.textureId, small.textureId);
  // The loaded picture fills its own texture, so the display size is the plain 676 although the
  // file is 64 wide.
  EXPECT_EQ(loaded.displayWidth, 676);
  EXPECT_EQ(loaded.displayHeight, 676);
}

TEST_F(TextureManagersTest, UnknownAndRefusedCardsShowCard4001) {
  tl2d_test::LogCapture log;
  EXPECT_EQ(cards->GetPath(4002), "/data/graphics/ap_card/ap_4002.png");
  EXPECT_EQ(cards->GetPath(4003), "/data/graphics/ap_card/ap_4001.png");
  EXPECT_EQ(log.Count("Card texture name of id=4003 refused."), 1);
  ThreadedTextureLoader::TextureAndInfo unknown = cards->GetCardTexture(9999);
  ASSERT_NE(unknown.texture, nullptr);
  // 30 is the width of card 4001's file; card 4002's would be 40.
  EXPECT_EQ(unknown.texture->GetLevelDesc().Width, 30u);
  TL2D::TextureRegion info = cards->GetCardInfo(9999);
  EXPECT_EQ(info.textureId, unknown.info.textureId);
  // Cards are shown at 150 x 192 whatever the size of their file.
  EXPECT_EQ(info.displayWidth, 150);
  EXPECT_EQ(info.displayHeight, 192);
  // Without a usable card 4001 there is nothing to load.
  g_cards[0].texture = "ap/4001";
  EXPECT_EQ(cards->GetPath(9999), "");
}

TEST_F(TextureManagersTest, CardThumbnailsAreScaledToTheCardSize) {
  cards->GenerateAtlas();
  TL2D::TextureRegion thumbnail = cards->GetCardInfo(4002);
  ASSERT_GE(thumbnail.textureId, TL2D::kGameTextureIdBase);
  // 76 of 1024 across, shown 150 wide: 150 * 1024 / 76 = 2021.05, cut to 2021.
  EXPECT_FLOAT_EQ(thumbnail.u1 - thumbnail.u0, 76.0f / 1024);
  EXPECT_EQ(thumbnail.displayWidth, 2021);
  EXPECT_EQ(thumbnail.displayHeight, 2048);
}

TEST_F(TextureManagersTest, ARegionOfNoWidthIsNotScaled) {
  // All zero, so u1 - u0 is 0 and cannot serve as a divisor; the sizes have to stay 0.
  TL2D::TextureRegion empty = {};
  TL2D::TextureRegion scaled = ThreadedTextureLoader::ScaleRegionTo(empty, 676, 676);
  EXPECT_EQ(scaled.displayWidth, 0);
  EXPECT_EQ(scaled.displayHeight, 0);
}

}  // namespace
