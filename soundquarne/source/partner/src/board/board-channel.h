// What the four requests share: the channel calls, and the reading of one
// arrived message into a zeroed buffer of the device's slot size.
#ifndef PARTNER_BOARD_CHANNEL_H
#define PARTNER_BOARD_CHANNEL_H

#include <cstdint>

#include "partner-board-requests.h"

constexpr int kBoardMessageSize = 1024;

struct BoardMessage {
  uint8_t bytes[kBoardMessageSize] = {};
  int length = 0;
  bool read = false;

  // The 16-bit little-endian count of the bytes after the first four.
  int Count() const { return bytes[2] | bytes[3] << 8; }
};

const PartnerTranspChannel &BoardChannel();
// True once the channel's message has arrived.
bool BoardMessage_Arrived(int channel);
BoardMessage BoardMessage_Take(int channel);
// The text at offset up to its NUL or limit characters, copied into out
// (which holds limit + 1 bytes); its length.
int BoardMessage_Text(const BoardMessage &message, int offset, int limit, char *out);

#endif
