// The players' panels: their records read from the members' entries and
// the render target the four cells are drawn into. A peer's name and
// location are its own bytes: they are cut at their field and escaped, so
// that they add no tag, colour or size to the panel's markup.
#include <cstring>

#include "gamedata-music-info.h"
#include "gamehelper-appeal-frame.h"
#include "gamehelper-crews.h"
#include "gamehelper-player.h"
#include "matching/player-entry-layout.h"
#include "play-hud.h"
#include "play-match-monitors.h"
#include "play-work.h"

namespace {

// Byte offsets into a member's entry. They have to match the layout the entry is written with, as
// nothing here checks them.
enum { kEntryName = 1, kEntryLocation = 10, kEntryDifficulty = 68, kEntrySkill = 69, kEntryAppealCard = 74 };
enum { kEntrySkillName = 104, kEntryGaugeKind = 105, kEntryRatingClass = 112, kEntryCrewLevel = 113 };
enum { kEntryCrew = 114, kEntryCrewRarity = 119, kEntryTitleParts = 128 };
constexpr const char *kPanelTextMarkup = "[c:FFF][sz:16]";

// A field filled to its last byte has no closing zero. The bounded length keeps the read from
// running on into the next field.
std::string EntryText(const PlayerEntryRecord &entry, int32_t offset, size_t bytes) {
  const char *text = reinterpret_cast<const char *>(entry.bytes + offset);
  return std::string(text, strnlen(text, bytes));
}

int32_t EntryInt32(const PlayerEntryRecord &entry, int32_t offset) {
  const uint8_t *b = entry.bytes + offset;
  // Puts the number together low byte first, whatever the alignment: the bytes 10, 1, 0, 0 give
  // 266. The shifts are unsigned so that a high top byte doesn't overflow.
  return (int32_t)((uint32_t)b[0] | (uint32_t)b[1] << 8 | (uint32_t)b[2] << 16 | (uint32_t)b[3] << 24);
}

}  // namespace

// Rank, score, difference and level are not filled from the entry here; SetPanelLevel works out
// the level from the difficulty read below.
MatchPanelRecord ReadMatchPanelRecord(const PlayerEntryRecord &entry) {
  MatchPanelRecord panel;
  panel.present = entry.bytes[0] != 0;
  panel.name = EntryText(entry, kEntryName, kPanelNameBytes);
  std::string location = EntryText(entry, kEntryLocation, kPanelLocationBytes);
  // The panel's own tags go in front after the escaping, so they work while brackets in the
  // location stay plain text. The name is kept raw because it is drawn by single characters.
  panel.location = kPanelTextMarkup + EscapedMarkup(location.c_str(), kPanelLocationBytes);
  panel.difficulty = entry.bytes[kEntryDifficulty];
  panel.skill = entry.bytes[kEntrySkill];
  panel.gaugeKind = entry.bytes[kEntryGaugeKind];
  // Two bytes, low one first: 2 and 1 give card 258.
  panel.appealCard = entry.bytes[kEntryAppealCard] | entry.bytes[kEntryAppealCard + 1] << 8;
  panel.skillName = entry.bytes[kEntrySkillName];
  panel.ratingClass = entry.bytes[kEntryRatingClass];
  panel.crewLevel = entry.bytes[kEntryCrewLevel];
  panel.crew = entry.bytes[kEntryCrew];
  panel.crewRarity = entry.bytes[kEntryCrewRarity];
  for (int32_t i = 0; i < 3; ++i) panel.titleParts[i] = EntryInt32(entry, kEntryTitleParts + 4 * i);
  panel.titleBits = (uint32_t)EntryInt32(entry, kEntryCreatorItemsAt);
  return panel;
}

void SetPanelMarksFromProfile(MatchPanelRecord *panel) {
  panel->skill = GetPlayerSkillLevel();
  panel->skillName = GetPlayerSkillNameId();
  panel->appealCard = GetPlayerAppealCardId();
  panel->crew = GetPlayerCrewId();
  panel->crewLevel = GetSelectedCrewLevel();
  panel->crewRarity = GetCrewRarity(panel->crew);
  const PlayerInfoData *profile = GetPlayerInfoRecord();
  panel->ratingClass = profile ? profile->zemtra_class : 0;
  panel->titleBits = GetOwnedCreatorItemBits();
}

void SetPanelLevel(MatchPanelRecord *panel) {
  const MusicInfoData *music = GetGameSceneWork()->musicRecord;
  // Needs the panel's difficulty to be set already. Without a music record the kind is -1, which
  // makes the panel movie hide its level clip.
  panel->levelKind = music ? music->GetDifficultyKind(panel->difficulty) : -1;
  panel->level = music ? music->GetLevelNumber(panel->difficulty) : 0;
}

bool PlayerPanelTarget::Create(int32_t screenPriority) {
  // A second Create starts from nothing, so the earlier texture and quads don't leak.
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
  // The quads were made with this texture, so they go before the target's wrapper and the texture
  // itself.
  ReleaseCellDrawing();
  for (int32_t cell = 0; cell < kMatchMonitors; ++cell) {
    cards_[cell] = {};
    cardIds_[cell] = -1;
  }
  if (rt_.texture) TL2D::RenderTargetRelease(&rt_);
  texture_.reset();
}

void PlayerPanelTarget::SetPanel(int32_t cell, const MatchPanelRecord &panel) {
  // An equal record changes nothing, so the same panel can be set every frame without a redraw.
  if (cell < 0 || cell >= kMatchMonitors || panels_[cell] == panel) return;
  panels_[cell] = panel;
  // The card's texture is fetched only when its id changes. A panel that is not present keeps the
  // last card, ready for the player's return.
  if (panel.present && panel.appealCard != cardIds_[cell]) {
    cards_[cell] = GetAppealCardTexture(panel.appealCard);
    cardIds_[cell] = panel.appealCard;
  }
  dirty_[cell] = true;
}

// Draws the changed cells only and returns how many there were; 0 also means that there is no
// target.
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
