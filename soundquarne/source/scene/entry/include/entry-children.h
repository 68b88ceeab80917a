// The card entry's children that turn a tapped card into a loaded player:
// the join (22) waits for the partner's QR log-in and start-play or a
// guest START and prepares the per-player data in the background; the
// authentication (25) checks the player with the partner and loads the
// player's data from the game server in order, each wait bounded; the
// information (27) shows the news one item at a time; the new-pass
// guide (23) asks a card without a service account whether to
// register; the registration (24) takes the terms, a new PIN twice, the
// card's activation, the log-in and the first load; the check-in (26)
// checks the card in with the e-money service; the error end (29) logs
// the player out; the end (30) closes the frame. Each receives the
// master's work as start data, drives it every frame and returns 0 (done)
// or 1 (failed). Main thread only.
#ifndef ENTRY_CHILDREN_H
#define ENTRY_CHILDREN_H

#include <cstdint>
#include <memory>

#include "app-scene.h"
#include "app-state-func.h"
#include "device-jrma.h"
#include "device-table.h"
#include "entry-information.h"
#include "entry-serial-code.h"
#include "entry-work.h"
#include "network-entry.h"

struct PartnerStartPlay;

// System sounds of the children.
enum {
  kEntryDecideSound = 2,
  kEntryOpenSound = 89,
  kEntryWindowOpenSound = 90,
  kEntryCloseSound = 93,
  kEntryWindowCloseSound = 94,
  kEntryErrorSound = 6,
  kEntryYesSound = 82,
  kEntryNoSound = 83
};

// The card manager's answers the children tell apart.
enum { kCardManagerRefused = 1, kCardManagerBusy = 2, kCardManagerStatusPreset = 6 };

// Frames a wait for the game server or the partner lasts before it fails.
constexpr int32_t kEntryRequestWaitFrames = 3600;

// What the children ask of the partner board, the game server and the card
// manager; the cabinet's own by default. A poll answers 0 done, 1 running,
// 2 failed; a request state 0 done, 1 running, anything else failed.
struct CardEntryChildServices {
  bool (*partner_connected)();
  void (*start_qr_read)();
  int32_t (*poll_qr_read)();
  void (*start_play_wait)();
  int32_t (*poll_start_play)();
  // The start-play message's player; false without one.
  bool (*take_start_play)(PartnerStartPlay *message);
  void (*refresh_partner_player)();
  bool (*start_partner_request)(int32_t channel, uint32_t partner_player_id);
  // 0 in flight, 1 done and valid, anything else done and not valid.
  int32_t (*partner_state)(int32_t channel);
  bool (*request_load)(const char *card_id);
  int32_t (*load_state)();
  bool (*request_music_load)();
  int32_t (*music_load_state)();
  bool (*request_rival_load)();
  int32_t (*rival_load_state)();
  bool (*request_frozen)();
  int32_t (*frozen_state)();
  int32_t (*frozen_result)();
  int32_t (*logout)();
  int32_t (*logout_wait)(int32_t *status);
  void (*ovcoin_checkout)();
  // A start answers 1 when the card manager refused it; a wait 2 while
  // busy, with the status word preset to 6.
  int32_t (*card_activate)(const char *card_id, int32_t card_type, const char *pin);
  int32_t (*card_activate_wait)(int32_t *status);
  int32_t (*player_login)(const char *pin);
  int32_t (*player_login_wait)(int32_t *status);
  // The serial-code check: false when it could not be queued.
  bool (*request_serial_code)(const char *code);
  int32_t (*serial_code_state)();
};
const CardEntryChildServices &GetCardEntryChildServices();
// Null restores the cabinet's own.
void SetCardEntryChildServices(const CardEntryChildServices *services);

// What every child shares: the work from the start data, its state runner,
// the move and render steps over the work and the shared error window.
template <class Self>
class CCardEntryChild : public CBaseScene {
 public:
  CCardEntryWork *GetWork() const { return work_; }
  const CStateFuncHolder<Self> &GetStates() const { return states_; }

 protected:
  using State = typename CStateFuncHolder<Self>::State;

