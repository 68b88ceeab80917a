// The partner board's service requests over its transparent channel: the
// endpoint URL (channel 1) and the access token with its secret (channel
// 2) are asked for; the QR-code read (channel 3) and the start of a play
// (channel 4) are waited for. Each is a singleton driven by polling:
// Start once, then Poll every step until it answers done (0) or failed
// (2); 1 is still running. None times out by itself.
#ifndef PARTNER_BOARD_REQUESTS_H
#define PARTNER_BOARD_REQUESTS_H

#include <cstdint>

enum { kNetServDone = 0, kNetServRunning = 1, kNetServFailed = 2 };
enum { kNetServIdle = 0, kNetServStateRunning = 1, kNetServStateDone = 2 };

class NetServServicesBase {
 public:
  virtual ~NetServServicesBase() = default;
  virtual int32_t Start() = 0;
  virtual int32_t Poll() = 0;
  int32_t State() const { return state_; }

 protected:
  // Idle answers failed, done its result; false when running goes on.
  bool Settled(int32_t *answer) const;
  int32_t Finish(bool valid);

  int32_t state_ = kNetServIdle;
  int32_t result_ = kNetServFailed;
};

class CNetServ_GetEndpoint final : public NetServServicesBase {
 public:
  static CNetServ_GetEndpoint *GetInstance();
  int32_t Start() override;
  int32_t Poll() override;
  const char *Url() const { return url_; }

 private:
  int32_t step_ = 0;
  char url_[260] = {};
};

class CNetServ_GetToken final : public NetServServicesBase {
 public:
  static CNetServ_GetToken *GetInstance();
  int32_t Start() override;
  int32_t Poll() override;
  int64_t Expiration() const { return expiration_; }
  const char *Token() const { return token_; }
  const char *Secret() const { return secret_; }

 private:
  int32_t step_ = 0;
  int64_t expiration_ = 0;
  char token_[256] = {};
  char secret_[256] = {};
};

class CNetServ_ReadQRCode final : public NetServServicesBase {
 public:
  static CNetServ_ReadQRCode *GetInstance();
  int32_t Start() override;
  int32_t Poll() override;
};

class CNetServ_StartPlay final : public NetServServicesBase {
 public:
  static CNetServ_StartPlay *GetInstance();
  int32_t Start() override;
  int32_t Poll() override;
  uint8_t PlayerFlag() const { return player_flag_; }
  uint32_t PlayerId() const { return player_id_; }
  const char *PlayerName() const { return player_name_; }
  const uint8_t *TrailingBytes() const { return trailing_; }

 private:
  uint8_t player_flag_ = 0;
  uint32_t player_id_ = 0;
  char player_name_[49] = {};
  uint8_t trailing_[2] = {};
};

// The device calls the requests make; by default the partner device's.
struct PartnerTranspChannel {
  int64_t (*send)(int channel, const uint8_t *request);
  int (*state)(int channel);
  bool (*take)(int channel, uint8_t *buffer, int *length);
  void (*clear)(int channel);
};
// Tests and fuzz targets put another in; null puts the device's back.
void PartnerBoard_SetChannel(const PartnerTranspChannel *channel);

// The endpoint and token requests for the device boot's table.
struct DevicePartnerRequests;
const DevicePartnerRequests *PartnerBoard_DeviceRequests();

#endif
