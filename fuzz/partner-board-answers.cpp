// Any bytes as a message on the partner board's channels 1 to 4 (the
// first byte picks the channel) through the four requests' Polls: each
// ends done or failed, and what it stores stays within its fields.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz-support.h"
#include "partner-board-requests.h"

namespace {

std::vector<uint8_t> g_message;
int g_channel;
bool g_answered;

const PartnerTranspChannel kFuzzChannel = {
    [](int, const uint8_t *) -> int64_t { return 1; },
    [](int channel) { return channel == g_channel && g_answered ? 2 : 1; },
    [](int channel, uint8_t *buffer, int *length) {
      if (channel != g_channel || !g_answered) return false;
      std::copy(g_message.begin(), g_message.end(), buffer);  // an empty message has no bytes to point at
      *length = static_cast<int>(g_message.size());
      return true;
    },
    [](int channel) {
      if (channel == g_channel) g_answered = false;
    }};

template <typename Request>
int32_t Run(Request *request) {
  check(request->Start() == 0);
  for (int i = 0; i < 2; ++i) check(request->Poll() == kNetServRunning);
  g_answered = true;
  int32_t result = request->Poll();
  check(result == kNetServDone || result == kNetServFailed);
  return result;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 1) return 0;
  PartnerBoard_SetChannel(&kFuzzChannel);
  g_channel = 1 + data[0] % 4;
  g_message.assign(data + 1, data + 1 + (size - 1 < 1024 ? size - 1 : 1024));
  g_answered = false;
  switch (g_channel) {
    case 1:
      Run(CNetServ_GetEndpoint::GetInstance());
      check(std::strlen(CNetServ_GetEndpoint::GetInstance()->Url()) <= 255);
      break;
    case 2:
      Run(CNetServ_GetToken::GetInstance());
      check(std::strlen(CNetServ_GetToken::GetInstance()->Token()) <= 255);
      check(std::strlen(CNetServ_GetToken::GetInstance()->Secret()) <= 255);
      break;
    case 3:
      Run(CNetServ_ReadQRCode::GetInstance());
      break;
    default:
      Run(CNetServ_StartPlay::GetInstance());
      check(std::strlen(CNetServ_StartPlay::GetInstance()->PlayerName()) <= 48);
      break;
  }
  return 0;
}
