#include "credit/credit.h"

#include <cstdint>

namespace wbq {

namespace {

const int kFreePlayByte = 0;
const int kCoinSlotByte = 59;

// Coin slot codes: so many coins give so many credits.
const struct {
  uint8_t code;
  int coins, credits;
} kCoinSlots[] = {{0x01, 1, 1}, {0x02, 1, 2},  {0x03, 1, 3},  {0x08, 2, 1},  {0x09, 2, 3},
                  {0x0B, 3, 1}, {0x0E, 4, 1},  {0x11, 5, 1},  {0x13, 6, 1},  {0x15, 7, 1},
                  {0x17, 8, 1}, {0x19, 9, 1},  {0x1A, 10, 1}};

int32_t saturated(int64_t value) { return value > INT32_MAX ? INT32_MAX : static_cast<int32_t>(value); }

bool free_play(const State &state) { return state.options.bytes[kFreePlayByte] == 1; }

}  // namespace

bool credit_kind_valid(int kind) { return kind >= 1 && kind < WBQ_KIND_COUNT; }

void credit_add_coins(State *state, int coins) {
  int per_coins = 1, per_credits = 1;  // an unknown code counts one coin one credit
  for (const auto &slot : kCoinSlots) {
    if (slot.code == state->options.bytes[kCoinSlotByte]) {
      per_coins = slot.coins;
      per_credits = slot.credits;
    }
  }
  wbq_credit_status &c = state->credit;
  c.coin_total = saturated(int64_t{c.coin_total} + coins);
  int64_t pending = int64_t{c.coins} + coins;
  c.credits = saturated(c.credits + pending / per_coins * per_credits);
  c.coins = static_cast<int32_t>(pending % per_coins);
}

void credit_add_service(State *state) {
  wbq_credit_status &c = state->credit;
  c.credits = saturated(int64_t{c.credits} + 1);
  c.services = saturated(int64_t{c.services} + 1);
}

void credit_reset(State *state) {
  state->credit.credits = 0;
  state->credit.coins = 0;
}

int credit_shortfall(const State &state, int kind, int plays) {
  if (free_play(state)) return 0;
  int64_t price = int64_t{state.options.bytes[kind]} * plays;
  return price > state.credit.credits ? saturated(price - state.credit.credits) : 0;
}

bool credit_take_play(State *state, int kind) {
  if (credit_shortfall(*state, kind, 1) > 0) return false;
  if (!free_play(*state)) state->credit.credits -= state->options.bytes[kind];
  return true;
}

}  // namespace wbq
