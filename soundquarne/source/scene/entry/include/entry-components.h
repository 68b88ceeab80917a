// The screen pieces of the log-in: the frame with the shared countdown,
// the card-waiting screen, the card-inquiry message, the error and
// warning windows. Each is built once a log-in inside the
// card-entry work and driven by the sub-scenes through its commands and
// queries. Main thread only.
#ifndef ENTRY_COMPONENTS_H
#define ENTRY_COMPONENTS_H

#include <cstdint>

#include "entry-component.h"
#include "entry-placeholder-text.h"
#include "tl2d-ixa-texture.h"

class MenuFrame;
class CMenuBG2;

namespace CardEntryComponent {

constexpr int32_t kQrUrlBytes = 134;
constexpr int32_t kQrImagePixels = 246;
constexpr int32_t kQrModulePixels = 6;
constexpr int32_t kEventModeSeconds = 99;

// The frame around every entry screen and the front of the shared menu
// frame's countdown and button guide. Only one may exist at a time: it
// creates and, on Release, deletes the global menu frame and background.
class CCardEntryBG : public CMenuComponentBase {
 public:
  ~CCardEntryBG() override { Release(); }
  bool Create(int32_t priority) override;
  void Release() override;
  bool Update() override;
  void Draw() override;
  void SetVisible(bool visible) override;

  void Open();
  void Close();
  bool IsFrameOpened() const;
  bool IsFrameClosed() const;
  void CloseTitle();
  void SetBaseLabel(const char *label);
  bool IsBaseOutDone() const;

  // Nothing in the event operation mode, where the frame shows 99.
  void StartTimer(int32_t seconds);
  void StopTimer();
  void ResumeTimer();
  void StepDownTimer();
  bool IsTimerLooping() const;
  int32_t GetRemainingSeconds() const;
  void SetGuide(bool a, bool b, bool c, bool d, bool e, bool f);
  void SetVolumeLevel(int32_t level);
  void DisableVolumeKeys();
  void RefreshBackground();

  TL2D::CLayer *GetLayer(int32_t index) const { return layers_.GetLayer(index); }
  MenuFrame *GetFrame() const { return frame_; }

 private:
  void StateInitial() {}
  void StateOpened() {}
  void StateClosed() {}

  MenuFrame *frame_ = nullptr;
  CMenuBG2 *background_ = nullptr;
  CStateFuncHolder<CCardEntryBG> state_;
  GraphicUtility::CLayerSet layers_;
};

// The card prompt, with the partner's QR log-in code when it offers one,
// and the connecting animation after a card was read.
class CCardEntryWaitCard : public CEntryComponent<CCardEntryWaitCard> {
 public:
  static constexpr int32_t kMainLayer = 0;
  static constexpr bool kRestartOnClose = false;
  CCardEntryWaitCard();
  ~CCardEntryWaitCard() override { Release(); }
  bool Create(int32_t priority) override;
  void Release() override { layers_.Release(); }
  void SetVisible(bool visible) override { CMenuComponentBase::SetVisible(visible); }

  void Open() { state_.SetNextState(&CCardEntryWaitCard::StateWaitingIn); }
  void Close() { state_.SetNextState(&CCardEntryWaitCard::StateWaitingOut); }
  void StartConnecting() { state_.SetNextState(&CCardEntryWaitCard::StateSwitch); }
  void CloseConnecting() { state_.SetNextState(&CCardEntryWaitCard::StateConnectingOut); }
  bool IsOpen() const { return state_.IsState(&CCardEntryWaitCard::StateShown); }
  bool IsConnecting() const { return state_.IsState(&CCardEntryWaitCard::StateConnecting); }
  bool HasQr() const { return hasQr_; }
  const TL2D::IxaTexturePtr &GetQrTexture() const { return qrTexture_; }

 private:
  friend class CEntryComponent<CCardEntryWaitCard>;
  bool ReadQrUrl(char *url, int *length) const;
  void ShowQr(const char *url, int length);
  // One layer's in or out; true once it reached the label that ends it.
  bool PlayLayer(int32_t index, const char *label, const char *until);
  void StateWaitingIn();
  void StateWaitingOut();
  void StateConnectingOut();
  void StateSwitch();
  void StateConnecting() {}

  bool hasQr_ = false;
  TL2D::IxaTexturePtr qrTexture_;
};

// The card inquiry's message; its kind may change while it is shown.
class CCardEntryCardInquire : public CEntryComponent<CCardEntryCardInquire> {
 public:
  static constexpr int32_t kMainLayer = 0;
  static constexpr bool kRestartOnClose = true;
  ~CCardEntryCardInquire() override { Release(); }
  bool Create(int32_t priority) override;
  void Release() override { layers_.Release(); }
  void Draw() override;
  void SetMessageKind(int32_t kind);
  void Open();
  int32_t GetMessageKind() const { return messageKind_; }

 private:
  friend class CEntryComponent<CCardEntryCardInquire>;
  void StartOpening();

  int32_t messageKind_ = 0;
  int32_t shownKind_ = 2;
};

// The attention window with one error picture the caller names.
class CCardEntryError : public CEntryComponent<CCardEntryError> {
 public:
  static constexpr int32_t kMainLayer = 0;
  static constexpr bool kRestartOnClose = true;
  ~CCardEntryError() override { Release(); }
  bool Create(int32_t priority) override;
  void Release() override { layers_.Release(); }
  bool Update() override;
  void Draw() override;
  // The name must outlive the window (a static text).
  void SetSprite(const char *name);
  void ShowSprite(const char *name);
  const char *GetSprite() const { return spriteName_; }

 private:
  friend class CEntryComponent<CCardEntryError>;
  void StartClosing();

  PlaceholderText text_;
  int32_t spriteFont_ = -1;
  const char *spriteName_ = nullptr;
};

// The attention window with the fixed warning picture, shown once open.
class CCardEntryWarning : public CEntryComponent<CCardEntryWarning> {
 public:
  static constexpr int32_t kMainLayer = 0;
  static constexpr bool kRestartOnClose = false;
  ~CCardEntryWarning() override { Release(); }
  bool Create(int32_t priority) override;
  void Release() override { layers_.Release(); }
  bool Update() override;
  void Draw() override;
  void Open();
  const PlaceholderText &GetText() const { return text_; }

 private:
  friend class CEntryComponent<CCardEntryWarning>;
  void FinishOpening();

  PlaceholderText text_;
};

}  // namespace CardEntryComponent

#endif
