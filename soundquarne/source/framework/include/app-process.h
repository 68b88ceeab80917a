// A process: what the dispatcher runs. It is attached until Attach answers
// true, then moved and rendered each frame, and detached when disposed.
// Processes sit in priority lists 0..7 that every pass visits in order.
#ifndef APP_PROCESS_H
#define APP_PROCESS_H

#include <cstdint>

class CDispatcher;
class CMemory;
struct CProcessTable;

enum { kProcessListCount = 8, kNoProcess = -1 };

// Common base of the process and component classes; it adds nothing.
class CDebugPrint {};

enum CProcessState {
  kProcessAttaching = 0,
  kProcessRunning = 1,
  kProcessSuspended = 2,
  kProcessResumed = 3
};

struct CProcessInfo {
  int32_t id;
  int32_t list;
  CProcessState state;
  const char *name;
  bool keep_draw;  // while suspended
  bool keep_move;
};

// What a process was last told: a called process came back with data.
struct CProcessMail {
  bool child_returned;
  intptr_t data;
};

// The graphics packages of the process's table record, ending at INT_MAX.
struct CProcessResources {
  const int32_t *packages;
};

class CProcess : public CDebugPrint {
 public:
  CProcess();
  virtual bool Attach() = 0;
  virtual void Detach() {}
  virtual void Move() {}
  virtual void Render() {}
  virtual CProcessInfo *GetInfo() { return &info_; }
  virtual CMemory *GetMemory();
  virtual CProcessMail *GetMail() { return &mail_; }
  virtual ~CProcess() = default;
  virtual CProcessResources *GetResources() { return &resources_; }

  CDispatcher *GetDispatcher() const { return dispatcher_; }

 private:
  friend class CDispatcher;
  CDispatcher *dispatcher_ = nullptr;
  CProcessInfo info_{};
  CProcessMail mail_{};
  CProcessResources resources_{};
};

#endif
