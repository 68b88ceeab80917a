// The JSON envelope of the transparent channel: "seq", "code", "message"
// (hexadecimal payload) and, in answers and confirmations, "retCode" and
// "retMsg". Envelopes are written in the styled form (one member a line,
// keys in order, indentation 3).
#ifndef MIRT_ENVELOPE_H
#define MIRT_ENVELOPE_H

#include <cstddef>
#include <cstdint>
#include <string>

namespace mirt {

enum Channel { kTimeChannel = 0, kGameChannel = 1, kPayoutChannel = 2, kCommChannel = 3 };

// "Game", "Payout", "Comm"; the time request's "GetSeq" for kTimeChannel.
const char *ChannelCode(int channel);
// The channel of a code, kTimeChannel for none of the three.
int ChannelOf(const std::string &code);

std::string MessageEnvelope(int64_t seq, int channel, const uint8_t *bytes, size_t count);
std::string TimeRequestEnvelope();
std::string ConfirmationEnvelope(const std::string &code, int64_t seq);

struct ReceivedEnvelope {
  int64_t seq = 0;
  std::string code;
  std::string message;
  bool isAnswer = false;  // carries "retCode"
  int64_t retCode = 0;
  int64_t serverTimeMs = 0;  // the time answer's "message"
};

// Reads the envelope of a received payload, taken up to its first zero.
// False for anything to drop: bad JSON, JSON nested deeper than an
// envelope's few levels, a missing member, or a member that cannot be read
// as the number it must be.
bool ReadEnvelope(const uint8_t *payload, size_t length, ReceivedEnvelope &envelope);

}  // namespace mirt

#endif
