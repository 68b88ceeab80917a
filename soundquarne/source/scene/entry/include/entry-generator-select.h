// The generator select menu's rules: how many pulls it allows, the
// carousel of generator panels (a ring of nine panels over the generator
// list, scrolled towards the chosen generator) and the number of pulls the
// player sets.
#ifndef ENTRY_GENERATOR_SELECT_H
#define ENTRY_GENERATOR_SELECT_H

#include <cstdint>
#include <string>
#include <vector>

#include "app-menu-component.h"
#include "app-state-func.h"
#include "entry-coin-consume.h"
#include "tl2d-layer-set.h"
#include "ui-kazari-font.h"

struct GeneratorTypeRecord;

enum { kGeneratorPanels = 9, kGeneratorMostPulls = 5, kGeneratorMostListed = 32 };

// The printer's remaining cards and the operator's setting, at most 5; 0
// in tournament operation or with the card printer off.
int32_t GetGeneratorMaxPulls(int32_t printerRemaining, int32_t operatorSetting, bool tournament, bool printerOn);
// What the menu allows of `maxPulls` by the payment type: by e-money as
// many as cost below 1001 (one at least; `emoneyPrices` are the prices of
// 1..5 pulls), by coin credit in region J one, by others none.
int32_t GeneratorAllowedPulls(int32_t maxPulls, int32_t paymentType, bool regionJ,
                              const int32_t emoneyPrices[kGeneratorMostPulls]);

// The panel that shows generator `index`.
int32_t GeneratorPanelSlot(int32_t index);
// The height of a panel `offset` steps from the chosen one: between the
// two anchors inside one step, 160 a step beyond them.
float GeneratorCarouselOffsetToY(float offset, float upperY, float lowerY);
// The scroll position a frame later: a third of the way to `current`, or
// there once it is close.
float GeneratorScrollToward(float scroll, int32_t current);
// The frame of the list bar for a scroll position.
int32_t GeneratorBarFrame(int32_t loopFrame, int32_t span, float scroll, int32_t count);

// The number of pulls: the one the player chose last and the one shown.
struct GeneratorPullCount {
  int32_t chosen = 1, current = 1;
};
// One frame's count input: against the smaller of `allowed` and the
// generator's own `limit`, from the chosen count when the generator
// changed this frame; true when the player's input changed the count.
bool AdjustGeneratorPullCount(GeneratorPullCount *count, int32_t allowed, int32_t limit, bool generatorChanged,
                              int32_t direction);

// A generator's power: it fills by the cards drawn from the generator and,
// once full, pays for the next pull, whose first card is then one the
// player does not own. The maximum is the generator's guarantee period (0:
// no power), the power the player's stored value of the generator.
struct GeneratorGauge {
  int32_t maximum = 0, power = 0;
  bool HasPower() const { return maximum > 0; }
  bool IsFull() const { return HasPower() && power >= maximum; }
  // The gauge's frame, 0..99 below the maximum.
  int32_t Percent() const { return HasPower() ? power * 100 / maximum : 0; }
};
GeneratorGauge GetGeneratorGauge(const GeneratorTypeRecord &record);
// The powers the `count` drawn cards bring and the power after the pull:
// a full gauge spends its maximum on the pull (its first card carries
// minus the maximum), otherwise each card adds one, up to the maximum.
int32_t GeneratorPullPowers(const GeneratorGauge &gauge, int32_t count, int32_t powers[kGeneratorMostPulls]);

// The texture of the explanation under the pull frame by the generator's
// kind: a ticket generator (more than four cards, or fewer), a generator
// with power (drawing only cards the player lacks, or any), another.
const char *GeneratorExplainTexture(const GeneratorTypeRecord &record);
// With one pull allowed only a generator with power is explained, and
// only to a card player.
bool IsGeneratorExplainShown(const GeneratorTypeRecord &record, int32_t maxPulls, bool cardPlayer);

// One pull: the cards drawn, each marked new when the player lacked it,
// with the power it brought, and the generator's gauge before the pull.
struct GeneratorPull {
  int32_t generatorId = 0, count = 0;
  int32_t cards[kGeneratorMostPulls] = {}, powers[kGeneratorMostPulls] = {};
  bool fresh[kGeneratorMostPulls] = {};
  GeneratorGauge gauge;
};

