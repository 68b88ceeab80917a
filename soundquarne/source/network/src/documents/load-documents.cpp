// The loads and the shop-wide data: their request documents and the
// answers that fill the game data store.
#include <cstring>

#include "documents/document-nodes.h"
#include "documents/documents.h"
#include "documents/hooks.h"
#include "gamedata-common.h"
#include "gamedata-infection-counters.h"
#include "gamedata-manager.h"
#include "gamedata-property-file.h"
#include "gamedata-readers.h"
#include "kinds/kind-table.h"
#include "kzm-std.h"
#include "kzm-time.h"
#include "ov3-control.h"

namespace {

using namespace OvmServ;

constexpr uint32_t kShopDefaultInterval = 1800;

// For stores whose reader is named ReadResponse. A null store is skipped, so callers can pass a
// getter's result directly. Reset has to come first, since after the read it would act on the new
// data.
template <typename T>
void ResetAndRead(T *object, property_node answer) {
  if (!object) return;
  object->Reset();
  object->ReadResponse(answer);
}

// Query and Env force the last byte of a field to zero, so these arrays hold at most 8, 10 or 23
// characters of text.
struct CommonIdentity {
  char locid[9], cstcode[11], cpycode[11], hadid[24], licid[24], actid[24];
};

// A failed query clears the whole field, so no partly written text goes out. The last byte is
// zeroed even on success, which means size must be at least 1.
void Query(const char *path, char *field, int32_t size) {
  if (ov3_query(4, path, field, size) < 0) std::memset(field, 0, (size_t)size);
  field[size - 1] = '\0';
}

void Env(const char *path, char *field, int32_t size) {
  if (std_getenv(path, field, size) < 0) std::memset(field, 0, (size_t)size);
  field[size - 1] = '\0';
}

}  // namespace

