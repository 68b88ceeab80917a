// The library's C interface over the one device object. Without the object
// every call does nothing and answers its neutral value; arguments out of
// range are ignored.
#include <mutex>
#include <new>

#include "MirtINTR.h"
#include "api/instance.h"

using mirt::CMirtINTR;
using mirt::DeviceDataStore;

namespace {

// Atomic, so that the calls of the interface can read the pointer from different threads without
// taking the lifecycle lock.
std::atomic<CMirtINTR *> g_device{nullptr};
// Serialises creation and release, so two concurrent CreateInstance calls cannot both build a
// device.
std::mutex g_lifecycle;

CMirtINTR *Device() { return g_device.load(); }

}  // namespace

mirt::CMirtINTR *mirt::Instance() { return Device(); }

namespace {

// Set-up that resizes the store's arrays only before the threads read them.
CMirtINTR *DeviceForSetUp() {
  CMirtINTR *device = Device();
  // Null stands both for no device and for one already started, so the Init calls need a single
  // test.
  return device && !device->Started() ? device : nullptr;
}

bool HasIndex(const mirt::AtomicArray<int> &values, int index) { return values.Has(index); }

// The three send calls meet here; -1 reports a missing device, any other result is what the
// channel object answers.
int64_t SendChannel(int channel, unsigned char *data, int length) {
  CMirtINTR *device = Device();
  return device ? device->transp.Send(channel, data, length) : -1;
}

// The position (0-based) of a message to the board, or null.
CMirtINTR *DeviceForPosition(int position) {
  // Checks the 0-based position before callers add 1 for the wire, where 0 would address all
  // positions.
  CMirtINTR *device = Device();
  return device && device->store.HasPosition(position) ? device : nullptr;
}

}  // namespace

bool CreateInstance(void) {
  std::lock_guard<std::mutex> hold(g_lifecycle);
  // A second call leaves the existing object with its set-up and registered callbacks untouched.
  if (Device()) return true;
  try {
    g_device.store(new CMirtINTR());
  } catch (const std::exception &) {
    // A failed allocation or thrown constructor error ends here, because no C++ exception may
    // cross the C interface.
    return false;
  }
  return true;
}

void ReleaseInstance(void) {
  std::lock_guard<std::mutex> hold(g_lifecycle);
  // The exchange runs before the delete, so calls that begin while the destructor is still joining
  // its threads already find no device.
  delete g_device.exchange(nullptr);
}

void StartDevice(void) {
  // Repeating the call starts nothing while both threads exist; a thread that could not be created
  // earlier is tried again.
  if (CMirtINTR *device = Device()) device->StartThreads();
}

void InitVersion(int first, int second) {
  CMirtINTR *device = DeviceForSetUp();
  // One negative number rejects both, so the version pair is not changed by half.
  if (!device || first < 0 || second < 0) return;
  device->store.version1.store(first);
  device->store.version2.store(second);
}

void InitModel(unsigned char *code, int length) {
  CMirtINTR *device = DeviceForSetUp();
  if (device && code && length > 0) device->store.SetModelCode(code, length);
}

void InitPlayerCount(int count) {
  CMirtINTR *device = DeviceForSetUp();
  // The count bounds the positions accepted by later calls and frames, so it belongs before the
  // start; zero and negative counts leave the old one.
  if (device && count > 0) device->store.SetPlayerCount(count);
}

void InitLevelCount(int count) {
  CMirtINTR *device = DeviceForSetUp();
  if (device && count > 0) device->store.SetLevelCount(count);
}

void InitGameCount(int count) {
  CMirtINTR *device = DeviceForSetUp();
  if (device && count > 0) device->store.SetGameCount(count);
}

bool IsInComm(void) {
  CMirtINTR *device = Device();
  return device && device->zlb.InComm();
}

bool IsConnectServer(void) {
  CMirtINTR *device = Device();
  return device && device->zlb.ServerConnected();
}

bool IsPlayerForbidState(int position) {
  CMirtINTR *device = Device();
  if (!device) return false;
  // With a device, an unknown position counts as forbidden: with 2 players, position 2 answers
  // true. The flag itself is set by the board's message 8.
  return !device->store.HasPosition(position) || device->store.forbid.Get(position) == 1;
}

int GetFixedCredit(void) {
  CMirtINTR *device = Device();
  // Holds the 32-bit figure last written by the board's message 26, read without asking the board
  // again.
  return device ? device->store.fixedCredit.load() : 0;
}

int GetAddUpCredit(void) {
  CMirtINTR *device = Device();
  return device ? device->store.addUpCredit.load() : 0;
}

int GetScoreRecord(void) {
  CMirtINTR *device = Device();
  // Updated by the board's message 20, which carries 16 bits; the Refresh calls for scores do not
  // touch it.
  return device ? device->store.scoreRecord.load() : 0;
}

int64_t GetGMT(void) {
  CMirtINTR *device = Device();
  return device ? device->transp.ServerTime() : -1;
}

int GetQRcodeLen(int position) {
  CMirtINTR *device = Device();
  return device ? (int)device->store.QrText(position).size() : 0;
}

