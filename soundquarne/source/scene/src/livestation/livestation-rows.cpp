// The live station's list on screen: one row layer per row stacked down
// from the list's first placeholder, the rows' texts and badges, the marks
// and the scroll that brings the cursor row onto the cursor line.
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "gamedata-manager.h"
#include "gamedata-music-db.h"
#include "gamehelper-crews.h"
#include "livestation/livestation-local.h"
#include "scene-livestation.h"
#include "tl2d-graphic-utility.h"
#include "tl2d-guide-text.h"
#include "ui-default-font-set.h"

namespace livestation {

// Builds the rows of the list, fills them and scrolls them. BuildList replaces everything at once:
// it drops the old rows, creates the layers from top to bottom with a running y, fills the item
// rows and sets the marks. rows_, rowLayers_, rowY_ and rowTexts_ share one index, so a change to
// one of them has to keep the others in step. ScrollList later shifts all of rowY_ by the same
// amount and turns scrolling_ off once nothing is left to move.
constexpr int32_t kLrRowPriority = 44, kLrRowTextPriority = 43;
constexpr uint32_t kLrRowFlags = 1;

struct StationCategoryLook {
  const char *header, *title;
  const char16_t *description;
  const char *movie, *footer;
};

const char16_t kLrDiscDescription[] = u"[f:0][sz:20][c:000000]VAVODOVEVO ZIZERUZUの対象楽曲として使用することができます";

// By category 1..5.
const StationCategoryLook kLrLooks[] = {
    {nullptr, nullptr, nullptr, "flame_02_back", nullptr},
    {"flame_01_bl", "[f:8][sz:52][c:000000]CREW", u"[f:0][sz:20][c:000000]Tarsylクルーとして使用できます",
     "flame_02_crew", "flame_03_bl"},
    {"flame_01_pk", "[f:8][sz:52][c:000000]DISC", kLrDiscDescription, "flame_02_disc", "flame_03_pk"},
    {"flame_01_gold", "[f:8][sz:52][c:000000]SP DISC", kLrDiscDescription, "flame_02_disc_long", "flame_03_gold"},
    {"flame_01_gr", "[f:8][sz:52][c:000000]SYSTEM", u"[f:0][sz:20][c:000000]機能の拡張ができます", "flame_02_system",
     "flame_03_gr"},
};

// Category 1 maps to entry 0, and so does a category outside the range. Entry 0 has a movie only;
// its other fields are null, so it suits item rows and not headers or footers.
const StationCategoryLook &StationLookOf(int32_t category) {
  return kLrLooks[category >= kStationBack && category <= kStationSlot ? category - 1 : 0];
}

// Badge kinds 0..7: the three lower difficulties and the five variants of
// the fourth.
const char *const kLrBadges[8] = {"moni_s_01_nov", "moni_s_02_adv", "moni_s_03_exh", "moni_s_04_inf",
                                "moni_s_05_grv", "moni_s_06_hvn", "moni_s_07_vvd", "moni_s_08_xcd"};
// Taken in this order, one for each difficulty the music has, so a music with two difficulties
// uses the first two.
const char *const kLrBadgeClips[4] = {"level_1000_usr", "level_0100_usr", "level_0010_usr", "level_0001_usr"};

// The four numbers of the area are copied into the text's clip, which cuts the text at the list's
// edge while its row scrolls. A later change of the area doesn't reach texts that are already set
// up.
void SetupStationRowText(CULKazariFontMcOff *text, TL2D::CLayer *layer, const char *path, int32_t alignment,
                  const int32_t area[4]) {
  SetupStationText(text, layer, path, kLrRowTextPriority, alignment);
  text->SetFontSet(GetDefaultFontSet());
  text->clipOn = true;
  for (int32_t n = 0; n < 4; ++n) text->clip[n] = area[n];
}

}  // namespace livestation

using namespace livestation;

