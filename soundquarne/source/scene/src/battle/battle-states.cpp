// The battle's states: the intro with the experience cut-in, the attack
// input and the fight's damage numbers, the music rewards of the drained
// segments, the shutter's end, and the experience-only sequence.
#include <cmath>
#include <cstdlib>

#include "app-debug-trace.h"
#include "app-shutter.h"
#include "device-input.h"
#include "gamedata-music-records.h"
#include "gamehelper-mission-reward.h"
#include "result-unlock-popup.h"
#include "scene-battle-component.h"
#include "tl2d-graphic-utility.h"
#include "tlsound-ctrl.h"

namespace {

// Runs a battle as a chain of state functions: the intro leads to the fight, then the music
// rewards, then the shutter, then idle, while the experience-only sequence goes straight to idle.
// Each function is called again every frame and uses the step number in state_ to know where it
// stands. The fight is reckoned in one go when the player attacks, and the following steps only
// let the screen catch up. The enemy's hit points before and after it decide the rewards.
constexpr int32_t kBattleBank = 3, kAttackInputVoice = 154, kVictoryVoice = 155, kAttackVoice = 152,
                  kCountingVoice = 156;
constexpr int32_t kWarningFrames = 179, kAttackInputFrames = 480, kResultFrames = 180;
// Both are frames of the effect layer 3: from the first the beaten enemy is hidden, from the
// second the defeat sequence may start.
constexpr int32_t kEnemyGoneFrame = 105, kDefeatFrame = 120;
constexpr char kBattleStateLandedLabel[] = "end_number_anime";

void PlayBattleVoice(int32_t voice, bool loop) { TLSoundLib2017::CtrlSound::Get().PlayVoice(kBattleBank, voice, loop); }

void PlayLayer(TL2D::CLayer *layer) {
  if (layer == nullptr) return;
  layer->SetFrameToStart(true, true);
  layer->Play(true);
}

}  // namespace

bool CBattleComponent::SkipInput() const { return IsBothFxHeld() || IsStartPressed(); }

// Layer 11 appears only when the enemy's hit points have more than one segment.
void CBattleComponent::ShowEnemyStatus() {
  GraphicUtility::SetMovieClipVisible(layers_.GetLayer(0), "status_enemy_usr", true);
  layers_.GetLayer(10)->SetVisible(true);
  layers_.GetLayer(11)->SetVisible(CountHpSegments(segments_) > 1);
  enemy_status_shown_ = true;
}

// Step 0 creates the layers, 1 shows the warning, 2 plays the experience cut-in and 3 the bonus
// cut-ins. Step 4 is the way out when the layers can't be created.
void CBattleComponent::StateFuncIntro() {
  TL2D::CLayer *status = layers_.GetLayer(0);
  switch (state_.GetStep()) {
    case 0:
      state_.SetStep(CreateLayers() ? 1 : 4);
      return;
    case 1:
      if (GraphicUtility::IsLayerAtLabel(layers_.GetLayer(1), "status_chara_in", 1)) SetCrewPose("mach_neu");
      // The enemy's status is hidden here and comes back through ShowEnemyStatus during the
      // experience cut-in.
      if (GraphicUtility::IsLayerAtLabel(status, "status_chara_in", 15)) {
        GraphicUtility::SetMovieClipVisible(status, "status_enemy_usr", false);
        layers_.GetLayer(10)->SetVisible(false);
        layers_.GetLayer(11)->SetVisible(false);
        enemy_status_shown_ = false;
        // The experience percentage doubles as the frame number of the gauge: 42.7 is cut to frame
        // 42.
        layers_.GetLayer(8)->SetFrame(static_cast<int32_t>(GetExpPercent(battle_->GetMember(0, 0))), false, false);
        ShowSupportCrews();
      }
      if (layers_.GetLayer(6)->GetCurrentFrame() > kWarningFrames) {
        layers_.ReleaseLayer(6);
        state_.SetStep(2);
      }
      return;
    case 2:
      if (state_.GetFramesInStep() == 0) {
        cut_in_->Start(layers_.GetLayer(8));
        PlayLayer(layers_.GetLayer(7));
      }
      // A counter of 1 is the cut-in's signal to go on; raising it to 2 keeps the block from
      // running again on the next frame.
      if (cut_in_->counter == 1) {
        layers_.GetLayer(7)->SetFrameLabel("out", true, true);
        ShowEnemyStatus();
        ++cut_in_->counter;
      }
      if (!cut_in_->IsFinished()) return;
      // Repeated so that the status is shown even if the counter was never seen at 1.
      ShowEnemyStatus();
      layers_.GetLayer(7)->SetFrameLabel("out_end", true, true);
      AddBonusCutIns();
      // The bonuses are added on top of the crew's stats with no guard against a second call, so
      // it matters that the step moves on to 3 in the same pass.
      AddBonusRecords();
      RefreshStats();
      cut_in_->refresh = true;
      state_.SetStep(3);
      return;
    case 3:
      // Skipping hurries the bonus cut-ins only; the experience cut-in of step 2 doesn't look at
      // the input.
      if (SkipInput()) cut_in_->fast = true;
      if (!cut_in_->IsFinished()) return;
      SetCrewPose("mach_go");
      state_.SetNextState(&CBattleComponent::StateFuncBattle);
      return;
    default:
      ReleaseResources();
      state_.SetNextState(&CBattleComponent::StateFuncIdle);
  }
}

