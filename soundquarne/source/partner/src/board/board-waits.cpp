// The messages the board sends on its own: a QR-code read (channel 3,
// exactly 4 bytes) and the start of a play (channel 4: player flag, id,
// name and two trailing bytes that must end the message). Start drops a
// message that came before it.
#include <cstring>

#include "board/board-channel.h"

namespace {

constexpr int kQrChannel = 3;
constexpr int kStartPlayChannel = 4;
constexpr int kNameLimit = 48;

bool OwnMessage(const BoardMessage &message) {
  return message.read && message.length >= 4 && (message.bytes[0] == 1 || message.bytes[0] == 3);
}

uint32_t Uint32At(const uint8_t *bytes) {
  return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
         static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

}  // namespace

CNetServ_ReadQRCode *CNetServ_ReadQRCode::GetInstance() {
  static CNetServ_ReadQRCode instance;
  return &instance;
}

int32_t CNetServ_ReadQRCode::Start() {
  BoardChannel().clear(kQrChannel);
  state_ = kNetServStateRunning;
  result_ = kNetServRunning;
  return 0;
}

int32_t CNetServ_ReadQRCode::Poll() {
  int32_t answer;
  if (Settled(&answer)) return answer;
  if (!BoardMessage_Arrived(kQrChannel)) return kNetServRunning;
  BoardMessage message = BoardMessage_Take(kQrChannel);
  bool valid = OwnMessage(message) && message.length == 4;
  BoardChannel().clear(kQrChannel);
  return Finish(valid);
}

CNetServ_StartPlay *CNetServ_StartPlay::GetInstance() {
  static CNetServ_StartPlay instance;
  return &instance;
}

int32_t CNetServ_StartPlay::Start() {
  BoardChannel().clear(kStartPlayChannel);
  player_flag_ = 0;
  player_id_ = 0;
  std::memset(player_name_, 0, sizeof player_name_);
  std::memset(trailing_, 0, sizeof trailing_);
  state_ = kNetServStateRunning;
  result_ = kNetServRunning;
  return 0;
}

int32_t CNetServ_StartPlay::Poll() {
  int32_t answer;
  if (Settled(&answer)) return answer;
  if (!BoardMessage_Arrived(kStartPlayChannel)) return kNetServRunning;
  BoardMessage message = BoardMessage_Take(kStartPlayChannel);
  bool valid = OwnMessage(message) && message.Count() >= 8;
  if (valid) {
    player_flag_ = message.bytes[4];
    player_id_ = Uint32At(message.bytes + 5);
    char name[kNameLimit + 2];
    int length = BoardMessage_Text(message, 9, kNameLimit + 1, name);
    std::memcpy(player_name_, name, static_cast<size_t>(length < kNameLimit ? length : kNameLimit));
    player_name_[length < kNameLimit ? length : kNameLimit] = '\0';
    int after = 9 + length + 1;
    trailing_[0] = message.bytes[after];
    trailing_[1] = message.bytes[after + 1];
    valid = after + 2 == 4 + message.Count() && trailing_[0] < 5 && trailing_[1] == 1;
  }
  BoardChannel().clear(kStartPlayChannel);
  return Finish(valid);
}
