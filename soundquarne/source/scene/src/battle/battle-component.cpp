// The battle's life around its states: the packages and layers it is made
// of, the per-frame stepping of its damage numbers, and the drawing of the
// numbers and gauges that climb toward the fight's values.
#include <string>

#include "gamedata-manager.h"
#include "gamehelper-crews.h"
#include "result-unlock-popup.h"
#include "scene-battle-component.h"
#include "tl2d-clip-placement.h"
#include "tl2d-package-loader.h"

namespace {

constexpr int32_t kBattleSeqPackage = kBattleDamagePackage, kTotalResultPackage = 43, kEnemyLoadKind = 16;
constexpr int32_t kBattlePackages[] = {kBattleSeqPackage, kCutInPackage, kBattleStatusPackage};
constexpr int32_t kBattlePackageCount = 3;

// The layer table: index, then the movie each row of the set shows.
const GraphicUtility::LayerDefinition kBattleLayers[kBattleLayerCount] = {
    {kBattleSeqPackage, "battle_seq_status", 5, 0, true},
    {kBattleSeqPackage, "battle_seq_chara", 7, 0, true},
    {kBattleSeqPackage, "battle_seq_bg", 9, 0, true},
    {-1, nullptr, 9, 0, false},
    {kBattleSeqPackage, "damage", 0, 3, false},
    {kBattleSeqPackage, "attack", 0, 3, false},
    {kBattleSeqPackage, "battle_seq_warning", 2, 1, true},
    {kBattleSeqPackage, "exp_cut_in_bg", 6, 3, false},
    {kBattleSeqPackage, "exp_bar", 3, 3, true},
    {kBattleSeqPackage, "hp_bar_main", 3, 3, true},
    {kBattleSeqPackage, "hp_bar_enemy_wt", 3, 3, true},
    {kBattleSeqPackage, "hp_bar_enemy_wt", 4, 3, false},
    {-1, nullptr, 2, 0, false},
    {kBattleSeqPackage, "battle_gacha", -5, 3, false},
    {kTotalResultPackage, "top_frame_battle", 3, 0, true},
};

// Unpacks the highest byte first: 0xFF804000 gives about 1.0, 0.5, 0.25 and 0.
void SetPackedColour(TL2D::CLayer *layer, uint32_t argb) {
  const auto channel = [argb](int32_t shift) { return static_cast<float>(argb >> shift & 0xFFu) / 255.0f; };
  layer->SetMultiplyColor(channel(24), channel(16), channel(8), channel(0));
}

// A gauge's frame for the share left: frame 0 full, the "0" label empty.
void SetGaugeFrame(TL2D::CLayer *gauge, float left) {
  if (gauge == nullptr) return;
  const int32_t empty = gauge->GetLabelFrame("0");
  // With the "0" label at frame 100 and a quarter left, the gauge stands at frame 75; fractions
  // are cut off.
  gauge->SetFrame(static_cast<int32_t>(static_cast<float>(empty) * (1.0f - left)), true, false);
}

}  // namespace

// Clip `prefix` + the place of each digit + "_usr", the highest first:
// "100000" down to the ones.
void ShowBattleNumber(TL2D::CLayer *layer, const std::string &prefix, int32_t digits, int32_t value,
                      const char *texture, int32_t leadingZeros) {
  // Ten to the power of digits: 1000000 for six. More than nine digits would overflow the 32-bit
  // value.
  int32_t largest = 1;
  for (int32_t i = 0; i < digits; ++i) largest *= 10;
  // Values outside the range are clamped, so -5 shows as 0 and 1000000 in six digits as 999999.
  const int32_t shown = value < 0 ? 0 : (value >= largest ? largest - 1 : value);
  for (int32_t i = 0, place = largest / 10; i < digits; ++i, place /= 10) {
    std::string mark(static_cast<size_t>(digits), '0');
    mark[static_cast<size_t>(i)] = '1';
    const std::string path = prefix + mark + "_usr";
    // For 305 in six digits, place 100 gives 305 / 100 % 10 = 3, place 10 gives 0 and the ones
    // give 5, each added to the texture name.
    GraphicUtility::SetMovieClipTexture(layer, path.c_str(), (texture + std::to_string(shown / place % 10)).c_str());
    // A digit belongs to the number from its highest place down, so the inner 0 of 305 counts and
    // the three places above do not. The ones always count, so that a value of 0 still shows a
    // digit.
    const bool inside = place == 1 || shown >= place;
    // Leading zeros are hidden at 0; above it they show with leadingZeros as a percentage in the
    // colour's first component.
    GraphicUtility::SetMovieClipVisible(layer, path.c_str(), inside || leadingZeros > 0);
    if (TL2D::CMovieClip *clip = TL2D::CreateMovieClip(layer, path.c_str()))
      clip->SetColor(inside ? 1.0f : static_cast<float>(leadingZeros) / 100.0f, 1.0f, 1.0f, 1.0f);
  }
}

