// The online service's state is the first word of ov3_query's status
// answer; a failed query counts as state 5 (not in service).
#include "machine/service-state.h"

#include <cstdint>

#include "MirtINTR.h"
#include "ov3-control.h"

namespace {

constexpr uint32_t kQueryServiceStatus = 17;
constexpr int32_t kInService = 3;
constexpr int32_t kQueryFailedState = 5;

int32_t OnlineServiceState() {
  int32_t words[3] = {};
  return ov3_query(kQueryServiceStatus, nullptr, words, sizeof words) < 0 ? kQueryFailedState : words[0];
}

}  // namespace

namespace OvmServ {

bool IsServiceReachable() {
  return IsConnectServer() || OnlineServiceState() == kInService;
}

}  // namespace OvmServ
