// The music and appeal-card bonus entries: extend entries of type 3 whose
// first number is 4 (music) or 6 (appeal cards), listing ids in their
// fourth text.
#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "gamedata-manager.h"
#include "gamehelper-bonus.h"
#include "gamehelper-cabinet.h"

namespace {

// Finds the bonus entries that apply to one music or one appeal card. collect_bonus_entries
// filters the extend data by kind and id and sorts the hits, get_bonus_entry translates the one at
// an index, and the public functions only fix the kind. Nothing is kept between calls: each one
// scans again, so an index stays meaningful only while the extend data is unchanged. Callers walk
// from index 0 until they get false.
constexpr int32_t kMusicBonusKind = 4, kAppealBonusKind = 6, kFolderIndexMax = 81;

// How often the id is listed, and how often with a "-" right after it.
struct Listing {
  int32_t count = 0, marked = 0;
};

// Each run of digits is one id and other characters only separate. For id 12, the list
// "12,34-,12-" gives count 2 and marked 1.
Listing find_bonus_listing(const char *list, int32_t id) {
  Listing listing;
  for (const char *p = list; *p;) {
    // The cast matters: isdigit is undefined for a negative char, which bytes above 127 can be.
    if (!std::isdigit((unsigned char)*p)) {
      ++p;
      continue;
    }
    int64_t value = 0;
    // Digits stop being added once the value passes INT32_MAX, but they are still consumed. An
    // overlong number thus can't overflow the 64 bits, ends above every int32 id and matches none.
    for (; std::isdigit((unsigned char)*p); ++p)
      if (value <= INT32_MAX) value = value * 10 + (*p - '0');
    if (value == id) {
      ++listing.count;
      // p now stands just past the digits, at worst on the final zero, so this look ahead stays
      // inside the text.
      listing.marked += *p == '-';
    }
  }
  return listing;
}

// The considered entries of the kind that list the id, by id ascending;
// *excluded is true when every listing of the id is marked.
int32_t collect_bonus_entries(int32_t kind, int32_t id, const ExtendData **out, bool *excluded) {
  CExtendGameData *extend = GetExtendGameData();
  int32_t considered = 0;
  const ExtendData *candidates[kExtendEntries];
  const ExtendData *last_bang = nullptr;
  // Without extend data the loop doesn't run and nothing is found; the second bound keeps the
  // candidates inside their array.
  for (int32_t i = 0; extend && i < extend->GetCount(3) && i < kExtendEntries; ++i) {
    const ExtendData *entry = extend->GetEntry(3, i);
    if (entry->paramNum[0] != kind) continue;
    candidates[considered++] = entry;
    if (kind == kMusicBonusKind && entry->paramStr[0][0] == '!') last_bang = entry;
  }
  // The last music entry marked "!" replaces the other candidates before the id is looked up. A
  // music that it doesn't list therefore gets no entry, even if another entry lists it.
  if (last_bang) {
    candidates[0] = last_bang;
    considered = 1;
  }
  int32_t found = 0;
  *excluded = true;
  for (int32_t i = 0; i < considered; ++i) {
    Listing listing = find_bonus_listing(candidates[i]->paramStr[3], id);
    if (listing.count == 0) continue;
    *excluded = *excluded && listing.marked == listing.count;
    out[found++] = candidates[i];
  }
  // Being stable, the sort keeps the extend order for equal ids, so an index means the same entry
  // on each call.
  std::stable_sort(out, out + found,
                   [](const ExtendData *a, const ExtendData *b) { return a->extendId < b->extendId; });
  return found;
}

bool get_bonus_entry(int32_t kind, int32_t id, int32_t index, ExtendBonusEntry *out) {
  const ExtendData *entries[kExtendEntries];
  bool excluded = true;
  int32_t found = collect_bonus_entries(kind, id, entries, &excluded);
  // Out is written only on success.
  if (index < 0 || index >= found || !out) return false;
  const ExtendData *e = entries[index];
  out->number = e->paramNum[1];
  out->value = e->paramNum[2];
  out->mode = e->paramNum[3];
  // Only the pointer is taken, so the caption lives as long as the extend entry's text.
  out->caption = IsSoftRegionJ() ? e->paramStr[1] : e->paramStr[2];
  int32_t folder = e->paramNum[4] - 1;
  // The entry counts folders from 1: 82 becomes 81, while 0 and anything above 82 become -1, no
  // folder.
  out->folderIndex = kind == kMusicBonusKind && folder >= -1 && folder <= kFolderIndexMax ? folder : -1;
  // The same number that is a folder for music is a weight for appeal cards; it is passed on
  // unchecked, and add_appeal_bonus interprets 0 and negatives.
  out->weight = kind == kAppealBonusKind ? e->paramNum[4] : 0;
  out->excluded = kind == kMusicBonusKind && excluded;
  return true;
}

int32_t count_bonus_entries(int32_t kind, int32_t id) {
  ExtendBonusEntry entry;
  int32_t count = 0;
  while (get_bonus_entry(kind, id, count, &entry)) ++count;
  return count;
}

}  // namespace

int32_t CountMusicBonusEntries(int32_t music_id) { return count_bonus_entries(kMusicBonusKind, music_id); }

bool GetMusicBonusEntry(int32_t music_id, int32_t index, ExtendBonusEntry *out) {
  return get_bonus_entry(kMusicBonusKind, music_id, index, out);
}

int32_t CountAppealBonusEntries(int32_t appeal_card_id) {
  return count_bonus_entries(kAppealBonusKind, appeal_card_id);
}

bool GetAppealBonusEntry(int32_t appeal_card_id, int32_t index, ExtendBonusEntry *out) {
  return get_bonus_entry(kAppealBonusKind, appeal_card_id, index, out);
}
