// The HUD's matching monitors each frame: the panels of the matched
// players from their slots, the waiting room's messages, and the ranking
// by score while the play runs. Everything is read from the matching
// state; the panels keep only what they draw.
#include <cstring>

#include "app-debug-trace.h"
#include "device-input.h"
#include "gamehelper-player.h"
#include "hud/hud-layout.h"
#include "kzm-log.h"
#include "play-hud.h"
#include "play-layer-controllers.h"
#include "play-matching.h"
#include "play-pads.h"
#include "play-work.h"
#include "tl2d-graphic-utility.h"
#include "tl2d-layer-set.h"
#include "tl2d-layer.h"
#include "ui-kazari-font.h"

namespace {

enum { kRankTasks = 8, kMaxShownScore = 10000000, kGaugeFull = 10000 };
// The panels stand above the HUD's monitor frames; a waiting side
// monitor's own layer behind its panel.
enum { kMessagePriority = 8, kGaugePriority = 8, kPanelScreenPriority = 9, kOwnLayerPriority = 10, kSkipPriority = 11 };
// The clear mark and its background over the end's monitors.
constexpr int32_t kEndMarkPriority = 28;

int32_t MemberScore(int32_t position) {
  MatchStatusRecord status;
  return GetLiveMemberStatus(&status, position) ? status.score : 0;
}

}  // namespace

void cPlayHud::CreateMonitorResources() {
  // Without the target the panels go undrawn; the play goes on.
  if (!panels_.Create(kHudBasePriority + (int32_t)kPanelScreenPriority)) DebugTrace("HudPanelTargetErr");
  int32_t own = GetOwnMemberIndex();
  SetOwnMatchingPosition(own == kMatchNoPosition ? 0 : own);
  bool matched = IsMatching();
  monitorsIn_ = false;
  for (int32_t monitor = 0; monitor < kMatchMonitors; ++monitor) {
    messages_[monitor] = MonitorMessage{};
    bool isOwn = monitor == kOwnMatchMonitor;
    int32_t first = matched ? 0 : isOwn ? (int32_t)MatchingMonitor::kMatchingDone : (int32_t)MatchingMonitor::kSideGone;
    monitors_[monitor].Create(monitor, first, &messages_[monitor]);
    monitorRows_[monitor] = kHudRowUpperPanel;
    if (!matched) continue;
    monitors_[monitor].CreateOwnLayer(kHudBasePriority + (int32_t)kOwnLayerPriority);
    monitors_[monitor].CreateSkipLayer(kHudBasePriority + (int32_t)kSkipPriority);
    monitors_[monitor].CreateMessageFrame(kHudBasePriority + (int32_t)kMessagePriority);
  }
  panels_.SetPanel(kOwnMatchMonitor, OwnPanelRecord(own));
}

void cPlayHud::SetOwnMatchingPosition(int32_t own) { monitorMap_.SetOwnPosition(own); }

// The own panel: the own matching entry in a matched play, else the
// player's name and the shop's; the difficulty is the play's.
MatchPanelRecord cPlayHud::OwnPanelRecord(int32_t own) {
  PlayerEntryRecord entry;
  MatchPanelRecord panel;
  if (own != kMatchNoPosition && GetLiveMemberEntry(&entry, own)) {
    panel = ReadMatchPanelRecord(entry);
  } else {
    PlayerEntryRecord named;
    named.bytes[0] = 1;
    const char *name = GetPlayerName(), *shop = GetShopName();
    std::memcpy(named.bytes + 1, name, strnlen(name, kPanelNameBytes));
    std::memcpy(named.bytes + 10, shop, strnlen(shop, kPanelLocationBytes));
    panel = ReadMatchPanelRecord(named);
    SetPanelMarksFromProfile(&panel);
  }
  panel.own = true;
  panel.difficulty = GetGameSceneWork()->difficulty;
  SetPanelLevel(&panel);
  SetPanelTexts(&panel);
  return panel;
}

// The side monitors go onto the top frame, those without a player leave;
// the own monitor goes onto the side frame and shows its ranking. Every
// panel of a player is drawn again in its playing form.
void cPlayHud::ShowMonitorsGameIn() {
  monitorsIn_ = true;
  int32_t players = 0;
  for (int32_t monitor = 0; monitor < kMatchMonitors; ++monitor) {
    MatchingMonitor &shown = monitors_[monitor];
    bool isOwn = monitor == kOwnMatchMonitor;
    monitorRows_[monitor] = isOwn ? kHudRowSideMonitor : kHudRowTopFrame;
    shown.SetParent(RowLayer(monitorRows_[monitor]));
    shown.ReleaseOwnLayer();
    MatchPanelRecord panel = panels_.Panel(monitor);
    panel.game = panel.present;
    panels_.SetPanel(monitor, panel);
    if (panel.game && !isOwn) shown.CreateGaugeLayer(panel.gaugeKind, kHudBasePriority + (int32_t)kGaugePriority);
    if (isOwn)
      shown.SetState(MatchingMonitor::kPlaying);
    else if (!panels_.Panel(monitor).present && shown.State() < MatchingMonitor::kSideLeaving)
      shown.SetState(MatchingMonitor::kSideLeaving);
    players += panel.present;
  }
  if (title_) title_->SetVisible(true);
  log_info(kHudLogModule, "game in: the panels of %d players", players);
}

