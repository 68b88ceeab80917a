// What the list draws: its ten layers (the two cursor cards, the scroll
// bar and the line layers), the fifteen music cells and folder plates
// recycled through the slots, the option icons on the cursor cards, and
// the position label beside the scroll bar's knob with its box.
#include <algorithm>
#include <cmath>

#include "gamehelper-player.h"
#include "list/folder-display-name.h"
#include "musicselect-list.h"
#include "tl2d-package-table.h"
#include "ui-default-font-set.h"

namespace {

// Builds the list's drawables for one setup and then moves them over the entries frame by frame.
// Setup runs CreateGraphics and ReleaseGraphics undoes it; in between, Update calls LayOutFrame,
// which steps both scrollers and then places the slots and the cursor card from the new positions.
// A slot owns a music panel and a folder plate at the same place, both fed from GetSlotParameter,
// so neither belongs to a fixed entry. The opening and closing states fill, close and poll the
// slots through the helpers here.
constexpr int32_t kCardLayer = 0, kCardExeLayer = 1, kBarLayer = 2, kFirstLineLayer = 3, kLayerCount = 10;
constexpr int32_t kBarStart = 30, kBarSpan = 269;
constexpr int32_t kLabelPriority = 64, kBoxPriority = 65, kBoxCapacity = 16;
constexpr char kLabelPrefix[] = "[ds:1][dsc:66666666:CC666666]";
const TL2D::IntRect kCellRect = {0, 520, 1080, 1400};
const TL2D::IntRect kLineRect = {0, 502, 1080, 1418};
const float kLabelColour[4] = {1, 1, 1, 1};
const TL2D::PrimitiveColor kBoxDark = {0, 0, 0, 0.8f}, kBoxLight = {0, 0, 0, 0.4f};

// The order is the layer index: the two cards, the bar, then the line layers from kFirstLineLayer
// on. Moving a row breaks the constants above and the literal indices used by the state functions.
const GraphicUtility::LayerDefinition kListLayers[kLayerCount] = {
    {kMusicSelectPackage, "select_card", 69, 1, false},   {kMusicSelectPackage, "select_card_exe", 69, 1, false},
    {kMusicSelectPackage, "ms_bar", 70, 1, false},        {kMusicSelectPackage, "ms_line", 72, 1, false},
    {kMusicSelectPackage, "ms_line", 72, 1, false},       {kMusicSelectPackage, "ms_line", 72, 1, false},
    {kMusicSelectPackage, "ms_line", 72, 1, false},       {kMusicSelectPackage, "ms_line", 72, 1, false},
    {kMusicSelectPackage, "ms_line", 72, 1, false},       {kMusicSelectPackage, "ms_line", 70, 1, false}};

const char *const kOptionIcons[3] = {"op_random", "op_mirror", "gtsuma"};

int32_t notes_option() {
  const PlayerSettingData *settings = GetPlayerSettingRecord();
  // Without a player record the option counts as 0, which hides the icons.
  return settings ? settings->notes_option : 0;
}

}  // namespace

void CMusicList::CreateGraphics() {
  // Without the package no layers and no label box are made. The panels and plates are still set
  // up, so the slot code can use them without a null check.
  bool drawn = FindLoadedGraphicPackage(kMusicSelectPackage) != nullptr;
  if (drawn) layers_.Create(kListLayers, kLayerCount, 0);
  layers_.StopAll();
  for (int32_t i = 0; i < kLayerCount; ++i)
    if (TL2D::CLayer *layer = layers_.GetLayer(i)) {
      layer->SetRect(i < kFirstLineLayer ? &kCellRect : &kLineRect);
      layer->SetVisible(false);
    }
  if (TL2D::CLayer *card = layers_.GetLayer(kCardLayer)) card->GetRootClip()->SetPosition(18, 40);
  if (TL2D::CLayer *card = layers_.GetLayer(kCardExeLayer)) card->GetRootClip()->SetPosition(22, 40);
  listAlpha_ = 1.0f;
  for (int32_t card = 0; card < 2; ++card)
    for (int32_t i = 0; i < 3; ++i)
      optionIcons_[card * 3 + i].Setup(layers_.GetLayer(card), kOptionIcons[i], nullptr, -1, false, true, false);
  ShowOptionIcons();
  for (int32_t s = 0; s < kSlotCount; ++s) {
    panels_[s].Setup();
    panels_[s].SetRect(kCellRect);
    folderPanels_[s] = std::make_unique<CGenreFolderPanel>();
    folderPanels_[s]->SetClipRect(kCellRect.x, kCellRect.y, kCellRect.width, kCellRect.height);
  }
  if (drawn) {
    labelBox_ = std::make_unique<TL2D::CBoxFillPrim>();
    labelBox_->Create(kBoxPriority, kBoxCapacity);
  }
  barText_.SetupWithFontSet(drawn ? GetDefaultFontSet() : nullptr, kLabelPriority, "", 0, 0, kLabelColour, false, 0, 0, 0, 0);
}

