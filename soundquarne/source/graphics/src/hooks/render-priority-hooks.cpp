// The hooks follow the priority of the layers the player draws: levels
// walk downwards because TL2D priority 200 is drawn first.
//
// A draw of one group learns its group from the group's marker. A pass
// names its group instead: markers change nothing meanwhile, and the
// levels walk once across all of the player's draws inside it. The
// game's end of each draw is held back until the next draw begins, so
// the pass's last hooks run before the last end, as in a single draw.
#include <map>
#include <vector>

#include "ixa-layer.h"
#include "ixa-render.h"
#include "tl2d-common.h"
#include "tl2d-render-hooks.h"
#include "tl2d-render.h"
#include "tl2d-shape-draw.h"

namespace TL2D {
namespace {

constexpr int32_t kReservedHooks = 64;
constexpr int32_t kMarkerKind = 11;  // a custom layer drawn by a function
constexpr int32_t kMarkerGroupShift = 11;
constexpr int32_t kMaxMarkerGroup = 0x7FFFFFF;
constexpr int32_t kLevelAtRenderBegin = 201;
constexpr int32_t kPlayerPriorityOfLevel0 = 210;

struct CRenderPriorityHooks {
  int32_t currentGroup = -1;
  int32_t currentLevel = 0;
  bool active = true;
  bool installed = false;
  ixa_render_callback savedInitFrame = nullptr;
  ixa_render_callback savedFinishFrame = nullptr;
  ixa_render_callback savedSetPriority = nullptr;
  bool passOpen = false;
  bool passStarted = false;  // a draw of the pass has begun
  bool finishHeld = false;   // the last draw's end is still to be chained
  std::map<int32_t, int32_t> markers;
  std::vector<RenderHookEntry> lists[4];

