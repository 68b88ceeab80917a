// The play reports and event saves: each request's document is written
// from its record as the request machine would send it and kept for
// tests. The location id is the stand-in's empty text.
#include <cstring>
#include <string>
#include <vector>

#include "gamedata-manager.h"
#include "gamedata-property-file.h"
#include "gamedata-readers.h"
#include "ovm-serv.h"
#include "standin/request-script.h"

namespace {

// Turns play records into property documents, renders each to text and appends it with its kind to
// one list, which TakeRecordedRequests hands over. A Start method creates a RequestDocument, the
// nodes are filled in, and keep_request stores the text once the build has succeeded. Music,
// play-end and course saves check for a scripted failure and take no place in the scripted queue;
// floor infection and lounge do take one and have a state to poll. Their answer readers fill
// separate file-level results that the Get methods return.
constexpr uint32_t kRequestMemory = 1u << 16;
constexpr uint32_t kRequestFlags = PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE | PROP_FLAG_APPEND;

std::vector<OvmServ::RecordedRequest> g_recorded;
// Values of the last floor-infection answer that was read whole; zero until there is one.
int32_t g_fi_result = 0, g_fi_after = 0;
OvmServ::LoungeAnswer g_lounge;

// A request document under construction, in memory it owns.
class RequestDocument {
 public:
  // memory_ is declared last but is still built before the constructor body runs, so data() is
  // valid there. The 65536 bytes become 8192 uint64_t, which also aligns the document's memory to
  // that type.
  explicit RequestDocument(const char *name) : memory_(kRequestMemory / sizeof(uint64_t)) {
    doc = property_create(kRequestFlags, memory_.data(), kRequestMemory);
    body = doc ? property_node_create(doc, nullptr, PROP_TYPE_VOID, name) : nullptr;
  }
  // Runs before the members are destroyed, so the document is released while memory_ still exists.
  ~RequestDocument() {
    if (doc) property_destroy(doc);
  }
  // A copy would destroy the same document a second time.
  RequestDocument(const RequestDocument &) = delete;
  RequestDocument &operator=(const RequestDocument &) = delete;

  // Needs a live doc. keep_request calls it only after a successful build, and each build tests
  // body first, which is null whenever doc is.
  std::string Text() const {
    std::vector<char> bytes(kRequestMemory);
    int32_t size = property_mem_write(doc, bytes.data(), (uint32_t)bytes.size());
    return size < 0 ? "" : std::string(bytes.data(), (size_t)size);
  }

  property doc = nullptr;
  property_node body = nullptr;

