// The stamp card's sheet: its movie and layers by size, the 30 squares a
// long sheet shows, each square's layer, number and bonus, and the next
// bonus a long sheet announces.
#include <algorithm>
#include <cstdio>

#include "gamehelper-crews.h"
#include "result-stamp-bonus.h"
#include "tl2d-graphic-utility.h"
#include "tl2d-layer.h"
#include "tl2d-movie-clip.h"
#include "ui-kazari-font.h"

namespace {

// Builds the stamp card in one of two layouts and fills it square by square. SetupSheet chooses
// the movie and the layers from the number of squares, and SetSquare then passes each square on to
// the long or the short set-up. A short card gives each square a group of three layers (square,
// bonus, image); a long one gives each square one layer and shows a window of 30 starting at
// firstVisible_. Layers and slots are both found relative to that window, so progress_,
// squareCount_ and firstVisible_ must be set before any square. A long sheet also announces the
// first bonus at or after progress_ on a layer of its own.
constexpr int32_t kStampSheetLayer = 3, kStampFirstSquareLayer = 4, kStampGroupLayers = 3, kStampGroups = 5;
constexpr int32_t kStampSheetY = 32, kStampRow = 5;
constexpr uint32_t kStampLayerFlags = 1;
// Digit colours of a long sheet: the first for squares with a bonus, the second for plain ones.
// They are written as 0 to 1, the range SetColor is given.
const float kStampKindColour[3] = {253 / 255.0f, 94 / 255.0f, 58 / 255.0f};
const float kStampPlainColour[3] = {202 / 255.0f, 130 / 255.0f, 255 / 255.0f};

// Rows 0..3, then five groups of square, bonus and image layers.
const GraphicUtility::LayerDefinition kStampShortLayout[kStampShortLayers] = {
    {kStampSheetPackage, "stamp_get", 3, kStampLayerFlags, false},
    {106, "connect", 3, kStampLayerFlags, false},
    {75, "connect", 3, kStampLayerFlags, false},
    {-1, "", 3, kStampLayerFlags, false},
    {kStampSheetPackage, "stamp_inside01", 2, kStampLayerFlags, false},
    {kStampSheetPackage, "bonus_content", 1, kStampLayerFlags, false},
    {-1, "", 0, kStampLayerFlags, false},
    {kStampSheetPackage, "stamp_inside02", 2, kStampLayerFlags, false},
    {kStampSheetPackage, "bonus_content", 1, kStampLayerFlags, false},
    {-1, "", 0, kStampLayerFlags, false},
    {kStampSheetPackage, "stamp_inside03", 2, kStampLayerFlags, false},
    {kStampSheetPackage, "bonus_content", 1, kStampLayerFlags, false},
    {-1, "", 0, kStampLayerFlags, false},
    {kStampSheetPackage, "stamp_inside04", 2, kStampLayerFlags, false},
    {kStampSheetPackage, "bonus_content", 1, kStampLayerFlags, false},
    {-1, "", 0, kStampLayerFlags, false},
    {kStampSheetPackage, "stamp_goal", 2, kStampLayerFlags, false},
    {kStampSheetPackage, "bonus_content2", 1, kStampLayerFlags, false},
    {-1, "", 0, kStampLayerFlags, false},
};

// Rows 0..3 as above, the 30 squares made by the square set-up, the next bonus.
GraphicUtility::LayerDefinition StampLongRow(int32_t i) {
  // Sharing these rows keeps layer 0 for the reward text and layer 3 for the sheet in both
  // layouts, so SetupSheet can treat them alike.
  if (i < kStampFirstSquareLayer) return kStampShortLayout[i];
  if (i == kStampNextBonusLayer) return {kStampSheetPackage, "next_bonus", 2, kStampLayerFlags, false};
  // An empty row keeps the place that SetLongSquare later fills through LayerOfSquare.
  return {-1, "", 2, kStampLayerFlags, false};
}

void SetStampLayerLabel(TL2D::CLayerBase *layer, const char *label, bool play) {
  if (layer) layer->GetRootClip()->SetFrameLabel(label, false, play);
}

void ColourStampDigit(TL2D::CLayerBase *layer, const char *path, const float rgb[3]) {
  TL2D::CMovieClip *clip = TL2D::CreateMovieClip(layer, path);
  if (!clip) return;
  float alpha = 1, r = 0, g = 0, b = 0;
  // Read for the alpha alone, so that the clip keeps its transparency while its colour is
  // replaced.
  clip->GetColor(&alpha, &r, &g, &b);
  clip->SetColor(alpha, rgb[0], rgb[1], rgb[2]);
  clip->SetVisible(true);
}

}  // namespace