// The vectors are cleared together with the layers, because an index left in one of them would
// point at a row that no longer exists. jackets_ isn't indexed by row: it holds one handle for
// each disc row whose music was found.
void CLiveStationComponent::ReleaseRows() {
  for (int32_t row = 0; row < rowLayers_.GetCount(); ++row) {
    if (TL2D::CLayer *layer = rowLayers_.GetLayer(row)) {
      layer->SetPlaySpeed(0);
      layer->SetVisible(false);
    }
  }
  rowLayers_.Release();
  rowY_.clear();
  rowTexts_.clear();
  rows_.clear();
  jackets_.clear();
}

void CLiveStationComponent::BuildList() {
  // Held in a local until ReleaseRows has run, since that call clears rows_ and would wipe a list
  // stored there earlier.
  std::vector<LiveStationItem> rows = BuildLiveStationRows(&catalog_);
  ReleaseRows();
  rows_ = rows;
  rowLayers_.Allocate(static_cast<int32_t>(rows_.size()));
  int32_t x = 0, y = 0;
  TL2D::CLayer *screen = layers_.GetLayer(0);
  // The placeholder only supplies the starting point and is then hidden. Its translation is taken
  // off its position: position (100, 400) with translation (0, 20) starts the list at (100, 380).
  // Without the screen or the clip the list starts at (0, 0).
  if (TL2D::CMovieClip *first = screen != nullptr ? TL2D::CreateMovieClip(screen, "flame_01_usr") : nullptr) {
    int32_t tx = 0, ty = 0;
    first->GetPosition(&x, &y);
    first->GetTranslation(&tx, &ty);
    x -= tx;
    y -= ty;
    first->SetVisible(false);
  }
  rowX_ = static_cast<float>(x);
  for (int32_t row = 0; row < static_cast<int32_t>(rows_.size()); ++row) CreateRowLayer(row, &y);
  // A layer is shown and set playing only after its texts and textures are in place. FillItemRow
  // checks for a missing layer itself, so it can come before the test here.
  for (int32_t row = 0; row < static_cast<int32_t>(rows_.size()); ++row) {
    FillItemRow(row);
    TL2D::CLayer *layer = rowLayers_.GetLayer(row);
    if (layer == nullptr) continue;
    layer->SetLayerBit11(true);
    // Limits the row's layer to the list area, the same area its texts are clipped to.
    layer->SetRect(listArea_[0], listArea_[1], listArea_[2], listArea_[3]);
    layer->SetVisible(true);
    layer->SetPlaySpeed(1.0f);
  }
  RefreshMarks();
}

// Places one row at *y and moves *y down by the height of its layer: from 380, rows 60 and 120
// high stand at 380 and 440, and the next one at 560. Rows have to be created in index order,
// because rowY_ and rowTexts_ grow by push_back.
void CLiveStationComponent::CreateRowLayer(int32_t index, int32_t *y) {
  const LiveStationItem &row = rows_[index];
  // An item row is looked up by its own category, a header or footer row by the group it encloses.
  const StationCategoryLook &look = StationLookOf(row.kind == kStationItemRow ? row.category : row.group);
  const char *movie = row.kind == kStationHeaderRow ? "flame_01" : row.kind == kStationFooterRow ? "flame_03"
                                                                                                 : look.movie;
  TL2D::CLayer *layer = rowLayers_.CreateLayerAt(index, kStationPackage, movie, kLrRowPriority, kLrRowFlags, false);
  // Both entries are added before the layer is tested, so a row without a layer still keeps the
  // shared index right. Such a row takes up no height.
  rowY_.push_back(static_cast<float>(*y));
  rowTexts_.push_back(std::make_unique<RowTexts>());
  if (layer == nullptr) return;
  layer->SetPosition(rowX_, rowY_.back());
  int32_t width = 0, height = 0;
  layer->GetSize(&width, &height);
  *y += height;
  RowTexts &texts = *rowTexts_.back();
  if (row.kind == kStationHeaderRow) {
    GraphicUtility::SetMovieClipTexture(layer, "flame_01_usr", look.header);
    SetupStationRowText(&texts[0], layer, "category_top_usr", 9, listArea_);
    texts[0].offsetY = -10;
    texts[0].SetText("%s", look.title);
    SetupStationRowText(&texts[1], layer, "txt_usr", 4, listArea_);
    texts[1].SetText("%s", GraphicUtility::JapaneseText(look.description));
  } else if (row.kind == kStationFooterRow) {
    GraphicUtility::SetMovieClipTexture(layer, "flame_03_usr", look.footer);
  }
}

