// The dispatcher. Each frame: Move (the move pass), Render (the render
// pass), then EndFrame: attached processes and resumed ones become
// running, and the frame's mails run in posting order. Creating, disposing,
// suspending and resuming are mails, so no pass ever sees its lists change;
// a disposed process is detached and deleted when its mail runs.
#ifndef APP_DISPATCHER_H
#define APP_DISPATCHER_H

#include <cstdint>
#include <deque>
#include <vector>

#include "app-process-table.h"
#include "app-process.h"

class CDispatcher {
 public:
  explicit CDispatcher(const CProcessTable *table);
  ~CDispatcher();  // detaches and deletes every process
  CDispatcher(const CDispatcher &) = delete;
  CDispatcher &operator=(const CDispatcher &) = delete;

  // False (nothing posted) when the table has no record or factory for id.
  bool PostCreate(int32_t id, intptr_t data, int32_t caller = kNoProcess);
  void PostDispose(int32_t id);
  void PostSuspend(int32_t id, bool keep_draw, bool keep_move);
  // The process's next move is told that its child returned with data.
  void PostResume(int32_t id, intptr_t data);

  void Move();
  void Render();
  void EndFrame();
  // One whole frame: Move, Render, EndFrame.
  void RunFrame();

  CProcess *Find(int32_t id) const;
  const CProcessTable *GetTable() const { return table_; }
  int32_t GetFrame() const { return frame_; }
  // Ids of the live processes in pass order.
  std::vector<int32_t> GetProcessIds() const;
  // The caller and child links of a process (kNoProcess when none).
  int32_t GetCallerId(int32_t id) const;
  int32_t GetChildId(int32_t id) const;
  // The start data given with a process's creation.
  intptr_t GetStartData(int32_t id) const;

 private:
  enum MailKind { kMailCreate, kMailDispose, kMailSuspend, kMailResume };
  struct Mail {
    MailKind kind;
    int32_t id;
    intptr_t data;
    int32_t caller;
    bool keep_draw, keep_move;
  };
  struct Entry {
    CProcess *process;
    int32_t caller, child;
    intptr_t start_data;
    bool attached;
    bool attach_failure_logged;
    bool preloaded;  // its record's preloads handed (PreloadProcessResources)
  };

  Entry *FindEntry(int32_t id);
  const Entry *FindEntry(int32_t id) const;
  void RunMail(const Mail &mail);
  void Create(const Mail &mail);
  void Dispose(int32_t id);
  void Delete(Entry entry);

  const CProcessTable *table_;
  std::vector<Entry> lists_[kProcessListCount];
  std::deque<Mail> mails_;
  int32_t frame_ = 0;
};

#endif
