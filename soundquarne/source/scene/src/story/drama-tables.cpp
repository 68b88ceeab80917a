// The drama tables: the speakers and backgrounds of the drama packages and
// the sound names of the scripts. Lookups compare the whole key exactly.
#include "scene-story.h"

namespace {

// Row 0 is the empty speaker; the first ten share the common speaker package.
const DramaCharacterRow kDramaCharacterTable[47] = {
    {"", "", "ver03/drama_chara01.ifs", ""},
    {"navi", "navi", "ver03/drama_chara01.ifs", "Navi"},
    {"left", "left", "ver03/drama_chara01.ifs", "Left"},
    {"right", "right", "ver03/drama_chara01.ifs", "Right"},
    {"chara04", "chara04", "ver03/drama_chara01.ifs", "Speaker 04"},
    {"chara05", "chara05", "ver03/drama_chara01.ifs", "Speaker 05"},
    {"chara06", "chara06", "ver03/drama_chara01.ifs", "Speaker 06"},
    {"chara07", "chara07", "ver03/drama_chara01.ifs", "Speaker 07"},
    {"chara08", "chara08", "ver03/drama_chara01.ifs", "Speaker 08"},
    {"chara09", "chara09", "ver03/drama_chara01.ifs", "Speaker 09"},
    {"chara10", "chara10", "ver03/drama_chara01.ifs", "Speaker 10"},
    {"chara11", "chara11", "ver03/drama_chara11.ifs", "Speaker 11"},
    {"chara12", "chara12", "ver03/drama_chara12.ifs", "Speaker 12"},
    {"chara13", "chara13", "ver03/drama_chara13.ifs", "Speaker 13"},
    {"chara14", "chara14", "ver03/drama_chara14.ifs", "Speaker 14"},
    {"chara15", "chara15", "ver03/drama_chara15.ifs", "Speaker 15"},
    {"chara16", "chara16", "ver03/drama_chara16.ifs", "Speaker 16"},
    {"chara17", "chara17", "ver03/drama_chara17.ifs", "Speaker 17"},
    {"chara18", "chara18", "ver03/drama_chara18.ifs", "Speaker 18"},
    {"chara19", "chara19", "ver03/drama_chara19.ifs", "Speaker 19"},
    {"chara20", "chara20", "ver03/drama_chara20.ifs", "Speaker 20"},
    {"chara21", "chara21", "ver03/drama_chara21.ifs", "Speaker 21"},
    {"chara22", "chara22", "ver03/drama_chara22.ifs", "Speaker 22"},
    {"chara23", "chara23", "ver03/drama_chara23.ifs", "Speaker 23"},
    {"chara24", "chara24", "ver03/drama_chara24.ifs", "Speaker 24"},
    {"chara25", "chara25", "ver03/drama_chara25.ifs", "Speaker 25"},
    {"chara26", "chara26", "ver03/drama_chara26.ifs", "Speaker 26"},
    {"chara27", "chara27", "ver03/drama_chara27.ifs", "Speaker 27"},
    {"chara28", "chara28", "ver03/drama_chara28.ifs", "Speaker 28"},
    {"chara29", "chara29", "ver03/drama_chara29.ifs", "Speaker 29"},
    {"chara30", "chara30", "ver03/drama_chara30.ifs", "Speaker 30"},
    {"chara31", "chara31", "ver03/drama_chara31.ifs", "Speaker 31"},
    {"chara32", "chara32", "ver03/drama_chara32.ifs", "Speaker 32"},
    {"chara33", "chara33", "ver03/drama_chara33.ifs", "Speaker 33"},
    {"chara34", "chara34", "ver03/drama_chara34.ifs", "Speaker 34"},
    {"chara35", "chara35", "ver03/drama_chara35.ifs", "Speaker 35"},
    {"chara36", "chara36", "ver03/drama_chara36.ifs", "Speaker 36"},
    {"chara37", "chara37", "ver03/drama_chara37.ifs", "Speaker 37"},
    {"chara38", "chara38", "ver03/drama_chara38.ifs", "Speaker 38"},
    {"chara39", "chara39", "ver03/drama_chara39.ifs", "Speaker 39"},
    {"chara40", "chara40", "ver03/drama_chara40.ifs", "Speaker 40"},
    {"chara41", "chara41", "ver03/drama_chara41.ifs", "Speaker 41"},
    {"chara42", "chara42", "ver03/drama_chara42.ifs", "Speaker 42"},
    {"chara43", "chara43", "ver03/drama_chara43.ifs", "Speaker 43"},
    {"chara44", "chara44", "ver03/drama_chara44.ifs", "Speaker 44"},
    {"chara45", "chara45", "ver03/drama_chara45.ifs", "Speaker 45"},
    {"chara46", "chara46", "ver03/drama_chara46.ifs", "Speaker 46"},
};

// Row 0 is the empty background of the common package; the attach flag
// says the movie goes into the clip "bg", else it names its texture.
const DramaBackgroundRow kDramaBackgroundTable[94] = {
    {"", "", "ver03/drama.ifs", false},
    {"bg01", "bg01", "ver03/drama.ifs", false},
    {"bg02", "bg02", "ver03/drama.ifs", false},
    {"bg03", "bg03", "ver03/drama.ifs", true},
    {"bg04", "bg04", "ver03/drama.ifs", false},
    {"bg05", "bg05", "ver03/drama.ifs", false},
    {"bg06", "bg06", "ver03/drama.ifs", false},
    {"bg07", "bg07", "ver03/drama.ifs", true},
    {"bg08", "bg08", "ver03/drama.ifs", false},
    {"bg09", "bg09", "ver03/drama.ifs", false},
    {"bg10", "bg10", "ver03/drama.ifs", false},
    {"bg11", "bg11", "ver03/drama.ifs", false},
    {"bg12", "bg12", "ver03/drama.ifs", false},
    {"bg13", "bg13", "ver03/drama.ifs", true},
    {"bg14", "bg14", "ver03/drama.ifs", false},
    {"bg15", "bg15", "ver03/drama.ifs", false},
    {"bg16", "bg16", "ver03/drama.ifs", false},
    {"bg17", "bg17", "ver03/drama.ifs", false},
    {"bg18", "bg18", "ver03/drama_bg_01.ifs", false},
    {"bg19", "bg19", "ver03/drama_bg_01.ifs", false},
    {"bg20", "bg20", "ver03/drama_bg_01.ifs", true},
    {"bg21", "bg21", "ver03/drama_bg_01.ifs", false},
    {"bg22", "bg22", "ver03/drama_bg_02.ifs", false},
    {"bg23", "bg23", "ver03/drama_bg_02.ifs", false},
    {"bg24", "bg24", "ver03/drama_bg_02.ifs", false},
    {"bg25", "bg25", "ver03/drama_bg_02.ifs", false},
    {"bg26", "bg26", "ver03/drama_bg_03.ifs", false},
    {"bg27", "bg27", "ver03/drama_bg_03.ifs", false},
    {"bg28", "bg28", "ver03/drama_bg_03.ifs", false},
    {"bg29", "bg29", "ver03/drama_bg_03.ifs", false},
    {"bg30", "bg30", "ver03/drama_bg_04.ifs", true},
    {"bg31", "bg31", "ver03/drama_bg_04.ifs", false},
    {"bg32", "bg32", "ver03/drama_bg_04.ifs", false},
    {"bg33", "bg33", "ver03/drama_bg_04.ifs", false},
    {"bg34", "bg34", "ver03/drama_bg_05.ifs", false},
    {"bg35", "bg35", "ver03/drama_bg_05.ifs", false},
    {"bg36", "bg36", "ver03/drama_bg_05.ifs", false},
    {"bg37", "bg37", "ver03/drama_bg_05.ifs", false},
    {"bg38", "bg38", "ver03/drama_bg_06.ifs", false},
    {"bg39", "bg39", "ver03/drama_bg_06.ifs", false},
    {"bg40", "bg40", "ver03/drama_bg_06.ifs", true},
    {"bg41", "bg41", "ver03/drama_bg_06.ifs", false},
    {"bg42", "bg42", "ver03/drama_bg_07.ifs", false},
    {"bg43", "bg43", "ver03/drama_bg_07.ifs", false},
    {"bg44", "bg44", "ver03/drama_bg_07.ifs", false},
    {"bg45", "bg45", "ver03/drama_bg_07.ifs", false},
    {"bg46", "bg46", "ver03/drama_bg_08.ifs", false},
    {"bg47", "bg47", "ver03/drama_bg_08.ifs", false},
    {"bg48", "bg48", "ver03/drama_bg_08.ifs", false},
    {"bg49", "bg49", "ver03/drama_bg_08.ifs", false},
    {"bg50", "bg50", "ver03/drama_bg_09.ifs", true},
    {"bg51", "bg51", "ver03/drama_bg_09.ifs", false},
    {"bg52", "bg52", "ver03/drama_bg_09.ifs", false},
    {"bg53", "bg53", "ver03/drama_bg_09.ifs", false},
    {"bg54", "bg54", "ver03/drama_bg_10.ifs", false},
    {"bg55", "bg55", "ver03/drama_bg_10.ifs", false},
    {"bg56", "bg56", "ver03/drama_bg_10.ifs", false},
    {"bg57", "bg57", "ver03/drama_bg_10.ifs", false},
    {"bg58", "bg58", "ver03/drama_bg_11.ifs", false},
    {"bg59", "bg59", "ver03/drama_bg_11.ifs", false},
    {"bg60", "bg60", "ver03/drama_bg_11.ifs", true},
    {"bg61", "bg61", "ver03/drama_bg_11.ifs", false},
    {"bg62", "bg62", "ver03/drama_bg_12.ifs", false},
    {"bg63", "bg63", "ver03/drama_bg_12.ifs", false},
    {"bg64", "bg64", "ver03/drama_bg_12.ifs", false},
    {"bg65", "bg65", "ver03/drama_bg_12.ifs", false},
    {"bg66", "bg66", "ver03/drama_bg_13.ifs", false},
    {"bg67", "bg67", "ver03/drama_bg_13.ifs", false},
    {"bg68", "bg68", "ver03/drama_bg_13.ifs", false},
    {"bg69", "bg69", "ver03/drama_bg_13.ifs", false},
    {"bg70", "bg70", "ver03/drama_bg_14wa.ifs", true},
    {"bg71", "bg71", "ver03/drama_bg_14wa.ifs", false},
    {"bg72", "bg72", "ver03/drama_bg_14wa.ifs", false},
    {"bg73", "bg73", "ver03/drama_bg_14wa.ifs", false},
    {"bg74", "bg74", "ver03/drama_bg_15.ifs", false},
    {"bg75", "bg75", "ver03/drama_bg_15.ifs", false},
    {"bg76", "bg76", "ver03/drama_bg_15.ifs", false},
    {"bg77", "bg77", "ver03/drama_bg_15.ifs", false},
    {"bg78", "bg78", "ver03/drama_bg_16.ifs", false},
    {"bg79", "bg79", "ver03/drama_bg_16.ifs", false},
    {"bg80", "bg80", "ver03/drama_bg_16.ifs", true},
    {"bg81", "bg81", "ver03/drama_bg_16.ifs", false},
    {"bg82", "bg82", "ver03/drama_bg_17.ifs", false},
    {"bg83", "bg83", "ver03/drama_bg_17.ifs", false},
    {"bg84", "bg84", "ver03/drama_bg_17.ifs", false},
    {"bg85", "bg85", "ver03/drama_bg_17.ifs", false},
    {"bg86", "bg86", "ver03/drama_bg_18.ifs", false},
    {"bg87", "bg87", "ver03/drama_bg_18.ifs", false},
    {"bg88", "bg88", "ver03/drama_bg_18.ifs", false},
    {"bg89", "bg89", "ver03/drama_bg_18.ifs", false},
    {"bg90", "bg18_night", "ver03/drama_bg_19.ifs", false},
    {"bg91", "bg19_night", "ver03/drama_bg_19.ifs", false},
    {"bg92", "bg20_night", "ver03/drama_bg_19.ifs", false},
    {"bg93", "bg21_night", "ver03/drama_bg_19.ifs", false},
};

// One script sound name and the voice it stands for. Sound in the story commands looks the name up
// here and plays or fades the voice in the system bank (3), so the number only has meaning
// together with that bank.
struct DramaSoundRow {
  // The script has to spell this name in full. "s610_story_bgm" does not find "s610_story_bgm01",
  // and a different letter case misses too.
  const char *name;
  // Must not be negative: FindDramaSound answers -1 for an unknown name, and Sound tests for a
  // value below zero. A row holding a negative voice would be treated as if it were not there.
  int32_t voice;
};

// The array takes its size from its rows and the lookup walks it with a range loop, so a new sound
// needs one new row and no count to change. Names are unique here, but voices need not be: two of
// the names lead to voice 162.
const DramaSoundRow kDramaSoundTable[] = {
    {"s262_normal_type01", 105}, {"s200_virtical_se", 80},   {"s289_stamp_02", 127},
    {"s610_story_bgm01", 164},   {"s611_story_bgm02", 165},  {"s601_story_warning", 162},
    {"xx03_music_select_ver02", 162},
};

}  // namespace

