// The music record and the rules every record passes through after it is
// filled: value ranges and defaults, the coupling of the fourth difficulty
// and its edition, the price rule and the distribution-date calendar.
#ifndef GAMEDATA_MUSIC_INFO_H
#define GAMEDATA_MUSIC_INFO_H

#include <cstdint>

enum { kMusicIdCount = 1536, kDifficultyCount = 5, kMusicIdExempt = 9001 };

// One music, copied by value. Levels are 0-based (-1: the difficulty does
// not exist); prices: -1 none, -2 computed by the price rule.
struct MusicInfoData {
  int32_t music_id;
  int32_t version;  // edition, 0-based
  int32_t inf_ver;  // edition of the fourth difficulty, 0-based; -1 none
  int32_t genre;    // bit set, bits 0..6
  int32_t bg_no;
  int32_t demo_pri;  // -2: decided automatically, exempt from validation
  uint32_t distribution_date;  // YYYYMMDD
  int32_t bpm_min;             // tempo x 100
  int32_t bpm_max;
  uint16_t volume;
  uint8_t is_fixed;
  int32_t limited[kDifficultyCount];
  int32_t level[kDifficultyCount];
  int32_t price[kDifficultyCount];
  int32_t jacket_print[kDifficultyCount];
  int32_t jacket_mask[kDifficultyCount];
  char label[8];
  char ascii[64];
  char title_name[256];
  char title_escaped[256];
  char artist_name[256];
  char title_yomigana[256];
  char artist_yomigana[256];
  char illustrator[kDifficultyCount][256];
  char effected_by[kDifficultyCount][256];
  int32_t tag[8];
  int32_t tag_count;

  bool HasDifficulty(int32_t difficulty) const;
  // -1 outside 0..4; the stored price, or for -2 the price rule's result
  // for the record's edition and the difficulty's level.
  int32_t GetPrice(int32_t difficulty) const;
  // Stores value when 0 <= value <= 127, else 64.
  void SetVolume(int32_t value);
};

// A fresh record: music_id, version, bg_no, demo_pri, every level and price
// -1, every other field 0 and every text empty.
void InitMusicInfoData(MusicInfoData *record);

// Repairs every field into its range, in a fixed order (see the source).
void ValidateMusicInfoData(MusicInfoData *record);

// 20100101 <= date <= 20200100, as one unsigned comparison.
bool IsValidDistributionDate(uint32_t date);
// A 0-based level below 20; -1 is not valid.
bool MusicLevelIsValid(int32_t level);
bool GenreIndexIsValid(int32_t index);

// Price of a chart from its edition (0..4) and 0-based level (0..19); -1
// for an index outside its range.
int32_t ComputeMusicPrice(int32_t edition, int32_t level);

// Seconds from 1970-01-01 to 00:00 of YYYYMMDD, by the March-based civil
// calendar; the count wraps at 32 bits (dates from 2038-01-19 on).
int32_t DateToSeconds(uint32_t yyyymmdd);

#endif
