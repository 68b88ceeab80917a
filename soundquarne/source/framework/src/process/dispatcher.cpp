// The dispatcher: lists 0..7 of processes in creation order, the call links
// between them and the frame's mails. Passes walk the lists by index and
// never change them; only mails, run after the render pass, add or remove
// processes, and mails posted while mails run (a detach disposing others)
// run in the same frame after them.
#include <algorithm>

#include "app-debug-trace.h"
#include "app-dispatcher.h"
#include "kzm-log.h"

namespace {

const char kDispatcherModule[] = "Dispatcher";

int32_t ListOf(const CProcessTable *record) {
  return record->list >= 0 && record->list < kProcessListCount ? record->list : 0;
}

bool MovesNow(const CProcessInfo &info, bool attached) {
  if (!attached) return false;
  if (info.state == kProcessSuspended) return info.keep_move;
  return info.state == kProcessRunning || info.state == kProcessResumed;
}

bool DrawsNow(const CProcessInfo &info, bool attached) {
  if (!attached) return false;
  if (info.state == kProcessSuspended) return info.keep_draw;
  return info.state == kProcessRunning || info.state == kProcessResumed;
}

}  // namespace

CDispatcher::CDispatcher(const CProcessTable *table) : table_(table) {}

// Children go before their callers, as a return would take them: a flow's
// detach stops the services and frees the game data a scene it called
// still uses (a play quit while it loads reads its music record).
CDispatcher::~CDispatcher() {
  mails_.clear();
  std::vector<Entry> entries;
  for (auto &list : lists_) {
    entries.insert(entries.end(), list.begin(), list.end());
    list.clear();
  }
  while (!entries.empty()) {
    auto leaf = std::find_if(entries.begin(), entries.end(), [&](const Entry &entry) {
      return std::none_of(entries.begin(), entries.end(), [&](const Entry &other) {
        return entry.child != kNoProcess && other.process->GetInfo()->id == entry.child;
      });
    });
    if (leaf == entries.end()) leaf = entries.begin();
    Entry entry = *leaf;
    entries.erase(leaf);
    Delete(entry);
  }
}

bool CDispatcher::PostCreate(int32_t id, intptr_t data, int32_t caller) {
  const CProcessTable *record = FindProcessRecord(table_, id);
  if (!record || !record->factory) {
    log_warning(kDispatcherModule, "no process %d in the table", id);
    return false;
  }
  mails_.push_back({kMailCreate, id, data, caller, false, false});
  return true;
}

void CDispatcher::PostDispose(int32_t id) {
  mails_.push_back({kMailDispose, id, 0, kNoProcess, false, false});
}

void CDispatcher::PostSuspend(int32_t id, bool keep_draw, bool keep_move) {
  mails_.push_back({kMailSuspend, id, 0, kNoProcess, keep_draw, keep_move});
}

void CDispatcher::PostResume(int32_t id, intptr_t data) {
  mails_.push_back({kMailResume, id, data, kNoProcess, false, false});
}

void CDispatcher::Move() {
  for (auto &list : lists_) {
    for (size_t i = 0; i < list.size(); ++i) {
      Entry &entry = list[i];
      CProcessInfo &info = *entry.process->GetInfo();
      if (!entry.attached) {
        if (entry.process->Attach()) {
          list[i].attached = true;
          SetDebugTraceLabel(info.name);
        } else if (!entry.attach_failure_logged) {
          list[i].attach_failure_logged = true;
          log_warning(kDispatcherModule, "attach of %s (%d) failed; trying again each frame",
                      info.name, info.id);
        }
        continue;
      }
      if (!MovesNow(info, entry.attached)) continue;
      entry.process->Move();
      // Once it has moved: the attach's own loads would otherwise queue
      // behind the preloads, and the attach's frame, the heaviest the
      // process draws, would share the cores with their decoding.
      if (!list[i].preloaded) {
        list[i].preloaded = true;
        PreloadProcessResources(table_, info.id);
      }
    }
  }
}

void CDispatcher::Render() {
  for (auto &list : lists_)
    for (size_t i = 0; i < list.size(); ++i)
      if (DrawsNow(*list[i].process->GetInfo(), list[i].attached)) list[i].process->Render();
}

