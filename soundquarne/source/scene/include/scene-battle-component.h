// CBattleComponent: the story battle after a play. The crew fights the
// current story enemy: the play's attacks fly as damage numbers, the
// enemy's hit points drain through its segments, and the segments drained
// grant their music rewards through the music-get window its owner gives.
// Without an enemy of 1 to 3 thresholds only the experience cut-in plays.
// Its owner calls Init, Start, then Update and Draw every frame until it
// is idle again. Main thread only.
#ifndef SCENE_BATTLE_COMPONENT_H
#define SCENE_BATTLE_COMPONENT_H

#include <cstdint>
#include <memory>
#include <vector>

#include "app-menu-component.h"
#include "app-state-func.h"
#include "scene-battle-damage-number.h"
#include "scene-battle.h"
#include "scene-cut-in.h"
#include "tl2d-layer-set.h"
#include "tl2d-movie-clip.h"
#include "ui-kazari-font.h"

class CTotalResultUnlockWindow;

enum { kBattleLayerCount = 15, kBattleStatusPackage = 121 };

struct BattleAttack {
  int32_t side, damage;
  bool critical;
};

// A layer of the battle's package at (0, 0); null when it cannot be made.
TL2D::CLayer *CreateBattleLayer(const char *movie, int32_t priority);

// One step of the shake on every instance of the clip (null: only the
// step advances); the step wraps to 0 after the last.
void ShakeClip(TL2D::CMovieClip *clip, int32_t *step, int32_t random);
// Starts a shake at rest when asked and steps a running one.
void UpdateEnemyShake(EnemyShake *shake, TL2D::CMovieClip *clip, bool start);

// A support crew's icon, frame and the level its experience reaches (never
// above its own highest) in slot 0..3 of the status layer; a null member
// empties the slot. False for a slot outside 0..3 or a layer without it.
bool ShowSupportCrew(TL2D::CLayer *status, int32_t slot, const BattleMember *member, int32_t experience);
// The crew the battle fights with: the party's first member, crew 1 when
// there is none.
int32_t GetBattleCrewId(CBattleMemberGameData *battle);

class CBattleComponent : public CMenuComponentBase {
 public:
  CBattleComponent() { state_.Init(this, &CBattleComponent::StateFuncIdle); }
  ~CBattleComponent() override { Release(); }

  bool Init(int32_t priority, CTotalResultUnlockWindow *window);
  void Start();
  void Release() override;
  bool Update() override;
  void Draw() override;

  bool IsIdle() const { return !state_.IsStatePending() && state_.IsState(&CBattleComponent::StateFuncIdle); }
  bool IsState(void (CBattleComponent::*state)()) const { return state_.IsState(state); }
  // The rewards of the enemy's four segments; the story's progress names
  // none yet, so the owner gives them.
  void SetSegmentRewards(const int32_t rewards[kBattleSegments]);

  TL2D::CLayer *GetLayer(int32_t index) const { return layers_.GetLayer(index); }
  const uint32_t *GetSegmentColours() const { return colours_; }
  int32_t GetShownEnemyHp() const { return shown_enemy_hp_; }
  const EnemyShake &GetEnemyShake() const { return shake_; }
  const char *GetEnemyNameText() const { return enemy_name_.GetText(); }
  int32_t GetDamageTotal(int32_t side) const { return totals_[side]; }
  int32_t GetDamageNumberCount() const { return static_cast<int32_t>(numbers_.size()); }
  bool IsVictory() const { return victory_; }

  void StateFuncIdle() {}
  void StateFuncIntro();
  void StateFuncBattle();
  void StateFuncMusicGet();
  void StateFuncEnd();
  void StateFuncExpOnly();

 private:
  bool LoadResources();
  void ReleaseResources();
  bool CreateLayers();
  void ShowEnemyStatus();
  // The crew's picture in its pose ("mach_neu", "mach_go") from the crew's
  // package: in the small clip for a crew whose level has the mark.
  void SetCrewPose(const char *texture);
  void RefreshStats();
  void AddBonusCutIns();
  void AddBonusRecords();
  void StepBattle();
  void BuildAttacks();
  void LaunchDamageNumbers();
  bool StepDamageTotals();
  void SkipBattleEffect();
  bool SkipInput() const;
  void OpenMusicGet(const MusicGetEntry &entry);
  void DrawStatus();
  void DrawCrewStats();
  void ShowCrewCard();
  void ShowSupportCrews();
  void DrawEnemyBar();

  CStateFuncHolder<CBattleComponent> state_;
  GraphicUtility::CLayerSet layers_;
  CTotalResultUnlockWindow *window_ = nullptr;
  std::unique_ptr<CCutInComponent> cut_in_;
  std::vector<std::unique_ptr<CBattleDamageNumber>> numbers_;
  std::vector<BattleAttack> attacks_;
  std::vector<MusicGetEntry> windows_;
  CBattleMemberGameData *battle_ = nullptr;
  int32_t enemy_id_ = 0, enemy_package_ = -1;
  int32_t totals_[2] = {}, shown_totals_[2] = {};
  HpSegments segments_ = {};
  uint32_t colours_[kBattleSegments] = {};
  int32_t rewards_[kBattleSegments] = {};
  bool victory_ = false, enemy_status_shown_ = false, skip_ = false, loaded_ = false;
  int32_t hp_ = 0, total_hp_ = 0, enemy_hp_ = 0, enemy_total_hp_ = 0;
  int32_t shown_hp_ = 0, shown_total_hp_ = 0, shown_enemy_hp_ = 0;
  int32_t atk_ = 0, spd_ = 0, crt_ = 0, shown_atk_ = 0, shown_spd_ = 0, shown_crt_ = 0;
  int32_t crew_id_ = 1, last_hit_side_ = -1;
  // The crew package loaded for the poses (null when the crew has none
  // that loads) and whether the crew's level has the small-picture mark.
  TL2D::PackageSlot *crew_package_ = nullptr;
  const char *crew_package_path_ = "";
  bool crew_small_ = false;
  EnemyShake shake_;
  CULKazariFont enemy_name_;
  int32_t knob_sums_[2] = {};
  int32_t side_counts_[2] = {};
};

#endif
