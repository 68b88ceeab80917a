// Bytes as three answers (a music-record, a rival and a high-score
// answer; two length bytes before each of the first two) read through the
// store's readers over a fixed dozen musics; then the grid is rebuilt in
// every sort order with its panels refreshed, and the information panel
// shows the chart under the cursor and steps its difficulty and barrier.
// Afterwards every panel sits on the grid, the cursor is on a panel or
// none, and the panel's marks are inside their tables.
#include <cstdio>
#include <vector>

#include "fuzz-game-data.h"
#include "fuzz-support.h"
#include "gamehelper-charts.h"
#include "musicselect-list.h"
#include "musicselect-music-info.h"

namespace {

constexpr int32_t kMusics = 12;

void add_musics() {
  CMusicInfoGameData *db = GetMusicInfo();
  db->Reset();
  for (int32_t id = 0; id < kMusics; ++id) {
    MusicInfoData r;
    InitMusicInfoData(&r);
    r.music_id = id;
    r.version = id % 4;
    r.inf_ver = 4;
    r.genre = 1 << (id % 7);
    r.distribution_date = 20150101 + (uint32_t)id * 100;
    snprintf(r.title_yomigana, sizeof r.title_yomigana, "%c", (char)(0xB1 + id));
    snprintf(r.artist_yomigana, sizeof r.artist_yomigana, "%c", (char)(0xC0 + id));
    for (int32_t d = 0; d < kDifficultyCount; ++d) {
      r.level[d] = d < 3 || id % 2 ? id + d : -1;
      r.limited[d] = r.level[d] >= 0 ? 3 : 0;
    }
    db->AddMusic(r);
  }
}

void boot() {
  InstallGameHelperRules();
  fuzz_boot_game_data();
}

void check_list(const CMusicList &list) {
  const auto &panels = list.GetEntries();
  check(list.GetCursorIndex() >= -1 && list.GetCursorIndex() < (int32_t)panels.size());
  for (const auto &p : panels) {
    check(p.column >= 0 && p.column < CMusicList::kColumns);
    check(p.row >= 0 && p.row < list.GetRowCount());
  }
}

void show_info(const MusicSelection &selection) {
  MusicSelectComponent::CMusicInfo info;
  info.Setup({});
  info.SetMusic(selection, true);
  const MusicInfoContent &c = info.GetContent();
  check(c.medal >= 0 && c.medal <= 5 && c.grade >= 0 && c.grade <= 10);
  check(c.selectedSlot >= 0 && c.selectedSlot < kMusicInfoSlots);
  info.ChangeDifficulty(1);
  info.ChangeBarrierLevel(1);
  check(info.GetBarrierLevel() >= 1 && info.GetBarrierLevel() <= 8);
  info.Update();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static bool booted = (boot(), true);
  (void)booted;
  add_musics();
  GetMusicRecordGameData()->Reset();
  GetRivalGameData()->Reset();
  GetMusicHiscoreGameData()->Reset();
  fuzz_read_next_answer(&data, &size, false,
                        [](property_node top) { GetMusicRecordGameData()->ReadResponse(top); });
  GetMusicRecordGameData()->UpdateAllStatusWords();
  fuzz_read_next_answer(&data, &size, false, [](property_node top) { GetRivalGameData()->ReadRivals(top); });
  fuzz_read_next_answer(&data, &size, true,
                        [](property_node top) { GetMusicHiscoreGameData()->ReadHiscoreAnswer(top); });
  for (int32_t sort = 0; sort < kSortOrderCount; ++sort) {
    CMusicList list;
    list.Setup(0, sort, true);
    list.Open(sort);
    for (int32_t frame = 0; frame < 3; ++frame) list.Update();
    list.RefreshPanels();
    check_list(list);
    show_info(list.GetRememberedSelection());
  }
  return 0;
}
