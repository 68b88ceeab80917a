// The installed printed-card functions, and what stands for them before.
#include "device-printed-cards.h"

namespace {

void no_job(int32_t, bool, int32_t) {}
void no_step() {}
bool no_change_card() { return false; }
void no_kind(int32_t) {}
int32_t no_cards(int32_t) { return 0; }

constexpr PrintedCardHooks kDefaults = {no_job, no_step, no_change_card, no_kind, no_kind, no_cards};
PrintedCardHooks g_cards = kDefaults;

}  // namespace

void SetPrintedCardHooks(const PrintedCardHooks *hooks) {
  g_cards = kDefaults;
  if (!hooks) return;
  if (hooks->print_finished) g_cards.print_finished = hooks->print_finished;
  if (hooks->update) g_cards.update = hooks->update;
  if (hooks->add_change_card) g_cards.add_change_card = hooks->add_change_card;
  if (hooks->render_faces_of) g_cards.render_faces_of = hooks->render_faces_of;
  if (hooks->request_print) g_cards.request_print = hooks->request_print;
  if (hooks->count_any_kind) g_cards.count_any_kind = hooks->count_any_kind;
}

const PrintedCardHooks *PrintedCards() { return &g_cards; }
