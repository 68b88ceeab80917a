// The flows: sequences that call one process at a time and, when it
// returns, choose the next from the finished process's id and result.
//   2 MAIN_FLOW       everything after the boot: overlays, game data, the
//                     attract loop, a play from card entry to game over,
//                     the operator test mode and the QC menu.
//   3 TESTMODE_FLOW   the operator test mode: calls the test menu (43).
//   4 TITLEDEMO_FLOW  the attract loop; returns INT_MAX for card entry.
//   5 TOTALRESULT_FLOW the end of a play: total result, card out, game over.
// The flows go in process list 1. Main thread only.
#ifndef APP_FLOW_H
#define APP_FLOW_H

#include <climits>
#include <cstdint>

#include "app-process.h"
#include "app-sequence.h"

enum : int32_t {
  kMainFlowId = 2,
  kTestModeFlowId = 3,
  kTitleDemoFlowId = 4,
  kTotalResultFlowId = 5,
  kFlowProcessList = 1,
  // A next id that ends the flow: it returns to its caller.
  kFlowReturn = INT_MAX
};

class CBaseFlow : public CSequence {
 public:
  // Calls the first process.
  bool OnAttach(intptr_t data) override;
  // A returned child: the next one, or the return to the caller.
  void OnMove(bool returned, intptr_t data) override;

  // The child after finished (kNoProcess for the first) returned result:
  // an id to call, or kFlowReturn. May set the data the next call (or the
  // return) hands over with SetNextData; it is 0 otherwise.
  virtual int32_t GetNextProcessId(int32_t finished, intptr_t result) = 0;
  // The child running now (or last called), kNoProcess before the first.
  int32_t GetCurrentProcessId() const { return current_; }

 protected:
  // Before each call of a child.
  virtual void OnChildChange(int32_t next) { (void)next; }
  // Called instead when a child cannot be made; kNoProcess for none.
  virtual int32_t GetFallbackProcessId() { return kNoProcess; }
  // While no child can be made, the error that says so.
  void OnRender() override;
  void SetNextData(intptr_t data) { next_data_ = data; }
  // Chooses and calls the child that follows finished.
  void Advance(int32_t finished, intptr_t result);

 private:
  void Start(int32_t next);
  void Stall(int32_t process_id);
  void LeaveStallForTestMode();

  int32_t current_ = kNoProcess;
  int32_t stalled_ = kNoProcess;  // the child that could not be made
  intptr_t next_data_ = 0;
};

class CAppMainFlow : public CBaseFlow {
 public:
  ~CAppMainFlow() override;
  bool OnAttach(intptr_t data) override;
  void OnDetach() override;
  int32_t GetNextProcessId(int32_t finished, intptr_t result) override;

 protected:
  void OnChildChange(int32_t next) override;
  int32_t GetFallbackProcessId() override;

 private:
  int32_t ChooseAfter(int32_t finished, intptr_t result);
  int32_t ChooseAfterCardEntry();
  int32_t ChooseAfterCaution(int32_t finished);
  int32_t ChooseTrackSelect();
  int32_t ChooseAfterResult();
  int32_t StartPlay(intptr_t request);
  int32_t EnterTestMode();
  int32_t ResetToAttract();
  int32_t ContinueCredit();

  intptr_t play_request_ = 0;
  int32_t first_scene_ = kNoProcess;
  // The skill course's track the play under way plays, 0..2.
  int32_t course_track_ = 0;
};

class CTitleDemoFlow : public CBaseFlow {
 public:
  bool OnAttach(intptr_t data) override;
  int32_t GetNextProcessId(int32_t finished, intptr_t result) override;

 protected:
  void OnChildChange(int32_t next) override;

 private:
  int32_t ChooseAfterTitle();

  // The last scene other than 12 and 42 (the title and the network check).
  int32_t shown_before_title_ = kNoProcess;
  bool first_pass_ = true;
};

class CTotalResultFlow : public CBaseFlow {
 public:
  int32_t GetNextProcessId(int32_t finished, intptr_t result) override;
};

class CTestModeFlow : public CBaseFlow {
 public:
  int32_t GetNextProcessId(int32_t finished, intptr_t result) override;
};

// The main flow's flags. The tutorial request is taken from the card
// entry's result and dropped at the reset between players; the test mode
// runs from the call of 3 until 3 returns.
bool IsMainFlowTutorialRequested();
void SetMainFlowTutorialRequested(bool requested);
bool IsMainFlowInTestMode();
// A process the main flow calls first, right after the boot, and then
// goes on as after the test mode (test support); kNoProcess for none.
void SetMainFlowFirstScene(int32_t id);
// The station after card entry in place of the caution (test support).
void SetMainFlowStationAfterEntry(bool on);
bool IsMainFlowStationAfterEntry();

// Where the main flow sets the application's in-game flag; installed by
// the shell (without it the flag is not set).
void SetMainFlowInGameSetter(void (*set_in_game)(bool in_game));
// What reads the story script table at the attach (once per process);
// installed by the shell (without it no table is read).
void SetMainFlowStoryScriptReader(void (*read)());

// What the main flow asks for the story movie due after the caution or
// the tutorial (0: none). The game never starts a story, so the default
// answers 0; tests install their own; null restores the default.
void SetStoryMovieNumberSource(int32_t (*source)());

// The factories of records 2, 3, 4 and 5.
CProcess *CreateAppMainFlow();
CProcess *CreateTestModeFlow();
CProcess *CreateTitleDemoFlow();
CProcess *CreateTotalResultFlow();

#endif