// Finds a speaker by key and always returns a row, never a failure. The key "left" gives row 2,
// while "none", an unknown key or an empty key gives row 0 with its empty movie and name. Callers
// that must tell a real speaker from this fallback pass index and test it for 0; the others may
// leave index null. The reference points into the constant table, so it stays valid and may be
// kept.
const DramaCharacterRow &FindDramaCharacter(std::string_view key, int32_t *index) {
  // Zero does two jobs: it means "nothing found yet" to the loop below, and it is the row returned
  // when nothing matches.
  int32_t found = 0;
  // Starts at 1 because row 0 is the fallback and needs no comparison. The test on found ends the
  // loop at the first match, so of two rows with the same key the earlier one would win. The bound
  // repeats the size of the table and has to change with it: with a 48th row and the old bound,
  // the new speaker would never be found.
  for (int32_t i = 1; i < 47 && found == 0; ++i)
    if (key == kDramaCharacterTable[i].key) found = i;
  // Written on a miss as well, as 0, so the caller's variable does not keep an older value.
  if (index) *index = found;
  // found is either 0 or an index the loop has reached, so it lies in 0..46 and needs no further
  // check.
  return kDramaCharacterTable[found];
}

// Finds a background by key, with row 0 as the answer to an empty or unknown key. Callers must
// take movie and package from the row instead of building them from the key: "bg90" yields the
// movie "bg18_night" from ver03/drama_bg_19.ifs. There is no index output, so a miss shows only in
// the row's empty key.
const DramaBackgroundRow &FindDramaBackground(std::string_view key) {
  // The range loop follows the table's size by itself. Rows with an empty key are passed over, so
  // row 0 is reached only through the fallback below.
  for (const DramaBackgroundRow &row : kDramaBackgroundTable)
    if (row.key[0] != '\0' && key == row.key) return row;
  // A misspelt key such as "bg3" for "bg03" ends here too. The caller then gets an empty movie
  // name, the common package and a false attach flag, which PutBackground turns into setting an
  // empty texture name.
  return kDramaBackgroundTable[0];
}

// Every row is compared; the last match holds.
int32_t FindDramaSound(std::string_view name) {
  // Stays -1 when no row matches. Zero could not serve as the miss value, since it would be a
  // possible voice index.
  int32_t voice = -1;
  // There is no early exit, so for a repeated name the later row would count, the opposite of the
  // two lookups above. With the present unique names the order of the rows makes no difference.
  for (const DramaSoundRow &row : kDramaSoundTable)
    if (name == row.name) voice = row.voice;
  // For "s289_stamp_02" this is 127; for an empty name it is -1, because no row has an empty name.
  return voice;
}
