// The play HUD: everything the play screen draws in 2D around the lanes
// while one chart is played (score, chain, gauge, numbers, the lane frame's
// lamps, the early/late indicator, the intro and the end-of-track marks).
// It owns no game logic: the play frame hands it the values every frame and
// asks it for its end-of-track state. Every operation checks its layer
// first, so a HUD whose packages did not load still runs its intro and its
// finish states and the play ends. Main thread only.
#ifndef PLAY_HUD_H
#define PLAY_HUD_H

#include <cstdint>
#include <string>
#include <vector>

#include "gamehelper-jacket.h"
#include "play-match-monitors.h"
#include "play-objects.h"

class cGameSceneWork;
class CKazariFont;
class cLcHeadphone;
class cLcHiSpeed;
class cLcMatching;
class cLcMatchingUe;
namespace TL2D {
class CBoxFillPrim;
class CLayer;
class CSprite;
class PackageSlot;
}
namespace GraphicUtility {
class CLayerSet;
}

enum {
  kHudFinishPlaying = 0,
  kHudFinishDeciding = 1,
  kHudFinishMarkShown = 2,
  kHudFinishEndDisplay = 3,
  kHudFinishShutter = 4,
  kHudFinishDone = 5
};
enum { kClearMarkComplete = 4, kClearMarkSaved = 5, kClearMarkCrash = 6 };
enum { kChainMarkPerfect = 0, kChainMarkUltimate = 2, kChainMarkNone = 7 };
enum { kHudLanes = 6, kHudSides = 2 };

// One row of the HUD's layer set: rows 0 to 10 the frame, the pop-up, the
// background and the matching parts; from row 11 one monitor per source
// part of a generated music.
enum { kHudFixedRows = 11, kHudMaxPartRows = 30, kHudMaxRows = kHudFixedRows + kHudMaxPartRows };
enum { kHudBackgroundNameBytes = 128 };
struct HudLayerRow {
  int32_t package = -1;  // -1: no layer
  char movie[kHudBackgroundNameBytes] = {};
  int32_t priority = 0;  // above the HUD's base priority
  uint32_t flags = 0;
  bool visible = false;
};

// Part `part` of a background's text: comma-separated parts, a double
// quote toggling quoting (and dropped), CR or LF ending the text, at most
// 127 characters a part. The integer after ':' is the part's priority
// offset (0 without). A null text or a missing part gives an empty name.
void ReadBackgroundPart(char name[kHudBackgroundNameBytes], const char *text, int32_t part,
                        int32_t *offset);
// The layer set's rows for a background kind, its package and text; the
// number of rows (11 plus the part rows, at most 41).
int32_t BuildHudLayerRows(int32_t kind, int32_t package, const char *text, bool matchingPicture,
                          int32_t partRows, HudLayerRow rows[kHudMaxRows]);

// An outside text as literal markup: its first `limit` bytes (up to a
// NUL) between "[esc:]" and "[/esc]", drawn as they are.
std::string EscapedMarkup(const char *text, size_t limit);

// The crew's picture of a matched play: the crew has a graphics package,
// the cabinet's matching mode is on and the play is matched.
bool UsesMatchingCrewPicture(const char *crewPackage, bool matchingMode, bool matched);
// Row 8's "chara_usr" takes the crew's package: the special crew's
// "mach_neu" on "mach_chara_usr", else its "chara_anime" from "in" on
// "mode_chara_usr" (held at its end), 1.7 times, the other clip hidden.
// Nothing without the layer or the package.
void PutMatchingCrewPicture(TL2D::CLayer *row, TL2D::PackageSlot *crewPackage, bool special);
// The matching is complete: the special movie to "mach_go", else the
// animation to "out".
void SendMatchingCrewPictureOut(TL2D::CLayer *row, bool special);

// The jacket of a music and difficulty on the play's panels, from the
// game's jacket loader.
JacketHandle GetPlayJacketTexture(int32_t musicId, int32_t difficulty);