// Does nothing for header and footer rows, whose contents CreateRowLayer has already set. Texts 0
// to 2 depend on the category; text 3 is the price in each item row.
void CLiveStationComponent::FillItemRow(int32_t index) {
  const LiveStationItem &row = rows_[index];
  TL2D::CLayer *layer = rowLayers_.GetLayer(index);
  if (layer == nullptr || row.kind != kStationItemRow) return;
  RowTexts &texts = *rowTexts_[index];
  if (row.category == kStationCrew) {
    SetupStationRowText(&texts[0], layer, "tex_usr", 4, listArea_);
    const auto name = crewNames_.find(row.item_id);
    // A crew that isn't in crewNames_ gets an empty name rather than no text.
    texts[0].SetText("[f:0][sz:20][c:000000]%s", name != crewNames_.end() ? name->second.c_str() : "");
    if (const CrewLevelInfo *record = GetCrewLevelInfo(row.item_id, 0))
      GraphicUtility::SetMovieClipTexture(layer, "icon_usr", record->icon);
  } else if (row.category == kStationDisc || row.category == kStationSpDisc) {
    FillDiscRow(layer, &texts, row);
  } else if (row.category == kStationSlot) {
    SetupStationRowText(&texts[0], layer, "tex_usr", 4, listArea_);
    texts[0].SetText("%s", GraphicUtility::JapaneseText(u"[f:0][sz:20][c:000000]MIX SLOT 拡張 (+1)"));
  }
  SetupStationRowText(&texts[3], layer, "le_usr/le_usr", 10, listArea_);
  texts[3].offsetY = -3;
  texts[3].SetText("[f:9][sz:28][c:000000]%d", row.price);
  // The price is hidden on a row that can't be had; RefreshMarks shows the sold out mark there
  // instead.
  texts[3].SetVisible(row.available);
}

// A music that isn't in the database leaves the row without texts, badges and jacket. FillItemRow
// still adds the price.
void CLiveStationComponent::FillDiscRow(TL2D::CLayer *layer, RowTexts *texts, const LiveStationItem &row) {
  const CMusicInfoGameData *db = GetMusicInfoGameData();
  const MusicInfoData *music = db != nullptr ? db->FindMusic(row.item_id) : nullptr;
  if (music == nullptr) return;
  SetupStationRowText(&(*texts)[0], layer, "music_usr", 4, listArea_);
  (*texts)[0].SetText("[f:0][sz:22][c:000000]%s", music->GetTitleName(0));
  SetupStationRowText(&(*texts)[1], layer, "artist_usr", 4, listArea_);
  (*texts)[1].offsetY = -4;
  (*texts)[1].SetFitToWidth(true);
  (*texts)[1].SetText("[f:0][sz:16][c:000000]%s", music->GetArtistName(0));
  SetupStationRowText(&(*texts)[2], layer, "bpm_usr", 5, listArea_);
  (*texts)[2].offsetY = -2;
  if (music->IsBpmVariable())
    (*texts)[2].SetText("[f:9][sz:22][c:000000]%d - %d", music->GetBpmMin(), music->GetBpmMax());
  else (*texts)[2].SetText("[f:9][sz:22][c:000000]%d", music->GetBpmMax());
  int32_t badge = 0;
  // badge advances only for a difficulty the music has, so the clips fill without gaps. With
  // difficulties 0, 1, 2 and 4, the last one lands in the fourth clip. The second test stops the
  // loop before a fifth badge would run past kLrBadgeClips.
  for (int32_t difficulty = 0; difficulty < 5 && badge < 4; ++difficulty) {
    if (!music->HasDifficulty(difficulty)) continue;
    const char *clip = kLrBadgeClips[badge++];
    // Has to come before the textures, since the paths below lead into the movie attached here.
    GraphicUtility::AttachPackageMovieToClip(layer, clip, kStationDiscLevelPackage, "level_s");
    char path[64];
    const int32_t kind = music->GetDifficultyKind(difficulty), level = music->GetLevelNumber(difficulty);
    std::snprintf(path, sizeof path, "%s/level_usr", clip);
    // A kind outside 0..7 falls back to the first badge instead of reading past the table.
    GraphicUtility::SetMovieClipTexture(layer, path, kLrBadges[kind >= 0 && kind < 8 ? kind : 0]);
    char digit[32];
    std::snprintf(path, sizeof path, "%s/level_00_usr", clip);
    // The level is split into tens and units: 17 gives level_no_01_i_eab and then
    // level_no_07_i_eab, while 7 gets a zero in the tens place.
    std::snprintf(digit, sizeof digit, "level_no_%02d_i_eab", level / 10 % 10);
    GraphicUtility::SetMovieClipTexture(layer, path, digit);
    std::snprintf(path, sizeof path, "%s/level_0_usr", clip);
    std::snprintf(digit, sizeof digit, "level_no_%02d_i_eab", level % 10);
    GraphicUtility::SetMovieClipTexture(layer, path, digit);
  }
  const JacketHandle jacket = GetIndividualJacketLoader().Acquire(row.item_id, 4, 2);
  // Stored before it is tested, so the handle stays held until ReleaseRows whether or not its
  // texture is there yet.
  jackets_.push_back(jacket);
  if (jacket == nullptr || jacket->GetTextureId() == 0) return;
  TL2D::BitmapInfo info = GraphicUtility::MakeRegionBitmapInfo(jacket->GetInfo(), "jacket");
  layer->SetChildBitmapInfo("jacket_usr", &info);
}

