// The player's load answer and save requests. The load fills the player
// objects in the request machine's order and stops after the profile when
// the answer holds no full profile; objects whose readers are not built yet
// are left out. The save is built only for an entered player.
#include <cstring>
#include <string>

#include "gamedata-game-rules.h"
#include "gamedata-manager.h"
#include "gamedata-property-file.h"
#include "ovm-serv.h"
#include "standin/request-script.h"

namespace {

std::string g_refid;
uint32_t g_player_id = 0;
int32_t (*g_start_option_source)();

template <typename T>
void reset_and_read(T *object, property_node answer) {
  if (!object) return;
  object->Reset();
  object->ReadResponse(answer);
}

// The printed cards of the player: the count of queued player cards, then
// one "info" per counted card in slot order, its id or -1 without a card.
bool write_printed_cards(property doc, property_node request) {
  property_node print = CreatePropertyChild(doc, request, "print");
  if (!print) return false;
  const CRealGeneratorGameData *cards = GetRealGeneratorGameData();
  int32_t count = 0;
  if (cards)
    for (int32_t kind : {0, 1, 2, 5}) count += cards->CountCards(kRealGeneratorAnyState, kind);
  if (WritePropertyS32(doc, print, "count", count) < 0) return false;
  for (int32_t n = 0; n < count; ++n) {
    const RealGeneratorSlot *slot = cards->FindPlayerSlot(n);
    property_node info = CreatePropertyChild(doc, print, "info");
    if (!info || WritePropertyS32(doc, info, "id", slot && slot->card ? slot->card->id : -1) < 0)
      return false;
  }
  return true;
}

int32_t start_option() { return g_start_option_source ? g_start_option_source() : 0; }

bool write_identity(property doc, property_node request) {
  return property_node_create(doc, request, PROP_TYPE_ATTR, "ver@", "0") &&
         property_node_create(doc, request, PROP_TYPE_STR, "refid", g_refid.c_str()) &&
         WritePropertyU32(doc, request, "player_id", g_player_id) > 0 &&
         property_node_create(doc, request, PROP_TYPE_STR, "locid", "");
}

}  // namespace

const char *standin::PlayerRefid() { return g_refid.c_str(); }
uint32_t standin::PlayerId() { return g_player_id; }

void OvmServ::SetPlayerIdentity(const char *refid, uint32_t player_id) {
  g_refid = refid ? refid : "";
  g_player_id = player_id;
}

void OvmServ::SetStartOptionSource(int32_t (*source)()) { g_start_option_source = source; }

bool OvmServ::OnLoadAnswer(property_node answer) {
  CPlayerInfoGameData *profile = GetPlayerInfoGameData();
  if (!profile) return true;
  reset_and_read(profile, answer);
  if (profile->GetPlayerInfoRecord()->result != 0) return true;
  reset_and_read(GetPlayerSettingGameData(), answer);
  reset_and_read(GetPlayerItemGameData(), answer);
  // Reset with the other player objects when the player started.
  if (CCreatorItemGameData *creator = GetCreatorItemGameData()) creator->ReadCreatorItems(answer);
  if (CStoryGameData *story = GetStoryGameData()) {
    story->Reset();
    story->ReadStory(answer);
  }
  // The holes take what the story knows when their lines are applied; the
  // player-side reset ran before this story was read.
  if (CWHoleDataMan *holes = GetWHoleDataMan()) holes->Reset();
  // Reset when the player started, after the course definitions.
  if (CSkillAnalyzerGameData *skill = GetSkillAnalyzerGameData()) skill->ReadResults(answer);
  // The events are not the tournament operation's: there it stays empty.
  if (CFloorInfectionGameData *infection = GetFloorInfectionGameData()) {
    infection->Reset();
    if (!GameRules()->tournament_mode()) infection->ReadFloorInfection(answer);
  }
  reset_and_read(GetPlayerParamGameData(), answer);
  if (CAutomationTrackGameData *tracks = GetAutomationTrackGameData()) {
    tracks->Reset();
    tracks->ReadAnswer(answer);
  }
  // Built from the items and parameter lists read above, without a reset.
  if (CBattleMemberGameData *battle = GetBattleMemberGameData()) battle->ReadAnswer(answer);
  reset_and_read(GetPolicyBreakGameData(), answer);
  return true;
}

bool OvmServ::OnLoadRivalAnswer(property_node answer) {
  if (CRivalGameData *rivals = GetRivalGameData()) {
    rivals->Reset();
    rivals->ReadRivals(answer);
  }
  return true;
}

bool OvmServ::OnHiscoreAnswer(property_node answer) {
  if (CMusicHiscoreGameData *hiscores = GetMusicHiscoreGameData()) {
    hiscores->Reset();
    hiscores->ReadHiscoreAnswer(answer);
  }
  return true;
}

bool OvmServ::FillSaveRequest(property doc, property_node request) {
  CPlayerInfoGameData *profile = GetPlayerInfoGameData();
  if (!profile || !profile->GetPlayerInfoRecord()->entered) return false;
  return write_identity(doc, request) && profile->WriteRequest(doc, request) &&
         GetPlayerSettingGameData()->WriteRequest(doc, request) &&
         GetPlayerItemGameData()->WriteRequest(doc, request) &&
         GetPlayerParamGameData()->WriteRequest(doc, request) &&
         GetStageResultGameData()->WriteSaveMusic(doc, request) && write_printed_cards(doc, request) &&
         WritePropertyS8(doc, request, "start_option", (int8_t)start_option()) > 0;
}

bool OvmServ::FillPlayInfoRequest(property doc, property_node request, const PlayInfoRecord &record) {
  std::string card_number(record.card_number, strnlen(record.card_number, sizeof record.card_number));
  std::string location(record.location_id, strnlen(record.location_id, sizeof record.location_id));
  if (!property_node_create(doc, request, PROP_TYPE_ATTR, "ver@", "0") ||
      !property_node_create(doc, request, PROP_TYPE_STR, "locid", location.c_str()) ||
      !property_node_create(doc, request, PROP_TYPE_STR, "cardnumber", card_number.c_str()) ||
      !property_node_create(doc, request, PROP_TYPE_STR, "refid", g_refid.c_str()) ||
      WritePropertyS32(doc, request, "playid", record.play_id) < 0 ||
      WritePropertyBool(doc, request, "is_tessum", (record.emoney & 0xff) != 0) < 0 ||
      WritePropertyS32(doc, request, "online_num", record.online_num) < 0 ||
      WritePropertyS32(doc, request, "local_num", record.local_num) < 0 ||
      WritePropertyS32(doc, request, "start_option", record.start_option) < 0 ||
      WritePropertyS32(doc, request, "print_num", record.print_num) < 0)
    return false;
  if (record.campaign_count > 0) {
    property_node campaign = CreatePropertyChild(doc, request, "campaign");
    if (!campaign || WritePropertyS32(doc, campaign, "id", record.campaign_id) < 0 ||
        WritePropertyS32(doc, campaign, "cnt", record.campaign_count) < 0)
      return false;
  }
  CPlayerInfoGameData *profile = GetPlayerInfoGameData();
  return !profile || profile->GetPlayerInfoRecord()->WriteRankings(doc, request);
}
