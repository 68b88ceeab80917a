// The endpoint and token service. Its log never shows the token or any of
// the private value, only their lengths. An empty URL, and a token it
// cannot accept, count as a failed answer: the next try waits for the
// retry time.
#include <limits>

#include "kzm-log.h"
#include "partner-board-requests.h"
#include "partner-endpoint-token.h"

namespace {

constexpr const char *kModule = "CNetServEndPointTokenService";
constexpr int64_t kRetrySeconds = 60;
constexpr int64_t kRefreshMargin = 1800;
constexpr int kStopRounds = 100;
constexpr int kStopPauseMs = 10;

}  // namespace

CNetServEndPointTokenService::CNetServEndPointTokenService(const EndpointTokenHooks &hooks) : hooks_(hooks) {
  token_time_ = hooks_.server_time();
  log_misc(kModule, "Started.");
}

CNetServEndPointTokenService::~CNetServEndPointTokenService() { Stop(); }

void CNetServEndPointTokenService::Stop() {
  if (stopped_) return;
  stopped_ = true;
  if (step_ == kPollRequest) {
    log_misc(kModule, "Waiting for executing request...");
    for (int round = 0; round < kStopRounds && step_ == kPollRequest; ++round) {
      Update();
      hooks_.pause_ms(kStopPauseMs);
    }
    if (step_ == kPollRequest) log_misc(kModule, "the running request is abandoned");
  }
  log_misc(kModule, "Stopped.");
  url_.clear();
  token_.clear();
  private_value_.clear();
}

void CNetServEndPointTokenService::Enter(int32_t state) {
  state_ = state;
  step_ = kReuse;
}

void CNetServEndPointTokenService::Update() {
  int64_t now = hooks_.server_time();
  switch (state_) {
    case kGetEndpoint:
      return UpdateEndpoint(now);
    case kGetToken:
      return UpdateToken(now);
    case kHandOver:
      return HandOver();
    case kWaitRefresh:
      if (now >= refresh_time_) Enter(kGetToken);
      return;
    default:
      Enter(kGetEndpoint);
  }
}

template <typename Request>
void CNetServEndPointTokenService::StartWhenDue(Request *request, int64_t now) {
  if (now < next_retry_time_) return;
  next_retry_time_ = now + kRetrySeconds;
  if (request->Start() == 0)
    step_ = kPollRequest;
  else
    request->Poll();
}

void CNetServEndPointTokenService::UpdateEndpoint(int64_t now) {
  CNetServ_GetEndpoint *request = CNetServ_GetEndpoint::GetInstance();
  switch (step_) {
    case kReuse:
      url_ = request->Url();
      if (!url_.empty()) return Enter(kGetToken);
      next_retry_time_ = now;
      step_ = kStartRequest;
      return;
    case kStartRequest:
      return StartWhenDue(request, now);
    default: {
      int32_t answer = request->Poll();
      if (answer == kNetServRunning) return;
      url_ = answer == kNetServDone ? request->Url() : "";
      if (url_.empty())
        step_ = kStartRequest;
      else
        Enter(kGetToken);
    }
  }
}

void CNetServEndPointTokenService::UpdateToken(int64_t now) {
  CNetServ_GetToken *request = CNetServ_GetToken::GetInstance();
  switch (step_) {
    case kReuse:
      if (AcceptToken(now)) return Enter(kHandOver);
      next_retry_time_ = now;
      step_ = kStartRequest;
      return;
    case kStartRequest:
      return StartWhenDue(request, now);
    default: {
      int32_t answer = request->Poll();
      if (answer == kNetServRunning) return;
      if (answer == kNetServDone) {
        token_time_ = now;
        if (AcceptToken(now)) return Enter(kHandOver);
      }
      step_ = kStartRequest;
    }
  }
}

// A negative expiration never expires. The refresh comes at the token's
// half-life, or 30 minutes before it expires, whichever is later.
bool CNetServEndPointTokenService::AcceptToken(int64_t now) {
  CNetServ_GetToken *request = CNetServ_GetToken::GetInstance();
  token_ = request->Token();
  private_value_ = request->Secret();
  int64_t expiration = request->Expiration();
  if (expiration < 0) expiration = std::numeric_limits<int64_t>::max();
  __int128 half_life = static_cast<__int128>(token_time_) + (static_cast<__int128>(expiration) - token_time_) / 2;
  __int128 margin = static_cast<__int128>(expiration) - kRefreshMargin;
  __int128 refresh = half_life > margin ? half_life : margin;
  refresh_time_ = static_cast<int64_t>(refresh);
  return !token_.empty() && !private_value_.empty() && refresh_time_ >= now;
}

void CNetServEndPointTokenService::HandOver() {
  log_misc(kModule, "Ok: url=%s, token=<%zu bytes>, private=<%zu bytes>", url_.c_str(), token_.size(),
           private_value_.size());
  hooks_.set_endpoint(hooks_.model_code(), url_.c_str(), token_.c_str(), private_value_.c_str());
  Enter(kWaitRefresh);
}
