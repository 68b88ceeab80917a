// The players' panels: their records read from the members' entries and
// the render target the four cells are drawn into. A peer's name and
// location are its own bytes: they are cut at their field and escaped, so
// that they add no tag, colour or size to the panel's markup.
#include <cstring>

#include "play-hud.h"
#include "play-match-monitors.h"
#include "tl2d-texture.h"

namespace {

enum { kEntryName = 1, kEntryLocation = 10, kEntryDifficulty = 68, kEntrySkill = 69, kEntryGaugeKind = 105 };
constexpr const char *kPanelTextMarkup = "[c:FFF][sz:16]";
// A cell's plate: a present player's, a dimmed one's (a hard gauge
// emptied, or a player who left), and none.
constexpr D3DCOLOR kPresentPlate = 0xFFFFFFFFu, kDimmedPlate = 0xFF666666u, kNoPlate = 0;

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

bool PlayerPanelTarget::Create() {
  Release();
  texture_ = TL2D::CreateIxaTexture(kWidth, kHeight, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8);
  IDirect3DTexture9 *texture = texture_ ? texture_->GetTexture() : nullptr;
  if (!texture || !TL2D::RenderTargetWrap(&rt_, texture, 0)) {
    Release();
    return false;
  }
  for (bool &dirty : dirty_) dirty = false;
  return true;
}

void PlayerPanelTarget::Release() {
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

void PlayerPanelTarget::RenderCell(int32_t cell) {
  IDirect3DDevice9 *device = TL2D::GetTextureDevice();
  if (!device) return;
  const MatchPanelRecord &panel = panels_[cell];
  LONG x = kCellWidth * (cell % 2), y = kCellHeight * (cell / 2);
  RECT rect = {x, y, x + kCellWidth, y + kCellHeight};
  D3DCOLOR plate = !panel.present ? kNoPlate : panel.dimmed ? kDimmedPlate : kPresentPlate;
  TL2D::RenderTargetBegin(&rt_);
  device->Clear(1, &rect, D3DCLEAR_TARGET, plate, 1.0f, 0);
  TL2D::RenderTargetEnd(&rt_);
}
