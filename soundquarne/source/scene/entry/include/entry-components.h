// The screen pieces of the log-in: the frame with the shared countdown,
// the card-waiting screen, the card-inquiry message, the two PIN
// panels, the error and warning windows, the yes/no confirmations and the
// registration guides. Each is built once a log-in inside the
// card-entry work and driven by the sub-scenes through its commands and
// queries. Main thread only.
#ifndef ENTRY_COMPONENTS_H
#define ENTRY_COMPONENTS_H

#include <cstdint>
#include <memory>
#include <vector>

#include "entry-component.h"
#include "entry-placeholder-text.h"
#include "entry-qr-code.h"
#include "tl2d-ixa-texture.h"
#include "ui-infection-panel.h"
#include "ui-music-unlock-window.h"
#include "ui-ul-composition.h"

class MenuFrame;
class CMenuBG2;

class CBonusPointPanel;

namespace CardEntryComponent {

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

// The PIN keypad of the log-in (one row of marks) and of a new card's PIN
// (the new PIN and its confirmation): a mark lit for each digit typed, a
// cursor on the next, the step's title, the card's code with its middle
// masked until FX-L, and the card pass's share URL. The digits themselves
// are never shown.
class CCardEntryPasswordPanel : public CEntryComponent<CCardEntryPasswordPanel> {
 public:
  static constexpr int32_t kMainLayer = 1;
  static constexpr bool kRestartOnClose = true;
  // What tells the two panels apart.
  struct Shape {
    const char *drawMessage, *panelMovie, *keypadClip, *keypadMovie, *titleClip;
    const char *const *titles;
    int32_t titleCount, marks, firstShownTitle;
    // The registration panel: its opening restarts the panel layer, every
    // mark gets the new-PIN texture, and a title not found is tried again.
    bool registration;
  };
  explicit CCardEntryPasswordPanel(const Shape &shape) : shape_(shape), shownTitleKind_(shape.firstShownTitle) {}
  ~CCardEntryPasswordPanel() override { Release(); }
  bool Create(int32_t priority) override;
  void Release() override;
  bool Update() override;
  void Draw() override;

  void Open();
  void SetDigitCount(int32_t count) { digitCount_ = count; }
  void SetRowOffset(int32_t offset) { rowOffset_ = offset; }
  // Answers the previous kind.
  int32_t SetTitleKind(int32_t kind);
  int32_t GetTitleKind() const { return titleKind_; }
  bool IsCodeMasked() const { return maskCode_; }
  TL2D::CLayerBase *GetKeypadLayer() const { return keypad_.GetLayer(); }
  const PlaceholderText &GetShareUrl() const { return shareUrl_; }

 private:
  friend class CEntryComponent<CCardEntryPasswordPanel>;
  void StartOpening();
  void DrawTitle(TL2D::CLayerBase *keypad);
  void DrawMarks(TL2D::CLayerBase *keypad);

  const Shape &shape_;
  CULComposition keypad_;
  PlaceholderText shareUrl_;
  int32_t titleKind_ = 0;
  int32_t shownTitleKind_;
  int32_t digitCount_ = 0;
  int32_t rowOffset_ = 0;
  bool maskCode_ = true;
};

extern const CCardEntryPasswordPanel::Shape kAuthPasswordShape, kRegistPasswordShape;

class CCardEntryAuthPassword : public CCardEntryPasswordPanel {
 public:
  CCardEntryAuthPassword() : CCardEntryPasswordPanel(kAuthPasswordShape) {}
};

class CCardEntryRegistPassword : public CCardEntryPasswordPanel {
 public:
  CCardEntryRegistPassword() : CCardEntryPasswordPanel(kRegistPasswordShape) {}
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

// A yes/no panel: the terms of a new registration (the agreement) and a
// data take-over. A choice is 0 none, 1 yes, 2 no; the panel closes by
// itself once the decision's animation has played.
class CCardEntryAgreement : public CEntryComponent<CCardEntryAgreement> {
 public:
  static constexpr int32_t kMainLayer = 1;
  static constexpr bool kRestartOnClose = false;
  explicit CCardEntryAgreement(const char *panelMovie = "entry_04",
                               const char *drawMessage = "CCardEntryAgreement::Draw")
      : panelMovie_(panelMovie), drawMessage_(drawMessage) {}
  ~CCardEntryAgreement() override { Release(); }
  bool Create(int32_t priority) override;
  void Release() override { layers_.Release(); }
  void Draw() override;

