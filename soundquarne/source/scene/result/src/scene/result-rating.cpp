// The rating display on the main layer ("force_usr"): the class emblem,
// the value after the play in two texts and the star level; and the change
// the grade reveal plays for it on layer 24: a value gain, a star level up
// with its star flash, or a class up with the emblems before and after and
// a counter that runs until it settles on the new value. Without the
// rating event nothing of it shows.
#include <cstdio>

#include "app-numbers.h"
#include "gamehelper-events.h"
#include "gamehelper-zemtra.h"
#include "result-scene.h"
#include "tl2d-graphic-utility.h"
#include "tl2d-layer.h"
#include "tlsound-ctrl.h"
#include "ui-fontset.h"
#include "ui-kazari-font.h"

namespace {

// Package 190 is also in kResultPackages, so the load thread has asked for it before any emblem is
// attached from it.
constexpr int32_t kRatingPackage = 190, kRatingChangeLayer = 24, kRatingSystemBank = 3;
constexpr int32_t kRatingTextPriority = 66, kRatingGainPriority = 34, kScouterPriority = 31;
constexpr int32_t kChangeRestPriority = 145, kForceStarClips = 4, kScouterTop = 10000;
constexpr int32_t kClassUpSound = 183, kStarUpSound = 184, kValueUpSound = 185;

// The caller owns the returned text and gives it its words afterwards, since it is set up with an
// empty string. ReleaseRatingDisplay deletes those kept in the members.
CULKazariFont *MakeRatingText(FontSetHandle *font, TL2D::CLayer *layer, const char *path, int32_t priority) {
  static const float kWhite[4] = {1, 1, 1, 1};
  auto *text = new CULKazariFont();
  text->SetupWithFontSet(font, priority, "", 0, 0, kWhite, false, 0, 0, 0, 0);
  text->SetLayer(layer);
  text->SetPlaceholderPath(path);
  return text;
}

void PlayRatingSound(int32_t sound) { TLSoundLib2017::CtrlSound::Get().PlayVoice(kRatingSystemBank, sound, false); }

}  // namespace

// CreditPlay asks this too and sets kForceUnchanged when it is false, which makes StepRatingChange
// pass at once.
bool CResultScene::IsRatingShown() { return IsEventActive("ZEMTRA_ENABLE"); }

// Reads ratingBefore_ and ratingAfter_, so CreditPlay must have run first. The emblem starts at
// the class before the play, while the value texts show the new value from the start.
void CResultScene::BuildRatingDisplay() {
  TL2D::CLayer *main = layers_.GetLayer(0);
  if (!main) return;
  if (!IsRatingShown()) {
    GraphicUtility::SetMovieClipVisible(main, "force_usr", false);
    return;
  }
  ratingFont_ = std::make_unique<FontSetHandle>();
  CreateFontSet(ratingFont_.get(), 512, 1024, 1024);
  SetFontFace(ratingFont_.get(), 0, "Digital", 0);
  ShowForceEmblem(ratingBefore_.klass);
  int32_t value = ratingAfter_.value, gain = ratingAfter_.value - ratingBefore_.value;
  ratingTexts_[0] = MakeRatingText(ratingFont_.get(), main, "force_usr/force_1100_usr", kRatingTextPriority);
  // Values are kept in hundredths and split over two texts: 1205 gives "12" here and "05" below,
  // where %02d keeps the leading zero.
  ratingTexts_[0]->SetText("[sz:38][c:FFFFFF]%2d", value / 100);
  ratingTexts_[1] = MakeRatingText(ratingFont_.get(), main, "force_usr/force_0011_usr", kRatingTextPriority);
  ratingTexts_[1]->SetText("[sz:31][c:FFFFFF]%02d", value % 100);
  TL2D::CLayer *change = layers_.GetLayer(kRatingChangeLayer);
  // Without the change layer the two gain texts stay null, so every loop over ratingTexts_ has to
  // test its entries.
  if (!change) return;
  ratingTexts_[2] = MakeRatingText(ratingFont_.get(), change, "force_add_1100_usr", kRatingGainPriority);
  // The gain is split the same way: from 1234 to 1250 it is 16, shown as " 0" and "16".
  ratingTexts_[2]->SetText("[sz:29][c:e5ff55]%2d", gain / 100);
  ratingTexts_[3] = MakeRatingText(ratingFont_.get(), change, "force_add_0011_usr", kRatingGainPriority);
  ratingTexts_[3]->SetText("[sz:23][c:e5ff55]%02d", gain % 100);
}

// Shows the emblem of the given class in the main display. A class without an emblem name attaches
// nothing, but the cover clip is hidden either way.
void CResultScene::ShowForceEmblem(int32_t klass) {
  TL2D::CLayer *main = layers_.GetLayer(0);
  if (const char *emblem = GetPlayDateEmblemName(klass))
    GraphicUtility::AttachPackageMovieToClipChecked(main, "force_usr", kRatingPackage, emblem);
  GraphicUtility::SetMovieClipVisible(main, "force_usr/force_cover_usr", false);
}