// Reads only the flags in rows_, so it can run again after a flag changes without rebuilding the
// list.
void CLiveStationComponent::RefreshMarks() {
  for (int32_t row = 0; row < static_cast<int32_t>(rows_.size()); ++row) {
    TL2D::CLayer *layer = rowLayers_.GetLayer(row);
    if (layer == nullptr) continue;
    GraphicUtility::SetMovieClipVisible(layer, "select_usr", rows_[row].marked);
    GraphicUtility::SetMovieClipVisible(layer, "sold_out_usr", !rows_[row].available);
  }
}

// Moves the list one step so that the middle of the cursor row nears the cursor line. An invalid
// cursor, a missing layer or a missing line clip leaves the rows and scrolling_ as they were.
void CLiveStationComponent::ScrollList(float factor) {
  TL2D::CLayer *current = rowLayers_.GetLayer(cursor_);
  if (cursor_ < 0 || cursor_ >= static_cast<int32_t>(rows_.size()) || current == nullptr) return;
  TL2D::CLayer *screen = layers_.GetLayer(0);
  const TL2D::CMovieClip *line = screen != nullptr ? TL2D::CreateMovieClip(screen, "cursor_shop_usr") : nullptr;
  if (line == nullptr) return;
  int32_t lineX = 0, lineY = 0, width = 0, height = 0;
  line->GetPosition(&lineX, &lineY);
  current->GetSize(&width, &height);
  // With the line at 900 and a row 100 high at 1200, the shift is 900 - 1250 = -350, which moves
  // the list up. A factor of 0.5 makes this step -175.
  int32_t shift = lineY - (static_cast<int32_t>(std::lround(rowY_[cursor_])) + height / 2);
  // A rest of 4 or less is covered in one step, so the scroll doesn't creep towards its end. The
  // next call then finds a shift of 0 and clears scrolling_.
  if (std::abs(shift) > 4) shift = static_cast<int32_t>(static_cast<float>(shift) * factor);
  if (shift == 0) scrolling_ = false;
  for (int32_t row = 0; row < static_cast<int32_t>(rowY_.size()); ++row) {
    // Rows without a layer move as well, which keeps the spacing between all rows unchanged.
    rowY_[row] += static_cast<float>(shift);
    if (TL2D::CLayer *layer = rowLayers_.GetLayer(row)) layer->SetPosition(rowX_, rowY_[row]);
  }
}
