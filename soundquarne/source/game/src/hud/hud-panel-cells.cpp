// What a player's panel shows in its cell of the panels' render target:
// the panel movie with the player's marks, the rank and the score digits
// over it inside the cell, the location line, the title line and the
// appeal card's texts in the strips below the cells. The items are laid
// out first and then drawn in a draw group of their own, so the
// screen's pass never draws them and the target holds them until the
// panel changes. Where no movie is drawn the cell stays clear: the
// screen's quad shows nothing there. A location line wider than the panel
// scrolls in its quad over two copies of it.
#include <cstdio>
#include <cstdlib>

#include "gamehelper-skill-badges.h"
#include "gamehelper-skill.h"
#include "ixau-records.h"
#include "play-match-monitors.h"
#include "tl2d-engine.h"
#include "tl2d-layer.h"
#include "tl2d-render-hooks.h"
#include "tl2d-texture-prim.h"
#include "tl2d-texture.h"
#include "ui-fontset.h"

namespace {

// A group no screen layer uses: what is queued in it reaches only the
// target. The items stand in front of the panel movie (a lower priority
// is nearer).
enum { kPanelDrawGroup = 9, kPanelCellPriority = 1, kPanelCellImages = 16 };
// The texts' primitive: three quads a monitor, with room to spare.
enum { kPanelTextQuads = 17, kPanelTextsBelow = 2 };
enum { kCellRankX = 300, kCellRankY = 24 };
// The ones digit stands 340 right of the cell's corner and each higher place 32 further left, so
// an eighth digit is at 116 and a sign before eight digits at 84.
enum { kCellOnesX = 340, kCellDigitsY = 210, kCellDigitPitch = 32, kCellScoreDigits = 8, kCellLowDigits = 4 };
// The largest number eight digits can show. Scores and differences are held to it so that none
// outgrows its eight places.
constexpr int32_t kCellMaxScore = 99999999;
constexpr const char *kCellRankImages[4] = {"moni_01st", "moni_02nd", "moni_03rd", "moni_04th"};
constexpr D3DCOLOR kClearCell = 0;
// The screen's greys of a dimmed panel's upper and lower corners.
constexpr float kPanelDimmedTop = 0.3f, kPanelDimmedBottom = 0.5f;

// Places count from 0 at the ones. The low four take one set of digit images and the higher ones
// another: digit 7 gives "score_m07" at place 3 and "score_mb07" at place 4.
std::string CellDigitImage(int32_t place, int32_t digit) {
  char name[16];
  std::snprintf(name, sizeof name, place < kCellLowDigits ? "score_m%02d" : "score_mb%02d", digit);
  return name;
}

// Digits from the ones leftwards: `count` of them, or as many as the value
// needs (the ones always) when `count` is 0; where the next one would go.
int32_t AddCellDigits(std::vector<PanelCellItem> *items, int32_t left, int32_t top, int32_t value,
                  int32_t count) {
  int32_t place = 0;
  // The body runs before the test, so a value of 0 still gets its ones digit. From a left of 0,
  // the value 1234 with a count of 0 puts digits at 340, 308, 276 and 244 and returns 212; a count
  // of 8 fills the empty places with zeros. The value must not be negative, as its remainders
  // would be too.
  do {
    items->push_back({false, CellDigitImage(place, value % 10), left + kCellOnesX - kCellDigitPitch * place, top + kCellDigitsY});
    value /= 10;
    ++place;
  } while (count ? place < count : value > 0);
  return left + kCellOnesX - kCellDigitPitch * place;
}

// The corners run top left, top right, bottom left, bottom right. PanelBoxTexels uses the same
// order, ShowOnScreen shades corners 0 and 1 as the top, and QuadBox takes 0 and 3 as opposite
// corners, so they have to change together.
TL2D::QuadPosition PanelBoxPosition(float x, float y, float width, float height) {
  return TL2D::QuadPosition{
      {{x, y, 0}, {x + width, y, 0}, {x, y + height, 0}, {x + width, y + height, 0}}};
}

RECT BoxRect(const PanelBox &box) { return RECT{box.x, box.y, box.x + box.width, box.y + box.height}; }

// The title line and the appeal texts' boxes a cell clears before drawing.
std::vector<PanelBox> PanelStripBoxes(int32_t cell) {
  // Every appeal box is listed, even where the new panel has no text for it, so that no text of
  // the previous panel stays in the target.
  std::vector<PanelBox> boxes = {PanelTitleBox(cell)};
  for (int32_t i = 0; i < kPanelAppealTexts; ++i) boxes.push_back(PanelAppealTextBox(PanelAppealTextNumber(cell, i)));
  return boxes;
}

TL2D::QuadTexels PanelBoxTexels(const PanelBox &box) {
  int32_t right = box.x + box.width, bottom = box.y + box.height;
  return TL2D::QuadTexels{box.x, box.y, right, box.y, box.x, bottom, right, bottom};
}

}  // namespace

