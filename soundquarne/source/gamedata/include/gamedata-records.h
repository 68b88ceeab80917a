// The game data objects whose contents are fixed record arrays inside the
// object: a record for every music id 0..1535 and difficulty 0..4 whether
// or not the music exists, and the printed-card slots. Each record has an initialiser that puts it in its
// empty state; constructors run it once per record in index order.
#ifndef GAMEDATA_RECORDS_H
#define GAMEDATA_RECORDS_H

#include <cstdint>
#include <memory>

#include "gamedata-base.h"
#include "gamedata-genesis-card.h"
#include "gamedata-music-info.h"
#include "kzm-property.h"

class CMusicHiscoreGameData;

struct MusicRecordData {
  int32_t music_id;  // -1 in an empty record
  int32_t difficulty;
  uint32_t score;
  int32_t clear_mark;
  int32_t grade;
  uint32_t param5;
  int32_t play_count;
  int32_t score_detail[3];
  int32_t last_play_time;
  int32_t zemtra_value;
  uint32_t play_score;
  int32_t play_clear_mark;
  int32_t play_grade;
  int32_t play_extra;
  int32_t play_play_count;
  uint32_t third_score;
  int32_t third_clear_mark;
  int32_t third_grade;
  int32_t third_play_count;
  int32_t open_state;
  int32_t previous_open_state;
  uint8_t forced_open;
  uint32_t status_word;  // 0x80000000 (closed) in an empty record

  // Value kinds: 0 as loaded, 1 this credit, 2 the better of both (play
  // counts add up), 3 also with the third set; outside 0..3 clear mark and
  // grade read -1, score and play count 0.
  uint32_t GetScore(int32_t kind, int32_t *detail0 = nullptr, int32_t *detail1 = nullptr,
                    int32_t *detail2 = nullptr) const;
  int32_t GetClearMark(int32_t kind) const;
  int32_t GetGrade(int32_t kind) const;
  int32_t GetPlayCount(int32_t kind) const;
  bool HasClearMark(int32_t kind) const { return GetClearMark(kind) != 0; }
  int32_t GetZemtraValue() const { return zemtra_value; }
  uint32_t GetStatusWord() const { return status_word; }
  int32_t GetOpenState() const { return open_state; }
  int32_t GetPreviousOpenState() const { return previous_open_state; }
  int32_t GetMusicId() const { return music_id; }
  int32_t GetDifficulty() const { return difficulty; }
  bool IsOpenedByItem() const { return open_state == 2; }
  bool IsOpen() const { return open_state >= 1 || forced_open != 0; }
  void SetForcedOpen() { forced_open = 1; }
  // State 0..2 (else nothing); keep: the previous state becomes the new one.
  void SetOpenState(int32_t state, bool keep);
  void MergeBestScore(uint32_t value, const int32_t details[3]);
  void MergeClearMark(int32_t value);
  void MergeGrade(int32_t value);
  void MergeParam5(uint32_t value);
  void CountPlay();
  void RecomputeZemtraValue();
  // Recomputes the status word from the music's rules, the level caps, the
  // player and the catalog (bits in gamedata-music-records.h).
  void UpdateStatusWord();
};

// 76 bytes: the area best and the cabinet's own best with their holders.
// A holder code has up to 16 characters and keeps its terminator.
struct MusicHiscoreData {
  int32_t music_id;
  int32_t difficulty;
  uint32_t area_score;
  char area_code[17];
  char area_name[9];
  uint32_t local_score;
  char local_code[17];
  char local_name[9];
  int16_t cr;
  uint32_t average_score;
};

// The area (0) and local (1) best scores: the high-score answer (its "sc"
// list of "d" rows; a row outside the charts changes nothing), and the
// queries and the update after a play.
bool ReadHiscoreAnswer(CMusicHiscoreGameData *hiscores, property_node answer);
// Null outside the chart range.
MusicHiscoreData *GetMusicHiscoreRecord(int32_t music_id, int32_t difficulty);
// which 0 area, 1 local; else 0 or the empty text.
uint32_t GetMusicHiscoreScore(const MusicHiscoreData *record, int32_t which);
const char *GetMusicHiscoreName(const MusicHiscoreData *record, int32_t which);
const char *GetMusicHiscoreLocalCode(const MusicHiscoreData *record);
int16_t GetMusicHiscoreCr(const MusicHiscoreData *record);
// The entered player holds that best; false without an entered player.
bool IsOwnMusicHiscore(const MusicHiscoreData *record, int32_t which);
// A score at least a best takes it over for the current player.
void UpdateMusicHiscore(int32_t music_id, int32_t difficulty, uint32_t score);

