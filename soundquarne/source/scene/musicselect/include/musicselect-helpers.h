// The small rules the music select widgets share: stepping the sort order
// and the difficulty, index arithmetic for wheels and fixed arrays, the
// generated mix choice, and the player's play settings as the widgets read
// and write them.
#ifndef MUSICSELECT_HELPERS_H
#define MUSICSELECT_HELPERS_H

#include <cstdint>

#include "musicselect-selection.h"
#include "tl2d-layer.h"
#include "ui-short-text.h"

// ---- Sort order and difficulty ----
// (current + step) taken into 0..5, for any step.
int32_t StepSortOrder(int32_t current, int32_t step);
// A difficulty index the list may choose: below 5.
bool IsDifficultyIndex(int32_t difficulty);
// The difficulty tried when one does not exist: d - 1, and 4 before 0.
int32_t PreviousDifficulty(int32_t difficulty);
// The chart the developer auto-start moves to: the next difficulty, and
// after 4 difficulty 0 of the next music id, wrapping at 1536.
MusicSelection NextAutoStartChart(const MusicSelection &selection);

// ---- Ranges ----
// value modulo count in 0..count-1; 0 when count is 0.
int32_t WrapIndex(int32_t value, int32_t count);
int32_t WrapAdd(int32_t index, int32_t count, int32_t step);
// index moves by step, wrapped; returns the whole wraps taken (negative
// going down).
int32_t WrapAddInPlace(int32_t *index, int32_t count, int32_t step);
// The value when lo <= value < hi, else fallback.
int32_t ValueOrDefault(int32_t value, int32_t lo, int32_t hi, int32_t fallback);
// ClampIndex and KeepIfInRange (the value reset when outside) are the UI
// widgets' (ui-short-text.h).
// As ClampIndex, written back; true when it was inside.
bool ClampIndexInPlace(int32_t *value, int32_t lo, int32_t hi);
// 0 or 1 for the entry of the pair equal to value, -1 for neither.
int32_t IndexOfPair(const int32_t (&pair)[2], int32_t value);

// Deletes every owned element of a fixed array and clears its slot.
template <class T, int N>
void ReleaseElements(T *(&elements)[N]) {
  for (T *&e : elements) {
    delete e;
    e = nullptr;
  }
}
// Calls op on every element that is there.
template <class T, int N, class Op>
void ForEachElement(T *(&elements)[N], Op op) {
  for (T *e : elements)
    if (e) op(*e);
}

// ---- Partner player ----
// A partner player of the VIP kind gets the badge on the screen's
// "tarsylle_vip_usr"; anyone else leaves it as it is.
void ShowPartnerVipBadge(TL2D::CLayerBase *layer);

// ---- Generated mixes ----
// The generated music with a MIX id.
bool IsGeneratedMixChoice(const MusicSelection &selection);

// ---- Play settings ----
// The stored speed over 10^8; a stored 0 reads 1.0 when use_default.
double GetHiSpeed(bool use_default);
void SetHiSpeed(double speed);
uint32_t GetLaneSpeed();
int32_t GetNotesOption();
int32_t GetEarlyLateDisplay();
int32_t GetDrawAdjust();
// 0 the left effector, 1 the right one.
int32_t GetEffectorChannel(int32_t side);
// The player's parameter 50 of list 1.
int32_t GetParam50();

#endif
