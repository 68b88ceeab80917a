// The saves: the player at card out, each track's score, the event record,
// the event energies, the skill course, the goods campaign and the
// generated mix.
#include <cstring>

#include "documents/document-nodes.h"
#include "documents/documents.h"
#include "documents/hooks.h"
#include "gamedata-infection-counters.h"
#include "gamedata-manager.h"
#include "gamedata-property-file.h"
#include "gamedata-readers.h"
#include "kinds/kind-table.h"

namespace {

using namespace OvmServ;

// The printed cards of the player: the count of cards of the player's
// kinds, then one "info" per counted card in slot order, its id or -1.
bool WritePrintedCards(property doc, property_node request) {
  property_node print = CreatePropertyChild(doc, request, "print");
  if (!print) return false;
  const CRealGeneratorGameData *cards = GetRealGeneratorGameData();
  int32_t count = 0;
  // Without the game data the count stays zero, so the loop below never touches the null pointer.
  // Kinds 3 and 4 are left out of the sum. With 2, 0, 1 and 0 cards of the four kinds the count is
  // 3, and slots 0 to 2 are looked up.
  if (cards)
    for (int32_t kind : {0, 1, 2, 5}) count += cards->CountCards(kRealGeneratorAnyState, kind);
  if (WritePropertyS32(doc, print, "count", count) < 0) return false;
  for (int32_t n = 0; n < count; ++n) {
    const RealGeneratorSlot *slot = cards->FindPlayerSlot(n);
    property_node info = CreatePropertyChild(doc, print, "info");
    // A slot that is missing or holds no card still gets its node with id -1, so the number of
    // info nodes agrees with the count written before them.
    if (!info || WritePropertyS32(doc, info, "id", slot && slot->card ? slot->card->id : -1) < 0) return false;
  }
  return true;
}

// Writes the plain numbers of one play straight into the body. The writes form one chain that
// stops at the first failure, so on false the body may already hold part of the values.
bool WriteTrackValues(property_node body, const TrackResultRecord &t) {
  static const char *const kNames[] = {"music_id", "music_type", "score", "clear_type", "score_grade",
                                       "max_chain", "critical", "near", "error", "effective_rate",
                                       "btn_rate", "long_rate", "vol_rate"};
  // Paired with kNames by position: a value added or moved here needs the same change in the
  // names, and the 13 passed to WriteU32s has to follow the length of both.
  const uint32_t values[] = {t.music_id, t.music_type, t.score, t.clear_type, t.score_grade,
                             t.max_chain, t.critical, t.near, t.error, t.effective_rate,
                             t.btn_rate, t.long_rate, t.vol_rate};
  return WritePropertyU32(nullptr, body, "play_id", t.play_id) > 0 &&
         WritePropertyU16(nullptr, body, "track_no", t.track_no) > 0 && WriteU32s(body, kNames, values, 13) &&
         WritePropertyU8(nullptr, body, "mode", (uint8_t)t.mode) > 0 &&
         WritePropertyU8(nullptr, body, "gauge_type", (uint8_t)t.gauge_type) > 0 &&
         WritePropertyU8(nullptr, body, "notes_option", (uint8_t)t.notes_option) > 0 &&
         WritePropertyU16(nullptr, body, "online_num", t.online_num) > 0 &&
         WritePropertyU16(nullptr, body, "local_num", t.local_num) > 0;
}

bool WriteJustChecker(property_node body, const TrackResultRecord &t) {
  // The names run from earliest to latest and pair with t.just_checker by index, so index 3 is the
  // middle value "just". The array bound ties their number to kJustCheckerValues.
  static const char *const kNames[kJustCheckerValues] = {"before_3", "before_2", "before_1", "just",
                                                          "after_1", "after_2", "after_3"};
  property_node group = CreatePropertyChild(nullptr, body, "just_checker");
  // The group is tested in the loop condition, so a failed node creation skips the loop and the
  // final return reports false.
  for (int32_t i = 0; group && i < kJustCheckerValues; ++i)
    if (WritePropertyU16(nullptr, group, kNames[i], t.just_checker[i]) < 0) return false;
  return group != nullptr;
}

// Fills the "ovappli" group that BuildSaveMusic creates. The flags are compared with zero before
// they are written, so any nonzero value in the record is sent as true.
bool WriteImageValues(property_node g, const TrackResultRecord &t) {
  return WritePropertyBool(nullptr, g, "is_image_store", t.is_image_store != 0) > 0 &&
         WriteText(g, "player_name", t.player_name) && WritePropertyU16(nullptr, g, "appeal_id", t.appeal_id) > 0 &&
         WritePropertyS16(nullptr, g, "skill_level", t.skill_level) > 0 &&
         WritePropertyS16(nullptr, g, "skill_frame_type", t.skill_frame_type) > 0 &&
         WritePropertyS16(nullptr, g, "skill_name_id", t.skill_name_id) > 0 &&
         WritePropertyS32(nullptr, g, "aka_name_first", t.aka_name_first) > 0 &&
         WritePropertyS32(nullptr, g, "aka_name_intermidiate", t.aka_name_intermidiate) > 0 &&
         WritePropertyS32(nullptr, g, "aka_name_second", t.aka_name_second) > 0 &&
         WritePropertyU32(nullptr, g, "img_clear_type", t.img_clear_type) > 0 &&
         WritePropertyBool(nullptr, g, "is_saved", t.is_saved != 0) > 0 &&
         WritePropertyBool(nullptr, g, "is_extrack", t.is_extrack != 0) > 0 &&
         WritePropertyBool(nullptr, g, "is_omega", t.is_omega != 0) > 0 && WriteText(g, "img_etc", t.img_etc);
}

bool WriteMatching(property_node body, const TrackResultRecord &t) {
  // Each entry of the record gets its own "matching" node, with no test for unused ones, so the
  // number of nodes is the size of the array and not the number of opponents met.
  for (const TrackMatchingEntry &entry : t.matching) {
    property_node g = CreatePropertyChild(nullptr, body, "matching");
    if (!g || !WriteText(g, "code", entry.code) || WritePropertyU32(nullptr, g, "score", entry.score) < 0)
      return false;
  }
  return true;
}

// Writes one stage of a course as a "tr" node. The index is the stage's place in the record
// counted from zero, so the first stage is sent with "st" 0.
bool WriteCourseTrack(property_node body, int16_t index, const SkillCourseStageResult &s) {
  static const char *const kNames[] = {"sc", "ct", "gr", "cr", "nr", "er", "pr"};
  // Same order as kNames, and 7 long like it. The signed fields are cast because WriteU32s takes
  // unsigned values, so a negative one would go out as a large number: -1 becomes 4294967295.
  const uint32_t values[] = {(uint32_t)s.score, (uint32_t)s.clear_mark, (uint32_t)s.score_grade,
                             (uint32_t)s.critical, (uint32_t)s.near, (uint32_t)s.error,
                             (uint32_t)s.gauge_rate};
  property_node tr = CreatePropertyChild(nullptr, body, "tr");
  return tr && WritePropertyS16(nullptr, tr, "st", index) > 0 && WriteU32s(tr, kNames, values, 7);
}

// Shared body of the two event energy saves, which differ only in the request object their fields
// come from.
bool BuildEnergy(property_node body, const EnergyFields &f) {
  return WriteVersion(body) && WriteText(body, "refid", f.refid) &&
         WritePropertyS32(nullptr, body, "id", f.energy.event_id) > 0 &&
         WritePropertyS32(nullptr, body, "energy", f.energy.energy) > 0;
}

void ReadEnergy(property_node data, EventEnergyAnswer *answer) {
  // The answer carries the result as one signed byte while the field is wider, so it is read into
  // a local of the node's type first. The field is assigned only after a successful read;
  // otherwise it keeps what it held before.
  int8_t result = (int8_t)answer->result;
  ReadPropertyS32(nullptr, data, "after", &answer->after);
  if (ReadPropertyS8(nullptr, data, "result", &result) > 0) answer->result = result;
}

}  // namespace

