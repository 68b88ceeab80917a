// The players' panels: their records read from the members' entries and
// the render target the four cells are drawn into. A peer's name and
// location are its own bytes: they are cut at their field and escaped, so
// that they add no tag, colour or size to the panel's markup.
#include <cstring>

#include "gamedata-music-info.h"
#include "play-hud.h"
#include "play-match-monitors.h"
#include "play-work.h"

namespace {

enum { kEntryName = 1, kEntryLocation = 10, kEntryDifficulty = 68, kEntrySkill = 69, kEntryGaugeKind = 105 };
constexpr const char *kPanelTextMarkup = "[c:FFF][sz:16]";

std::string EntryText(const PlayerEntryRecord &entry, int32_t offset, size_t bytes) {
  const char *text = reinterpret_cast<const char *>(entry.bytes + offset);
  return std::string(text, strnlen(text, bytes));
}

}  // namespace

MatchPanelRecord ReadMatchPanelRecord(const PlayerEntryRecord &entry) {
  MatchPanelRecord panel;
  panel.present = entry.bytes[0] != 0;
  std::string name = EntryText(entry, kEntryName, kPanelNameBytes);
  std::string location = EntryText(entry, kEntryLocation, kPanelLocationBytes);
  panel.name = kPanelTextMarkup + EscapedMarkup(name.c_str(), kPanelNameBytes);
  panel.location = kPanelTextMarkup + EscapedMarkup(location.c_str(), kPanelLocationBytes);
  panel.difficulty = entry.bytes[kEntryDifficulty];
  panel.skill = entry.bytes[kEntrySkill];
  panel.gaugeKind = entry.bytes[kEntryGaugeKind];
  return panel;
}

void SetPanelLevel(MatchPanelRecord *panel) {
  const MusicInfoData *music = GetGameSceneWork()->musicRecord;
  panel->levelKind = music ? music->GetDifficultyKind(panel->difficulty) : -1;
  panel->level = music ? music->GetLevelNumber(panel->difficulty) : 0;
}

bool PlayerPanelTarget::Create(int32_t screenPriority) {
  Release();
  texture_ = TL2D::CreateIxaTexture(kWidth, kHeight, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8);
  IDirect3DTexture9 *texture = texture_ ? texture_->GetTexture() : nullptr;
  if (!texture || !TL2D::RenderTargetWrap(&rt_, texture, 0) || !CreateCellDrawing(screenPriority)) {
    Release();
    return false;
  }
  for (bool &dirty : dirty_) dirty = false;
  return true;
}

void PlayerPanelTarget::Release() {
  ReleaseCellDrawing();
  if (rt_.texture) TL2D::RenderTargetRelease(&rt_);
  texture_.reset();
}

void PlayerPanelTarget::SetPanel(int32_t cell, const MatchPanelRecord &panel) {
  if (cell < 0 || cell >= kMatchMonitors || panels_[cell] == panel) return;
  panels_[cell] = panel;
  dirty_[cell] = true;
}

int32_t PlayerPanelTarget::Render() {
  if (!IsMade()) return 0;
  int32_t drawn = 0;
  for (int32_t cell = 0; cell < kMatchMonitors; ++cell) {
    if (!dirty_[cell]) continue;
    RenderCell(cell);
    dirty_[cell] = false;
    ++drawn;
  }
  return drawn;
}
