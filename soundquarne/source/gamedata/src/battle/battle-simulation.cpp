// The simulated battle between party slot 0 and the opponent: every attack
// of both sides is timed by the attacker's speed, then played in time
// order until one side has no hit points left. The steps are kept for the
// story screen, which plays them back one at a time.
#include <algorithm>
#include <cmath>

#include "battle/battle-tables.h"
#include "gamedata-battle.h"
#include "gamedata-manager.h"
#include "kzm-log.h"
#include "app-numbers.h"

namespace {

// Attacks needed to take hp with atk, plus one; at most 507.
int32_t attack_count(int32_t hp, int32_t atk) {
  int32_t n = hp / (atk > 1 ? atk : 1);
  return n >= 506 ? 507 : n + 1;
}

int32_t attack_time(int32_t i, int32_t spd) {
  double root = std::sqrt((double)(spd > 0 ? spd : 0));
  return RandomRange(0, 50) + (int32_t)(i * 10000.0 / (root > 1 ? root : 1));
}

void add_attack(BattleSteps *steps, int32_t side, BattleMember *attacker, int32_t time) {
  BattleStep &step = steps->steps[steps->count++];
  step = BattleStep{};
  step.attacker_side = side;
  step.attacker = attacker;
  step.time = time;
  step.target_side = 1 - side;
}

}  // namespace

void CBattleMemberGameData::SimulateBattle() {
  BattleSteps *steps = steps_.get();
  steps->count = 0;
  steps->cursor = 0;
  BattleMember *p = party_[0];
  BattleMember *o = hasOpponent_ ? &opponent_ : nullptr;
  if (!p || !o) return;

  int32_t n_player = attack_count(o->hp, p->atk), n_opponent = attack_count(p->hp, o->atk);
  if (p->atk > 0) add_attack(steps, 0, p, 0);
  for (int32_t i = 2; i <= n_player; ++i) add_attack(steps, 0, p, attack_time(i, p->spd));
  for (int32_t i = 1; i <= n_opponent; ++i) add_attack(steps, 1, o, attack_time(i, o->spd));
  std::stable_sort(steps->steps, steps->steps + steps->count, [](const BattleStep &a, const BattleStep &b) {
    return a.time != b.time ? a.time < b.time : a.attacker->spd > b.attacker->spd;
  });

  int64_t hp[2] = {p->hp, o->hp};
  BattleMember *fighters[2] = {p, o};
  int64_t bonus = (int64_t)skillTotal_.atk + supportTotal_.atk + cardTotal_.atk;
  int32_t last = -1;
  for (int32_t i = 0; i < steps->count; ++i) {
    BattleStep &step = steps->steps[i];
    int32_t defender = step.target_side;
    if (hp[defender] <= 0) break;
    last = i;
    // Only slot 0 of each side fights: the one living slot is the target.
    step.target_slot = RandomInt(1);
    bool leading = step.attacker_side == 0;
    int64_t damage = step.attacker->atk - (leading ? bonus : 0);
    int32_t difference = SaturateInt32((int64_t)step.attacker->crt - fighters[defender]->crt);
    if (RandomInt(100) < ClampBattleInt(difference / 100 + 5, 1, 50)) {
      damage *= ClampBattleInt(difference / 500 + 2, 2, 10);
      step.critical = 1;
    }
    damage += RandomRange(0, 100) + (leading ? bonus : 0);
    step.damage = SaturateInt32(damage);
    step.weakness = fighters[defender]->HasWeakness(step.attacker->id);
    hp[defender] -= step.damage;
    if (hp[defender] <= 0) break;
  }
  steps->count = std::min(last + 1, steps->count);
  log_misc("battle_step", "%d, %d", (int)steps->count, (int)last);
  steps->cursor = 0;
  if (CStoryGameData *story = GetStoryGameData()) story->UpdateAfterStage(0);
}

int32_t CBattleMemberGameData::PlayNextStep() {
  BattleSteps *steps = steps_.get();
  if (steps->cursor < 0 || steps->cursor >= steps->count) return -1;
  const BattleStep &step = steps->steps[steps->cursor];
  BattleMember *target = step.target_side == 0 ? party_[0] : (hasOpponent_ ? &opponent_ : nullptr);
  if (target) target->hp = SaturateInt32((int64_t)target->hp - step.damage);
  return ++steps->cursor;
}

const BattleStep *CBattleMemberGameData::GetStep(int32_t i) const {
  return i >= 0 && i < steps_->count && i < kBattleMaxSteps ? &steps_->steps[i] : nullptr;
}

int32_t GetBattleRate(float rate, float ratio, int32_t score) {
  double a = std::clamp((double)rate, 0.0, 1.0), v = std::clamp((double)ratio, 0.0, 1.0);
  double s = std::clamp(score, 0, 10000000);
  double r;
  if (a < 1) {
    r = a * 0.2 + 0.5;
  } else {
    double c = std::clamp((s - 9000000) / 1000000, 0.0, 1.0);
    r = (c * 0.7 + 0.3) * (v * 0.5 + 0.5) * 0.3 + 0.7;
  }
  return (int32_t)(std::clamp(r, 0.5, 1.0) * 1000);
}
