// The appeal-card list, its cursor and fades, and the narrow-down's folders.
#include <algorithm>

#include "scene-appeal-cards.h"

namespace {

// Decides which owned cards a filter lists, where the cursor lands in that list, how strongly
// cards and frame are drawn, and how the filters group into folders. The functions keep no state
// of their own: the caller holds list, cursor and scroll and passes them in. IsAppealCardInFilter
// is the one membership test, shared by the list and the folder counts, so the two agree on what a
// filter holds.
constexpr float kAppealPageJump = 0.49f;

}  // namespace

bool IsAppealCardInFilter(const AppealCardInfo &card, int32_t filter) {
  if (filter == kAppealFilterAll) return true;
  // Genre is a bit set, so a card with both bits, genre 3, belongs to both genre filters.
  if (filter == kAppealFilterGenreA) return (card.genre & 1) != 0;
  if (filter == kAppealFilterGenreB) return (card.genre & 2) != 0;
  if (filter >= kAppealFilterSeriesFirst && filter <= kAppealFilterSeriesLast)
    return card.GetSeries() == filter - kAppealFilterSeriesFirst;
  if (filter == kAppealFilterFavorite) return IsFavoriteAppealCard(card.card_id);
  if (filter == kAppealFilterRecent) return IsRecentAppealCard(card.card_id);
  return false;
}

namespace {

// Every owned card once; the lists sort them and the counts do not care
// for their order.
template <class Visit>
void ForEachOwnedAppealCard(Visit visit) {
  for (const AppealCardInfo *card : ListAvailableAppealCards(true))
    if (card->card_id != 0) visit(*card);
}

}  // namespace

bool IsAppealCardOwned(int32_t id, bool allowPending) {
  return HasAppealCardInfo(id) && IsAppealCardAvailable(id, allowPending);
}

// The list points at the card infos and does not copy them. Filters other than the whole list may
// come back empty, so callers must cope with a size of 0.
std::vector<const AppealCardInfo *> BuildAppealCardList(int32_t filter) {
  std::vector<const AppealCardInfo *> list;
  list.reserve(kAppealCardListReserve);
  ForEachOwnedAppealCard([&](const AppealCardInfo &card) {
    if (IsAppealCardInFilter(card, filter)) list.push_back(&card);
  });
  if (filter == kAppealFilterAll && list.empty())
    if (const AppealCardInfo *fallback = FindAppealCardInfo(kNoAppealCard)) list.push_back(fallback);
  std::stable_sort(list.begin(), list.end(), [](const AppealCardInfo *a, const AppealCardInfo *b) {
    // The card id breaks ties in sort_no, which makes the order independent of the order the cards
    // were visited in.
    return a->sort_no != b->sort_no ? a->sort_no < b->sort_no : a->card_id < b->card_id;
  });
  return list;
}

int32_t ResolvePlayerAppealCard(int32_t id) { return IsAppealCardOwned(id, false) ? id : kNoAppealCard; }

int32_t FindAppealCardIndex(const std::vector<const AppealCardInfo *> &list, int32_t id) {
  for (size_t index = 0; index < list.size(); ++index)
    if (list[index]->card_id == id) return static_cast<int32_t>(index);
  return -1;
}

// A cursor below 0 means no card is selected. From there a right move of one or more lands on card
// 0, whatever the amount, and other moves do nothing. With a single page, or no selection, up and
// down act as left and right.
AppealCursorMove MoveAppealCardCursor(int32_t cursor, int32_t count, int32_t direction, int32_t amount) {
  AppealCursorMove move = {cursor, false, false, false, 0.0f};
  if (count <= kAppealCardsPerPage || cursor < 0) {
    if (direction == kAppealCursorUp) direction = kAppealCursorLeft;
    if (direction == kAppealCursorDown) direction = kAppealCursorRight;
  }
  if (cursor < 0) {
    if (direction == kAppealCursorRight && amount >= 1 && count > 0) move.cursor = 0;
    move.moved = move.cursor != cursor;
    return move;
  }
  int32_t next = cursor;
  if (direction == kAppealCursorLeft) next -= amount;
  if (direction == kAppealCursorRight) next += amount;
  if (direction == kAppealCursorUp) next -= kAppealCardsPerPage * amount;
  if (direction == kAppealCursorDown) next += kAppealCardsPerPage * amount;
  // The inner max keeps the upper bound at 0 for an empty list, since std::clamp needs its low
  // bound not above its high one.
  next = std::clamp(next, 0, std::max(count - 1, 0));
  move.cursor = next;
  move.moved = next != cursor;
  move.pageChanged = next / kAppealCardsPerPage != cursor / kAppealCardsPerPage;
  if (move.pageChanged && (direction == kAppealCursorUp || direction == kAppealCursorDown)) {
    move.scrollJumps = true;
    // Starts the scroll just short of the new card, on the side the move came from: down to card
    // 12 starts at 11.51, up to card 2 at 2.49. Both still round to the new card, so the new page
    // shows at once.
    move.scroll = static_cast<float>(next) + (next < cursor ? kAppealPageJump : -kAppealPageJump);
  }
  return move;
}