// The early/late indicator under the chain: a near or critical press more
// than two ticks off shows "early" or "late" for 45 frames.
class PushTimingIndicator {
 public:
  enum { kEarly = 0, kLate = 1, kNone = 2, kShowFrames = 45 };
  // The kind of an offset in ticks (negative is early); -1 outside -8..8.
  static int32_t KindOf(int32_t offset);
  // The indicator's y by the early/late display option.
  static int32_t PositionOf(int32_t option);

  void Create(int32_t y);
  void Show(int32_t offset);
  void Update();
  void Reset();
  void Release();

  int32_t Kind() const { return kind_; }
  int32_t Countdown() const { return countdown_; }
  int32_t Y() const { return y_; }

 private:
  TL2D::CLayer *early_ = nullptr, *late_ = nullptr;
  int32_t countdown_ = 0, kind_ = kNone, pending_ = 0, y_ = 0;
  bool hasPending_ = false;
};

// The adjust panel of the hi-speed pop-up: the fixed-speed target and the
// draw and judge offsets, each signed offset clamped to -99..99.
class cSpriteNumber {
 public:
  enum { kDigitNameBytes = 24 };
  ~cSpriteNumber() { Release(); }
  // Four digits of the fixed-speed number and a sign and two digits for
  // each offset, hidden; the digit pitch is the integer part of scale x 20.
  void Create(int32_t priority, float scale);
  // Created at scale 0.8 in the adjust panel's colours: the number red,
  // the draw offset blue, the judge offset gold.
  void CreateAdjust(int32_t priority);
  void Release();
  // The fixed-speed number's value and placement (alpha in percent).
  void Show(int32_t value, int32_t x, int32_t y, int32_t alphaPercent);
  void SetVisible(bool visible) { visible_ = visible; }
  // Both offsets shown while the pop-up is open (and not 0).
  void SetOffsetsOpen(bool open) { offsetsOpen_ = open; }
  void SetColour(const float colour[4]);
  void SetOffsetColour(int32_t which, const float colour[4]);
  void Update();

  void SetOffset(int32_t which, int32_t value) { offsets_[which & 1] = value; }
  int32_t Offset(int32_t which) const { return offsets_[which & 1]; }
  int32_t Value() const { return value_; }
  int32_t X() const { return x_; }
  int32_t Y() const { return y_; }
  bool IsShown() const { return shown_; }
  bool IsOffsetShown(int32_t which) const { return offsetShown_[which & 1]; }
  // The sign sprite's y of an offset; the sprites' bitmaps, for checks.
  int32_t SignY(int32_t which) const;
  const char *DigitName(int32_t i) const;
  // An offset shows only when it is not 0; clamped, with the sign 4 px
  // lower below 1.
  static bool OffsetShown(int32_t value) { return value != 0; }
  static int32_t ClampedOffset(int32_t value);
  static int32_t SignDrop(int32_t value) { return value < 1 ? 4 : 0; }

 private:
  void UpdateNumber();
  void UpdateOffset(int32_t which);

  TL2D::CSprite *digits_[4] = {}, *signed_[2][3] = {};
  char digitNames_[4][kDigitNameBytes] = {};
  int32_t offsets_[2] = {}, drawnOffsets_[2] = {INT32_MIN, INT32_MIN};
  int32_t value_ = 0, drawnValue_ = -1, pitch_ = 0, x_ = -1000, y_ = -1000;
  float colour_[4] = {1, 1, 1, 1}, offsetColours_[2][4] = {{1, 1, 1, 1}, {1, 1, 1, 1}};
  bool visible_ = false, shown_ = false, redraw_ = true, offsetsOpen_ = false;
  bool offsetShown_[2] = {};
};

class cPlayHud : public cPlayFramePart {
 public:
  explicit cPlayHud(cGameSceneWork *work);
  ~cPlayHud() override;

  // Builds the layers for a background: its number and its row's columns.
  // False when the background or lane package does not load.
  bool Init(int32_t background, int32_t package, const char *layerText, int32_t secondPackage,
            const float colours[4][4], int32_t variant, uint8_t style);
  void Release();

