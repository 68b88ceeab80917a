// The player's card beside the grid: the record the select opens with,
// its location, title and festival lines, the name sprites, the live
// energy, block and booster digits, and the rating with its emblem.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "entry-play-data-clips.h"
#include "gamedata-cabinet-setting.h"
#include "gamedata-festival.h"
#include "gamedata-manager.h"
#include "gamedata-player.h"
#include "gamedata-title-names.h"
#include "gamehelper-cabinet.h"
#include "gamehelper-events.h"
#include "gamehelper-player.h"
#include "gamehelper-zemtra.h"
#include "myroom/myroom-local.h"
#include "play-hud.h"
#include "scene-appeal-card-select.h"
#include "tl2d-graphic-utility.h"
#include "tl2d-guide-text.h"
#include "tl2d-number-clips.h"
#include "ui-fontset.h"

namespace appeal_player_card {

// Takes one snapshot of the player's record and shows it on the card layer as text lines, sprites
// and digits. SetupCardLines fills card_ through ReadAppealPlayerCard, and ShowCardSprites and
// DrawPlayerCard work from that copy, so it has to run first. Later changes in the record, such as
// spent blocks, stay off the card until it is read again. The festival's open state is instead
// asked anew at each draw. RefreshCardLines and DrawPlayerCard go through the same five texts, so
// a new line belongs in both lists.
constexpr int32_t kCardPlayDataLayer = 3;
constexpr int32_t kCardEmblemPackage = 190;
// Despite its name, kCardRatingPriority also goes to the location, title and festival lines,
// through CardSetupLine.
constexpr int32_t kCardLineAlignment = 4, kCardRatingAlignment = 9, kCardRatingPriority = 13;
constexpr int32_t kCardCurrencyLimit = 99999999, kCardBoosterLimit = 999;
constexpr size_t kCardNameLimit = 8, kCardPlaceLimit = 80;
constexpr float kCardLineWhite[4] = {1, 1, 1, 1};
const TL2D::Color kCardNameWhite = {1, 1, 1, 1};
const char *const kCardRatingClips[2] = {"force_usr/force_1100_usr", "force_usr/force_0011_usr"};

std::string CardDefaultShopName() {
  std::string name;
  return GraphicUtility::MakeCodePageText(name, GraphicUtility::kLanguageJapanese, u"店舗名称未設定");
}

bool CardHasClip(TL2D::CLayerBase *layer, const char *path) { return TL2D::CreateMovieClip(layer, path) != nullptr; }

void CardShowClip(TL2D::CLayerBase *layer, const char *path, bool shown) {
  GraphicUtility::SetMovieClipVisible(layer, path, shown);
}

// A missing record counts as closed, so a true result also tells the caller that there is a record
// to read.
bool CardIsFestivalOpen() {
  const CQrnFesInfoGameData *festival = GetQrnFesInfoGameData();
  return festival != nullptr && festival->is_open;
}

void CardSetupLine(CULKazariFontMcOff *text, TL2D::CLayerBase *layer, const char *path, int32_t alignment) {
  SetupPlainKazariFont(text, kCardRatingPriority);
  text->SetLayer(layer);
  text->SetPlaceholderPath(path);
  text->SetAlignment(alignment);
}

}  // namespace appeal_player_card

using namespace appeal_player_card;

