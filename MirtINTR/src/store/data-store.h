// Everything the game reports and everything the board reports. Scalars are
// atomics: the game's threads write them and the pump thread reads them.
// The per-position arrays are resized only before the threads start; the
// byte records (player ids, QR data, codes) change on both sides and are
// read and written under the store's lock.
#ifndef MIRT_DATA_STORE_H
#define MIRT_DATA_STORE_H

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "MirtINTR.h"
#include "store/byte-record.h"

namespace mirt {

constexpr int kPlayerIdSize = 20;
constexpr int kModelCodeSize = 6;
constexpr int kSequenceHistory = 50;

template <typename T>
class AtomicArray {
 public:
  void Reset(int count, T value) {
    size_ = count > 0 ? count : 0;
    items_ = size_ ? std::make_unique<std::atomic<T>[]>((size_t)size_) : nullptr;
    for (int i = 0; i < size_; ++i) items_[i].store(value);
  }
  int Size() const { return size_; }
  bool Has(int i) const { return i >= 0 && i < size_; }
  T Get(int i) const { return items_[i].load(); }
  void Set(int i, T value) { items_[i].store(value); }

 private:
  std::unique_ptr<std::atomic<T>[]> items_;
  int size_ = 0;
};

struct BoardCallbacks {
  std::atomic<MirtIndexCountFn> addCoin{nullptr};
  std::atomic<MirtIndexCountFn> printTicket{nullptr};
  std::atomic<MirtModeFn> machineMode{nullptr};
  std::atomic<MirtIndex2Fn> countdown{nullptr};
  std::atomic<MirtIndex2Fn> gameSwitch{nullptr};
  std::atomic<MirtIndex3Fn> machineEffects{nullptr};
  std::atomic<MirtIndex3Fn> rankingResult{nullptr};
  std::atomic<MirtOtherInfoFn> otherInfo{nullptr};
  std::atomic<MirtPlayerInfoFn> playerInfo{nullptr};
  std::atomic<MirtDebugLogFn> debugLog{nullptr};
};

class DeviceDataStore {
 public:
  DeviceDataStore();

  // Positions are 0-based here; frames carry them 1-based.
  int PlayerCount() const { return playerCount_.load(); }
  bool HasPosition(int index) const { return index >= 0 && index < PlayerCount(); }
  void SetPlayerCount(int count);
  void SetLevelCount(int count);
  void SetGameCount(int count);

  AtomicArray<int> playerState, playerCoins, playerScore, playerHighestScore;
  AtomicArray<uint8_t> forbid;
  AtomicArray<int> levelTime, levelPassScore, gamePlayTimes;
  std::atomic<int> fixedCredit{0}, addUpCredit{0}, scoreRecord{0};
  std::atomic<int> version1{0}, version2{0};
  std::atomic<int> setUp1{0}, setUp2{0}, setUp3{0};
  BoardCallbacks callbacks;

  // The state byte the board sees for a position: 4 while forbidden.
  uint8_t BoardState(int index) const;
  // Set-up 2, 3, 1, the player count and the two versions, low bytes.
  std::vector<uint8_t> MachineParams() const;

  // Numbers for numbered messages: 0 first, then 1 .. 255 cyclically.
  int NextSequence();
  bool IsNewBoardSeq(int value);
  bool IsNewServerSeq(int64_t value);
  // Hands out the next transparent sequence number in one step; -1 while
  // the server's time has not arrived.
  int64_t TakeServerSequence();
  void SetServerSequence(int64_t next) { nextServerSeq_.store(next); }

  // Position 0 means every position; null bytes empty the id.
  void SetPlayerId(int position, const uint8_t *bytes);
  void ClearPlayerId(int index);
  // The position's id (20 bytes) or nothing while it has none.
  std::vector<uint8_t> PlayerIdCopy(int index) const;

  // False when `code` equals the stored fault code.
  bool ReplaceFaultCode(const uint8_t *code, int length);
  std::vector<uint8_t> FaultCode() const;
  void SetModelCode(const uint8_t *code, int length);
  std::vector<uint8_t> ModelCodeField() const;

  void SetQrText(int index, const uint8_t *text, int length);
  void SetQrModules(int index, std::vector<uint8_t> modules);
  std::vector<uint8_t> QrText(int index) const;
  std::vector<uint8_t> QrModules(int index) const;
  // The symbol's width: the integer square root of the module count.
  int QrWidth(int index) const;

 private:
  static std::vector<uint8_t> Bytes(const ByteRecord &record);

  std::atomic<int> playerCount_{0}, levelCount_{0}, gameCount_{0};
  std::atomic<int> sequence_{0};
  std::atomic<int64_t> nextServerSeq_{-1};
  std::deque<int> boardSeqs_;
  std::deque<int64_t> serverSeqs_;
  mutable std::mutex lock_;
  std::vector<ByteRecord> playerIds_, qrTexts_, qrModules_;
  ByteRecord faultCode_, modelCode_;
};

}  // namespace mirt

#endif
