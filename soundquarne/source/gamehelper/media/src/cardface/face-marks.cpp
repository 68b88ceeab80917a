// The faces' layer, pictures and marks: the face layer itself, the card
// illustration, the player's appeal card and title icon, the skill rank,
// the name, the licensors and the year mark.
#include <cmath>
#include <cstdio>

#include "cardface/face-elements.h"
#include "gamehelper-appeal-frame.h"
#include "gamehelper-card-face.h"
#include "gamehelper-skill.h"
#include "tl2d-graphic-utility.h"
#include "tl2d-movie-clip.h"
#include "tl2d-number-clips.h"

namespace {

// Creates the face layer and fills it with the pictures and marks that are not tied to a chart.
// CreateFaceLayer comes first, since the setters write into its layer and return when it is null;
// AddFaceIllustration needs only the card. Some marks just change a placeholder's texture, while
// others read its placement and put a separate layer or sprite on the same spot. Those separate
// pictures are stored in the CardFace, which ReleaseCardFaceLayers empties, and they join
// kFaceDrawGroup so that the face's draw pass includes them.
constexpr int32_t kTitleIconPriority = 91;
constexpr int32_t kCardImagePriority = 92;
constexpr int32_t kCardImageEffect = (int32_t)0x80000001u;  // bits 31 and 0
constexpr int32_t kAlignCentre = 3;
constexpr int32_t kLicensorBits[4] = {2, 4, 8, 16};
constexpr const char *kLicensorTextures[4] = {"c_vesk", "c_internet", "c_exit", "c_mixi"};
constexpr const char *kLicensorClips[2] = {"c_02", "c_03"};

// What a placeholder clip says of where its picture goes.
struct ClipPlacement {
  float rotation = 0, scale_x = 1, scale_y = 1;
  int32_t x = 0, y = 0;
};

bool read_placement(CardFace *face, const char *path, ClipPlacement *out) {
  const TL2D::CMovieClip *clip = TL2D::CreateMovieClip(face->face_layer, path);
  if (!clip) return false;
  float x = 0, y = 0;
  clip->GetPosition(&x, &y);
  out->rotation = clip->GetRotation();
  clip->GetScale(&out->scale_x, &out->scale_y);
  // Rounds to the nearest whole pixel, halves away from zero: 10.5 becomes 11 and -10.5 becomes
  // -11, where a plain cast would cut both towards zero.
  out->x = (int32_t)std::lround(x);
  out->y = (int32_t)std::lround(y);
  return true;
}

void place_picture(TL2D::CLayerBase *layer, const ClipPlacement &at, int32_t effect) {
  // Effect 0 leaves the layer's effect kind as it was created; the skill rank relies on this.
  if (effect) layer->SetEffectKind(effect);
  layer->SetSubPriority(kFaceDrawGroup);
  layer->SetAlign(kAlignCentre, kAlignCentre);
  layer->SetRotation(at.rotation);
  layer->SetScale(at.scale_x, at.scale_y);
  layer->SetPosition(at.x, at.y);
  layer->MarkTransformChanged(false);
  layer->SetVisible(true);
}

}  // namespace

int32_t FramePackageOfVersion(int32_t version) { return version == 5 ? 172 : version == 4 ? 171 : 170; }

bool CreateFaceLayer(CardFace *face, const char *layout) {
  // The package must already be loaded by LoadCardFacePackages; without it no layer is made and
  // the composition has nothing to fill.
  if (!face->face_package ||
      !GraphicUtility::CreateLayerFromPackage(&face->face_layer, face->face_package, layout, kFaceLayerPriority, 0,
                                              true) ||
      !face->face_layer) {
    // A null layer is what the setters test, so after a failure they all return early.
    face->face_layer = nullptr;
    return false;
  }
  face->face_layer->SetSubPriority(kFaceDrawGroup);
  face->face_layer->SetPosition(0, 0);
  face->face_layer->SetFrame(0, true, false);
  face->face_layer->SetVisible(true);
  return true;
}

void AddFaceIllustration(CardFace *face, const GenesisCardDefinition *card) {
  // A sprite that is already there is kept. Making a second one would overwrite the pointer, and
  // the first could no longer be released.
  if (!card || face->card_sprite) return;
  face->card_sprite = TL2D::CreateSprite(TL2D::GetSpritePools(), card->texture, kFaceIllustPriority);
  if (!face->card_sprite) return;
  face->card_sprite->SetSubPriority(kFaceDrawGroup);
  face->card_sprite->SetVisible(true);
  face->card_sprite->SetPosition(0, 0);
  // The offset is a signed value in the record's unsigned form.
  float bright = (float)(int16_t)GetGenesisCardBrightness(card) / 100.0f;
  // The same amount is added to the three colour channels. A stored 65516 reads as -20 and gives
  // -0.2, which darkens the picture; 25 gives 0.25.
  face->card_sprite->SetAddColor(0, bright, bright, bright);
}

