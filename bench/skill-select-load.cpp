// The skill level select's load beside the frame's budget: the level set
// and the course list (its level groups and every level's column) over 64
// offered courses in 8 seasons with the player's results. The list's
// panels are made without the 2D engine's layers, which are left out. Each
// run is one load; the p99 of 200 loads is reported in microseconds and in
// frames of 16.67 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "bench-boot.h"
#include "gamedata-game-rules.h"
#include "gamedata-manager.h"
#include "gamedata-music-db.h"
#include "scene-skill-courses.h"
#include "scene-skill-list.h"

namespace {

constexpr int kLoads = 200, kSeasons = 8, kCoursesPerSeason = 8;
constexpr double kSkillFrameBudgetUs = 16667.0;

void AddCourses() {
  static GameRuleHooks hooks = {};
  hooks.chart_playable = [](int32_t, int32_t) { return true; };
  SetGameRuleHooks(&hooks);
  for (int32_t id = 101; id <= 130; ++id) {
    MusicInfoData music;
    InitMusicInfoData(&music);
    music.music_id = id;
    for (int32_t d = 0; d < 3; ++d) music.level[d] = (id % 6) + d * 5;
    GetMusicInfo()->AddMusic(music);
  }
  for (int32_t season = 0; season < kSeasons; ++season)
    for (int32_t c = 0; c < kCoursesPerSeason; ++c) {
      SkillCourseDefinition course;
      InitSkillCourseDefinition(&course);
      course.seasonId = season;
      course.courseId = 1 + (season * kCoursesPerSeason + c) % 63;
      course.skillLevel = 1 + (season + c) % 12;
      course.levelClass = course.skillLevel;
      std::snprintf(course.courseName, sizeof course.courseName, "course %d", (int)course.courseId);
      for (int32_t t = 0; t < kSkillTracks; ++t) course.tracks[t] = {101 + (c * 3 + t) % 30, t};
      GetSkillAnalyzerCourseData()->AddCourse(course);
    }
  GetSkillAnalyzerGameData()->Reset();
  for (int32_t season = 0; season < kSeasons; ++season)
    for (int32_t slot = 0; slot < kSkillSlots; ++slot) {
      SkillCourseResult *result = GetSkillAnalyzerGameData()->GetResult(season, slot);
      if (result->crsid == 0) continue;
      result->blocks[2] = {3, 2, (uint16_t)(9000 + slot * 100), 1, {}, 7, 9000000 + slot};
    }
}

double SkillPercentile(const std::vector<double> &sorted, double share) {
  if (sorted.empty()) return 0;
  return sorted[std::min(sorted.size() - 1, (size_t)(share * (double)sorted.size()))];
}

void BM_SkillSelectLoad(benchmark::State &state) {
  static bool booted = (bench_boot_mini(32u << 20, nullptr), CreateAllGameData(), AddCourses(), true);
  (void)booted;
  std::vector<double> loads;
  for (auto _ : state) {
    loads.clear();
    for (int i = 0; i < kLoads; ++i) {
      auto start = std::chrono::steady_clock::now();
      std::set<int32_t> levels = CollectSkillLevels();
      CSkillLevelListView list;
      list.Build();
      for (int32_t level : levels) list.Refresh(level, true);
      benchmark::DoNotOptimize(list.CountAllCourses());
      list.Release();
      loads.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
  }
  std::sort(loads.begin(), loads.end());
  double p99 = SkillPercentile(loads, 0.99);
  state.counters["p50_us"] = SkillPercentile(loads, 0.50);
  state.counters["p99_us"] = p99;
  state.counters["p99_budget"] = p99 / kSkillFrameBudgetUs;
}

BENCHMARK(BM_SkillSelectLoad)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
