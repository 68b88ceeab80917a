// Skill badges rendered into a package written at test time: one image per
// texture for the badge images and the level sprites, the engine on the
// recording device, the game's fonts in "/data". The device does not
// rasterise draws, so a badge's sprite is told by its draw line, the same
// line the renderer gives for that sprite alone, and its text by any other
// draw (the glyph strips).
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "fontset/fontset-fixture.h"
#include "gamedata-manager.h"
#include "gamehelper-player.h"
#include "gamehelper-skill-badges.h"
#include "gamehelper-skill.h"
#include "ngppack.h"
#include "tl2d-package-texture-renderer.h"
#include "tl2d-package.h"

namespace {

constexpr const char *kLevelSprites[] = {"skill_none", "skill_00", "skill_01", "skill_02", "skill_03",
                                         "skill_04",   "skill_05", "skill_06", "skill_07", "skill_08",
                                         "skill_09",   "skill_10", "skill_11", "skill_12"};

// The image inside a one-pixel margin of its texture, where a commit puts
// the picture's repeated edges.
ngppack::Texture ImageTexture(const std::string &name, uint16_t width, uint16_t height, uint32_t seed) {
  ngppack::Texture texture;
  texture.name = name + "-tex";
  texture.format = "argb8888";
  texture.mag_filter = texture.min_filter = "linear";
  texture.wrap_s = texture.wrap_t = "clamp";
  texture.width = static_cast<uint16_t>(width + 2);
  texture.height = static_cast<uint16_t>(height + 2);
  ngppack::Image image;
  image.name = name;
  const uint16_t rect[4] = {2, static_cast<uint16_t>(2 * width + 2), 2, static_cast<uint16_t>(2 * height + 2)};
  std::copy(rect, rect + 4, image.uvrect);
  std::copy(rect, rect + 4, image.imgrect);
  image.pixels.seed = seed;
  texture.images = {image};
  return texture;
}

class SkillBadgeTest : public ui_test::FontSetTest {
 protected:
  SkillBadgeTest() { ownsTree_ = true; }  // its packages go into the tree
  void SetUp() override {
    FontSetTest::SetUp();
    CreateAllGameData();
    ResetSkillNames();
  }
  void TearDown() override {
    DestroyAllGameData();
    FontSetTest::TearDown();
  }

  // Badge images 96 x 24; every level sprite unless left out, each of a
  // size of its own, so that no two draw alike.
  void LoadPackage(const std::vector<std::string> &badges, const std::set<std::string> &without = {}) {
    ngppack::Package package;
    package.name = "skill";
    package.textures = ngppack::TextureList{"none", {}};
    std::vector<ngppack::Texture> &textures = package.textures->textures;
    uint32_t seed = 1;
    for (const std::string &badge : badges) textures.push_back(ImageTexture(badge, 96, 24, seed++));
    uint16_t side = 4;
    for (const char *sprite : kLevelSprites) {
      side = static_cast<uint16_t>(side + 2);
      if (without.count(sprite) == 0) textures.push_back(ImageTexture(sprite, side, side, seed++));
    }
    ngppack::Set set;
    set.packages = {package};
    std::string error;
    ASSERT_TRUE(ngppack::WriteSet(set, root_ + "/graphics", true, &error)) << error;
    ASSERT_NE(TL2D::GetPackageSlotTable()->LoadByName(nullptr, "skill.ifs", 0, false), nullptr);
    for (const char *sprite : kLevelSprites) {
      if (without.count(sprite) != 0) continue;
      lines_.clear();
      TL2D::PackageTextureRenderer renderer;
      ASSERT_TRUE(renderer.Begin(badges.front().c_str(), sprite));
      spriteDraws_[FirstDraw()] = sprite;
    }
  }

  std::string FirstDraw() const {
    for (const std::string &line : lines_)
      if (line.rfind("Draw", 0) == 0) return line;
    return "";
  }
  // The sprite the last badge was drawn over, "" for none.
  std::string DrawnSprite() const {
    auto found = spriteDraws_.find(FirstDraw());
    return found != spriteDraws_.end() ? found->second : "";
  }
  // Any draw other than a sprite's: the glyph strips of the text.
  bool TextDrawn() const {
    return std::any_of(lines_.begin(), lines_.end(), [this](const std::string &line) {
      return line.rfind("Draw", 0) == 0 && spriteDraws_.count(line) == 0;
    });
  }
  int32_t Commits() const {
    return static_cast<int32_t>(std::count_if(lines_.begin(), lines_.end(), [](const std::string &line) {
      return line.rfind("GetRenderTargetData", 0) == 0;
    }));
  }

