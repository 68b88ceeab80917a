// The credit state and its file. Layout (little-endian): "WBQS", version
// 4, the 64 option bytes, credits, coins, services, coin total (int32
// each), the 64 e-money option bytes, the card count (uint32) and that
// many card records of 100 bytes (card id 16, reference id 32, e-money
// balance int32, PIN salt 16, PIN digest 32), the extra value (int32), the
// operator password (set flag uint32, salt 16, digest 32), the log row
// count (uint32) and that many rows of 28 bytes (time uint32, consumed
// and supplied int32, card id 16), then the CRC-32 of everything before
// it. Version 3 (up to the cards), version 2 (156 bytes, without the
// cards) and version 1 (92 bytes, without the e-money options either)
// still read, with the defaults for what they lack. The file is replaced whole:
// written to "credit.state.tmp", synced, renamed over "credit.state" and
// the folder synced, so a kill at any point leaves either the old or the
// new state.
#ifndef WBQ_STATE_STATE_H
#define WBQ_STATE_STATE_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "card/card.h"
#include "wbq-host.h"
#include "wbq.h"

namespace wbq {

// One e-money movement of the income log: when, what was consumed and
// what supplied (negative: none) and the card (empty for none).
struct LogRow {
  uint32_t time;
  int32_t consumed;
  int32_t supplied;
  char card[kCardIdLength + 1];
};

// The operator password, kept like a PIN: a salt and a digest, never the
// text; unset until it is first changed (the configured one counts then).
struct OperatorPassword {
  bool set;
  uint8_t salt[kPinSaltSize];
  uint8_t digest[kPinDigestSize];
};

struct State {
  wbq_credit_options options;
  wbq_credit_status credit;
  wbq_ovcoin_options ovcoin;
  std::vector<Card> cards;
  int32_t extra;  // the e-money extra value supplied to the players
  OperatorPassword password;
  std::vector<LogRow> rows;  // the newest kMaxLogRows, oldest first
};

enum : size_t {
  kStateFileSizeV1 = 92,
  kStateFileSizeV2 = 156,
  kCardRecordSize = 100,
  kMaxCards = 1024,
  kLogRowSize = 28,
  kMaxLogRows = 20,
  // The extra value, the password (set flag, salt, digest), the row count.
  kTailFixedSize = 4 + 4 + kPinSaltSize + kPinDigestSize + 4,
  kStateFileSizeMax = kStateFileSizeV2 + 4 + kMaxCards * kCardRecordSize + kTailFixedSize +
                      kMaxLogRows * kLogRowSize
};

void state_default(State *state);
std::vector<uint8_t> state_encode(const State &state);
// False when the bytes are not a whole state of a known version.
bool state_decode(const uint8_t *bytes, size_t size, State *state);

// A missing file gives the defaults; one that does not read is logged,
// renamed to "credit.state.bad" and the defaults are used.
void state_load(const std::string &folder, State *state, wbq_log_fn log);
int state_save(const std::string &folder, const State &state);

}  // namespace wbq

#endif
