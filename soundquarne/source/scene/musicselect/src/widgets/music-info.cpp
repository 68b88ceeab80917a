// The information panel's widget: the selection it shows, the difficulty
// steps with the level layer's labels, and the barrier level of a chart
// whose record value is 2. Without its layers the labels are only
// remembered; the content is computed all the same.
#include "gamehelper-charts.h"
#include "musicselect-music-info.h"
#include "musicselect-music-panel.h"
#include "tl2d-package-table.h"
#include "widgets/panel-sounds.h"
#include "tlsound-ctrl.h"

namespace MusicSelectComponent {
namespace {

constexpr int32_t kBarrierVoice = 195;
// Only a chart whose record holds this value uses the stored barrierLevel_; for other charts
// GetBarrierLevel gives the base level alone and ChangeBarrierLevel refuses the step.
constexpr int32_t kBarrierRecordValue = 2;
// Bounds of the level a player can step to. The base level can be 1, below this range, and is then
// shown by the "s1" label.
constexpr int32_t kLowestBarrier = 2, kHighestBarrier = 8;

// This table and the ones below are indexed by slot in content_.slots, not by difficulty, so go
// through slot_of first.
const char *const kLoopLabels[kMusicInfoSlots] = {"level_basic_loop", "level_ad_loop", "level_ex_loop",
                                                  "level_4_loop", "level_5_loop"};
// Indexed by the slot moved into: going up into slot 2 plays "level_to02_03". Nothing lies below
// slot 0, so its entry is the plain loop.
const char *const kUpLabels[kMusicInfoSlots] = {"level_basic_loop", "level_to01_02", "level_to02_03",
                                                "level_to03_04", "level_to04_05"};
// Down into the fifth plate there is nothing to move from: its loop.
const char *const kDownLabels[kMusicInfoSlots] = {"level_to02_01", "level_to03_02", "level_to04_03",
                                                  "level_to05_04", "level_4_loop"};

const char *const kLevelInLabels[kMusicInfoSlots] = {"level_in_nov", "level_in_adv", "level_in_exh",
                                                     "level_in_tal", "level_in_exh"};
// Where each slot's slide-in ends.
const char *const kLevelInEnds[kMusicInfoSlots] = {"level_in_adv", "level_in_exh", "level_in_tal",
                                                   "level_basic_loop", "level_in_tal"};

// The slot a difficulty takes, 0 when it has none.
int32_t slot_of(const MusicInfoContent &c, int32_t difficulty) {
  // The first matching slot wins if two carry the same difficulty.
  for (int32_t s = 0; s < kMusicInfoSlots; ++s)
    if (c.slots[s].difficulty == difficulty) return s;
  // Slot 0 is also a valid answer, so a caller cannot tell "not found" from the first slot; in
  // return the result is always a usable index into the label tables.
  return 0;
}

// Takes the lowered difficulty worked out in GetBarrierLevel. Difficulty 3 and values that fell
// below 0 both land in the default, 1.
int32_t base_barrier(int32_t a) {
  switch (a) {
    case 0: return 2;
    case 1: return 4;
    case 2: return 5;
    case 4: return 6;
    default: return 1;
  }
}

}  // namespace

CMusicInfo::CMusicInfo() { state_.Init(this, &CMusicInfo::StateFuncIdle); }

CMusicInfo::~CMusicInfo() { Release(); }

bool CMusicInfo::Setup(const Layers &layers) {
  sceneLayer_ = layers.scene;
  levelLayer_ = layers.level;
  bestLayer_ = layers.best;
  rivalLayer_ = layers.rival;
  bestShown_ = rivalShown_ = false;
  eventValue_ = 0;
  // The selection and content start empty, and the caller's SetMusic fills them. mode_ is not
  // among the values reset here, so a mode set earlier shapes the next Refresh.
  selection_ = MusicSelection();
  content_ = MusicInfoContent();
  barrierLevel_ = kLowestBarrier;
  if (sceneLayer_) CreateElements();
  CreateMarks();
  CreateRecordElements();
  CreateTexts();
  CreateFrameElements();
  state_.Init(this, &CMusicInfo::StateFuncIdle);
  return true;
}

bool CMusicInfo::SetupOnScreen(TL2D::CLayer *scene) {
  static const GraphicUtility::LayerDefinition kWindows[3] = {{kMusicSelectPackage, "level", 60, 1, false},
                                                              {kMusicSelectPackage, "score_top", 52, 1, false},
                                                              {kMusicSelectPackage, "rival_ranking", 53, 1, false}};
  Layers layers;
  layers.scene = scene;
  // The conditions run left to right, so the windows are created only with a scene and a loaded
  // package. If one fails, Setup still runs with just the scene and the widget works without the
  // other layers.
  if (scene && FindLoadedGraphicPackage(kMusicSelectPackage) && windowLayers_.Create(kWindows, 3, 0)) {
    windowLayers_.StopAll();
    // The indices follow the order of kWindows; reordering that table would swap the layers.
    layers.level = windowLayers_.GetLayer(0);
    layers.best = windowLayers_.GetLayer(1);
    layers.rival = windowLayers_.GetLayer(2);
  }
  return Setup(layers);
}

void CMusicInfo::Release() {
  for (int32_t s = 0; s < kMusicInfoSlots; ++s) {
    for (CULTexture *t : {&plates_[s], &shutters_[s], &locks_[s], &newMarks_[s], &limitMarks_[s]}) t->Release();
    levels_[s].Release();
  }
  for (CULTexture *t : {&medal_, &grade_, &gradePlus_, &dataTitle_}) t->Release();
  for (CULTexture &mark : cloudMarks_) mark.Release();
  ReleaseShopBlock();
  ReleaseMarks();
  scoreHigh_.Release();
  scoreLow_.Release();
  ReleaseRecordElements();
  ReleaseTexts();
  ReleaseFrameElements();
  // The level, best and rival layers of SetupOnScreen come from windowLayers_, so the textures and
  // elements are released first and the layer pointers are cleared right after.
  windowLayers_.Release();
  sceneLayer_ = levelLayer_ = bestLayer_ = rivalLayer_ = nullptr;
  content_ = MusicInfoContent();
}

bool CMusicInfo::Update() {
  Slide();
  state_.Step();
  for (CULNumberTexture &n : levels_) n.Update();
  scoreHigh_.Update();
  scoreLow_.Update();
  UpdateShopBlock();
  UpdateMarks();
  UpdateRecordElements();
  UpdateTexts();
  UpdateFrameElements();
  return true;
}

void CMusicInfo::Refresh() {
  // The content is rebuilt before the Apply calls, and SetMusic and SetDifficulty look up slots in
  // it after this returns.
  content_ = MakeMusicInfoContent(selection_, mode_);
  ApplyContent();
  ApplyMarks();
  ApplyRecords();
  ApplyTexts();
  ApplyFrameContent();
}

void CMusicInfo::SetMode(const MusicInfoMode &mode) {
  mode_ = mode;
  Refresh();
}

// The label is remembered even without a level layer, so the steps can be followed when nothing is
// drawn.
void CMusicInfo::SendLevelLayer(const char *label) {
  levelLabel_ = label;
  if (levelLayer_) levelLayer_->SetFrameLabel(label, false, true);
}

void CMusicInfo::SetMusic(const MusicSelection &selection, bool force) {
  // Compares the incoming selection as given with the stored one, which has been normalized.
  if (!force && selection == selection_) return;
  int32_t previous = selection_.difficulty;
  selection_ = MakeSelection(selection.music_id, selection.difficulty, selection.mix_id);
  // Normalizing comes before Refresh so that the content, and the slot looked up from it, belong
  // to the difficulty that is really kept.
  selection_.Normalize();
  Refresh();
  // Jumps straight to the loop of the new slot. SetDifficulty relies on this running first, as it
  // then replaces the label with a transition.
  if (selection_.difficulty != previous) SendLevelLayer(kLoopLabels[slot_of(content_, selection_.difficulty)]);
  if (eventValue_ != 0) UpdateBarrierLabel();
}

bool CMusicInfo::SetDifficulty(int32_t difficulty) {
  int32_t previous = selection_.difficulty;
  if (difficulty == previous) return false;
  SetMusic(MakeSelection(selection_.music_id, difficulty), false);
  // Normalizing may bring the selection back to the old difficulty; then nothing moved, and no
  // transition is started.
  if (selection_.difficulty == previous) return false;
  int32_t k = slot_of(content_, selection_.difficulty);
  // Sent after SetMusic, whose loop label would otherwise overwrite the transition. Moving from
  // difficulty 1 to 2, with 2 in slot 2, plays "level_to02_03"; moving back into slot 1 plays
  // "level_to03_02".
  SendLevelLayer(selection_.difficulty > previous ? kUpLabels[k] : kDownLabels[k]);
  state_.SetNextState(&CMusicInfo::StateFuncLevelMove);
  return true;
}

bool CMusicInfo::ChangeDifficulty(int32_t step) {
  // If the step yields the current difficulty, SetDifficulty returns false and the layer is left
  // alone.
  return SetDifficulty(StepDifficulty(selection_.difficulty, step, selection_.music_id, 0));
}

void CMusicInfo::StateFuncLevelIn() {
  int32_t slot = slot_of(content_, selection_.difficulty);
  if (state_.IsFirstFrame()) {
    selection_.Normalize();
    SendLevelLayer(kLevelInLabels[slot]);
    if (levelLayer_) levelLayer_->Play(true);
    return;
  }
  // Holds until one frame before the end label, so the clip does not run on into the next section.
  // With that label at frame 40 it waits through frame 38 and goes on at 39. Without a layer the
  // wait ends on the second step.
  if (levelLayer_ && levelLayer_->GetCurrentFrame() < levelLayer_->GetLabelFrame(kLevelInEnds[slot]) - 1) return;
  SendLevelLayer(kLoopLabels[slot]);
  state_.SetNextState(&CMusicInfo::StateFuncSteady);
}

void CMusicInfo::StateFuncLevelMove() {
  const char *loop = kLoopLabels[slot_of(content_, selection_.difficulty)];
  // The transition has finished when the clip stands on the loop's own frame. The slot is looked
  // up on each step, so a difficulty changed midway makes this wait for the new slot's loop.
  if (levelLayer_ && levelLayer_->GetCurrentFrame() != levelLayer_->GetLabelFrame(loop)) return;
  state_.SetNextState(&CMusicInfo::StateFuncSteady);
}

int32_t CMusicInfo::GetBarrierLevel() const {
  int32_t m = selection_.music_id, d = selection_.difficulty;
  int32_t a = d;
  // Each lower difficulty whose record value is 2 lowers the step by one, with 4 going to 2 past
  // 3. At difficulty 2 with both lower charts so marked, a goes 2, 1, 0 and the base is 2, not 5.
  // At difficulty 4 with one marked, a becomes 2 and the base is 5.
  for (int32_t i = 0; i < d; ++i)
    if (GetMusicRecordValue(m, i) == kBarrierRecordValue) a = a == 4 ? 2 : a - 1;
  int32_t base = base_barrier(a);
  bool barrier = GetMusicRecordValue(m, d) == kBarrierRecordValue;
  // The chosen level counts only on a barrier chart and only above the base, so the result never
  // drops below the base.
  return barrier && barrierLevel_ > base ? barrierLevel_ : base;
}

bool CMusicInfo::ChangeBarrierLevel(int32_t step) {
  if (GetMusicRecordValue(selection_.music_id, selection_.difficulty) != kBarrierRecordValue) return false;
  // Steps from the level in effect, not from barrierLevel_, which may lie below the base. A step
  // of 0 counts as down.
  int32_t level = GetBarrierLevel() + (step > 0 ? 1 : -1);
  bool inside = level >= kLowestBarrier && level <= kHighestBarrier;
  // Stepping up from 8 gives 9, which is stored as 8; no voice plays and the result is false,
  // though the label is still sent.
  barrierLevel_ = level > kHighestBarrier ? kHighestBarrier : level < kLowestBarrier ? kLowestBarrier : level;
  if (inside) TLSoundLib2017::CtrlSound::Get().PlayVoice(kSystemVoiceBank, kBarrierVoice, false);
  UpdateBarrierLabel();
  return inside;
}

void CMusicInfo::UpdateBarrierLabel() {
  int32_t level = GetBarrierLevel();
  // Base level 1 takes the fallback "s1". The string is a member, so the label is kept even
  // without a scene layer.
  barrierLabel_ = level >= 2 && level <= 10 ? "s" + std::to_string(level) : "s1";
  if (sceneLayer_) sceneLayer_->SetFrameLabelOfPath("sel_sort_genre_o_usr/ib_barrier_usr", barrierLabel_.c_str(), false, true);
}

}  // namespace MusicSelectComponent
