// What the play HUD shows of the matched players: which monitor shows
// which matching position, the ranking by score with the own player's
// difference, the waiting room's messages, the players' panel records read
// from their entries, and the render target their panels are drawn into.
// The slots, their messages and skip flags stay the matching state's; the
// monitors keep no copy of them. Main thread only.
#ifndef PLAY_MATCH_MONITORS_H
#define PLAY_MATCH_MONITORS_H

#include <cstdint>
#include <string>

#include "match-records.h"
#include "tl2d-ixa-texture.h"
#include "tl2d-render-target.h"

enum { kMatchMonitors = 4, kOwnMatchMonitor = 3 };

// The own position on monitor 3, the others in increasing order on
// monitors 1, 0 and 2.
class MatchMonitorMap {
 public:
  void SetOwnPosition(int32_t own);
  // -1 outside 0..3.
  int32_t PositionMonitor(int32_t position) const;
  int32_t MonitorPosition(int32_t monitor) const;

 private:
  int32_t monitorOf_[kMatchMonitors] = {1, 0, 2, 3};
};

// Ranks 1..4 by score, highest first; equal scores keep position order and
// share the rank of the entry before them.
struct MatchRanking {
  int32_t rank[kMatchPositions] = {};   // by position
  int32_t order[kMatchPositions] = {};  // positions, best first
};
MatchRanking RankMatchScores(const int32_t scores[kMatchPositions], int32_t players);
// First: the lead over the second; else the own score less the score of
// the player ranked directly above (0 or less).
int32_t OwnScoreDifference(const int32_t scores[kMatchPositions], const MatchRanking &ranking,
                           int32_t own, int32_t players);
// The difference's colour of a rank 1..4 (red, green, blue, alpha).
const float *RankColour(int32_t rank);

// One monitor's message: 0..3 shown for 120 frames, then it goes out.
class MonitorMessage {
 public:
  enum { kShowFrames = 120 };
  void Enable(bool enabled) { enabled_ = enabled; }
  bool IsEnabled() const { return enabled_; }
  // False (nothing shown) while disabled or when the number shows already
  // and no restart is asked.
  bool Show(int32_t number, int32_t row, bool restart);
  void Step();
  void Close() { shown_ = -1, frames_ = 0; }
  int32_t Shown() const { return shown_; }
  int32_t Row() const { return row_; }
  int32_t FramesLeft() const { return frames_; }

 private:
  bool enabled_ = false;
  int32_t shown_ = -1, row_ = 0, frames_ = 0;
};

// The own monitor's message buttons: BT A..D (pad bits 1, 2, 4, 8) without
// START send message 1..4 and show it again from its start; with no button
// and less than 90 frames left the sent message is taken back. The
// message sent (0 none), or -1 when the slot is left as it is.
int32_t StepOwnMessageButtons(uint32_t pressedBits, bool startHeld, MonitorMessage *own, int32_t row);

// A side monitor shows its slot's message once; the same number shows
// again only after the slot has held none for 20 frames.
class SideMessageFollower {
 public:
  enum { kEmptyFrames = 20 };
  // The number 0..3 to show this frame, or -1.
  int32_t Follow(int32_t slotMessage);

 private:
  int32_t last_ = 0, emptyFrames_ = 0;
};

// A player's panel as the monitors draw it.
struct MatchPanelRecord {
  bool present = false;
  std::string name, location;  // markup, the peer's bytes escaped
  int32_t difficulty = 0, skill = 0, gaugeKind = 0, rank = 0, score = 0, gaugePercent = 0;
  bool dimmed = false;
  bool operator==(const MatchPanelRecord &) const = default;
};
enum { kPanelNameBytes = 8, kPanelLocationBytes = 58 };
MatchPanelRecord ReadMatchPanelRecord(const PlayerEntryRecord &entry);

// The four panels in one 1024 x 2048 render target, cell s at
// (512 (s mod 2), 290 (s / 2)); a cell is drawn again only in a frame
// where its panel changed. A target that cannot be made leaves the panels
// undrawn.
class PlayerPanelTarget {
 public:
  enum { kWidth = 1024, kHeight = 2048, kCellWidth = 512, kCellHeight = 290 };
  ~PlayerPanelTarget() { Release(); }
  bool Create();
  void Release();
  bool IsMade() const { return rt_.texture != nullptr; }
  void SetPanel(int32_t cell, const MatchPanelRecord &panel);
  const MatchPanelRecord &Panel(int32_t cell) const { return panels_[cell & 3]; }
  // Draws the changed cells; how many were drawn.
  int32_t Render();
  int32_t TextureId() const { return texture_ ? texture_->GetTextureId() : 0; }

 private:
  void RenderCell(int32_t cell);

  TL2D::IxaTexturePtr texture_;
  TL2D::RenderTarget rt_;
  MatchPanelRecord panels_[kMatchMonitors];
  bool dirty_[kMatchMonitors] = {};
};

#endif
