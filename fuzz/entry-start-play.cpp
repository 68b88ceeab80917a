// The partner's start-play message from outside into the player's partner
// record, then the summary the player-data screen shows of the player:
// the name stays terminated inside its field whatever the bytes, and the
// summary reads only what the store holds.
#include <cstring>

#include "children/entry-player-prep.h"
#include "fuzz-game-data.h"
#include "fuzz-support.h"
#include "gamedata-cabinet-hooks.h"
#include "gamedata-manager.h"
#include "gamedata-partner-player.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static bool booted = (fuzz_boot_game_data(), true);
  (void)booted;
  PartnerStartPlay message;
  std::memset(&message, 0, sizeof message);
  std::memcpy(&message, data, size < sizeof message ? size : sizeof message);
  CPlayerMirtInfo *partner = GetPlayerMirtInfo();
  partner->FillFromStartPlay(message);
  check(partner->GetPlayerValue() == message.player_value);
  const char16_t *name = partner->GetName();
  check(name[kPartnerNameChars] == u'\0');
  const CardEntryComponent::PlayerDataSummary summary = SummarizeLoadedPlayer();
  if (summary.name != nullptr) check(std::strlen(summary.name) < 64);
  return 0;
}
