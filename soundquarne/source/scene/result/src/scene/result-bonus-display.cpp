// The plates hold their own layers from the pool; their captions are
// decorated texts on the plate's "bonus_text_usr". A plate waits 60
// frames and 10 more for each plate before it, then slides in from the
// right and fades in.
#include "result-bonus-display.h"

#include <cstdio>

#include "device-input.h"
#include "tl2d-clip-placement.h"
#include "tl2d-graphic-utility.h"
#include "tl2d-layer.h"
#include "tl2d-movie-clip.h"
#include "ui-kazari-font.h"

namespace {

constexpr int32_t kPlatePackage = 41, kPlatePriority = 65, kCaptionPriority = 64;
// The part of the remaining distance covered per update: a gap of 100 shrinks to 70, then 49, then
// 34.3.
constexpr float kScrollFollow = 0.3f;
const char *const kAmountClips[4] = {"bonus_1_usr", "bonus_2_usr", "bonus_3_usr", "bonus_4_usr"};

bool ReadBonusBox(const TL2D::CLayerBase *host, const char *path, BonusBox *out) {
  TL2D::CMovieClip *clip = host && path ? TL2D::CreateMovieClip(host, path) : nullptr;
  // The caller's box is left untouched on failure, which ReadBox relies on to keep its earlier
  // values.
  if (!clip) return false;
  TL2D::IntRect rect = {};
  GraphicUtility::GetClipRect(&rect, clip);
  *out = {rect.x, rect.y, rect.width, rect.height};
  return true;
}

}  // namespace

// The plate is written at the very end, so a failed build leaves the slot empty and nothing to
// free.
bool CResultBonusDisplay::BuildPlate(const BonusPlate &plate, Plate *out) {
  TL2D::CLayer *layer = nullptr;
  if (!GraphicUtility::CreateLayerByPackageId(&layer, kPlatePackage, "b_bonus_fuda", kPlatePriority, 1, false))
    return false;
  bool blocks = plate.unit == kBonusUnitBlocks;
  if (blocks) GraphicUtility::SetMovieClipTexture(layer, "bonus_tani_usr", "bonus_blc");
  int32_t digits[4];
  BonusAmountDigits(plate.amount, digits);
  for (int32_t i = 0; i < 4; ++i) {
    char name[24];
    std::snprintf(name, sizeof name, "%s%d", blocks ? "bonus_blc_" : "bonus_pc_", digits[i] < 0 ? 0 : digits[i]);
    // A negative digit marks an unused place. Its clip is hidden, and the name built above with a
    // 0 is not used.
    GraphicUtility::SetMovieClipTextureOrHide(layer, kAmountClips[i], digits[i] < 0 ? nullptr : name);
  }
  // Opacity 0 keeps the plate unseen, although its layer is visible, until Slide gives it a pose.
  layer->SetMultiplyColorPercent(0, 1.0f, 1.0f, 1.0f);
  layer->SetPlaySpeed(0);
  layer->SetVisible(true);
  CULKazariFont *text = new CULKazariFont();
  SetupPlainKazariFont(text, kCaptionPriority);
  text->SetLayer(layer);
  text->SetPlaceholderPath("bonus_text_usr");
  text->SetText("[sz:18][c:5b5b5b]%s", plate.caption);
  *out = {layer, text};
  return true;
}

void CResultBonusDisplay::SetPlates(const BonusPlate *plates, int32_t count) {
  Release();
  // count_ moves on only after a success, so a failed plate leaves no gap. Every entry below
  // count_ therefore has a layer and a text, and the loops of this class use them untested.
  for (int32_t i = 0; i < count && count_ < kBonusListEntries; ++i)
    if (BuildPlate(plates[i], &plates_[count_])) ++count_;
  sliding_ = false;
}

void CResultBonusDisplay::StartSlideIn(const TL2D::CLayerBase *host, const char *boxPath, const char *scrollPath) {
  // The host and both paths are kept as pointers and read again in every Slide, so they must
  // outlive the slide.
  host_ = host;
  boxPath_ = boxPath;
  scrollPath_ = scrollPath;
  frames_ = 0;
  ReadBox();
  sliding_ = true;
}

// The scroll box once the plates do not fit the bonus box; the last box
// read stays while the page hides its placeholders.
void CResultBonusDisplay::ReadBox() {
  // Both boxes start from the last one read, so a failed read cannot bring in an empty box.
  BonusBox box = box_, scroll = box_;
  bool read = ReadBonusBox(host_, boxPath_, &box);
  // Without a scroll box the bonus box stands in for it. If the bonus box itself cannot be read,
  // box_ stays as it is.
  if (!ReadBonusBox(host_, scrollPath_, &scroll)) scroll = box;
  if (read) box_ = ChooseBonusBox(count_, box, scroll);
}

void CResultBonusDisplay::Slide() {
  ReadBox();
  // The same rectangle cuts the layer and its caption, since the text is drawn separately and
  // would otherwise show outside the box.
  TL2D::IntRect cut = {box_.x, box_.y, box_.width, box_.height};
  for (int32_t i = 0; i < count_; ++i) {
    BonusPlatePose pose = BonusSlidePose(i, frames_, box_, shown_);
    plates_[i].layer->SetPosition(pose.x, pose.y);
    plates_[i].layer->SetMultiplyColorPercent(pose.opacity, 1.0f, 1.0f, 1.0f);
    plates_[i].layer->SetRect(&cut);
    plates_[i].text->clipOn = true;
    plates_[i].text->clip[0] = cut.x;
    plates_[i].text->clip[1] = cut.y;
    plates_[i].text->clip[2] = cut.width;
    plates_[i].text->clip[3] = cut.height;
  }
  // The count runs on after the plates have arrived. Slide must keep running then too, because it
  // is what applies the scroll to the positions.
  ++frames_;
}

bool CResultBonusDisplay::Update() {
  if (sliding_) Slide();
  // Computed after Slide, so that the limit matches the box just read.
  float maximum = (float)MaxBonusScroll(count_, box_);
  target_ += (float)(GetKnobDelta(kKnobEither, 0, false) * kBonusPlateHeight);
  // Clamping on every update also pulls the target back when the limit shrinks or no plates are
  // left.
  target_ = target_ < 0 ? 0 : target_ > maximum ? maximum : target_;
  shown_ += (target_ - shown_) * kScrollFollow;
  for (int32_t i = 0; i < count_; ++i) plates_[i].text->Refresh();
  return IsActive();
}

void CResultBonusDisplay::Draw() {
  for (int32_t i = 0; i < count_; ++i) plates_[i].text->Draw();
}

void CResultBonusDisplay::SetVisible(bool visible) {
  CMenuComponentBase::SetVisible(visible);
  for (int32_t i = 0; i < count_; ++i) {
    plates_[i].layer->SetVisible(visible);
    plates_[i].text->SetVisible(visible);
  }
}

// May be called repeatedly: count_ is 0 afterwards, so a second call passes over the loop.
// SetPlates relies on this and on starting again from slot 0.
void CResultBonusDisplay::Release() {
  for (int32_t i = 0; i < count_; ++i) {
    plates_[i].layer->SetPlaySpeed(0);
    plates_[i].layer->SetVisible(false);
    plates_[i].layer->Destroy();
    delete plates_[i].text;
    plates_[i] = {};
  }
  count_ = 0;
  sliding_ = false;
}

TL2D::CLayer *CResultBonusDisplay::GetPlateLayer(int32_t index) const {
  return index >= 0 && index < count_ ? plates_[index].layer : nullptr;
}
