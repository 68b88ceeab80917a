// The endpoint and token service: fetches the partner server's endpoint
// URL, then an access token with its private value, from the partner
// board (reusing what the board requests already hold), hands the three
// to the JSON-RPC transport and fetches a new token before the old one
// expires. A failed request is tried again no sooner than 60 s after its
// start. Main thread only; Update once per frame.
#ifndef PARTNER_ENDPOINT_TOKEN_H
#define PARTNER_ENDPOINT_TOKEN_H

#include <cstdint>
#include <string>

// What the service asks of its owner, the game-server request machine.
struct EndpointTokenHooks {
  int64_t (*server_time)();  // seconds of the server's clock
  const char *(*model_code)();
  // Sets the endpoint on the JSON-RPC transport, when one exists.
  void (*set_endpoint)(const char *model_code, const char *url, const char *token, const char *private_value);
  // Stop's pause between two steps while a request is still running.
  void (*pause_ms)(int milliseconds);
};

class CNetServEndPointTokenService {
 public:
  enum State { kGetEndpoint = 0, kGetToken = 1, kHandOver = 2, kWaitRefresh = 3 };
  enum Step { kReuse = 0, kStartRequest = 1, kPollRequest = 2 };

  explicit CNetServEndPointTokenService(const EndpointTokenHooks &hooks);
  ~CNetServEndPointTokenService();
  CNetServEndPointTokenService(const CNetServEndPointTokenService &) = delete;
  CNetServEndPointTokenService &operator=(const CNetServEndPointTokenService &) = delete;

  void Update();
  // Waits (at most 100 steps) for a request being polled, then ends.
  void Stop();

  int32_t GetState() const { return state_; }
  int32_t GetStep() const { return step_; }
  int64_t RefreshTime() const { return refresh_time_; }
  int64_t NextRetryTime() const { return next_retry_time_; }

 private:
  void UpdateEndpoint(int64_t now);
  void UpdateToken(int64_t now);
  void HandOver();
  bool AcceptToken(int64_t now);
  // Step 1 of both fetches; true when the request now runs.
  template <typename Request>
  void StartWhenDue(Request *request, int64_t now);
  void Enter(int32_t state);

  EndpointTokenHooks hooks_;
  int32_t state_ = kGetEndpoint;
  int32_t step_ = kReuse;
  std::string url_, token_, private_value_;
  int64_t refresh_time_ = 0, token_time_ = 0, next_retry_time_ = 0;
  bool stopped_ = false;
};

#endif
