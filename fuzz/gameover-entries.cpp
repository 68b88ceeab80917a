// Game-over entries from outside through the store's extend reader, then
// the entry choice and the reading of the chosen setting text, and every
// entry's setting read on its own: every name of the setup stays
// terminated inside its field, every picture name stays inside the
// game-over folder, and nothing reads or writes memory it does not own.
#include <cstring>
#include <string>
#include <vector>

#include "fuzz-game-data.h"
#include "fuzz-support.h"
#include "game-over-setup.h"
#include "gamedata-manager.h"
#include "gamehelper-notices.h"

namespace {

void check_setup(const GameOverSetup &setup) {
  for (const char(&movie)[kGameOverNameBytes] : setup.movies) check(memchr(movie, '\0', sizeof movie) != nullptr);
  check(memchr(setup.basePackage, '\0', sizeof setup.basePackage) != nullptr);
  check(memchr(setup.baseMovie, '\0', sizeof setup.baseMovie) != nullptr);
  for (const GameOverCharacter &character : setup.characters) {
    check(memchr(character.picture, '\0', sizeof character.picture) != nullptr);
    check(memchr(character.spare, '\0', sizeof character.spare) != nullptr);
    check(memchr(character.balloon, '\0', sizeof character.balloon) != nullptr);
    check(IsGameOverPictureName(character.picture));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static bool booted = (fuzz_boot_game_data(), true);
  (void)booted;
  static std::vector<uint64_t> memory((1u << 20) / 8);
  property prop = fuzz_read_document(data, size, &memory);
  if (!prop) return 0;
  CExtendGameData *extend = GetExtendGameData();
  extend->Reset();
  if (property_node top = fuzz_top_node(prop)) extend->ReadExtend(top);
  GameOverSetup setup;
  ChooseGameOverSetup(&setup);
  check_setup(setup);
  GameOverNoticeEntry entry;
  for (int32_t i = 0; i < kGameOverEntries && GetGameOverNoticeEntry(i, &entry); ++i) {
    InitGameOverSetup(&setup);
    ParseGameOverSetting(entry.param_str_5, &setup);
    check_setup(setup);
  }
  // The same bytes as a setting text of their own.
  std::string text(reinterpret_cast<const char *>(data), size);
  InitGameOverSetup(&setup);
  ParseGameOverSetting(text.c_str(), &setup);
  check_setup(setup);
  property_destroy(prop);
  return 0;
}