void InitMusicRecordData(MusicRecordData *record, int32_t difficulty);
// A high-score record names its chart whether or not scores came.
void InitMusicHiscoreData(MusicHiscoreData *record, int32_t music_id, int32_t difficulty);

class CMusicRecordGameData : public CBaseGameData {
 public:
  CMusicRecordGameData();
  void Initialize() override;
  void Finalize() override {}
  void Reserved8() override {}
  void Reserved9() override {}
  void Reserved10() override {}
  void Reset() override;
  bool IsValid() override { return true; }

  // Null outside music id 0..1535 and difficulty 0..4.
  MusicRecordData *GetRecord(int32_t music_id, int32_t difficulty);

  // The music-record answer; null.
  void *ReadResponse(property_node answer);
  bool HasAnyClearMark(int32_t music_id);
  int32_t CountMusicsPlayedThisCredit();
  void SetLevelCapRank(int32_t rank) { levelCapRank_ = rank; }
  int32_t GetLevelCapRank() const { return levelCapRank_; }
  int32_t GetHighestClearedLevel() const { return highestClearedLevel_; }
  void UpdateAllStatusWords();
  // The state when the music has the difficulty, else 0; the previous open
  // state becomes the same.
  void SetChartOpenState(int32_t music_id, int32_t difficulty, int32_t state);

 private:
  void WaitForCommonData();

  MusicRecordData records_[kDifficultyCount][kMusicIdCount];
  int32_t levelCapRank_ = -1;
  int32_t highestClearedLevel_ = -1;
};

class CMusicHiscoreGameData : public CBaseGameData {
 public:
  CMusicHiscoreGameData();
  void Initialize() override { Reset(); }
  void Finalize() override {}
  void Reset() override;
  bool IsValid() override { return true; }

  MusicHiscoreData *GetRecord(int32_t music_id, int32_t difficulty);
  // The answer of the high-score request; see ReadHiscoreAnswer.
  bool ReadHiscoreAnswer(property_node answer) { return ::ReadHiscoreAnswer(this, answer); }

 private:
  MusicHiscoreData records_[kDifficultyCount][kMusicIdCount];
};

// The four option texts and 32 values a card face shows (1152 bytes).
struct PrintOptions {
  char option_str[4][256];
  int32_t option_int[32];
};

enum { kPrintImageBytes = 1072 * 712 * 3 };

// The rendered face handed to the printer; the slot owns its image.
struct PrintImage {
  int32_t overcoat_type = 0;
  int32_t mask_number = -1;
  float overcoat_param = 0.75f;
  std::unique_ptr<uint8_t[]> image;  // 1072 x 712, B G R, rows top first
};

// One card from the request to its print; kind -1 marks an empty slot.
// Its constructor and destructor put it into and take it out of the empty
// state; the face's graphics resources belong to the face composition.
struct RealGeneratorSlot {
  const GenesisCardDefinition *card = nullptr;
  int32_t kind = -1;
  int32_t state = 0;
  int32_t render_stage = 0;
  int32_t shown_state = 0;
  int32_t print_id = 0;
  uint32_t print_start_time = 0;
  uint32_t state_change_time = 0;
  int32_t printer_job_id = -1;
  int32_t printer_result = 0;
  int32_t release_rule = 0;
  PrintImage print_image;
  int32_t generator_id = 0;
  int32_t reprint_parent_id = 0;
  int32_t reprint_no = 0;
  int32_t last_reported_state = 0;
  int32_t generator_power = 0;
  PrintOptions options{};
  RealGeneratorSlot();
  ~RealGeneratorSlot();
  RealGeneratorSlot(const RealGeneratorSlot &) = delete;
  RealGeneratorSlot &operator=(const RealGeneratorSlot &) = delete;
};

