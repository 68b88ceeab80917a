// The payment service's object: the starts of the five channels, their
// states, and the per-frame collection of replies. Starting a channel
// whose request is in flight drops the earlier request: its reply is never
// collected.
#include "partner-service.h"

#include <cstring>

#include "device-mirtintr.h"
#include "device-table.h"
#include "service/service-replies.h"

namespace {

int64_t device_send(const uint8_t *request, int length) {
  MirtINTRDevice *device = GetMirtINTRDevice();
  return device ? device->SendPayoutRequest(request, length) : -1;
}

bool device_answered(int64_t id) {
  MirtINTRDevice *device = GetMirtINTRDevice();
  return device && device->IsPayoutAnswered(id);
}

bool device_take(int64_t id, uint8_t *buffer, int *length) {
  MirtINTRDevice *device = GetMirtINTRDevice();
  return device && device->TakePayoutData(id, buffer, length);
}

void device_clear(int64_t id) {
  if (MirtINTRDevice *device = GetMirtINTRDevice()) device->ClearPayout(id);
}

const PartnerPayoutChannel kDeviceChannel = {device_send, device_answered, device_take, device_clear};
const PartnerPayoutChannel *g_channel = &kDeviceChannel;
PartnerService g_service;

void put32(uint8_t *p, uint32_t value) {
  for (int i = 0; i < 4; ++i) p[i] = (uint8_t)(value >> (8 * i));
}

bool send(int32_t channel, const uint8_t *request, int length) {
  PartnerService *s = &g_service;
  s->valid[channel] = 0;
  // The device's table is small: a reply nobody will collect gives its
  // place back.
  if (s->message_ids[channel] != 0) g_channel->clear(s->message_ids[channel]);
  int64_t id = g_channel->send(request, length);
  if (id > 0) {
    s->message_ids[channel] = id;
    s->done[channel] = 0;
    return true;
  }
  s->message_ids[channel] = 0;
  s->done[channel] = 1;
  PartnerService_ResetChannel(s, channel);
  return false;
}

bool send_plain(int32_t channel) {
  const uint8_t request[4] = {1, (uint8_t)channel, 0, 0};
  return send(channel, request, sizeof request);
}

int32_t state_of(int32_t channel) {
  if (!g_service.done[channel]) return kPartnerServiceInFlight;
  return g_service.valid[channel] ? kPartnerServiceValid : kPartnerServiceInvalid;
}

void collect(int32_t channel) {
  PartnerService *s = &g_service;
  const int64_t id = s->message_ids[channel];
  if (id == 0 || !g_channel->answered(id)) return;
  s->done[channel] = 1;
  uint8_t reply[kPayoutReplySize] = {};
  int length = 0;
  bool read = g_channel->take(id, reply, &length);
  PartnerService_HandleReply(s, channel, read, reply, length);
  g_channel->clear(id);
  s->message_ids[channel] = 0;
}

}  // namespace

PartnerService *PartnerService_GetInstance() { return &g_service; }

bool PartnerService_Start() {
  PartnerService *s = &g_service;
  if (s->started) return false;
  std::memset(s, 0, sizeof *s);
  for (int32_t channel = 1; channel < kPartnerServiceChannels; ++channel) PartnerService_ResetChannel(s, channel);
  s->amount = -1;
  s->started = true;
  return true;
}

void PartnerService_Stop() { g_service.started = false; }

void PartnerService_Update() {
  if (!g_service.started) return;
  for (int32_t channel = 0; channel < kPartnerServiceChannels; ++channel) collect(channel);
}

bool PartnerService_StartRequest1() { return send_plain(1); }
bool PartnerService_StartRequest2() { return send_plain(2); }
bool PartnerService_StartRequest3() { return send_plain(3); }

bool PartnerService_StartRequest4(uint32_t partner_player_id, uint8_t price_index) {
  uint8_t request[10] = {1, 4, 6, 0};
  put32(request + 4, partner_player_id);
  request[8] = 1;
  request[9] = price_index;
  return send(4, request, sizeof request);
}

bool PartnerService_StartRequest5(uint32_t partner_player_id) {
  uint8_t request[8] = {1, 5, 4, 0};
  put32(request + 4, partner_player_id);
  return send(5, request, sizeof request);
}

int32_t PartnerService_GetState1() { return state_of(1); }
int32_t PartnerService_GetState2() { return state_of(2); }
int32_t PartnerService_GetState3() { return state_of(3); }
int32_t PartnerService_GetState4() { return state_of(4); }
int32_t PartnerService_GetState5() { return state_of(5); }

int32_t PartnerService_GetPaymentFlag() { return g_service.payment_flag; }
const char16_t *PartnerService_GetPlayerNameWide() { return g_service.name_wide; }
const char *PartnerService_GetPlayerNameCp936() { return g_service.name_cp936; }
const char *PartnerService_GetPlayerNameUtf8() { return g_service.name_utf8; }

int32_t PartnerService_GetValue(int32_t index) {
  return index >= 1 && index <= 6 ? g_service.prices[index] : -1;
}

int32_t PartnerService_GetCoinResult(int32_t *detail, int32_t *value) {
  if (detail) *detail = g_service.payment_detail;
  if (value) *value = g_service.payment_value;
  return g_service.payment_result;
}

int32_t PartnerService_GetAmount() { return g_service.amount; }

void PartnerService_SetPayoutChannel(const PartnerPayoutChannel *channel) {
  g_channel = channel ? channel : &kDeviceChannel;
}
