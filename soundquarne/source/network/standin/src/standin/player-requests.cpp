// The player's load answer and save request. The load fills the player
// objects in the request machine's order and stops after the profile when
// the answer holds no full profile; objects whose readers are not built yet
// are left out. The save is built only for an entered player.
#include "gamedata-manager.h"
#include "gamedata-property-file.h"
#include "ovm-serv.h"

namespace {

std::string g_refid;
uint32_t g_player_id = 0;

template <typename T>
void reset_and_read(T *object, property_node answer) {
  if (!object) return;
  object->Reset();
  object->ReadResponse(answer);
}

}  // namespace

void OvmServ::SetPlayerIdentity(const char *refid, uint32_t player_id) {
  g_refid = refid ? refid : "";
  g_player_id = player_id;
}

bool OvmServ::OnLoadAnswer(property_node answer) {
  CPlayerInfoGameData *profile = GetPlayerInfoGameData();
  if (!profile) return true;
  reset_and_read(profile, answer);
  if (profile->GetPlayerInfoRecord()->result != 0) return true;
  reset_and_read(GetPlayerSettingGameData(), answer);
  reset_and_read(GetPlayerItemGameData(), answer);
  reset_and_read(GetPlayerParamGameData(), answer);
  if (CAutomationTrackGameData *tracks = GetAutomationTrackGameData()) {
    tracks->Reset();
    tracks->ReadAnswer(answer);
  }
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
  if (!property_node_create(doc, request, PROP_TYPE_ATTR, "ver@", "0") ||
      !property_node_create(doc, request, PROP_TYPE_STR, "refid", g_refid.c_str()) ||
      WritePropertyU32(doc, request, "player_id", g_player_id) < 0 ||
      !property_node_create(doc, request, PROP_TYPE_STR, "locid", ""))
    return false;
  return profile->WriteRequest(doc, request) &&
         GetPlayerSettingGameData()->WriteRequest(doc, request) &&
         GetPlayerItemGameData()->WriteRequest(doc, request) &&
         GetPlayerParamGameData()->WriteRequest(doc, request);
}