// Drops from 100 to 44 over n = 0 to 4, restarts at 30 for n = 5, climbs to 93 at n = 14 and is
// 100 from 15 on. A negative n would give more than 100.
int32_t GetAppealCardFade(int32_t n) {
  if (n < 5) return 100 - 14 * n;
  if (n <= 14) return 30 + 7 * (n - 5);
  return 100;
}

// Full on the five places of a row, fading out between the last place and the next row's first.
// Scroll 4.1 gives u = 0.8, square 0.64, ramp 0.55 and a result of about 0.3; 9.1 wraps to the
// same.
float GetAppealCardFrameFade(float scroll) {
  if (scroll <= -0.5f) return 0.0f;
  float t = scroll;
  while (t >= 4.5f) t -= 5.0f;
  if (t >= 0.0f && t <= 4.0f) return 1.0f;
  const float u = t < 0.0f ? 2.0f * (t + 0.5f) : 1.0f - 2.0f * (t - 4.0f);
  const float square = u * u;
  // Needed before the ramp: a square below 0.2 makes the ramp negative, and squaring that would
  // bring the frame back faintly.
  if (square <= 0.2f) return 0.0f;
  const float ramp = (square - 0.2f) / 0.8f;
  return ramp * ramp;
}

// Two digits for the page counted from 1, then two for the page count: page index 2 of 12 gives 0,
// 3, 1, 2. No pages gives four zeros.
void GetAppealCardPageDigits(int32_t pageCount, int32_t currentPage, int32_t digits[4]) {
  const int32_t shown = pageCount == 0 ? 0 : currentPage + 1;
  digits[0] = shown / 10 % 10;
  digits[1] = shown % 10;
  digits[2] = pageCount / 10 % 10;
  digits[3] = pageCount % 10;
}

int32_t GetAppealFolderKindOfFilter(int32_t filter) {
  if (filter == kAppealFilterAll) return kAppealFolderAll;
  if (filter == kAppealFilterGenreA || filter == kAppealFilterGenreB) return kAppealFolderCategory;
  if (filter >= kAppealFilterSeriesFirst && filter <= kAppealFilterSeriesLast) return kAppealFolderSeries;
  if (filter == kAppealFilterFavorite) return kAppealFolderFavorite;
  return kAppealFolderRecent;
}

std::vector<AppealCardFolder> BuildAppealCardFolders(int32_t filter, int32_t *currentFolder) {
  std::vector<AppealCardFolder> folders;
  *currentFolder = 0;
  for (int32_t kind : {kAppealFolderAll, kAppealFolderCategory, kAppealFolderSeries, kAppealFolderRecent}) {
    AppealCardFolder folder;
    folder.kind = kind;
    // Walks the filter values as one unbroken range, so a new filter must lie between the two ends
    // and be given its kind above.
    for (int32_t sub = kAppealFilterAll; sub <= kAppealFilterRecent; ++sub)
      if (GetAppealFolderKindOfFilter(sub) == kind) folder.subFolders.push_back(sub);
    folder.counts.assign(folder.subFolders.size(), 0);
    const auto found = std::find(folder.subFolders.begin(), folder.subFolders.end(), filter);
    if (found != folder.subFolders.end()) {
      folder.current = static_cast<int32_t>(found - folder.subFolders.begin());
      *currentFolder = static_cast<int32_t>(folders.size());
    }
    folders.push_back(std::move(folder));
  }
  return folders;
}

// The total adds up the sub-folder counts, so a card of both genres adds 2 to the category
// folder's total.
void CountAppealCardFolders(std::vector<AppealCardFolder> *folders) {
  for (AppealCardFolder &folder : *folders) {
    folder.total = 0;
    std::fill(folder.counts.begin(), folder.counts.end(), 0);
  }
  ForEachOwnedAppealCard([&](const AppealCardInfo &card) {
    for (AppealCardFolder &folder : *folders)
      for (size_t sub = 0; sub < folder.subFolders.size(); ++sub)
        if (IsAppealCardInFilter(card, folder.subFolders[sub])) {
          ++folder.total;
          ++folder.counts[sub];
        }
  });
}

int32_t WrapAppealFolderPosition(int32_t position, int32_t step, int32_t count) {
  if (count <= 0) return 0;
  // In C++ the remainder of a negative number is negative, hence the second step: position 0, step
  // -1, count 4 gives -1, then 3.
  return ((position + step) % count + count) % count;
}
