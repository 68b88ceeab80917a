// The game helpers' functions as the shell installs them.
#include "documents/hooks.h"

#include <string>

#include "gamedata-game-rules.h"
#include "ovm-serv.h"

namespace {

// Keeps the installed functions and the campaign key in file-level variables, which start out null
// or at the default key. The setters replace them, and the calls below go through them, doing
// nothing or giving 0 or null where no function is installed.
int32_t (*g_start_option)();
void (*g_play_id_receiver)(int32_t);
int32_t (*g_play_id_source)();
void (*g_apply_bonus)();
void (*g_apply_rank)();
void (*g_common_listener)();
const char *(*g_tournament_id)();
std::string g_campaign_key = "event_campaign";
bool (*g_save_event_reader)(property_node);

}  // namespace

namespace OvmServ {

void SetStartOptionSource(int32_t (*source)()) { g_start_option = source; }
void SetPlayIdReceiver(void (*receiver)(int32_t)) { g_play_id_receiver = receiver; }
void SetPlayIdSource(int32_t (*source)()) { g_play_id_source = source; }
void SetSettingLineAppliers(void (*bonus)(), void (*rank)()) {
  g_apply_bonus = bonus;
  g_apply_rank = rank;
}
void SetCommonAnswerListener(void (*listener)()) { g_common_listener = listener; }
void SetTournamentIdSource(const char *(*source)()) { g_tournament_id = source; }
// The key is copied, so the caller's buffer need not outlive the call. A null or empty key brings
// back the default. A pointer from CampaignKey must not be kept across this call.
void SetCampaignKey(const char *key) { g_campaign_key = key && *key ? key : "event_campaign"; }

int32_t StartOption() { return g_start_option ? g_start_option() : 0; }
void GivePlayId(int32_t play_id) {
  if (g_play_id_receiver) g_play_id_receiver(play_id);
}
int32_t CurrentPlayId() { return g_play_id_source ? g_play_id_source() : 0; }
// Bonus runs before rank, and each is tested separately, so one can be installed without the
// other.
void ApplySettingLines() {
  if (g_apply_bonus) g_apply_bonus();
  if (g_apply_rank) g_apply_rank();
}
void TellCommonAnswerRead() {
  if (g_common_listener) g_common_listener();
}
bool IsTournamentMode() { return GameRules()->tournament_mode(); }
const char *TournamentId() { return g_tournament_id ? g_tournament_id() : nullptr; }
const char *CampaignKey() { return g_campaign_key.c_str(); }
void SetSaveEventAnswerReader(bool (*reader)(property_node)) { g_save_event_reader = reader; }
// The reader's bool result is dropped.
void ReadSaveEventAnswer(property_node answer) {
  if (g_save_event_reader) g_save_event_reader(answer);
}

}  // namespace OvmServ