// Returns an empty name for a count without a movie, such as 2 or 12, and SetupSheet then treats
// the card as having no squares. All counts from 30 to 100 share one movie, since no more than 30
// squares are visible at a time.
const char *StampSheetMovie(int32_t squares) {
  switch (squares) {
    case 1: return "stamp_bonus_1";
    case 3: return "stamp_bonus_3";
    case 4: return "stamp_bonus_4";
    case 5: return "stamp_bonus_5";
    case 10: return "stamp_every_5";
    case 15: return "stamp_every_4";
    case 20: return "stamp_every_3";
    case 25: return "stamp_every_2";
    default: return squares >= 30 && squares <= 100 ? "stamp_every_1" : "";
  }
}

int32_t StampFirstVisible(int32_t squareCount, int32_t progress) {
  if (squareCount <= kStampVisibleSquares || progress / kStampRow <= 1) return 0;
  int32_t rows = (squareCount + kStampRow - 1) / kStampRow;
  // Keeps two finished rows above the current one, but does not scroll past the last full window.
  // With 50 squares and progress 23, row 4 minus 2 gives 2, so the window starts at square 10.
  // With progress 48, row 9 would give 7, but 10 rows less the 6 visible allow 4, so it starts at
  // 20.
  return std::max(0, kStampRow * std::min(progress / kStampRow - 2, rows - kStampVisibleSquares / kStampRow));
}

// On a long sheet a square has one layer: with firstVisible_ 10, square 12 is layer 6. On a short
// one it has three, and this gives the first: square 2 is layer 10. Squares outside the range are
// clamped to the first or last one, so callers that need to know whether a square is visible ask
// SlotIndex.
int32_t CTotalResultStampBonusComponent::LayerOfSquare(int32_t square) const {
  if (squareCount_ > kStampGroups) return kStampFirstSquareLayer + std::clamp(square - firstVisible_, 0, 29);
  return kStampFirstSquareLayer + kStampGroupLayers * std::clamp(square, 0, kStampGroups - 1);
}

// Position of a square inside the visible window, or -1 when it is not on the card or not in the
// window. With firstVisible_ 10, square 12 has slot 2, while squares 9 and 40 have none.
int32_t CTotalResultStampBonusComponent::SlotIndex(int32_t square) const {
  int32_t slot = square - firstVisible_;
  return square >= 0 && square < squareCount_ && slot >= 0 && slot < kStampVisibleSquares ? slot : -1;
}

// Null for a square outside the window, which callers have to check: on a card of more than 30
// squares this is an ordinary case.
const StampSquareSlot *CTotalResultStampBonusComponent::GetSlot(int32_t square) const {
  int32_t slot = SlotIndex(square);
  return slot < 0 ? nullptr : &squares_[slot];
}

StampSquareSlot *CTotalResultStampBonusComponent::MutableSlot(int32_t square) {
  int32_t slot = SlotIndex(square);
  return slot < 0 ? nullptr : &squares_[slot];
}

const std::string &CTotalResultStampBonusComponent::GetBonusLabel(int32_t square) const {
  // A static string, because the function returns a reference and needs something that outlives
  // the call when there is no slot.
  static const std::string none;
  int32_t slot = SlotIndex(square);
  return slot < 0 ? none : bonusLabels_[slot];
}

