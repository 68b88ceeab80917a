// The sort order table. Every predicate compares one key at a time and
// falls through to the next on equal keys; the title order is the last
// step of every other. Numeric keys compare as signed differences, so
// each predicate is a strict weak order as long as the data does not
// change while a list is sorted.
#include "app-reading.h"
#include "gamedata-manager.h"
#include "gamedata-records.h"
#include "gamehelper-charts.h"
#include "gamehelper-player.h"
#include "musicselect-sort.h"

namespace {

// What the predicates read of one chart; a missing music reads empty
// readings, level -1 and kind 0, a missing record a chart never played.
struct ChartKeys {
  const MusicInfoData *music;
  int32_t difficulty;
  int32_t clear_mark = 0, grade = 0;
  uint32_t score = 0;

  // Without with_record the three record fields stay 0, no record is looked up and source plays no
  // part. A chart that has no record ends up with the same zeroes, so it ties on these keys with a
  // record holding zeroes.
  ChartKeys(const MusicSelection &s, int32_t source, bool with_record)
      : music(FindMusicInfo(s.music_id)), difficulty(s.difficulty) {
    if (!with_record) return;
    const MusicRecordData *r = GetMusicRecordGameData()->GetRecord(s.music_id, s.difficulty);
    if (!r) return;
    clear_mark = r->GetClearMark(source);
    grade = r->GetGrade(source);
    score = r->GetScore(source);
  }
  const char *TitleReading() const { return music ? music->GetTitleYomigana() : ""; }
  const char *ArtistReading() const { return music ? music->GetArtistYomigana() : ""; }
  // The -1 puts a missing music ahead of any level of 0 or more in an ascending order, and behind
  // it in a descending one.
  int32_t Level() const { return music ? music->GetLevel(difficulty) : -1; }
  int32_t Kind() const { return music ? music->GetDifficultyKind(difficulty) : 0; }
  int32_t Date() const { return music ? (int32_t)music->GetDistributionDate() : 0; }
  // Both misses are absorbed: a missing music asks for id -1, and no hiscore record gives 0, so
  // the key can be compared either way.
  int32_t ClearRate() const {
    const MusicHiscoreData *h = GetMusicHiscoreRecord(music ? music->music_id : -1, difficulty);
    return h ? GetMusicHiscoreCr(h) : 0;
  }
};

// -1: a first, 1: b first, 0: the key does not decide.
int32_t ascending(int32_t a, int32_t b) { return (a < b) ? -1 : (a > b) ? 1 : 0; }
// Negating is exact because ascending yields just -1, 0 or 1.
int32_t descending(int32_t a, int32_t b) { return -ascending(a, b); }
// Scores are unsigned and get their own comparison; passed through descending, one above
// 2147483647 would turn negative and sort last.
int32_t descending_score(uint32_t a, uint32_t b) { return (a > b) ? -1 : (a < b) ? 1 : 0; }

// Lets a chain of keys joined with || stop at the first that differs: before is written only then,
// and an equal key leaves it alone. For levels 12 and 15, ascending gives -1, so before becomes
// true and the later keys are not read.
bool decided(int32_t order, bool *before) {
  if (!order) return false;
  *before = order < 0;
  return true;
}

// Two charts equal in reading and kind give false in both directions, which a sort takes as
// equivalent; returning true for a tie would break the strict order that std::sort relies on.
bool title_order(const ChartKeys &a, const ChartKeys &b) {
  int32_t reading = CompareReading(a.TitleReading(), b.TitleReading());
  if (reading) return reading < 0;
  return ascending(a.Kind(), b.Kind()) < 0;
}

// The 0 for source is a filler, as no record is read here.
bool by_title(const MusicSelection &a, const MusicSelection &b) {
  return title_order(ChartKeys(a, 0, false), ChartKeys(b, 0, false));
}

bool by_artist(const MusicSelection &a, const MusicSelection &b) {
  ChartKeys x(a, 0, false), y(b, 0, false);
  int32_t reading = CompareReading(x.ArtistReading(), y.ArtistReading());
  if (reading) return reading < 0;
  return title_order(x, y);
}

// The clear rate, which costs a hiscore lookup per side, is fetched only when level and kind are
// both equal. Level and kind rise, the rate falls: at equal level and kind, a rate of 90 stands
// before 40.
bool by_level(const MusicSelection &a, const MusicSelection &b) {
  ChartKeys x(a, 0, false), y(b, 0, false);
  bool before = false;
  if (decided(ascending(x.Level(), y.Level()), &before) ||
      decided(ascending(x.Kind(), y.Kind()), &before) ||
      decided(descending(x.ClearRate(), y.ClearRate()), &before))
    return before;
  return title_order(x, y);
}

bool by_release(const MusicSelection &a, const MusicSelection &b) {
  ChartKeys x(a, 0, false), y(b, 0, false);
  bool before = false;
  if (decided(ascending(x.Date(), y.Date()), &before)) return before;
  return title_order(x, y);
}

// The source is read once and used for both sides, so the two charts are compared on the same kind
// of record. Unlike by_level, the higher level comes first here. A pair with equal marks and
// grades and scores of 9500000 and 9400000 is settled by the score, the higher one first.
bool by_clear_mark(const MusicSelection &a, const MusicSelection &b) {
  int32_t source = GetMusicSelectRecordSource();
  ChartKeys x(a, source, true), y(b, source, true);
  bool before = false;
  if (decided(descending(x.clear_mark, y.clear_mark), &before) ||
      decided(descending(x.grade, y.grade), &before) ||
      decided(descending_score(x.score, y.score), &before) ||
      decided(descending(x.Level(), y.Level()), &before) ||
      decided(ascending(x.Kind(), y.Kind()), &before) ||
      decided(ascending(x.Date(), y.Date()), &before))
    return before;
  return title_order(x, y);
}

// Grade leads and the clear mark drops to third place. The kind runs from high to low here, while
// by_clear_mark runs it from low to high.
bool by_grade(const MusicSelection &a, const MusicSelection &b) {
  int32_t source = GetMusicSelectRecordSource();
  ChartKeys x(a, source, true), y(b, source, true);
  bool before = false;
  if (decided(descending(x.grade, y.grade), &before) ||
      decided(descending_score(x.score, y.score), &before) ||
      decided(descending(x.clear_mark, y.clear_mark), &before) ||
      decided(descending(x.Level(), y.Level()), &before) ||
      decided(descending(x.Kind(), y.Kind()), &before) ||
      decided(ascending(x.Date(), y.Date()), &before))
    return before;
  return title_order(x, y);
}

struct SortOrderRow {
  SortPredicate predicate;
  uint32_t difficulty_dependent;
  const char *select_label;
};

// A row's place is its sort index, so moving a row changes what a given index means to callers of
// the three getters below. Rows missing against kSortOrderCount would be zero-filled and hand out
// a null predicate.
const SortOrderRow kSortOrders[kSortOrderCount] = {
    {by_title, 0, "s_title"},       {by_artist, 0, "s_artist"},    {by_level, 1, "s_level"},
    {by_release, 0, "s_update"},    {by_clear_mark, 1, "s_mark"},  {by_grade, 1, "s_grade_all"},
};

bool is_sort_index(int32_t i) { return i >= 0 && i < kSortOrderCount; }

}  // namespace

// An index outside the table gives nullptr, which the caller must test for before sorting with it.
SortPredicate GetSortPredicate(int32_t sort_index) {
  return is_sort_index(sort_index) ? kSortOrders[sort_index].predicate : nullptr;
}

// An unknown index counts as dependent: -1 gives true without touching the table.
bool IsSortDifficultyDependent(int32_t sort_index) {
  return !is_sort_index(sort_index) || kSortOrders[sort_index].difficulty_dependent != 0;
}

const char *GetSortSelectLabel(int32_t sort_index) {
  return is_sort_index(sort_index) ? kSortOrders[sort_index].select_label : nullptr;
}

// The number is handed on to GetClearMark, GetGrade and GetScore to choose which of a record's
// values the mark and grade orders compare.
int32_t GetMusicSelectRecordSource() { return IsCloudLinkEnabled() ? 3 : 2; }