TL2D::CLayer *CreateBattleLayer(const char *movie, int32_t priority) {
  TL2D::CLayer *layer = nullptr;
  if (!GraphicUtility::CreateLayerByPackageId(&layer, kBattleSeqPackage, movie, priority, 0, true)) return nullptr;
  layer->SetPosition(0, 0);
  return layer;
}

// The window is kept as a pointer, and Update and Draw use it without a null test while the battle
// is not idle, so it has to be valid for that long.
bool CBattleComponent::Init(int32_t priority, CTotalResultUnlockWindow *window) {
  CMenuComponentBase::Create(priority);
  state_.Init(this, &CBattleComponent::StateFuncIdle);
  state_.SetEnabled(true);
  window_ = window;
  return true;
}

void CBattleComponent::Release() {
  numbers_.clear();
  ReleaseResources();
}

void CBattleComponent::SetSegmentRewards(const int32_t rewards[kBattleSegments]) {
  for (int32_t i = 0; i < kBattleSegments; ++i) rewards_[i] = rewards[i];
}

// Does nothing while a battle runs. The fight is simulated before the enemy is read; the states
// then play it out. An enemy with one to three HP phases gets the full battle, anything else the
// experience part alone with the enemy id set to 0.
void CBattleComponent::Start() {
  if (!IsIdle()) return;
  battle_ = GetBattleMemberGameData();
  if (battle_ != nullptr) battle_->SimulateBattle();
  const BattleMember *enemy = battle_ != nullptr ? battle_->GetMember(1, 0) : nullptr;
  enemy_id_ = enemy != nullptr ? enemy->id : 0;
  const int32_t phases = enemy != nullptr ? enemy->CountHpPhases() : 0;
  if (enemy_id_ != 0 && phases >= 1 && phases <= 3) {
    SplitEnemyHp(segments_, *enemy);
    state_.SetNextState(&CBattleComponent::StateFuncIntro);
    return;
  }
  enemy_id_ = 0;
  state_.SetNextState(&CBattleComponent::StateFuncExpOnly);
}

// The battle's own packages must be loaded already; this just checks them, and loads the enemy's
// and the crew's. It returns false if the battle's or the enemy's are not there, but not for the
// crew's.
bool CBattleComponent::LoadResources() {
  enemy_package_ = GetBattleEnemy(enemy_id_).package;
  if (!GraphicUtility::ArePackagesLoaded(kBattlePackages, kBattlePackageCount)) return false;
  if (enemy_package_ != -1 && GraphicUtility::LoadPackage(enemy_package_, kEnemyLoadKind, false, 0) == nullptr)
    return false;
  crew_id_ = GetBattleCrewId(battle_);
  const CrewLevelInfo *level = GetCrewLevelInfo(crew_id_, kCrewOwnedLevel);
  crew_small_ = level != nullptr && level->special != 0;
  // A crew whose package does not load fights without its picture.
  crew_package_path_ = level != nullptr ? level->package_a : "";
  crew_package_ = crew_package_path_[0] != '\0'
                      ? GraphicUtility::LoadPackageByPath(crew_package_path_, kEnemyLoadKind, 0, 0)
                      : nullptr;
  // Set last, so ReleaseResources gives the packages back only after a complete load.
  loaded_ = true;
  return true;
}

// The status picture holds a small and a large clip for the crew; one is hidden and the other
// shown, by crew_small_. Without the crew's package the clip keeps the texture it has.
void CBattleComponent::SetCrewPose(const char *texture) {
  TL2D::CLayer *chara = layers_.GetLayer(1);
  const char *small = "chara_clip_s_usr/chara_usr", *large = "chara_clip_usr/chara_usr";
  GraphicUtility::SetMovieClipVisible(chara, crew_small_ ? large : small, false);
  GraphicUtility::SetMovieClipVisible(chara, crew_small_ ? small : large, true);
  TL2D::CMovieClip *shown = TL2D::CreateMovieClip(chara, crew_small_ ? small : large);
  if (shown != nullptr && crew_package_ != nullptr) shown->SetTextureFromPackage(crew_package_, texture);
}

