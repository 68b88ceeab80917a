// What a reader of outside datagrams and packets dropped, counted by
// reason. Ticked once a frame, it logs the counts once a second while they
// rise, so that a flood shows in the log without a line per datagram.
#ifndef NETWORK_DROP_COUNTS_H
#define NETWORK_DROP_COUNTS_H

#include <cstdint>

enum DropReason { kDropKey, kDropLength, kDropChecksum, kDropProductId, kDropSender, kDropSize, kDropReasons };

class DropCounts {
 public:
  explicit DropCounts(const char *module) : module_(module) {}
  void Count(DropReason reason) { ++counts_[reason]; }
  int32_t Get(DropReason reason) const { return counts_[reason]; }
  int32_t Total() const;
  void Tick();
  void Clear();

 private:
  const char *module_;
  int32_t counts_[kDropReasons] = {};
  int32_t logged_ = 0;
  int32_t frames_ = 0;
};

#endif