enum { kGeneratorUnlockAppealCard = 0, kGeneratorUnlockCrew = 1, kGeneratorMostUnlockedCards = 128 };

// What the menu asks of the floors above it: how many pulls the cabinet
// allows (the card printer's setting is off in this edition: none), the
// window that shows the drawn cards and the window that announces an
// appeal card or a crew the pull unlocked (none by default: the cards are
// recorded, the unlocks kept, and the pull ends at once). Null restores
// the defaults.
struct GeneratorSelectLinks {
  int32_t (*maxPulls)();
  // Opens the result window over the drawn cards; false when there is none.
  bool (*openResult)(const GeneratorPull &pull, int32_t priority);
  // One frame of the result window; true once it is done.
  bool (*stepResult)(bool start, bool timeUp);
  void (*drawResult)();
  void (*closeResult)();
  // Announces one unlocked item of the kind; false when there is no window.
  bool (*openUnlock)(int32_t kind, int32_t id, int32_t priority);
  // One frame of the announcement; true once it is done.
  bool (*stepUnlock)();
  void (*drawUnlock)();
  void (*closeUnlock)();
};
void SetGeneratorSelectLinks(const GeneratorSelectLinks *links);
const GeneratorSelectLinks &GetGeneratorSelectLinks();

// One panel of the carousel: the half-size generator layer bound to a
// generator record, placed at its height and faded towards the edges.
class GeneratorPanel {
 public:
  enum { kIdle = 0, kIn = 1, kLoop = 2, kOut = 3 };
  ~GeneratorPanel() { Unbind(); }
  void Bind(const GeneratorTypeRecord *record, int32_t priority, int32_t y, const TL2D::IntRect clips[2]);
  void Unbind();
  void Play(int32_t state);
  void Update();
  void Draw();
  void SetVisible(bool visible) { visible_ = visible; }
  const GeneratorTypeRecord *GetRecord() const { return record_; }
  TL2D::CLayer *GetLayer() const { return layer_; }
  TL2D::CLayer *GetPowerLayer() const { return power_; }
  int32_t GetState() const { return state_; }
  int32_t GetY() const { return y_; }
  bool IsVisible() const { return visible_ && record_ != nullptr; }

 private:
  TL2D::CLayer *layer_ = nullptr, *power_ = nullptr;
  const GeneratorTypeRecord *record_ = nullptr;
  CULKazariFont name_;
  TL2D::IntRect clips_[2] = {};
  int32_t state_ = kIdle, y_ = -1024, priority_ = 0, centreY_ = 0;
  bool visible_ = false;
};

// The menu's number: `value` in the clips (most significant first) as
// glyphs of its digit set, the minus sign in each when it is negative.
void ShowGeneratorDigits(TL2D::CLayerBase *layer, const std::vector<std::string> &clips, int32_t value);

// The texts and digits of a generator's panel on `layer` under `prefix`:
// the cards obtained and in total, the frame, icon and picture, the new
// and complete marks.
// The power gauge `power` (null: none) shows the generator's power, its
// "max" once full, and hides without power.
void FillGeneratorPanel(TL2D::CLayerBase *layer, const char *prefix, const GeneratorTypeRecord &record,
                        TL2D::CLayer *power);

// The generator the player bought from last, kept in the player's
// parameters for the next visit.
int32_t GetLastGenerator();
void SetLastGenerator(int32_t id);

// The centre panel's and the confirmation's name line of a generator.
std::string GeneratorNameMarkup(const GeneratorTypeRecord &record);

enum {
  kGeneratorChoiceNone = 0, kGeneratorChoiceYes = 1, kGeneratorChoiceNo = 2, kGeneratorChoiceTimedOut = 3
};

// The generator menu: a carousel of the generators, the number of pulls,
// the yes/no confirmation, the charge through the payment dialogue (its
// re-authentication included), the pull recorded as cards to print and
// the window of the drawn cards. Its owner creates it, starts it, hands it
// each frame's input and removes it once it is closed. Main thread only.
class CGeneratorSelectComponent : public CMenuComponentBase {
 public:
  ~CGeneratorSelectComponent() override { Release(); }
  // False, with nothing to offer, when no pull is allowed or no generator
  // is listed.
  bool Create(int32_t priority) override;
  void Release() override;
  bool Update() override;
  void Draw() override;