int GetQRcodeWidth(int position) {
  CMirtINTR *device = Device();
  return device ? device->store.QrWidth(position) : 0;
}

void GetQRcodeURL(int position, unsigned char *destination) {
  CMirtINTR *device = Device();
  if (!device || !destination) return;
  // Works from a local vector, so the bytes written and their count come from one reading of the
  // store. An empty text writes nothing.
  std::vector<uint8_t> text = device->store.QrText(position);
  std::copy(text.begin(), text.end(), destination);
}

void GetQRcodeDatas(int position, unsigned char *destination) {
  CMirtINTR *device = Device();
  if (!device || !destination) return;
  std::vector<uint8_t> modules = device->store.QrModules(position);
  std::copy(modules.begin(), modules.end(), destination);
}

void ClearPlayerID(int position) {
  if (CMirtINTR *device = DeviceForPosition(position)) device->store.ClearPlayerId(position);
}

void RefreshPlayerCoin(int position, int coins) {
  CMirtINTR *device = DeviceForPosition(position);
  // The full number is stored, though the board's coin query reports at most 255. The same figure
  // is the base for the total answered when the board adds coins.
  if (device && coins >= 0) device->store.playerCoins.Set(position, coins);
}

void RefreshPlayerState(int position, int state) {
  CMirtINTR *device = DeviceForPosition(position);
  // The board reads states as one byte per position, hence the upper limit of 255; 0 is not
  // accepted. An unchanged state stops here, so a game may refresh on each of its own frames
  // without queuing messages.
  if (!device || state < 1 || state > 255 || device->store.playerState.Get(position) == state) return;
  // QueueState is given no value, so the new state has to be in the store before it is called.
  device->store.playerState.Set(position, state);
  device->machState.QueueState();
}

void RefreshPlayerScore(int position, int score) {
  CMirtINTR *device = DeviceForPosition(position);
  if (!device || score < 0 || device->store.playerScore.Get(position) == score) return;
  device->store.playerScore.Set(position, score);
  // Positions on the wire start at 1: the game's position 0 goes out as 1. An unchanged score was
  // dropped above and queues nothing.
  device->score.QueueScore(position + 1, score);
}

void RefreshPlayerHighestScore(int position, int score) {
  CMirtINTR *device = DeviceForPosition(position);
  // Stored without queuing a message; the board fetches the highest scores with its own query, id
  // 3.
  if (device && score >= 0) device->store.playerHighestScore.Set(position, score);
}

void RefreshLevelTime(int level, int time) {
  CMirtINTR *device = Device();
  // Levels are 0-based indexes into the array sized by the level count; one outside it is ignored.
  // The board collects the times with query 11.
  if (device && time >= 0 && HasIndex(device->store.levelTime, level)) device->store.levelTime.Set(level, time);
}

void RefreshLevelPassScore(int level, int score) {
  CMirtINTR *device = Device();
  if (device && score >= 0 && HasIndex(device->store.levelPassScore, level))
    device->store.levelPassScore.Set(level, score);
}

void RefreshGamePlayTimes(int game, int count) {
  CMirtINTR *device = Device();
  // Kept as a full count, since the board's query 13 carries four bytes per game.
  if (device && count >= 0 && HasIndex(device->store.gamePlayTimes, game))
    device->store.gamePlayTimes.Set(game, count);
}

void RefreshSetUp(int first, int second, int third) {
  CMirtINTR *device = Device();
  if (!device || first < 0 || second < 0 || third < 0) return;
  DeviceDataStore &store = device->store;
  // Each exchange stores the new value and hands back the old one, so storing and comparing are a
  // single step.
  bool changed = store.setUp1.exchange(first) != first;
  // The exchange stands left of the || because it must run in any case; with changed first, a
  // difference in the first value would skip storing this one. Going from 1, 2, 3 to 4, 5, 3
  // stores all three.
  changed = store.setUp2.exchange(second) != second || changed;
  changed = store.setUp3.exchange(third) != third || changed;
  // One message covers all three values, and repeating the same set-up queues none.
  if (changed) device->machParams.QueueParams();
}

void SendFaultCode(unsigned char *code, int length) {
  CMirtINTR *device = Device();
  // A null pointer is taken as an empty code, whatever length came with it.
  if (!code) length = 0;
  // The cast turns a negative length into a huge one, so a single comparison rejects both ends: -1
  // becomes 4294967295. Lengths 0 to 255 pass.
  if (!device || (unsigned)length > 255) return;
  // The code is handed to the store first, since QueueFault takes no arguments; nothing is queued
  // when the store answers false.
  if (device->store.ReplaceFaultCode(code, length)) device->fault.QueueFault();
}

void SendApplyPrize(int position) {
  if (CMirtINTR *device = DeviceForPosition(position)) device->applyAward.QueueApply(position + 1);
}

void SendMode(int position, int mode) {
  CMirtINTR *device = DeviceForPosition(position);
  // Modes other than 1 and 2 are dropped without a sign to the caller.
  if (device && (mode == 1 || mode == 2)) device->gameMode.QueueMode(position + 1, mode);
}