  std::map<std::string, std::string> spriteDraws_;
};

TEST_F(SkillBadgeTest, TheBadgeIsDrawnOverTheSpriteOfItsLevelAndText) {
  LoadPackage({"b00_skill"});
  ASSERT_EQ(spriteDraws_.size(), std::size(kLevelSprites));
  struct SpriteCase {
    int32_t level;
    const char *text;
    const char *sprite;
  };
  const SpriteCase cases[] = {
      {5, "abc", "skill_05"}, {12, "abc", "skill_12"}, {0, "abc", "skill_00"},   {13, "abc", "skill_00"},
      {-1, "abc", "skill_00"}, {0, "", "skill_none"},  {5, "", "skill_none"},    {7, nullptr, "skill_none"},
  };
  for (const SpriteCase &c : cases) {
    lines_.clear();
    EXPECT_TRUE(RenderSkillBadge("b00_skill", c.level, c.text)) << c.level;
    EXPECT_EQ(DrawnSprite(), c.sprite) << c.level << " " << (c.text ? c.text : "null");
    bool written = c.text != nullptr && c.text[0] != '\0';
    EXPECT_EQ(TextDrawn(), written) << c.level;
    EXPECT_EQ(Commits(), 1) << c.level;
  }
  EXPECT_EQ(TL2D::GetLiveRenderTargetCount(), 0);
}

TEST_F(SkillBadgeTest, ABadgeTextTakesTheEntrysNameAndTheSpriteOfTheEntrysLevel) {
  LoadPackage({"b00_skill", "b02_skill"});
  struct TextCase {
    int32_t kind, level, entry, variant;
    bool rendered;
    const char *sprite;
    bool written;
  };
  const TextCase cases[] = {
      {2, 5, 9, 0, true, "skill_09", true},     // the entry's level, not the one passed in
      {0, 5, 0, 1, true, "skill_none", false},  // entry 0 has no text
      {0, 3, 40, 0, true, "skill_none", false}, // outside the table: entry 0
      {0, 11, 13, 1, true, "skill_00", true},   // a special name stands at level 0
      {7, 4, 4, 0, true, "skill_04", true},     // an unknown kind draws badge 0
      {3, 4, 4, 0, false, "", false},           // no image "b03_skill" is loaded
  };
  for (const TextCase &c : cases) {
    lines_.clear();
    EXPECT_EQ(SetSkillBadgeText(c.kind, c.level, c.entry, c.variant), c.rendered) << c.kind << "/" << c.entry;
    EXPECT_EQ(DrawnSprite(), c.sprite) << c.kind << "/" << c.entry;
    EXPECT_EQ(TextDrawn(), c.written) << c.kind << "/" << c.entry;
  }
}

TEST_F(SkillBadgeTest, ThePlayersBadgeShowsTheirSkillName) {
  LoadPackage({"b00_skill"});
  GetPlayerInfoRecord()->skill_level = 4;
  GetPlayerInfoRecord()->skill_name_id = 9;
  lines_.clear();
  EXPECT_TRUE(SetPlayerSkillBadgeText(1));
  EXPECT_EQ(DrawnSprite(), "skill_09");
  EXPECT_TRUE(TextDrawn());
}

TEST_F(SkillBadgeTest, AMissingSpriteLeavesTheTextAlone) {
  LoadPackage({"b00_skill"}, {"skill_03"});
  lines_.clear();
  EXPECT_TRUE(RenderSkillBadge("b00_skill", 3, "abc"));
  EXPECT_EQ(DrawnSprite(), "");
  EXPECT_TRUE(TextDrawn());
  EXPECT_EQ(Commits(), 1);
}

// "b000skillf", "b000skills", ... "b014skills" for the 15 built-in entries.
std::vector<std::string> AllBadgeImages() {
  std::vector<std::string> badges;
  for (int32_t entry = 0; entry < GetSkillNameCount(); entry++)
    for (int32_t variant = 0; variant <= 1; variant++) badges.push_back(GetSkillBadgeSpriteName(entry, variant));
  return badges;
}

TEST_F(SkillBadgeTest, EveryEntryGetsBothBadges) {
  LoadPackage(AllBadgeImages());
  lines_.clear();
  EXPECT_TRUE(RenderAllSkillBadges());
  EXPECT_EQ(Commits(), 30);
}

TEST_F(SkillBadgeTest, OneMissingBadgeImageFailsTheWholeButNotTheOthers) {
  std::vector<std::string> badges = AllBadgeImages();
  ASSERT_EQ(badges.back(), "b014skills");
  badges.erase(badges.begin() + 3);  // "b001skills"
  LoadPackage(badges);
  lines_.clear();
  EXPECT_FALSE(RenderAllSkillBadges());
  EXPECT_EQ(Commits(), 29);  // the badges after the failed one are still drawn
  EXPECT_EQ(TL2D::GetLiveRenderTargetCount(), 0);
}

}  // namespace