namespace OvmServ {

bool BuildVersionOnly(property_node body) { return WriteVersion(body); }

bool BuildSample(property_node body) {
  return WriteVersion(body) && property_node_create(nullptr, body, PROP_TYPE_STR, "ref_id", "dummy");
}

bool BuildNew(property_node body) {
  const NewFields &f = DataOf<COvmServGameNew>(kRequestNew)->request;
  // The number writers return a count-like int rather than a bool, so each is compared with 0
  // before it joins the && chain.
  return WriteVersion(body) && WriteText(body, "dataid", f.dataid) && WriteText(body, "refid", f.refid) &&
         WriteText(body, "name", f.name) && WritePropertyU32(nullptr, body, "player_id", f.player_id) > 0;
}

bool BuildLoad(property_node body) {
  const LoadFields &f = DataOf<COvmServGameLoad>(kRequestLoad)->request;
  return WriteVersion(body) && WriteText(body, "dataid", f.dataid) && WriteText(body, "cardid", f.card_id) &&
         WriteText(body, "refid", f.refid) && WritePropertyU32(nullptr, body, "player_id", f.player_id) > 0;
}

bool BuildLoadMusic(property_node body) {
  const IdentityFields &f = DataOf<COvmServGameLoadMusic>(kRequestLoadMusic)->request;
  return WriteVersion(body) && WritePropertyU32(nullptr, body, "player_id", f.player_id) > 0;
}

bool BuildCommon(property_node body) {
  CommonIdentity id = {};
  // A value that cannot be obtained becomes an empty text node and the document is still built.
  // This differs from QueryLocationId, whose failure makes its builders fail.
  Query("location/id", id.locid, sizeof id.locid);
  Query("location/customercode", id.cstcode, sizeof id.cstcode);
  Query("location/companycode", id.cpycode, sizeof id.cpycode);
  Env("/env/profile/hardware_id", id.hadid, sizeof id.hadid);
  Env("/env/profile/license_id", id.licid, sizeof id.licid);
  Env("/env/profile/account_id", id.actid, sizeof id.actid);
  return WriteVersion(body) && WriteText(body, "locid", id.locid) && WriteText(body, "cstcode", id.cstcode) &&
         WriteText(body, "cpycode", id.cpycode) && WriteText(body, "hadid", id.hadid) &&
         WriteText(body, "licid", id.licid) && WriteText(body, "actid", id.actid);
}

bool BuildShop(property_node body) {
  CCabinetSettingGameData *settings = GetCabinetSettingGameData();
  // The front's state report rides in the request data only: the
  // document carries the operator settings.
  if (!WriteVersion(body)) return false;
  // Created before the settings store is tested: without a store the document still carries an
  // empty "setting" node and counts as built.
  property_node setting = CreatePropertyChild(nullptr, body, "setting");
  if (!setting) return false;
  if (!settings) return true;
  const CabinetCoinSettings &coin = *settings->GetCoinSettings();
  const CabinetSoundSettings &sound = *settings->GetSoundSettings();
  const CabinetClockSettings &clock = *settings->GetClockSettings();
  const CabinetGameSettings &game = *settings->GetGameSettings();
  // The free play and shop close flags are true only for a stored value of exactly 1; a 2 would go
  // out as false.
  return WritePropertyS32(nullptr, setting, "start_credit", coin.startCredits) > 0 &&
         WritePropertyBool(nullptr, setting, "is_freeplay", coin.freePlay == 1) > 0 &&
         WritePropertyS32(nullptr, setting, "attract_volume", sound.attractVolume) > 0 &&
         WritePropertyS32(nullptr, setting, "sound_volume", sound.soundVolume) > 0 &&
         WritePropertyS32(nullptr, setting, "woofer_volume", sound.wooferVolume) > 0 &&
         WritePropertyBool(nullptr, setting, "is_clock_offset", clock.IsSet()) > 0 &&
         WritePropertyS32(nullptr, setting, "offset_time", clock.offsetSeconds) > 0 &&
         WritePropertyBool(nullptr, setting, "is_shop_close", game.shopClose == 1) > 0 &&
         WritePropertyS32(nullptr, setting, "shop_close_time", game.shopCloseMinutes) > 0;
}

bool BuildLoadAutomation(property_node body) {
  const LoadAutomationFields &f = DataOf<COvmServGameLoadAutomation>(kRequestLoadAutomation)->request;
  return WriteVersion(body) && WriteText(body, "ref_id", f.refid) && WriteText(body, "mix_code", f.code);
}

void ReadSample(property_node data) {
  SampleAnswer &a = DataOf<COvmServGameSample>(kRequestSample)->answer;
  // Read into a zeroed local of the same size, so a missing attribute or a failed read leaves the
  // earlier release text in place.
  char release[sizeof a.release] = {};
  if (data && property_node_refer(nullptr, data, "release@", PROP_TYPE_ATTR, release, sizeof release) >= 0) {
    release[sizeof release - 1] = '\0';
    std::memcpy(a.release, release, sizeof release);
  }
}

void ReadLoad(property_node data) { OnLoadAnswer(data); }
void ReadLoadMusic(property_node data) { OnLoadMusicAnswer(data); }
void ReadCommon(property_node data) { OnCommonAnswer(data); }
void ReadHiscore(property_node data) { OnHiscoreAnswer(data); }
void ReadLoadRival(property_node data) { OnLoadRivalAnswer(data); }

void ReadShop(property_node data) {
  // The default is set beforehand and stands if the read stores nothing. With a clock value of
  // 5,000,000 and no interval given, next_send becomes 5000 + 1800 = 6800.
  uint32_t interval = kShopDefaultInterval;
  ReadPropertyU32(nullptr, data, "nxt_time", &interval);
  DataOf<COvmServGameShop>(kRequestShop)->answer.next_send =
      (uint32_t)(kzm_time_clock_get(1) / 1000) + interval;
}

void ReadLounge(property_node data) {
  LoungeAnswer &a = DataOf<COvmServGameLounge>(kRequestLounge)->answer;
  // Clears the count and the old ids together, so a shorter list leaves nothing behind from the
  // previous answer.
  std::memset(&a, 0, sizeof a);
  ReadPropertyU32(nullptr, data, "interval", &a.interval);
  for (property_node wait = FindPropertyNode(data, "wait"); wait && a.count < kOvmLoungeMusics;
       wait = NextSameNameNode(wait)) {
    // Declared inside the loop so each entry starts from 0. An entry whose id is not read cannot
    // repeat the id before it, yet still takes a slot. Entries beyond kOvmLoungeMusics are dropped
    // silently.
    uint32_t music_id = 0;
    ReadPropertyU32(nullptr, wait, "m_id", &music_id);
    a.music_ids[a.count++] = (int32_t)music_id;
  }
}

void ReadLoadAutomation(property_node data) {
  MixAnswer &a = DataOf<COvmServGameLoadAutomation>(kRequestLoadAutomation)->answer;
  ReadPropertyS32(nullptr, data, "result", &a.result);
  // On any result other than 0 the tracks, the mix id and the records stay as they were.
  if (a.result != 0) return;
  // Neither the tracks nor the records are reset here. The tracks are reset in OnCommonAnswer and
  // the records in OnLoadMusicAnswer, so this answer is read on top of what those left.
  if (CAutomationTrackGameData *tracks = GetAutomationTrackGameData()) tracks->ReadAnswer(data);
  if (property_node automation = FindPropertyNode(data, "automation"))
    ReadPropertyS32(nullptr, automation, "mix_id", &a.mix_id);
  if (CAutomationRecordGameData *records = GetAutomationRecordGameData()) records->ReadAnswer(data);
}

// Returns true on every path, even when the profile store is missing or the answer's result is not
// 0, so the return value does not tell whether a load succeeded.
bool OnLoadAnswer(property_node answer) {
  CPlayerInfoGameData *profile = GetPlayerInfoGameData();
  if (!profile) return true;
  ResetAndRead(profile, answer);
  // The profile is read first because its result gates everything below. On a non-zero result the
  // profile has already been replaced, while the other stores keep their previous contents.
  if (profile->GetPlayerInfoRecord()->result != 0) return true;
  ResetAndRead(GetPlayerSettingGameData(), answer);
  ResetAndRead(GetPlayerItemGameData(), answer);
  // Read without a Reset, unlike the items just above.
  if (CCreatorItemGameData *creator = GetCreatorItemGameData()) creator->ReadCreatorItems(answer);
  if (CSkillAnalyzerGameData *skill = GetSkillAnalyzerGameData()) skill->ReadResults(answer);
  if (CStoryGameData *story = GetStoryGameData()) {
    story->Reset();
    story->ReadStory(answer);
  }
  // The holes take what the story knows when their lines are applied.
  if (CWHoleDataMan *holes = GetWHoleDataMan()) holes->Reset();
  ResetAndRead(GetPlayerParamGameData(), answer);
  if (CAutomationTrackGameData *tracks = GetAutomationTrackGameData()) tracks->ReadAnswer(answer);
  // The tournament operation keeps no floor-infection events.
  if (CFloorInfectionGameData *infection = GetFloorInfectionGameData()) {
    // The reset also runs in tournament mode, so events from an earlier load do not stay behind
    // when the read is skipped.
    infection->Reset();
    if (!IsTournamentMode()) infection->ReadFloorInfection(answer);
  }
  ResetAndRead(GetPolicyBreakGameData(), answer);
  // Built from the items and parameter lists read above, without a reset.
  if (CBattleMemberGameData *battle = GetBattleMemberGameData()) battle->ReadAnswer(answer);
  // These two take their own child node of the answer, not the whole answer as the stores above
  // do.
  LoadInfectionCounters(FindPropertyNode(answer, "pbc_infection"));
  LoadPacketBlockCounters(FindPropertyNode(answer, "pb_infection"));
  return true;
}

bool OnLoadMusicAnswer(property_node answer) {
  if (CMusicRecordGameData *records = GetMusicRecordGameData()) {
    records->Reset();
    records->ReadResponse(answer);
  }
  if (CAutomationRecordGameData *generated = GetAutomationRecordGameData()) {
    generated->Reset();
    generated->ReadAnswer(answer);
  }
  return true;
}

// Without the common store nothing else here runs, neither the setting lines nor the listener.
// Otherwise the stores are filled first, and the steps that depend on them follow at the end.
bool OnCommonAnswer(property_node answer) {
  CCommonGameData *common = GetCommonGameData();
  if (!common) return true;
  common->Reset();
  common->ReadCommonAnswer(answer);
  CMusicInfoGameData *music = GetMusicInfoGameData();
  // The music store gets no Reset here; the overrides are loaded onto the music data it already
  // has.
  if (music) music->LoadMusicOverrides(answer);
  if (CAppealCardInfoGameData *cards = GetAppealCardInfoGameData()) {
    cards->Reset();
    cards->ReadAppealCardAnswer(answer);
  }
  CExtendGameData *extend = GetExtendGameData();
  extend->Reset();
  extend->ReadExtend(answer);
  if (CSkillAnalyzerCourseData *courses = GetSkillAnalyzerCourseData()) {
    courses->Reset();
    courses->ReadCourses(answer);
  }
  if (CAutomationTrackGameData *tracks = GetAutomationTrackGameData()) {
    tracks->Reset();
    tracks->ReadAnswer(answer);
  }
  if (CQrnFesInfoGameData *festival = GetQrnFesInfoGameData()) {
    festival->Reset();
    festival->ReadFestival(answer);
  }
  if (CLirvenLinkGameData *links = GetLirvenLinkGameData()) {
    links->Reset();
    links->ReadLinkAnswer(answer);
  }
  // Must stay after LoadMusicOverrides, which works on the same store, so that the date is
  // computed with the overrides in place.
  if (music) music->ComputeLatestDate();
  ApplySettingLines();
  // Only reset: nothing from this answer is read into it.
  if (CBlasterInfoGameData *blaster = GetBlasterInfoGameData()) blaster->Reset();
  // Kept last, so the listener finds the stores filled and the setting lines applied.
  TellCommonAnswerRead();
  return true;
}

bool OnHiscoreAnswer(property_node answer) {
  if (CMusicHiscoreGameData *hiscores = GetMusicHiscoreGameData()) {
    hiscores->Reset();
    hiscores->ReadHiscoreAnswer(answer);
  }
  return true;
}

bool OnLoadRivalAnswer(property_node answer) {
  if (CRivalGameData *rivals = GetRivalGameData()) {
    rivals->Reset();
    rivals->ReadRivals(answer);
  }
  return true;
}

}  // namespace OvmServ
