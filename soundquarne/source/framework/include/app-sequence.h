// CSequence: a process that can change into, call and return to other
// processes by id. A call suspends the caller (still drawn with keep draw,
// still moved with keep move) until the child returns; the caller's next
// OnMove then gets (true, data). A change hands the caller of this process
// to the new one.
#ifndef APP_SEQUENCE_H
#define APP_SEQUENCE_H

#include <cstdint>

#include "app-process.h"

enum { kTestModeProcessId = 2 };

class CSequence : public CProcess {
 public:
  bool Attach() override;
  void Detach() override;
  void Move() override;
  void Render() override;
  // In slot order after the process's own.
  // False when the table has no record or factory for target.
  virtual bool ChangeProcess(int32_t target, intptr_t data);
  virtual bool CallProcess(int32_t target, intptr_t data, bool keep_draw, bool keep_move);
  virtual void ReturnProcess(intptr_t data);
  // Disposes every process of the call chain above id, which resumes; an
  // id that is not in the chain is logged and nothing happens.
  virtual void ReturnToProcess(int32_t id);
  virtual bool OnAttach(intptr_t data);
  virtual void OnDetach() {}
  virtual void OnMove(bool returned, intptr_t data);
  virtual void OnRender() {}
  virtual int32_t GetCallerId();
  virtual int32_t GetChildId();

  int32_t GetId() { return GetInfo()->id; }
};

// The process id of the sequence attached last (the key of scene packages).
int32_t GetAttachedSequenceId();

// Raised when the TEST button asks for the operator menu; the main flow
// clears it when it switches to the test mode.
extern bool testModeRequested;
// Whether the TEST button returns a running scene to the test mode.
void SetTestButtonReturn(bool enabled);
bool IsTestButtonReturnEnabled();

#endif
