// The visible payment dialogue of a play: the payment plates that slide
// out of the chosen mode panel, the e-money message window, the e-money
// check-in, the PIN re-authentication past the e-money limit and the
// charge itself with its waiting and result messages. The card-entry work
// holds one flow and steps it once a frame; scenes start its operations
// and poll their results. Main thread only.
#ifndef ENTRY_COIN_CONSUME_H
#define ENTRY_COIN_CONSUME_H

#include <cstdint>
#include <string>

#include "app-menu-component.h"
#include "app-state-func.h"
#include "entry-payment.h"
#include "entry-pin-buffer.h"
#include "entry-placeholder-text.h"
#include "tl2d-layer-set.h"
#include "ui-kazari-font.h"

namespace CardEntryComponent {
class CCardEntryBG;
}

// A cursor's place on its way to a target: at most `step` units a frame
// along the straight line, whole units at rest.
struct GlidePoint {
  float x, y;
  double distance;
  // True while still more than a step away.
  bool StepToward(float targetX, float targetY, double step);
};

// What the owner read of the cabinet this frame.
struct EntryFrameInput {
  int32_t direction;  // -1 a knob turned left, +1 right, 0 neither
  bool start, fxPair, timeUp, btPressed, menuKeyPressed;
};

namespace CoinConsumeComponents {

enum { kTessumGray = 0, kTessumGreen = 1, kTessumRed = 2, kTessumYellow = 3, kTessumVariants = 4 };

// The markup text and colour of a window message; false for a number the
// window keeps its text on. a, b: the message's two values; unit: the
// partner's unit name.
bool MakeTessumMessage(int32_t message, int32_t a, int32_t b, const char *unit, std::string *text,
                       int32_t *variant);
// The partner service's unit name of its points, as its board's name
// reply gave it; empty before that reply.
const char *GetPartnerUnitName();

class CTessumWindow : public CMenuComponentBase {
 public:
  ~CTessumWindow() override { Release(); }
  bool Create(int32_t priority) override;
  void Release() override { layers_.Release(); }
  bool Update() override;
  void Draw() override;
  void SetVisible(bool visible) override;

  void Open(int32_t message, int32_t a, int32_t b);
  void SetMessage(int32_t message, int32_t a, int32_t b);
  void Close() { state_.SetNextState(&CTessumWindow::StateOut); }
  bool IsShown() const { return state_.IsState(&CTessumWindow::StateShown); }
  bool IsClosed() const { return state_.IsState(&CTessumWindow::StateClosed); }
  int32_t GetMessage() const { return message_; }
  int32_t GetVariant() const { return variant_; }
  const char *GetText() const { return text_.GetText(); }
  TL2D::CLayer *GetVariantLayer() const { return layers_.GetLayer(variant_); }

 private:
  void BuildLayers();
  void SetVariant(int32_t variant);
  void StateClosed() {}
  void StateIn();
  void StateShown() {}
  void StateOut();

  CStateFuncHolder<CTessumWindow> state_;
  GraphicUtility::CLayerSet layers_;
  // A markup text: its tags set face, size and colour.
  CULKazariFont text_;
  int32_t variant_ = kTessumGray;
  int32_t message_ = 0;
  bool built_ = false;
};

enum { kPaymentPlates = 4, kPaymentBackPosition = 4, kPaymentPositions = 5 };

class CPaymentSelectComponent : public CMenuComponentBase {
 public:
  ~CPaymentSelectComponent() override { Release(); }
  bool Create(int32_t priority) override;
  void Release() override { layers_.Release(); }
  bool Update() override;
  void Draw() override;

  void Open(TL2D::CLayerBase *hostLayer, int32_t mode, const PaymentAvailability &offered);
  void SetInput(int32_t direction, bool start, bool fxPair, bool timeUp);
  bool IsSelecting() const;
  bool IsClosed() const { return state_.IsState(&CPaymentSelectComponent::StateClosed); }
  bool IsChoicePayable() const;
  int32_t GetTypeCount() const { return typeCount_; }
  int32_t GetPlateCount() const { return plateCount_; }
  int32_t GetPlateType(int32_t plate) const { return types_[plate]; }
  int32_t GetChosenKind() const;
  int32_t GetCursor() const { return cursor_; }
  bool IsGliding() const { return distance_ != 0; }
  const CULKazariFont &GetPriceText(int32_t plate) const { return price_[plate]; }
  const CULKazariFont &GetTitleText(int32_t plate) const { return title_[plate]; }
  TL2D::CLayer *GetCursorLayer() const { return layers_.GetLayer(0); }
  TL2D::CLayer *GetPlatesLayer() const { return layers_.GetLayer(1); }

