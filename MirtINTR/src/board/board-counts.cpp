// Writes that carry counts or start games: 6 coins added by the board,
// 7 game start, 28 tickets to print. Coins and tickets carry the board's
// sequence number, so that a repeated write is answered again but counted
// once.
#include "board/board-handlers.h"

namespace mirt {

namespace {

// Parsing decides how many coins are new and the reply uses that number, relying on OnFrame
// calling both for the same frame in this order.
class CADT_AddCoins : public CAccDataTp {
 public:
  CADT_AddCoins(SerialLink &link, DeviceDataStore &store) : CAccDataTp(6, link, store) {}

 protected:
  void ParseWrite(const FrameView &frame) override {
    if (frame.Position() == 0) return;
    // A repeated sequence number leaves 0 pending, so the board gets its answer again but the game
    // hears nothing.
    pendingCoins_ = store_.IsNewBoardSeq(frame.P(0)) ? frame.P(1) : 0;
  }
  void ReplyWrite(const FrameView &frame) override {
    int position = frame.Position();
    if (position == 0) return;
    if (Forbidden(position)) {
      Refuse(frame);
      return;
    }
    // Added in 64 bits so that a large coin figure cannot overflow before the cap: 250 held plus
    // 10 new answers 255. The sum is not stored here; the game reports its own total through
    // RefreshPlayerCoin.
    int64_t coins = std::min<int64_t>((int64_t)store_.playerCoins.Get(position - 1) + pendingCoins_, 255);
    // Sent before the callback, so the game's work does not delay the answer.
    Reply(frame, {frame.P(0), (uint8_t)coins});
    MirtIndexCountFn callback = store_.callbacks.addCoin.load();
    if (pendingCoins_ > 0 && callback) callback(Index(frame), pendingCoins_);
  }

 private:
  int pendingCoins_ = 0;
};

class CADT_StartGame : public CAccDataTp {
 public:
  CADT_StartGame(SerialLink &link, DeviceDataStore &store) : CAccDataTp(7, link, store) {}

 protected:
  void ParseWrite(const FrameView &frame) override {
    // The parameter is optional; an empty payload passes 0.
    int parameter = frame.PayloadLength() > 0 ? frame.P(0) : 0;
    MirtIndex2Fn callback = store_.callbacks.gameSwitch.load();
    if (!callback) return;
    for (int position = 1; position <= store_.PlayerCount(); ++position) {
      bool addressed = frame.Position() == 0 || frame.Position() == position;
      // Position 0 becomes one call per allowed position rather than a single call with the player
      // count. The 1 means start; message 17 uses the same callback with 0.
      if (addressed && !Forbidden(position)) callback(position - 1, 1, parameter);
    }
  }
  void ReplyWrite(const FrameView &frame) override {
    if (AnyAllowed(frame))
      Acknowledge(frame);
    else
      Refuse(frame);
  }

 private:
  // A start for all positions is refused when none may play: with 2 players and one forbidden, it
  // is acknowledged and one game starts.
  bool AnyAllowed(const FrameView &frame) const {
    if (frame.Position() > 0) return !Forbidden(frame.Position());
    for (int position = 1; position <= store_.PlayerCount(); ++position)
      if (!Forbidden(position)) return true;
    return false;
  }
};

class CADT_PrintTicket : public CAccDataTp {
 public:
  CADT_PrintTicket(SerialLink &link, DeviceDataStore &store) : CAccDataTp(28, link, store) {}

 protected:
  void ParseWrite(const FrameView &frame) override {
    bool fresh = store_.IsNewBoardSeq(frame.P(0));
    uint32_t count = frame.D(1);
    MirtIndexCountFn callback = store_.callbacks.printTicket.load();
    // Counts from 0x80000000 up would turn negative as int, so they are not passed on.
    if (frame.Position() > 0 && fresh && count > 0 && count < 0x80000000u && callback)
      callback(Index(frame), (int)count);
  }
  // Echoes the sequence number in every case, including repeats and counts that were not passed
  // on.
  void ReplyWrite(const FrameView &frame) override { Reply(frame, {frame.P(0)}); }
};

}  // namespace

void AddCountHandlers(HandlerList &handlers, SerialLink &link, DeviceDataStore &store) {
  handlers.push_back(std::make_unique<CADT_AddCoins>(link, store));
  handlers.push_back(std::make_unique<CADT_StartGame>(link, store));
  handlers.push_back(std::make_unique<CADT_PrintTicket>(link, store));
}

}  // namespace mirt