namespace OvmServ {

// Fills the whole card out save under the given node. It returns false without writing anything
// when there is no profile or no player has entered, so a play without an entered player yields no
// save document.
bool FillSaveRequest(property doc, property_node request) {
  CPlayerInfoGameData *profile = GetPlayerInfoGameData();
  if (!profile || !profile->GetPlayerInfoRecord()->entered) return false;
  const COvmServGameSave *save = ObjectOf<COvmServGameSave>(kRequestSave);
  // Stands in when the save request object is not there: refid and player id then come from zeroed
  // fields instead of a null pointer.
  const IdentityFields empty = {};
  const IdentityFields &f = save ? save->data()->request : empty;
  // Each game data object writes its own part, and the order of the calls is the order of the
  // nodes in the document. The first part that fails ends the chain and the save is reported as
  // not built, even though earlier nodes are already in place.
  return property_node_create(doc, request, PROP_TYPE_ATTR, "ver@", "0") &&
         WriteText(request, "refid", f.refid) && WritePropertyU32(doc, request, "player_id", f.player_id) > 0 &&
         property_node_create(doc, request, PROP_TYPE_STR, "locid", "") && profile->WriteRequest(doc, request) &&
         GetPlayerSettingGameData()->WriteRequest(doc, request) &&
         GetPlayerItemGameData()->WriteRequest(doc, request) &&
         GetPlayerParamGameData()->WriteRequest(doc, request) &&
         GetStageResultGameData()->WriteSaveMusic(doc, request) && WritePrintedCards(doc, request) &&
         WritePropertyS8(doc, request, "start_option", (int8_t)StartOption()) > 0;
}

// Here, as in the other builders of this kind, the document is null and nodes are reached through
// the body node alone.
bool BuildSave(property_node body) { return FillSaveRequest(nullptr, body); }

// Builds the save of one track from the copy in the request data. The refid and dataid go through
// WriteTextIfAny, unlike the other texts, which are written with WriteText.
bool BuildSaveMusic(property_node body) {
  const SaveMusicFields &f = DataOf<COvmServGameSaveMusic>(kRequestSaveMusic)->request;
  const TrackResultRecord &t = f.track;
  // Assigned inside the chain below, since the group has to be created after the values before it
  // and before WriteImageValues fills it. A null node ends the chain. The matching nodes go under
  // the body, not under this group.
  property_node ovappli = nullptr;
  return WriteVersion(body) && WriteTextIfAny(body, "refid", f.refid) && WriteTextIfAny(body, "dataid", f.dataid) &&
         WritePropertyU32(nullptr, body, "player_id", f.player_id) > 0 && WriteTrackValues(body, t) &&
         WriteJustChecker(body, t) && WriteDropFramesOf(body, t.drop_frame, t.drop_frame_max, t.drop_count) &&
         WriteText(body, "etc", t.etc) && WritePropertyS32(nullptr, body, "mix_id", t.mix_id) > 0 &&
         (ovappli = CreatePropertyChild(nullptr, body, "ovappli")) && WriteImageValues(ovappli, t) &&
         WriteMatching(body, t);
}

bool BuildSaveEvent(property_node body) {
  // Not const, because the location id is filled into the request data just before it is written.
  SaveEventFields &f = DataOf<COvmServGameSaveEvent>(kRequestSaveEvent)->request;
  const PlayEventRecord &e = f.event;
  QueryLocationId(f.location);
  if (!WriteVersion(body) || !WriteText(body, "locid", f.location) ||
      !WriteText(body, "cardnumber", e.card_number) || !WriteText(body, "refid", f.refid) ||
      WritePropertyS32(nullptr, body, "playid", e.play_id) < 0 ||
      WritePropertyBool(nullptr, body, "is_tessum", (e.emoney & 0xff) != 0) < 0 ||
      WritePropertyS32(nullptr, body, "online_num", e.online_num) < 0 ||
      WritePropertyS32(nullptr, body, "local_num", e.local_num) < 0 ||
      WritePropertyS32(nullptr, body, "start_option", e.start_option) < 0 ||
      WritePropertyS32(nullptr, body, "print_num", e.print_num) < 0)
    return false;
  // The campaign node is left out altogether when the count is zero or negative, so its absence
  // means that nothing was counted.
  if (e.campaign_count > 0) {
    property_node campaign = CreatePropertyChild(nullptr, body, "campaign");
    if (!campaign || WritePropertyS32(nullptr, campaign, "id", e.campaign_id) < 0 ||
        WritePropertyS32(nullptr, campaign, "cnt", e.campaign_count) < 0)
      return false;
  }
  // The rankings come from the live player record, not from the event record of the request.
  // Without a profile they are skipped and the document still counts as built.
  CPlayerInfoGameData *profile = GetPlayerInfoGameData();
  return !profile || profile->GetPlayerInfoRecord()->WriteRankings(nullptr, body);
}

bool BuildSavePolicyBreak(property_node body) {
  return BuildEnergy(body, DataOf<COvmServGameSavePolicyBreak>(kRequestSavePolicyBreak)->request);
}

bool BuildSaveFloorInfection(property_node body) {
  return BuildEnergy(body, DataOf<COvmServGameSaveFloorInfection>(kRequestSaveFloorInfection)->request);
}

// Builds the skill course save: the totals first, then one node per stage, then the tournament id
// if there is one.
bool BuildSaveCourse(property_node body) {
  const CourseFields &f = DataOf<COvmServGameSaveCourse>(kRequestSaveCourse)->request;
  const SkillCourseSaveRecord &c = f.course;
  static const char *const kNames[] = {"cr", "nr", "er", "cm"};
  const uint32_t values[] = {(uint32_t)c.critical, (uint32_t)c.near, (uint32_t)c.error, (uint32_t)c.reserved};
  // The record's fields are narrowed to the types of the nodes. A season, course id, mark, grade
  // or rate beyond 32767 would not survive the cast to 16 bits.
  if (!WriteVersion(body) || WritePropertyU32(nullptr, body, "player_id", f.player_id) < 0 ||
      WritePropertyU32(nullptr, body, "play_id", (uint32_t)c.play_id) < 0 ||
      WritePropertyS16(nullptr, body, "ssnid", (int16_t)c.season) < 0 ||
      WritePropertyS16(nullptr, body, "crsid", (int16_t)c.course_id) < 0 ||
      WritePropertyU32(nullptr, body, "sc", (uint32_t)c.total_score) < 0 ||
      WritePropertyS16(nullptr, body, "ct", (int16_t)c.clear_mark) < 0 ||
      WritePropertyS16(nullptr, body, "gr", (int16_t)c.score_grade) < 0 || !WriteU32s(body, kNames, values, 4) ||
      WritePropertyS16(nullptr, body, "ar", (int16_t)c.rate) < 0)
    return false;
  // All kSkillTracks stages are written whatever they hold, so a stage left at its defaults is
  // sent as well.
  for (int16_t i = 0; i < kSkillTracks; ++i)
    if (!WriteCourseTrack(body, i, c.stages[i])) return false;
  // A null id means no tournament: the node is left out and the build still succeeds.
  const char *tournament = TournamentId();
  return !tournament || property_node_create(nullptr, body, PROP_TYPE_STR, "vqt_id", tournament);
}

bool BuildSaveCampaign(property_node body) {
  CampaignFields &f = DataOf<COvmServGameSaveCampaign>(kRequestSaveCampaign)->request;
  const CampaignRecord &c = f.campaign;
  QueryLocationId(f.location);
  property_node factory = nullptr, event = nullptr;
  // The factory node is created before the goods are looked at, so it is in the document even when
  // no goods follow.
  if (!WriteVersion(body) || !WriteText(body, "locid", f.location) ||
      !(factory = CreatePropertyChild(nullptr, body, "quarn_factory")))
    return false;
  for (const CampaignGoods &goods : c.goods) {
    // An entry counts only when all three numbers are set. Factory 2 with goods 15 and num 0 is
    // skipped, and skipped entries leave no gap because the nodes carry no index.
    if (goods.factory_id == 0 || goods.goods_id == 0 || goods.num == 0) continue;
    property_node info = CreatePropertyChild(nullptr, factory, "info");
    if (!info || WritePropertyU8(nullptr, info, "factory_id", (uint8_t)goods.factory_id) < 0 ||
        WritePropertyS32(nullptr, info, "goods_id", goods.goods_id) < 0 ||
        WritePropertyS32(nullptr, info, "num", goods.num) < 0)
      return false;
  }
  // The name of this node is not fixed but comes from CampaignKey at build time. All four values
  // are written even when they are zero.
  return (event = CreatePropertyChild(nullptr, body, CampaignKey())) &&
         WritePropertyS32(nullptr, event, "id", c.id) > 0 && WritePropertyS32(nullptr, event, "before", c.before) > 0 &&
         WritePropertyS32(nullptr, event, "after", c.after) > 0 && WritePropertyS32(nullptr, event, "num", c.num) > 0;
}

bool BuildSaveAutomation(property_node body) {
  const AutomationFields &f = DataOf<COvmServGameSaveAutomation>(kRequestSaveAutomation)->request;
  // Zero-filled, so it holds an empty text until the query writes into it. Here the result of the
  // query is part of the chain, and a failed query fails the build.
  char location[9] = {};
  property_node automation = nullptr;
  return WriteVersion(body) && WriteText(body, "ref_id", f.refid) && QueryLocationId(location) &&
         WriteText(body, "loc_id", location) && (automation = CreatePropertyChild(nullptr, body, "automation")) &&
         WriteText(automation, "mix_name", f.mix.mix_name) &&
         WriteText(automation, "generate_param", f.mix.generate_param) &&
         WritePropertyS32(nullptr, automation, "tag_bit", f.mix.tag_bit) > 0 &&
         WritePropertyS32(nullptr, automation, "jacket_id", f.mix.jacket_id) > 0 &&
         property_node_create(nullptr, automation, PROP_TYPE_STR, "etc", "");
}

void ReadSaveEvent(property_node data) {
  // The infection counters are loaded from their own child node, before the rest of the answer is
  // read from the whole data node.
  LoadPacketBlockCounters(FindPropertyNode(data, "pb_infection"));
  ReadSaveEventAnswer(data);
}

void ReadSavePolicyBreak(property_node data) {
  ReadEnergy(data, &DataOf<COvmServGameSavePolicyBreak>(kRequestSavePolicyBreak)->answer);
}

void ReadSaveFloorInfection(property_node data) {
  ReadEnergy(data, &DataOf<COvmServGameSaveFloorInfection>(kRequestSaveFloorInfection)->answer);
}

void ReadSaveCampaign(property_node data) {
  ReadPropertyS32(nullptr, data, "result", &DataOf<COvmServGameSaveCampaign>(kRequestSaveCampaign)->answer.result);
}

// The result is read first and decides about the rest: on anything but zero neither the track data
// nor the mix id is touched.
void ReadSaveAutomation(property_node data) {
  MixAnswer &a = DataOf<COvmServGameSaveAutomation>(kRequestSaveAutomation)->answer;
  ReadPropertyS32(nullptr, data, "result", &a.result);
  if (a.result != 0) return;
  if (CAutomationTrackGameData *tracks = GetAutomationTrackGameData()) tracks->ReadAnswer(data);
  // The mix id is optional. Without an "automation" node the earlier value stays in the answer.
  if (property_node automation = FindPropertyNode(data, "automation"))
    ReadPropertyS32(nullptr, automation, "mix_id", &a.mix_id);
}

}  // namespace OvmServ
