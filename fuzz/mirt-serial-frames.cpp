// Feeds arbitrary serial input to the partner board library's receiver:
// every frame it finds goes to the board's request handlers or to the
// answer paths of the messages in flight (QR texts, transparent envelopes,
// coins and the link message included). The first byte sets the player
// count, how the input is cut into reads and whether the input is taken as
// it is or as a list of frames (flags, position, id, length, payload) that
// get their checksum and end byte, so that the handlers are reached at once;
// messages of every kind are queued first so that answers find something
// to answer.
#include <cstdint>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <vector>

#include "device/device.h"

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

// Callbacks read every byte they are given, so a bad pointer or length
// shows up.
unsigned g_sum;
void Touch(const unsigned char *bytes, int length) {
  check(length >= 0 && (length == 0 || bytes));
  for (int i = 0; i < length; ++i) g_sum += bytes[i];
}
void OnIndexCount(int, int) {}
void OnMode(int, int) {}
void OnIndex2(int, int, int) {}
void OnIndex3(int, int, int, int) {}
void OnOther(unsigned, unsigned, unsigned char *extra, int length) { Touch(extra, length); }
void OnPlayer(int, unsigned, unsigned, unsigned char *extra, int length) { Touch(extra, length); }
void OnLog(const char *text, int length) {
  check(length >= 4 && text[length - 1] == '\0' && (int)std::strlen(text) == length - 1);
}
void OnReceive(unsigned char *data, int length) { Touch(data, length); }
void OnAnswer(int64_t, unsigned char *data, int length) { Touch(data, length); }

void Register(mirt::CMirtINTR &device) {
  auto &callbacks = device.store.callbacks;
  callbacks.addCoin.store(OnIndexCount);
  callbacks.printTicket.store(OnIndexCount);
  callbacks.machineMode.store(OnMode);
  callbacks.countdown.store(OnIndex2);
  callbacks.gameSwitch.store(OnIndex2);
  callbacks.machineEffects.store(OnIndex3);
  callbacks.rankingResult.store(OnIndex3);
  callbacks.otherInfo.store(OnOther);
  callbacks.playerInfo.store(OnPlayer);
  callbacks.debugLog.store(OnLog);
  device.applyAward.winPrize.store(OnIndex2);
  for (auto &channel : device.transp.channels) {
    channel.receive.store(OnReceive);
    channel.succeeded.store(OnAnswer);
    channel.failed.store(OnAnswer);
  }
}

// Counts are never lost while the board does not answer, so a kind is
// queued again only once nothing of it is left from earlier inputs.
bool Idle(mirt::CSendDataTp &sender) { return sender.InFlightCount() + sender.RetryCount() == 0; }

void QueueEveryKind(mirt::CMirtINTR &device) {
  int count = device.store.PlayerCount();
  for (int position = 1; position <= count; ++position) {
    if (Idle(device.addCoin)) device.addCoin.QueueCoins(position, 300, 1);
    if (Idle(device.printTicket)) device.printTicket.QueueTickets(position, 2, 0);
    if (Idle(device.awardGift)) device.awardGift.QueueGift(position, 1);
    device.gameOver.QueueResult(position, 0, 1);
    device.levelOver.QueueResult(position, 0, 1);
    device.gameMode.QueueMode(position, 1);
    device.applyAward.QueueApply(position);
    device.score.QueueScore(position, 5);
  }
  device.fault.QueueFault();
  device.machParams.QueueParams();
  device.machState.QueueState();
  if (Idle(device.requestCode)) device.requestCode.QueueRequests();
  if (Idle(device.transp)) device.transp.QueueTimeRequest();
  device.store.SetServerSequence(100);
  const uint8_t message[] = {1, 2, 3};
  device.transp.Send(mirt::kGameChannel, message, 3);
  device.zlb.Enable();
  // Coins and tickets wait to merge; one long tick takes them out.
  device.DriveSenders();
  device.addCoin.FlushSendQueue(5000);
  device.printTicket.FlushSendQueue(5000);
}

// Frames made valid out of (flags, position, id, length, payload) records.
std::vector<uint8_t> Mend(const uint8_t *data, size_t size) {
  std::vector<uint8_t> stream;
  size_t at = 0;
  while (size - at >= 4) {
    const uint8_t *head = data + at;
    size_t length = std::min<size_t>(head[3], size - at - 4);
    std::vector<uint8_t> frame = mirt::BuildFrame(head[0], head[1], head[2], head + 4, (int)length);
    stream.insert(stream.end(), frame.begin(), frame.end());
    at += 4 + length;
  }
  return stream;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 1) return 0;
  uint8_t control = data[0];
  ++data;
  --size;
  // One device for all inputs: its threads are too dear to start for each.
  static mirt::CMirtINTR device;
  static bool registered = (Register(device), true);
  check(registered);
  device.store.SetPlayerCount(1 + (control & 3));
  QueueEveryKind(device);
  std::vector<uint8_t> mended;
  if (control & 0x80) {
    mended = Mend(data, size);
    data = mended.data();
    size = mended.size();
  }
  size_t piece = 1 + ((control >> 2) & 31) * 37;
  for (size_t at = 0; at < size; at += piece) {
    // Exactly the bytes of this read, so the sanitizer sees reads past them.
    std::vector<uint8_t> read(data + at, data + std::min(size, at + piece));
    device.Receive(read.data(), (int)read.size());
    device.TickSenders();
  }
  // Every resend and give-up at once: big ticks instead of 15 s of cycles;
  // what is kept for the retry queues goes out once the link is up.
  mirt::CSendDataTp *senders[] = {&device.zlb,        &device.fault,      &device.score,
                                  &device.awardGift,  &device.levelOver,  &device.gameOver,
                                  &device.addCoin,    &device.gameMode,   &device.applyAward,
                                  &device.transp,     &device.printTicket, &device.machParams,
                                  &device.machState,  &device.requestCode};
  for (int tick = 0; tick < 4; ++tick)
    for (mirt::CSendDataTp *sender : senders) sender->TickInFlight(5000);
  for (mirt::CSendDataTp *sender : senders) sender->FlushRetryQueue();
  for (int index = 0; index < device.store.PlayerCount(); ++index) {
    int width = device.store.QrWidth(index);
    check((size_t)width * width == device.store.QrModules(index).size());
    check(device.store.QrText(index).size() <= 255);
  }
  return 0;
}
