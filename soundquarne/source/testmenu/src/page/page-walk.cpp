// The walk on the pressed set, for the pages where holding A or B moves
// the cursor once.
#include "page/test-menu-page.h"

int32_t TestMenuPressedWalkDirection() {
  if (IsTestMenuKeyPressed(kTestKeysDown)) return 1;
  if (IsTestMenuKeyPressed(kTestKeysUp)) return -1;
  return 0;
}
