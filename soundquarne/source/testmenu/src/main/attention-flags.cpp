// The virtual-coin attention flags the main menu's reminder reads.
#include "testmenu-menus.h"

namespace {

constexpr int32_t kPageCount = 3;
bool g_tax_update;
bool g_pages[kPageCount];

}  // namespace

void SetVirtualCoinTaxUpdateAttention(bool on) { g_tax_update = on; }
bool IsVirtualCoinTaxUpdateAttention() { return g_tax_update; }

void SetVirtualCoinPageAttention(int32_t page, bool on) {
  if (page >= 0 && page < kPageCount) g_pages[page] = on;
}

bool GetVirtualCoinPageAttention(int32_t page) {
  return page >= 0 && page < kPageCount && g_pages[page];
}

bool IsVirtualCoinAttentionNeeded() {
  return g_tax_update || g_pages[0] || g_pages[1] || g_pages[2];
}
