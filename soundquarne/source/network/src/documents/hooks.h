// What the readers and builders take from the game helpers, through the
// functions the shell installs, and from the game data store's rules.
#ifndef NETWORK_DOCUMENTS_HOOKS_H
#define NETWORK_DOCUMENTS_HOOKS_H

#include <cstdint>

#include "kzm-property.h"

namespace OvmServ {

int32_t StartOption();
void GivePlayId(int32_t play_id);
int32_t CurrentPlayId();
void ApplySettingLines();
void TellCommonAnswerRead();
bool IsTournamentMode();
const char *TournamentId();  // null when none
const char *CampaignKey();
void ReadSaveEventAnswer(property_node answer);

}  // namespace OvmServ

#endif