void CMusicList::ReleaseGraphics() {
  for (CMusicPanel &panel : panels_) panel.Release();
  for (auto &plate : folderPanels_) plate.reset();
  for (CULControl &icon : optionIcons_) icon.Release();
  labelBox_.reset();
  barLabel_.clear();
  // The layers go last because the option icons were set up on the card layers.
  layers_.Release();
}

void CMusicList::ShowOptionIcons() {
  int32_t option = notes_option();
  for (int32_t card = 0; card < 2; ++card) {
    // Option 1 shows the first icon, 2 the second and 3 both; the third stays hidden.
    optionIcons_[card * 3 + 0].SetVisible(option == 1 || option == 3);
    optionIcons_[card * 3 + 1].SetVisible(option == 2 || option == 3);
    optionIcons_[card * 3 + 2].SetVisible(false);
  }
}

void CMusicList::SetMixComposition(const std::vector<int32_t> &music_ids) { composition_ = music_ids; }

void CMusicList::SetListAlpha(float alpha) {
  // The cursor cards are left out of the loop below. They take listAlpha_ through
  // GetCursorPlacement, which multiplies it with their own row-crossing fade.
  listAlpha_ = alpha;
  for (int32_t i = kBarLayer; i < kLayerCount; ++i)
    if (TL2D::CLayer *layer = layers_.GetLayer(i)) layer->SetMultiplyColor(alpha, 1, 1, 1);
}

// The layout runs while the list shows, and not in the frame that has
// just asked to end idle or to open anew.
bool CMusicList::IsLayoutRunning() const {
  // Update asks this after the state has stepped, so a request made in this frame counts. Laying
  // out in the frame where StateFuncClose hides the cursor card would make LayOutCursorFrame start
  // it again.
  if (IsIdle()) return false;
  auto next = state_.GetNextState();
  return next != &CMusicList::StateFuncIdle && next != &CMusicList::StateFuncOpen;
}

void CMusicList::LayOutFrame() {
  // The scrollers move first, since slot and cursor placement both read their positions.
  cursorScroller_.Step();
  rowScroller_.Step();
  TL2D::CLayer *bar = layers_.GetLayer(kBarLayer);
  if (bar && bar->IsVisible() && bar->GetCurrentFrame() >= kBarStart) {
    // Below kBarStart the bar is left to its own playback. From there on its frame goes halfway to
    // the cursor's fraction each time: at frame 30 with fraction 0.5 it becomes 97, then 130.
    float shown = static_cast<float>(bar->GetCurrentFrame() - kBarStart) / kBarSpan;
    int32_t frame = static_cast<int32_t>((shown + cursorScroller_.GetFraction()) * 0.5f * kBarSpan + kBarStart);
    bar->SetFrame(frame, false, false);
  }
  for (int32_t i = kFirstLineLayer; i < kLayerCount; ++i)
    if (TL2D::CLayer *layer = layers_.GetLayer(i)) layer->SetVisible(false);
  LayOutSlots();
  LayOutCursorFrame();
  ShowOptionIcons();
}

void CMusicList::LayOutSlots() {
  for (int32_t s = 0; s < kSlotCount; ++s) {
    PanelParameter entry = GetSlotParameter(s);
    CMusicPanel &panel = panels_[s];
    uint8_t marked = std::find(composition_.begin(), composition_.end(), entry.selection.music_id) !=
                     composition_.end();
    uint8_t mix_input = IsMixIdInputCell(folderId_, entry.selection);
    // Compared before the setters below, which would make the marks equal and lose the change.
    // SetSelection is forced when only a mark differs, as the selection itself may be the same.
    bool force = marked != panel.IsMarked() || mix_input != panel.IsMixIdInput();
    panel.SetMarked(marked);
    panel.SetMixIdInput(mix_input);
    panel.SetSelection(entry.selection, force);
    CGenreFolderPanel &plate = *folderPanels_[s];
    plate.SetFolder(entry.folder, GetFolderCount(entry.folder), false);
    bool header = entry.folder.type == kFolderGroupHeader;
    // A group header shows as selected while the groups are expanded, other folders while they lie
    // on the open path.
    plate.SetSelectMode(header ? groupsExpanded_ : IsOnOpenPath(entry.folder));
    Placement at = GetSlotPlacement(s);
    panel.SetPosition(at.x, at.y);
    panel.SetAlpha(at.alpha);
    plate.SetPosition(at.x, at.y);
    plate.SetAlpha(at.alpha);
  }
}

