// The card out (process 33), the end of every play of an entered player:
// it may offer a continue, saves the player's data to the game server
// within a minute, then keeps the player for the next credit (the game-end
// saved flag set) or logs the card out. A save that fails or stays silent
// leaves the server's previous record as it was: the player reads the end
// text instead of the saved one and is logged out, with no continue. It
// returns 0 to the flow, which reads the game-end saved flag. Main thread
// only.
#ifndef ENTRY_CARD_OUT_H
#define ENTRY_CARD_OUT_H

#include <cstdint>

#include "app-scene.h"
#include "app-state-func.h"
#include "entry-component.h"

class MenuFrame;

enum { kCardOutSceneProcessId = 33 };
// Frames of the save before it counts as failed, of a busy log-out before
// the scene goes on, of the continue's countdown in seconds.
enum { kCardOutSaveTimeoutFrames = 3600, kCardOutLogoutTimeoutFrames = 3600, kCardOutContinueSeconds = 10 };

// What decides whether the continue is offered; a continue limit of -1 is
// no limit.
struct CardOutConditions {
  int32_t continueLimit;
  int32_t continuesMade;
  bool partnerLinked;
  bool ovcoinDeclined;
  bool shopClosing;
  bool tournament;
  bool regionC;
};
bool IsContinueOffered(const CardOutConditions &conditions);

// The scene's reach outside: the conditions, the game-server save, the
// card manager's log-out and the e-money check-out, and what a saved
// continue records (the play report, the event log's game end and the
// continue counters).
struct CardOutServices {
  CardOutConditions (*conditions)();
  bool (*start_save)();
  int32_t (*save_state)();  // 0 done, 1 running, else failed
  void (*checkout)();
  int32_t (*logout)();                   // 1: refused, nothing to wait for
  int32_t (*logout_wait)(int32_t *status);  // 2: still busy
  void (*record_continue)();
};
const CardOutServices &GetCardOutServices();
// Null restores the cabinet's own.
void SetCardOutServices(const CardOutServices *services);

// The continue? yes/no prompt.
class CCardOutContinue : public CardEntryComponent::CEntryComponent<CCardOutContinue> {
 public:
  static constexpr int32_t kMainLayer = 0;
  static constexpr bool kRestartOnClose = false;
  enum { kNo = 0, kYes = 1, kMoving = 2 };
  ~CCardOutContinue() override { Release(); }
  bool Create(int32_t priority) override;
  void Release() override { layers_.Release(); }
  bool Update() override;
  void Draw() override { question_.Draw(); }
  const CULKazariFont &GetQuestion() const { return question_; }

  void Decide() { decideRequested_ = true; }
  void ForceNo();
  bool IsYes() const { return choice_ == kYes; }
  int32_t GetChoice() const { return choice_; }
  bool IsSelecting() const { return state_.IsState(&CCardOutContinue::StateSelect); }
  // Knob movement of the frame: positive toward no, negative toward yes.
  void SetKnobDelta(int32_t delta) { knobDelta_ = delta; }

 private:
  friend class CEntryComponent<CCardOutContinue>;
  void StartOpening();
  void FinishOpening();
  void StateSelect();
  void StateDecide();
  void PlayChoice(const char *label);
  void LogChoice() const;

  // A markup text: its tags set face, size and colour.
  CULKazariFont question_;
  int32_t choice_ = kYes;
  int32_t knobDelta_ = 0;
  bool decideRequested_ = false;
};

namespace CardOutComponent {

// The saving window: "card_check" while the save runs, then the saved or
// the end text, then out behind the closing shutter.
class CCardOutSave : public CardEntryComponent::CEntryComponent<CCardOutSave> {
 public:
  static constexpr int32_t kMainLayer = 0;
  static constexpr bool kRestartOnClose = false;
  enum { kResultSaved = 0, kResultEnd = 1 };
  ~CCardOutSave() override { Release(); }
  bool Create(int32_t priority) override;
  void Release() override { layers_.Release(); }

  void ShowResult(int32_t result);
  void Skip();
  int32_t GetResult() const { return result_; }
  bool IsShown() const { return IsOpen(); }
  bool IsShowingResult() const { return state_.IsState(&CCardOutSave::StateResult); }
  bool IsOut() const { return state_.IsState(&CCardOutSave::StateOut); }

 private:
  friend class CEntryComponent<CCardOutSave>;
  void StartOpening();
  void StateResult();
  void StateOut();

  int32_t result_ = kResultSaved;
};

}  // namespace CardOutComponent

class CCardOutScene : public CBaseScene {
 public:
  ~CCardOutScene() override;
  using CBaseScene::OnAttach;
  using CBaseScene::OnDetach;
  bool OnAttach() override;
  void OnDetach(bool release_all) override;
  void MoveAlways() override;
  void OnRender() override;

  bool IsSaved() const { return saved_; }
  bool WasContinueOffered() const { return continueOffered_; }
  const CCardOutContinue &GetContinue() const { return continue_; }
  const CardOutComponent::CCardOutSave &GetSaveWindow() const { return save_; }

  void StateStart();
  void StateContinue();
  void StateFuncSave();
  void StateLogout();
  void StateEnd();

 private:
  void ContinueSelect();
  void SaveWait();
  void SaveClosed();
  void Release();

  CStateFuncHolder<CCardOutScene> state_;
  CardOutComponent::CCardOutSave save_;
  CCardOutContinue continue_;
  MenuFrame *frame_ = nullptr;
  bool attached_ = false;
  bool saved_ = false;
  bool continueOffered_ = false;
  bool saveQueued_ = false;
  bool returned_ = false;
};

CProcess *CreateCardOutScene();

#endif
