// CSerialCodeInput: the player-data screen's campaign serial-code window.
// The player types a 16-digit code on the keypad, the game server checks
// it, the window tells the answer and then shows each reward the answer
// granted, after applying the rewards to the player's data. The window is
// always created, updated and drawn; unless serial-code entry is enabled
// nobody arms it and it stays idle. Main thread only.
#ifndef ENTRY_SERIAL_CODE_H
#define ENTRY_SERIAL_CODE_H

#include <cstdint>

#include "app-menu-component.h"
#include "app-state-func.h"
#include "ui-kazari-font.h"
#include "tl2d-layer-set.h"

namespace CardEntryComponent {
class CCardEntryBG;
}

// Off on the cabinet; a test turns it on.
bool IsSerialCodeEntryEnabled();
void SetSerialCodeEntryEnabled(bool enabled);

class CSerialCodeInput : public CMenuComponentBase {
 public:
  static constexpr int32_t kCodeLength = 16;
  static constexpr int32_t kOpenSound = 89, kCloseSound = 93;
  enum Layer { kInputLayer, kResultLayer, kMusicLayer, kCardLayer, kBonusLayer, kTicketLayer, kCrewLayer, kLayers };
  enum Text { kMessageText, kPromptText, kCodeText, kTitleText = 5, kArtistText, kTexts };

  ~CSerialCodeInput() override { Release(); }
  bool Create(int32_t priority) override;
  void Release() override;
  bool Update() override;
  void Draw() override;

  // The frame whose countdown the input stops and the check freezes.
  void SetFrame(CardEntryComponent::CCardEntryBG *frame) { frame_ = frame; }
  void Arm() { states_.SetNextState(&CSerialCodeInput::StateArmed); }
  void OpenInput() { states_.SetNextState(&CSerialCodeInput::StateInput); }
  void RequestClose() { closeRequest_ = true; }
  bool IsIdle() const;
  bool IsArmedWaiting() const;

  using State = void (CSerialCodeInput::*)();
  bool IsState(State state) const { return states_.IsState(state); }
  int32_t GetStep() const { return states_.GetStep(); }
  const char *GetCode() const { return code_; }
  int32_t GetCursor() const { return cursor_; }
  const CULKazariFont &GetText(int32_t text) const { return texts_[text]; }
  TL2D::CLayer *GetLayer(int32_t layer) const { return layers_.GetLayer(layer); }
  // The reward shown, counted from 0 for every check.
  static int32_t GetRewardIndex();

  void StateIdle() {}
  void StateArmed();
  void StateInput();
  void StateSend();
  void StateResult();
  void StateReward();

 private:
  bool IsEntryFrame() const { return states_.GetFramesInStep() == 0; }
  int32_t TypedLength() const;
  void InputOpening();
  void InputTyping();
  void MoveCursor(int32_t delta);
  void RefreshInputTexts();
  // The layer shown and playing from the label.
  void PlayLayerFrom(int32_t layer, const char *label);
  bool ClosedLayer(int32_t layer);
  // A page of the result or a reward: step 0 until it has played in, then
  // steps 1 and 2, true once it has closed.
  void PageOpened(int32_t layer);
  bool PageClosed(int32_t layer, int32_t shownFrames);
  void BindText(int32_t text, int32_t layer, const char *clip, const char *value);
  void UnbindTexts();
  void ApplyRewards();
  void ApplyTotals();
  // The layer of the reward and its texts; false for a reward not shown.
  bool ShowReward(int32_t index);
  bool ShowMusicReward(uint32_t musicId, uint32_t flags);

  CStateFuncHolder<CSerialCodeInput> states_;
  GraphicUtility::CLayerSet layers_;
  // Markup texts: their tags set face, size, colour and position.
  CULKazariFont texts_[kTexts];
  CardEntryComponent::CCardEntryBG *frame_ = nullptr;
  bool closeRequest_ = false;
  int32_t cursor_ = 0;
  char code_[kCodeLength + 1] = {};
  // The check was answered and the code accepted: the next input starts
  // empty and the rewards show.
  bool accepted_ = false;
  int32_t requestState_ = 0;
  int32_t rewardLayer_ = -1;
};

#endif
