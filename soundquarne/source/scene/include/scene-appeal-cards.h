// The appeal-card select's rules over the card list and the player's
// items: which owned cards a folder of the narrow-down holds and in which
// order they are listed, how the cursor moves over the pages of 15, the
// fades of a page change and of the selection frame, and the narrow-down's
// folders with their counts and wheels. No drawing; main thread only.
#ifndef SCENE_APPEAL_CARDS_H
#define SCENE_APPEAL_CARDS_H

#include <cstdint>
#include <vector>

#include "gamehelper-appeal.h"

constexpr int32_t kAppealCardsPerPage = 15;
constexpr int32_t kAppealCardListReserve = 2048;

// The sub-folders of the narrow-down, which are the card list's filters.
enum AppealCardFilter : int32_t {
  kAppealFilterAll = 0,
  kAppealFilterGenreA = 1,
  kAppealFilterGenreB = 2,
  kAppealFilterSeriesFirst = 3,
  kAppealFilterSeriesLast = 7,
  kAppealFilterFavorite = 8,
  kAppealFilterRecent = 9,
};
// The kinds of folder: all, category, series, favourites, recently used.
enum AppealFolderKind : int32_t {
  kAppealFolderAll = 0,
  kAppealFolderCategory = 1,
  kAppealFolderSeries = 2,
  kAppealFolderFavorite = 3,
  kAppealFolderRecent = 4,
};

// The player may show the card: the list holds it and the item is owned
// (a pending cloud item counts when allowed).
bool IsAppealCardOwned(int32_t id, bool allowPending);
bool IsAppealCardInFilter(const AppealCardInfo &card, int32_t filter);
// The owned cards of the filter by sort number, then id; card 4001 alone
// for "all" when the player owns none.
std::vector<const AppealCardInfo *> BuildAppealCardList(int32_t filter);
// The player's card, or 4001 for one without a record or not owned.
int32_t ResolvePlayerAppealCard(int32_t id);
// The card's place in the list; -1 when it is not there.
int32_t FindAppealCardIndex(const std::vector<const AppealCardInfo *> &list, int32_t id);

enum AppealCursorDirection : int32_t { kAppealCursorLeft, kAppealCursorUp, kAppealCursorRight, kAppealCursorDown };
struct AppealCursorMove {
  int32_t cursor;
  bool moved, pageChanged;
  bool scrollJumps;  // the scroll position takes `scroll` at once
  float scroll;
};
// One step of the cursor over `count` cards (-1: no cursor yet).
AppealCursorMove MoveAppealCardCursor(int32_t cursor, int32_t count, int32_t direction, int32_t amount);
// The page's cards in percent, n frames after a page change.
int32_t GetAppealCardFade(int32_t framesSincePageChange);
// The selection frame's alpha for the scroll position.
float GetAppealCardFrameFade(float scroll);
// "_pageb_" tens and units of the current page, "_pages_" those of the
// page count.
void GetAppealCardPageDigits(int32_t pageCount, int32_t currentPage, int32_t digits[4]);

// One folder of the narrow-down with its sub-folders and their counts.
struct AppealCardFolder {
  int32_t kind = 0;
  int32_t total = 0;
  std::vector<int32_t> subFolders, counts;
  int32_t current = 0;
};
// The offered folders (all, category, series, recently used), the one
// holding `filter` current; its index into *currentFolder.
std::vector<AppealCardFolder> BuildAppealCardFolders(int32_t filter, int32_t *currentFolder);
// The owned cards per folder and sub-folder; favourites are not offered.
void CountAppealCardFolders(std::vector<AppealCardFolder> *folders);
int32_t GetAppealFolderKindOfFilter(int32_t filter);
// The name a sub-folder's plate and the folder title show.
const char *GetAppealSubFolderName(int32_t filter);
// The name a folder's plate shows.
const char *GetAppealFolderName(int32_t kind);
// Position plus step over count positions, wrapping.
int32_t WrapAppealFolderPosition(int32_t position, int32_t step, int32_t count);

#endif
