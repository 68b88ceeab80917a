// The matching monitors' rules: the monitor map, the ranking with the own
// difference, and the waiting room's messages.
#include <algorithm>

#include "play-match-monitors.h"

namespace {

enum { kMessageButtons = 4, kMessageTakeBackFrames = 90 };
constexpr int64_t kMaxDifference = 99999999;

bool IsMatchPosition(int32_t n) { return n >= 0 && n < kMatchPositions; }

}  // namespace

// The other positions take the side monitors in the order 1, 0, 2: with own 1, position 0 goes to
// monitor 1 and position 2 to monitor 0. The modulo keeps the index inside the table when own
// matches no position.
void MatchMonitorMap::SetOwnPosition(int32_t own) {
  static const int32_t kSideOrder[3] = {1, 0, 2};
  int32_t side = 0;
  for (int32_t p = 0; p < kMatchPositions; ++p)
    monitorOf_[p] = p == own ? kOwnMatchMonitor : kSideOrder[side++ % 3];
}

int32_t MatchMonitorMap::PositionMonitor(int32_t position) const {
  return IsMatchPosition(position) ? monitorOf_[position] : -1;
}

// The map is stored by position, so the way back is a search; -1 means that no position has this
// monitor, and callers must check for it.
int32_t MatchMonitorMap::MonitorPosition(int32_t monitor) const {
  for (int32_t p = 0; p < kMatchPositions; ++p)
    if (monitorOf_[p] == monitor) return p;
  return -1;
}

// Only the first n positions are sorted and ranked; those behind them keep their own index in the
// order.
MatchRanking RankMatchScores(const int32_t scores[kMatchPositions], int32_t players) {
  MatchRanking ranking;
  int32_t n = players < 1 ? 1 : players > kMatchPositions ? kMatchPositions : players;
  for (int32_t i = 0; i < kMatchPositions; ++i) ranking.order[i] = i;
  // Swapping only a strictly lower score keeps equal scores in position
  // order.
  for (int32_t pass = 0; pass < n; ++pass)
    for (int32_t i = 0; i + 1 < n; ++i)
      if (scores[ranking.order[i]] < scores[ranking.order[i + 1]]) {
        int32_t kept = ranking.order[i];
        ranking.order[i] = ranking.order[i + 1];
        ranking.order[i + 1] = kept;
      }
  for (int32_t i = 0; i < n; ++i) {
    // Equal scores share a rank and the next one skips: 900, 900, 500 rank 1, 1, 3.
    bool tied = i > 0 && scores[ranking.order[i]] == scores[ranking.order[i - 1]];
    ranking.rank[ranking.order[i]] = tied ? ranking.rank[ranking.order[i - 1]] : i + 1;
  }
  return ranking;
}

// The leader is measured against the second, anyone else against the place directly above: with
// 900, 700, 400 the first gets 200 and the last -300. Below two players there is no one to compare
// with.
int32_t OwnScoreDifference(const int32_t scores[kMatchPositions], const MatchRanking &ranking, int32_t own,
                           int32_t players) {
  if (!IsMatchPosition(own) || players < 2) return 0;
  int32_t place = 0;
  while (place < kMatchPositions - 1 && ranking.order[place] != own) ++place;
  int32_t other = scores[ranking.order[place == 0 ? 1 : place - 1]];
  // A peer's score is its own bytes: the difference is taken wide and
  // kept within what the panel's digits can carry.
  int64_t difference = (int64_t)scores[own] - other;
  return (int32_t)std::clamp<int64_t>(difference, -kMaxDifference, kMaxDifference);
}

const float *RankColour(int32_t rank) {
  static const float kColours[4][4] = {
      {0.7f, 0.7f, 1.0f, 1.0f}, {1.0f, 0.6f, 0.6f, 1.0f}, {1.0f, 0.4f, 0.3f, 1.0f}, {0.7f, 0.0f, 0.0f, 1.0f}};
  return kColours[rank < 1 ? 0 : rank > 4 ? 3 : rank - 1];
}

// Each accepted message raises openings_, by which the message frame notices even the same number
// shown again. Without restart, a number already showing is refused and its time runs on.
bool MonitorMessage::Show(int32_t number, int32_t row, bool restart) {
  if (!enabled_ || number < 0 || number >= kMessageButtons) return false;
  if (number == shown_ && !restart) return false;
  shown_ = number;
  row_ = row;
  frames_ = kShowFrames;
  ++openings_;
  return true;
}

void MonitorMessage::Step() {
  // At zero the message becomes -1, which makes StepMessageFrame send the frame out.
  if (frames_ > 0 && --frames_ == 0) shown_ = -1;
}

// The result is what goes to the own slot: 1 to 4 for a button's message, 0 to empty it, -1 to
// leave it alone. Of several buttons pressed together the lowest bit wins.
int32_t StepOwnMessageButtons(uint32_t pressedBits, bool startHeld, MonitorMessage *own, int32_t row) {
  for (int32_t i = 0; i < kMessageButtons; ++i) {
    if (!(pressedBits & (1u << i))) continue;
    if (startHeld) return -1;
    own->Show(i, row, true);
    return i + 1;
  }
  // The slot is emptied while the message still shows, in its last 89 frames, so that peers can
  // see a gap before the same message is sent again.
  if (own->Shown() >= 0 && own->FramesLeft() < kMessageTakeBackFrames) return 0;
  return -1;
}

// Slot numbers start at 1 and the returned ones at 0: a slot held at 2 gives 1 once, then -1. The
// same number counts as new only after kEmptyFrames empty readings, so a brief gap does not repeat
// it.
int32_t SideMessageFollower::Follow(int32_t slotMessage) {
  if (slotMessage < 1 || slotMessage > kMessageButtons) {
    if (last_ != 0 && ++emptyFrames_ >= kEmptyFrames) last_ = 0;
    return -1;
  }
  emptyFrames_ = 0;
  if (slotMessage == last_) return -1;
  last_ = slotMessage;
  return slotMessage - 1;
}