  // ---- intro ----
  bool IsReadyToStart() const { return state > 4; }
  bool IsIntroDone() const { return state > 4; }
  void StartGame() { AdvanceIntroPhase(); }
  void AdvanceIntroPhase();
  // Matched players (1 when alone). While the play's matching runs, the
  // intro reads the count from it instead.
  void SetMatchedPlayers(int32_t players) { matchedPlayers_ = players; }
  int32_t MatchedPlayers() const { return matchedPlayers_; }

  // ---- values of the play frame ----
  void SetScore(int64_t score) { score_ = score; }
  void SetPlayTime(int32_t ms) { playMs_ = ms; }
  void SetEndTime(int32_t ms) { lengthMs_ = ms; }
  // Also the hi-speed panel's.
  void SetBpm(double bpm);
  void SetHiSpeed(double hi) { hiSpeed_ = hi; }
  void SetMaxCombo(int32_t chain) { maxChain_ = chain; }
  void SetSpeedTarget(int32_t target) { speedTarget_ = target; }
  void HideSpeedTarget() { speedTarget_ = 0; }
  int32_t GetSpeedTarget() const { return speedTarget_; }
  void SetChainState(int32_t kind, int32_t chain, int32_t objectKind, bool noError);
  void SetLastTimingOffset(int32_t offset) { push_.Show(offset); }
  void ShowDrawAdjust(int32_t steps) { adjust_.SetOffset(0, steps); }
  void ShowJudgeAdjust(int32_t value) { adjust_.SetOffset(1, value); }

  // ---- lane frame ----
  void SetButtonLamp(int32_t lane, bool held);
  void ResetButtonEffect(int32_t lane);
  void PlayButtonEffect(int32_t lane, int32_t value);
  void SetKnobState(int32_t side, int32_t value);
  void ResetKnobLamp(int32_t side);
  bool ShowKnobNotice(int32_t side);
  void SetLaneTransform(double x, double y, double angle, double scale);
  void SetBackgroundTransform(double x, double y, double angle, double scale);
  void ShowLaneFrame();

  // ---- gauge and marks ----
  void SetGauge(int32_t gauge) { gauge_ = gauge; }
  void SwitchToNormalGauge();
  // The gauge (0..10000) from which the backdrop shows its clear picture.
  int32_t GetClearThreshold() const { return clearLine_; }
  void ShowChainMark(int32_t kind);
  bool IsChainMarkDone() const;
  void ShowClearMark(int32_t kind);
  void SkipFinishWait() { skipWait_ = true; }
  int32_t GetFinishState();

  void UpdateFrame(int32_t tick);
  // The title line; after the play frame's draw.
  void Draw();
  // The tutorial keeps the hi-speed pop-up shut.
  void LockHiSpeedPopUp(bool locked) { popUpLocked_ = locked; }

  // ---- intro ----
  // The jacket on the HUD's jacket clip; each intro frame.
  void SetJacket();
  void ReleaseJacket();
  // A generated music's part rows each show their source's jacket, the
  // rows raised over the lanes.
  void PutPartJackets();
  // The top frame with the title in row 1, by the matched players.
  void ShowTopMonitor();
  // Rows 1 and 5 and the HUD layer come in.
  void ShowHudIn();
  static const char *TopFrameMovie(int32_t players);
  // The headphone level after a frame's keys: up or down by one within
  // 1..10 while plugged (up wins), else as it is.
  static int32_t NextHeadphoneLevel(int32_t level, bool plugged, bool up, bool down);
  bool IsTitleShown() const;