bool CTotalResultStampBonusComponent::SetupSheet(int32_t squares, int32_t progress, const char *title,
                                                 const char *explanation, int32_t stampsToAdd, const char *image1,
                                                 const char *image2) {
  // Refused while a show is running, since the layers in use are released below, and while the
  // title text does not exist yet.
  if (!IsIdle() || !title_) return false;
  const char *movie = StampSheetMovie(squares);
  // A count without a movie makes the card empty. progress_ is then 0 as well and SetSquare
  // rejects each index.
  squareCount_ = movie[0] ? squares : 0;
  progress_ = std::clamp(progress, 0, squareCount_);
  // Needs the clamped progress_ and the final squareCount_, so it follows both.
  firstVisible_ = StampFirstVisible(squareCount_, progress_);
  // Slots and labels are wiped here because SetSquare writes just the squares it is given; the
  // rest would keep the values of the card before.
  for (int32_t i = 0; i < kStampVisibleSquares; ++i) squares_[i] = StampSquareSlot(), bonusLabels_[i].clear();
  // Clearing the kind also reopens the search for the next bonus, as ShowNextBonusSquare ignores
  // further squares once a kind is set.
  nextBonus_ = StampSquareSlot();
  nextBonusLabel_.clear();
  layers_.Release();
  bool built;
  if (IsLongSheet()) {
    GraphicUtility::LayerDefinition rows[kStampLongLayers];
    for (int32_t i = 0; i < kStampLongLayers; ++i) rows[i] = StampLongRow(i);
    built = layers_.Create(rows, kStampLongLayers, GetPriority());
  } else {
    built = layers_.Create(kStampShortLayout, kStampShortLayers, GetPriority());
  }
  if (!built) return false;
  layers_.StopAll();
  rewardText_->SetLayer(layers_.GetLayer(0));
  rewardText_->SetPlaceholderPath("font_usr");
  TL2D::CLayer *sheet =
      layers_.CreateLayerAt(kStampSheetLayer, kStampSheetPackage, movie, 3, kStampLayerFlags, false);
  if (sheet) {
    sheet->Play(false);
    sheet->SetPosition(0, kStampSheetY);
  }
  image1_ = image1 ? image1 : "";
  image2_ = image2 ? image2 : "";
  if (!image1_.empty()) GraphicUtility::SetMovieClipTexture(sheet, "bonus01_usr", image1_.c_str());
  if (!image2_.empty()) GraphicUtility::SetMovieClipTexture(sheet, "bonus02_usr", image2_.c_str());
  const float white[4] = {1, 1, 1, 1};
  // Both texts are hung on the new sheet and start hidden. Their content goes through "%s", so a
  // percent sign in it is printed as it is.
  for (CULKazariFont *text : {title_, explanation_}) {
    text->Setup(0, nullptr, 0, 0, white, false, 0, 0, 0, 0);
    text->SetLayer(sheet);
    text->SetVisible(false);
  }
  title_->SetPlaceholderPath("font_usr");
  title_->SetText("%s", title ? title : "");
  explanation_->SetPlaceholderPath("explain_usr");
  explanation_->SetText("%s", explanation ? explanation : "");
  if (IsLongSheet()) {
    // The sheet movie has square clips of its own, "stamp_01" to "stamp_30". They are hidden
    // because SetLongSquare makes a separate layer for each visible square.
    for (int32_t i = 1; i <= kStampVisibleSquares; ++i) {
      char path[32];
      std::snprintf(path, sizeof path, "stamp_%02d", i);
      GraphicUtility::SetMovieClipVisible(sheet, path, false);
    }
    if (TL2D::CLayer *next = layers_.GetLayer(kStampNextBonusLayer)) next->SetVisible(true);
  }
  stampsDone_ = 0;
  // No more stamps than free squares, and not below zero: 10 squares with progress 8 and 5 stamps
  // give 2.
  stampsToAdd_ = std::max(0, std::min(stampsToAdd, squareCount_ - progress_));
  return true;
}

// Call it after SetupSheet, and on a long sheet in ascending order, because the first square with
// a bonus becomes the announced one.
void CTotalResultStampBonusComponent::SetSquare(int32_t index, int32_t packets, int32_t blocks,
                                                int32_t packetBoosters, int32_t blockBoosters, int32_t rewardId,
                                                char kind, bool display) {
  if (index < 0 || index >= squareCount_) return;
  StampSquareSlot values;
  values.packets = packets;
  values.blocks = blocks;
  values.packetBoosters = packetBoosters;
  values.blockBoosters = blockBoosters;
  values.rewardId = rewardId;
  values.kind = kind;
  values.display = display;
  // The square the next stamp falls on also supplies the current reward. On a full card progress_
  // equals squareCount_, so no index matches.
  if (index == progress_) SetCurrentSquare(values);
  if (IsLongSheet()) SetLongSquare(index, values);
  else SetShortSquare(index, values);
}

