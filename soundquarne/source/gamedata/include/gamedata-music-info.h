// The music record and the rules every record passes through after it is
// filled: value ranges and defaults, the coupling of the fourth difficulty
// and its edition, the price rule and the distribution-date calendar.
#ifndef GAMEDATA_MUSIC_INFO_H
#define GAMEDATA_MUSIC_INFO_H

#include <cstdint>

enum { kMusicIdCount = 1536, kDifficultyCount = 5, kMusicIdExempt = 9001 };
// The generated music, open only while the generator can make one, and the
// music that only the play style 3 shows.
enum { kGeneratedMusicId = 1259, kStyleOnlyMusicId = 1438 };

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

  // Record queries; d is a difficulty 0..4, answers outside it are noted.
  int32_t GetMusicId() const { return music_id; }
  int32_t GetLevel(int32_t d) const;        // -1 outside
  int32_t GetLevelNumber(int32_t d) const;  // 1..20, 0 for none
  // The edition; for the fourth difficulty its own edition (-1 without it).
  int32_t GetVersion(int32_t d) const;
  // Which name and graphics a difficulty shows: 0..7.
  int32_t GetDifficultyKind(int32_t d) const;
  // The unlock rule in force today: the record's, the service's table over
  // it, and the two musics whose rule the game decides (0 outside).
  int32_t GetLimited(int32_t d) const;
  // mask -1 asks for the plain genres: none of bits 0..6, or bit 5.
  bool IsGenre(int32_t mask) const;
  // Null for no special genre or a size outside 0..1.
  const char *GetGenreLayerName(int32_t size) const;
  bool HasTag(int32_t tag_id) const;
  int32_t GetBpmMin() const { return bpm_min / 100; }
  int32_t GetBpmMax() const { return bpm_max / 100; }
  bool IsBpmVariable() const { return bpm_max != bpm_min; }
  const char *GetTitleName(int32_t d) const;
  const char *GetArtistName(int32_t d) const;
  const char *GetIllustrator(int32_t d) const;  // "-" where hidden, "" outside
  const char *GetEffectedBy(int32_t d) const;   // "" outside
  bool IsJacketPrintable(int32_t d) const;
  bool IsNewMusic() const;
  bool IsLatestMusic() const;
  int32_t GetDemoPriority() const;
  // -1 outside; the stored price when set, else the price rule's result.
  int32_t GetAutoPrice(int32_t d) const;
  int32_t GetBackground() const;
  const char *GetAscii() const { return ascii; }
  const char *GetLabel() const { return label; }
  const char *GetTitleYomigana() const { return title_yomigana; }
  const char *GetArtistYomigana() const { return artist_yomigana; }
  uint16_t GetVolume() const { return volume; }
  uint8_t GetIsFixed() const { return is_fixed; }
  int32_t GetBpmMinRaw() const { return bpm_min; }
  int32_t GetBpmMaxRaw() const { return bpm_max; }
  uint32_t GetDistributionDate() const { return distribution_date; }
  bool IsInfVer1() const { return inf_ver == 1; }
  bool IsInfVer2() const { return inf_ver == 2; }
  bool IsInfVer3() const { return inf_ver == 3; }
  bool IsInfVer4() const { return inf_ver == 4; }
};

// The version (0-based edition) the current edition's musics start at;
// the new-music test and the volume editor's colours compare with it.
constexpr int32_t GetCurrentEditionFirstVersion() { return 4; }

// The background of table row 20 in the variant of a background number.
int32_t GetBackgroundForRow20(int32_t background);
// The background table: row 0..81 (else 3), variant clamped into 1..3.
int32_t BackgroundTableEntry(int32_t row, int32_t variant);
// 1..3; 1 outside 0..81.
int32_t BackgroundVariant(int32_t background);
// The day a distribution date counts as new through, and the start of the
// current day, as the new-music test compares them (unsigned seconds).
bool IsNewOnDay(uint32_t distribution_date, uint32_t day_start_seconds);
// The start of the day of a platform clock value in milliseconds.
uint32_t DayStartSeconds(uint64_t clock_ms);

// Chart, sound and preview paths under "/data/music". Each builder writes
// its own static 256-byte buffer, overwritten by its next call; a record
// whose ascii name could leave the music folder gets an empty text.
const char *GetChartFilePath(const MusicInfoData *record, int32_t d);
const char *GetSoundFilePath(const MusicInfoData *record, int32_t d);
const char *GetPreviewSoundFilePath(const MusicInfoData *record, int32_t d);
// A folder name that stays one component under "/data/music": not empty,
// no "/", "\\", "..", control byte or DEL.
bool IsSafeMusicAscii(const char *ascii);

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