  // ---- chart events on the background ----
  void SetBackgroundVisible(bool visible);
  // The cover box darkens the screen while the background is hidden.
  void SetCoverVisible(bool visible);
  // Actions 0..26: stop, restart, play, labels, colour cues; others none.
  void PlayBackgroundAction(int32_t kind, bool play);
  void SetBackgroundTexture(int32_t n);
  void SetBackgroundFrame(int32_t frame);
  void SetBackgroundSpeed(float rate);
  void SetLaneFrameVisible(bool visible);
  // A part monitor's layout 0..32; false (logged) for another kind.
  bool SetMonitorLabel(int32_t part, int32_t kind);
  void SetBackgroundRate(float rate);
  float GetBackgroundRate() const;
  void SetBackgroundPartTransform(double x, double y, double angle, double scale);
  // Four values the chart hands the play screen through the HUD.
  void SetEventValue(int32_t n, float value) {
    if (n >= 0 && n < 4) eventValues_[n] = value;
  }
  float GetEventValue(int32_t n) const { return n >= 0 && n < 4 ? eventValues_[n] : 0.0f; }
  // The row an action works on (-1 none), its label (null for the stop
  // and play actions), a monitor layout's label (null outside 0..32).
  static int32_t BackgroundActionRow(int32_t kind);
  static const char *BackgroundActionLabel(int32_t kind);
  static const char *MonitorLayoutLabel(int32_t kind);
  // Row 3's place for a background kind and the play screen's shift.
  static void BackgroundPosition(int32_t kind, double x, double y, int32_t *outX, int32_t *outY);

  // ---- what the displays show, for the play frame and its checks ----
  int64_t ShownScore() const { return shownScore_; }
  int32_t ChainWindow() const { return chainWindow_; }
  int32_t NextMilestone() const { return nextMilestone_; }
  const std::string &MilestoneLabel() const { return milestoneLabel_; }
  int32_t ShownGauge() const { return shownGauge_; }
  int32_t GaugeTop() const { return gaugeTop_; }
  int32_t GaugeAlpha() const { return gaugeAlpha_; }
  bool GaugeClear() const { return gaugeClear_; }
  int32_t SeventyEffects() const { return seventyEffects_; }
  const int32_t *LampColours() const { return lampColours_; }
  int32_t FallbackStep() const { return fallbackStep_; }
  int32_t KnobState(int32_t side) const { return knobState_[side & 1]; }
  // The lamp layer's frame; -1 without the layer.
  int32_t LampFrame(int32_t lane) const;
  int32_t ClearMark() const { return clearMark_; }
  int32_t ChainMark() const { return chainMark_; }
  bool HasMarkLayer() const { return mark_ != nullptr; }
  const PushTimingIndicator &Push() const { return push_; }
  const cSpriteNumber &Adjust() const { return adjust_; }
  int32_t Background() const { return background_; }
  bool IsCoverShown() const { return coverShown_; }
  TL2D::CLayer *HudLayer() const { return hud_; }
  TL2D::CLayer *MilestoneLayer() const { return comboEffect_; }
  bool IsLaneFrameShown() const { return laneFrameShown_; }
  float BackgroundSpeed() const { return partSpeed_; }
  int32_t BackgroundPackage() const { return packages_[0]; }
  bool IsTiltBoxShown() const { return tiltBox_; }
  const std::string &TitleLine() const { return titleLine_; }
  // The pop-up's step: -1 until the speed digits have faded in, then 0
  // (shut) to 6 (open).
  int32_t HiSpeedStep() const { return popUpStep_; }
  // 0 to 4: first to third stage, final stage, extra stage.
  int32_t TrackIndex() const { return trackIndex_; }
  int32_t LevelNumber() const { return level_; }
  int32_t SkillBonus() const { return skillBonus_; }
  // The matched players' monitors.
  const MatchMonitorMap &MonitorMap() const { return monitorMap_; }
  // The own matching position on the own monitor, the others on the side
  // monitors in position order.
  void SetOwnMatchingPosition(int32_t own);
  const PlayerPanelTarget &Panels() const { return panels_; }
  // The panels as the ranking leaves them, for a picture's checks.
  PlayerPanelTarget &PanelTarget() { return panels_; }
  const MatchingMonitor &Monitor(int32_t monitor) const { return monitors_[monitor & 3]; }
  // The own score less the one ranked above it (first: its lead).
  int32_t OwnDifference() const { return ownDifference_; }
  // The controllers while their layers stand; null before or after.
  cLcHeadphone *Headphone() const { return headphone_; }
  cLcHiSpeed *HiSpeedPanel() const { return hiSpeedPanel_; }
  cLcMatchingUe *UpperPanel() const { return upperPanel_; }
  // The layer of a row of the layer set; null when absent.
  TL2D::CLayer *RowLayer(int32_t row) const;
  int32_t RowCount() const;
  // The name of the difficulty sprite of a display kind 0..7.
  static std::string DifficultySprite(int32_t kind);
  // Percent digits of a gauge: ones, tens, and whether "1" shows.
  static void GaugePercentDigits(int32_t gauge, int32_t *ones, int32_t *tens, bool *hundred);
  // The title line's markup: the title alone when the artist is empty or
  // one full-width space; both sit in escapes so a "[" opens no tag.
  static std::string FormatTitleLine(const char *title, const char *artist);

