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
#include <vector>

#include "match-records.h"
#include "tl2d-ixa-texture.h"
#include "tl2d-render-target.h"
#include "tl2d-texture-loader.h"
#include "tl2d-values.h"
#include "ui-fontset.h"

namespace TL2D {
class CLayer;
class CTexturePrim;
}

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
  // How many times a message was shown (from its start).
  int32_t Openings() const { return openings_; }
  int32_t Shown() const { return shown_; }
  int32_t Row() const { return row_; }
  int32_t FramesLeft() const { return frames_; }

 private:
  bool enabled_ = false;
  int32_t shown_ = -1, row_ = 0, frames_ = 0, openings_ = 0;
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
  // The name's own characters, cut at its field: each goes on a letter
  // clip of its own, never through markup.
  std::string name;
  std::string location;  // markup, the peer's bytes escaped
  int32_t difficulty = 0, skill = 0, gaugeKind = 0, rank = 0, score = 0, gaugePercent = 0;
  // The player's marks: the skill name on the badge, the appeal card, the
  // crew at its level in its rarity's frame, the rating class, the three
  // parts of the title.
  int32_t skillName = 0, appealCard = 0, crew = 0, crewLevel = 0, crewRarity = 0, ratingClass = 0;
  int32_t titleParts[3] = {};
  // The creator titles the player holds: their floor under the card.
  uint32_t titleBits = 0;
  // The texts drawn below the cells: the title line (empty while titles
  // are off) and the appeal card's eight texts, two rows of four; markup.
  std::string title;
  std::string appealTexts[8];
  // The track's level plate at the panel's difficulty: its kind (-1 none)
  // and number.
  int32_t levelKind = -1, level = 0;
  // The own panel shows its difference to the ranking instead of a score;
  // a game panel is the playing form of the panel, else the waiting one.
  bool own = false, game = false;
  int32_t difference = 0;
  bool dimmed = false;
  bool operator==(const MatchPanelRecord &) const = default;
};
enum { kPanelNameBytes = 8, kPanelLocationBytes = 58 };
MatchPanelRecord ReadMatchPanelRecord(const PlayerEntryRecord &entry);
// The own player's marks from the profile, for a play no matching entry
// describes.
void SetPanelMarksFromProfile(MatchPanelRecord *panel);
// The play's track at the panel's difficulty: its level plate, or none
// without the track's record.
void SetPanelLevel(MatchPanelRecord *panel);
// The title line of the panel's title parts and its appeal card's texts
// from the game data.
void SetPanelTexts(MatchPanelRecord *panel);

// The panel movie of the monitor package a cell is drawn over: the own
// monitor's or a side monitor's, waiting or playing; the gauge kind's icon
// on it.
const char *PanelMovieName(bool own, bool game);
const char *PanelModeIcon(int32_t gaugeKind);
// The movie placed at the cell in a draw group, its clips filled from the
// panel; null without the package or the movie. The caller destroys it.
TL2D::CLayer *CreatePanelMovie(int32_t cell, const MatchPanelRecord &panel, int32_t group);
// The player's marks on the movie: the name's letters (the clips past its
// end hidden), the crew's icon and rarity frame, the skill badge of the
// cell, the appeal card's picture, the rating icon while the rating event
// runs, the title's cover without a title.
void FillPanelMarks(TL2D::CLayer *layer, int32_t cell, const MatchPanelRecord &panel);
// The crew's icon on "chara_icon_usr" and its rarity's frame on
// "icon_flame_usr", each clip hidden without its picture.
void PutPanelCrew(TL2D::CLayer *layer, const MatchPanelRecord &panel);
// The appeal card's picture on "card_usr", or the clip hidden without it.
void PutPanelCard(TL2D::CLayer *layer, const ThreadedTextureLoader::TextureAndInfo &card);
// The creator title's floor movie of package 68 by the panel's form: the
// own waiting panel the full floors, the other forms their small ones.
const char *PanelFloorMovie(bool own, bool game, uint32_t titleBits);
// The layers over a panel movie's clips while its cell is drawn, in its
// draw group: the skill emblem of package 72 on "rank_usr" at twice the
// clip's scale (none for a level without one) and the title's floor on a
// shown "card_usr", scaled like the clip (0.7 on a playing side panel).
struct PanelMarkLayers {
  TL2D::CLayer *emblem = nullptr, *floor = nullptr;
  void Create(TL2D::CLayer *movie, const MatchPanelRecord &panel, int32_t group);
  void Destroy();
};
extern const char *const kPanelNameClips[8];
// The cell's skill badge picture shows the panel's skill name at its
// level; nothing without the skill data or for a level it does not know.
void RenderPanelSkillBadge(int32_t cell, const MatchPanelRecord &panel);

