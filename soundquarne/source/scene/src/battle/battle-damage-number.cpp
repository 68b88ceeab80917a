// A damage number's three states: waiting its delay, flying until its
// layer passes "end_number_anime", and landed with its digits shown until
// the layer ends. Leading zeros are hidden; the ones digit always shows.
#include "scene-battle-damage-number.h"

#include <string>

#include "tl2d-graphic-utility.h"
#include "tlsound-ctrl.h"

namespace {

// Plays one hit as a number flying across the screen, driven by calling Step once a frame until it
// returns false. Step creates the layer through Fly, hands the finished hit to its caller through
// Land, then waits for the movie's end. The caller owns the BattleHit, which every call clears
// first.
constexpr int32_t kDamageBank = 3, kPlayerHitVoice = 153, kEnemyHitVoice = 105;
constexpr int32_t kDamageDigits = 4;
constexpr char kDamageNumberLandedLabel[] = "end_number_anime";

const char *DamageMovie(int32_t side) { return side == 0 ? "damage_mini" : "attack_mini"; }

}  // namespace

CBattleDamageNumber::CBattleDamageNumber(int32_t side, bool critical, int32_t damage, int32_t x, int32_t y,
                                         int32_t priority, int32_t delay)
    : side_(side), damage_(damage), x_(x), y_(y), priority_(priority), delay_(delay), critical_(critical) {}

void CBattleDamageNumber::Release() {
  if (layer_ != nullptr) layer_->Destroy();
  layer_ = nullptr;
}

// On failure Release clears layer_ again, so Step ends the number by returning false with no layer
// left behind.
bool CBattleDamageNumber::Fly() {
  if (!GraphicUtility::CreateLayerByPackageId(&layer_, kBattleDamagePackage, DamageMovie(side_), priority_, 0, true)) {
    Release();
    return false;
  }
  layer_->SetAlign(3, 3);
  layer_->SetPosition(x_, y_);
  GraphicUtility::SetMovieClipVisible(layer_, "critical_usr", critical_);
  TLSoundLib2017::CtrlSound::Get().PlayVoice(kDamageBank, side_ == 0 ? kPlayerHitVoice : kEnemyHitVoice, false);
  return true;
}

void CBattleDamageNumber::Land(BattleHit *hit) {
  layer_->SetFrameLabel(kDamageNumberLandedLabel, true, true);
  ShowBattleNumber(layer_, std::string(DamageMovie(side_)) + "_", kDamageDigits, damage_, "hp_enemy_",
                   kBattleLeadingZerosHidden);
  hit->landed = true;
  hit->side = side_;
  hit->damage = damage_;
}

// The result says whether the number is still alive. As hit is cleared on entry, landed is true
// only for the one call that runs Land, so a blow is reported once.
bool CBattleDamageNumber::Step(BattleHit *hit) {
  *hit = BattleHit();
  switch (state_) {
    case 1:
      // A delay of 3 waits three calls and flies on the fourth. When fast, the delay is passed
      // over, but launch and landing still take separate calls.
      if (!fast_ && delay_-- > 0) return true;
      if (!Fly()) return false;
      state_ = 2;
      return true;
    case 2:
      if (!fast_ && !GraphicUtility::IsLayerPastLabel(layer_, kDamageNumberLandedLabel, 0)) return true;
      Land(hit);
      state_ = 3;
      return true;
    default:
      return layer_ != nullptr && !layer_->GetRootClip()->IsAtLastFrame();
  }
}