  // False without a work.
  bool AttachTo(intptr_t data, State first) {
    CBaseScene::OnAttach();
    work_ = reinterpret_cast<CCardEntryWork *>(data);
    if (work_ == nullptr) return false;
    states_.Init(static_cast<Self *>(this), first);
    return true;
  }
  void MoveChild() {
    states_.Step();
    work_->Update();
  }
  void OnRender() override {
    CBaseScene::OnRender();
    work_->Draw();
  }
  void OnMove(bool returned, intptr_t data) override {
    CBaseScene::OnMove(returned, data);
    static_cast<Self *>(this)->MoveChild();
  }
  // The first move and render at once, as the attach of every child does.
  void StepOnce() {
    static_cast<Self *>(this)->MoveChild();
    OnRender();
  }
  // The bottom guide: six items, each shown or not.
  void Guide(bool a, bool b, bool c, bool d, bool e, bool f) { work_->frame.SetGuide(a, b, c, d, e, f); }
  void ClearGuide() { Guide(false, false, false, false, false, false); }
  // The button lamps blink, as every waiting screen of the entry has them.
  static void BlinkLamps() {
    if (CJRMADevice *board = GetJRMADevice()) board->UpdateButtonLamps(1, 1);
  }
  static void SetLamps(bool on) {
    if (CJRMADevice *board = GetJRMADevice()) board->SetAllButtonLamps(on);
  }
  bool IsEntryFrame() const { return states_.GetFramesInStep() == 0; }
  void SetStep(int32_t step) { states_.SetStep(step); }
  void Continue(State state) { states_.SetReturnState(state); }
  void ReturnOk() { Return(0); }
  void ReturnFailed() { Return(1); }
  // Once: a state may run again before the dispatcher detaches the child.
  void Return(intptr_t result) {
    if (returned_) return;
    returned_ = true;
    ReturnProcess(result);
  }
  // The error window with the picture, then return 1.
  void StateError();
  bool ErrorWindowClosed(int32_t closeSound);
  // The frame closes, then return 0.
  void StateCloseFrame() {
    if (states_.IsFirstFrame()) work_->frame.Close();
    if (work_->frame.IsFrameClosed()) ReturnOk();
  }

  CCardEntryWork *work_ = nullptr;
  CStateFuncHolder<Self> states_;
  bool returned_ = false;
};

class CCardEntryJoinScene : public CCardEntryChild<CCardEntryJoinScene> {
 public:
  bool OnAttach(intptr_t data) override;
  void OnDetach() override;
  void MoveChild();

  void StateFuncOpen();
  void StateFuncWaitCard();
  void StateFuncCommonLoad();
  void StateFuncError() { StateError(); }
  void StateFuncReturnFailed() { ReturnFailed(); }

 private:
  void ReadTappedCard();
  void WaitForCard();
  void WaitForStartPlay();
  void LeaveWaiting(State continuation);
  void WaitForCommonData();
  void PostPlayerJob();

  bool readingCards_ = false;
};

class CCardEntryAuthScene : public CCardEntryChild<CCardEntryAuthScene> {
 public:
  bool OnAttach(intptr_t data) override;
  void OnDetach() override;
  void MoveChild();

  void StateFuncGetPlayerData();
  void StateFuncPlayerData();
  void StateFuncNewPlayerDone();
  void StateFuncInheritCheck();
  void StateFuncError() { StateError(); }

  void OnRender() override;

  int32_t GetVolumeLevel() const { return volumeLevel_; }
  CSerialCodeInput *GetSerialInput() const { return serialInput_.get(); }

 private:
  void CheckWithPartner();
  void LoadPlayer();
  void LoadMusic();
  void LoadRivals();
  void CheckFrozen();
  // A request's wait: on to `next` when done, the error after a failure or
  // 3600 frames of running (the busy trace and the dump first).
  void AwaitRequest(int32_t state, int32_t next, const char *busyTrace);
  void Fail(const char *format, const char *argument = nullptr);
  void ChooseAfterLoad();
  void OpenPlayerData();
  void RampVolume();
  void WaitOnPlayerData();
  void WaitOnSerialInput();

  std::unique_ptr<CSerialCodeInput> serialInput_;
  bool volumeRamp_ = false;
  int32_t volumeLevel_ = 0, volumeTarget_ = 0, volumeWait_ = 0;
};