 private:
  std::vector<uint64_t> memory_;
};

bool str(property doc, property_node parent, const char *name, const char *text) {
  return property_node_create(doc, parent, PROP_TYPE_STR, name, text) != nullptr;
}

// names and values run in parallel, and n is not checked against either array: a new field needs a
// name, a value at the same position and a higher count at the call. The first failed write ends
// the loop.
bool u32s(property doc, property_node parent, const char *const *names, const uint32_t *values, int32_t n) {
  for (int32_t i = 0; i < n; ++i)
    if (WritePropertyU32(doc, parent, names[i], values[i]) < 0) return false;
  return true;
}

// Copes with a field that fills its array without a terminator: a 4-byte field holding ABCD gives
// all four characters, one holding AB and a zero gives AB.
std::string bounded(const char *text, size_t size) { return std::string(text, strnlen(text, size)); }

bool write_ver(const RequestDocument &r) {
  return property_node_create(r.doc, r.body, PROP_TYPE_ATTR, "ver@", "0") != nullptr;
}

// An empty refid counts as success and writes no node, so the build goes on without it. The
// floor-infection save does not use this and writes its refid node in either case.
bool write_refid_if_any(const RequestDocument &r) {
  return *standin::PlayerRefid() == '\0' || str(r.doc, r.body, "refid", standin::PlayerRefid());
}

bool write_track_values(const RequestDocument &r, const TrackResultRecord &t) {
  static const char *const kNames[] = {"music_id", "music_type", "score", "clear_type", "score_grade",
                                       "max_chain", "critical", "near", "error", "effective_rate",
                                       "btn_rate", "long_rate", "vol_rate"};
  // Must keep the order of kNames, since position alone pairs them: the third value, score, goes
  // out under the third name. The 13 passed below is the length of both.
  const uint32_t values[] = {t.music_id, t.music_type, t.score, t.clear_type, t.score_grade,
                             t.max_chain, t.critical, t.near, t.error, t.effective_rate,
                             t.btn_rate, t.long_rate, t.vol_rate};
  // The chain fixes the order of the nodes and stops at the first write that fails. mode,
  // gauge_type and notes_option are cast to one byte, so they have to lie in 0 to 255.
  return WritePropertyU32(r.doc, r.body, "play_id", t.play_id) > 0 &&
         WritePropertyU16(r.doc, r.body, "track_no", t.track_no) > 0 && u32s(r.doc, r.body, kNames, values, 13) &&
         WritePropertyU8(r.doc, r.body, "mode", (uint8_t)t.mode) > 0 &&
         WritePropertyU8(r.doc, r.body, "gauge_type", (uint8_t)t.gauge_type) > 0 &&
         WritePropertyU8(r.doc, r.body, "notes_option", (uint8_t)t.notes_option) > 0 &&
         WritePropertyU16(r.doc, r.body, "online_num", t.online_num) > 0 &&
         WritePropertyU16(r.doc, r.body, "local_num", t.local_num) > 0;
}

bool write_drop_frames(const RequestDocument &r, uint16_t frames, uint16_t max, uint16_t count) {
  return WritePropertyU16(r.doc, r.body, "drop_frame", frames) > 0 &&
         WritePropertyU16(r.doc, r.body, "drop_frame_max", max) > 0 &&
         WritePropertyU16(r.doc, r.body, "drop_count", count) > 0;
}

bool write_just_checker(const RequestDocument &r, const TrackResultRecord &t) {
  static const char *const kNames[kJustCheckerValues] = {"before_3", "before_2", "before_1", "just",
                                                          "after_1", "after_2", "after_3"};
  property_node group = CreatePropertyChild(r.doc, r.body, "just_checker");
  // A null group skips the loop and is reported by the return below.
  for (int32_t i = 0; group && i < kJustCheckerValues; ++i)
    if (WritePropertyU16(r.doc, group, kNames[i], t.just_checker[i]) < 0) return false;
  return group != nullptr;
}

bool write_ovappli(const RequestDocument &r, const TrackResultRecord &t) {
  property_node g = CreatePropertyChild(r.doc, r.body, "ovappli");
  // Flags go out as booleans, with any nonzero value as true, so 1 and 2 give the same document.
  return g && WritePropertyBool(r.doc, g, "is_image_store", t.is_image_store != 0) > 0 &&
         str(r.doc, g, "player_name", bounded(t.player_name, sizeof t.player_name).c_str()) &&
         WritePropertyU16(r.doc, g, "appeal_id", t.appeal_id) > 0 &&
         WritePropertyS16(r.doc, g, "skill_level", t.skill_level) > 0 &&
         WritePropertyS16(r.doc, g, "skill_frame_type", t.skill_frame_type) > 0 &&
         WritePropertyS16(r.doc, g, "skill_name_id", t.skill_name_id) > 0 &&
         WritePropertyS32(r.doc, g, "aka_name_first", t.aka_name_first) > 0 &&
         WritePropertyS32(r.doc, g, "aka_name_intermidiate", t.aka_name_intermidiate) > 0 &&
         WritePropertyS32(r.doc, g, "aka_name_second", t.aka_name_second) > 0 &&
         WritePropertyU32(r.doc, g, "img_clear_type", t.img_clear_type) > 0 &&
         WritePropertyBool(r.doc, g, "is_saved", t.is_saved != 0) > 0 &&
         WritePropertyBool(r.doc, g, "is_extrack", t.is_extrack != 0) > 0 &&
         WritePropertyBool(r.doc, g, "is_omega", t.is_omega != 0) > 0 &&
         str(r.doc, g, "img_etc", bounded(t.img_etc, sizeof t.img_etc).c_str());
}

bool write_matching(const RequestDocument &r, const TrackResultRecord &t) {
  // Each entry becomes a sibling node of the same name under the body. None is skipped, so an
  // entry with an empty code is written too and the number of nodes stays fixed.
  for (const TrackMatchingEntry &entry : t.matching) {
    property_node g = CreatePropertyChild(r.doc, r.body, "matching");
    if (!g || !str(r.doc, g, "code", bounded(entry.code, sizeof entry.code).c_str()) ||
        WritePropertyU32(r.doc, g, "score", entry.score) < 0)
      return false;
  }
  return true;
}

bool build_save_music(const RequestDocument &r, const TrackResultRecord &t) {
  // Testing r.body first keeps the writers away from a document that could not be created.
  return r.body && write_ver(r) && write_refid_if_any(r) &&
         WritePropertyU32(r.doc, r.body, "player_id", standin::PlayerId()) > 0 && write_track_values(r, t) &&
         write_just_checker(r, t) && write_drop_frames(r, t.drop_frame, t.drop_frame_max, t.drop_count) &&
         str(r.doc, r.body, "etc", bounded(t.etc, sizeof t.etc).c_str()) &&
         WritePropertyS32(r.doc, r.body, "mix_id", t.mix_id) > 0 && write_ovappli(r, t) && write_matching(r, t);
}

bool build_play_end(const RequestDocument &r, const PlayEndRecord &p) {
  static const char *const kNames[] = {"print_card", "print_result", "blaster_num", "today_cnt",
                                       "play_chain", "week_play_cnt", "week_chain"};
  const uint32_t values[] = {p.print_card, p.print_result, p.blaster_num, p.today_cnt,
                             p.play_chain, p.week_play_cnt, p.week_chain};
  // start_type and mode are sent as signed bytes, so they have to lie in -128 to 127; track_num is
  // sent as a signed 16-bit value.
  return r.body && write_ver(r) && write_refid_if_any(r) &&
         WritePropertyU32(r.doc, r.body, "play_id", p.play_id) > 0 &&
         WritePropertyS8(r.doc, r.body, "start_type", (int8_t)p.start_type) > 0 &&
         WritePropertyS8(r.doc, r.body, "mode", (int8_t)p.mode) > 0 &&
         WritePropertyS16(r.doc, r.body, "track_num", (int16_t)p.track_num) > 0 &&
         WritePropertyS32(r.doc, r.body, "s_coin", p.s_coin) > 0 &&
         WritePropertyS32(r.doc, r.body, "s_tessum", p.s_tessum) > 0 && u32s(r.doc, r.body, kNames, values, 7) &&
         str(r.doc, r.body, "locid", "") && write_drop_frames(r, p.drop_frame, p.drop_frame_max, p.drop_count) &&
         str(r.doc, r.body, "etc", bounded(p.etc, sizeof p.etc).c_str());
}

bool write_course_track(const RequestDocument &r, int16_t index, const SkillCourseStageResult &s) {
  static const char *const kNames[] = {"sc", "ct", "gr", "cr", "nr", "er", "pr"};
  const uint32_t values[] = {(uint32_t)s.score, (uint32_t)s.clear_mark, (uint32_t)s.score_grade,
                             (uint32_t)s.critical, (uint32_t)s.near, (uint32_t)s.error,
                             (uint32_t)s.gauge_rate};
  property_node tr = CreatePropertyChild(r.doc, r.body, "tr");
  // The index is written from 0, so the first track has st 0.
  return tr && WritePropertyS16(r.doc, tr, "st", index) > 0 && u32s(r.doc, tr, kNames, values, 7);
}

bool build_save_course(const RequestDocument &r, const SkillCourseSaveRecord &c) {
  static const char *const kNames[] = {"cr", "nr", "er", "cm"};
  // The cm node is filled from the record's reserved field.
  const uint32_t values[] = {(uint32_t)c.critical, (uint32_t)c.near, (uint32_t)c.error, (uint32_t)c.reserved};
  // Joins failures with || where the other builders join successes with &&, so a new write here
  // has to test for failure. The course is tied to the player by player_id alone; no refid is
  // written.
  if (!r.body || !write_ver(r) || WritePropertyU32(r.doc, r.body, "player_id", standin::PlayerId()) < 0 ||
      WritePropertyU32(r.doc, r.body, "play_id", (uint32_t)c.play_id) < 0 ||
      WritePropertyS16(r.doc, r.body, "ssnid", (int16_t)c.season) < 0 ||
      WritePropertyS16(r.doc, r.body, "crsid", (int16_t)c.course_id) < 0 ||
      WritePropertyU32(r.doc, r.body, "sc", (uint32_t)c.total_score) < 0 ||
      WritePropertyS16(r.doc, r.body, "ct", (int16_t)c.clear_mark) < 0 ||
      WritePropertyS16(r.doc, r.body, "gr", (int16_t)c.score_grade) < 0 || !u32s(r.doc, r.body, kNames, values, 4) ||
      WritePropertyS16(r.doc, r.body, "ar", (int16_t)c.rate) < 0)
    return false;
  // Writes every stage slot in order without looking at whether it was played.
  for (int16_t i = 0; i < kSkillTracks; ++i)
    if (!write_course_track(r, i, c.stages[i])) return false;
  return true;
}

// The one place that adds to g_recorded. A build that stopped halfway leaves no entry, and its
// partial document goes away with the caller's RequestDocument.
bool keep_request(int32_t kind, const RequestDocument &r, bool built) {
  if (!built) return false;
  g_recorded.push_back({kind, r.Text()});
  return true;
}

}  // namespace

