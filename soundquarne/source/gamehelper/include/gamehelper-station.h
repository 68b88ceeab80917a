// The station lamp, which pulses with the beat of the background music,
// and the player's record of the in-store matching.
#ifndef GAMEHELPER_STATION_H
#define GAMEHELPER_STATION_H

#include <cstdint>

// The sound control and the lamp device sit beside the helpers, so the
// shell installs these; until then the music stands at 0 and no lamp is
// driven.
struct StationLampHooks {
  uint32_t (*voice_position_ms)(int32_t bank, int32_t index);  // 0
  void (*set_lamp_pattern)(int32_t pattern, bool restart);      // nothing
};

// Null restores the fixed answers; a null member keeps its fixed answer.
void SetStationLampHooks(const StationLampHooks *hooks);
// Starts the station pattern again at every beat of the background music.
void UpdateStationLamp();

// What this cabinet tells the others of its player for an in-store match.
struct LocalMatchingRecord {
  uint8_t marker;
  char player_name[9];
  char shop_name[58];
  uint8_t reserved;  // cleared on every build
  uint32_t creator_item_bits;
  int32_t appeal_card_id;
  int32_t skill_level;
  int32_t skill_name_id;
  int32_t skill_course_value;  // 0 without a skill level
  uint8_t skill_flag;          // 255
  int32_t play_mode;
  int32_t play_style;
  char player_code[17];
  uint32_t flags;  // bit 8 cleared, top byte 8
};

// The process-wide record filled for the current player; the fields not
// named here keep their last values.
LocalMatchingRecord *BuildLocalMatchingRecord();

#endif
