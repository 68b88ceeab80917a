// The two crews with voices of their own: crew 84's special system voices
// (bank 15) and crew 39's voices for players holding enough of card 599
// (bank 14).
#include "app-numbers.h"
#include "gamehelper-crews.h"
#include "gamehelper-player.h"

namespace {

constexpr int32_t kSpecialVoiceCrew = 84, kSpecialVoiceBank = 15;
constexpr int32_t kRandomVoiceCrew = 39, kRandomVoiceBank = 14, kRandomVoiceCard = 599;

bool no_voice(int32_t, int32_t) { return false; }

CrewVoiceHooks g_voice_hooks = {no_voice};

int32_t crew_or_selected(int32_t crew) { return crew == -1 ? GetPlayerCrewId() : crew; }

// The situation's voice: a fixed one when the holding equals the need,
// else one at random from the situation's list.
int32_t voice_slot(int32_t kind, bool fixed) {
  static const int32_t kKind7[] = {1, 0, 2, 4}, kKind8[] = {3, 1, 5}, kKind9[] = {4, 4, 4, 5};
  const int32_t *choices = nullptr;
  int32_t n = 0;
  if (kind == 7) choices = kKind7, n = 4;
  else if (kind == 8) choices = kKind8, n = 3;
  else if (kind == 9) choices = kKind9, n = 4;
  int32_t s = choices ? choices[fixed ? 0 : RandomInt(n)] : kind;
  return s < 0 || s > 5 ? 2 : s;
}

}  // namespace

void SetCrewVoiceHooks(const CrewVoiceHooks *hooks) {
  g_voice_hooks.play_voice = hooks && hooks->play_voice ? hooks->play_voice : no_voice;
}

bool PlayCrewSpecialVoice(int32_t index, int32_t crew) {
  if (crew_or_selected(crew) != kSpecialVoiceCrew) return false;
  return g_voice_hooks.play_voice(kSpecialVoiceBank, index >= 0 && index <= 3 ? index : 0);
}

bool PlayCrewRandomVoice(int32_t kind, int32_t needed, int32_t crew) {
  if (crew_or_selected(crew) != kRandomVoiceCrew) return false;
  int32_t held = GetPlayerItemType4Count(kRandomVoiceCard);
  if (held < needed) return false;
  static const int32_t kVoices[6] = {1, 0, 2, 3, 4, 5};
  return g_voice_hooks.play_voice(kRandomVoiceBank, kVoices[voice_slot(kind, needed == held)]);
}