void RenderPanelSkillBadge(int32_t cell, const MatchPanelRecord &panel) {
  if (panel.skill < 0 || panel.skill >= GetSkillLevelCount() || GetSkillNameCount() <= 0) return;
  // An unknown name falls back to name 0, which exists because the check above has ruled out an
  // empty name table.
  int32_t name = panel.skillName >= 0 && panel.skillName < GetSkillNameCount() ? panel.skillName : 0;
  // FillPanelMarks asks for the badge of the same `cell & 3`, so both must number the badges
  // alike.
  SetSkillBadgeText(cell & 3, panel.skill, name, 1);
}

PanelBox PanelCellBox(int32_t cell) {
  cell &= 3;
  // The cells stand two to a row, so cell 3 starts at kCellWidth, kCellHeight. The box has the
  // panel's width, while the step between cells is kCellWidth.
  return PanelBox{PlayerPanelTarget::kCellWidth * (cell % 2), PlayerPanelTarget::kCellHeight * (cell / 2),
                  PlayerPanelTarget::kPanelWidth, PlayerPanelTarget::kCellHeight};
}

PanelBox PanelLocationBox(int32_t cell) {
  cell &= 3;
  return PanelBox{0, PlayerPanelTarget::kLocationTop + PlayerPanelTarget::kLocationHeight * cell,
                  PlayerPanelTarget::kPanelWidth, PlayerPanelTarget::kLocationHeight};
}

int32_t NextPanelLineOffset(int32_t offset, int32_t textWidth, int32_t boxWidth) {
  if (textWidth <= boxWidth) return 0;
  // The offset runs from 0 to textWidth + kPanelLineGap - 1 and starts again. One step further,
  // the second copy would stand just where the first began, so the jump back to 0 doesn't show.
  return (offset + 1) % (textWidth + kPanelLineGap);
}

std::vector<PanelCellItem> LayoutPanelCell(int32_t cell, const MatchPanelRecord &panel) {
  std::vector<PanelCellItem> items;
  if (!panel.present) return items;
  PanelBox box = PanelCellBox(cell), line = PanelLocationBox(cell);
  items.push_back({true, panel.location, line.x, line.y});
  // A rank outside 1 to 4 has no picture. A rank of 0 or less also leaves out the number below.
  if (panel.rank >= 1 && panel.rank <= 4) items.push_back({false, kCellRankImages[panel.rank - 1], box.x + kCellRankX, box.y + kCellRankY});
  if (!panel.own && panel.rank > 0) {
    // Another player's panel shows the score itself, padded to eight digits: 54321 becomes
    // 00054321, and a negative score shows as zeros.
    int32_t score = panel.score < 0 ? 0 : panel.score > kCellMaxScore ? kCellMaxScore : panel.score;
    AddCellDigits(&items, box.x, box.y, score, kCellScoreDigits);
  } else if (panel.own && panel.rank > 0) {
    // The range is tested before std::abs is reached, because the absolute value of the lowest
    // int32_t doesn't fit the type.
    int32_t size = panel.difference < -kCellMaxScore || panel.difference > kCellMaxScore ? kCellMaxScore : std::abs(panel.difference);
    // Only the digits needed are laid out, and the sign takes the next place to the left. For
    // -1250 the digits start at 340, 308, 276 and 244 from the cell's edge and the minus at 212. A
    // difference of 0 gets a plus.
    int32_t signX = AddCellDigits(&items, box.x, box.y, size, 0);
    items.push_back({false, panel.difference < 0 ? "moji_minus" : "moji_plus", signX, box.y + kCellDigitsY});
  }
  return items;
}