void CDispatcher::EndFrame() {
  for (auto &list : lists_) {
    for (Entry &entry : list) {
      CProcessInfo &info = *entry.process->GetInfo();
      bool attached_now = info.state == kProcessAttaching && entry.attached;
      if (attached_now || info.state == kProcessResumed) info.state = kProcessRunning;
    }
  }
  while (!mails_.empty()) {
    Mail mail = mails_.front();
    mails_.pop_front();
    RunMail(mail);
  }
  SetDebugTraceFrame(++frame_);
}

void CDispatcher::RunFrame() {
  Move();
  Render();
  EndFrame();
}

void CDispatcher::RunMail(const Mail &mail) {
  Entry *entry = mail.kind == kMailCreate ? nullptr : FindEntry(mail.id);
  switch (mail.kind) {
    case kMailCreate:
      Create(mail);
      break;
    case kMailDispose:
      if (entry) Dispose(mail.id);
      break;
    case kMailSuspend:
      if (entry) {
        CProcessInfo &info = *entry->process->GetInfo();
        info.state = kProcessSuspended;
        info.keep_draw = mail.keep_draw;
        info.keep_move = mail.keep_move;
      }
      break;
    case kMailResume:
      if (entry) {
        CProcessInfo &info = *entry->process->GetInfo();
        info.state = kProcessResumed;
        info.keep_draw = info.keep_move = false;
        *entry->process->GetMail() = {true, mail.data};
        entry->child = kNoProcess;
      }
      break;
  }
}

// A caller waiting for a process that cannot be made would wait for ever:
// it gets the child's return at once, with data 0.
void CDispatcher::Create(const Mail &mail) {
  const CProcessTable *record = FindProcessRecord(table_, mail.id);
  CProcess *process = nullptr;
  if (FindEntry(mail.id))
    log_warning(kDispatcherModule, "process %d already exists", mail.id);
  else if (record && record->factory && !(process = record->factory()))
    log_warning(kDispatcherModule, "factory of process %d made nothing", mail.id);
  if (!process) {
    if (mail.caller != kNoProcess && GetChildId(mail.caller) == kNoProcess)
      PostResume(mail.caller, 0);
    return;
  }
  process->dispatcher_ = this;
  process->info_ = {mail.id, ListOf(record), kProcessAttaching, record->name, false, false};
  process->resources_.packages = record->packages;
  lists_[ListOf(record)].push_back({process, mail.caller, kNoProcess, mail.data, false, false, false});
  if (Entry *caller = FindEntry(mail.caller)) caller->child = mail.id;
}

void CDispatcher::Dispose(int32_t id) {
  for (auto &list : lists_) {
    auto found = std::find_if(list.begin(), list.end(),
                              [id](const Entry &e) { return e.process->GetInfo()->id == id; });
    if (found == list.end()) continue;
    Entry entry = *found;
    list.erase(found);
    for (auto &other_list : lists_) {
      for (Entry &other : other_list) {
        if (other.child == id) other.child = kNoProcess;
        if (other.caller == id) other.caller = kNoProcess;
      }
    }
    Delete(entry);
    return;
  }
}

void CDispatcher::Delete(Entry entry) {
  if (entry.attached) entry.process->Detach();
  delete entry.process;
}

CDispatcher::Entry *CDispatcher::FindEntry(int32_t id) {
  if (id == kNoProcess) return nullptr;
  for (auto &list : lists_)
    for (Entry &entry : list)
      if (entry.process->GetInfo()->id == id) return &entry;
  return nullptr;
}

const CDispatcher::Entry *CDispatcher::FindEntry(int32_t id) const {
  return const_cast<CDispatcher *>(this)->FindEntry(id);
}

CProcess *CDispatcher::Find(int32_t id) const {
  const Entry *entry = FindEntry(id);
  return entry ? entry->process : nullptr;
}

std::vector<int32_t> CDispatcher::GetProcessIds() const {
  std::vector<int32_t> ids;
  for (const auto &list : lists_)
    for (const Entry &entry : list) ids.push_back(entry.process->GetInfo()->id);
  return ids;
}

int32_t CDispatcher::GetCallerId(int32_t id) const {
  const Entry *entry = FindEntry(id);
  return entry ? entry->caller : kNoProcess;
}

int32_t CDispatcher::GetChildId(int32_t id) const {
  const Entry *entry = FindEntry(id);
  return entry ? entry->child : kNoProcess;
}

intptr_t CDispatcher::GetStartData(int32_t id) const {
  const Entry *entry = FindEntry(id);
  return entry ? entry->start_data : 0;
}
