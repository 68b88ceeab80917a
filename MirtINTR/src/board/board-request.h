// Requests the board starts (ids 1 .. 14 and 17 .. 28): queries for the
// cabinet's figures and writes of data, commands and events. Each id has a
// handler; a write is acted on and acknowledged, a query is answered with
// data where the id has any.
#ifndef MIRT_BOARD_REQUEST_H
#define MIRT_BOARD_REQUEST_H

#include <memory>
#include <vector>

#include "link/frame.h"
#include "link/serial-link.h"
#include "store/data-store.h"

namespace mirt {

// The game's index of the frame's position; all positions (position 0)
// read as the player count.
int IndexOf(const FrameView &frame, const DeviceDataStore &store);

class CAccDataTp {
 public:
  CAccDataTp(uint8_t id, SerialLink &link, DeviceDataStore &store)
      : link_(link), store_(store), id_(id) {}
  virtual ~CAccDataTp() = default;
  CAccDataTp(const CAccDataTp &) = delete;
  CAccDataTp &operator=(const CAccDataTp &) = delete;

  uint8_t MessageId() const { return id_; }
  void OnFrame(const FrameView &frame);

 protected:
  virtual void ParseWrite(const FrameView &) {}
  virtual void ReplyQuery(const FrameView &) {}
  virtual void ReplyWrite(const FrameView &frame) { Acknowledge(frame); }

  void Acknowledge(const FrameView &frame);
  void Refuse(const FrameView &frame);
  void Reply(const FrameView &frame, const std::vector<uint8_t> &payload);
  int Index(const FrameView &frame) const { return IndexOf(frame, store_); }
  bool Forbidden(int position) const { return store_.forbid.Get(position - 1) != 0; }

  SerialLink &link_;
  DeviceDataStore &store_;

 private:
  uint8_t id_;
};

// Every handler, in id order.
std::vector<std::unique_ptr<CAccDataTp>> CreateBoardHandlers(SerialLink &link,
                                                             DeviceDataStore &store);

}  // namespace mirt

#endif
