// One damage number of the story battle: it waits its delay, flies in on
// a layer of its own at its place (the player's side in red, the enemy's
// in white, a mark when critical), shows its four digits once its flight
// has landed, and reports the hit once. Fast numbers skip the delay and
// the flight. Main thread only.
#ifndef SCENE_BATTLE_DAMAGE_NUMBER_H
#define SCENE_BATTLE_DAMAGE_NUMBER_H

#include <cstdint>
#include <string>

#include "tl2d-layer.h"

enum { kBattleDamagePackage = 124 };

// How leading zeros show, in percent of full alpha: hidden for the flying
// and the total damage, dimmed for the status panel's figures.
enum { kBattleLeadingZerosHidden = 0, kBattleLeadingZerosDimmed = 52 };

// Clip `prefix` + the place of each digit ("100000" down to the ones) +
// "_usr" with the digit's texture, the value capped at the digits; the
// ones and every digit inside the number at full alpha, leading zeros at
// `leadingZeros` percent (0 hides them).
void ShowBattleNumber(TL2D::CLayer *layer, const std::string &prefix, int32_t digits, int32_t value,
                      const char *texture, int32_t leadingZeros);

// A landed number: the side hit (0 the player, 1 the enemy) and the damage.
struct BattleHit {
  bool landed = false;
  int32_t side = 0, damage = 0;
};

class CBattleDamageNumber {
 public:
  CBattleDamageNumber(int32_t side, bool critical, int32_t damage, int32_t x, int32_t y, int32_t priority,
                      int32_t delay);
  ~CBattleDamageNumber() { Release(); }
  CBattleDamageNumber(const CBattleDamageNumber &) = delete;
  CBattleDamageNumber &operator=(const CBattleDamageNumber &) = delete;

  // One frame; the hit once, on the frame the number lands. False once the
  // landed number's layer has played to its end (or none could be made).
  bool Step(BattleHit *hit);
  void SetFast() { fast_ = true; }
  void Release();

  TL2D::CLayer *GetLayer() const { return layer_; }
  int32_t GetState() const { return state_; }

 private:
  bool Fly();
  void Land(BattleHit *hit);

  TL2D::CLayer *layer_ = nullptr;
  int32_t side_, damage_, x_, y_, priority_, delay_;
  bool critical_;
  int32_t state_ = 1;
  bool fast_ = false;
};

#endif