// What a panel's cell shows: texts at their top-left corner and images of
// the monitor package at theirs, in target pixels. Score digits run right
// to left: a side panel's eight with leading zeros, the own difference
// without them and closed by its sign.
struct PanelCellItem {
  bool text = false;
  std::string content;  // the markup of a text, the name of an image
  int32_t x = 0, y = 0;
  bool operator==(const PanelCellItem &) const = default;
};
std::vector<PanelCellItem> LayoutPanelCell(int32_t cell, const MatchPanelRecord &panel);
// The boxes a cell draws into: the panel at the cell and its location
// line in the strip below the four cells.
struct PanelBox {
  int32_t x, y, width, height;
};
PanelBox PanelCellBox(int32_t cell);
PanelBox PanelLocationBox(int32_t cell);
// The strips' texts of a cell: the title line from the box's top-left
// corner and the appeal card's texts centred in theirs (card text n of
// all the cells in a grid of six columns, n = column + 8 cell + 4 row);
// a text wider than its box is squeezed across to its width.
struct PanelTextItem {
  std::string markup;
  PanelBox box;
  bool centred = false;
};
enum { kPanelAppealTexts = 8, kPanelAppealColumns = 6 };
PanelBox PanelTitleBox(int32_t cell);
// The grid's number of a cell's card text 0..7 (row 0 first).
int32_t PanelAppealTextNumber(int32_t cell, int32_t text);
PanelBox PanelAppealTextBox(int32_t number);
std::vector<PanelTextItem> LayoutPanelTexts(int32_t cell, const MatchPanelRecord &panel);
float PanelTextSqueeze(int32_t width, int32_t boxWidth);
// A line wider than its box is drawn twice, a gap apart, and scrolls: the
// offset grows by a pixel a frame and wraps at half the drawn width (one
// copy and its gap); a line that fits stays at 0.
enum { kPanelLineGap = 40 };
int32_t NextPanelLineOffset(int32_t offset, int32_t textWidth, int32_t boxWidth);

// The four panels in one 1024 x 2048 render target, cell s at
// (512 (s mod 2), 290 (s / 2)); a cell is drawn again only in a frame
// where its panel changed. A target that cannot be made leaves the panels
// undrawn.
class PlayerPanelTarget {
 public:
  enum { kWidth = 1024, kHeight = 2048, kCellWidth = 512, kCellHeight = 290 };
  // The part of a cell a panel covers, and the location strip's lines.
  enum { kPanelWidth = 396, kLocationTop = 580, kLocationHeight = 20, kTitleTop = 660, kTitleHeight = 20 };
  enum { kAppealTop = 740, kAppealWidth = 156, kAppealPitch = 56, kAppealHeight = 54 };
  ~PlayerPanelTarget() { Release(); }
  // The target, the cells' font set and the screen's panel quads at
  // `screenPriority`.
  bool Create(int32_t screenPriority);
  void Release();
  bool IsMade() const { return rt_.texture != nullptr; }
  void SetPanel(int32_t cell, const MatchPanelRecord &panel);
  const MatchPanelRecord &Panel(int32_t cell) const { return panels_[cell & 3]; }
  // Draws the changed cells; how many were drawn.
  int32_t Render();
  int32_t TextureId() const { return texture_ ? texture_->GetTextureId() : 0; }
  // The gauge box of the cell's playing panel as it was last drawn; 0 x 0
  // before.
  const PanelBox &GaugeBox(int32_t cell) const { return gaugeBoxes_[cell & 3]; }
  // A monitor's panel on the screen over a box, with its location line and
  // then its title line below it, or hidden; dimmed panels darken their
  // lower corners. A shown location line wider than its box moves on by a
  // pixel each time.
  void ShowOnScreen(int32_t cell, const PanelBox &box, float alpha);
  int32_t LineOffset(int32_t cell) const { return lineOffsets_[cell & 3]; }
  void HideOnScreen(int32_t cell);
  bool IsOnScreen(int32_t cell) const { return onScreen_[cell & 3]; }
  // Once the matching is done a monitor's location and title lines are
  // given back to the texts' primitive; the panel goes on without them.
  void ReleaseLines(int32_t cell);
  bool HasLines(int32_t cell) const { return lineQuads_[cell & 3][0] >= 0; }
  // Where a shown panel's lines stand on the screen (0 x 0 hidden).
  PanelBox LocationOnScreen(int32_t cell) const { return QuadBox(lineQuads_[cell & 3][0]); }
  PanelBox TitleOnScreen(int32_t cell) const { return QuadBox(lineQuads_[cell & 3][1]); }
  // A monitor's message on the screen, below the panels: the cell's card
  // text `text` (0..7) of the strips over a box, in a colour; or hidden.
  void ShowMessage(int32_t cell, int32_t text, const PanelBox &box, const TL2D::Color &colour);
  void HideMessage(int32_t cell);
  bool IsMessageShown(int32_t cell) const { return messageShown_[cell & 3]; }

