// CSequence: changes, calls and returns, all as dispatcher mails, so they
// take effect after this frame's render pass.
#include <vector>

#include "app-dispatcher.h"
#include "app-process-table.h"
#include "app-sequence.h"
#include "kzm-log.h"

bool testModeRequested;

namespace {

const char kSequenceModule[] = "CSequence";

// Set at each attach try and not cleared by a detach, so it can name a process that is already
// gone.
int32_t g_attached_sequence_id = kNoProcess;
bool g_test_button_return = true;

}  // namespace

int32_t GetAttachedSequenceId() { return g_attached_sequence_id; }

void SetTestButtonReturn(bool enabled) { g_test_button_return = enabled; }

bool IsTestButtonReturnEnabled() { return g_test_button_return; }

// The dispatcher calls this again each frame until it returns true, so OnAttach may run several
// times with the same start data.
bool CSequence::Attach() {
  g_attached_sequence_id = GetId();
  CDispatcher *dispatcher = GetDispatcher();
  return OnAttach(dispatcher ? dispatcher->GetStartData(GetId()) : 0);
}

// The release comes last because OnDetach may still need the packages, for instance while it joins
// a load thread.
void CSequence::Detach() {
  OnDetach();
  const ScenePackageHooks &hooks = GetScenePackageHooks();
  if (hooks.release_scene_packages) hooks.release_scene_packages(GetId());
}

void CSequence::Move() {
  CProcessMail *mail = GetMail();
  if (mail->child_returned) {
    // Copied and cleared before OnMove, so a return is handed over once and the next move is a
    // plain one.
    CProcessMail returned = *mail;
    *mail = {};
    OnMove(true, returned.data);
    return;
  }
  OnMove(false, 0);
}

void CSequence::Render() { OnRender(); }

bool CSequence::OnAttach(intptr_t) { return true; }

void CSequence::OnMove(bool, intptr_t) {}

bool CSequence::ChangeProcess(int32_t target, intptr_t data) {
  CDispatcher *dispatcher = GetDispatcher();
  const CProcessTable *record =
      dispatcher ? FindProcessRecord(dispatcher->GetTable(), target) : nullptr;
  // Checked before anything is posted: a dispose followed by a refused create would end this
  // process with nothing in its place.
  if (!record || !record->factory) {
    log_warning(kSequenceModule, "%d: cannot change to process %d", GetId(), target);
    return false;
  }
  int32_t caller = GetCallerId();
  // The dispose must come first. It clears the caller's child link, which the create then sets to
  // the target; it also lets a process change to its own id, which would otherwise be refused as
  // already existing.
  dispatcher->PostDispose(GetId());
  return dispatcher->PostCreate(target, data, caller);
}

bool CSequence::CallProcess(int32_t target, intptr_t data, bool keep_draw, bool keep_move) {
  CDispatcher *dispatcher = GetDispatcher();
  const CProcessTable *record =
      dispatcher ? FindProcessRecord(dispatcher->GetTable(), target) : nullptr;
  if (!record || !record->factory) {
    log_warning(kSequenceModule, "%d: cannot call process %d", GetId(), target);
    return false;
  }
  // Suspended before the create, so that if the factory makes nothing, the resume posted by the
  // dispatcher comes later and wakes this process again.
  dispatcher->PostSuspend(GetId(), keep_draw, keep_move);
  return dispatcher->PostCreate(target, data, GetId());
}

void CSequence::ReturnProcess(intptr_t data) {
  CDispatcher *dispatcher = GetDispatcher();
  if (!dispatcher) return;
  int32_t caller = GetCallerId();
  dispatcher->PostDispose(GetId());
  if (caller != kNoProcess) dispatcher->PostResume(caller, data);
}

// Walks up the callers and posts nothing until the target is found, so a wrong id changes nothing.
// With 1 calling 2 calling 3 calling 4, a return from 4 to 2 disposes 4 and 3, then resumes 2 with
// data 0.
void CSequence::ReturnToProcess(int32_t id) {
  CDispatcher *dispatcher = GetDispatcher();
  if (!dispatcher || id == GetId()) return;
  std::vector<int32_t> chain;
  int32_t at = GetId();
  while (at != kNoProcess && at != id) {
    chain.push_back(at);
    at = dispatcher->GetCallerId(at);
  }
  if (at == kNoProcess) {
    log_warning(kSequenceModule, "%d: process %d is not in the call chain", GetId(), id);
    return;
  }
  for (int32_t disposed : chain) dispatcher->PostDispose(disposed);
  dispatcher->PostResume(id, 0);
}

int32_t CSequence::GetCallerId() {
  CDispatcher *dispatcher = GetDispatcher();
  return dispatcher ? dispatcher->GetCallerId(GetId()) : kNoProcess;
}

int32_t CSequence::GetChildId() {
  CDispatcher *dispatcher = GetDispatcher();
  return dispatcher ? dispatcher->GetChildId(GetId()) : kNoProcess;
}