  CRenderPriorityHooks() {
    for (std::vector<RenderHookEntry> &list : lists) list.reserve(kReservedHooks);
  }
  ~CRenderPriorityHooks() { ShutdownRenderPriorityHooks(); }
};

CRenderPriorityHooks &GetRenderPriorityHooks() {
  static CRenderPriorityHooks hooks;
  return hooks;
}

ixa_render_callback &Slot(int32_t position) {
  return GetGameRenderParams()->callbacks[position - 1];
}

void RunGroupHooks(RenderHookList list, int32_t group) {
  for (const RenderHookEntry &entry : GetRenderPriorityHooks().lists[list])
    if (entry.group == group) reinterpret_cast<GroupHook>(entry.callback)(entry.user);
}

void RunLevelHooks(RenderHookList list, int32_t group, int32_t level) {
  for (const RenderHookEntry &entry : GetRenderPriorityHooks().lists[list])
    if (entry.group == group) reinterpret_cast<LevelHook>(entry.callback)(entry.user, level, &entry);
}

void WalkLevels(int32_t target) {
  CRenderPriorityHooks &hooks = GetRenderPriorityHooks();
  while (hooks.currentLevel >= target) {
    int32_t n = hooks.currentLevel;
    if (IsValidPriority(n + 1)) RunLevelHooks(kAfterLevelHooks, hooks.currentGroup, n + 1);
    if (IsValidPriority(n)) RunLevelHooks(kBeforeLevelHooks, hooks.currentGroup, n);
    hooks.currentLevel = n - 1;
  }
}

void ChainInitFrame() {
  ixa_render_callback saved = GetRenderPriorityHooks().savedInitFrame;
  if (saved != nullptr) saved();
}

void ChainFinishFrame() {
  ixa_render_callback saved = GetRenderPriorityHooks().savedFinishFrame;
  if (saved != nullptr) saved();
}

bool GroupHasHooks(int32_t group) {
  for (const std::vector<RenderHookEntry> &list : GetRenderPriorityHooks().lists)
    for (const RenderHookEntry &entry : list)
      if (entry.group == group) return true;
  return false;
}

void StartPass() {
  CRenderPriorityHooks &hooks = GetRenderPriorityHooks();
  hooks.passStarted = true;
  RunGroupHooks(kGroupBeginHooks, hooks.currentGroup);
}

void OnRenderBegin() {
  CRenderPriorityHooks &hooks = GetRenderPriorityHooks();
  if (!hooks.passOpen) {
    hooks.currentLevel = kLevelAtRenderBegin;
    ChainInitFrame();
    return;
  }
  if (hooks.finishHeld) ChainFinishFrame();
  hooks.finishHeld = false;
  ChainInitFrame();
  if (!hooks.passStarted) StartPass();
}

void OnRenderPriority(int32_t priority) {
  WalkLevels(kPlayerPriorityOfLevel0 - priority);
  ixa_render_callback saved = GetRenderPriorityHooks().savedSetPriority;
  if (saved != nullptr) reinterpret_cast<ixa_render_set_priority_fn>(saved)(priority);
}

void FinishGroup() {
  CRenderPriorityHooks &hooks = GetRenderPriorityHooks();
  WalkLevels(-1);
  RunGroupHooks(kGroupEndHooks, hooks.currentGroup);
  ChainFinishFrame();
  hooks.currentGroup = -1;
}

void OnRenderEnd() {
  CRenderPriorityHooks &hooks = GetRenderPriorityHooks();
  if (hooks.passOpen)
    hooks.finishHeld = true;
  else
    FinishGroup();
}

// Drawn first of its group: the kind value carries the group.
void OnMarker(void *, const ShapeDrawCall &call) {
  CRenderPriorityHooks &hooks = GetRenderPriorityHooks();
  if (hooks.passOpen) return;
  hooks.currentGroup = static_cast<int32_t>(call.ids[0] >> kMarkerGroupShift);
  RunGroupHooks(kGroupBeginHooks, hooks.currentGroup);
}

void EnsureMarkerLayer(int32_t group) {
  CRenderPriorityHooks &hooks = GetRenderPriorityHooks();
  if (hooks.markers.count(group) != 0) return;
  int32_t clamped = group < 0 ? 0 : (group > kMaxMarkerGroup ? kMaxMarkerGroup : group);
  int32_t layer = ixa_layer_create_kind(clamped * 2048 + kMarkerKind, nullptr);
  if (IsFailure(layer)) return;
  ixa_layer_set_group(layer, static_cast<int16_t>(group));
  ixa_layer_set_priority(layer, 0);
  ShapeDrawFunction block = {&OnMarker, &hooks};
  ixa_layer_send_data(layer, &block, sizeof(block));
  hooks.markers[group] = layer;
}

void AddHook(RenderHookList list, int32_t group, void *user, void *callback) {
  CRenderPriorityHooks &hooks = GetRenderPriorityHooks();
  if (callback == nullptr || !hooks.active) return;
  hooks.lists[list].push_back({group, callback, user});
  EnsureMarkerLayer(group);
}

bool RemoveHook(RenderHookList list, int32_t group, void *user, void *callback) {
  CRenderPriorityHooks &hooks = GetRenderPriorityHooks();
  if (callback == nullptr || !hooks.active) return false;
  std::vector<RenderHookEntry> &entries = hooks.lists[list];
  for (auto it = entries.begin(); it != entries.end(); ++it) {
    if (it->group == group && it->callback == callback && it->user == user) {
      entries.erase(it);
      return true;
    }
  }
  return false;
}

template <typename F>
ixa_render_callback AsSlot(F function) {
  return reinterpret_cast<ixa_render_callback>(function);
}

}  // namespace

void InstallRenderPriorityHooks() {
  CRenderPriorityHooks &hooks = GetRenderPriorityHooks();
  if (hooks.installed) return;
  // An engine started again after a shutdown takes registrations again.
  hooks.active = true;
  hooks.installed = true;
  hooks.savedInitFrame = Slot(IXA_RENDER_INIT_FRAME);
  hooks.savedFinishFrame = Slot(IXA_RENDER_FINISH_FRAME);
  hooks.savedSetPriority = Slot(IXA_RENDER_SET_PRIORITY);
  Slot(IXA_RENDER_INIT_FRAME) = AsSlot(&OnRenderBegin);
  Slot(IXA_RENDER_FINISH_FRAME) = AsSlot(&OnRenderEnd);
  Slot(IXA_RENDER_SET_PRIORITY) = AsSlot(&OnRenderPriority);
}

void UninstallRenderPriorityHooks() {
  CRenderPriorityHooks &hooks = GetRenderPriorityHooks();
  if (hooks.installed) {
    hooks.installed = false;
    Slot(IXA_RENDER_INIT_FRAME) = hooks.savedInitFrame;
    Slot(IXA_RENDER_FINISH_FRAME) = hooks.savedFinishFrame;
    Slot(IXA_RENDER_SET_PRIORITY) = hooks.savedSetPriority;
  }
  ShutdownRenderPriorityHooks();
}

void ShutdownRenderPriorityHooks() {
  CRenderPriorityHooks &hooks = GetRenderPriorityHooks();
  if (!hooks.active) return;
  hooks.active = false;
  for (const auto &marker : hooks.markers) ixa_layer_control(IXA_RELEASE_ONE, marker.second, 0);
  hooks.markers.clear();
  // Their owners can no longer remove them, and what they point at may be
  // gone by the next start: a registration lasts one run of the engine.
  for (std::vector<RenderHookEntry> &entries : hooks.lists) entries.clear();
}

void BeginRenderHookPass(int32_t group) {
  CRenderPriorityHooks &hooks = GetRenderPriorityHooks();
  hooks.passOpen = true;
  hooks.passStarted = false;
  hooks.finishHeld = false;
  hooks.currentGroup = group;
  hooks.currentLevel = kLevelAtRenderBegin;
}

void EndRenderHookPass() {
  CRenderPriorityHooks &hooks = GetRenderPriorityHooks();
  if (!hooks.passOpen) return;
  hooks.passOpen = false;
  if (!hooks.passStarted) {
    // Nothing was drawn: the group's hooks still draw, inside a frame of
    // the game's own, but a group without hooks leaves the device alone.
    if (!GroupHasHooks(hooks.currentGroup)) {
      hooks.currentGroup = -1;
      return;
    }
    ChainInitFrame();
    StartPass();
  }
  FinishGroup();
}

void AddGroupHook(RenderHookList list, int32_t group, void *user, GroupHook callback) {
  AddHook(list, group, user, reinterpret_cast<void *>(callback));
}

void AddLevelHook(RenderHookList list, int32_t group, void *user, LevelHook callback) {
  AddHook(list, group, user, reinterpret_cast<void *>(callback));
}

bool RemoveGroupHook(RenderHookList list, int32_t group, void *user, GroupHook callback) {
  return RemoveHook(list, group, user, reinterpret_cast<void *>(callback));
}

bool RemoveLevelHook(RenderHookList list, int32_t group, void *user, LevelHook callback) {
  return RemoveHook(list, group, user, reinterpret_cast<void *>(callback));
}

int32_t GetRenderHookMarkerLayer(int32_t group) {
  const std::map<int32_t, int32_t> &markers = GetRenderPriorityHooks().markers;
  auto found = markers.find(group);
  return found == markers.end() ? 0 : found->second;
}

}  // namespace TL2D