void CMusicList::LayOutCursorFrame() {
  int32_t chosen = IsGaugeOption1() ? kCardExeLayer : kCardLayer;
  TL2D::CLayer *card = layers_.GetLayer(chosen);
  TL2D::CLayer *other = layers_.GetLayer(chosen == kCardLayer ? kCardExeLayer : kCardLayer);
  if (!card) return;
  Placement at = GetCursorPlacement();
  card->SetPosition(at.x, at.y);
  card->SetMultiplyColor(at.alpha, 1, 1, 1);
  // The card starts only while hidden, so its "in" animation is not restarted every frame. When
  // the gauge option changes, the newly chosen card is the hidden one: it starts and the other
  // stops.
  if (cursor_ >= 0 && !card->IsVisible()) {
    card->SetFrameLabel("in", false, true);
    card->Play(true);
    if (other) other->Stop(false);
  }
}

void CMusicList::FillWaveDiagonal(int32_t diagonal) {
  for (int32_t s = 0; s < kSlotCount; ++s) {
    // A slot's diagonal is its row plus its column, so diagonal 2 fills slots 2, 4 and 6. The last
    // slot, row 4 and column 2, lies on diagonal 6.
    if (s / kColumns + s % kColumns != diagonal) continue;
    PanelParameter entry = GetSlotParameter(s);
    panels_[s].SetMixIdInput(IsMixIdInputCell(folderId_, entry.selection));
    panels_[s].Open(entry.selection);
    folderPanels_[s]->Open(entry.folder);
  }
}

void CMusicList::FillUnopenedSlots() {
  for (int32_t s = 0; s < kSlotCount; ++s) {
    // Run after the last diagonal: whatever is still closed or idle got nothing to show and is
    // given the empty entry.
    if (panels_[s].IsClosed()) panels_[s].SetSelection(MakeEmptySelection(), false);
    if (folderPanels_[s]->IsIdle()) folderPanels_[s]->SetFolder(GetEmptyFolder(), -1, false);
  }
}

// A slot counts as settled once either its panel or its plate is idle, while AreSlotsClosed below
// demands both.
bool CMusicList::AreSlotsIdle() const {
  for (int32_t s = 0; s < kSlotCount; ++s)
    if (!panels_[s].IsIdle() && !folderPanels_[s]->IsIdle()) return false;
  return true;
}

bool CMusicList::AreSlotsClosed() const {
  for (int32_t s = 0; s < kSlotCount; ++s)
    if (!panels_[s].IsClosed() || !folderPanels_[s]->IsIdle()) return false;
  return true;
}

void CMusicList::ClosePanels() {
  for (int32_t s = 0; s < kSlotCount; ++s) {
    panels_[s].Close();
    folderPanels_[s]->Close();
  }
}

void CMusicList::Draw() {
  for (CMusicPanel &panel : panels_) panel.Draw();
  for (auto &plate : folderPanels_)
    if (plate) plate->Draw();
  DrawBarLabel();
}

// Beside the knob: the folder's name or the chart's group label.
void CMusicList::DrawBarLabel() {
  barLabel_.clear();
  // The box exists only when the package was loaded, so it also decides whether there is a label
  // at all.
  if (!labelBox_) return;
  labelBox_->Clear();
  bool closing = state_.IsState(&CMusicList::StateFuncClose);
  if (cursor_ < 0 || sortIndex_ < 0 || closing || IsIdle()) {
    // The cleared box is still updated, so the last label's box does not linger while nothing is
    // shown.
    labelBox_->Update();
    return;
  }
  if (current_.kind == MusicSelect::kPanelFolder)
    barLabel_ = FolderDisplayName(current_.folder.name);
  else
    barLabel_ = GetSortGroupLabel(current_.selection.music_id, current_.selection.difficulty, sortIndex_, false);
  // The name goes in as an argument, so a percent sign in it is not read as a format.
  barText_.SetText("%s%s", kLabelPrefix, barLabel_.c_str());
  RECT box = barText_.MeasureText();
  int32_t w = static_cast<int32_t>(box.right - box.left) + 4;
  // Wide labels move 18 right and 18 up. With box.left 0 the right edge, x + w, is 1052 for narrow
  // labels and 1070 for wide ones; a width of 60 gives w 64 and x 1006.
  int32_t k = w > 45 ? 18 : 0;
  TL2D::CLayer *bar = layers_.GetLayer(kBarLayer);
  float a = bar ? static_cast<float>(bar->GetCurrentFrame() - kBarStart) / kBarSpan : 0.0f;
  int32_t x = static_cast<int32_t>(box.left) + 1050 - w + k + 2;
  // The label follows the bar's frame over 768 pixels: halfway along, with box.top 0 and a narrow
  // label, y is 630 + 384 + 1 = 1015.
  int32_t y = static_cast<int32_t>(box.top) + 630 + static_cast<int32_t>(std::trunc(768 * a)) - k + 1;
  int32_t height = static_cast<int32_t>(box.bottom - box.top) + 5;
  labelBox_->AddBox(x, y, w, height, kBoxDark, kBoxLight, kBoxLight, kBoxDark);
  labelBox_->Update();
  barText_.SetPosition(x, y);
  barText_.Draw();
}