// Only queues the item, as text in the font set or as a quad in the image primitive. Nothing
// reaches the target before RenderCell draws the group.
void PlayerPanelTarget::DrawItem(const PanelCellItem &item) {
  static const float kWhite[4] = {1, 1, 1, 1}, kNone[4] = {0, 0, 0, 0};
  if (item.text) {
    DrawFontSetText(&fonts_, (float)item.x, (float)item.y, kPanelCellPriority, item.content.c_str(), nullptr, 1.0f,
                    1.0f, kWhite, kNone, 0.0f, kAnchorStart, kAnchorStart);
    return;
  }
  ixau_image_info image = {};
  // An image whose name isn't found is left out, and the rest of the cell is still drawn.
  if (!cellImages_ || ixau_image_get(&image, item.content.c_str()) < 0) return;
  TL2D::QuadPosition position = PanelBoxPosition((float)item.x, (float)item.y, (float)image.width, (float)image.height);
  cellImages_->AddImageRecord(image, TL2D::kQuadLinear, &position, nullptr);
}

void PlayerPanelTarget::DrawText(const PanelTextItem &text) {
  static const float kWhite[4] = {1, 1, 1, 1}, kNone[4] = {0, 0, 0, 0};
  // Only the width is squeezed, the height stays: a text 300 wide in a box of 200 is drawn at two
  // thirds of its width.
  float squeeze = PanelTextSqueeze(MeasuredWidth(text.markup), text.box.width);
  float x = (float)text.box.x, y = (float)text.box.y;
  int32_t anchor = kAnchorStart;
  if (text.centred) {
    x += (float)text.box.width / 2;
    y += (float)text.box.height / 2;
    anchor = kAnchorMiddle;
  }
  DrawFontSetText(&fonts_, x, y, kPanelCellPriority, text.markup.c_str(), nullptr, squeeze, 1.0f, kWhite, kNone,
                  0.0f, anchor, anchor);
}

int32_t PlayerPanelTarget::MeasuredWidth(const std::string &markup) {
  RECT measured = {};
  MeasureFontSetText(&fonts_, markup.c_str(), &measured);
  // A text with nothing laid out measures an inverted box.
  int64_t width = (int64_t)measured.right - measured.left;
  // A width of kWidth or more also counts as 0. The callers then take the text as fitting, so it
  // is neither squeezed nor scrolled.
  return width > 0 && width < kWidth ? (int32_t)width : 0;
}

void PlayerPanelTarget::RefreshBadge(int32_t cell) {
  const MatchPanelRecord &panel = panels_[cell];
  // The badge picture outlasts a single draw of the cell, so it is made again only when the skill
  // or its name differs from what was last drawn.
  if (!panel.present || (badges_[cell][0] == panel.skill && badges_[cell][1] == panel.skillName)) return;
  RenderPanelSkillBadge(cell, panel);
  badges_[cell][0] = panel.skill;
  badges_[cell][1] = panel.skillName;
}

void PlayerPanelTarget::DrawLine(int32_t cell, const PanelCellItem &line) {
  DrawItem(line);
  // ScrollLine reads this width on later frames to decide whether the line moves and where it
  // wraps.
  lineWidths_[cell] = MeasuredWidth(line.content);
  // The second copy makes the wrap seamless; the strip holds two copies
  // of the longest location.
  if (lineWidths_[cell] > kPanelWidth)
    DrawItem({true, line.content, line.x + lineWidths_[cell] + kPanelLineGap, line.y});
}