// Slot 0 is the crew itself and the later slots are its support, so slot i is stored at i - 1.
// With a main special attack, and one support crew that has only a special attack, the row holds
// two wide cut-ins and a narrow one: it starts at 450 - 70 - 230 = 150, and the others follow at
// 380 and 610.
void CBattleComponent::AddBonusCutIns() {
  BonusCutInFlags flags;
  const BattleMember *crew = battle_->GetMember(0, 0);
  flags.main_special = crew != nullptr && battle_->HasSpecialAttack(crew->id);
  flags.main_bonus = battle_->GetSkillEffect(0) != nullptr;
  const BattleMember &cards = battle_->GetCardTotal();
  flags.battle_bonus = cards.hp != 0 || cards.atk != 0 || cards.spd != 0 || cards.crt != 0;
  for (int32_t i = 1; i < kBattlePartySlots; ++i) {
    const BattleMember *member = battle_->GetMember(0, i);
    // A member with id 0 counts as an empty slot.
    if (member == nullptr || member->id == 0) continue;
    ++flags.slots;
    flags.slot_special[i - 1] = battle_->HasSpecialAttack(member->id);
    flags.slot_bonus[i - 1] = battle_->GetSkillEffect(i) != nullptr;
  }
  for (const BonusCutIn &cut_in : PlaceBonusCutIns(flags)) cut_in_->Add(cut_in.kind, cut_in.x, cut_in.y);
}

// The support crews, the printed cards, the crews' skills and the special
// attacks, as the credit's bonus reckoned them, join the crew for the fight.
void CBattleComponent::AddBonusRecords() {
  BattleMember *crew = battle_->GetMember(0, 0);
  if (crew == nullptr) return;
  for (const BattleMember *bonus : {&battle_->GetSupportTotal(), &battle_->GetCardTotal(), &battle_->GetSkillTotal(),
                                    &battle_->GetWeaknessTotal()})
    crew->AddStats(*bonus);
}

// Copies every step into attacks_, then plays the whole fight to its end at once. From here the
// battle's members hold the outcome, while enemy_hp_ keeps the value from before the fight until
// StepBattle's step 2.
void CBattleComponent::BuildAttacks() {
  attacks_.clear();
  for (int32_t i = 0; i < battle_->GetStepCount(); ++i) {
    const BattleStep *step = battle_->GetStep(i);
    attacks_.push_back({step->target_side, step->damage, step->critical != 0});
  }
  while (battle_->PlayNextStep() != -1) {
  }
}

// Spreads the numbers over the screen and over 120 frames. Those on the enemy's side climb from
// 520, those on the player's sink from 720, and each side alternates right and left, closing in on
// x 540. With four attacks, j = 3 lies 150 from the centre, since the root of 1/4 is 0.5, and
// waits 90 frames. With no attacks the loop never runs, so nothing is divided by zero.
void CBattleComponent::LaunchDamageNumbers() {
  const int32_t n = static_cast<int32_t>(attacks_.size());
  int64_t dealt = 0;
  for (int32_t j = 0; j < n; ++j) {
    const BattleAttack &attack = attacks_[static_cast<size_t>(j)];
    const int32_t c = 470 / n, q = 280 / n;
    const int32_t spread = side_counts_[attack.side]++ % 2 == 0 ? 300 : -300;
    const int32_t x = 540 + static_cast<int32_t>(std::sqrt(1.0 - static_cast<double>(j) / n) * spread);
    const int32_t y = attack.side == 1 ? 520 - c / 2 - j * c : 720 + q * j + q / 2;
    const int32_t delay = static_cast<int32_t>(static_cast<double>(j) / n * 120);
    numbers_.push_back(std::make_unique<CBattleDamageNumber>(attack.side, attack.critical, attack.damage, x, y,
                                                             GetPriority() + 1, delay));
    if (attack.side == 1) dealt += attack.damage;
  }
  // Compares with the hit points from before the fight, so enemy_hp_ must not be refreshed
  // earlier. The sum is kept in 64 bits so that many large blows can't overflow it.
  victory_ = enemy_hp_ <= dealt;
}

