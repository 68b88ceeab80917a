// The one-line JSON text of the generation parameters.
#include "genmusic-params.h"
#include "kzm-log.h"
#include "nanojson.h"

namespace {

const char kParamsModule[] = "APU";

// The version goes out as its name, not its number; ReadVersioned turns it back with the matching
// lookup.
JsonValue VersionedObject(const std::string &version, const std::string &params) {
  JsonObject object;
  object["params"] = JsonValue_FromString(params);
  object["ver"] = JsonValue_FromString(version);
  return JsonValue_FromObject(object);
}

// A member of the wrong kind is treated like a missing one. The results are used as references, so
// the parsed root has to outlive them.
const JsonValue &MemberOfKind(const JsonValue &object, const char *name, JsonKind kind) {
  const JsonValue &member = JsonValue_Member(object, name);
  return JsonValue_Kind(member) == kind ? member : JsonValue_Undefined();
}

const std::string &StringMember(const JsonValue &object, const char *name) {
  // Static because the function returns a reference, which must stay valid after the call.
  static const std::string kEmpty;
  const JsonValue &member = MemberOfKind(object, name, kJsonString);
  return JsonValue_IsString(member) ? member.string : kEmpty;
}

// Nothing is converted: a grade written as the text "3" gives the fallback, not 3.
int32_t IntegerMember(const JsonValue &object, const char *name, int32_t otherwise) {
  const JsonValue &member = MemberOfKind(object, name, kJsonInteger);
  return JsonValue_IsInteger(member) ? (int32_t)member.integer : otherwise;
}

// The caller passes the lookup for its own version names, since gene and qeldj are numbered by
// different functions.
VersionedParams ReadVersioned(const JsonValue &root, const char *name,
                              uint32_t (*number)(const std::string &)) {
  const JsonValue &object = MemberOfKind(root, name, kJsonObject);
  VersionedParams out;
  const JsonValue &ver = MemberOfKind(object, "ver", kJsonString);
  // The 0 has to be assigned: a fresh VersionedParams holds version 1, so a missing version would
  // otherwise read as a real one.
  out.ver = JsonValue_IsString(ver) ? (int32_t)number(ver.string) : 0;
  out.params = StringMember(object, "params");
  return out;
}

}  // namespace

AutomationParams::AutomationParams(AutomationParams &&other) noexcept
    : musics(std::move(other.musics)), gene(std::move(other.gene)), qeldj(std::move(other.qeldj)),
      dbVer(other.dbVer) {
  // The language promises only that a moved-from string is valid, not that it is empty, hence the
  // explicit clears. The version numbers are copied and stay in the source.
  other.musics.clear();
  other.gene.params.clear();
  other.qeldj.params.clear();
}

AutomationParams &AutomationParams::operator=(AutomationParams &&other) noexcept {
  // Without this test, moving a record onto itself would run into the clears below and lose its
  // musics and texts.
  if (this == &other) return *this;
  musics = std::move(other.musics);
  gene = std::move(other.gene);
  qeldj = std::move(other.qeldj);
  dbVer = other.dbVer;
  other.musics.clear();
  other.gene.params.clear();
  other.qeldj.params.clear();
  return *this;
}

// The order of the musics counts: the same two parts swapped make a different record. The
// parameter texts count as well, and Build rewrites the one in qeldj.
bool operator==(const AutomationParams &a, const AutomationParams &b) {
  if (a.musics.size() != b.musics.size()) return false;
  for (size_t i = 0; i < a.musics.size(); ++i)
    if (a.musics[i].musicId != b.musics[i].musicId || a.musics[i].grade != b.musics[i].grade)
      return false;
  return a.gene.ver == b.gene.ver && a.gene.params == b.gene.params && a.qeldj.ver == b.qeldj.ver &&
         a.qeldj.params == b.qeldj.params && a.dbVer == b.dbVer;
}

void AutomationMix_Destroy(AutomationMix *mix) {
  // Afterwards the record holds versions 1 and 1 and dbVer 8, not zeros. Null is accepted.
  if (mix) *mix = AutomationMix();
}

std::string AutomationParamsToText(const AutomationParams &params) {
  JsonArray musics;
  // An array keeps the order of the parts, which equality and GetMixSourceLevel's index depend on.
  for (const SourcePart &part : params.musics) {
    JsonObject music;
    music["grade"] = JsonValue_FromInt32(part.grade);
    music["id"] = JsonValue_FromInt32(part.musicId);
    musics.push_back(JsonValue_FromObject(music));
  }
  JsonObject root;
  root["dbVer"] = JsonValue_FromString(GetWaveInfoVersionName((uint32_t)params.dbVer));
  root["gene"] = VersionedObject(AutoDj::GetTrackGeneratorVersionString((uint32_t)params.gene.ver),
                                 params.gene.params);
  root["musics"] = JsonValue_FromArray(musics);
  root["qeldj"] = VersionedObject(QelDj::GetVersionString((uint32_t)params.qeldj.ver),
                                  params.qeldj.params);
  std::string text = JsonValue_Write(JsonValue_FromObject(root), true, false, 0);
  // Strictly less leaves room for the terminator: 1023 bytes fit, 1024 do not.
  if (text.size() < kMixTextFieldBytes) return text;
  // Cut to the field it would be broken JSON; the caller saves nothing.
  log_warning(kParamsModule, "mix parameter text of %u bytes does not fit the save field",
              (unsigned)text.size());
  return std::string();
}

AutomationParams AutomationParamsFromText(const std::string &text) {
  // Has to live until the return, because the members read below are references.
  JsonValue root = JsonParse_String(text);
  AutomationParams params;
  params.musics.clear();
  const JsonValue &musics = MemberOfKind(root, "musics", kJsonArray);
  // An element without an id or grade still adds an entry, {-1, 6}, so later parts keep their
  // index.
  for (const JsonValue &music : JsonValue_GetArray(musics))
    params.musics.push_back({IntegerMember(music, "id", -1), IntegerMember(music, "grade", 6)});
  params.gene = ReadVersioned(root, "gene", AutoDj::GetTrackGeneratorVersionNumber);
  params.qeldj = ReadVersioned(root, "qeldj", QelDj::GetVersionNumber);
  const JsonValue &db = MemberOfKind(root, "dbVer", kJsonString);
  // Version 0 loads no wave information in the registry, so its list of usable musics is empty and
  // validation refuses such a record if it names any music.
  params.dbVer = JsonValue_IsString(db) ? (int32_t)GetWaveInfoVersionNumber(db.string) : 0;
  return params;
}