struct PrintHistoryEntry {
  int32_t card_id;
  int32_t print_id;
  int32_t remain;
  uint32_t print_time;
  char option_str[4][256];
  int32_t option_int[32];
  int32_t oc_type;
  int32_t oc_param;
};

static_assert(sizeof(PrintOptions) == 1152, "print options");
static_assert(sizeof(PrintHistoryEntry) == 1176, "print history entry");

// Newest entry first.
struct PrintHistory {
  PrintHistoryEntry entries[30];
  int32_t count;
  int32_t test_count;
  int32_t total_count;
  uint8_t dirty;
  int32_t capacity;  // 0..30
  uint32_t now;
};

enum { kRealGeneratorSlots = 32 };

// Slot states; kRealGeneratorAnyState is never set and matches every state
// in counts.
enum {
  kSlotNone = 0,
  kSlotQueued = 1,
  kSlotPrinting = 2,
  kSlotPrinted = 3,
  kRealGeneratorAnyState = 4,
  kSlotFailed = 5,
  kSlotAbandoned = 6
};

// Back to the empty state: kind -1, no card, job -1, the print image's
// defaults and zero options. The image buffer is freed.
void ClearRealGeneratorSlot(RealGeneratorSlot *slot);

// Cards a player earns in play: kinds 0, 1, 2 and 5.
bool IsPlayerCardKind(int32_t kind);

// What the faces share lives as long as some slot does: first_created runs
// when the count of live slots leaves 0, last_destroyed when it returns to
// 0. Null members do nothing; install before the slots are made.
struct RealGeneratorSlotLifeHooks {
  void (*first_created)();
  void (*last_destroyed)();
};
void SetRealGeneratorSlotLifeHooks(const RealGeneratorSlotLifeHooks *hooks);

class CRealGeneratorGameData : public CBaseGameData {
 public:
  CRealGeneratorGameData() { ClearAll(); }
  // Clears the slots, flags and counters and loads the cabinet history
  // (capacity 10); the card catalogue is loaded by the game helpers.
  void Initialize() override;
  void Finalize() override { Reset(); }
  // Gives every used slot its release rule by kind (player cards 2, others
  // 1) and saves the cabinet history when it changed.
  void Reset() override;
  bool IsValid() override { return true; }

  // The player history: cleared, capacity 30, filled from the answer.
  bool ReadPrintHistoryAnswer(property_node answer);
  // One "genesis_card" node per slot not in state 0; false when a node
  // cannot be made.
  bool WritePrintRequest(property doc, property_node request) const;
  // Print ids and shown states by slot index, then the player's tickets
  // and powers; false when a "genesis_card" node lacks its index or id.
  bool ReadPrintAnswer(property_node answer);

  RealGeneratorSlot *GetSlot(int32_t index);
  const RealGeneratorSlot *GetSlot(int32_t index) const;
  // Slots whose card has an id other than -1, in the state (4: any) and of
  // the kind (-1: any).
  int32_t CountCards(int32_t state_filter, int32_t kind_filter) const;
  // The n-th slot (0-based) of a player card kind, or null.
  const RealGeneratorSlot *FindPlayerSlot(int32_t n) const;
  PrintHistory *GetCabinetHistory() { return &cabinetHistory_; }
  PrintHistory *GetPlayerHistory() { return &playerHistory_; }
  int32_t *FailureEvents() { return &failureEvents_; }
  uint8_t *PrintRequests() { return printRequests_; }  // six flags, kinds 0..5
  int32_t *DelayFrames() { return &delayFrames_; }

 private:
  void ClearAll();

  int32_t failureEvents_ = 0;
  RealGeneratorSlot slots_[kRealGeneratorSlots];  // destroyed in reverse order
  uint8_t printRequests_[6] = {};
  PrintHistory cabinetHistory_{};  // capacity 10
  PrintHistory playerHistory_{};   // capacity 30
  int32_t delayFrames_ = 0;
};

#endif