// The track is over: the side monitors to their end layout, where the
// panel of a player still there is lit again whatever its gauge did, and
// one who left keeps it dimmed; the own monitor too, its side frame past
// its playing part when others played.
void cPlayHud::StepMonitorsToEnd() {
  for (int32_t monitor = 0; monitor < kOwnMatchMonitor; ++monitor) {
    monitors_[monitor].SetState(-1);
    MatchPanelRecord panel = panels_.Panel(monitor);
    if (monitors_[monitor].State() != MatchingMonitor::kEndLayout || !panel.present) continue;
    int32_t position = monitorMap_.MonitorPosition(monitor);
    panel.dimmed = !IsMemberConnected(position);
    panels_.SetPanel(monitor, panel);
    log_info(kHudLogModule, "end layout: the panel of position %d %s", position, panel.dimmed ? "dimmed" : "lit");
  }
  MatchingMonitor &own = monitors_[kOwnMatchMonitor];
  own.SetState(MatchingMonitor::kEndLayout);
  TL2D::CLayer *frame = own.Parent();
  int32_t end = frame ? frame->GetLabelFrame("monitor_end") : 0;
  if (matchedPlayers_ > 1 && end > 0) frame->SetFrame(end + 1, true, true);
}

// The matched end's message over the marks, which stand in front of the
// monitors; a crashed hard gauge shows no peer's skip mark.
void cPlayHud::ShowMatchingEnd() {
  if (mark_) mark_->SetPriority(kHudBasePriority + kEndMarkPriority);
  if (markBack_) markBack_->SetPriority(kHudBasePriority + kEndMarkPriority + 1);
  TL2D::CLayer *message =
      rows_ ? rows_->CreateLayerAt(kHudRowMatchingMessage, kHudCommonPackage, "_maching_end_mes", kHudBasePriority + 1, 1,
                                   true)
            : nullptr;
  int32_t own = monitorMap_.MonitorPosition(kOwnMatchMonitor);
  if (!message || !HardGauge() || !work_ || work_->GetCurrentGauge() != 0 || !MemberKeepsHardGauge(own)) return;
  for (const char *clip : {"skip_01_usr", "skip_02_usr", "skip_03_usr"})
    GraphicUtility::SetMovieClipVisible(message, clip, false);
}

// The matching is over: the side monitors to `state` (3, or 6 alone),
// the own monitor's message closes.
void cPlayHud::CompleteMatching(int32_t state) {
  for (int32_t monitor = 0; monitor < kOwnMatchMonitor; ++monitor) monitors_[monitor].SetState(state);
  monitors_[kOwnMatchMonitor].SetState(MatchingMonitor::kMatchingDone);
  // The waiting room's music gives way to the track.
  FadeOutHudVoice(kHudMusicBank, WaitingMusic());
  if (upperPanel_) upperPanel_->SetMessage(1);
  if (headphone_) headphone_->Deactivate();
  if (TL2D::CLayer *upper = RowLayer(kHudRowUpperPanel)) upper->SetFrameLabel("mat_comp", true, true);
  if (TL2D::CLayer *message = RowLayer(kHudRowMatchingMessage)) message->SetFrameLabel("out", true, true);
  if (intro_) {
    intro_->SetFrameLabel("game_start", true, true);
    intro_->SetVisible(true);
  }
  FinishStageLoading();
  SendCrewPictureOut();
}

void cPlayHud::ReleaseMonitorResources() {
  for (MatchingMonitor &monitor : monitors_) {
    monitor.ReleaseOwnLayer();
    monitor.ReleaseSkipLayer();
    monitor.ReleaseGaugeLayer();
    monitor.ReleaseMessageFrame();
  }
  panels_.Release();
}

// Messages open while a monitor waits or shows its end layout, each only
// with its player there and others to see it.
bool cPlayHud::MonitorTakesMessages(int32_t monitor, int32_t players) const {
  int32_t shown = monitors_[monitor].State();
  bool open = shown == 2 || shown == MatchingMonitor::kEndLayout;
  return players > 1 && open && (monitor == kOwnMatchMonitor || panels_.Panel(monitor).present);
}