// Returns true only when both totals have landed and show their final value. A total of 60 counted
// from 0 jumps to 23, then climbs by ones, unless skipping sets it outright.
bool CBattleComponent::StepDamageTotals() {
  bool settled = true;
  for (int32_t i = 0; i < 2; ++i) {
    TL2D::CLayer *layer = layers_.GetLayer(4 + i);
    if (!GraphicUtility::IsLayerPastLabel(layer, kBattleStateLandedLabel, 0)) {
      settled = false;
      continue;
    }
    if (skip_)
      shown_totals_[i] = totals_[i];
    else
      StepDisplayedNumber(&shown_totals_[i], totals_[i]);
    if (i == 0) ShowBattleNumber(layer, "damage_", 4, shown_totals_[0], "damage_", kBattleLeadingZerosHidden);
    if (i == 1) ShowBattleNumber(layer, "attack_", 5, shown_totals_[1], "attack_", kBattleLeadingZerosHidden);
    settled = settled && shown_totals_[i] == totals_[i];
  }
  return settled;
}

// Moves the effect on by stages: to frame 105, then 120, then the last frame but one, which is
// exactly where step 1 of StepBattle ends.
void CBattleComponent::SkipBattleEffect() {
  if (!SkipInput()) return;
  for (auto &number : numbers_) number->SetFast();
  skip_ = true;
  TL2D::CLayer *effect = layers_.GetLayer(3);
  const int32_t frame = effect->GetCurrentFrame(), last = effect->GetFrameCount() - 1;
  effect->SetFrame(frame < kEnemyGoneFrame ? kEnemyGoneFrame : (frame < kDefeatFrame ? kDefeatFrame : last - 1), true,
                   true);
}

void CBattleComponent::StepBattle() {
  const bool settled = StepDamageTotals();
  // Fetched on every call because step 0 puts a new layer in place 3; after that SetLayer, effect
  // no longer stands for the current one.
  TL2D::CLayer *effect = layers_.GetLayer(3);
  switch (state_.GetStep()) {
    case 0:
      if (state_.GetFramesInStep() == 0) {
        PlayLayer(layers_.GetLayer(13));
        PlayBattleVoice(kAttackInputVoice, false);
        knob_sums_[0] = knob_sums_[1] = 0;
      }
      // Turning either way adds up. The attack starts when the two knobs together pass 20, when
      // each passes 2, or when the time runs out: 3 and 3 is enough, 20 and 0 is not.
      for (int32_t k = 0; k < 2; ++k) knob_sums_[k] += std::abs(GetKnobDelta(k, 0, false));
      if (knob_sums_[0] + knob_sums_[1] <= 20 && (knob_sums_[0] <= 2 || knob_sums_[1] <= 2) &&
          state_.GetFramesInStep() <= kAttackInputFrames)
        return;
      BuildAttacks();
      // Sets victory_, which the effect layer and the voice below depend on, and needs the list
      // from BuildAttacks.
      LaunchDamageNumbers();
      layers_.SetLayer(3, CreateBattleLayer(victory_ ? "battle_effect_clear" : "battle_effect", GetPriority() + 2));
      PlayBattleVoice(victory_ ? kVictoryVoice : kAttackVoice, false);
      layers_.GetLayer(13)->SetFrameLabel("out", true, true);
      state_.SetStep(1);
      return;
    case 1:
      if (state_.GetFramesInStep() == 0) {
        PlayLayer(layers_.GetLayer(4));
        PlayLayer(layers_.GetLayer(5));
        // Loops until step 2 stops it, once the totals have settled.
        PlayBattleVoice(kCountingVoice, true);
      }
      SkipBattleEffect();
      // Tested with at least rather than equal, since a skip can jump over frames.
      if (victory_ && effect->GetCurrentFrame() >= kEnemyGoneFrame)
        GraphicUtility::SetMovieClipVisible(layers_.GetLayer(2), "enemy_usr", false);
      // The check for an empty place 12 keeps the defeat sequence from being created again on each
      // later frame.
      if (victory_ && effect->GetCurrentFrame() >= kDefeatFrame && layers_.GetLayer(12) == nullptr)
        layers_.SetLayer(12, CreateBattleLayer(GetBattleDefeatMovie(GetBattleEnemy(enemy_id_).defeat_kind),
                                               GetPriority() + 8));
      if (effect->GetCurrentFrame() >= effect->GetFrameCount() - 2) state_.SetStep(2);
      return;
    case 2:
      SkipBattleEffect();
      if (const BattleMember *crew = battle_->GetMember(0, 0)) hp_ = crew->hp;
      enemy_hp_ = battle_->GetMember(1, 0)->hp;
      // The displayed hit points are set to the final ones only after the totals have finished
      // counting.
      if (!settled) return;
      shown_hp_ = hp_;
      shown_enemy_hp_ = enemy_hp_;
      TLSoundLib2017::CtrlSound::Get().StopVoice(kBattleBank, kCountingVoice);
      state_.SetStep(3);
      return;
    default:
      if (SkipInput()) skip_ = true;
      if (state_.GetFramesInStep() <= kResultFrames && !SkipInput()) return;
      // Must be stored before the next state, which compares it with the value from before the
      // fight to find the drained segments.
      SetBattleEnemyHpAfter(enemy_hp_);
      state_.SetNextState(&CBattleComponent::StateFuncMusicGet);
  }
}