  void SetChoice(int32_t choice);
  int32_t GetChoice() const { return choice_; }
  void Open(int32_t choice = 0);
  void Decide() { state_.SetNextState(&CCardEntryAgreement::StateDecision); }
  bool IsDeciding() const { return state_.IsState(&CCardEntryAgreement::StateDecision); }

 private:
  friend class CEntryComponent<CCardEntryAgreement>;
  void StartOpening();
  void StateDecision();

  const char *panelMovie_;
  const char *drawMessage_;
  int32_t choice_ = 0;
};

// The data take-over's panel: an agreement with its own page and no
// last-step marker.
class CCardEntryDataInheritance : public CCardEntryAgreement {
 public:
  CCardEntryDataInheritance() : CCardEntryAgreement("entry_10", nullptr) {}
};

// The guide page for registering a new card, with the card's code masked
// in the middle until FX-L.
class CCardEntryNewRegistGuide : public CEntryComponent<CCardEntryNewRegistGuide> {
 public:
  static constexpr int32_t kMainLayer = 0;
  static constexpr bool kRestartOnClose = false;
  ~CCardEntryNewRegistGuide() override { Release(); }
  bool Create(int32_t priority) override;
  void Release() override;
  bool Update() override;
  void Draw() override;
  bool IsCodeMasked() const { return maskCode_; }
  TL2D::CLayerBase *GetCodeLayer() const { return codeBox_.GetLayer(); }

 private:
  CULComposition codeBox_;
  bool maskCode_ = true;
};

// The guide for a card not yet tied to an online-service account: a page
// with the whole card code and the share URL, then a yes/no page.
class CCardEntryNotTiedOVPassGuide : public CEntryComponent<CCardEntryNotTiedOVPassGuide> {
 public:
  static constexpr int32_t kMainLayer = 0;
  static constexpr bool kRestartOnClose = false;
  ~CCardEntryNotTiedOVPassGuide() override { Release(); }
  bool Create(int32_t priority) override;
  void Release() override;
  bool Update() override;
  void Draw() override;

  void OpenChoice();
  void SetChoice(int32_t choice);
  int32_t GetChoice() const { return choice_; }
  void Decide();
  void Close() { state_.SetNextState(&CCardEntryNotTiedOVPassGuide::StateClosingPages); }
  bool IsChoiceIdle() const { return state_.IsState(&CCardEntryNotTiedOVPassGuide::StateChoiceIdle); }
  bool IsChoiceOutDone() const;
  TL2D::CLayerBase *GetCodeLayer() const { return codeBox_.GetLayer(); }

 private:
  friend class CEntryComponent<CCardEntryNotTiedOVPassGuide>;
  void StartOpening();
  void StateChoiceOpening();
  void StateChoiceIdle() {}
  void StateDecision();
  void StateClosingPages();

  int32_t choice_ = 0;
  PlaceholderText shareUrl_;
  CULComposition codeBox_;
};

// What the player-data screen shows of a loaded player.
struct PlayerDataSummary {
  int32_t liveEnergy, blocks;
  int16_t appealCardId;
  int32_t spareValue;
  // In hundredths: 1234 reads 12 and 34.
  int32_t rating;
  const char *name, *shopName;
  // The remainder by 4, plus one, is the number of stars lit.
  int32_t ratingStars, ratingEmblem;
};

// The screen that greets a loaded player: name, shop with its region and
// the player's rank mark, rating with its emblem and stars, the skill
// badge and frame, the partner's name for the player, the player's title,
// the festival and block currencies, the shop boosters,
// the appeal card on its floor and, while a festival runs, its name and
// dates. Opening plays the screen in, then the music unlock window with
// the player's unlocked musics, then the three-counter and the two-counter
// infection panels, each after a pause of 30 frames that a START press
// cuts short, then the festival bonus panel, then it is open. The block
// digits leave out what the panels have still to roll in.
class CCardEntryPlayerData : public CEntryComponent<CCardEntryPlayerData> {
 public:
  static constexpr int32_t kMainLayer = 0;
  static constexpr int32_t kFloorLayer = 1;
  static constexpr int32_t kSkillFrameLayer = 2;
  static constexpr int32_t kPolicyFrames = 2, kPolicyGauges = 2;
  static constexpr bool kRestartOnClose = false;
  static constexpr int32_t kBoosterLimit = 999;
  CCardEntryPlayerData();
  ~CCardEntryPlayerData() override;
  // The skill badge is not drawn here: DrawBlankSkillBadge, after Create,
  // takes a frame's share of its own.
  bool Create(int32_t priority) override;
  void DrawBlankSkillBadge();
  void Release() override;
  bool Update() override;
  void Draw() override;
  void SetVisible(bool visible) override;

