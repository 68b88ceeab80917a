// The ring order of one radar page.
#include "app-debug-trace.h"
#include "scene-radar-map-model.h"

namespace {

// The first open record of the page in the manager's order.
const WormholeRecord *first_open_on_page(CWHoleDataMan *holes, int32_t page) {
  for (int32_t i = 0; i < holes->GetWormholeCount(); ++i) {
    const WormholeRecord *r = holes->GetWormholeByIndex(i);
    if (r->group == page && r->story_present) return r;
  }
  return nullptr;
}

}  // namespace

void CRadarMapPageList::Clear() {
  page_ = -1;
  count_ = 0;
  for (const WormholeRecord *&r : records_) r = nullptr;
}

// False means the list already holds this page. page_ is set before the early returns, so a page
// without episodes is searched once and not on every call.
bool CRadarMapPageList::Build(CWHoleDataMan *holes, int32_t page) {
  if (page == page_) return false;
  Clear();
  page_ = page;
  if (page < 0 || !holes) return true;
  const WormholeRecord *first = first_open_on_page(holes, page);
  if (!first) return true;
  // The order on the ring comes from the links, not from the manager's index. The first open
  // record just gives a point from which to find the start of the path.
  const WormholeRecord *at = holes->FindWormhole(holes->FindPathStart(first->id));
  while (at && count_ < kRadarMaxMarkers) {
    // Links that lead back into the chain would repeat its markers.
    if (IndexOf(at->id) >= 0) {
      CrashLogPrintf("CRadarMapPage::Build: episode %d links back into page %d", at->id, page);
      break;
    }
    records_[count_++] = at;
    at = holes->FindWormhole(holes->FindLinkedWormhole(at->id, 0, true));
  }
  return true;
}

const WormholeRecord *CRadarMapPageList::Record(int32_t index) const {
  return index >= 0 && index < count_ ? records_[index] : nullptr;
}

int32_t CRadarMapPageList::IndexOf(int32_t id) const {
  for (int32_t i = 0; i < count_; ++i)
    if (records_[i]->id == id) return i;
  return -1;
}

// The ring has one slot more than the page has episodes. From the empty entry the first step lands
// on the first or last episode and the rest go on from there: with three episodes, -2 gives the
// second.
int32_t CRadarMapPageList::Neighbour(int32_t id, int32_t step) const {
  if (count_ == 0) return kNoWormholeId;
  if (step == 0) return id;
  if (id == kNoWormholeId || id == 0) {
    int32_t from = step > 0 ? records_[0]->id : records_[count_ - 1]->id;
    return Neighbour(from, step > 0 ? step - 1 : step + 1);
  }
  // The added multiple keeps the value positive without changing the slot. With three episodes,
  // one step back from the first gives 399, and 399 % 4 is 3, the empty slot.
  const WormholeRecord *r = RingRecord(IndexOf(id) + step + (count_ + 1) * 100);
  return r ? r->id : kNoWormholeId;
}

// The second modulo folds negative values, so -1 becomes the last slot. An empty page has a ring
// of 1, which avoids a division by zero and gives null.
const WormholeRecord *CRadarMapPageList::RingRecord(int32_t value) const {
  int32_t slot = (value % (count_ + 1) + (count_ + 1)) % (count_ + 1);
  return slot == count_ ? nullptr : records_[slot];
}