void CTotalResultStampBonusComponent::SetCurrentSquare(const StampSquareSlot &values) {
  SetCurrentReward(values.packets, values.blocks, values.rewardId, values.kind);
  currentPacketBoosters_ = values.packetBoosters;
  currentBlockBoosters_ = values.blockBoosters;
}

// A square beyond the 30 shown has no slot: its values come from the
// record, whose stamps the scene set the squares up from.
StampSquareSlot CTotalResultStampBonusComponent::CurrentSquareValues() const {
  if (const StampSquareSlot *slot = GetSlot(progress_)) return *slot;
  const StampReward &stamp = stampEvent_.GetStamp(progress_);
  StampSquareSlot values;
  values.packets = stamp.packets;
  values.blocks = stamp.blocks;
  // The record names the two booster amounts by letter: lAmount goes to the packet boosters and
  // kAmount to the block boosters.
  values.packetBoosters = stamp.lAmount;
  values.blockBoosters = stamp.kAmount;
  values.rewardId = stamp.itemValue;
  values.kind = stamp.kind;
  // Without an item there is nothing to display, whatever the record's flag says.
  values.display = stamp.shown && stamp.itemValue >= 0;
  return values;
}

void CTotalResultStampBonusComponent::SetLongSquare(int32_t i, const StampSquareSlot &values) {
  // Comes before the slot test so that a bonus outside the window can be announced too: with 50
  // squares and progress 0, a first bonus on square 34 has no slot but still shows up here.
  ShowNextBonusSquare(i, values);
  StampSquareSlot *slot = MutableSlot(i);
  if (!slot) return;
  bool goal = i == squareCount_ - 1;
  TL2D::CLayer *layer = layers_.CreateLayerAt(LayerOfSquare(i), kStampSheetPackage,
                                              goal ? "stamp_every_goal" : "stamp_every_inside", 2, kStampLayerFlags, true);
  *slot = values;
  // The goal has its own movie and takes no number, so it is finished at this point.
  if (goal || !layer) return;
  // A square already stamped plays its loop and needs neither number nor colour.
  if (i < progress_) {
    SetStampLayerLabel(layer, "loop", true);
    return;
  }
  GraphicUtility::SetMovieClipTexture(layer, "base", values.kind ? "s_masu02" : "s_masu01");
  const float *colour = values.kind ? kStampKindColour : kStampPlainColour;
  char texture[16];
  // Squares are numbered from 1 and always get two digits: index 11 gives "suji01" and "suji02"
  // for 12, index 4 gives "suji00" and "suji05" for 5.
  std::snprintf(texture, sizeof texture, "suji0%d", (i + 1) / 10 % 10);
  GraphicUtility::SetMovieClipTexture(layer, "suji_10", texture);
  std::snprintf(texture, sizeof texture, "suji0%d", (i + 1) % 10);
  GraphicUtility::SetMovieClipTexture(layer, "suji_01", texture);
  ColourStampDigit(layer, "suji_10", colour);
  ColourStampDigit(layer, "suji_01", colour);
}