// The name is taken only once the player has entered, the other profile values as soon as a record
// exists. Without a record those fields keep the defaults of AppealPlayerCard, while boosters and
// places are still read.
AppealPlayerCard ReadAppealPlayerCard() {
  AppealPlayerCard card;
  const PlayerInfoData *profile = GetPlayerInfoRecord();
  if (profile != nullptr && IsPlayerEntered())
    card.name.assign(profile->name, ::strnlen(profile->name, kCardNameLimit));
  if (profile != nullptr) {
    card.appealCard = profile->appeal_id;
    card.liveEnergy = profile->live_energy;
    card.blocks = static_cast<int32_t>(profile->currency[1]);
    card.rating = static_cast<int32_t>(profile->zemtra_total);
    card.ratingStars = profile->zemtra_step;
    card.ratingClass = profile->zemtra_class;
  }
  card.packetBooster = GetPlayerPacketBooster();
  card.blockBooster = GetPlayerBlockBooster();
  CCabinetSettingGameData *cabinet = GetCabinetSettingGameData();
  const char *shop = cabinet != nullptr ? cabinet->GetNetSettings()->GetShopName() : nullptr;
  // The null test must come before shop[0] is read; a null or empty name gives the default text
  // instead of a blank.
  card.shop =
      shop != nullptr && shop[0] != '\0' ? std::string(shop, ::strnlen(shop, kCardPlaceLimit)) : CardDefaultShopName();
  // The extra byte leaves room for the terminator after 80 bytes of name. A result of 0 or less
  // leaves the region untouched.
  char region[kCardPlaceLimit + 1];
  if (GetLocationRegionName(region, sizeof region) > 0) card.region = region;
  return card;
}

// Both places are outside texts: each is literal markup, so a bracket in a
// shop's name cannot restyle or end the line.
std::string FormatAppealLocationLine(const AppealPlayerCard &card) {
  return EscapedMarkup(card.region.c_str(), kCardPlaceLimit) + " " + EscapedMarkup(card.shop.c_str(), kCardPlaceLimit);
}

void CAppealCardSelect::SetupCardLines() {
  TL2D::CLayer *data = layers_.GetLayer(kCardPlayDataLayer);
  card_ = ReadAppealPlayerCard();
  CardSetupLine(&location_, data, "location_usr", kCardLineAlignment);
  // The line goes in as an argument and not as the format, so a percent sign in a shop's name is
  // plain text.
  location_.SetText("%s", FormatAppealLocationLine(card_).c_str());
  CardSetupLine(&playerTitle_, data, "sub_name_usr", kCardLineAlignment);
  std::string title;
  if (IsEventActive("ACHIEVEMENT_ENABLE")) AkaName_ComposePlayerText(&title);
  playerTitle_.SetVisible(!title.empty());
  playerTitle_.SetText("[sz:18][c:000000]%s", title.c_str());
  CardSetupLine(&festival_, data, "fes_day_usr", 0);
  // Hidden before the clip test, so a layer without these two clips leaves with no festival line
  // showing.
  festival_.SetVisible(false);
  if (!CardHasClip(data, "status_bg_usr") || !CardHasClip(data, "fes_sub_title_usr")) return;
  const bool open = CardIsFestivalOpen();
  GraphicUtility::SetMovieClipTexture(data, "status_bg_usr", open ? "status_fes_i_eab" : "status_01_i_eab");
  CardShowClip(data, "fes_sub_title_usr", open);
  festival_.SetVisible(open);
  if (!open) return;
  // No null test is needed here: open is true only when CardIsFestivalOpen found a record.
  const CQrnFesInfoGameData *festival = GetQrnFesInfoGameData();
  const std::tm first = myroom::LocalDay(festival->time_start), last = myroom::LastLocalDay(festival->time_end);
  // tm_mon counts from 0, hence the + 1: 5 April to 12 May reads 04.05 - 05.12.
  festival_.SetText("[f:8][sz:20][c:ffffff]%s[f:0] \x81\x9a [f:8]%02d.%02d - %02d.%02d", festival->fes_name.c_str(),
                    first.tm_mon + 1, first.tm_mday, last.tm_mon + 1, last.tm_mday);
}

