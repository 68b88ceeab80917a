// The synthetic player of the achievement tests and benchmark: a music
// database whose musics carry tags, genres and tempos, music records of
// every chart, a player-load answer with counters, held achievements,
// prefecture bits and statistics, and the stages of one credit that meet
// every stage-based condition kind. Each depends on nothing but this code
// and is the same on every run.
#ifndef KZM_GAMEDATA_ACHIEVEMENT_DEMO_H
#define KZM_GAMEDATA_ACHIEVEMENT_DEMO_H

#include <cstdint>
#include <string>
#include <vector>

// count musics with ids 0 .. count - 1, five difficulties each, levels
// 1..20 spread over them; music i carries tag i % 32 + 1 (and tag 1 too
// when i % 5 == 0), genre 1 << (i % 7), and tempo 100.00 .. 100.00 + i.
std::string achievement_music_db_demo(int count);
// The music-record answer ("game") for every chart of those musics: clear
// marks 0..5 and grades 0..10 spread over the charts, play counts 0..3.
std::string achievement_music_record_demo(int count);
// The player-load answer: result 0, loaded play count 99, play chain 6,
// week chain 3, today count 4, day count 29, 123456 packets and 2000
// blocks; achievements 1 and 460 already held; prefecture bits of region 2
// (values 33); list (5, 0) with 40 online and 12 local partners, 9 saved,
// 15 dramatic clears, 50 generated-music plays and 30 blaster targets.
std::string achievement_player_load_demo();

struct AchievementDemoPartner {
  int32_t player_index, clear_mark, gauge_option;
};

// One stage as the play scene stores it.
struct AchievementDemoStage {
  int32_t music_id, difficulty, clear_mark, score_grade;
  int32_t partner_count;
  AchievementDemoPartner partners[3];
  bool generated;
  std::vector<int32_t> sources;
  uint32_t lowest_tempo, highest_tempo;
};

// Three stages: a four-player match that saves three partners, a
// generated music of genre-4 sources (2, 9, 16) faster than them with
// clear mark 5, and one of genre-2 sources (1, 8) slower than them; grades
// 10, clear marks at least 4. Needs at least 17 musics.
std::vector<AchievementDemoStage> achievement_stages_demo();

#endif
