// Music select's benchmark data: 1,500 musics with a record for every
// chart, and the keys of the six sort orders read once per selection with
// their comparison, the plain reference the rebuilds are measured beside.
#ifndef BENCH_MUSICSELECT_DATA_H
#define BENCH_MUSICSELECT_DATA_H

#include <algorithm>
#include <tuple>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench-boot.h"
#include "bench-rate.h"
#include "app-reading.h"
#include "gamedata-manager.h"
#include "gamedata-records.h"
#include "gamehelper-charts.h"
#include "musicselect-selection.h"
#include "tl2d-texture-loader.h"

namespace musicselect_bench {

// Music ids run from 0 to 1499 without gaps, and the record loop below relies on the same range.
constexpr int32_t kMusics = 1500;
constexpr int32_t kColumn = 2;

// Everything is computed from the indices, so each run sorts and lists the same data. The game
// data must be created before musics are added, and the records are reset before they are written.
inline void fill_database() {
  InstallGameHelperRules();
  CreateAllGameData();
  CMusicInfoGameData *db = GetMusicInfo();
  for (int32_t i = 0; i < kMusics; ++i) {
    MusicInfoData r;
    InitMusicInfoData(&r);
    r.music_id = i;
    r.version = i % 5;
    r.inf_ver = 4;
    // One bit per genre: music 9 gets 1 << 2 = 4.
    r.genre = 1 << (i % 7);
    // The sum stays a valid yyyymmdd date, with years 2010 to 2018, months 1 to 12 and days 1 to
    // 28. Music 100 adds 10000, 400 and 16, giving 20110517.
    r.distribution_date = 20100101 + (i % 9) * 10000 + (i % 12) * 100 + i % 28;
    // Readings of two to four half-width kana.
    for (int32_t c = 0; c < 2 + i % 3; ++c) r.title_yomigana[c] = (char)(0xB1 + (i * 7 + c * 13) % 45);
    // Bytes range from 0xB1 to 0xDD. The pattern repeats every 15 musics, and the title's every
    // 45, so equal readings are common and the later sort keys get used.
    for (int32_t c = 0; c < 3; ++c) r.artist_yomigana[c] = (char)(0xB1 + (i * 3 + c * 5) % 45);
    for (int32_t d = 0; d < kDifficultyCount; ++d) {
      // Odd musics have no chart at difficulty 3, marked by level -1. Music 7 gets levels 7, 11
      // and 15 and then -1; music 8 gets 0 there, since 20 wraps.
      r.level[d] = d == 3 && i % 2 ? -1 : std::min(19, (i + d * 4) % 20);
      r.limited[d] = r.level[d] >= 0 ? 3 : 0;
    }
    db->AddMusic(r);
  }
  CMusicRecordGameData *records = GetMusicRecordGameData();
  records->Reset();
  for (int32_t i = 0; i < kMusics; ++i)
    for (int32_t d = 0; d < kDifficultyCount; ++d) {
      MusicRecordData *r = records->GetRecord(i, d);
      r->clear_mark = (i + d) % 6;
      r->grade = (i * 3 + d) % 11;
      // Scores lie between 8,000,000 and 9,999,999. Music 100 at difficulty 2 gets 8,000,000 +
      // 1,001,358 = 9,001,358.
      r->score = 8000000 + (uint32_t)((i * 7919 + d * 104729) % 2000000);
    }
}

// The registered benchmarks over the filled database, on a core booted for
// them; what they loaded is given back before the benchmark library ends.
inline void run_over_database(int *argc, char **argv) {
  constexpr size_t kHeapSize = 128u << 20;
  benchmark::Initialize(argc, argv);
  bench_boot_mini(kHeapSize, nullptr);
  fill_database();
  benchmark::RunSpecifiedBenchmarks();
  // The loader pool and the game data are released while the core is still up; it goes down last.
  ThreadedTextureLoader::ReleaseTextureLoaderPool();
  DestroyAllGameData();
  benchmark::Shutdown();
  bench_shutdown_mini();
}

// Every key of an order read once per entry.
struct KeyedEntry {
  // Pointers to the readings, not copies, so an entry must not outlive the game data.
  const char *title, *artist;
  int32_t kind, level, date, clear_rate, clear_mark, grade;
  uint32_t score;
};

// The music and its record must exist, as neither pointer is checked. A missing hiscore is allowed
// and counts as clear rate 0.
inline KeyedEntry read_keys(const MusicSelection &s) {
  const MusicInfoData *m = FindMusicInfo(s.music_id);
  const MusicRecordData *r = GetMusicRecordGameData()->GetRecord(s.music_id, s.difficulty);
  const MusicHiscoreData *h = GetMusicHiscoreRecord(s.music_id, s.difficulty);
  return {m->GetTitleYomigana(), m->GetArtistYomigana(), m->GetDifficultyKind(s.difficulty),
          m->GetLevel(s.difficulty), (int32_t)m->GetDistributionDate(), h ? GetMusicHiscoreCr(h) : 0,
          r->GetClearMark(2), r->GetGrade(2), r->GetScore(2)};
}

inline bool title_before(const KeyedEntry &a, const KeyedEntry &b) {
  int32_t c = CompareReading(a.title, b.title);
  return c ? c < 0 : a.kind < b.kind;
}

// A later key is looked at only when all earlier ones are equal, which keeps this the strict
// ordering std::sort requires. Entries equal in every key may come out in either order.
inline bool keyed_before(int32_t order, const KeyedEntry &a, const KeyedEntry &b) {
  switch (order) {
    case 1: {
      int32_t c = CompareReading(a.artist, b.artist);
      return c ? c < 0 : title_before(a, b);
    }
    case 2:
      if (std::tie(a.level, a.kind) != std::tie(b.level, b.kind))
        return std::tie(a.level, a.kind) < std::tie(b.level, b.kind);
      // The higher clear rate comes first, though level and kind ascend.
      if (a.clear_rate != b.clear_rate) return a.clear_rate > b.clear_rate;
      return title_before(a, b);
    case 3: return a.date != b.date ? a.date < b.date : title_before(a, b);
    case 4:
      // These four keys descend together: mark 5 with grade 1 precedes mark 4 with grade 10. Kind,
      // date and title then ascend.
      if (std::tie(a.clear_mark, a.grade, a.score, a.level) != std::tie(b.clear_mark, b.grade, b.score, b.level))
        return std::tie(a.clear_mark, a.grade, a.score, a.level) > std::tie(b.clear_mark, b.grade, b.score, b.level);
      if (a.kind != b.kind) return a.kind < b.kind;
      return a.date != b.date ? a.date < b.date : title_before(a, b);
    case 5:
      // Kind is part of the descending group here, unlike in order 4.
      if (std::tie(a.grade, a.score, a.clear_mark, a.level, a.kind) !=
          std::tie(b.grade, b.score, b.clear_mark, b.level, b.kind))
        return std::tie(a.grade, a.score, a.clear_mark, a.level, a.kind) >
               std::tie(b.grade, b.score, b.clear_mark, b.level, b.kind);
      return a.date != b.date ? a.date < b.date : title_before(a, b);
    default: return title_before(a, b);
  }
}

// A copy of the list sorted by the order's keys.
inline std::vector<KeyedEntry> sorted_by_order(std::vector<KeyedEntry> list, int32_t order) {
  // The list came by value, so the caller's stays unsorted and each timed pass sorts the same
  // input, its copy included in the time.
  std::sort(list.begin(), list.end(),
            [order](const KeyedEntry &a, const KeyedEntry &b) { return keyed_before(order, a, b); });
  return list;
}

}  // namespace musicselect_bench

#endif
