// The texts of a player's panel that stand in the strips below the cells:
// the title line and the appeal card's texts, the messages the monitors
// show. They come from the game data by the ids the panel holds and sit
// between escapes, so a bracket in them opens no tag.
#include <climits>

#include "gamedata-akaname.h"
#include "gamedata-manager.h"
#include "gamehelper-appeal.h"
#include "gamehelper-events.h"
#include "play-hud.h"
#include "play-match-monitors.h"

namespace {

constexpr const char *kPanelStripMarkup = "[c:FFF][sz:16]";

std::string PanelTitleLine(const MatchPanelRecord &panel) {
  const CAkaNameGameData *titles = GetAkaNameGameData();
  if (!titles || !IsEventActive("ACHIEVEMENT_ENABLE")) return "";
  std::string parts;
  for (int32_t part : panel.titleParts) parts += titles->GetPartText(part);
  return parts.empty() ? "" : "[sz:16]" + EscapedMarkup(parts.c_str(), SIZE_MAX);
}

}  // namespace

void SetPanelTexts(MatchPanelRecord *panel) {
  panel->title = PanelTitleLine(*panel);
  for (int32_t i = 0; i < kPanelAppealTexts; ++i) {
    const char *text = GetAppealCardText(panel->appealCard, i / 4, i % 4);
    panel->appealTexts[i] = text[0] ? kPanelStripMarkup + EscapedMarkup(text, SIZE_MAX) : "";
  }
}

PanelBox PanelTitleBox(int32_t cell) {
  return PanelBox{0, PlayerPanelTarget::kTitleTop + PlayerPanelTarget::kTitleHeight * (cell & 3),
                  PlayerPanelTarget::kPanelWidth, PlayerPanelTarget::kTitleHeight};
}

int32_t PanelAppealTextNumber(int32_t cell, int32_t text) { return text % 4 + 8 * (cell & 3) + 4 * (text / 4 % 2); }

PanelBox PanelAppealTextBox(int32_t number) {
  number &= 31;
  return PanelBox{PlayerPanelTarget::kAppealWidth * (number % kPanelAppealColumns),
                  PlayerPanelTarget::kAppealTop + PlayerPanelTarget::kAppealPitch * (number / kPanelAppealColumns),
                  PlayerPanelTarget::kAppealWidth, PlayerPanelTarget::kAppealHeight};
}

std::vector<PanelTextItem> LayoutPanelTexts(int32_t cell, const MatchPanelRecord &panel) {
  std::vector<PanelTextItem> texts;
  if (!panel.present) return texts;
  cell &= 3;
  if (!panel.title.empty()) texts.push_back({panel.title, PanelTitleBox(cell), false});
  for (int32_t i = 0; i < kPanelAppealTexts; ++i)
    if (!panel.appealTexts[i].empty())
      texts.push_back({panel.appealTexts[i], PanelAppealTextBox(PanelAppealTextNumber(cell, i)), true});
  return texts;
}

float PanelTextSqueeze(int32_t width, int32_t boxWidth) {
  return width > boxWidth && width > 0 ? (float)boxWidth / (float)width : 1.0f;
}