 private:
  bool CreateCellDrawing(int32_t screenPriority);
  void ReleaseCellDrawing();
  void RenderCell(int32_t cell);
  void DrawItem(const PanelCellItem &item);
  void DrawText(const PanelTextItem &text);
  // The laid-out width of a text (0 for none or one wider than the target).
  int32_t MeasuredWidth(const std::string &markup);
  // The cell's badge picture drawn again when it shows another skill.
  void RefreshBadge(int32_t cell);
  // The location line, measured; twice when wider than the panel.
  void DrawLine(int32_t cell, const PanelCellItem &line);
  void ScrollLine(int32_t cell);
  PanelBox QuadBox(int32_t quad) const;

  TL2D::IxaTexturePtr texture_;
  TL2D::RenderTarget rt_;
  FontSetHandle fonts_;
  // The screen's panels, one quad a monitor; below them their texts: a
  // location, a title and a message quad a monitor.
  TL2D::CTexturePrim *cellImages_ = nullptr, *screen_ = nullptr, *texts_ = nullptr;
  MatchPanelRecord panels_[kMatchMonitors];
  bool dirty_[kMatchMonitors] = {}, onScreen_[kMatchMonitors] = {}, messageShown_[kMatchMonitors] = {};
  int32_t lineWidths_[kMatchMonitors] = {}, lineOffsets_[kMatchMonitors] = {};
  // Each cell's appeal card picture, fetched when its card changes.
  ThreadedTextureLoader::TextureAndInfo cards_[kMatchMonitors];
  int32_t cardIds_[kMatchMonitors] = {-1, -1, -1, -1};
  // The skill and skill name each cell's badge picture shows (-1 none).
  int32_t badges_[kMatchMonitors][2] = {{-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}};
  int32_t panelQuads_[kMatchMonitors] = {-1, -1, -1, -1};
  int32_t lineQuads_[kMatchMonitors][2] = {{-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}};
  int32_t messageQuads_[kMatchMonitors] = {-1, -1, -1, -1};
  PanelBox gaugeBoxes_[kMatchMonitors] = {};
};

