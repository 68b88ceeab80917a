// The table of live pads. Pads register in the first empty entry and leave
// every entry that holds them, so a pad destroyed mid-frame is never
// updated through a stale entry.
#include "pads/pad-input.h"
#include "play-pads.h"

namespace {

cPadBase *g_pads[kPadTableSize];

}  // namespace

cPadBase::cPadBase() {
  for (cPadBase *&entry : g_pads) {
    if (!entry) {
      entry = this;
      return;
    }
  }
}

cPadBase::~cPadBase() {
  for (cPadBase *&entry : g_pads) {
    if (entry == this) entry = nullptr;
  }
}

void ClearPadTable() {
  for (cPadBase *&entry : g_pads) entry = nullptr;
}

int32_t GetRegisteredPadCount() {
  int32_t count = 0;
  for (cPadBase *entry : g_pads) count += entry != nullptr;
  return count;
}

void UpdateRegisteredPads() {
  for (cPadBase *entry : g_pads) {
    if (entry) entry->Update();
  }
}