void standin::ClearRecordedRequests() { g_recorded.clear(); }

bool OvmServ::StartSaveMusic(const TrackResultRecord &track) {
  // Tested before a document is made, so a scripted failure records nothing.
  if (standin::IsScriptedFailure(kRequestSaveMusic)) return false;
  RequestDocument r("qn5_save_m");
  return keep_request(kRequestSaveMusic, r, build_save_music(r, track));
}

bool OvmServ::StartPlayEnd(const PlayEndRecord &play_end) {
  if (standin::IsScriptedFailure(kRequestPlayEnd)) return false;
  RequestDocument r("qn5_play_e");
  return keep_request(kRequestPlayEnd, r, build_play_end(r, play_end));
}

bool OvmServ::StartSaveCourse(const SkillCourseSaveRecord &course) {
  if (standin::IsScriptedFailure(kRequestSaveCourse)) return false;
  RequestDocument r("qn5_save_c");
  return keep_request(kRequestSaveCourse, r, build_save_course(r, course));
}

bool OvmServ::StartSaveFloorInfection(int32_t event_id, int32_t energy) {
  RequestDocument r("qn5_save_fi");
  bool built = r.body && write_ver(r) && str(r.doc, r.body, "refid", standin::PlayerRefid()) &&
               WritePropertyS32(r.doc, r.body, "id", event_id) > 0 &&
               WritePropertyS32(r.doc, r.body, "energy", energy) > 0;
  // The queue is asked only after the build succeeded, so a failed build does not occupy it. If
  // the queue refuses, the finished document is dropped and not recorded.
  if (!built || !standin::StartScripted(kRequestSaveFloorInfection)) return false;
  return keep_request(kRequestSaveFloorInfection, r, true);
}

