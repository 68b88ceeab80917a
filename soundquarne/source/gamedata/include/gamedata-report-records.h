// The records that the play reports hand to the request queue: one per
// finished stage (the save-music request) and one per game (the play-end
// request). The game helpers fill them; the queue copies them and writes
// the request documents with the identity fields it owns.
#ifndef GAMEDATA_REPORT_RECORDS_H
#define GAMEDATA_REPORT_RECORDS_H

#include <cstdint>

enum { kTrackMatchingEntries = 3, kJustCheckerValues = 7 };

struct TrackMatchingEntry {
  char code[20];  // up to 16 characters
  uint32_t score;
};

struct TrackResultRecord {
  uint32_t play_id;
  uint16_t track_no;
  uint32_t music_id;
  uint32_t music_type;
  uint32_t score, clear_type, score_grade, max_chain, critical, near, error;
  uint32_t effective_rate, btn_rate, long_rate, vol_rate;
  uint32_t mode, gauge_type, notes_option;  // low byte sent
  uint16_t online_num, local_num;
  TrackMatchingEntry matching[kTrackMatchingEntries];
  uint16_t just_checker[kJustCheckerValues];  // before_3 .. after_3
  uint16_t drop_frame, drop_frame_max, drop_count;
  char etc[1024];
  uint8_t is_image_store;
  char player_name[9];
  uint16_t appeal_id;
  int16_t skill_level, skill_frame_type, skill_name_id;
  int32_t aka_name_first, aka_name_intermidiate, aka_name_second;
  uint32_t img_clear_type;
  uint8_t is_saved, is_extrack, is_omega;
  char img_etc[1025];
  int32_t mix_id;
};

struct PlayEndRecord {
  uint32_t mode;        // low byte sent
  uint32_t start_type;  // low byte sent
  uint32_t play_id;
  uint32_t track_num;  // low 16 bits sent
  int32_t s_coin;
  int32_t s_tessum;
  uint32_t print_card, print_result, blaster_num, today_cnt, play_chain, week_play_cnt, week_chain;
  uint16_t drop_frame, drop_frame_max, drop_count;
  char etc[1026];
};

#endif
