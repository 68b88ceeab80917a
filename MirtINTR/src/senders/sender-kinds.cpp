#include "senders/sender-kinds.h"

namespace mirt {

namespace {

constexpr uint8_t kFlagData = 0x40;
constexpr uint8_t kNoFlags = 0x00;

void AppendLow16(std::vector<uint8_t> &payload, int value) {
  payload.push_back((uint8_t)value);
  payload.push_back((uint8_t)(value >> 8));
}

}  // namespace

CSDT_GameOver::CSDT_GameOver(SerialLink &link, DeviceDataStore &store)
    : DroppingSender(101, link, store, true) {}

void CSDT_GameOver::QueueResult(int position, int level, int score) {
  EntryPtr entry = EntryFor(position);
  entry->value = score;
  entry->data = {(uint8_t)(level + 1)};
  Enqueue(std::move(entry));
}

std::vector<uint8_t> CSDT_GameOver::Frame(const SendEntry &entry) const {
  std::vector<uint8_t> payload{(uint8_t)entry.id};
  AppendPlayerId(payload, entry);
  payload.push_back(entry.data[0]);
  AppendLow16(payload, entry.value);
  return BuildFrame(kFlagData, (uint8_t)entry.position, MessageId(), payload);
}

void CSDT_GameOver::OnAnswerOk(const FrameView &frame) {
  RemoveInFlightBySeq(frame.Position(), frame.P(0));
}

CSDT_LevelOver::CSDT_LevelOver(SerialLink &link, DeviceDataStore &store)
    : DroppingSender(106, link, store) {}

void CSDT_LevelOver::QueueResult(int position, int level, int score) {
  EntryPtr entry = EntryFor(position);
  entry->value = score;
  entry->data = {(uint8_t)(level + 1)};
  Enqueue(std::move(entry));
}

std::vector<uint8_t> CSDT_LevelOver::Frame(const SendEntry &entry) const {
  std::vector<uint8_t> payload;
  AppendPlayerId(payload, entry);
  payload.push_back(entry.data[0]);
  AppendLow16(payload, entry.value);
  return BuildFrame(kFlagData, (uint8_t)entry.position, MessageId(), payload);
}

CSDT_Score::CSDT_Score(SerialLink &link, DeviceDataStore &store) : DroppingSender(102, link, store) {}

void CSDT_Score::QueueScore(int position, int score) {
  EntryPtr entry = EntryFor(position);
  entry->value = score;
  entry->resendLimit = 0;
  Enqueue(std::move(entry));
}

std::vector<uint8_t> CSDT_Score::Frame(const SendEntry &entry) const {
  std::vector<uint8_t> payload;
  AppendPlayerId(payload, entry);
  AppendLow16(payload, entry.value);
  return BuildFrame(kFlagData, (uint8_t)entry.position, MessageId(), payload);
}

CSDT_GameMode::CSDT_GameMode(SerialLink &link, DeviceDataStore &store)
    : DroppingSender(107, link, store) {}

void CSDT_GameMode::QueueMode(int position, int mode) {
  EntryPtr entry = EntryFor(position);
  entry->value = mode;
  Enqueue(std::move(entry));
}

std::vector<uint8_t> CSDT_GameMode::Frame(const SendEntry &entry) const {
  std::vector<uint8_t> payload;
  AppendPlayerId(payload, entry);
  payload.push_back((uint8_t)entry.value);
  return BuildFrame(kFlagData, (uint8_t)entry.position, MessageId(), payload);
}

CSDT_ApplyAward::CSDT_ApplyAward(SerialLink &link, DeviceDataStore &store)
    : DroppingSender(111, link, store) {}

void CSDT_ApplyAward::QueueApply(int position) { Enqueue(EntryFor(position)); }

std::vector<uint8_t> CSDT_ApplyAward::Frame(const SendEntry &entry) const {
  std::vector<uint8_t> payload;
  AppendPlayerId(payload, entry);
  return BuildFrame(kNoFlags, (uint8_t)entry.position, MessageId(), payload);
}

void CSDT_ApplyAward::OnAnswerOk(const FrameView &frame) {
  if (MirtIndex2Fn callback = winPrize.load())
    callback(frame.Position() - 1, frame.P(0), (int)frame.W(1));
  RemoveInFlight(frame.Position());
}

CSDT_MachState::CSDT_MachState(SerialLink &link, DeviceDataStore &store)
    : DroppingSender(117, link, store) {}

void CSDT_MachState::QueueState() {
  auto entry = std::make_unique<SendEntry>();
  for (int i = 0; i < store_.PlayerCount(); ++i) entry->data.push_back(store_.BoardState(i));
  Enqueue(std::move(entry));
}

std::vector<uint8_t> CSDT_MachState::Frame(const SendEntry &entry) const {
  return BuildFrame(kNoFlags, 0, MessageId(), entry.data);
}

CSDT_Fault::CSDT_Fault(SerialLink &link, DeviceDataStore &store)
    : LatestCopySender(103, link, store) {}

void CSDT_Fault::QueueFault() {
  auto entry = std::make_unique<SendEntry>();
  entry->data = store_.FaultCode();
  Enqueue(std::move(entry));
}

std::vector<uint8_t> CSDT_Fault::Frame(const SendEntry &entry) const {
  return BuildFrame(kFlagData, 0, MessageId(), entry.data);
}

CSDT_MachParams::CSDT_MachParams(SerialLink &link, DeviceDataStore &store)
    : LatestCopySender(113, link, store) {}

void CSDT_MachParams::QueueParams() {
  auto entry = std::make_unique<SendEntry>();
  entry->data = store_.MachineParams();
  Enqueue(std::move(entry));
}

std::vector<uint8_t> CSDT_MachParams::Frame(const SendEntry &entry) const {
  std::vector<uint8_t> payload = entry.data;
  payload.resize(24, 0);
  return BuildFrame(kFlagData, 0, MessageId(), payload);
}

CSDT_AddCoin::CSDT_AddCoin(SerialLink &link, DeviceDataStore &store)
    : CountedSender(104, link, store, 255) {}

void CSDT_AddCoin::QueueCoins(int position, int count, int kind) {
  EntryPtr entry = EntryFor(position);
  entry->value = count;
  entry->interval = 3000;
  entry->data = {(uint8_t)kind};
  QueueMerged(std::move(entry));
}

std::vector<uint8_t> CSDT_AddCoin::Frame(const SendEntry &entry) const {
  std::vector<uint8_t> payload{(uint8_t)entry.id};
  AppendPlayerId(payload, entry);
  int coins = store_.HasPosition(entry.position - 1) ? store_.playerCoins.Get(entry.position - 1) : 0;
  payload.push_back((uint8_t)Count(entry));
  payload.push_back((uint8_t)std::min(coins, 255));
  payload.push_back(entry.data[0]);
  return BuildFrame(kFlagData, (uint8_t)entry.position, MessageId(), payload);
}

CSDT_PrintTicket::CSDT_PrintTicket(SerialLink &link, DeviceDataStore &store)
    : CountedSender(108, link, store, 65535) {}

void CSDT_PrintTicket::QueueTickets(int position, int count, int kind) {
  EntryPtr entry = EntryFor(position);
  entry->value = count;
  entry->data = {(uint8_t)kind};
  QueueMerged(std::move(entry));
}

std::vector<uint8_t> CSDT_PrintTicket::Frame(const SendEntry &entry) const {
  std::vector<uint8_t> payload{(uint8_t)entry.id};
  AppendPlayerId(payload, entry);
  payload.push_back(entry.data[0]);
  AppendLow16(payload, Count(entry));
  return BuildFrame(kFlagData, (uint8_t)entry.position, MessageId(), payload);
}

CSDT_AwardGift::CSDT_AwardGift(SerialLink &link, DeviceDataStore &store)
    : CountedSender(109, link, store, 255) {}

void CSDT_AwardGift::QueueGift(int position, int count) {
  EntryPtr entry = EntryFor(position);
  entry->value = count;
  Enqueue(std::move(entry));
}

std::vector<uint8_t> CSDT_AwardGift::Frame(const SendEntry &entry) const {
  std::vector<uint8_t> payload{(uint8_t)entry.id};
  AppendPlayerId(payload, entry);
  payload.push_back((uint8_t)Count(entry));
  return BuildFrame(kFlagData, (uint8_t)entry.position, MessageId(), payload);
}

}  // namespace mirt
