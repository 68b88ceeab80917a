// The title parts file: "akaname_parts" with one "part" per id. A later
// element of a repeated id wins, for its flag and its text.
#include "gamedata-akaname.h"
#include "gamedata-property-file.h"
#include "kzm-log.h"
#include "kzm-vfs.h"
#include "music/music-fields.h"
#include "store/store-file.h"

const char kAkaNamePartsPath[] = "/data/others/akaname_parts.xml";

namespace {

const char kAkaNameModule[] = "CAkaNameGameData::UpdateFromXmlFile";

bool parts_file_opens(const char *path) {
  int32_t fd = kzm_fs_open(path, kOpenRead, kFileMode);
  if (fd <= 0) {
    log_warning("property", "cannot open '%s'", path);
    return false;
  }
  kzm_fs_close(fd);
  return true;
}

}  // namespace

bool CAkaNameGameData::UpdateFromXmlFile() {
  log_misc(kAkaNameModule, "reading %s...", kAkaNamePartsPath);
  if (!parts_file_opens(kAkaNamePartsPath)) return false;
  CKzmProperty file(kAkaNamePartsPath, kAkaNamePartsReadFlags, 0);
  if (!file.GetTree()) return false;
  UpdateFromDocument(file.GetTree());
  return true;
}

void CAkaNameGameData::UpdateFromDocument(property doc) {
  for (property_node part = property_search(doc, nullptr, "/akaname_parts/part"); part;
       part = NextSameNameNode(part)) {
    uint32_t id = 0;
    if (property_get_attribute_u32(nullptr, part, "id@", &id) < 0) continue;
    char word[256];
    music_fields::ReadRawText(part, "word", word, sizeof word);
    uint8_t owned = 0;
    music_fields::ReadU8(part, "default", &owned);
    defaults_[(int32_t)id] = owned != 0;
    AddPartText((int32_t)id, word);
    log_misc(kAkaNameModule, "load %d=%s", (int)id, word);
  }
  log_misc(kAkaNameModule, "loaded.");
}
