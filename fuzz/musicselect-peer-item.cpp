// Bytes as received selection items, six bytes each: the position the
// peer links vouched for, then the item. Each is taken as the music
// select takes it (only a partner at position 1 or 2 counts) and applied
// as the select state (not following a partner) and the option state
// (following one) apply it, at and before time-up, over musics with open,
// closed and missing charts. A choice that leads on is always a chart of
// the database that can be played here.
#include "fuzz-game-data.h"
#include "fuzz-support.h"
#include "gamehelper-charts.h"
#include "musicselect-peer-selection.h"
#include "recv-data.h"

namespace {

constexpr size_t kRecordBytes = 1 + kMusicSelectItemBytes;

void add_musics() {
  CMusicInfoGameData *db = GetMusicInfo();
  db->Reset();
  for (int32_t id : {4, 5, 6, 1259}) {
    MusicInfoData r;
    InitMusicInfoData(&r);
    r.music_id = id;
    r.inf_ver = 4;
    for (int32_t d = 0; d < kDifficultyCount; ++d) {
      r.level[d] = (id + d) % 3 ? d * 3 + 1 : -1;
      r.limited[d] = r.level[d] >= 0 && (id * (d + 1)) % 4 ? 3 : 0;
    }
    db->AddMusic(r);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static bool booted = (InstallGameHelperRules(), fuzz_boot_game_data(), true);
  (void)booted;
  add_musics();
  GetMusicRecordGameData()->Reset();
  GetMusicRecordGameData()->UpdateAllStatusWords();
  CRecvDataManager store;
  for (; size >= kRecordBytes; data += kRecordBytes, size -= kRecordBytes)
    store.Push(kMusicSelectItemType, data + 1, data[0]);
  PeerMemberTest partners = [](int32_t position) { return position == 1 || position == 2; };
  for (int32_t n = 0; HasPeerSelection(store); ++n) {
    std::optional<MusicSelectItem> item = TakePeerSelection(&store, partners);
    if (!item) break;
    PeerOutcome outcome = ApplyPeerSelection(*item, static_cast<int16_t>(n % 3), n % 2 == 0, n % 4 >= 2);
    if (outcome.next == PeerNext::kNone) continue;
    check(outcome.peerFlag);
    check(outcome.selection.music_id == item->musicId);
    check(FindMusicInfo(outcome.selection.music_id) != nullptr);
    check(IsMusicDifficultyPlayableById(outcome.selection.music_id, outcome.selection.difficulty));
  }
  check(!HasPeerSelection(store));
  return 0;
}
