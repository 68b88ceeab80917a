// The received peer messages, queued by type (0..17) in arrival order;
// every item is a copy of exactly its type's size, kept with the position
// the peer links vouched for as its sender. Main thread only.
#ifndef NETWORK_RECV_DATA_H
#define NETWORK_RECV_DATA_H

#include <cstdint>
#include <deque>
#include <vector>

#include "peer-packet.h"

class CRecvDataList {
 public:
  explicit CRecvDataList(int32_t size = 0) : size_(size) {}
  virtual ~CRecvDataList() = default;
  void Push(const uint8_t *item, int32_t sender = kNoPosition) {
    items_.emplace_back(item, item + size_);
    senders_.push_back(sender);
  }
  // The oldest item into out (and its sender, when asked); false, out
  // untouched, when none waits.
  bool Pop(uint8_t *out, int32_t *sender = nullptr);
  void Clear() {
    items_.clear();
    senders_.clear();
  }
  int32_t Count() const { return (int32_t)items_.size(); }

 private:
  int32_t size_;
  std::deque<std::vector<uint8_t>> items_;
  std::deque<int32_t> senders_;
};

class CRecvDataManager {
 public:
  CRecvDataManager();
  // The program's own; a test's cabinets each have another.
  static CRecvDataManager *GetInstance();
  // False for a type outside 0..17.
  bool Push(int32_t type, const uint8_t *item, int32_t sender = kNoPosition);
  bool Pop(int32_t type, uint8_t *out, int32_t *sender = nullptr);
  // A type outside 0..17 is ignored.
  void ClearList(int32_t type);
  void ClearAll();
  int32_t Count(int32_t type) const;
  CRecvDataList *GetLobbyList() { return &lists_[kPeerLobby]; }

 private:
  CRecvDataList lists_[kPeerTypes];
};

#endif
