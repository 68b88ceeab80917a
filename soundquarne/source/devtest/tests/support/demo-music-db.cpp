/*
 * Makes the game data, then parses the generated demo database and hands it to the music info.
 */
#include "support/demo-music-db.h"

#include <cstdint>
#include <string>
#include <vector>

#include "gamedata-manager.h"
#include "gamedata-music-db.h"
#include "gamehelper-charts.h"
#include "kzm-property.h"
#include "music-demo.h"

namespace devtest_test {

bool CreateGameDataWithDemoMusics() {
  InstallGameHelperRules();
  CreateAllGameData();
  std::string db = music_db_demo();
  // The document is parsed into this 4 MiB buffer, so it is destroyed before the buffer goes.
  std::vector<uint64_t> memory(1u << 19);
  property doc =
      property_mem_read(db.data(), (uint32_t)db.size(), 0x17, memory.data(), (uint32_t)(memory.size() * 8));
  if (!doc) return false;
  const bool loaded = GetMusicInfo()->LoadMusicDbDocument(doc);
  property_destroy(doc);
  return loaded;
}

}  // namespace devtest_test
