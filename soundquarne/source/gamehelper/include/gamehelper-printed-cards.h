// The printed-card slots: 32 cards from a scene's request to their print,
// handed to the card printer one at a time, each change of state reported
// to the game server, finished player cards recorded in the cabinet's
// print history. Main thread only: the printer device calls the job
// callback and the per-frame step from its own Update; nothing is locked.
//
// The printer, the face renderer, the operator events and the clock come
// in through hooks that the shell (or a test) installs; without them a
// card cannot be printed and fails (state 5), never reported as printed.
#ifndef GAMEHELPER_PRINTED_CARDS_H
#define GAMEHELPER_PRINTED_CARDS_H

#include <cstdint>

#include "gamedata-records.h"

struct RealGeneratorHooks {
  // The printer's job id for the image, negative on refusal (-1).
  int32_t (*print_image)(const PrintImage *image);
  // Composes the face into the slot's print image (render stage 3); a
  // renderer that fails sets the slot to state 5 (none installed: it fails).
  bool (*render_face)(RealGeneratorSlot *slot);
  // Frees what the face holds beyond the print image (nothing).
  void (*release_face)(RealGeneratorSlot *slot);
  // A cabinet event (gamehelper-pcb-events.h; dropped).
  void (*send_pcb_event)(uint32_t event);
  // Milliseconds of a steady clock, wrapping at 32 bits (CLOCK_MONOTONIC).
  uint32_t (*now_ms)();
};
// Null restores the defaults; a null member keeps its default.
void SetRealGeneratorHooks(const RealGeneratorHooks *hooks);

// Adding cards. options_source: for reprints the 1152 option bytes as they
// are, else the face's record (a play result for face kind 3, a course
// result for 4 and 5), or null. True when a slot was taken.
bool AddRealGeneratorCard(int32_t card_id, int32_t kind, int32_t generator_power, int32_t generator_id,
                          const void *options_source, int32_t reprint_parent_id, int32_t reprint_no,
                          int32_t overcoat_type, float overcoat_param);
bool AddRealGeneratorTestCard(int32_t card_id, const PrintOptions *options, int32_t reprint_parent_id,
                              int32_t reprint_no, float overcoat_param);
bool AddRandomRealGeneratorCard(float overcoat_param);
// False while a kind-4 card is in any slot.
bool AddRealGeneratorChangeCard();

void RequestRealGeneratorPrint(int32_t kind);
void RenderRealGeneratorFacesOf(int32_t kind);
// The scenes' bookkeeping after they queued cards of a kind: the faces of
// its slots rendered, then its print requested.
void ResetRealGeneratorSlotsOf(int32_t kind);
void MarkRealGeneratorSeen(int32_t kind);
// Failed kind-5 cards back to the queue, with their print request.
void RequeueFailedRealGeneratorPrints();
void AbandonRealGeneratorSlots();
// The printer's job ended: its slot goes to 5 when failed, else 3.
void OnRealGeneratorPrintFinished(int32_t printer_job_id, bool failed, int32_t result_code);
// Once a frame: ages and frees slots and starts at most one print.
void UpdateRealGenerator();
void SetRealGeneratorSlotState(RealGeneratorSlot *slot, int32_t state);
// Starts the slot's print when it is queued; false when the printer
// refused it (the slot failed).
bool StartRealGeneratorSlotPrint(RealGeneratorSlot *slot);

// Queries.
RealGeneratorSlot *GetRealGeneratorSlot(int32_t index);
int32_t CountRealGeneratorCards(int32_t state_filter, int32_t kind_filter);
int32_t CountRealGeneratorCardsAnyKind(int32_t kind);
// Cards of the kinds 0, 1, 2 and 5 in the state (4: any).
int32_t CountRealGeneratorCardsOfKinds(int32_t state_filter);
// Cards of any kind not printed yet: queued, printing or failed.
int32_t CountPendingGeneratorCards();
const RealGeneratorSlot *FindRealGeneratorPlayerSlot(int32_t n);
bool IsRealGeneratorKindIdle(int32_t kind);
// This cabinet's card-printing gate answers 0: both are 0.
int32_t GetRealGeneratorPrintableCount();
int32_t GetRealGeneratorPrintLimit();

// The option blocks of the result and course faces. Graph points are
// written in a 101-character alphabet: the v-th character for 0..100, 0
// outside; decoding gives -1 for a character outside the alphabet.
uint8_t EncodeGraphValue(int32_t value);
int32_t DecodeGraphValue(uint8_t c);
enum { kCardGraphPoints = 150, kCourseTracks = 3 };
// A course-result record (592 bytes) as its face reads it again.
struct CourseResultTrack {
  int32_t music_id;  // -1: no track
  int32_t difficulty, clear_mark, grade, gauge_type, clear_override;
  int16_t graph[kCardGraphPoints];  // -1: no point
};
struct CourseResultView {
  int32_t card_id, character, comment_column, appeal_card_id, title_icon_id;
  int32_t badge_values[2];
  int32_t skill_level, title_part_id;
  int32_t carried[2];
  int32_t date, course_list_key, course_key;
  char name[9];
  CourseResultTrack tracks[kCourseTracks];
};
void PackCourseResultOptions(const uint8_t *record, PrintOptions *options);
void UnpackCourseResultOptions(const PrintOptions *options, CourseResultView *view);

// The play-scene hold: 10800 frames while a song plays (not music 9001).
void HoldRealGeneratorPrintsForStage(int32_t music_id);
void ReleaseRealGeneratorPrintHold();

#endif