void SetCardImage(CardFace *face, int32_t title_icon_id) {
  if (!face->face_layer) return;
  ClipPlacement at;
  // The placeholder only marks the spot: its placement is read, then it is hidden, and both
  // pictures below are put where it was.
  bool placed = read_placement(face, "card_usr", &at);
  HideFaceClip(face, "card_usr");
  if (!placed) return;
  // An id of 0 or less skips the title icon, but the appeal card is still made.
  if (title_icon_id > 0 && CreatePlayerTitleIconLayer(&face->title_icon_layer, kTitleIconPriority,
                                                      (uint32_t)title_icon_id))
    place_picture(face->title_icon_layer, at, kCardImageEffect);
  TL2D::BitmapInfo info = GraphicUtility::MakeRegionBitmapInfo(face->appeal_texture.info, "appeal_card");
  face->appeal_sprite = TL2D::CreateSpriteFromBitmapInfo(TL2D::GetSpritePools(), &info, kCardImagePriority);
  if (face->appeal_sprite) place_picture(face->appeal_sprite, at, kCardImageEffect);
}

void SetSkillRankClips(CardFace *face, int32_t skill_level) {
  if (!face->face_layer) return;
  // Set before the level is tested, so level 0 still shows the badge, just without a rank picture.
  // The 4 is the number that LoadCardFacePackages passes to SetSkillBadgeText as kBadgeKind; the
  // two belong together.
  GraphicUtility::SetMovieClipTexture(face->face_layer, "rank_usr", GetSkillBadgeName(4));
  int32_t level = NormalizeSkillLevel(skill_level);
  ClipPlacement at;
  if (level == 0 || !read_placement(face, "rank_usr", &at)) return;
  if (!GraphicUtility::CreateLayerByPackageId(&face->skill_rank_layer, kSkillRankPackage,
                                              GetSkillLevelSpriteName(level, true), kCardImagePriority, 0, true) ||
      !face->skill_rank_layer) {
    face->skill_rank_layer = nullptr;
    return;
  }
  place_picture(face->skill_rank_layer, at, 0);
  face->skill_rank_layer->SetFrame(0, true, false);
}

void SetPlayerNameClips(CardFace *face, const char *name, const TL2D::Color &colour) {
  static const char *const kNameClips[GraphicUtility::kCharacterClipCount] = {
      "name01_usr", "name02_usr", "name03_usr", "name04_usr", "name05_usr", "name06_usr", "name07_usr", "name08_usr"};
  if (face->face_layer) GraphicUtility::SetCharacterClips(face->face_layer, kNameClips, name ? name : "", 2, colour);
}

void SetLicensorClips(CardFace *face, const GenesisCardDefinition *card) {
  if (!face->face_layer) return;
  int32_t shown = 0;
  for (int32_t i = 0; i < 4 && shown < 2; ++i) {
    if (!card || !(card->copyright & kLicensorBits[i])) continue;
    GraphicUtility::SetMovieClipTexture(face->face_layer, kLicensorClips[shown], kLicensorTextures[i]);
    GraphicUtility::SetMovieClipVisible(face->face_layer, kLicensorClips[shown], true);
    ++shown;
  }
  // Clips left over are hidden, which is both of them without a card.
  for (; shown < 2; ++shown) HideFaceClip(face, kLicensorClips[shown]);
}

void SetYearMarkClips(CardFace *face, int32_t year, int32_t package_id) {
  static const char *const kDigitClips[4] = {"c_01/suji_1000", "c_01/suji_0100", "c_01/suji_0010",
                                             "c_01/suji_0001"};
  if (!face->face_layer) return;
  TL2D::CLayer *layer = face->face_layer;
  // Attached first, because the digit clips addressed below lie under c_01.
  GraphicUtility::AttachPackageMovieToClip(layer, "c_01", package_id, "c_dorvel");
  if (year > kHighestCardYear) year = kHighestCardYear;
  // With the year held within 0 to 9999, four digits are enough and no remainder is negative,
  // which would name a texture such as c_suji_-1.
  if (year < 0) year = 0;
  int32_t divisor = 1000;
  for (const char *clip : kDigitClips) {
    char digit[16];
    // Each turn takes one digit from the left: 2024 gives 2, 0, 2 and 4 with the divisors 1000,
    // 100, 10 and 1.
    std::snprintf(digit, sizeof digit, "c_suji_%d", (int)(year / divisor % 10));
    GraphicUtility::SetMovieClipTexture(layer, clip, digit);
    divisor /= 10;
  }
  GraphicUtility::SetMovieClipTexture(layer, "c_01/dorvel", "c_dorvel_am");
  HideFaceClip(face, "logo");
}

void SetCharacterIllust(CardFace *face) {
  if (!face->face_layer) return;
  TL2D::CMovieClip *clip = TL2D::CreateMovieClip(face->face_layer, "chara_clip_usr/chara_usr");
  if (!clip) return;
  clip->SetTexture("chara_illust");
  clip->SetRect(25, 570, 640, 450);
}
