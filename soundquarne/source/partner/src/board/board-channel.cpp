#include "board/board-channel.h"

#include <atomic>
#include <cstring>

#include "device-mirtintr.h"
#include "device-table.h"

namespace {

int64_t DeviceSend(int channel, const uint8_t *request) {
  MirtINTRDevice *device = GetMirtINTRDevice();
  return device ? device->SendTranspRequest(channel, request) : -1;
}

int DeviceState(int channel) {
  MirtINTRDevice *device = GetMirtINTRDevice();
  return device ? device->GetTranspState(channel) : -1;
}

bool DeviceTake(int channel, uint8_t *buffer, int *length) {
  MirtINTRDevice *device = GetMirtINTRDevice();
  return device && device->TakeTranspData(channel, buffer, length);
}

void DeviceClear(int channel) {
  if (MirtINTRDevice *device = GetMirtINTRDevice()) device->ClearTranspChannel(channel);
}

const PartnerTranspChannel kDeviceChannel = {DeviceSend, DeviceState, DeviceTake, DeviceClear};
std::atomic<const PartnerTranspChannel *> g_channel{&kDeviceChannel};

}  // namespace

void PartnerBoard_SetChannel(const PartnerTranspChannel *channel) { g_channel = channel ? channel : &kDeviceChannel; }

const PartnerTranspChannel &BoardChannel() { return *g_channel.load(); }

bool BoardMessage_Arrived(int channel) { return BoardChannel().state(channel) == kTranspAnswered; }

BoardMessage BoardMessage_Take(int channel) {
  BoardMessage message;
  int length = 0;
  message.read = BoardChannel().take(channel, message.bytes, &length);
  message.length = message.read && length > 0 && length <= kBoardMessageSize ? length : 0;
  return message;
}

int BoardMessage_Text(const BoardMessage &message, int offset, int limit, char *out) {
  int length = 0;
  while (length < limit && offset + length < kBoardMessageSize && message.bytes[offset + length] != 0) ++length;
  std::memcpy(out, message.bytes + offset, static_cast<size_t>(length));
  out[length] = '\0';
  return length;
}

bool NetServServicesBase::Settled(int32_t *answer) const {
  if (state_ == kNetServIdle) *answer = kNetServFailed;
  if (state_ == kNetServStateDone) *answer = result_;
  return state_ != kNetServStateRunning;
}

int32_t NetServServicesBase::Finish(bool valid) {
  state_ = kNetServStateDone;
  result_ = valid ? kNetServDone : kNetServFailed;
  return result_;
}
