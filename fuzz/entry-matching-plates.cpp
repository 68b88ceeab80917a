// Outside bytes as the peers' matching entries (a slot, a name of up to 16
// bytes, a skill level, a skill name id and a skill-analyzer value) given
// to the matching panel's plates and drawn at every age of their reveal:
// a plate's name stays terminated within its field, every letter shown is
// the name's own or a pool glyph, and every glyph has a sprite name.
#include <cstring>

#include "entry-matching.h"
#include "fuzz-game-data.h"
#include "fuzz-support.h"

namespace {

const char kPool[] = "AQWPBUZENALIDF9V2SZGLPQJXRXSAGNINWQERMXW";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static bool booted = (fuzz_boot_game_data(), true);
  (void)booted;
  static CMatchingComponent panel;
  static bool created = (panel.Create(45), true);
  (void)created;
  while (size >= 4) {
    const int32_t slot = static_cast<int8_t>(data[0]) % 6;
    const int32_t level = static_cast<int8_t>(data[1]), nameId = static_cast<int8_t>(data[2]);
    const int32_t analyzer = data[3] % 5 - 1;
    data += 4, size -= 4;
    char name[17] = {};
    const size_t length = size < 16 ? size : 16;
    std::memcpy(name, data, length);
    data += length, size -= length;
    const bool taken = panel.SetSlot(slot, name, level, nameId, analyzer);
    check(taken == (slot >= 0 && slot < kMatchingSlots));
    if (!taken) continue;
    const char *kept = panel.GetName(slot);
    check(std::memchr(kept, 0, kMatchingNameBytes) != nullptr);
    for (int32_t age = 0; age < 40; ++age)
      for (int32_t letter = 0; letter < kMatchingLetters; ++letter) {
        const MatchingLetter shown = GetMatchingLetter(kept, letter, age, slot);
        if (!shown.shown) continue;
        check(shown.scrambled ? std::strchr(kPool, shown.glyph) != nullptr : shown.glyph == kept[letter]);
        check(GetMatchingGlyphSprite(shown.glyph)[0] != '\0');
        check(shown.scale > 0 && shown.scale <= 1);
      }
    panel.Draw();
  }
  return 0;
}
