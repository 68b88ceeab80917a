// Bytes as a music database and a music-record answer (two documents: the
// first two bytes give the database's length), read through the store's
// readers; then, under every sort order, every folder of the grid is
// opened with cursor moves, group jumps and difficulty steps. Afterwards
// the cursor is on an entry or none, every entry sits on the grid and
// every music entry names a chart of the database.
#include <vector>

#include "fuzz-game-data.h"
#include "fuzz-support.h"
#include "gamehelper-charts.h"
#include "musicselect-list.h"

namespace {

void boot() {
  InstallGameHelperRules();
  fuzz_boot_game_data();
}

void read_database(const uint8_t *data, size_t size) {
  CMusicInfoGameData *db = GetMusicInfo();
  db->Reset();
  std::vector<uint64_t> memory(1u << 17);
  if (property doc = fuzz_read_document(data, size, &memory)) {
    db->LoadMusicDbDocument(doc);
    property_destroy(doc);
  }
}

void read_records(const uint8_t *data, size_t size) {
  CMusicRecordGameData *records = GetMusicRecordGameData();
  records->Reset();
  std::vector<uint64_t> memory(1u << 17);
  if (property doc = fuzz_read_document(data, size, &memory)) {
    if (property_node top = fuzz_top_node(doc)) records->ReadResponse(top);
    property_destroy(doc);
  }
  records->UpdateAllStatusWords();
}

void check_list(const CMusicList &list) {
  const auto &entries = list.GetEntries();
  check(list.GetCursorIndex() >= -1 && list.GetCursorIndex() < (int32_t)entries.size());
  for (const auto &e : entries) {
    check(e.column >= 0 && e.column < CMusicList::kColumns);
    check(e.row >= 0 && e.row < list.GetRowCount());
    if (e.kind == MusicSelect::kPanelMusic)
      check(FindMusicInfo(e.selection.music_id) && e.selection.difficulty >= 0 &&
            e.selection.difficulty < kDifficultyCount);
  }
  for (int32_t slot = 0; slot < 15; ++slot) list.GetSlotParameter(slot);
  list.GetBreadcrumb();
}

void browse(CMusicList *list) {
  list->MoveCursor(1, false, false);
  list->MoveCursor(-2, false, false);
  list->MoveCursor(1, true, false);
  list->MoveCursor(-1, true, false);
  list->ChangeDifficulty(1);
  list->ChangeDifficulty(-2);
  for (int32_t frame = 0; frame < 3; ++frame) list->Update();
  check_list(*list);
}

// Opens the folder entry at index (and, for a group, each child), browses
// inside and closes it again.
void open_entry(CMusicList *list, int32_t index, int32_t depth) {
  int32_t steps = index - list->GetCursorIndex();
  if (steps) list->MoveCursor(steps, false, false);
  size_t depth_before = list->GetOpenPath().size();
  if (!list->DecideFolder()) return;
  list->RebuildEntries();
  browse(list);
  if (depth == 0) {
    int32_t count = (int32_t)list->GetEntries().size();
    for (int32_t i = 0; i < count && i < (int32_t)list->GetEntries().size(); ++i)
      if (list->GetEntries()[i].kind == MusicSelect::kPanelFolder &&
          list->GetEntries()[i].folder.type == 1)
        open_entry(list, i, 1);
  }
  while (list->GetOpenPath().size() > depth_before && list->CloseFolder()) list->RebuildEntries();
  list->RebuildEntries();
  check_list(*list);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static bool booted = (boot(), true);
  (void)booted;
  if (size < 2) return 0;
  size_t split = 2 + ((size_t)data[0] << 8 | data[1]);
  if (split > size) split = size;
  read_database(data + 2, split - 2);
  read_records(data + split, size - split);
  for (int32_t sort = 0; sort < kSortOrderCount; ++sort) {
    CMusicList list;
    list.Setup(0, sort, false);
    list.Open(sort);
    for (int32_t frame = 0; frame < 3; ++frame) list.Update();
    check_list(list);
    int32_t top = (int32_t)list.GetEntries().size();
    for (int32_t i = 0; i < top && i < (int32_t)list.GetEntries().size(); ++i) open_entry(&list, i, 0);
  }
  return 0;
}
