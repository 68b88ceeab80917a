// CMusicMatchingTargetList: the music ids the game server names as
// matching (lounge) targets, asked for again at the interval the server
// gives while refresh is on. It draws nothing; the music cells mark a
// target through IsMatchingTargetMusic, which the shell points at the one
// global instance (IsListedMatchingTarget).
#ifndef MUSICSELECT_MATCHING_TARGETS_H
#define MUSICSELECT_MATCHING_TARGETS_H

#include <cstdint>
#include <list>

#include "app-menu-component.h"
#include "app-state-func.h"
#include "ovm-serv-records.h"

// How the list reaches the game server's lounge request; the shell
// installs the request machine's. Without it nothing is asked and every
// fetch fails.
struct LoungeRequestHooks {
  bool (*start)();
  int32_t (*state)();  // 1 running, 0 answered, another value failed
  const LoungeAnswer &(*result)();
};
void SetLoungeRequestHooks(const LoungeRequestHooks *hooks);

class CMusicMatchingTargetList : public CMenuComponentBase {
 public:
  // Frames before a failed request is tried again.
  static constexpr int32_t kRetryFrames = 600;

  bool Setup();
  void Release() override { targets_.clear(); }
  bool Update() override;
  void Draw() override {}
  // Fetches now and at every interval (true), or keeps the set (false).
  void EnableRefresh(bool enable);
  bool Contains(int32_t music_id) const;
  const std::list<int32_t> &GetTargets() const { return targets_; }

 private:
  void StateFuncIdle();
  void StateFuncFetch();
  void ReadAnswer();

  CStateFuncHolder<CMusicMatchingTargetList> state_;
  std::list<int32_t> targets_;
  int32_t waitFrames_ = 0;
};

// The global instance: created when missing, then set up (its result).
bool CreateMatchingTargetList();
CMusicMatchingTargetList *GetMatchingTargetList();
void DestroyMatchingTargetList();
// The instance exists and lists the music.
bool IsListedMatchingTarget(int32_t music_id);

#endif