// Numbers, cut-in and name go first, then the layers, and the packages last, since the layers show
// movies out of them. The flags and pointers are reset, so a second call releases no package
// twice.
void CBattleComponent::ReleaseResources() {
  numbers_.clear();
  cut_in_.reset();
  // The name follows a clip of the status layer, which goes now.
  enemy_name_.SetLayer(nullptr);
  layers_.Release();
  if (loaded_ && enemy_package_ != -1) GraphicUtility::ReleasePackage(enemy_package_, false);
  // Tested by its own pointer and not by loaded_, because a complete load may still have no crew
  // package.
  if (crew_package_ != nullptr) GraphicUtility::ReleasePackageFile(crew_package_path_, false);
  crew_package_ = nullptr;
  if (loaded_) GraphicUtility::ReleasePackages(kBattlePackages, kBattlePackageCount);
  loaded_ = false;
}

// Builds the layers and sets the fight's values to their start. It needs battle_ and an enemy
// member; a missing crew member just gives 0 HP.
bool CBattleComponent::CreateLayers() {
  if (!LoadResources()) return false;
  const int32_t priority = GetPriority();
  // The top frame belongs to the total result's package, which the owner
  // may already have released; the battle plays without it.
  const int32_t rows = GraphicUtility::IsPackageLoaded(kTotalResultPackage) ? kBattleLayerCount : kBattleLayerCount - 1;
  // All slots are allocated even without the top frame, so its index stays valid and merely has no
  // layer.
  if (!layers_.Allocate(kBattleLayerCount)) return false;
  for (int32_t i = 0; i < rows; ++i)
    if (kBattleLayers[i].packageId != -1) {
      GraphicUtility::LayerDefinition row = kBattleLayers[i];
      // Works on a copy, as the table is constant and shared. With a component priority of 50 the
      // row at 7 lands on 57 and the one at -5 on 45.
      row.priority += priority;
      if (layers_.CreateLayerAtFromDefinition(i, &row) == nullptr) return false;
    }
  layers_.GetLayer(2)->SetPosition(360, 300);
  layers_.GetLayer(2)->SetOrigin(360, 300);
  layers_.GetLayer(4)->SetPosition(266, 686);
  layers_.GetLayer(5)->SetPosition(230, 400);
  cut_in_ = std::make_unique<CCutInComponent>(priority);
  const BattleMember *crew = battle_->GetMember(0, 0), *enemy = battle_->GetMember(1, 0);
  hp_ = total_hp_ = crew != nullptr ? crew->hp : 0;
  RefreshStats();
  enemy_total_hp_ = enemy->max_hp;
  // The shown value starts at the real one, so the enemy's number does not climb when its status
  // first appears.
  enemy_hp_ = shown_enemy_hp_ = enemy->hp;
  SetBattleEnemyTotalHp(enemy_total_hp_);
  SetBattleEnemyHpBefore(enemy_hp_);
  // Before and after start out equal, which stands for no damage yet.
  SetBattleEnemyHpAfter(enemy_hp_);
  GetHpSegmentColours(CountHpSegments(segments_), colours_);
  totals_[0] = totals_[1] = shown_totals_[0] = shown_totals_[1] = 0;
  side_counts_[0] = side_counts_[1] = 0;
  victory_ = enemy_status_shown_ = skip_ = false;
  shown_atk_ = shown_spd_ = shown_crt_ = 0;
  shake_ = EnemyShake();
  last_hit_side_ = -1;
  return true;
}

// Takes over attack and the other stats as they are, but HP just when it rises above the total.
// With a total of 1000 and 400 left, a member at 1200 HP sets both to 1200, while one at 900
// changes neither.
void CBattleComponent::RefreshStats() {
  const BattleMember *crew = battle_ != nullptr ? battle_->GetMember(0, 0) : nullptr;
  if (crew == nullptr) return;
  atk_ = crew->atk, spd_ = crew->spd, crt_ = crew->crt;
  if (crew->hp > total_hp_) total_hp_ = hp_ = crew->hp;
}

