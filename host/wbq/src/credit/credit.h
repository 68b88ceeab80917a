// Credit arithmetic over the state: coins become credits by the coin slot
// code of the options, a play of kind n costs options byte n credits, free
// play costs nothing. Counters saturate instead of wrapping.
#ifndef WBQ_CREDIT_CREDIT_H
#define WBQ_CREDIT_CREDIT_H

#include "state/state.h"

namespace wbq {

bool credit_kind_valid(int kind);
void credit_add_coins(State *state, int coins);
void credit_add_service(State *state);
void credit_reset(State *state);
int credit_shortfall(const State &state, int kind, int plays);
// False, and nothing taken, when the credits do not cover the play.
bool credit_take_play(State *state, int kind);

}  // namespace wbq

#endif
