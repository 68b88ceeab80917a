// The kinds of message the library sends, by id: 101 game over, 102 score,
// 103 fault code, 104 coins, 106 level over, 107 game mode, 108 tickets,
// 109 gifts, 111 apply award, 113 machine parameters, 117 machine state.
// The link message (105), QR requests (112) and the transparent channel
// (255) have headers of their own.
#ifndef MIRT_SENDER_KINDS_H
#define MIRT_SENDER_KINDS_H

#include <atomic>

#include "senders/sender.h"

namespace mirt {

class CSDT_GameOver : public DroppingSender {
 public:
  CSDT_GameOver(SerialLink &link, DeviceDataStore &store);
  void QueueResult(int position, int level, int score);

 protected:
  std::vector<uint8_t> Frame(const SendEntry &entry) const override;
  void OnAnswerOk(const FrameView &frame) override;
};

class CSDT_LevelOver : public DroppingSender {
 public:
  CSDT_LevelOver(SerialLink &link, DeviceDataStore &store);
  void QueueResult(int position, int level, int score);

 protected:
  std::vector<uint8_t> Frame(const SendEntry &entry) const override;
};

class CSDT_Score : public DroppingSender {
 public:
  CSDT_Score(SerialLink &link, DeviceDataStore &store);
  void QueueScore(int position, int score);

 protected:
  std::vector<uint8_t> Frame(const SendEntry &entry) const override;
};

class CSDT_GameMode : public DroppingSender {
 public:
  CSDT_GameMode(SerialLink &link, DeviceDataStore &store);
  void QueueMode(int position, int mode);

 protected:
  std::vector<uint8_t> Frame(const SendEntry &entry) const override;
};

class CSDT_ApplyAward : public DroppingSender {
 public:
  CSDT_ApplyAward(SerialLink &link, DeviceDataStore &store);
  void QueueApply(int position);
  std::atomic<MirtIndex2Fn> winPrize{nullptr};

 protected:
  std::vector<uint8_t> Frame(const SendEntry &entry) const override;
  void OnAnswerOk(const FrameView &frame) override;
};

class CSDT_MachState : public DroppingSender {
 public:
  CSDT_MachState(SerialLink &link, DeviceDataStore &store);
  void QueueState();

 protected:
  std::vector<uint8_t> Frame(const SendEntry &entry) const override;
};

class CSDT_Fault : public LatestCopySender {
 public:
  CSDT_Fault(SerialLink &link, DeviceDataStore &store);
  void QueueFault();

 protected:
  std::vector<uint8_t> Frame(const SendEntry &entry) const override;
};

class CSDT_MachParams : public LatestCopySender {
 public:
  CSDT_MachParams(SerialLink &link, DeviceDataStore &store);
  void QueueParams();

 protected:
  std::vector<uint8_t> Frame(const SendEntry &entry) const override;
};

// Coins, tickets and gifts: counts that must not be lost. A count above
// what one frame carries goes out in several frames, each with its own
// sequence number; failed counts merge into the retry queue.
class CountedSender : public CSendDataTp {
 public:
  CountedSender(uint8_t id, SerialLink &link, DeviceDataStore &store, int chunk);

 protected:
  void Dispatch(EntryPtr entry) override;
  void OnAnswerOk(const FrameView &frame) override;
  void OnAnswerRefused(const FrameView &frame) override;
  void OnGiveUp(EntryPtr entry) override;
  // Adds to a waiting entry of the same position, kind and player, or
  // queues a new one; a merge restarts the wait.
  void QueueMerged(EntryPtr entry);
  // Sends the entries that waited their interval.
  void FlushAfterWait(int tick);
  int Count(const SendEntry &entry) const { return std::min(entry.value, chunk_); }

 private:
  void MergeIntoRetry(EntryPtr entry);
  int chunk_;
};

class CSDT_AddCoin : public CountedSender {
 public:
  CSDT_AddCoin(SerialLink &link, DeviceDataStore &store);
  void QueueCoins(int position, int count, int kind);
  void FlushSendQueue(int tick) override { FlushAfterWait(tick); }

 protected:
  std::vector<uint8_t> Frame(const SendEntry &entry) const override;
};

class CSDT_PrintTicket : public CountedSender {
 public:
  CSDT_PrintTicket(SerialLink &link, DeviceDataStore &store);
  void QueueTickets(int position, int count, int kind);
  void FlushSendQueue(int tick) override { FlushAfterWait(tick); }

 protected:
  std::vector<uint8_t> Frame(const SendEntry &entry) const override;
};

class CSDT_AwardGift : public CountedSender {
 public:
  CSDT_AwardGift(SerialLink &link, DeviceDataStore &store);
  void QueueGift(int position, int count);

 protected:
  std::vector<uint8_t> Frame(const SendEntry &entry) const override;
};

}  // namespace mirt

#endif