void PlayerPanelTarget::RenderCell(int32_t cell) {
  IDirect3DDevice9 *device = TL2D::GetTextureDevice();
  if (!device) return;
  const MatchPanelRecord &panel = panels_[cell];
  PanelBox box = PanelCellBox(cell), line = PanelLocationBox(cell);
  // The location strip is cleared over the target's whole width, not just the panel's, because a
  // scrolling line has its second copy beyond the panel.
  std::vector<RECT> rects = {{box.x, box.y, box.x + kCellWidth, box.y + kCellHeight},
                             {line.x, line.y, line.x + kWidth, line.y + line.height}};
  for (const PanelBox &strip : PanelStripBoxes(cell)) rects.push_back(BoxRect(strip));
  // The badge is drawn into its own picture first, not inside the
  // target's pass.
  RefreshBadge(cell);
  TL2D::RenderTargetBegin(&rt_);
  // Each clear is limited to this cell's own rectangles, since the target still holds the other
  // cells, which may not be redrawn now.
  for (const RECT &rect : rects) device->Clear(1, &rect, D3DCLEAR_TARGET, kClearCell, 1.0f, 0);
  TL2D::CLayer *movie = panel.present ? CreatePanelMovie(cell, panel, kPanelDrawGroup) : nullptr;
  // This must come before the marks are created: it hides the card clip when there is no card
  // picture, and a hidden clip gets no floor layer over it.
  PutPanelCard(movie, cards_[cell]);
  PanelMarkLayers marks;
  marks.Create(movie, panel, kPanelDrawGroup);
  TL2D::CMovieClip gauge;
  // The gauge's box is read now because the movie is destroyed at the end of this draw. Without a
  // game panel or the clip, the previous box stays.
  if (movie && panel.game && gauge.Init(movie->GetLayerId(), "gauge_usr"))
    gaugeBoxes_[cell] = PanelBox{gauge.GetPositionX(), gauge.GetPositionY(), gauge.GetWidth(), gauge.GetHeight()};
  // Each redraw starts the scroll from the beginning. A width of 0 also keeps the line still if no
  // location is drawn.
  lineWidths_[cell] = lineOffsets_[cell] = 0;
  // ScrollLine moves the texels only when the offset changes, so the quad has to be set back to
  // the start of the strip here.
  if (texts_ && lineQuads_[cell][0] >= 0) texts_->SetUV(lineQuads_[cell][0], PanelBoxTexels(line));
  for (const PanelCellItem &item : LayoutPanelCell(cell, panel)) {
    if (item.text && item.content == panel.location)
      DrawLine(cell, item);
    else
      DrawItem(item);
  }
  for (const PanelTextItem &text : LayoutPanelTexts(cell, panel)) DrawText(text);
  TL2D::BeginRenderHookPass(kPanelDrawGroup);
  // Draws what was queued under this group: the movie, its marks, the images and the texts. The
  // layers have to live until this is done.
  TL2D::DrawGroup(kPanelDrawGroup);
  TL2D::EndRenderHookPass();
  TL2D::RenderTargetEnd(&rt_);
  marks.Destroy();
  if (movie) movie->Destroy();
  // Images not drawn (a full primitive) must not reach the next cell.
  if (cellImages_) cellImages_->ReleaseAllQuads();
}

