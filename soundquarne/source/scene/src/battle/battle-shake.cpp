// The enemy's shake: a hit starts it at rest only, so blows landing close
// together keep one shake going rather than restarting it every frame.
#include "app-numbers.h"
#include "scene-battle-component.h"

namespace {

constexpr BattleShakeStep kBattleShake[kBattleShakeSteps] = {
    {0.9f, 0.0872665f}, {0.88f, 0.0523599f}, {0.85f, 0.0174533f}, {0.98f, 0.0087266f}, {1.0f, 0.0f}};
constexpr int32_t kShakeKindLow = 2, kShakeKindHigh = 3;

}  // namespace

const BattleShakeStep &GetBattleShakeStep(int32_t step) {
  return kBattleShake[step >= 0 && step < kBattleShakeSteps ? step : kBattleShakeSteps - 1];
}

void ShakeClip(TL2D::CMovieClip *clip, int32_t *step, int32_t random) {
  const BattleShakeStep &shake = GetBattleShakeStep(*step);
  if (clip != nullptr) {
    clip->SetRotation(random % 2 == 0 ? shake.radians : -shake.radians);
    clip->SetScale(shake.scale);
  }
  *step = *step + 1 < kBattleShakeSteps ? *step + 1 : 0;
}

void UpdateEnemyShake(EnemyShake *shake, TL2D::CMovieClip *clip, bool start) {
  if (shake->kind == 0 && start) shake->kind = RandomRange(kShakeKindLow, kShakeKindHigh);
  if (shake->kind != kShakeKindLow && shake->kind != kShakeKindHigh) return;
  ShakeClip(clip, &shake->step, RandomRange(kShakeKindLow, kShakeKindHigh));
  if (shake->step == 0) shake->kind = 0;
}
