// The replies of the payment service's channels. Every message starts with
// 1, the channel and a 16-bit little-endian L counting the bytes after
// it; a reply is accepted when it was read, is longer than 5 bytes, names
// its channel and (but for channel 4) has 0 at byte 4.
#ifndef PARTNER_SERVICE_REPLIES_H
#define PARTNER_SERVICE_REPLIES_H

#include <cstdint>

#include "partner-service.h"

enum { kPayoutReplySize = 64 };

// The channel's results back to none, its valid flag cleared.
void PartnerService_ResetChannel(PartnerService *s, int32_t channel);
// A reply of the channel (read false: the device reported a failure);
// sets the valid flag or resets the channel.
void PartnerService_HandleReply(PartnerService *s, int32_t channel, bool read, const uint8_t *reply,
                                int32_t length);

#endif