bool PlayerPanelTarget::CreateCellDrawing(int32_t screenPriority) {
  CreateFontSet(&fonts_, kFontSetMaxTexts, 1024, 512);
  SetFontFace(&fonts_, 0, "DFPMaruGothic-SB", 128);
  SetFontFace(&fonts_, 8, "DFPYuanW9-GB", 134);
  // The font set, the image primitive and the panel layers must all carry this one group, or part
  // of the cell would miss the target's pass.
  SetFontSetRenderGroup(&fonts_, kPanelDrawGroup);
  cellImages_ = new TL2D::CTexturePrim;
  cellImages_->Create(kPanelCellPriority, kPanelCellImages);
  cellImages_->SetSubPriority(kPanelDrawGroup);
  screen_ = new TL2D::CTexturePrim;
  screen_->Create(screenPriority, kMatchMonitors);
  texts_ = new TL2D::CTexturePrim;
  texts_->Create(screenPriority - kPanelTextsBelow, kPanelTextQuads);
  IDirect3DTexture9 *texture = texture_->GetTexture();
  // The quads are added once and stay hidden until ShowOnScreen or ShowMessage gives them a place,
  // so no position is passed below.
  constexpr uint32_t kKept = TL2D::kQuadKeep | TL2D::kQuadHidden;
  for (int32_t cell = 0; cell < kMatchMonitors; ++cell) {
    TL2D::QuadTexels panel = PanelBoxTexels(PanelCellBox(cell)), location = PanelBoxTexels(PanelLocationBox(cell));
    TL2D::QuadTexels title = PanelBoxTexels(PanelTitleBox(cell));
    TL2D::QuadTexels text = PanelBoxTexels(PanelAppealTextBox(PanelAppealTextNumber(cell, 0)));
    panelQuads_[cell] = screen_->AddQuad(texture, kKept, nullptr, nullptr, &panel);
    lineQuads_[cell][0] = texts_->AddQuad(texture, kKept, nullptr, nullptr, &location);
    lineQuads_[cell][1] = texts_->AddQuad(texture, kKept, nullptr, nullptr, &title);
    messageQuads_[cell] = texts_->AddQuad(texture, kKept, nullptr, nullptr, &text);
  }
  // Cells are added in order and the message quad comes last in its primitive, so the last cell's
  // quads stand for the rest.
  return panelQuads_[kMatchMonitors - 1] >= 0 && messageQuads_[kMatchMonitors - 1] >= 0;
}

// Also runs before anything has been created, when Create first calls Release; deleting a null
// primitive does nothing.
void PlayerPanelTarget::ReleaseCellDrawing() {
  delete screen_;
  screen_ = nullptr;
  delete texts_;
  texts_ = nullptr;
  for (int32_t cell = 0; cell < kMatchMonitors; ++cell) {
    panelQuads_[cell] = messageQuads_[cell] = lineQuads_[cell][0] = lineQuads_[cell][1] = -1;
    onScreen_[cell] = messageShown_[cell] = false;
    lineWidths_[cell] = lineOffsets_[cell] = 0;
    // Forgetting the drawn badges makes the next RefreshBadge draw them again.
    badges_[cell][0] = badges_[cell][1] = -1;
  }
  delete cellImages_;
  cellImages_ = nullptr;
  ReleaseFontSet(&fonts_);
}

void PlayerPanelTarget::ShowOnScreen(int32_t cell, const PanelBox &box, float alpha) {
  if (!screen_ || cell < 0 || cell >= kMatchMonitors) return;
  float scale = (float)box.width / (float)kPanelWidth;
  // Only the box's place and width count. The height follows from the width, so a box half as wide
  // as the panel shows cell and lines at half height.
  float height = (float)kCellHeight * scale, lineHeight = (float)kLocationHeight * scale;
  bool dimmed = panels_[cell].dimmed;
  TL2D::QuadColors colours;
  for (int32_t corner = 0; corner < 4; ++corner) {
    // A dimmed panel is darker at its top corners than at its bottom ones, with the shades blended
    // between them.
    float grey = !dimmed ? 1.0f : corner < 2 ? kPanelDimmedTop : kPanelDimmedBottom;
    colours.colors[corner] = TL2D::PrimitiveColor{grey, grey, grey, alpha};
  }
  screen_->SetPosition(panelQuads_[cell], PanelBoxPosition((float)box.x, (float)box.y, (float)box.width, height));
  screen_->SetColors(panelQuads_[cell], colours);
  screen_->SetQuadVisible(panelQuads_[cell], true);
  // The location stands directly below the cell and the title one line height further down.
  for (int32_t line = 0; line < 2; ++line) {
    int32_t quad = lineQuads_[cell][line];
    if (quad < 0) continue;
    float top = (float)box.y + height + lineHeight * (float)line;
    texts_->SetPosition(quad, PanelBoxPosition((float)box.x, top, (float)box.width, lineHeight));
    texts_->SetQuadVisible(quad, true);
  }
  onScreen_[cell] = true;
  // The line moves one texel for each call, so the scroll's speed follows how often the panel is
  // shown.
  ScrollLine(cell);
}