int32_t OvmServ::GetSaveFloorInfectionState() { return standin::GetScriptedState(kRequestSaveFloorInfection); }

// Both pointers are written without a test, so neither may be null.
void OvmServ::GetSaveFloorInfectionResult(int32_t *result, int32_t *after) {
  *result = g_fi_result;
  *after = g_fi_after;
}

bool OvmServ::OnSaveFloorInfectionAnswer(property_node answer) {
  int8_t result = 0;
  int32_t after = 0;
  // Both values are read into locals first, so an answer lacking either one leaves the earlier
  // pair unchanged instead of mixing old and new.
  if (ReadPropertyS32(nullptr, answer, "after", &after) <= 0 ||
      ReadPropertyS8(nullptr, answer, "result", &result) <= 0)
    return false;
  g_fi_result = result;
  g_fi_after = after;
  return true;
}

bool OvmServ::StartLounge() {
  // This request carries no fields besides the version attribute.
  RequestDocument r("qn5_lounge");
  bool built = r.body && write_ver(r);
  if (!built || !standin::StartScripted(kRequestLounge)) return false;
  return keep_request(kRequestLounge, r, true);
}

int32_t OvmServ::GetLoungeState() { return standin::GetScriptedState(kRequestLounge); }

// Returns a reference to the shared result, so a later good answer changes what the holder sees.
const OvmServ::LoungeAnswer &OvmServ::GetLoungeResult() { return g_lounge; }

bool OvmServ::OnLoungeAnswer(property_node answer) {
  LoungeAnswer read;
  // The interval is required: without it the previous lounge result stays.
  if (ReadPropertyS32(nullptr, answer, "interval", &read.interval_seconds) <= 0) return false;
  // -1 means no limit, since counting down from it moves away from 0 and the loop then ends with
  // the last music_id node.
  int32_t count = -1;
  if (ReadPropertyS32(nullptr, answer, "count", &count) <= 0) count = -1;
  // With a count of 2 and three music_id nodes, the first two are visited. A node whose value
  // cannot be read still uses up one of the count but adds no id.
  for (property_node id = FindPropertyNode(answer, "music_id"); id && count != 0;
       id = NextSameNameNode(id), --count) {
    int32_t music_id = 0;
    if (ReadPropertyS32(nullptr, id, "/", &music_id) > 0) read.music_ids.push_back(music_id);
  }
  // Replaces the whole result, so ids from an earlier answer do not remain.
  g_lounge = read;
  return true;
}

bool OvmServ::OnSerialCodeAnswer(property_node answer) {
  if (CSerialCodeGameData *serial = GetSerialCodeGameData()) {
    serial->Reset();
    serial->ReadSerialCode(answer);
  }
  return true;
}

std::vector<OvmServ::RecordedRequest> OvmServ::TakeRecordedRequests() {
  std::vector<RecordedRequest> taken;
  // Swapping with an empty list hands the entries over and clears the record in one step, so a
  // second take returns only what was started in between.
  taken.swap(g_recorded);
  return taken;
}