void CAppealCardSelect::ShowCardSprites() {
  TL2D::CLayer *data = layers_.GetLayer(kCardPlayDataLayer);
  GraphicUtility::SetMovieClipTexture(data, "message", "fukidashi");
  GraphicUtility::SetMovieClipTexture(data, "skill_usr", "b00_skill");
  CardShowClip(data, "skill_usr", true);
  if (!IsEventActive("ZEMTRA_ENABLE")) return CardShowClip(data, "force_usr", false);
  // The member keeps the font set alive, since the rating texts below are handed only a raw
  // pointer to it.
  ratingFont_ = std::make_unique<FontSetHandle>();
  CreateFontSet(ratingFont_.get(), 512, 1024, 1024);
  SetFontFace(ratingFont_.get(), 0, "Digital", 0);
  if (const char *emblem = GetPlayDateEmblemName(card_.ratingClass))
    GraphicUtility::AttachPackageMovieToClipChecked(data, "force_usr", kCardEmblemPackage, emblem);
  CardShowClip(data, "force_usr/force_cover_usr", false);
  // The comparison includes the step itself, so step 0 already lights one star; the remainder
  // starts again at one star when the step reaches kStars.
  for (int32_t star = 0; star < play_data_clips::kStars; ++star)
    CardShowClip(data, play_data_clips::kStarClips[star], star <= card_.ratingStars % play_data_clips::kStars);
  for (int32_t n = 0; n < 2; ++n) {
    ratingTexts_[n].SetupWithFontSet(ratingFont_.get(), kCardRatingPriority, "", 0, 0, kCardLineWhite, false, 0, 0, 0,
                                     0);
    ratingTexts_[n].SetLayer(data);
    ratingTexts_[n].SetPlaceholderPath(kCardRatingClips[n]);
    ratingTexts_[n].SetAlignment(kCardRatingAlignment);
  }
  // The rating is held in hundredths: 1234 shows 12 and 34, and 905 shows a space-padded 9 and 05,
  // where %02d keeps the zero.
  ratingTexts_[0].SetText("[sz:36][c:FFFFFF]%2d", card_.rating / 100);
  ratingTexts_[1].SetText("[sz:30][c:FFFFFF]%02d", card_.rating % 100);
}

void CAppealCardSelect::DrawPlayerCard() {
  TL2D::CLayer *data = layers_.GetLayer(kCardPlayDataLayer);
  if (data == nullptr) return;
  GraphicUtility::SetCharacterClips(data, play_data_clips::kNameClips, card_.name.c_str(), 0, kCardNameWhite);
  // Asked at each draw, so the energy digits come and go with the festival, whereas its text line
  // keeps the state found in SetupCardLines.
  if (CardIsFestivalOpen()) {
    // The clamp keeps the value within eight digits and without a sign: -5 shows as 0, 100000000
    // as 99999999.
    GraphicUtility::SetDigitMovieClips(std::clamp(card_.liveEnergy, 0, kCardCurrencyLimit),
                                       play_data_clips::kCurrencyDigits, data, play_data_clips::kLiveEnergyClips,
                                       play_data_clips::kDigitSprites, false);
  } else {
    for (const char *clip : play_data_clips::kLiveEnergyClips) CardShowClip(data, clip, false);
  }
  GraphicUtility::SetDigitMovieClips(std::clamp(card_.blocks, 0, kCardCurrencyLimit), play_data_clips::kCurrencyDigits,
                                     data, play_data_clips::kBlockClips, play_data_clips::kDigitSprites, false);
  const std::pair<int32_t, const char *const *> boosters[] = {
      {card_.packetBooster, play_data_clips::kPacketBoosterClips},
      {card_.blockBooster, play_data_clips::kBlockBoosterClips}};
  for (const auto &[value, clips] : boosters)
    GraphicUtility::SetDigitMovieClips(std::clamp(value, 0, kCardBoosterLimit), play_data_clips::kBoosterDigits, data,
                                       clips, play_data_clips::kDigitSprites, true);
  // The marks test the unclamped values, so a booster of 0 hides its mark.
  CardShowClip(data, "booster_le_usr", card_.packetBooster != 0);
  CardShowClip(data, "booster_pcb_usr", card_.blockBooster != 0);
  for (CULKazariFontMcOff *text : {&location_, &playerTitle_, &festival_, &ratingTexts_[0], &ratingTexts_[1]})
    text->Draw();
}

void CAppealCardSelect::RefreshCardLines() {
  for (CULKazariFontMcOff *text : {&location_, &playerTitle_, &festival_, &ratingTexts_[0], &ratingTexts_[1]})
    text->Refresh();
}