// The enemy shakes under blows that land while the fight still plays.
void CBattleComponent::StateFuncBattle() {
  // Read before StepBattle, which may advance the step, so a blow landing on the frame that ends
  // step 1 can still start a shake.
  const bool fighting = state_.GetStep() < 2;
  StepBattle();
  UpdateEnemyShake(&shake_, TL2D::CreateMovieClip(layers_.GetLayer(2), "enemy_usr"),
                   fighting && last_hit_side_ == 1);
}

void CBattleComponent::OpenMusicGet(const MusicGetEntry &entry) {
  window_->SetMusic(entry);
  window_->Open();
}

// Grants the reward once, in step 0, then shows one or two windows in turn. Step 1 exists only for
// the second window.
void CBattleComponent::StateFuncMusicGet() {
  switch (state_.GetStep()) {
    case 0: {
      const int32_t merged =
          MergeDrainedSegmentRewards(segments_, rewards_, GetBattleEnemyHpBefore(), GetBattleEnemyHpAfter());
      // The windows are built from what GrantMusicReward returns, not from the merged reward
      // itself. An empty list goes directly to the end.
      windows_ = BattleMusicGetWindows(GrantMusicReward(merged));
      if (windows_.empty()) {
        state_.SetNextState(&CBattleComponent::StateFuncEnd);
        return;
      }
      OpenMusicGet(windows_[0]);
      state_.SetStep(windows_.size() > 1 ? 1 : 2);
      return;
    }
    case 1:
      // The second entry waits for the first window to finish, as both use the same window_.
      if (!window_->IsIdle()) return;
      OpenMusicGet(windows_[1]);
      state_.SetStep(2);
      return;
    default:
      if (window_->IsIdle()) state_.SetNextState(&CBattleComponent::StateFuncEnd);
  }
}

void CBattleComponent::StateFuncEnd() {
  CShutter *shutter = CShutter::GetInstance();
  switch (state_.GetStep()) {
    case 0:
      shutter->Close(true, false, 0);
      state_.SetStep(1);
      return;
    case 1:
      // The resources are released only behind the closed shutter, so the layers don't vanish in
      // view.
      if (shutter->GetState() != kShutterClosed) return;
      ReleaseResources();
      shutter->Open(true, false);
      state_.SetStep(2);
      return;
    default:
      state_.SetNextState(&CBattleComponent::StateFuncIdle);
  }
}

void CBattleComponent::StateFuncExpOnly() {
  switch (state_.GetStep()) {
    case 0:
      // battle_ is tested before it is used. With no player, no battle or a party already at its
      // maximum, the sequence goes straight to its release step.
      if (!IsPlayerEntered() || battle_ == nullptr || battle_->IsPartyMaxed()) {
        state_.SetStep(3);
      } else if (LoadResources()) {
        cut_in_ = std::make_unique<CCutInComponent>(GetPriority());
        cut_in_->Start(nullptr);
        state_.SetStep(1);
      } else {
        DebugTrace("C.::StateFuncExpOnly loaderr");
        WriteDebugDump();
        state_.SetStep(3);
      }
      return;
    case 1:
      // The same signal as in the intro, but with no enemy status to bring back.
      if (cut_in_->counter == 1) {
        cut_in_->counter = 2;
        state_.SetStep(2);
      }
      return;
    case 2:
      if (cut_in_->IsFinished()) state_.SetStep(3);
      return;
    default:
      // Every path ends here, including those where loading failed or was never tried, so
      // ReleaseResources has to cope with nothing being loaded.
      ReleaseResources();
      state_.SetNextState(&CBattleComponent::StateFuncIdle);
  }
}
