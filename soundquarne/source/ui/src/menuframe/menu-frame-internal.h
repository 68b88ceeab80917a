// What the menu frame's files share: its package, layer roles and the
// process-wide headphone-in latch.
#ifndef UI_MENUFRAME_MENU_FRAME_INTERNAL_H
#define UI_MENUFRAME_MENU_FRAME_INTERNAL_H

#include <cstdint>

constexpr int32_t kMenuFramePackage = 8;

enum MenuFrameLayer {
  kBottomBarLayer = 0,
  kBottomBarVariantLayer = 1,
  kHeadphoneLayer = 2,
  kTimerLayer = 3,
  kHeadphoneInLayer = 4,
  kHeadphoneErrorLayer = 5,
  kTopFrameLayer = 6
};

constexpr int32_t kSelectIconButton = 4;

bool IsMenuFrameHeadphoneInShown();
void SetMenuFrameHeadphoneInShown();

#endif
