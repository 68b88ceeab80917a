// Drawables that are not player layers (particle emitters, render-target
// ranges, buffered layers, text) run between the player's layers through
// hooks at a TL2D priority of a draw group. A marker layer, drawn before
// every other layer of its group, tells the hooks which group is drawn.
#ifndef TL2D_RENDER_HOOKS_H
#define TL2D_RENDER_HOOKS_H

#include <cstdint>

namespace TL2D {

struct RenderHookEntry;

typedef void (*GroupHook)(void *user);
typedef void (*LevelHook)(void *user, int32_t level, const RenderHookEntry *entry);

// 24 bytes: the group, the callback and its user pointer.
struct RenderHookEntry {
  int32_t group;
  void *callback;
  void *user;
};

enum RenderHookList { kGroupBeginHooks, kBeforeLevelHooks, kAfterLevelHooks, kGroupEndHooks };

// Puts the intercepting callbacks in place of init_frame, finish_frame and
// set_priority of the game's render block.
void InstallRenderPriorityHooks();
// Puts the saved callbacks back and shuts the hooks down.
void UninstallRenderPriorityHooks();
// Frees the marker layers; registrations are refused from then on.
void ShutdownRenderPriorityHooks();

// A pass runs the hooks of one group around whatever the player draws
// until its end, in one walk of the levels across all those draws, and
// the markers drawn meanwhile change nothing: the screen pass over every
// layer is group 0, a renderer's layers drawn one by one are its group.
// Passes do not nest. A pass that draws nothing still runs the group's
// hooks.
void BeginRenderHookPass(int32_t group);
void EndRenderHookPass();

// Nothing for a null callback or after shutdown; the first registration of
// a group makes its marker layer.
void AddGroupHook(RenderHookList list, int32_t group, void *user, GroupHook callback);
void AddLevelHook(RenderHookList list, int32_t group, void *user, LevelHook callback);
// Removes the first equal entry; false when there is none.
bool RemoveGroupHook(RenderHookList list, int32_t group, void *user, GroupHook callback);
bool RemoveLevelHook(RenderHookList list, int32_t group, void *user, LevelHook callback);

inline void AddGroupBeginHook(int32_t group, void *user, GroupHook callback) {
  AddGroupHook(kGroupBeginHooks, group, user, callback);
}
inline bool RemoveGroupBeginHook(int32_t group, void *user, GroupHook callback) {
  return RemoveGroupHook(kGroupBeginHooks, group, user, callback);
}
inline void AddGroupEndHook(int32_t group, void *user, GroupHook callback) {
  AddGroupHook(kGroupEndHooks, group, user, callback);
}
inline bool RemoveGroupEndHook(int32_t group, void *user, GroupHook callback) {
  return RemoveGroupHook(kGroupEndHooks, group, user, callback);
}
inline void AddBeforeLevelHook(int32_t group, void *user, LevelHook callback) {
  AddLevelHook(kBeforeLevelHooks, group, user, callback);
}
inline bool RemoveBeforeLevelHook(int32_t group, void *user, LevelHook callback) {
  return RemoveLevelHook(kBeforeLevelHooks, group, user, callback);
}
inline void AddAfterLevelHook(int32_t group, void *user, LevelHook callback) {
  AddLevelHook(kAfterLevelHooks, group, user, callback);
}
inline bool RemoveAfterLevelHook(int32_t group, void *user, LevelHook callback) {
  return RemoveLevelHook(kAfterLevelHooks, group, user, callback);
}

// The player layer marking a group; 0 when it has none.
int32_t GetRenderHookMarkerLayer(int32_t group);

}  // namespace TL2D

#endif