void cPlayHud::UpdateMonitors() {
  int32_t players = GetMatchMemberCount();
  bool messageShown = false;
  for (int32_t monitor = 0; monitor < kMatchMonitors; ++monitor) {
    int32_t position = monitorMap_.MonitorPosition(monitor);
    PlayerEntryRecord entry;
    if (monitor != kOwnMatchMonitor && GetLiveMemberEntry(&entry, position)) {
      MatchPanelRecord panel = ReadMatchPanelRecord(entry);
      SetPanelLevel(&panel);
      SetPanelTexts(&panel);
      const MatchPanelRecord &shown = panels_.Panel(monitor);
      panel.rank = shown.rank;
      panel.score = shown.score;
      panel.gaugePercent = shown.gaugePercent;
      panel.game = shown.game;
      panel.dimmed = shown.dimmed || (panel.present && !IsMemberConnected(position));
      panels_.SetPanel(monitor, panel);
    }
    // The own skip is heard where the matching takes it.
    if (monitors_[monitor].ShowSkip(MemberSkips(position)) && monitor != kOwnMatchMonitor)
      PlayHudVoice(kHudSystemBank, kHudSkipVoice, false);
    messages_[monitor].Enable(MonitorTakesMessages(monitor, players));
    if (monitor != kOwnMatchMonitor) {
      int32_t number = followers_[monitor].Follow(GetMemberMessage(position));
      if (number >= 0) messageShown |= messages_[monitor].Show(number, state == 6 ? 1 : 0, false);
    }
    messages_[monitor].Step();
  }
  if (players > 1 && messages_[kOwnMatchMonitor].IsEnabled()) {
    int32_t sent = StepOwnMessageButtons(GetButtonBits() & ~GetPreviousButtonBits(), IsStartHeld(),
                                         &messages_[kOwnMatchMonitor], state == 6 ? 1 : 0);
    if (sent >= 0) SetOwnMessage(sent);
    messageShown |= sent > 0;
  }
  // However many messages come up in a frame, they are heard once.
  if (messageShown) PlayHudVoice(kHudSystemBank, kHudMessageVoice, false);
}

// A partner who has left keeps its panel where it stood, dimmed.
void cPlayHud::DimLeftPlayersPanel(int32_t monitor) {
  MatchPanelRecord panel = panels_.Panel(monitor);
  if (!panel.present || panel.dimmed || !panels_.IsOnScreen(monitor)) return;
  int32_t position = monitorMap_.MonitorPosition(monitor);
  if (IsMemberConnected(position)) return;
  panel.dimmed = true;
  panels_.SetPanel(monitor, panel);
  log_info(kHudLogModule, "position %d left: its panel dimmed", position);
}

// Each frame one side monitor is looked at for a partner who left, and
// one of the ranking's tasks runs every eighth frame.
void cPlayHud::UpdateMonitorRanking() {
  int32_t players = GetMatchMemberCount();
  if (players < 2) return;
  int32_t frame = monitorFrames_++;
  DimLeftPlayersPanel(frame % kOwnMatchMonitor);
  if (frame % kRankTasks != 0) return;
  int32_t scores[kMatchPositions] = {};
  for (int32_t p = 0; p < kMatchPositions; ++p) scores[p] = p < players ? MemberScore(p) : -1;
  MatchRanking ranking = RankMatchScores(scores, players);
  for (int32_t monitor = 0; monitor < kMatchMonitors; ++monitor) {
    int32_t position = monitorMap_.MonitorPosition(monitor);
    if (position < 0 || position >= players) continue;
    MatchPanelRecord panel = panels_.Panel(monitor);
    panel.rank = ranking.rank[position];
    if (scores[position] > panel.score && scores[position] <= kMaxShownScore) panel.score = scores[position];
    MatchStatusRecord status;
    if (GetLiveMemberStatus(&status, position)) {
      int32_t gauge = MemberKeepsHardGauge(position) ? status.hardGauge : status.normalGauge;
      panel.gaugePercent = gauge * 100 / kGaugeFull;
      // A hard gauge the player no longer keeps fell back to the effective.
      if (panel.gaugeKind != 0 && !MemberKeepsHardGauge(position)) monitors_[monitor].FallBackToEffectiveGauge();
      bool lit = monitors_[monitor].State() == MatchingMonitor::kEndLayout;
      if (MemberKeepsHardGauge(position) && gauge == 0 && !lit) panel.dimmed = true;
    }
    panels_.SetPanel(monitor, panel);
  }
  ownDifference_ = OwnScoreDifference(scores, ranking, monitorMap_.MonitorPosition(kOwnMatchMonitor), players);
  MatchPanelRecord own = panels_.Panel(kOwnMatchMonitor);
  own.difference = monitors_[kOwnMatchMonitor].State() == MatchingMonitor::kPlaying ? ownDifference_ : 0;
  panels_.SetPanel(kOwnMatchMonitor, own);
}

void cPlayHud::StepMonitors() {
  if (state <= 3 || state == 6) UpdateMonitors();
  if (state >= 5) UpdateMonitorRanking();
  // The rows are looked up each frame: the HUD makes and drops them.
  for (int32_t monitor = 0; monitor < kMatchMonitors; ++monitor) {
    monitors_[monitor].SetParent(RowLayer(monitorRows_[monitor]));
    monitors_[monitor].Step(&panels_);
  }
  panels_.Render();
}