// Every kind is set up, tracks included, so that no square keeps the
// values of an earlier card shown by the same window.
void CTotalResultStampBonusComponent::SetShortSquare(int32_t i, const StampSquareSlot &values) {
  StampSquareSlot *slot = MutableSlot(i);
  if (!slot) return;
  if (values.kind == 'a') sequence_.GetCardTexture(values.rewardId);
  *slot = values;
  slot->display = values.display && values.rewardId >= 0;
  char movie[32];
  // The last square takes image 5 whatever the length of the card: on a card of 3 the images are
  // 1, 2 and 5.
  std::snprintf(movie, sizeof movie, "stamp_image0%d", i == squareCount_ - 1 ? kStampGroups : i + 1);
  slot->imageMovie = movie;
  int32_t group = kStampFirstSquareLayer + kStampGroupLayers * i;
  int32_t goal = kStampFirstSquareLayer + kStampGroupLayers * (kStampGroups - 1);
  // The goal's layers sit in the fifth group, so a shorter card moves them to its last square and
  // drops the groups left over. With 3 squares, layers 10 and 11 change places with 16 and 17,
  // then 13, 14, 16 and 17 are released. Releasing first would lose the goal. The swap is meant to
  // happen once per SetupSheet, as a second one would exchange the goal for a released layer.
  if (i == squareCount_ - 1 && i < kStampGroups - 1) {
    layers_.SwapLayers(group, goal);
    layers_.SwapLayers(group + 1, goal + 1);
    for (int32_t g = squareCount_; g < kStampGroups; ++g) {
      layers_.ReleaseLayer(kStampFirstSquareLayer + kStampGroupLayers * g);
      layers_.ReleaseLayer(kStampFirstSquareLayer + kStampGroupLayers * g + 1);
    }
  }
  if (TL2D::CLayer *square = layers_.GetLayer(group)) {
    SetStampLayerLabel(square, i < progress_ ? "loop" : "off", true);
    square->SetVisible(false);
  }
  // Runs after the swap, because it finds the bonus layer by index and on the last square has to
  // meet the goal's one.
  ShowShortBonus(i, *slot);
  layers_.CreateLayerAt(group + 2, kStampSheetPackage, slot->imageMovie.c_str(), 0, kStampLayerFlags, false);
}

// Sets the label and remembers it in one go, so that the kept name follows what the layer was told
// to show. It is kept even when the layer is missing.
void CTotalResultStampBonusComponent::SetLabel(TL2D::CLayerBase *layer, const char *label, std::string *kept) {
  SetStampLayerLabel(layer, label, false);
  *kept = label;
}

void CTotalResultStampBonusComponent::ShowShortBonus(int32_t i, const StampSquareSlot &values) {
  int32_t index = kStampFirstSquareLayer + kStampGroupLayers * i + 1;
  TL2D::CLayer *bonus = layers_.GetLayer(index);
  // The index is valid because SetShortSquare returns before this for a square without a slot.
  std::string *label = &bonusLabels_[SlotIndex(i)];
  bool amounts = values.packets > 0 || values.blocks > 0;
  bool release = false;
  // No reward item: the amounts alone choose the label, "b04" for packets and blocks together and
  // "b01" for one of them. With neither, the square has no bonus and its layer is released.
  if (values.rewardId < 0) {
    if (values.packets > 0 && values.blocks > 0) SetLabel(bonus, "b04", label);
    else if (amounts) SetLabel(bonus, "b01", label);
    else release = true;
  } else if (values.kind == 'c') {
    // A short card has a picture for crews of kind 2; for the others the bonus layer is released.
    if (GetCrewKind(values.rewardId) == 2) {
      SetLabel(bonus, "b06", label);
      ShowStampCrew(bonus, "subcrew_usr", values.rewardId);
    } else {
      release = true;
    }
  } else if (values.kind == 'a') {
    SetLabel(bonus, amounts ? "b02" : "b03", label);
    if (values.display) ShowStampCard(bonus, "appealcard_usr", sequence_.GetCardTexture(values.rewardId));
  } else if (values.kind == 'e') {
    SetLabel(bonus, "b06", label);
    if (values.display) ShowStampJacket(bonus, "jacket", values.rewardId);
  }
  if (release) {
    layers_.ReleaseLayer(index);
    label->clear();
    return;
  }
  // Looked up again through the index, since the pointer taken at the top says nothing about a
  // layer that has gone in the meantime.
  if (layers_.GetLayer(index)) ShowStampAmounts(bonus, "", values.packets, values.blocks, false, true);
}