 private:
  void BuildPlates();
  void SetupPlate(int32_t plate);
  void MoveCursor(int32_t direction);
  void GlideCursor();
  void PlaceCursorOn(int32_t position);
  void StateClosed();
  void StateIn();
  void StateSelect();
  void StateRefuse();
  void StateDecide();
  void StateOut();

  CStateFuncHolder<CPaymentSelectComponent> state_;
  GraphicUtility::CLayerSet layers_;
  TL2D::CLayerBase *host_ = nullptr;
  int32_t plateCount_ = 0;
  int32_t cursor_ = -1;
  double distance_ = 0;
  GlidePoint cursorAt_ = {};
  // Markup texts: their tags set face, size and colour.
  CULKazariFont title_[kPaymentPlates], description_[kPaymentPlates], price_[kPaymentPlates];
  // The texts' clips: title, description and price of each plate.
  std::string clipPaths_[kPaymentPlates * 3];
  int32_t mode_ = 7;
  int32_t types_[kPaymentSlots] = {};
  int32_t chosen_ = 0;
  int32_t typeCount_ = 0;
  int32_t direction_ = 0;
  bool start_ = false, fxPair_ = false, timeUp_ = false;
  int32_t refusal_ = 0;
};

// The price line of a plate: free play's, the coin price with the
// partner's price and unit beside it, or the coin price alone.
std::string MakePlatePriceText(const PaymentPriceInfo &record, int32_t creditPrice);

}  // namespace CoinConsumeComponents

enum { kYesNoNone = 0, kYesNoYes = 1, kYesNoNo = 2 };

class CoinConsumeFlow {
 public:
  CoinConsumeFlow();
  void Reset();
  bool Create(int32_t priority, CardEntryComponent::CCardEntryBG *frame);
  void Release();
  // input: what the owner read this frame.
  void Update(const EntryFrameInput &input);
  void Draw();

  void OpenPaymentSelect(TL2D::CLayerBase *hostLayer, int32_t mode, int32_t forcedType);
  int32_t GetChosenKind() const { return chosen_; }
  void ClearChosenKind() { chosen_ = 0; }
  bool WasKindChosen() const { return kindChosen_; }
  // subKind: the printed card's pull of a generator type, 0 for a play.
  void StartConsume(int32_t type, int32_t subKind = 0);
  // The over-limit question names the print instead of the game: the
  // generator menu's, not the memorial cards' (both pay print types).
  void AskInPrintWording() { printWording_ = true; }
  void StartCheckin(const char *cardId, int32_t cardType, const char *pin);
  bool IsIdle() const { return state_.IsState(&CoinConsumeFlow::StateIdle); }
  int32_t GetStatus() const;
  bool IsFinished() const { return GetStatus() != kConsumePending; }
  int32_t GetResult() const { return result_; }
  void ClearResult() { result_ = 0; }
  void ClearRequest() {
    result_ = 0;
    type_ = 0;
  }
  bool HasResult() const { return IsIdle() && result_ != kConsumePending; }
  bool IsWindowUp() const { return !window_.IsClosed(); }

  CoinConsumeComponents::CPaymentSelectComponent &GetPaymentSelect() { return select_; }
  CoinConsumeComponents::CTessumWindow &GetWindow() { return window_; }
  PinInputBuffer &GetPin() { return pin_; }

 private:
  void StateIdle() {}
  void StateSelect();
  void StateReauth();
  void StateConsume();
  void StateCheckin();
  void ReauthAsk();
  void ReauthPin();
  void ReauthCheck();
  void ReauthShow();
  void ReauthClose();
  void ConsumeService();
  void ShowServiceResult();
  void FinishService();
  void StartCountdown(int32_t seconds);
  bool CountdownOver() const;
  bool ConfirmWaitOver(int32_t minimum) const;
  void Finish(int32_t result);

  CStateFuncHolder<CoinConsumeFlow> state_;
  PinInputBuffer pin_;
  CoinConsumeComponents::CPaymentSelectComponent select_;
  CoinConsumeComponents::CTessumWindow window_;
  CardEntryComponent::CCardEntryBG *frame_ = nullptr;
  EntryFrameInput input_ = {};
  int32_t chosen_ = 0;
  int32_t selection_ = 0;
  int32_t type_ = 0;
  bool printWording_ = false;
  int32_t subKind_ = 0;
  int32_t tries_ = 0;
  int32_t yesNo_ = kYesNoNone;
  int32_t result_ = 0;
  int32_t forced_ = 0;
  bool kindChosen_ = false;
  char cardId_[17] = {};
  char checkinPin_[5] = {};
  int32_t cardType_ = -1;
  int32_t countdown_ = 0;
};

#endif