// Steps the state first and returns false when that leaves the battle idle, in which case the
// window, the cut-in and the numbers are not stepped.
bool CBattleComponent::Update() {
  state_.Step();
  if (IsIdle()) return false;
  window_->Update();
  if (cut_in_ != nullptr) cut_in_->Update();
  // Cleared after the state has run, so the state sees a hit of the previous frame for exactly one
  // step.
  last_hit_side_ = -1;
  for (auto it = numbers_.begin(); it != numbers_.end();) {
    BattleHit hit;
    const bool running = (*it)->Step(&hit);
    // Damage counts toward its side's total in the step in which the number lands, not when the
    // number is created.
    if (hit.landed) totals_[hit.side] += hit.damage;
    if (hit.landed && hit.side == 1) last_hit_side_ = 1;
    // A finished number is removed after its hit has been counted; erase gives the next element,
    // so none is skipped.
    it = running ? it + 1 : numbers_.erase(it);
  }
  return true;
}

// The window is drawn even before the layers exist; the missing status layer ends the drawing
// there.
void CBattleComponent::Draw() {
  if (IsIdle()) return;
  window_->Draw();
  if (layers_.GetLayer(0) == nullptr) return;
  // The cut-in raises refresh when the stats are to be read again; clearing it here makes that
  // happen once.
  if (cut_in_ != nullptr && cut_in_->refresh) {
    RefreshStats();
    cut_in_->refresh = false;
  }
  ShowCrewCard();
  if (battle_ != nullptr) DrawCrewStats();
  DrawStatus();
  if (!enemy_status_shown_) return;
  DrawEnemyBar();
  enemy_name_.Refresh();
  enemy_name_.Draw();
}

// The shown HP and total move toward the real values on each call, and the gauge follows the shown
// ones, so bar and digits agree.
void CBattleComponent::DrawStatus() {
  TL2D::CLayer *status = layers_.GetLayer(0);
  StepDisplayedNumber(&shown_hp_, hp_);
  StepDisplayedNumber(&shown_total_hp_, total_hp_);
  ShowBattleNumber(status, "status_main_usr/hp_", 6, shown_hp_, "hp_main_", kBattleLeadingZerosDimmed);
  ShowBattleNumber(status, "status_main_usr/total_hp_", 6, shown_total_hp_, "hp_main_", kBattleLeadingZerosDimmed);
  GraphicUtility::AttachLayerToClip(layers_.GetLayer(8), status, "status_main_usr/exp_bar_usr", false, 0);
  GraphicUtility::AttachLayerToClip(layers_.GetLayer(9), status, "status_main_usr/hp_bar_main_usr", false, 0);
  // The test avoids a division by zero; a shown 250 of 1000 gives 0.25.
  SetGaugeFrame(layers_.GetLayer(9), shown_total_hp_ > 0 ? static_cast<float>(shown_hp_) / shown_total_hp_ : 0.0f);
}

// Two bars share one place: one is the current HP segment, shrinking, the other carries the colour
// of the segment that follows.
void CBattleComponent::DrawEnemyBar() {
  TL2D::CLayer *status = layers_.GetLayer(0), *bar = layers_.GetLayer(10), *next_bar = layers_.GetLayer(11);
  StepDisplayedNumber(&shown_enemy_hp_, enemy_hp_);
  ShowBattleNumber(status, "status_enemy_usr/e_hp_", 6, shown_enemy_hp_, "hp_enemy_", kBattleLeadingZerosDimmed);
  ShowBattleNumber(status, "status_enemy_usr/e_total_hp_", 6, enemy_total_hp_, "hp_enemy_", kBattleLeadingZerosDimmed);
  int32_t index = 0;
  const float left = HpSegmentFraction(segments_, shown_enemy_hp_, &index);
  GraphicUtility::AttachLayerToClip(bar, status, "status_enemy_usr/hp_bar_enemy_usr", false, 0);
  GraphicUtility::AttachLayerToClip(next_bar, status, "status_enemy_usr/hp_bar_enemy_usr", false, 0);
  SetPackedColour(bar, colours_[index]);
  // At 0 HP the bar is forced empty, whatever share the segment calculation returns.
  SetGaugeFrame(bar, shown_enemy_hp_ > 0 ? left : 0.0f);
  const int32_t next = NextHpSegment(segments_, index);
  // In the last segment, marked by -1, no bar follows; leaving then also keeps -1 from being used
  // as an index into colours_.
  next_bar->SetVisible(next != -1);
  if (next == -1) return;
  SetPackedColour(next_bar, colours_[next]);
}