  // The intro phase 0..6 (the play frame starts the clock above 4).
  int32_t state = 0;
  std::string layerText;
  int32_t layout = 0;
  bool speedMode = false;
  // Background row 6 follows the background transform (chart event 12).
  bool flag = true;

 private:
  void CreateLayers();
  void DestroyLayer(TL2D::CLayer *&layer);
  void SetLampColours(const int32_t colours[6]);
  void StepIntro();
  void StepScore();
  void StepNumbers();
  void StepCombo();
  void StepGauge();
  void CreateLayerSet(int32_t package, int32_t style);
  void StepHiSpeedPopUp();
  void SetHiSpeedDigits();
  void SetTrackNumber();
  void SetLevelDigits();
  void ReadStage();
  void CreateAdjustPanel();
  void ApplySkillBonus();
  void StepSkillBonus(int32_t top);
  void UpdateTrackCursor();
  void StepGaugeLabel();
  void SetBackgroundShown(bool shown);
  void CreateCover();
  void ReleaseCover();
  void ReadFrameAnchor();
  void PlaceGaugeBar(TL2D::CLayer *bar, const char *clip, bool effectiveRow);
  void ApplyLaneTransform();
  void UpdateKnobNotices();
  bool HardGauge() const { return gaugeKind_ >= 2; }
  void CreateControls();
  void ReleaseControls();
  void StepControls();
  void StepHiSpeedPanelOut(bool hudNearlyIn, bool introOver);
  void ReleaseIntroControls();
  void StepHeadphoneKeys();
  void DrawControls();
  bool UsesCrewPicture() const;
  void CreateCrewPicture();
  void SendCrewPictureOut();
  void CreateMonitorResources();
  void ReleaseMonitorResources();
  static MatchPanelRecord OwnPanelRecord(int32_t own);
  void ShowMonitorsGameIn();
  void CompleteMatching(int32_t state);
  static void RaiseStageLoading();
  static void FinishStageLoading();
  static void ReleaseStageLoading();
  void StepMonitorsToEnd();
  void ShowMatchingEnd();
  bool IsMatching() const;
  void ReadMatchedPlayers();
  void SetMatchingTimers();
  void UpdateMatchingIn();
  void UpdateMatchingWait();
  void StepMonitorsIn();
  void UpdateMonitors();
  // The waiting room's music in the background music bank, by the play's
  // music flag.
  int32_t WaitingMusic() const;
  bool MonitorTakesMessages(int32_t monitor, int32_t players) const;
  void UpdateMonitorRanking();
  void DimLeftPlayersPanel(int32_t monitor);
  void StepMonitors();

