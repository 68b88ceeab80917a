/*
 * Runs a board frame through its handler's hooks, builds the answers and assembles the sorted
 * handler list. A write is parsed before it is answered, so a handler can carry a result from one
 * step to the next in its own members. Answers repeat the request's position and id and add the
 * kind of answer to its flags.
 */
#include "board/board-handlers.h"

namespace mirt {

void CAccDataTp::OnFrame(const FrameView &frame) {
  // Frames for positions beyond the player count are dropped without an answer.
  if (frame.Position() > store_.PlayerCount()) return;
  if (frame.IsWrite()) {
    ParseWrite(frame);
    ReplyWrite(frame);
  } else {
    ReplyQuery(frame);
  }
}

void CAccDataTp::Acknowledge(const FrameView &frame) {
  link_.Send(BuildFrame((uint8_t)(frame.Flags() + kFlagReply), frame.Position(), id_, nullptr, 0));
}

void CAccDataTp::Refuse(const FrameView &frame) {
  const uint8_t refused = 0xFF;
  link_.Send(BuildFrame((uint8_t)(frame.Flags() + kFlagRefuse), frame.Position(), id_, &refused, 1));
}

void CAccDataTp::Reply(const FrameView &frame, const std::vector<uint8_t> &payload) {
  link_.Send(BuildFrame((uint8_t)(frame.Flags() + kFlagReply), frame.Position(), id_, payload));
}

int IndexOf(const FrameView &frame, const DeviceDataStore &store) {
  // With 4 players, position 3 gives 2 and position 0 gives 4.
  return frame.Position() == 0 ? store.PlayerCount() : frame.Position() - 1;
}

}  // namespace mirt

namespace mirt {

std::vector<std::unique_ptr<CAccDataTp>> CreateBoardHandlers(SerialLink &link, DeviceDataStore &store) {
  HandlerList handlers;
  AddQueryHandlers(handlers, link, store);
  AddEventHandlers(handlers, link, store);
  AddCountHandlers(handlers, link, store);
  std::sort(handlers.begin(), handlers.end(),
            [](const auto &a, const auto &b) { return a->MessageId() < b->MessageId(); });
  return handlers;
}

}  // namespace mirt
