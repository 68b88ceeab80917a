// The player's title: three title parts kept in parameter list (6, 0), and
// the unlocked title parts as bits of lists (7, k) for the part ids
// k * 1000 .. k * 1000 + 999. The texts come from the title parts object.
#ifndef GAMEDATA_TITLE_NAMES_H
#define GAMEDATA_TITLE_NAMES_H

#include <cstdint>
#include <string>
#include <vector>

// The player's three parts; any output may be null. A value of 0 or below
// reads as 10001 for the first part and 0 for the others.
void AkaName_GetPlayerParts(int32_t *a, int32_t *b, int32_t *c);
void AkaName_GetPlayerPartsOut(int32_t *a, int32_t *b, int32_t *c);
bool AkaName_IsUnlocked(int32_t part_id);
void AkaName_SetUnlocked(int32_t part_id);
// The texts of parts a, b and c run together.
void AkaName_ComposeText(std::string *out, int32_t a, int32_t b, int32_t c);
void AkaName_ComposePlayerText(std::string *out);
// The parts file again, then the service's title texts of the extension
// entries of type 15.
void AkaName_Reload();

// A title the player wins by an achievement condition: its unlock part id
// (part id + 100000 is what gets unlocked) and its three texts.
struct AkaNameUnlockEntry {
  int32_t part_id;
  const char *texts[3];
  int32_t condition_kind;
  int32_t condition_args[4];
};

// The achievements' condition test (kind, four arguments), installed by
// the game helpers; null restores the answer that nothing is met.
void SetAchievementConditionTest(bool (*test)(int32_t kind, const int32_t *args));
// The built-in titles whose unlock part is still locked and whose condition
// holds, appended to *out (may be null); with unlock set, each one's unlock
// part and the parts holding its texts are unlocked. The built-in list has
// one entry, whose condition never holds.
void AkaName_UnlockByConditions(bool unlock, std::vector<AkaNameUnlockEntry> *out);
// A debug page: one line per title AkaName_UnlockByConditions would list.
void AkaName_DumpTest(std::string *out);

#endif
