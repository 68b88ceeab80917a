// The sort carousel's layers, cards and animation phases. Without package
// 35 the states run on their own and every phase ends at once.
#include "musicselect-sort-select.h"

#include "musicselect-sort.h"
#include "tl2d-package-table.h"

namespace MusicSelectComponent {
namespace {

// The values index kSortLayers, so both lists keep the same order.
enum { kBackLayer, kSortLayer, kMiniLayer, kSortLayerCount };
constexpr int32_t kSortPackage = 35, kFirstLayoutKey = 1, kTurnFrames = 8;
const GraphicUtility::LayerDefinition kSortLayers[kSortLayerCount] = {
    {kSortPackage, "sort_bg", 42, 1, false},
    {kSortPackage, "sort", 41, 1, false},
    {kSortPackage, "sort_mini", 40, 1, false},
};
// Card 0 shows the current order, cards 1 to 3 the following ones and cards 4 to 6 the ones before
// it. With six orders the offsets 3 and -3 meet on the same one.
const int32_t kCardOffsets[kSortCards] = {0, 1, 2, 3, -3, -2, -1};
const char *const kFirstRowLabels[kSortOrderCount] = {"s_title_jap",  "s_artist_jap", "s_level_jap",
                                                      "s_update_jap", "s_mark_jap",   "s_grade_jap"};

// The remainder of a negative number is negative in C++, hence the second addition: with six
// orders -1 becomes 5 and 6 becomes 0.
int32_t wrap(int32_t order) { return ((order % kSortOrderCount) + kSortOrderCount) % kSortOrderCount; }

// Cards count from 0 and the clips from 1, so card 0 lives in sort_fuda_1_usr.
std::string card_path(int32_t card, const char *row) {
  return "sort_fuda_" + std::to_string(card + 1) + "_usr/" + row;
}

// Accepts a null layer, which lets the phases run when the package is not loaded.
void play_label(TL2D::CLayer *layer, const char *label, float speed) {
  if (!layer) return;
  layer->SetFrameLabel(label, false, true);
  layer->Play(true);
  layer->SetPlaySpeed(speed);
}

}  // namespace

// With six orders, current 5 and card 1 give order 0. A card out of range is treated as card 0 and
// gives the current order.
int32_t SortCardOrder(int32_t current, int32_t card) {
  return wrap(current + kCardOffsets[card >= 0 && card < kSortCards ? card : 0]);
}

CMusicSortSelect::CMusicSortSelect() { state_.Init(this, &CMusicSortSelect::StateFuncEmpty); }

CMusicSortSelect::~CMusicSortSelect() { Release(); }

bool CMusicSortSelect::Setup(int32_t order) {
  Release();
  Create(0);
  Build(kFirstLayoutKey);
  // The order is stored as given; SortCardOrder wraps it whenever it is read.
  current_ = target_ = order;
  state_.Init(this, &CMusicSortSelect::StateFuncEmpty);
  return true;
}

void CMusicSortSelect::Release() {
  for (CULTexture &card : cards_) card.Release();
  layers_.Release();
}

// Keeps the layout key, so Show rebuilds only when the key changes. In cards_ the first kSortCards
// entries are the upper row, the next kSortCards the second row of the same cards, and the last
// two belong to the back layer.
void CMusicSortSelect::Build(int32_t layout_key) {
  Release();
  layoutKey_ = layout_key;
  if (FindLoadedGraphicPackage(kSortPackage)) layers_.Create(kSortLayers, kSortLayerCount, GetPriority());
  layers_.StopAll();
  TL2D::CLayer *mini = GetLayer(kMiniLayer), *back = GetLayer(kBackLayer);
  for (int32_t k = 0; k < kSortCards; ++k) {
    cards_[k].SetupBasic(mini, card_path(k, "sort_jap_01_usr").c_str(), nullptr);
    cards_[kSortCards + k].SetupBasic(mini, card_path(k, "sort_eng_01_usr").c_str(), nullptr);
  }
  cards_[2 * kSortCards].SetupBasic(back, "fxl_sousa", "sort_sousa_08");
  cards_[2 * kSortCards + 1].SetupBasic(back, "fxr_sousa", "sort_sousa_04");
  LabelCards();
}

// Entry k and entry kSortCards + k belong to one card and must get the same order. The last two
// entries keep the textures from Build.
void CMusicSortSelect::LabelCards() {
  for (int32_t k = 0; k < kSortCards; ++k) {
    int32_t order = SortCardOrder(current_, k);
    cards_[k].SetTexture(kFirstRowLabels[order], kSortPackage);
    cards_[kSortCards + k].SetTexture(GetSortSelectLabel(order), kSortPackage);
  }
}

void CMusicSortSelect::Show(int32_t layout_key) {
  if (layout_key != layoutKey_) Build(layout_key);
  state_.SetNextState(&CMusicSortSelect::StateFuncShowing);
}

// Only the target moves here; current_ follows when the turn has ended, so a second call during a
// turn counts from the old order. A step of a whole round, such as 6 with six orders, changes
// nothing and returns false.
bool CMusicSortSelect::Turn(int32_t step) {
  if (step == 0) return false;
  int32_t target = wrap(current_ + step);
  if (target == current_) return false;
  target_ = target;
  state_.SetNextState(&CMusicSortSelect::StateFuncTurning);
  return true;
}

void CMusicSortSelect::Hide() { state_.SetNextState(&CMusicSortSelect::StateFuncHiding); }

bool CMusicSortSelect::Update() {
  state_.Step();
  return IsActive();
}

void CMusicSortSelect::Draw() {
  if (IsEmpty()) return;
  for (CULTexture &card : cards_) card.Draw();
}

// Each phase restarts the cards' pictures with the layers.
void CMusicSortSelect::PlayPhase(int32_t phase) {
  // PhaseEnded reads this to know which label to wait for.
  phase_ = phase;
  TL2D::CLayer *mini = GetLayer(kMiniLayer);
  switch (phase) {
    case kPhaseIn:
    case kPhaseOut: {
      const char *label = phase == kPhaseIn ? "in" : "out";
      play_label(GetLayer(kBackLayer), label, 1.0f);
      play_label(GetLayer(kSortLayer), label, 1.0f);
      // PhaseEnded looks at this layer alone, so its higher speed also shortens the phase.
      play_label(mini, label, 1.5f);
      break;
    }
    case kPhaseLoop:
      for (int32_t index = 0; index < kSortLayerCount; ++index) play_label(GetLayer(index), "loop", 1.0f);
      break;
    case kPhaseLeft: play_label(mini, "left", 2.0f); break;
    case kPhaseRight: play_label(mini, "right", 2.0f); break;
    default: layers_.StopAll(); break;
  }
  // The reset comes before the labels, so the textures set by LabelCards are the last word.
  for (CULTexture &card : cards_) card.Reset();
  LabelCards();
}

// Without the mini layer each phase counts as ended. The in and loop phases end one frame before
// the next label, and a turn eight frames after its own: "left" at frame 60 ends at 68.
bool CMusicSortSelect::PhaseEnded() const {
  const TL2D::CLayer *mini = GetLayer(kMiniLayer);
  if (!mini) return true;
  int32_t frame = mini->GetCurrentFrame();
  switch (phase_) {
    case kPhaseIn: return frame >= mini->GetLabelFrame("loop") - 1;
    case kPhaseLoop: return frame >= mini->GetLabelFrame("loop_end") - 1;
    case kPhaseLeft: return frame >= mini->GetLabelFrame("left") + kTurnFrames;
    case kPhaseRight: return frame >= mini->GetLabelFrame("right") + kTurnFrames;
    case kPhaseOut: return mini->IsPastLabel("out_end");
    default: return true;
  }
}

void CMusicSortSelect::StateFuncShowing() {
  if (state_.IsFirstFrame()) PlayPhase(kPhaseIn);
  if (PhaseEnded()) state_.SetNextState(&CMusicSortSelect::StateFuncIdle);
}

void CMusicSortSelect::StateFuncTurning() {
  if (state_.IsFirstFrame()) {
    // Adding 2 moves small steps back below 2, so one comparison gives the direction. With six
    // orders, a target one further gives 3 and plays left, one back gives 1 and plays right, and 2
    // means there is no way to go.
    int32_t a = wrap(target_ - current_ + 2);
    if (a == 2) return state_.SetNextState(&CMusicSortSelect::StateFuncIdle);
    PlayPhase(a < 3 ? kPhaseRight : kPhaseLeft);
  }
  if (!PhaseEnded()) return;
  // Has to come before the loop phase, which labels the cards from current_; until then the moving
  // cards keep their old labels.
  current_ = target_;
  // The cards rest on the loop again, where the idle state relabels them.
  PlayPhase(kPhaseLoop);
  state_.SetNextState(&CMusicSortSelect::StateFuncIdle);
}

void CMusicSortSelect::StateFuncIdle() {
  const TL2D::CLayer *mini = GetLayer(kMiniLayer);
  // Labels only on the first frame of the loop, when the cards are at rest.
  if (mini && mini->IsAtLabelWithOffset("loop", 0)) LabelCards();
}

void CMusicSortSelect::StateFuncHiding() {
  if (state_.IsFirstFrame()) {
    // Setup may have stored an order outside the list, so it is brought into range before the
    // cards are labelled for the last time.
    current_ = current_ < 0 ? 0 : current_ >= kSortOrderCount ? kSortOrderCount - 1 : current_;
    PlayPhase(kPhaseOut);
  }
  if (!PhaseEnded()) return;
  PlayPhase(kPhaseStop);
  target_ = -1;
  state_.SetNextState(&CMusicSortSelect::StateFuncEmpty);
}

}  // namespace MusicSelectComponent
