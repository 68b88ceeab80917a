/*
 * Holds the state shared between the game's side and the board's side, and hands out and checks
 * the sequence numbers of both channels. Byte records are copied in and out under lock_, so no
 * caller keeps a reference into them. Counters advance by compare-and-swap instead, while the two
 * histories of received numbers have no lock and must stay on one thread.
 */
#include "store/data-store.h"

#include <algorithm>

namespace mirt {

DeviceDataStore::DeviceDataStore() {
  // The counts start at 0, so setting 1 passes the equality check and allocates the arrays.
  SetPlayerCount(1);
  SetLevelCount(1);
  SetGameCount(1);
}

// A changed count discards the old per-position values, ids and QR data; the same count leaves
// them alone. AtomicArray does no locking, so nothing may read the arrays meanwhile.
void DeviceDataStore::SetPlayerCount(int count) {
  if (count == PlayerCount()) return;
  count = std::max(count, 0);
  playerState.Reset(count, 1);
  playerCoins.Reset(count, 0);
  playerScore.Reset(count, 0);
  playerHighestScore.Reset(count, 0);
  forbid.Reset(count, 0);
  std::lock_guard<std::mutex> hold(lock_);
  playerIds_.assign((size_t)count, ByteRecord{});
  qrTexts_.assign((size_t)count, ByteRecord{});
  qrModules_.assign((size_t)count, ByteRecord{});
  // Published last, once the arrays and records have their new size.
  playerCount_.store(count);
}

void DeviceDataStore::SetLevelCount(int count) {
  if (count == levelCount_.load()) return;
  levelTime.Reset(count, 0);
  levelPassScore.Reset(count, 0);
  levelCount_.store(std::max(count, 0));
}

void DeviceDataStore::SetGameCount(int count) {
  if (count == gameCount_.load()) return;
  gamePlayTimes.Reset(count, 0);
  gameCount_.store(std::max(count, 0));
}

uint8_t DeviceDataStore::BoardState(int index) const {
  return forbid.Get(index) ? 4 : (uint8_t)playerState.Get(index);
}

std::vector<uint8_t> DeviceDataStore::MachineParams() const {
  return {(uint8_t)setUp2.load(), (uint8_t)setUp3.load(),   (uint8_t)setUp1.load(),
          (uint8_t)PlayerCount(), (uint8_t)version1.load(), (uint8_t)version2.load()};
}

int DeviceDataStore::NextSequence() {
  int current = sequence_.load();
  // A failed exchange reloads current, so two threads cannot take the same step. The value before
  // the step is returned: 0, 1, up to 255, then 1 again, so 0 appears just once, at the start.
  while (!sequence_.compare_exchange_weak(current, current >= 255 ? 1 : current + 1)) {
  }
  return current;
}

bool DeviceDataStore::IsNewBoardSeq(int value) {
  // Zero marks a restarted count: the history is dropped so that the numbers after it are not
  // taken for repeats. It is not stored, so a repeated 0 is new again.
  if (value == 0) {
    boardSeqs_.clear();
    return true;
  }
  if (std::find(boardSeqs_.begin(), boardSeqs_.end(), value) != boardSeqs_.end()) return false;
  // Beyond 50 numbers the oldest is forgotten and would count as new if it came back.
  if (boardSeqs_.size() >= kSequenceHistory) boardSeqs_.pop_front();
  boardSeqs_.push_back(value);
  return true;
}

// Unlike the board's numbers, 0 has no special meaning here.
bool DeviceDataStore::IsNewServerSeq(int64_t value) {
  if (std::find(serverSeqs_.begin(), serverSeqs_.end(), value) != serverSeqs_.end()) return false;
  if (serverSeqs_.size() >= kSequenceHistory) serverSeqs_.pop_front();
  serverSeqs_.push_back(value);
  return true;
}

int64_t DeviceDataStore::TakeServerSequence() {
  int64_t current = nextServerSeq_.load();
  do {
    // Checked again after each failed exchange; the upper bound keeps current + 1 from
    // overflowing.
    if (current < 0 || current == INT64_MAX) return -1;
  } while (!nextServerSeq_.compare_exchange_weak(current, current + 1));
  return current;
}

void DeviceDataStore::SetPlayerId(int position, const uint8_t *bytes) {
  std::lock_guard<std::mutex> hold(lock_);
  for (int i = 0; i < (int)playerIds_.size(); ++i) {
    // Position 3 changes index 2, and a position out of range changes nothing. A non-null source
    // must hold 20 bytes, since that many are read.
    if (position == 0 || position == i + 1) playerIds_[(size_t)i].Assign(bytes, kPlayerIdSize);
  }
}

void DeviceDataStore::ClearPlayerId(int index) {
  std::lock_guard<std::mutex> hold(lock_);
  if (index >= 0 && index < (int)playerIds_.size()) playerIds_[(size_t)index].Assign(nullptr, 0);
}

std::vector<uint8_t> DeviceDataStore::PlayerIdCopy(int index) const {
  std::lock_guard<std::mutex> hold(lock_);
  if (index < 0 || index >= (int)playerIds_.size() || playerIds_[(size_t)index].length == 0) return {};
  const auto &id = playerIds_[(size_t)index].buffer;
  // Within bounds for any stored id, because Assign keeps the buffer at 255 bytes.
  return std::vector<uint8_t>(id.begin(), id.begin() + kPlayerIdSize);
}

bool DeviceDataStore::ReplaceFaultCode(const uint8_t *code, int length) {
  std::lock_guard<std::mutex> hold(lock_);
  // Comparing and storing under one lock lets just one of two callers with the same new code get
  // true.
  if (faultCode_.Equals(code, length)) return false;
  faultCode_.Assign(code, length);
  return true;
}

std::vector<uint8_t> DeviceDataStore::FaultCode() const {
  std::lock_guard<std::mutex> hold(lock_);
  return Bytes(faultCode_);
}

void DeviceDataStore::SetModelCode(const uint8_t *code, int length) {
  std::lock_guard<std::mutex> hold(lock_);
  modelCode_.Assign(code, std::min(length, kModelCodeSize));
}

std::vector<uint8_t> DeviceDataStore::ModelCodeField() const {
  std::lock_guard<std::mutex> hold(lock_);
  // Always six bytes: a shorter code is followed by zeros, and an unset one is all zeros.
  return std::vector<uint8_t>(modelCode_.buffer.begin(), modelCode_.buffer.begin() + kModelCodeSize);
}

void DeviceDataStore::SetQrText(int index, const uint8_t *text, int length) {
  std::lock_guard<std::mutex> hold(lock_);
  if (index >= 0 && index < (int)qrTexts_.size()) qrTexts_[(size_t)index].Assign(text, length);
}

void DeviceDataStore::SetQrModules(int index, std::vector<uint8_t> modules) {
  std::lock_guard<std::mutex> hold(lock_);
  if (index >= 0 && index < (int)qrModules_.size()) qrModules_[(size_t)index].Replace(std::move(modules));
}

std::vector<uint8_t> DeviceDataStore::QrText(int index) const {
  std::lock_guard<std::mutex> hold(lock_);
  if (index < 0 || index >= (int)qrTexts_.size()) return {};
  return Bytes(qrTexts_[(size_t)index]);
}

std::vector<uint8_t> DeviceDataStore::QrModules(int index) const {
  std::lock_guard<std::mutex> hold(lock_);
  if (index < 0 || index >= (int)qrModules_.size()) return {};
  return Bytes(qrModules_[(size_t)index]);
}

int DeviceDataStore::QrWidth(int index) const {
  // QrModules takes the lock itself; holding it here as well would deadlock. 441 modules give
  // width 21, and 440 give 20.
  size_t count = QrModules(index).size();
  int width = 0;
  while ((size_t)(width + 1) * (size_t)(width + 1) <= count) ++width;
  return width;
}

// Callers hold lock_ while the record is copied.
std::vector<uint8_t> DeviceDataStore::Bytes(const ByteRecord &record) {
  return std::vector<uint8_t>(record.buffer.begin(), record.buffer.begin() + record.length);
}

}  // namespace mirt