void PlayerPanelTarget::ScrollLine(int32_t cell) {
  int32_t offset = NextPanelLineOffset(lineOffsets_[cell], lineWidths_[cell], kPanelWidth);
  // A line that fits stays at offset 0 and leaves here without touching its quad.
  if (offset == lineOffsets_[cell] || lineQuads_[cell][0] < 0) return;
  lineOffsets_[cell] = offset;
  PanelBox line = PanelLocationBox(cell);
  line.x += offset;
  texts_->SetUV(lineQuads_[cell][0], PanelBoxTexels(line));
}

// The scroll offset and the drawn cell are kept, so showing the panel again goes on where it
// stopped. A message is not hidden with it.
void PlayerPanelTarget::HideOnScreen(int32_t cell) {
  if (!screen_ || cell < 0 || cell >= kMatchMonitors) return;
  screen_->SetQuadVisible(panelQuads_[cell], false);
  for (int32_t quad : lineQuads_[cell])
    if (quad >= 0) texts_->SetQuadVisible(quad, false);
  onScreen_[cell] = false;
}

// The lines come back only when the cell drawing is created anew. Until then the -1 makes the
// other methods skip them.
void PlayerPanelTarget::ReleaseLines(int32_t cell) {
  if (!texts_ || cell < 0 || cell >= kMatchMonitors) return;
  for (int32_t &quad : lineQuads_[cell]) {
    if (quad >= 0) texts_->ReleaseQuad(quad);
    quad = -1;
  }
}

PanelBox PlayerPanelTarget::QuadBox(int32_t quad) const {
  const TL2D::TextureQuad *shown = texts_ && quad >= 0 ? texts_->GetQuad(quad) : nullptr;
  // A hidden or released quad gives an empty box, so callers never get the place it last had.
  if (!shown || (shown->flags & TL2D::kQuadHidden)) return PanelBox{0, 0, 0, 0};
  const TL2D::QuadVertex &first = shown->vertices[0], &last = shown->vertices[3];
  return PanelBox{(int32_t)first.x, (int32_t)first.y, (int32_t)(last.x - first.x), (int32_t)(last.y - first.y)};
}

void PlayerPanelTarget::ShowMessage(int32_t cell, int32_t text, const PanelBox &box, const TL2D::Color &colour) {
  if (!texts_ || cell < 0 || cell >= kMatchMonitors) return;
  int32_t quad = messageQuads_[cell];
  // One quad serves all the cell's messages by moving its texels. For cell 1, text 5 is number 1 +
  // 8 + 4 = 13; text 9 wraps round to the same number as text 1.
  texts_->SetUV(quad, PanelBoxTexels(PanelAppealTextBox(PanelAppealTextNumber(cell, text))));
  texts_->SetPosition(quad, PanelBoxPosition((float)box.x, (float)box.y, (float)box.width, (float)box.height));
  TL2D::QuadColors colours;
  for (TL2D::PrimitiveColor &corner : colours.colors) corner = TL2D::PrimitiveColor{colour.red, colour.green, colour.blue, colour.alpha};
  texts_->SetColors(quad, colours);
  texts_->SetQuadVisible(quad, true);
  messageShown_[cell] = true;
}

void PlayerPanelTarget::HideMessage(int32_t cell) {
  if (!texts_ || cell < 0 || cell >= kMatchMonitors) return;
  texts_->SetQuadVisible(messageQuads_[cell], false);
  messageShown_[cell] = false;
}