// One monitor through a matched play. Side monitors 0..2: 0 placed on
// the waiting panel, 1 until their player's panel is there, 2 waiting
// with messages, 3 the matching done, 4 playing on the top frame, 5 the
// end layout, 6 leaving (no player), 7 gone. The own monitor 3: 0 on the
// waiting panel until it has come in, 2 waiting with its message buttons,
// 3 the matching done, 4 playing on the side frame, 5 the end layout.
class MatchingMonitor {
 public:
  enum { kSideGone = 7, kSideLeaving = 6, kPlaying = 4, kMatchingDone = 3, kEndLayout = 5 };
  MatchingMonitor() = default;
  MatchingMonitor(const MatchingMonitor &) = delete;
  MatchingMonitor &operator=(const MatchingMonitor &) = delete;
  ~MatchingMonitor() {
    ReleaseOwnLayer();
    ReleaseSkipLayer();
    ReleaseGaugeLayer();
    ReleaseMessageFrame();
  }
  void Create(int32_t index, int32_t state, MonitorMessage *message);
  // A side monitor's own layer while it waits: "mach_moni01" of the
  // monitor package, stopped and hidden, on its parent's monitor clip with
  // the panel on its own "moni01_usr" ("monitor_usr" once the player is
  // there); it plays in state 1, goes to "moni_match" with the player's
  // crew in state 2 and hides in state 7. None for the own monitor or
  // without the package.
  void CreateOwnLayer(int32_t priority);
  void ReleaseOwnLayer();
  TL2D::CLayer *OwnLayer() const { return ownLayer_; }
  // The mark of a player who skips the wait: "skip_other" of the monitor
  // package on a side monitor's parent clip "skip01_usr" .. "skip03_usr"
  // (monitors 0 to 2), "skip_player" on the own monitor's "skip00_usr";
  // stopped and hidden until then, gone with the monitor's player.
  void CreateSkipLayer(int32_t priority);
  void ReleaseSkipLayer();
  // The player's skip flag this frame; true in the frame the mark comes up.
  bool ShowSkip(bool skips);
  TL2D::CLayer *SkipLayer() const { return skipLayer_; }
  // A side monitor's gauge while the game runs: the bar of the player's
  // gauge kind from the panel package, hidden until the monitor plays; with
  // the matching done it stands 160 pixels left of and 53 below its
  // parent's playing clip at the clip's alpha, and it shows the player's
  // percent of the panel's gauge box.
  void CreateGaugeLayer(int32_t gaugeKind, int32_t priority);
  // A player whose hard gauge gave way to the effective one: until the
  // end layout the bar becomes the effective gauge's, playing on where the
  // old one did; true in the call that changed it.
  bool FallBackToEffectiveGauge();
  void ReleaseGaugeLayer();
  TL2D::CLayer *GaugeLayer() const { return gaugeLayer_; }
  int32_t GaugeWidth() const { return gaugeWidth_; }
  static const char *GaugeMovie(int32_t gaugeKind);
  // The frame a message shows in: "message_frame" of the monitor package,
  // centred, stopped and hidden; a message shown plays it from its start
  // with its inner clip "message_naka_usr" hidden, a message gone sends it
  // to "mes_out" and it hides once played out; while it shows, the
  // message's card text stands over that clip. A waiting side monitor keeps
  // it on its own layer's "moni01_mes_usr", the own monitor's end layout
  // 80 pixels above its parent's "moni_side_mes_usr". A side monitor's end
  // layout takes "message_frame_gameend" in its place, centred at a fixed
  // point of the top frame's row of monitors.
  void CreateMessageFrame(int32_t priority);
  void ReleaseMessageFrame();
  TL2D::CLayer *MessageFrame() const { return messageFrame_; }
  void SetParent(TL2D::CLayer *parent) { parent_ = parent; }
  TL2D::CLayer *Parent() const { return parent_; }
  // -1 steps to the next state.
  void SetState(int32_t state);
  // The panel placed on its parent's clip of the state (hidden without
  // one), and the state's own step.
  void Step(PlayerPanelTarget *panels);
  int32_t State() const { return state_; }
  bool IsOwn() const { return index_ == kOwnMatchMonitor; }
  // The parent's clip the panel stands on in the state; null: none.
  const char *PanelClip() const;

 private:
  void Place(PlayerPanelTarget *panels) const;
  // What a side monitor's layers do as it enters a state.
  void EnterSideLayers(int32_t state);
  void PlaceOwnLayer(PlayerPanelTarget *panels);
  void StepGauge(const PlayerPanelTarget &panels);
  void PlaceGauge();
  void StepMessageFrame(PlayerPanelTarget *panels);
  void ShowMessageText(PlayerPanelTarget *panels) const;
  void PlaceMessageFrame();
  void MakeMessageFrame(const char *movie);
  bool ParentPast(const char *label) const;

  int32_t index_ = 0, state_ = kSideGone;
  TL2D::CLayer *parent_ = nullptr, *ownLayer_ = nullptr, *skipLayer_ = nullptr, *gaugeLayer_ = nullptr;
  TL2D::CLayer *messageFrame_ = nullptr;
  bool crewShown_ = false, skipShown_ = false, messageClosing_ = false;
  int32_t gaugeWidth_ = 0, openingsSeen_ = 0, messageText_ = 0, messagePriority_ = 0;
  // The gauge bar's kind and where it was placed last, at what alpha.
  int32_t gaugeKind_ = 0, gaugePriority_ = 0, gaugeX_ = 0, gaugeY_ = 0, gaugeAlpha_ = 100;
  MonitorMessage *message_ = nullptr;
};

#endif