class CCardEntryErrorEndScene : public CCardEntryChild<CCardEntryErrorEndScene> {
 public:
  bool OnAttach(intptr_t data) override;
  void StateFuncLogout();
  void StateFuncClose() { StateCloseFrame(); }
};

class CCardEntryEndScene : public CCardEntryChild<CCardEntryEndScene> {
 public:
  bool OnAttach(intptr_t data) override;
  void OnDetach() override;
  void StateFuncClose() { StateCloseFrame(); }
};

class CCardEntryCheckinScene : public CCardEntryChild<CCardEntryCheckinScene> {
 public:
  bool OnAttach(intptr_t data) override;
  void OnDetach() override;
  void StateFuncCheckin();
};

class CCardEntryInformationScene : public CCardEntryChild<CCardEntryInformationScene> {
 public:
  bool OnAttach(intptr_t data) override;
  void OnDetach() override;
  void MoveChild();
  void OnRender() override;
  void StateFuncNews();

  // The news of the common data the player has not seen, into the frame.
  void SetupNews();

 private:
  CRecentInformationFrame infoFrame_;
};

class CCardEntryNewOvPassGuide : public CCardEntryChild<CCardEntryNewOvPassGuide> {
 public:
  bool OnAttach(intptr_t data) override;
  void OnDetach() override;
  void MoveChild();

  void StateFuncOpenChoice();
  void StateFuncChoose();
  void StateFuncDecided();
  void StateFuncGuidePage();
  void StateFuncGuideWait();
  void StateFuncClose();

 private:
  CardEntryComponent::CCardEntryNotTiedOVPassGuide *guide_ = nullptr;
};

class CCardEntryRegistScene : public CCardEntryChild<CCardEntryRegistScene> {
 public:
  bool OnAttach(intptr_t data) override;
  void OnDetach() override;
  void MoveChild();

  void StateFuncAgreement();
  void StateFuncNewPin();
  void StateFuncPinError();
  void StateFuncRegistError() { StateError(); }
  void StateFuncNewRegistGuide();
  void StateFuncFirstLoad();
  void StateFuncReturnOk() { ReturnOk(); }
  void StateFuncReturnFailed() { ReturnFailed(); }

 private:
  void ChooseTerms();
  void TakeFirstPin();
  void TakeConfirmPin();
  void RejectPin(bool mismatch);
  bool PinCountdownOver();
  void Activate();
  void LogIn();
  void ShowRegisteredTitle();
  // The error window after the panel closes, with the picture.
  void FailWith(const char *picture);
  void LoadFirst();
  void HoldFirst();

  int32_t pinErrorCount_ = 0;
  // The failure the PIN error shows: the two entries differed, rather
  // than one of four equal digits. Kept apart from the PIN, which the
  // panel's closing clears before the error shows.
  bool pinMismatch_ = false;
};

CProcess *CreateCardEntryJoinScene();
CProcess *CreateCardEntryNewOvPassGuide();
CProcess *CreateCardEntryRegistScene();
CProcess *CreateCardEntryCheckinScene();
CProcess *CreateCardEntryInformationScene();
CProcess *CreateCardEntryAuthScene();
CProcess *CreateCardEntryErrorEndScene();
CProcess *CreateCardEntryEndScene();

// The error window's steps once it was opened on the state's first
// frame: shown, the least wait, closed with the sound; true once closed.
template <class Self>
bool CCardEntryChild<Self>::ErrorWindowClosed(int32_t closeSound) {
  CardEntryComponent::CCardEntryError &error = work_->error;
  switch (states_.GetStep()) {
    case 0:
      if (error.IsOpen()) SetStep(1);
      return false;
    case 1:
      if (IsMinWaitElapsed(states_.GetFramesInStep())) SetStep(2);
      return false;
    default:
      if (IsEntryFrame()) {
        error.Close();
        CardEntryComponent::PlaySystemSound(closeSound);
      }
      return error.IsClosed();
  }
}

// The error window's shape every child shares: open, the least wait,
// close, return 1.
template <class Self>
void CCardEntryChild<Self>::StateError() {
  if (states_.IsFirstFrame()) {
    work_->error.Open();
    CardEntryComponent::PlaySystemSound(kEntryWindowOpenSound);
  }
  if (ErrorWindowClosed(kEntryWindowCloseSound)) ReturnFailed();
}

#endif
