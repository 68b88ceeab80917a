// The play reports' demo: one stage and one game described by plain values,
// and the save-music and play-end request documents the cabinet must send
// for them. Tests fill the game data from the same values, so the goldens
// and the input cannot drift apart.
#ifndef KZM_GAMEDATA_REPORT_DEMO_H
#define KZM_GAMEDATA_REPORT_DEMO_H

#include <cstdint>
#include <string>

struct DemoReportMember {
  const char *code;
  uint32_t score;
};

struct DemoReport {
  // The request identity and the play.
  const char *refid;
  uint32_t player_id;
  int32_t play_id;
  int32_t play_style;
  // The stage: the second of the credit, on a permissive gauge.
  uint32_t music_id;
  int32_t difficulty, clear_mark, score_grade;
  uint32_t score;
  int32_t max_chain, critical, near, error;
  float chosen_gauge_rate;
  uint32_t btn_rate, long_rate, vol_rate;
  int32_t game_mode;
  uint32_t option_word;
  uint16_t just_checker[7];
  uint16_t drop_frame, drop_frame_max, drop_count;
  int32_t dfmt, mix_id;
  uint8_t is_extrack, is_omega;
  int32_t own_slot;
  DemoReportMember members[4];
  // The profile.
  const char *player_name;
  int32_t title_parts[3];
  uint32_t today_count, play_chain, week_play_count, week_chain;
  uint32_t print_card_count, print_result_count;
  uint64_t play_start, play_end;  // milliseconds
  int32_t game_count;
};

const DemoReport &demo_report();
// "qn5_save_m" of the demo's last stage (stored as the image flag is set).
std::string stage_report_demo();
// "qn5_play_e" of the demo's game, played for free.
std::string play_end_report_demo();

#endif
