// Ids through which the board hands the cabinet data, commands and events:
// each acts on its write and is acknowledged. 8 forbid, 10 ranking result,
// 14 machine effects, 17 game end, 18 countdown, 20 score record, 21 match
// award, 22 player id, 23 player rank, 24 other rank, 25 added-up credit,
// 26 fixed credit, 27 normal mode.
#include "board/board-handlers.h"

namespace mirt {

namespace {

using Action = void (*)(DeviceDataStore &store, const FrameView &frame, int index);

// Serves every id in the table below; they differ in the action alone. The reply to a write is the
// inherited acknowledgement, and a query to one of these ids gets no answer.
class EventHandler : public CAccDataTp {
 public:
  EventHandler(uint8_t id, SerialLink &link, DeviceDataStore &store, Action action)
      : CAccDataTp(id, link, store), action_(action) {}

 protected:
  // Runs before the acknowledgement is sent, so a slow callback holds back the board's answer.
  void ParseWrite(const FrameView &frame) override { action_(store_, frame, Index(frame)); }

 private:
  Action action_;
};

// The bytes after two 32-bit values, handed over only during the call.
struct Extra {
  explicit Extra(const FrameView &frame) {
    // The two values fill bytes 0 to 7, so a payload of 9 bytes leaves one extra byte and one of 8
    // or fewer leaves none.
    if (frame.PayloadLength() >= 9)
      bytes.assign(frame.Payload() + 8, frame.Payload() + frame.PayloadLength());
  }
  // Gives the callback a plain null instead of whatever pointer an empty vector holds.
  unsigned char *Data() { return bytes.empty() ? nullptr : bytes.data(); }
  int Length() const { return (int)bytes.size(); }
  std::vector<uint8_t> bytes;
};

// CADT_Forbid
void Forbid(DeviceDataStore &store, const FrameView &frame, int) {
  // The value 1 forbids; any other value lifts the ban.
  uint8_t flag = frame.P(0) == 1;
  // Position 0 sets the flag for all players, while position 2 sets index 1 alone.
  for (int i = 0; i < store.PlayerCount(); ++i)
    if (frame.Position() == 0 || frame.Position() == i + 1) store.forbid.Set(i, flag);
}

// CADT_RankResult
void RankResult(DeviceDataStore &store, const FrameView &frame, int index) {
  // The offsets count bytes, so the three 16-bit values lie back to back at 0, 2 and 4.
  if (MirtIndex3Fn callback = store.callbacks.rankingResult.load())
    callback(index, (int)frame.W(0), (int)frame.W(2), (int)frame.W(4));
}

// CADT_Notice
void Notice(DeviceDataStore &store, const FrameView &frame, int index) {
  if (MirtIndex3Fn callback = store.callbacks.machineEffects.load())
    callback(index, frame.P(0), frame.P(1), frame.P(2));
}

// CADT_EndGame
void EndGame(DeviceDataStore &store, const FrameView &, int index) {
  // The first 0 marks the end of a game. All positions arrive as one call whose index is the
  // player count, unlike a start.
  if (MirtIndex2Fn callback = store.callbacks.gameSwitch.load()) callback(index, 0, 0);
}

// CADT_Countdown
void Countdown(DeviceDataStore &store, const FrameView &frame, int index) {
  // One byte comes first, so the 16-bit value begins at the odd offset 1.
  if (MirtIndex2Fn callback = store.callbacks.countdown.load()) callback(index, frame.P(0), (int)frame.W(1));
}

// CADT_HistoryMax
void HistoryMax(DeviceDataStore &store, const FrameView &frame, int) { store.scoreRecord.store((int)frame.W(0)); }

// CADT_MatchAward
void MatchAward(DeviceDataStore &store, const FrameView &frame, int) {
  // A value from 0x80000000 up reaches the game as a negative int.
  if (MirtModeFn callback = store.callbacks.machineMode.load()) callback(1, (int)frame.D(0));
}

// CADT_PlayerID
void PlayerId(DeviceDataStore &store, const FrameView &frame, int) {
  uint8_t id[kPlayerIdSize];
  for (int k = 0; k < kPlayerIdSize; ++k) id[k] = frame.P(k);
  // Takes the frame's own position, 1-based with 0 for all, whereas ClearPlayerId is called with a
  // 0-based one.
  store.SetPlayerId(frame.Position(), id);
}

// CADT_PlayerRank
void PlayerRank(DeviceDataStore &store, const FrameView &frame, int index) {
  MirtPlayerInfoFn callback = store.callbacks.playerInfo.load();
  // Frames for all positions are dropped, so the index given to this callback is that of a real
  // player.
  if (frame.Position() == 0 || !callback) return;
  Extra extra(frame);
  // The extra bytes live in a local object and are gone once the callback returns.
  callback(index, frame.D(0), frame.D(4), extra.Data(), extra.Length());
}

// CADT_OtherRank
void OtherRank(DeviceDataStore &store, const FrameView &frame, int) {
  // This callback has no index, so the position the frame was addressed to is not passed on.
  MirtOtherInfoFn callback = store.callbacks.otherInfo.load();
  if (!callback) return;
  Extra extra(frame);
  callback(frame.D(0), frame.D(4), extra.Data(), extra.Length());
}

// CADT_CloudPoints
void CloudPoints(DeviceDataStore &store, const FrameView &frame, int) { store.addUpCredit.store((int)frame.D(0)); }

// CADT_CloudAward
void CloudAward(DeviceDataStore &store, const FrameView &frame, int) { store.fixedCredit.store((int)frame.D(0)); }

// CADT_Normal
void Normal(DeviceDataStore &store, const FrameView &, int) {
  // Shares its callback with the match award, which reports mode 1.
  if (MirtModeFn callback = store.callbacks.machineMode.load()) callback(0, 0);
}

}  // namespace

void AddEventHandlers(HandlerList &handlers, SerialLink &link, DeviceDataStore &store) {
  // A new event needs one function and one row here. Its id must not appear in another handler
  // family, because dispatch stops at the first match.
  const struct {
    uint8_t id;
    Action action;
  } events[] = {{8, Forbid},      {10, RankResult}, {14, Notice},      {17, EndGame},
                {18, Countdown},  {20, HistoryMax}, {21, MatchAward},  {22, PlayerId},
                {23, PlayerRank}, {24, OtherRank},  {25, CloudPoints}, {26, CloudAward},
                {27, Normal}};
  for (const auto &event : events)
    handlers.push_back(std::make_unique<EventHandler>(event.id, link, store, event.action));
}

}  // namespace mirt
