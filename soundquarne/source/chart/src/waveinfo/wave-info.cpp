// The wave information table of one version: the usable source musics with
// their definitions. A source's "path" names its files below the wave
// folder ("<path>/<path>_<wave>.t8v"), so only a plain file name is taken:
// a source whose path is empty, holds a separator, ".." or a control byte
// is left out, and every file later opened for it stays in the folder.
#include <memory>
#include <string>

#include "chart-generator.h"
#include "gamedata-readers.h"
#include "kzm-log.h"
#include "waveinfo/waveinfo.h"

namespace {

constexpr uint32_t kSmallDocument = 1u << 20;
constexpr uint32_t kLargeDocument = 4u << 20;
constexpr uint32_t kSmallFlags = 0x17;
constexpr uint32_t kLargeFlags = 0x1017;

bool IsPlainName(const std::string &path) {
  if (path.empty() || path.find("..") != std::string::npos) return false;
  // Read as unsigned char so that bytes from 0x80 up, as in UTF-8 names, can't turn negative and
  // count as control bytes.
  for (unsigned char c : path)
    if (c == '/' || c == '\\' || c < 0x20 || c == 0x7f) return false;
  return true;
}

std::map<std::string, MusicDefinition> ReadDefinitions(property_node waveInfo) {
  std::map<std::string, MusicDefinition> definitions;
  property_node phrases = property_search(nullptr, waveInfo, "phrases");
  if (!phrases) return definitions;
  for (property_node child = property_node_traversal(phrases, PROP_TRAVERSE_CHILD); child;
       child = property_node_traversal(child, PROP_TRAVERSE_NEXT)) {
    MusicDefinition definition = ParseMusicDefinitionNode(child);
    // Copied out first, because moving a definition clears its name. A name met twice keeps the
    // later definition.
    std::string name = definition.name;
    definitions[name] = std::move(definition);
  }
  return definitions;
}

WaveInfo ReadMusic(property_node music, const std::map<std::string, MusicDefinition> &definitions) {
  WaveInfo info;
  info.musicId = 0;
  info.tempo = 0.0f;
  ReadPropertyS32(nullptr, music, "meta/music_id", &info.musicId);
  ReadPropertyFloat(nullptr, music, "meta/bpm", &info.tempo);
  info.path = ReadNodeText(music, "meta/path", "");
  info.key = ReadNodeText(music, "meta/key", "");
  info.name = ReadNodeText(music, "name", "");
  uint32_t limited = 0;
  ReadPropertyU32(nullptr, music, "meta/limited", &limited);
  info.availabilityClass = GetWaveAvailabilityClass(limited);
  // The music's name must equal a definition's name exactly; otherwise the "dummy" definition is
  // used, and without one the definition stays as constructed. It is copied, since several musics
  // can share one.
  auto found = definitions.find(info.name);
  if (found == definitions.end()) found = definitions.find("dummy");
  if (found != definitions.end()) info.definition = found->second;
  return info;
}

}  // namespace

// Adds to the table without clearing it: an id already there is overwritten, and a document
// without wave_info changes nothing.
void ReadWaveInfoDocument(WaveInfoTable *table, property doc) {
  property_node waveInfo = property_search(doc, nullptr, "wave_info");
  if (!waveInfo) return;
  // Read before the musics, because ReadMusic looks up each one's definition here.
  std::map<std::string, MusicDefinition> definitions = ReadDefinitions(waveInfo);
  for (property_node music = property_search(nullptr, waveInfo, "mdb/music"); music;
       music = property_node_traversal(music, PROP_TRAVERSE_NEXT_SAME)) {
    WaveInfo info = ReadMusic(music, definitions);
    if (!IsPlainName(info.path)) {
      log_warning("autoDj", "wave info: music %d refused, its path is not a plain name",
                  info.musicId);
      continue;
    }
    (*table)[info.musicId] = std::move(info);
  }
}

bool LoadWaveInfo(WaveInfoTable *table, uint32_t version) {
  // A version number outside the known range gives "none", so the load then tries
  // wave_info_none.xml.
  std::string path =
      std::string(kWaveInfoFolder) + "wave_info_" + GetWaveInfoVersionName(version) + ".xml";
  // The 64-bit elements give the buffer 8-byte alignment; the size is in bytes, hence the division
  // by 8. The buffer is freed on return, after property_destroy.
  std::unique_ptr<uint64_t[]> buffer(new uint64_t[kSmallDocument / 8]);
  property doc = property_file_read(path.c_str(), kSmallFlags, buffer.get(), kSmallDocument);
  if (!doc) {
    // A failed first read, whatever its cause, is tried once more with 4 MiB instead of 1 MiB.
    buffer.reset(new uint64_t[kLargeDocument / 8]);
    doc = property_file_read(path.c_str(), kLargeFlags, buffer.get(), kLargeDocument);
  }
  if (!doc) return false;
  ReadWaveInfoDocument(table, doc);
  property_destroy(doc);
  return true;
}

// Returns a copy, default-constructed for an unknown id, so the result doesn't depend on the table
// staying unchanged.
WaveInfo GetWaveInfo(const WaveInfoTable &table, int32_t musicId) {
  auto found = table.find(musicId);
  return found == table.end() ? WaveInfo() : found->second;
}
