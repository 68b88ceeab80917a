// What the cabinet reports to the game server after stages and games, and
// the two judgements the reports and the result screens share: the clear
// mark (1 failed, 2 clear, 3 excessive clear, 4 ultimate chain, 5
// perfect) and the score grade (1..10). Reported codes pass through the
// Normalize functions, which keep them inside their known ranges. Main
// thread only.
#ifndef GAMEHELPER_REPORTS_H
#define GAMEHELPER_REPORTS_H

#include <cstdint>

#include "gamedata-manager.h"
#include "gamedata-report-records.h"

// ---- Judgements ----
// gauge: 0..10000; option: the gauge option (0 effective, 1 permissive, 2
// excessive, 3..12 BLASTIVE); unused is not read.
int32_t GetClearMark(uint32_t score, int32_t gauge, int32_t errors, int32_t option, int32_t unused,
                     bool finished, bool ended_early, bool force_effective);
// maximum: 10000000 for a stage, 30000000 for a course.
int32_t GetScoreGrade(int32_t score, int32_t maximum);

// ---- Code conversions: an input outside the set gives the fallback ----
int32_t NormalizeKind3(int32_t value);     // 1..3, else 0
int32_t NormalizeKind4(int32_t value);     // 1..4, else 0
int32_t NormalizeKind5(int32_t value);     // 1..5, else 0
int32_t NormalizeKind10(int32_t value);    // 1..10, else 0
int32_t NormalizeKind12(int32_t value);    // 1..12, else 0
int32_t NormalizeFlag1(int32_t value);     // 1, else 0
int32_t NormalizeKind0To4(int32_t value);  // 0..4, else 6
int32_t NormalizeKind0To5(int32_t value);  // 0..5, else -1
int32_t NormalizeKind0To10(int32_t value); // 0..10, else -1
// Game modes 1, 3, 4, 5 report as 1..4; others as 0.
int32_t MapReportModeCode(int32_t mode);
// Record kind 1 reports as 4, 20 as 20, others as 3.
int32_t MapRecordKindCode(int32_t kind);

// ---- Prices ----
// credits x (coins x 100 / credits) of the cabinet's coin setting; a
// setting the table does not hold counts as one coin per credit.
int32_t CoinPriceToHundredths(int8_t credits);

// ---- Stage and play-end reports ----
// The request queue's two report requests as the shell installs them
// (OvmServ::StartSaveMusic and OvmServ::StartPlayEnd).
struct ReportRequestHooks {
  bool (*save_music)(const TrackResultRecord &record);
  bool (*play_end)(const PlayEndRecord &record);
};
// Null: nothing can be queued and the send operations answer false.
void SetReportRequestHooks(const ReportRequestHooks *hooks);
// The record of the last stage; false without a stage.
bool BuildStageReport(bool is_image_store, TrackResultRecord *record);
// Queues the last stage's report; with "ACHIEVEMENT_ENABLE" the player's
// partner, extra-track, omega and generated-music counters count it.
bool SendStageReport(bool is_image_store);
// False without stages.
bool BuildPlayEndReport(PlayEndRecord *record);
bool SendPlayEndReport();

// The game's frame drops, which the play-end report sends.
struct GameFrameDrops {
  uint16_t drop_frame, drop_frame_max, drop_count;
};
GameFrameDrops *GetGameFrameDrops();

// What the play-end report learns of the prices, as the shell installs
// them (the entry flow's GetPriceByPaymentType and WbqOvcoinQueryPrice):
// the credits of a price kind, 999 when no price is known, and the e-money
// price of a kind, 0 when none.
struct ReportPriceHooks {
  int32_t (*coin_price)(int32_t kind);
  int32_t (*emoney_price)(int32_t kind);
};
// Null: the report adds no price.
void SetReportPriceHooks(const ReportPriceHooks *hooks);

// ---- Picture prompt ----
// Whether the result screen invites the player to keep a picture of the
// result: a cabinet switch, off until something turns it on.
bool IsPicturePromptEnabled();
void SetPicturePromptEnabled(bool enabled);
// Musics whose result is never offered as a picture.
bool IsPicturePromptExcluded(int32_t music_id);

// ---- Floor infection ----
enum { kFloorInfectionMusicSlots = 5 };

struct FloorInfectionRecord {
  int32_t id;
  int32_t target_id;
  uint32_t start_date;
  uint32_t end_date;
  int32_t music_count;
  struct {
    int32_t music_id;
    int32_t point;
  } musics[kFloorInfectionMusicSlots];  // by the music's slot number
};

// The request queue's floor-infection save as the shell installs it.
struct FloorInfectionRequestHooks {
  bool (*start_save)(int32_t event_id, int32_t value);
  int32_t (*state)();  // kRequestDone, kRequestRunning or another value for a failure
  // The answer's two integers: the event and its new progress.
  void (*answer)(int32_t *first, int32_t *second);
};
// Null: nothing can be sent.
void SetFloorInfectionRequestHooks(const FloorInfectionRequestHooks *hooks);

int32_t GetFloorInfectionPointsPerPlay();
// False for an index beyond the list, an id or target of -1, no musics, or
// a music that is missing or not open.
bool GetFloorInfectionEventEntry(int32_t index, FloorInfectionRecord *record, int32_t *progress);
// The open events (progress below the sum of their points) among the
// leading run of usable events.
int32_t CountOpenFloorInfectionEvents();
bool GetOpenFloorInfectionEvent(int32_t n, FloorInfectionRecord *record, int32_t *progress);
// The music of slot index of the record, its title and artist, and the
// logo of the partner title the record's target names (targets 0..8);
// false when the logo, the title or the artist is empty.
struct FloorInfectionMusicTexts {
  int32_t music_id;
  const char *logo;
  const char *title;
  const char *artist;
};
bool GetFloorInfectionStepReward(const FloorInfectionRecord *record, int32_t index, FloorInfectionMusicTexts *out);
// False (and nothing to poll) without an entered player or such an event.
bool StartFloorInfectionSave(int32_t event_id, int32_t value);
// True once done: the answer's code into *code and its points into the
// event and *points; a failed request gives code -1 and keeps the points.
// True at once (outputs untouched) when nothing was sent.
bool PollFloorInfectionSave(int32_t *code, int32_t *points);

#endif
