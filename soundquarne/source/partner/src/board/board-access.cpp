// The endpoint and token requests: step 1 sends the 4-byte request {3,
// channel, 0, 0} on a cleared channel, step 2 waits for the answer {3,
// channel, L (16-bit), 0, payload}. A failed answer leaves the URL, or
// the expiration and the token, cleared.
#include <cstring>

#include "board/board-channel.h"

namespace {

constexpr int kEndpointChannel = 1;
constexpr int kTokenChannel = 2;
constexpr int kTextLimit = 255;

bool Send(int channel) {
  const uint8_t request[4] = {3, static_cast<uint8_t>(channel), 0, 0};
  BoardChannel().clear(channel);
  return BoardChannel().send(channel, request) > 0;
}

bool AnswerFramed(const BoardMessage &message) {
  return message.read && message.length >= 4 && message.bytes[0] == 3 && message.Count() >= 2 &&
         message.bytes[4] == 0;
}

int64_t Int64At(const uint8_t *bytes) {
  uint64_t value = 0;
  for (int i = 7; i >= 0; --i) value = value << 8 | bytes[i];
  return static_cast<int64_t>(value);
}

}  // namespace

CNetServ_GetEndpoint *CNetServ_GetEndpoint::GetInstance() {
  static CNetServ_GetEndpoint instance;
  return &instance;
}

int32_t CNetServ_GetEndpoint::Start() {
  if (state_ == kNetServStateRunning) return kNetServFailed;
  url_[0] = '\0';
  step_ = 1;
  state_ = kNetServStateRunning;
  result_ = kNetServRunning;
  return 0;
}

int32_t CNetServ_GetEndpoint::Poll() {
  int32_t answer;
  if (Settled(&answer)) return answer;
  if (step_ == 1) {
    if (!Send(kEndpointChannel)) return Finish(false);
    step_ = 2;
    return kNetServRunning;
  }
  if (!BoardMessage_Arrived(kEndpointChannel)) return kNetServRunning;
  BoardMessage message = BoardMessage_Take(kEndpointChannel);
  bool valid = AnswerFramed(message);
  if (valid) {
    int length = BoardMessage_Text(message, 5, kTextLimit, url_);
    valid = message.Count() == length + 2;
  }
  if (!valid) url_[0] = '\0';
  BoardChannel().clear(kEndpointChannel);
  step_ = 0;
  return Finish(valid);
}

CNetServ_GetToken *CNetServ_GetToken::GetInstance() {
  static CNetServ_GetToken instance;
  return &instance;
}

int32_t CNetServ_GetToken::Start() {
  if (state_ == kNetServStateRunning) return kNetServFailed;
  expiration_ = 0;
  token_[0] = secret_[0] = '\0';
  step_ = 1;
  state_ = kNetServStateRunning;
  result_ = kNetServRunning;
  return 0;
}

int32_t CNetServ_GetToken::Poll() {
  int32_t answer;
  if (Settled(&answer)) return answer;
  if (step_ == 1) {
    if (!Send(kTokenChannel)) return Finish(false);
    step_ = 2;
    return kNetServRunning;
  }
  if (!BoardMessage_Arrived(kTokenChannel)) return kNetServRunning;
  BoardMessage message = BoardMessage_Take(kTokenChannel);
  bool valid = AnswerFramed(message);
  if (valid) {
    expiration_ = Int64At(message.bytes + 5);
    int token_length = BoardMessage_Text(message, 13, kTextLimit, token_);
    int secret_length = BoardMessage_Text(message, 13 + token_length + 1, kTextLimit, secret_);
    valid = message.Count() == token_length + secret_length + 11;
  }
  if (!valid) {
    expiration_ = 0;
    token_[0] = '\0';
  }
  BoardChannel().clear(kTokenChannel);
  step_ = 0;
  return Finish(valid);
}
