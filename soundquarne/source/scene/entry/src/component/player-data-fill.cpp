// What the player-data screen shows besides its numbers: the shop's
// region and name with the player's rank mark, the partner's
// name for the player and the player's title, the musics the player has
// unlocked, the festival's name and dates, the appeal card on its floor,
// and the shop's and the cloud link's banners.
#include <cstdio>
#include <string>

#include "app-debug-trace.h"
#include "entry-components.h"
#include "gamedata-cp936.h"
#include "gamedata-festival.h"
#include "gamedata-manager.h"
#include "gamedata-partner-player.h"
#include "gamedata-player-items.h"
#include "gamedata-title-names.h"
#include "gamehelper-appeal-frame.h"
#include "gamehelper-appeal.h"
#include "gamehelper-cabinet.h"
#include "gamehelper-charts.h"
#include "gamehelper-events.h"
#include "gamehelper-player.h"
#include "network-entry.h"
#include "tl2d-graphic-utility.h"
#include "ui-holder-stars.h"

namespace CardEntryComponent {

namespace {

constexpr int32_t kUnlockFlagCount = 5, kHighestUnlockMusic = 1535;
constexpr int32_t kFloorOffset = 33;
constexpr int32_t kOvcoinUnavailable = 2;
constexpr int32_t kRegionNameBytes = 128;

// Empty while the online service has no facility answer.
std::string RegionName() {
  char region[kRegionNameBytes] = {};
  GetLocationRegionName(region, kRegionNameBytes);
  return region;
}

// A notice for a chart item whose parameter names a difficulty; an item
// without one (or a music out of range) shows nothing.
bool MakeUnlockNotice(const PlayerItemData &item, MusicUnlockNotice *notice) {
  const int32_t param = item.GetParam(false);
  *notice = MusicUnlockNotice{0, item.id, {}, kUnlockDone};
  bool any = false;
  for (int32_t bit = 0; bit < kUnlockFlagCount; ++bit) {
    notice->show[bit] = (param >> bit) & 1;
    any = any || notice->show[bit] != 0;
  }
  return any && item.id >= 1 && item.id <= kHighestUnlockMusic;
}

bool HasClip(TL2D::CLayerBase *layer, const char *path) { return TL2D::CreateMovieClip(layer, path) != nullptr; }

// The partner's name in code page 936; its twelve characters take at most
// 24 bytes, inside the 48 the line allows.
std::string PartnerNameCp936() {
  const CPlayerMirtInfo *partner = GetPlayerMirtInfo();
  std::wstring wide;
  for (const char16_t *c = partner != nullptr ? partner->GetName() : u""; *c != u'\0'; ++c) wide += wchar_t(*c);
  std::string name;
  WideToCp936(&name, wide.c_str());
  return name.c_str();
}

}  // namespace

// Only a player the card inquiry identified has a code whose high scores
// earn a rank mark.
void CCardEntryPlayerData::FillLocation(const char *shopName) {
  std::string line = "[sz:16]" + RegionName() + " " + (shopName != nullptr ? shopName : "");
  const PlayerInfoData *profile = GetPlayerInfoRecord();
  const int32_t mark = profile != nullptr && profile->entered != 0 ? HolderRank(GetPlayerCodeText()) : 0;
  if (mark != 0) line += std::string(" : ") + HolderStars(mark);
  SetMarkupText(&locationText_, line.c_str());
  // The region comes from the online client some time after boot: the
  // trace tells what the screen got.
  DebugTrace("CE.PlayerData location %s", line.c_str());
}

void CCardEntryPlayerData::FillNames() {
  char text[kKazariTextBytes];
  std::snprintf(text, sizeof text, "[f:8][sz:48][c:000000][ol:2][olc:FFFFFF]%s", PartnerNameCp936().c_str());
  SetMarkupText(&codeText_, text);
  std::string title;
  if (IsEventActive("ACHIEVEMENT_ENABLE")) AkaName_ComposePlayerText(&title);
  const bool titled = !title.empty();
  titleText_.SetVisible(titled);
  GraphicUtility::SetMovieClipVisible(playData_.GetLayer(), "fuki_huta_usr", titled);
  if (!titled) return;
  std::snprintf(text, sizeof text, "[sz:18][c:000000]%s", title.c_str());
  SetMarkupText(&titleText_, text);
}

void CCardEntryPlayerData::BuildUnlockList() {
  unlocks_.clear();
  const CPlayerItemGameData *items = GetPlayerItemGameData();
  if (items == nullptr) return;
  for (const PlayerItemData &item : items->GetItems(kItemTypeChart)) {
    MusicUnlockNotice notice;
    if (!item.IsHeld(false) || !IsAnyDifficultyPlayable(item.id) || !MakeUnlockNotice(item, &notice)) continue;
    unlocks_.push_back(notice);
    SetLastMusicId(item.id);
  }
}

void CCardEntryPlayerData::FillFestival() {
  TL2D::CLayer *main = GetMainLayer();
  TL2D::CLayerBase *data = playData_.GetLayer();
  const CQrnFesInfoGameData *festival = GetQrnFesInfoGameData();
  if (festival == nullptr || !HasClip(data, "status_bg_usr") || !HasClip(data, "fes_sub_title_usr") ||
      !HasClip(main, "fes_usr") || !HasClip(main, "fes_usr/fes_sub_title_usr"))
    return;
  const bool open = festival->is_open;
  GraphicUtility::AttachPackageMovieToClipChecked(main, "shima_usr", kEntryPackage, open ? "shima_bl" : "shima_pk");
  fesDateText_.SetVisible(open);
  fesTitleText_.SetVisible(open);
  GraphicUtility::SetMovieClipVisible(main, "fes_usr", open);
  GraphicUtility::SetMovieClipVisible(data, "fes_sub_title_usr", open);
  GraphicUtility::SetMovieClipTexture(data, "status_bg_usr",
                                      open || festival->is_shop ? "status_fes_i_eab" : "status_01_i_eab");
  if (!open) return;
  GraphicUtility::SetMovieClipTexture(main, "fes_usr/fes_sub_title_usr", "fes_title_01");
  const std::string days =
      FormatFestivalDays("[f:8][sz:20][c:ffffff]%s[f:0] \x81\x9a [f:8]%02d.%02d - %02d.%02d", *festival);
  SetMarkupText(&fesDateText_, days.c_str());
  const std::string title =
      FormatFestivalDays("[f:8][sz:72][c:004392:16a5ff][ol:8][olc:ffffff]%s  %02d.%02d - %02d.%02d", *festival);
  SetMarkupText(&fesTitleText_, title.c_str());
}

// The floor under the appeal card: its movie follows the creator items
// the player owns; without package 68 the card stands alone.
void CCardEntryPlayerData::BuildFloor() {
  layers_.ReleaseLayer(kFloorLayer);
  TL2D::CLayer *floor = nullptr;
  if (!CreatePlayerTitleIconLayer(&floor, GetPriority() + kFloorOffset, GetOwnedCreatorItemBits())) return;
  layers_.SetLayer(kFloorLayer, floor);
  floor->Play(true);
}

void CCardEntryPlayerData::DrawAppealCard(TL2D::CLayerBase *data) {
  TL2D::CMovieClip *card = TL2D::CreateMovieClip(data, "card_usr");
  if (card == nullptr) return;
  const bool known = HasAppealCardInfo(appealCardId_);
  card->SetVisible(known);
  if (known) {
    const AppealCardTextureRect rect = GetAppealCardTextureRect(appealCardId_);
    const TL2D::BitmapInfo info = GraphicUtility::MakeRegionBitmapInfo(rect.region, "appealcard");
    data->SetChildBitmapInfo("card_usr", &info);
  }
  if (TL2D::CLayer *floor = layers_.GetLayer(kFloorLayer)) PlaceLayerOnClip(floor, card);
}

// The e-money banner only where e-money can be used.
void CCardEntryPlayerData::ShowBanners() {
  GraphicUtility::SetMovieClipVisible(GetMainLayer(), "tessum_banner_usr",
                                      IsEventActive("DISP_TESSUM_BANNER") &&
                                          WbqOvcoinGetStatus() != kOvcoinUnavailable);
}

void CCardEntryPlayerData::ShowCloudLink() {
  TL2D::CLayer *main = GetMainLayer();
  if (!IsEventActive("CLOUD_LINK_ENABLE")) {
    GraphicUtility::SetMovieClipVisible(main, "tarvelin_link_usr", false);
    return;
  }
  const PlayerInfoData *profile = GetPlayerInfoRecord();
  const int32_t relation = profile != nullptr ? profile->cloud_relation : 0;
  const char *texture = relation == 0 ? "tarvelin_link_1" : relation == 1 ? "tarvelin_link_0" : "tarvelin_link_2";
  GraphicUtility::SetMovieClipTexture(main, "tarvelin_link_usr", texture);
}

}  // namespace CardEntryComponent
