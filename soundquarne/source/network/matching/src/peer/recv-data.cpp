// The received-data queues.
#include "recv-data.h"

#include <cstring>

// Queues received items by packet type, each paired with its sender, until the network system
// takes them in order of arrival. CRecvDataManager checks the type before it picks a list. Pop
// returns false on an empty queue and leaves the outputs untouched; otherwise the caller's buffer
// must hold a whole item, since no size is passed.
bool CRecvDataList::Pop(uint8_t *out, int32_t *sender) {
  if (items_.empty()) return false;
  std::memcpy(out, items_.front().data(), items_.front().size());
  if (sender) *sender = senders_.front();
  items_.pop_front();
  senders_.pop_front();
  return true;
}

CRecvDataManager::CRecvDataManager() {
  // The sizes come from the packet table, so the queues agree with what CheckPeerPacket lets
  // through.
  for (int32_t type = 0; type < kPeerTypes; ++type) lists_[type] = CRecvDataList(PeerItemSize(type));
}

CRecvDataManager *CRecvDataManager::GetInstance() {
  static CRecvDataManager instance;
  return &instance;
}

bool CRecvDataManager::Push(int32_t type, const uint8_t *item, int32_t sender) {
  if (type < 0 || type >= kPeerTypes) return false;
  lists_[type].Push(item, sender);
  return true;
}

bool CRecvDataManager::Pop(int32_t type, uint8_t *out, int32_t *sender) {
  return type >= 0 && type < kPeerTypes && lists_[type].Pop(out, sender);
}

void CRecvDataManager::ClearList(int32_t type) {
  if (type >= 0 && type < kPeerTypes) lists_[type].Clear();
}

void CRecvDataManager::ClearAll() {
  for (CRecvDataList &list : lists_) list.Clear();
}

int32_t CRecvDataManager::Count(int32_t type) const {
  return type >= 0 && type < kPeerTypes ? lists_[type].Count() : 0;
}
