// Outside bytes for the appeal-card select: a card file, a common answer
// with its appeal cards and a player answer with the items, each but the
// last behind two length bytes. Every filter's list holds only owned cards
// in sort order, the narrow-down's counts agree with the lists, and the
// cursor stays inside the list whatever it is asked.
#include <vector>

#include "fuzz-game-data.h"
#include "fuzz-support.h"
#include "gamedata-appeal-card.h"
#include "gamedata-player-items.h"
#include "gamedata-player-params.h"
#include "scene-appeal-cards.h"

namespace {

void check_list(int32_t filter, const std::vector<const AppealCardInfo *> &list) {
  for (size_t at = 0; at < list.size(); ++at) {
    const AppealCardInfo *card = list[at];
    check(card != nullptr);
    if (!(filter == kAppealFilterAll && list.size() == 1 && card->card_id == kNoAppealCard)) {
      check(IsAppealCardOwned(card->card_id, true));
      check(IsAppealCardInFilter(*card, filter));
    }
    if (at > 0) {
      const AppealCardInfo *before = list[at - 1];
      check(before->sort_no < card->sort_no || (before->sort_no == card->sort_no && before->card_id <= card->card_id));
    }
  }
}

void check_cursor(int32_t count) {
  for (int32_t direction = kAppealCursorLeft; direction <= kAppealCursorDown; ++direction)
    for (int32_t cursor : {-1, 0, count / 2, count - 1})
      for (int32_t amount : {1, 3}) {
        if (cursor >= count) continue;  // no cursor stands on an empty list
        const AppealCursorMove move = MoveAppealCardCursor(cursor, count, direction, amount);
        check(move.cursor == -1 || (move.cursor >= 0 && move.cursor < count));
      }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static bool booted = (fuzz_boot_game_data(), true);
  (void)booted;
  CAppealCardInfoGameData *cards = GetAppealCardInfoGameData();
  cards->Reset();
  GetPlayerItemGameData()->Reset();
  GetPlayerParamGameData()->Reset();
  if (size >= 2) {
    size_t length = static_cast<size_t>(data[0]) << 8 | data[1];
    data += 2;
    size -= 2;
    if (length > size) length = size;
    std::vector<uint64_t> memory(1u << 17);
    if (property doc = fuzz_read_document(data, length, &memory)) {
      cards->ReadAppealCardDocument(doc);
      property_destroy(doc);
    }
    data += length;
    size -= length;
  }
  fuzz_read_next_answer(&data, &size, false, [&](property_node top) { cards->ReadAppealCardAnswer(top); });
  GetPlayerItemGameData()->Initialize();
  fuzz_read_next_answer(&data, &size, true, [](property_node top) {
    GetPlayerItemGameData()->ReadResponse(top);
    GetPlayerParamGameData()->ReadResponse(top);
  });
  int32_t current = -1;
  std::vector<AppealCardFolder> folders = BuildAppealCardFolders(kAppealFilterAll, &current);
  CountAppealCardFolders(&folders);
  for (const AppealCardFolder &folder : folders)
    for (size_t sub = 0; sub < folder.subFolders.size(); ++sub) {
      const std::vector<const AppealCardInfo *> list = BuildAppealCardList(folder.subFolders[sub]);
      check_list(folder.subFolders[sub], list);
      const bool fallback = folder.subFolders[sub] == kAppealFilterAll && folder.counts[sub] == 0;
      check(static_cast<int32_t>(list.size()) == folder.counts[sub] || (fallback && list.size() <= 1));
      check_cursor(static_cast<int32_t>(list.size()));
    }
  check_list(kAppealFilterFavorite, BuildAppealCardList(kAppealFilterFavorite));
  return 0;
}
