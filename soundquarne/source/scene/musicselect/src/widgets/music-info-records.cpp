// The information panel's record windows' contents: on the best-score
// window the area's and the shop's best with their holders' names and the
// marks of the bests the player holds; on the rival window each ranking
// row's score, medal and name. A name is drawn letter by letter, one
// sprite a place; a number of 0 stands dimmed. Without a window's layer
// nothing of it is drawn.
#include <string>

#include "musicselect-music-info.h"
#include "musicselect-music-panel.h"
#include "tl2d-graphic-utility.h"

namespace MusicSelectComponent {
namespace {

constexpr int32_t kRecordDigits = 8;
constexpr int32_t kBestHolders = 2;
const char *const kBestPrefixes[kBestHolders] = {"all_", "store_"};
const char *const kRowPrefixes[kMusicInfoRankingRows] = {"1st_usr/", "2nd_usr/", "3rd_usr/", "4th_usr/"};
const char kDigitFormat[] = "score_num_s_%d";

// A window's eight places "<prefix><kind>_01_usr" .. "_08_usr", the ones'
// place ("_08_usr") first for a number, the first letter first for a name.
void setup_number(CULNumberTexture *number, TL2D::CLayer *layer, const std::string &prefix) {
  std::string places[kRecordDigits];
  const char *paths[kRecordDigits];
  for (int32_t k = 0; k < kRecordDigits; ++k) {
    places[k] = prefix + "score_0" + std::to_string(kRecordDigits - k) + "_usr";
    paths[k] = places[k].c_str();
  }
  number->SetupBasic(layer, kRecordDigits, false, paths, kDigitFormat, nullptr, nullptr);
  number->SetPackageId(kMusicSelectPackage);
}

void setup_letters(CULTexture (&letters)[kHolderLetters], TL2D::CLayer *layer, const std::string &prefix) {
  for (int32_t k = 0; k < kHolderLetters; ++k)
    letters[k].SetupBasic(layer, (prefix + "name_0" + std::to_string(k + 1) + "_usr").c_str(), nullptr);
}

void show_number(CULNumberTexture *number, uint32_t value) {
  number->SetColor(value > 0 ? 100 : 50, 1, 1, 1);
  number->SetValue((int32_t)value, 0);
}

void show_name(CULTexture (&letters)[kHolderLetters], const std::string &name) {
  for (int32_t k = 0; k < kHolderLetters; ++k) {
    const char *sprite = GetHolderLetterSprite(name, k);
    if (sprite) letters[k].SetTexture(sprite, kAnyGraphicPackage);
    letters[k].SetVisible(sprite != nullptr);
  }
}

}  // namespace

void CMusicInfo::CreateRecordElements() {
  for (int32_t b = 0; bestLayer_ && b < kBestHolders; ++b) {
    setup_number(&bestScores_[b], bestLayer_, kBestPrefixes[b]);
    setup_letters(letters_[b], bestLayer_, kBestPrefixes[b]);
  }
  for (int32_t r = 0; rivalLayer_ && r < kMusicInfoRankingRows; ++r) {
    setup_number(&rivalScores_[r], rivalLayer_, kRowPrefixes[r]);
    setup_letters(letters_[kBestHolders + r], rivalLayer_, kRowPrefixes[r]);
    rivalMedals_[r].SetupBasic(rivalLayer_, (std::string(kRowPrefixes[r]) + "medal_usr").c_str(), nullptr);
  }
}

void CMusicInfo::ReleaseRecordElements() {
  for (CULNumberTexture &n : bestScores_) n.Release();
  for (CULNumberTexture &n : rivalScores_) n.Release();
  for (CULTexture &medal : rivalMedals_) medal.Release();
  for (auto &name : letters_)
    for (CULTexture &letter : name) letter.Release();
}

void CMusicInfo::ShowBestScores(bool shown) {
  for (CULNumberTexture &n : bestScores_) n.SetDigitVisible(shown);
}

void CMusicInfo::ShowRivalScores(bool shown) {
  for (CULNumberTexture &n : rivalScores_) n.SetDigitVisible(shown);
}

// The record marks show where the player holds the best.
void CMusicInfo::ApplyRecords() {
  const MusicInfoHolder *bests[kBestHolders] = {&content_.areaBest, &content_.shopBest};
  for (int32_t b = 0; b < kBestHolders; ++b) {
    show_number(&bestScores_[b], bests[b]->score);
    show_name(letters_[b], bests[b]->name);
  }
  for (int32_t r = 0; r < kMusicInfoRankingRows; ++r) {
    const MusicInfoHolder &row = content_.ranking[r];
    show_number(&rivalScores_[r], row.score);
    show_name(letters_[kBestHolders + r], row.name);
    const char *medal = GetRankingMedalTexture(row.medal);
    if (medal) rivalMedals_[r].SetTexture(medal, kMusicSelectPackage);
    rivalMedals_[r].SetVisible(medal != nullptr);
  }
  ShowBestScores(mode_.showBestScores);
  ShowRivalScores(mode_.showRivalScores);
  if (!bestLayer_) return;
  bool shown = mode_.showBestScores && content_.hasHiscores;
  GraphicUtility::SetMovieClipVisible(bestLayer_, "zenkoku_record_usr", shown && content_.ownAreaBest);
  GraphicUtility::SetMovieClipVisible(bestLayer_, "tenpo_record_usr", shown && content_.ownShopBest);
}

void CMusicInfo::UpdateRecordElements() {
  for (CULNumberTexture &n : bestScores_) n.Update();
  for (CULNumberTexture &n : rivalScores_) n.Update();
}

void CMusicInfo::DrawRecordElements() {
  for (CULNumberTexture &n : bestScores_) n.Draw();
  for (CULNumberTexture &n : rivalScores_) n.Draw();
  for (CULTexture &medal : rivalMedals_) medal.Draw();
  for (auto &name : letters_)
    for (CULTexture &letter : name) letter.Draw();
}

}  // namespace MusicSelectComponent