  cGameSceneWork *work_;
  bool active_ = false;
  int32_t background_ = -1, packages_[2] = {-1, -1};
  int32_t phaseFrames_ = 0, tick_ = -1, matchedPlayers_ = 1;
  // Finish.
  int32_t finishState_ = kHudFinishPlaying, finishFrames_ = 0;
  int32_t clearMark_ = -1, chainMark_ = -1;
  bool skipWait_ = false;
  // Values of the play frame.
  int64_t score_ = 0, shownScore_ = 0;
  int32_t playMs_ = 0, lengthMs_ = 0, maxChain_ = 0, speedTarget_ = 0;
  double bpm_ = 0, hiSpeed_ = 0;
  // Chain.
  bool chainPending_ = false, chainNoError_ = true;
  int32_t chainKind_ = -1, chainObject_ = -1, chain_ = 0, lastKind_ = 2, lastObject_ = -1;
  int32_t chainWindow_ = 0, chainHitShown_ = 0, nextMilestone_ = 100;
  std::string milestoneLabel_;
  // Lane frame.
  int32_t knobState_[kHudSides] = {}, noticeTick_[kHudSides] = {-99999, -99999};
  double lane_[4] = {0, 0, 0, 1};
  // Where the lane frame's centre stands: the "io_usr" clip of row 0 (off
  // the screen until it is read).
  int32_t anchorX_ = 0, anchorY_ = 2048;
  bool tiltBox_ = false;
  // Gauge.
  int32_t gaugeKind_ = 0, gauge_ = 0, shownGauge_ = 0, clearLine_ = 7000;
  int32_t fallbackStep_ = 0, gaugeTop_ = 0, gaugeAlpha_ = 100, seventyEffects_ = 0;
  bool seventyPlayed_ = false, gaugeClear_ = false, fallbackActive_ = false;
  int32_t lampColours_[6] = {};
  int32_t skillBonus_ = 0, skillDelay_ = 0;
  bool gaugeLabelClear_ = false;
  // Numbers.
  int32_t popUpStep_ = -1, trackIndex_ = 0, level_ = 0, difficultyKind_ = 0;
  int32_t cursorFrames_ = -1, style_ = 0;
  // A generated music's source parts, one monitor row each.
  int32_t partRows_ = 0;
  // The part rows' jackets, held as the play's own jacket is.
  struct PartJacket {
    int32_t musicId, grade;
    JacketHandle jacket;
  };
  std::vector<PartJacket> partJackets_;
  bool popUpLocked_ = false;
  std::string titleLine_;
  float eventValues_[4] = {0.0f, 1.0f, 0.0f, 0.0f};
  float partSpeed_ = 1.0f;
  bool coverShown_ = false, laneFrameShown_ = true;
  TL2D::CBoxFillPrim *cover_ = nullptr;
  JacketHandle jacket_;
  PushTimingIndicator push_;
  cSpriteNumber adjust_;

  // Layers (null when absent).
  TL2D::CLayer *hud_ = nullptr, *io_ = nullptr, *intro_ = nullptr;
  TL2D::CLayer *chainLayer_ = nullptr, *chainHit_ = nullptr, *comboEffect_ = nullptr;
  TL2D::CLayer *lamps_[kHudLanes] = {}, *knobs_[kHudSides] = {}, *notices_[kHudSides] = {};
  TL2D::CLayer *bar_ = nullptr, *fallbackBar_ = nullptr, *position_ = nullptr;
  TL2D::CLayer *seventy_ = nullptr, *mark_ = nullptr, *markBack_ = nullptr, *wait_ = nullptr;
  TL2D::CLayer *skillUp_ = nullptr, *cursor_ = nullptr;
  GraphicUtility::CLayerSet *rows_ = nullptr;
  CKazariFont *title_ = nullptr;
  // The controlled layers, owned by `controls_` and row 7 of `rows_`; the
  // loading panel's digits on the intro layer, owned here.
  GraphicUtility::CLayerSet *controls_ = nullptr;
  cLcHeadphone *headphone_ = nullptr;
  cLcHiSpeed *hiSpeedPanel_ = nullptr;
  cLcMatchingUe *upperPanel_ = nullptr;
  cLcMatching *loadingDigits_ = nullptr;
  int32_t headphoneRepeat_ = 0;
  MatchMonitorMap monitorMap_;
  PlayerPanelTarget panels_;
  MonitorMessage messages_[kMatchMonitors];
  SideMessageFollower followers_[kMatchMonitors];
  MatchingMonitor monitors_[kMatchMonitors];
  int32_t monitorRows_[kMatchMonitors] = {-1, -1, -1, -1};
  bool monitorsIn_ = false;
  int32_t monitorFrames_ = 0, ownDifference_ = 0;
};

#endif