// Searches again from the present progress_, so it clears the old announcement first. It reads the
// slots and so reaches no further than the window: with firstVisible_ 10 and 50 squares, up to
// square 39.
void CTotalResultStampBonusComponent::ShowNextBonus() {
  if (!IsLongSheet()) return;
  nextBonus_ = StampSquareSlot();
  nextBonusLabel_.clear();
  int32_t last = std::min(firstVisible_ + kStampVisibleSquares - 1, squareCount_ - 1);
  for (int32_t i = progress_; i <= last && nextBonus_.kind == 0; ++i)
    if (const StampSquareSlot *slot = GetSlot(i)) ShowNextBonusSquare(i, *slot);
}

void CTotalResultStampBonusComponent::ShowNextBonusSquare(int32_t i, const StampSquareSlot &values) {
  // The first square with a kind wins. A kind other than 0 in nextBonus_ serves as the mark that
  // one was found, which is why both callers depend on ascending order.
  if (i < progress_ || nextBonus_.kind != 0 || values.kind == 0) return;
  nextBonus_ = values;
  ShowBonusOn(layers_.GetLayer(kStampNextBonusLayer), values, &nextBonusLabel_);
}

// Boosters of one kind show their sum on one digit; of both kinds, each.
void CTotalResultStampBonusComponent::ShowBonusOn(TL2D::CLayerBase *layer, const StampSquareSlot &values,
                                                  std::string *label) {
  bool amounts = values.packets > 0 || values.blocks > 0;
  char digit[16];
  switch (values.kind) {
    case 'a':
      SetLabel(layer, amounts ? "b02" : "b03", label);
      if (amounts) ShowStampAmounts(layer, "", values.packets, values.blocks, true, true);
      // A hidden card, or one whose picture cannot be set, gets the "ap_hatena" texture instead.
      if (!values.display || !ShowStampCard(layer, "appealcard_usr", sequence_.GetCardTexture(values.rewardId)))
        GraphicUtility::SetMovieClipTexture(layer, "appealcard_usr", "ap_hatena");
      return;
    case 'b':
    case 'p':
      SetLabel(layer, values.packets > 0 && values.blocks > 0 ? "b04" : "b01", label);
      ShowStampAmounts(layer, "", values.packets, values.blocks, true, true);
      return;
    case 'c': {
      int32_t kind = GetCrewKind(values.rewardId);
      // Tested before the label is set, so a crew of another kind changes nothing on the layer.
      if (kind != 1 && kind != 2) return;
      const char *clip = kind == 1 ? "crew_usr" : "subcrew_usr";
      SetLabel(layer, kind == 1 ? "b07" : "b08", label);
      if (!values.display || !ShowStampCrew(layer, clip, values.rewardId))
        GraphicUtility::SetMovieClipVisible(layer, clip, false);
      return;
    }
    case 'e':
      SetLabel(layer, "b06", label);
      if (values.display) ShowStampJacket(layer, "jacket", values.rewardId);
      return;
    case 'k':
    case 'l':
      // At least one side is empty, so the sum is the amount of the other: 3 packet boosters and 0
      // block boosters show a 3 with the packet icon. The clamp keeps the number to the single
      // digit the textures have, so 12 shows as 9.
      if (values.packetBoosters < 1 || values.blockBoosters < 1) {
        SetLabel(layer, "b07", label);
        std::snprintf(digit, sizeof digit, "suji1_%d",
                      std::clamp(values.packetBoosters + values.blockBoosters, 0, 9));
        GraphicUtility::SetMovieClipTexture(layer, "bonus1_001_usr", digit);
        GraphicUtility::SetMovieClipTexture(layer, "booster_usr",
                                            values.packetBoosters > 0 ? "icon_pc_bst_i_eab" : "icon_blc_bst_i_eab");
        return;
      }
      // Both kinds are present: 2 and 3 show as two separate digits, each limited to 9 by itself.
      SetLabel(layer, "b08", label);
      std::snprintf(digit, sizeof digit, "suji1_%d", std::clamp(values.packetBoosters, 0, 9));
      GraphicUtility::SetMovieClipTexture(layer, "pc1_001_usr", digit);
      std::snprintf(digit, sizeof digit, "suji1_%d", std::clamp(values.blockBoosters, 0, 9));
      GraphicUtility::SetMovieClipTexture(layer, "blc1_001_usr", digit);
      return;
    default:
      return;
  }
}