void SendGiftSignal(int position, int count) {
  CMirtINTR *device = DeviceForPosition(position);
  if (device && count > 0) device->awardGift.QueueGift(position + 1, count);
}

void SendCoinSignal(int position, int count, int kind) {
  CMirtINTR *device = DeviceForPosition(position);
  // The kind must fit one byte and not be 0; the count has no upper limit here.
  if (device && count > 0 && kind >= 1 && kind <= 255) device->addCoin.QueueCoins(position + 1, count, kind);
}

void SendTicketSignal(int position, int count, int kind) {
  CMirtINTR *device = DeviceForPosition(position);
  // Unlike the coin kinds, 0 is valid here and 1 is the highest.
  if (device && count > 0 && (kind == 0 || kind == 1))
    device->printTicket.QueueTickets(position + 1, count, kind);
}

void SendLevelOver(int position, int level, int score) {
  CMirtINTR *device = DeviceForPosition(position);
  // The level is checked against the level array but passed on 0-based as the game gave it; the
  // position alone is shifted by 1.
  if (device && score >= 0 && HasIndex(device->store.levelTime, level))
    device->levelOver.QueueResult(position + 1, level, score);
}

void SendGameOver(int position, int level, int score) {
  CMirtINTR *device = DeviceForPosition(position);
  // Takes the same checks as SendLevelOver, so a game that ends must still name an existing level.
  if (device && score >= 0 && HasIndex(device->store.levelTime, level))
    device->gameOver.QueueResult(position + 1, level, score);
}

// The channel constants used here also select the callback slots registered below, which keeps
// each channel's sends and callbacks together.
int64_t SendTransp(unsigned char *data, int length) { return SendChannel(mirt::kGameChannel, data, length); }
int64_t SendPayout(unsigned char *data, int length) { return SendChannel(mirt::kPayoutChannel, data, length); }
int64_t SendComm(unsigned char *data, int length) { return SendChannel(mirt::kCommChannel, data, length); }

// Each registration stores one pointer; null unregisters.
#define MIRT_REGISTER(name, type, slot)                     \
  void name(type callback) {                                \
    if (CMirtINTR *device = Device()) (slot).store(callback); \
  }

// The slot expression is evaluated inside the macro, where the name device is declared, so each
// slot must be written in terms of it. Registering without a device stores nothing. The slots lie
// in three places: the store's callbacks, applyAward for prizes and the transparent channels.
MIRT_REGISTER(RcfAddCoin, MirtIndexCountFn, device->store.callbacks.addCoin)
MIRT_REGISTER(RcfPrintTicket, MirtIndexCountFn, device->store.callbacks.printTicket)
MIRT_REGISTER(RcfMachineMode, MirtModeFn, device->store.callbacks.machineMode)
MIRT_REGISTER(RcfWinPrize, MirtIndex2Fn, device->applyAward.winPrize)
MIRT_REGISTER(RcfCountdown, MirtIndex2Fn, device->store.callbacks.countdown)
MIRT_REGISTER(RcfGameSwitch, MirtIndex2Fn, device->store.callbacks.gameSwitch)
MIRT_REGISTER(RcfRankingResult, MirtIndex3Fn, device->store.callbacks.rankingResult)
MIRT_REGISTER(RcfMachineEffects, MirtIndex3Fn, device->store.callbacks.machineEffects)
MIRT_REGISTER(RcfOtherInfo, MirtOtherInfoFn, device->store.callbacks.otherInfo)
MIRT_REGISTER(RcfPlayerInfo, MirtPlayerInfoFn, device->store.callbacks.playerInfo)
MIRT_REGISTER(RcfDebugLog, MirtDebugLogFn, device->store.callbacks.debugLog)
MIRT_REGISTER(RcfRecvTransp, MirtReceiveFn, device->transp.channels[mirt::kGameChannel].receive)
MIRT_REGISTER(RcfTranspSucceed, MirtAnswerFn, device->transp.channels[mirt::kGameChannel].succeeded)
MIRT_REGISTER(RcfTranspFailed, MirtAnswerFn, device->transp.channels[mirt::kGameChannel].failed)
MIRT_REGISTER(RcfRecvPayout, MirtReceiveFn, device->transp.channels[mirt::kPayoutChannel].receive)
MIRT_REGISTER(RcfPayoutSucceed, MirtAnswerFn, device->transp.channels[mirt::kPayoutChannel].succeeded)
MIRT_REGISTER(RcfPayoutFailed, MirtAnswerFn, device->transp.channels[mirt::kPayoutChannel].failed)
MIRT_REGISTER(RcfRecvComm, MirtReceiveFn, device->transp.channels[mirt::kCommChannel].receive)
MIRT_REGISTER(RcfCommSucceed, MirtAnswerFn, device->transp.channels[mirt::kCommChannel].succeeded)
MIRT_REGISTER(RcfCommFailed, MirtAnswerFn, device->transp.channels[mirt::kCommChannel].failed)