  void Start() { state_.SetNextState(&CGeneratorSelectComponent::StateOpen); }
  void SetInput(int32_t countDirection, int32_t indexDirection, bool start, bool back, bool timeUp);
  bool IsClosed() const { return state_.IsState(&CGeneratorSelectComponent::StateExit) && !state_.IsStatePending(); }
  bool IsSelecting() const { return state_.IsState(&CGeneratorSelectComponent::StateSelect); }
  bool IsConfirming() const { return state_.IsState(&CGeneratorSelectComponent::StateConfirm); }
  bool IsRefusing() const { return state_.IsState(&CGeneratorSelectComponent::StateRefuse); }
  bool IsPulling() const { return state_.IsState(&CGeneratorSelectComponent::StatePull); }
  bool IsDone() const { return done_; }
  int32_t GetPullCount() const { return pulls_; }
  int32_t GetShownCount() const { return count_.current; }
  int32_t GetMaxPulls() const { return maxPulls_; }
  int32_t GetPaymentType() const { return paymentType_; }
  int32_t GetCurrentIndex() const { return current_; }
  int32_t GetGeneratorCount() const { return generatorCount_; }
  int32_t GetChoice() const { return choice_; }
  int32_t GetPayResult() const { return payResult_; }
  bool IsNotPayable() const { return notPayable_; }
  const GeneratorPull &GetLastPull() const { return pull_; }
  const char *GetNameText() const { return name_.GetText(); }
  TL2D::CLayer *GetLayer(int32_t index) const { return layers_.GetLayer(index); }
  const GeneratorPanel &GetPanel(int32_t slot) const { return panels_[slot]; }
  CoinConsumeFlow &GetPayment() { return payment_; }

 private:
  bool Setup();
  const GeneratorTypeRecord *Record(int32_t index) const;
  int32_t PullLimit() const;
  bool IsPayable(int32_t count) const;
  void ShowGeneratorInfo(int32_t index);
  void ShowPullPrice(TL2D::CLayerBase *layer, const char *prefix, int32_t count);
  void ScrollCarousel();
  void MoveSelection(int32_t direction);
  void StateOpen();
  void StateSelect();
  void StateRefuse();
  void StateConfirmIn();
  void StateConfirm();
  void StateConfirmDecide();
  void StateClose();
  void StatePay();
  void StatePull();
  void StateExit();
  void Pull();
  void CollectUnlocks();
  bool StepUnlocks(int32_t kind, const std::vector<int32_t> &ids);
  void ReportPull();

  CStateFuncHolder<CGeneratorSelectComponent> state_;
  GraphicUtility::CLayerSet layers_;
  CoinConsumeFlow payment_;
  CULKazariFont name_, confirmName_;
  GeneratorPanel panels_[kGeneratorPanels];
  const GeneratorTypeRecord *generators_[kGeneratorMostListed] = {};
  TL2D::IntRect clips_[2] = {};
  float upperY_ = 0, lowerY_ = 0;
  int32_t paymentType_ = 0, pulls_ = 0, pullType_ = 0, pullGenerator_ = 0;
  GeneratorPullCount count_;
  int32_t current_ = 0, generatorCount_ = 0, maxPulls_ = 0;
  float scroll_ = 0;
  int32_t shownRound_ = 0;
  int32_t countDirection_ = 0, indexDirection_ = 0;
  bool start_ = false, back_ = false, timeUp_ = false;
  bool indexChanged_ = false;
  int32_t choice_ = kGeneratorChoiceNone;
  int32_t barLoop_ = 0, barSpan_ = 0;
  bool notPayable_ = false, done_ = false;
  int32_t payResult_ = 0;
  GeneratorPull pull_;
  bool resultOpen_ = false;
  // The appeal cards and crews the pull unlocked, announced in turn.
  std::vector<int32_t> unlockedCards_, unlockedCrews_;
  size_t unlockShown_ = 0;
  bool unlockOpen_ = false;
};

#endif
