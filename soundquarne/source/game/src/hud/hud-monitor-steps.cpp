// The HUD's matching monitors each frame: the panels of the matched
// players from their slots, the waiting room's messages, and the ranking
// by score while the play runs. Everything is read from the matching
// state; the panels keep only what they draw.
#include "app-debug-trace.h"
#include "device-input.h"
#include "play-hud.h"
#include "play-matching.h"
#include "play-pads.h"

namespace {

enum { kRankTasks = 8, kMaxShownScore = 10000000, kGaugeFull = 10000 };

int32_t MemberScore(int32_t position) {
  MatchStatusRecord status;
  return GetLiveMemberStatus(&status, position) ? status.score : 0;
}

}  // namespace

void cPlayHud::CreateMonitorResources() {
  // Without the target the panels go undrawn; the play goes on.
  if (!panels_.Create()) DebugTrace("HudPanelTargetErr");
  int32_t own = GetOwnMemberIndex();
  monitorMap_.SetOwnPosition(own == kMatchNoPosition ? 0 : own);
  for (MonitorMessage &message : messages_) message = MonitorMessage{};
}

void cPlayHud::ReleaseMonitorResources() { panels_.Release(); }

void cPlayHud::UpdateMonitors() {
  int32_t players = GetMatchMemberCount();
  for (int32_t monitor = 0; monitor < kMatchMonitors; ++monitor) {
    int32_t position = monitorMap_.MonitorPosition(monitor);
    PlayerEntryRecord entry;
    if (monitor != kOwnMatchMonitor && GetLiveMemberEntry(&entry, position)) {
      MatchPanelRecord panel = ReadMatchPanelRecord(entry);
      const MatchPanelRecord &shown = panels_.Panel(monitor);
      panel.rank = shown.rank;
      panel.score = shown.score;
      panel.gaugePercent = shown.gaugePercent;
      panel.dimmed = shown.dimmed || (panel.present && !IsMemberConnected(position));
      panels_.SetPanel(monitor, panel);
    }
    messages_[monitor].Enable(players > 1);
    if (monitor != kOwnMatchMonitor) {
      int32_t number = followers_[monitor].Follow(GetMemberMessage(position));
      if (number >= 0) messages_[monitor].Show(number, state == 6 ? 1 : 0, false);
    }
    messages_[monitor].Step();
  }
  if (players > 1) {
    int32_t sent = StepOwnMessageButtons(GetButtonBits() & ~GetPreviousButtonBits(), IsStartHeld(),
                                         &messages_[kOwnMatchMonitor], state == 6 ? 1 : 0);
    if (sent >= 0) SetOwnMessage(sent);
  }
}

void cPlayHud::UpdateMonitorRanking() {
  int32_t players = GetMatchMemberCount();
  if (players < 2 || (monitorFrames_++ % kRankTasks) != 0) return;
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
      if (MemberKeepsHardGauge(position) && gauge == 0) panel.dimmed = true;
    }
    panels_.SetPanel(monitor, panel);
  }
  ownDifference_ = OwnScoreDifference(scores, ranking, monitorMap_.MonitorPosition(kOwnMatchMonitor), players);
}

void cPlayHud::StepMonitors() {
  if (state <= 3 || state == 6) UpdateMonitors();
  if (state >= 5) UpdateMonitorRanking();
  panels_.Render();
}