// OnLoaded calls this with the stars before the play; a star up or a class up calls it again with
// the new ones.
void CResultScene::SetForceStars(int32_t stars) {
  TL2D::CLayer *main = layers_.GetLayer(0);
  for (int32_t i = 0; i < kForceStarClips; ++i) {
    char clip[48];
    std::snprintf(clip, sizeof clip, "force_usr/%s", GetForceStarName(i));
    GraphicUtility::SetMovieClipVisible(main, clip, IsResultForceStarShown(i, stars));
  }
}

// True once the change has played far enough for the reveal to go on.
bool CResultScene::StepRatingChange() {
  // Step 2 of StateFuncGradeReveal calls this each frame until it returns true. An unchanged
  // rating or a missing layer returns true at once, so the reveal cannot wait on an animation that
  // never plays.
  TL2D::CLayer *change = layers_.GetLayer(kRatingChangeLayer);
  if (forceChange_ == kForceUnchanged || !change) return true;
  // Sounds, clip changes and the restart belong to the step's first frame only; repeated each
  // frame, they would keep the layer at its start.
  bool first = states_.GetFramesInStep() == 0;
  if (first) {
    change->SetVisible(true);
    GraphicUtility::RestartLayer(change);
  }
  if (forceChange_ == kForceClassUp) return StepClassUp(change, first);
  if (first && forceChange_ == kForceStarUp) {
    PlayRatingSound(kStarUpSound);
    for (int32_t i = 0; i < kForceStarClips; ++i) {
      char clip[32];
      std::snprintf(clip, sizeof clip, "star_flash_0%d_usr", i + 1);
      // One flash clip is shown and the rest are hidden. The level wraps at four: 3 stars light
      // star_flash_04_usr, 4 stars give index 0 and light star_flash_01_usr.
      GraphicUtility::SetMovieClipVisible(change, clip, i == ratingAfter_.stars % kForceStarClips);
    }
    SetForceStars(ratingAfter_.stars);
  } else if (first) {
    PlayRatingSound(kValueUpSound);
  }
  // Value gains and star ups share this wait. A class up has already returned through StepClassUp,
  // so it keeps its priority and ends on the layer's last frame instead.
  if (!change->IsPastLabel("loop")) return false;
  change->SetPriority(kChangeRestPriority);
  return true;
}

bool CResultScene::StepClassUp(TL2D::CLayer *change, bool first) {
  if (first) {
    if (const char *before = GetClassEmblemName(ratingBefore_.klass))
      GraphicUtility::AttachPackageMovieToClipChecked(change, "emblem_befor_usr", kRatingPackage, before);
    if (const char *after = GetClassEmblemName(ratingAfter_.klass))
      GraphicUtility::AttachPackageMovieToClipChecked(change, "emblem_after_usr", kRatingPackage, after);
    // The counter is made only for a class up and uses the font set from BuildRatingDisplay, which
    // must therefore have been created by now.
    scouter_ = MakeRatingText(ratingFont_.get(), change, "crass_up_scouter_usr/scouter_usr", kScouterPriority);
    PlayRatingSound(kClassUpSound);
  }
  // The counter runs at random, renewed every second frame, until the
  // layer reaches its full mark.
  if (change->IsPastLabel("100per")) scouterValue_ = ratingAfter_.value;
  else if (states_.GetFramesInStep() % 2 == 0) scouterValue_ = RandomInt(kScouterTop + 1);
  // The counter is in hundredths as well, so 1234 reads 12.34.
  if (scouter_) scouter_->SetText("[sz:29][c:ffffff:fac52e:feffa8:fdff51]%2.2f", scouterValue_ / 100.0);
  // The main display keeps the old emblem and stars until the animation reaches "out".
  // newClassShown_ makes the swap happen once, though the label stays passed on later frames.
  if (!newClassShown_ && change->IsPastLabel("out")) {
    newClassShown_ = true;
    ShowForceEmblem(ratingAfter_.klass);
    SetForceStars(ratingAfter_.stars);
  }
  return change->IsAtLastFrame();
}

void CResultScene::RefreshRatingTexts() {
  for (CULKazariFont *text : ratingTexts_)
    if (text) text->Refresh();
  if (scouter_) scouter_->Refresh();
}

void CResultScene::DrawRatingTexts() {
  for (CULKazariFont *text : ratingTexts_)
    if (text) text->Draw();
  if (scouter_) scouter_->Draw();
}

// Runs from both OnDetachScene and the destructor, so the pointers are cleared to make a second
// call do nothing. The texts go before the font set they were set up with.
void CResultScene::ReleaseRatingDisplay() {
  for (CULKazariFont *&text : ratingTexts_) {
    delete text;
    text = nullptr;
  }
  delete scouter_;
  scouter_ = nullptr;
  ratingFont_.reset();
}
