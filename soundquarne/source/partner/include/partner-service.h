// The partner operator's payment service over the board's payout messages:
// five request channels, each with at most one request in flight, whose
// replies the per-frame update collects.
//   1 whether the partner's payment applies   2 the player's name
//   3 the play prices (indexes 1..6)          4 paying for a play
//   5 the player's amount
// A channel's state: 0 in flight, 1 done and valid, 3 done and not valid
// (not sent, a failed or malformed reply). A reply that never comes leaves
// the channel in flight. Main thread only.
#ifndef PARTNER_SERVICE_H
#define PARTNER_SERVICE_H

#include <cstdint>

enum { kPartnerServiceInFlight = 0, kPartnerServiceValid = 1, kPartnerServiceInvalid = 3 };
enum {
  kPartnerServiceChannels = 6,  // 1..5; 0 is never used
  kPartnerPriceCount = 7,       // 1..6
  kPartnerNameUnits = 9,        // 8 UTF-16 units and a NUL
  kPartnerNameCp936Size = 33,   // 32 bytes and a NUL
  kPartnerNameUtf8Size = 33
};

struct PartnerService {
  bool started;
  int64_t message_ids[kPartnerServiceChannels];  // 0: none
  uint8_t done[kPartnerServiceChannels];
  uint8_t valid[kPartnerServiceChannels];
  int32_t payment_flag;
  char16_t name_wide[kPartnerNameUnits];
  char name_cp936[kPartnerNameCp936Size];
  char name_utf8[kPartnerNameUtf8Size];  // the name as the wide field holds it
  int32_t prices[kPartnerPriceCount];    // -1: none
  int32_t payment_result, payment_detail, payment_value;
  int32_t amount;
};

PartnerService *PartnerService_GetInstance();
// False when already started; else every result back to none.
bool PartnerService_Start();
void PartnerService_Stop();
void PartnerService_Update();

bool PartnerService_StartRequest1();
bool PartnerService_StartRequest2();
bool PartnerService_StartRequest3();
bool PartnerService_StartRequest4(uint32_t partner_player_id, uint8_t price_index);
bool PartnerService_StartRequest5(uint32_t partner_player_id);
int32_t PartnerService_GetState1();
int32_t PartnerService_GetState2();
int32_t PartnerService_GetState3();
int32_t PartnerService_GetState4();
int32_t PartnerService_GetState5();

int32_t PartnerService_GetPaymentFlag();
const char16_t *PartnerService_GetPlayerNameWide();
const char *PartnerService_GetPlayerNameCp936();
const char *PartnerService_GetPlayerNameUtf8();
// Price 1..6, -1 for any other index.
int32_t PartnerService_GetValue(int32_t index);
// The payment result (3 none); detail and value, when given, receive theirs.
int32_t PartnerService_GetCoinResult(int32_t *detail, int32_t *value);
int32_t PartnerService_GetAmount();

// The device calls the channels make; by default the partner device's.
struct PartnerPayoutChannel {
  int64_t (*send)(const uint8_t *request, int length);  // the message id, -1 when not sent
  bool (*answered)(int64_t id);
  bool (*take)(int64_t id, uint8_t *buffer, int *length);  // false for a failed reply
  void (*clear)(int64_t id);
};
// Tests put another in; null puts the device's back.
void PartnerService_SetPayoutChannel(const PartnerPayoutChannel *channel);

#endif
