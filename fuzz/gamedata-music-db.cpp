// Any bytes as the music file "/data/others/music_db.xml", loaded as the
// object table loads it; then every record is asked everything: lookups by
// id and index agree, every field lies in its repaired range, the path
// builders stay under "/data/music" and the prices and queries take
// whatever the record holds.
#include <stdlib.h>
#include <sys/stat.h>

#include <cstring>
#include <fstream>
#include <string>

#include "fuzz-support.h"
#include "gamedata-manager.h"
#include "kzm-boot.h"
#include "kzm-vfs.h"

namespace {

std::string g_music_file;

void quiet(const void *, uint32_t, void *) {}

void boot() {
  // The core's threads outlive static destructors: the heap is never freed.
  static uint64_t *heap = new uint64_t[(32u << 20) / 8];
  kzm_boot_mini(nullptr, heap, (int32_t)(32u << 20), nullptr, quiet, nullptr);
  char folder[] = "/tmp/fuzz-music-db-XXXXXX";
  check(mkdtemp(folder) != nullptr);
  std::string others = std::string(folder) + "/others";
  check(mkdir(others.c_str(), 0755) == 0);
  g_music_file = others + "/music_db.xml";
  check(kzm_fs_mount("/data", folder, "fs", "posix=1") > 0);
  CreateAllGameData();
}

void check_path(const char *path) {
  check(path != nullptr && std::strlen(path) < 256);
  if (!*path) return;
  check(std::strncmp(path, "/data/music/", 12) == 0);
  check(std::strstr(path, "..") == nullptr && std::strchr(path + 12, '\\') == nullptr);
}

void ask_record(const MusicInfoData *r) {
  check(r->music_id == -1 || r->music_id == kMusicIdExempt ||
        (r->music_id >= 0 && r->music_id < kMusicIdCount));
  check(r->version >= 0 && r->version < 5);
  check((r->level[3] == -1) == (r->inf_ver == -1));
  check(r->tag_count >= 0 && r->tag_count <= 8);
  check(std::memchr(r->ascii, 0, sizeof r->ascii) && std::memchr(r->label, 0, sizeof r->label));
  check(std::memchr(r->title_escaped, 0, sizeof r->title_escaped) != nullptr);
  for (int32_t d = -1; d <= kDifficultyCount; ++d) {
    int32_t price = r->GetPrice(d), automatic = r->GetAutoPrice(d);
    check(price >= -1 && price <= 9999 && automatic >= -1 && automatic <= 9999);
    check(r->GetLimited(d) >= 0 && r->GetLimited(d) <= 3);
    check(r->GetDifficultyKind(d) >= 0 && r->GetDifficultyKind(d) <= 7);
    r->GetLevelNumber(d);
    r->GetVersion(d);
    r->IsJacketPrintable(d);
    check(r->GetIllustrator(d) && r->GetEffectedBy(d) && r->GetTitleName(d) && r->GetArtistName(d));
    check_path(GetChartFilePath(r, d));
    check_path(GetSoundFilePath(r, d));
    check_path(GetPreviewSoundFilePath(r, d));
  }
  r->IsGenre(-1);
  r->GetGenreLayerName(0);
  r->IsNewMusic();
  r->GetDemoPriority();
  check(r->GetBackground() >= 0 && r->GetBackground() < 82);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static bool booted = (boot(), true);
  (void)booted;
  {
    std::ofstream out(g_music_file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(data), (std::streamsize)size);
  }
  CMusicInfoGameData *db = GetMusicInfo();
  db->Initialize();
  for (int32_t i = 0; i < db->GetMusicCount(); ++i) {
    const MusicInfoData *r = db->GetMusicByIndex(i);
    check(r != nullptr);
    const MusicInfoData *by_id = db->FindMusic(r->music_id);
    check(by_id != nullptr && by_id->music_id == r->music_id);
    check(db->IndexOfMusic(r->music_id) <= i);
    ask_record(r);
  }
  check(db->GetMusicByIndex(db->GetMusicCount()) == nullptr);
  return 0;
}
