// The generator's draw result: the drawn cards (up to five, in rows of
// three, each marked new or rare), the generator's power gauge filled by
// what the new cards bring, the send-out of the cards, and the cabinet's
// LEDs while it runs. Its owner adds the cards, starts it, hands it START
// and the time-out each frame and waits until it was busy and is idle
// again. Main thread only.
#ifndef RESULT_GENERATOR_GET_H
#define RESULT_GENERATOR_GET_H

#include <cstdint>
#include <vector>

#include "app-menu-component.h"
#include "app-state-func.h"
#include "tl2d-layer-set.h"

class CULKazariFontMcOff;

constexpr int32_t kGeneratorPackage = 101, kGeneratorSidePackage = 102, kGeneratorCards = 5;
enum { kGeneratorCardOwned = 0, kGeneratorCardNew = 1, kGeneratorCardRare = 2, kGeneratorCardNewRare = 3 };
enum { kGeneratorLedNone = 0, kGeneratorLedBlink = 1, kGeneratorLedWhite = 2, kGeneratorLedWheel = 3 };
constexpr int32_t kGeneratorLedGroup = 6;

struct GeneratorCard {
  int32_t row, rowCopy, kind, power;
  bool drawn;
};

// The power of the selected generator type: its maximum (0: no gauge),
// the stored power and what this play has already gained.
struct GeneratorPower {
  int32_t maximum = 0, stored = 0, gained = 0;
};

struct GeneratorPoint {
  int32_t x, y;
};
// Card b of count on the send-out: rows of three, each row centred.
GeneratorPoint GeneratorCardPosition(int32_t b, int32_t count);
struct GeneratorLed {
  uint8_t r, g, b;
  bool set;
};
// The LED colour of a mode on the counter's frame.
GeneratorLed GeneratorLedColor(int32_t mode, int32_t counter);

class CResultGeneratorGet : public CMenuComponentBase {
 public:
  CResultGeneratorGet() = default;
  ~CResultGeneratorGet() override;

  bool Create(int32_t priority) override;
  void Release() override;
  bool Update() override;
  void Draw() override;

  bool ResetCards();
  bool AddCard(int32_t row, int32_t rowCopy, int32_t kind, int32_t power, bool drawn);
  void SetPower(const GeneratorPower &power) { power_ = power; }
  void Start();
  void SetInputs(bool startPressed, bool timeOut) {
    startPressed_ = startPressed;
    timeOut_ = timeOut;
  }
  void RequestSkip() {
    if (skippable_) skipRequested_ = true;
  }
  bool IsBusy() const;
  bool IsIdle() const { return Is(&CResultGeneratorGet::StateFuncIdle); }
  bool IsSkippable() const { return skippable_; }
  bool IsGaugeShown() const { return Is(&CResultGeneratorGet::StateFuncGauge); }
  int32_t GetPowerBefore() const { return before_; }
  int32_t GetPowerAfter() const { return after_; }
  int32_t GetLedMode() const { return ledMode_; }
  TL2D::CLayer *GetLayer(int32_t index) const { return layers_.GetLayer(index); }
  TL2D::CLayer *GetCardLayer(int32_t b) const { return b >= 0 && b < count_ ? cards_[b] : nullptr; }

 private:
  using State = void (CResultGeneratorGet::*)();
  bool Is(State state) const { return !states_.IsStatePending() && states_.IsState(state); }
  void StateFuncIdle() {}
  void StateFuncMain();
  void StateFuncGauge();
  void StateFuncEnd();
  bool Build();
  void BuildCard(int32_t b, int32_t *powerSum);
  void BuildGauge(int32_t powerSum);
  void UpdateGauge(bool finish);
  void SetLedMode(int32_t mode);
  void StepLeds();
  void ReleaseParts();

  CStateFuncHolder<CResultGeneratorGet> states_;
  GraphicUtility::CLayerSet layers_;
  GeneratorCard entries_[kGeneratorCards] = {};
  TL2D::CLayer *cards_[kGeneratorCards] = {};
  CULKazariFontMcOff *powerText_ = nullptr;
  GeneratorPower power_;
  int32_t count_ = 0, before_ = 0, after_ = 0;
  int32_t ledMode_ = kGeneratorLedNone, ledCounter_ = 0;
  bool startPressed_ = false, timeOut_ = false, skippable_ = false, skipRequested_ = false;
};

#endif
