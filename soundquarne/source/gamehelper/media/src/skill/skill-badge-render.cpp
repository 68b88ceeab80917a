// Skill badges through the package texture renderer. The text goes into
// the renderer's draw group through a font set made for the one badge and
// dropped after it, so no badge glyph stays cached.
#include <algorithm>

#include "gamehelper-player.h"
#include "gamehelper-skill-badges.h"
#include "gamehelper-skill.h"
#include "tl2d-engine.h"
#include "tl2d-package-texture-renderer.h"
#include "ui-fontset.h"

namespace {

constexpr int32_t kBadgeSetCapacity = 256;
constexpr int32_t kBadgeChipWidth = 1024, kBadgeChipHeight = 512;
constexpr const char *kBadgeFace = "DFMincho-UB";
constexpr uint32_t kBadgeCharset = 128;
constexpr float kBadgeTextX = 60, kBadgeTextY = 12;
constexpr int32_t kBadgeTextPriority = 100;
constexpr int32_t kHighestBadgeLevel = 12;
constexpr float kBadgeWhite[4] = {1, 1, 1, 1};
constexpr float kBadgeNoAdd[4] = {0, 0, 0, 0};

// The target keeps its alpha, so the glyphs blend theirs in separately.
void DrawBadgeText(const char *text) {
  FontSetHandle set;
  CreateFontSet(&set, kBadgeSetCapacity, kBadgeChipWidth, kBadgeChipHeight);
  SetFontFace(&set, 0, kBadgeFace, kBadgeCharset);
  SetFontSetRenderGroup(&set, TL2D::kPackageTextureRenderGroup);
  SetFontSeparateAlpha(true);
  DrawFontSetText(&set, kBadgeTextX, kBadgeTextY, kBadgeTextPriority, text, nullptr, 1, 1, kBadgeWhite,
                  kBadgeNoAdd, 0, kAnchorStart, kAnchorStart);
  TL2D::DrawGroup(TL2D::kPackageTextureRenderGroup);
  SetFontSeparateAlpha(false);
}

}  // namespace

bool RenderSkillBadge(const char *textureName, int32_t level, const char *text) {
  bool hasText = text != nullptr && text[0] != '\0';
  int32_t spriteLevel = hasText && level <= kHighestBadgeLevel ? level : 0;
  TL2D::PackageTextureRenderer renderer;
  if (!renderer.Begin(textureName, GetSkillLevelSpriteName(spriteLevel, hasText))) return false;
  if (hasText) DrawBadgeText(text);
  return renderer.Commit();
}

// The text is built first: it turns the level into the entry's own.
bool SetSkillBadgeText(int32_t kind, int32_t level, int32_t entry, int32_t variant) {
  const char *text = BuildSkillBadgeText(entry, variant, &level);
  return RenderSkillBadge(GetSkillBadgeName(kind), level, text);
}

bool SetPlayerSkillBadgeText(int32_t variant) {
  return SetSkillBadgeText(0, GetPlayerSkillLevel(), GetPlayerSkillNameId(), variant);
}

bool RenderAllSkillBadges() {
  bool all = true;
  int32_t count = std::min<int32_t>(GetSkillNameCount(), kSkillNameEntries);
  for (int32_t entry = 0; entry < count; entry++)
    for (int32_t variant = 0; variant <= 1; variant++) {
      int32_t level = GetSkillName(entry)->level;
      const char *text = BuildSkillBadgeText(entry, variant, &level);
      all = RenderSkillBadge(GetSkillBadgeSpriteName(entry, variant), level, text) && all;
    }
  return all;
}
