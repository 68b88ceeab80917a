#include "script/script-player.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <utility>

namespace pwio {

namespace {

void apply(const ScriptEvent &event, ScriptPlayer *player, Sampler *sampler,
           std::deque<CardTap> *taps) {
  switch (event.op) {
    case kScriptKey:
      player->keys[event.index] = static_cast<uint8_t>(event.value);
      break;
    case kScriptButton:
      sampler->forced[event.index] = event.value != 0;
      break;
    case kScriptKnob:
      sampler->knob[event.index] = event.value;
      break;
    case kScriptCoin:
      sampler->coin_stock = static_cast<uint8_t>(sampler->coin_stock + event.value);
      break;
    case kScriptNoStatus:
      player->no_status = true;
      break;
    case kScriptCard: {
      CardTap tap;
      std::memcpy(tap.uid, event.card, sizeof tap.uid);
      tap.felica = event.felica;
      tap.unsupported = event.unsupported;
      taps->push_back(tap);
      break;
    }
    case kScriptKeypad:
      sampler->forced[kTargetKeypad + event.index] = event.value != 0;
      break;
  }
}

}  // namespace

void script_player_load(ScriptPlayer *player, std::vector<ScriptEvent> events) {
  player->events = std::move(events);
  player->next = 0;
  std::memset(player->keys, 0, sizeof player->keys);
  player->no_status = false;
}

void script_player_add(ScriptPlayer *player, const std::vector<ScriptEvent> &events) {
  // A script fed frame by frame for hours must not keep what it has played.
  player->events.erase(player->events.begin(), player->events.begin() + static_cast<std::ptrdiff_t>(player->next));
  player->next = 0;
  auto later = [](const ScriptEvent &a, const ScriptEvent &b) { return a.frame < b.frame; };
  for (const ScriptEvent &event : events) {
    auto at = std::upper_bound(player->events.begin() + static_cast<std::ptrdiff_t>(player->next),
                               player->events.end(), event, later);
    player->events.insert(at, event);
  }
}

void script_player_advance(ScriptPlayer *player, uint32_t frame, Sampler *sampler,
                           std::deque<CardTap> *taps) {
  player->no_status = false;
  while (player->next < player->events.size() && player->events[player->next].frame <= frame) {
    const ScriptEvent &event = player->events[player->next++];
    apply(event, player, sampler, taps);
    if (event.op == kScriptNoStatus && event.frame != frame) player->no_status = false;
  }
}

}  // namespace pwio