  void Open(const PlayerDataSummary &summary);
  const char *GetName() const { return name_; }
  int32_t GetPacketBooster() const { return packetBooster_; }
  int32_t GetBlockBooster() const { return blockBooster_; }
  const CULKazariFont &GetRatingText(int32_t part) const { return ratingTexts_[part]; }
  const CULKazariFont &GetLocationText() const { return locationText_; }
  const CULKazariFont &GetFestivalDateText() const { return fesDateText_; }
  const CULKazariFont &GetFestivalTitleText() const { return fesTitleText_; }
  const CULKazariFont &GetCodeText() const { return codeText_; }
  const CULKazariFont &GetTitleText() const { return titleText_; }
  TL2D::CLayerBase *GetPlayDataLayer() const { return playData_.GetLayer(); }
  int32_t GetOpeningStep() const { return openingStep_; }
  const CPBCInfectionPanel &GetThreeCounterPanel() const { return pbcPanel_; }
  const CPBInfectionPanel &GetTwoCounterPanel() const { return pbPanel_; }
  const CMusicUnlockWindow *GetUnlockWindow() const { return unlockWindow_.get(); }
  const CBonusPointPanel &GetBonusPanel() const { return *bonusPanel_; }
  // The emblem movie the rating shows; null for none.
  const char *GetEmblemMovie() const { return emblemMovie_; }
  // The frames the screen holds for the policy gauges; nothing here fills
  // them.
  struct PolicyFrame {
    CULComposition frame;
    CULComposition gauges[kPolicyGauges];
    CULTexture logo;
  };
  const PolicyFrame &GetPolicyFrame(int32_t index) const { return policyFrames_[index]; }

  enum OpeningStep {
    kOpeningScreenIn = 0,
    kOpeningUnlocks = 1,
    kOpeningPauseBeforeThree = 2,
    kOpeningThreeCounters = 3,
    kOpeningPauseBeforeTwo = 4,
    kOpeningTwoCounters = 5,
    kOpeningBonus = 6,
    kOpeningBonusRuns = 7,
    kOpeningDone = 8
  };

 private:
  friend class CEntryComponent<CCardEntryPlayerData>;
  void StateOpeningSequence();
  void StartOpeningSequence();
  void NextOpeningStep(int32_t step);
  void StateClosingScreen();
  void BuildUnlockList();
  void FillFestival();
  void FillNames();
  void BuildFloor();
  void BuildPolicyFrames(int32_t priority);
  void RebuildSkillFrame();
  void FillLocation(const char *shopName);
  void ShowBanners();
  void ShowCloudLink();
  void DrawDigits(TL2D::CLayerBase *data);
  void DrawRating(TL2D::CLayerBase *data);
  void SetupTexts(TL2D::CLayer *main, TL2D::CLayerBase *data, int32_t priority);
  void DrawBoosters(TL2D::CLayerBase *data);
  void DrawAppealCard(TL2D::CLayerBase *data);
  void DrawSkillFrame(TL2D::CLayerBase *data);

  CULComposition playData_;
  PolicyFrame policyFrames_[kPolicyFrames];
  // Markup texts: their tags set face, size, colour and outline.
  CULKazariFont locationText_;
  CULKazariFontMcOff ratingTexts_[2];
  CULKazariFont fesDateText_, fesTitleText_;
  CULKazariFont codeText_, titleText_;
  // The rating's own set, of the digital face; null without the 2D
  // engine's device.
  std::unique_ptr<FontSetHandle> digitalFont_;
  char name_[9] = {};
  int32_t liveEnergy_ = 0, blocks_ = 0, spareValue_ = -1;
  int16_t appealCardId_ = 0;
  int32_t packetBooster_ = 0, blockBooster_ = 0;
  int32_t rating_ = 0, ratingStars_ = 0, ratingEmblem_ = 0;
  int32_t openingStep_ = 0;
  const char *emblemMovie_ = nullptr;
  CPBCInfectionPanel pbcPanel_;
  CPBInfectionPanel pbPanel_;
  std::unique_ptr<CMusicUnlockWindow> unlockWindow_;
  std::vector<MusicUnlockNotice> unlocks_;
  std::unique_ptr<CBonusPointPanel> bonusPanel_;
};

}  // namespace CardEntryComponent

#endif
