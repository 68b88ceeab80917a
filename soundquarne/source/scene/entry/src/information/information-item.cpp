// One news item on the news movie: its title, its body in grey and its
// date on the top line, all cut to the window's clip, and the pictures
// its body's tags place, moved with the body.
#include <ctime>

#include "entry-information.h"
#include "tl2d-layer.h"
#include "tl2d-movie-clip.h"

namespace {

// Builds and draws the view of one news item. Create makes the movie and ties three texts to its
// placeholder clips, SetItem fills them and stores the clip rectangle, and Update refreshes them
// ahead of Draw. The item is held by pointer and not copied, so it has to stay in place until
// Release or the next SetItem. GetHeight measures the body, from which the frame works out how far
// it may scroll.
constexpr int32_t kNewsPriorityOffset = 42;
constexpr int32_t kLeftAligned = 0, kTitleAlignment = 4, kDateAlignment = 2;
constexpr int32_t kItemMargin = 160, kItemLeastHeight = 320;
constexpr float kWhiteText[4] = {1, 1, 1, 1};

const GraphicUtility::LayerDefinition kNewsLayers[] = {{kInformationPackage, "news", kNewsPriorityOffset, 0, true}};

// Leaves the text empty: its string, font set and clip come later, from SetItem.
void BindText(CULKazariFont *text, TL2D::CLayerBase *layer, const char *path, int32_t priority, int32_t alignment) {
  text->Setup(priority, "", 0, 0, kWhiteText, false, 0, 0, 0, 0);
  text->SetLayer(layer);
  text->SetPlaceholderPath(path);
  text->SetAlignment(alignment);
}

void ClipText(CULKazariFont *text, FontSetHandle *fontSet, const int32_t clip[4]) {
  text->SetFontSet(fontSet);
  text->clipOn = true;
  for (int32_t i = 0; i < 4; ++i) text->clip[i] = clip[i];
}

}  // namespace

// If the movie cannot be made, it returns false before the lines and texts are tied to it.
bool CRecentInformationComponent::Create(int32_t priority) {
  Release();
  CMenuComponentBase::Create(priority);
  if (!layers_.Create(kNewsLayers, 1, priority)) return false;
  TL2D::CLayer *news = layers_.GetLayer(0);
  topLine_.Create(news, "topline_usr", kInformationPackage, "topline", priority + 1, 0, 0);
  downLine_.Create(news, "downline_usr", kInformationPackage, "downline", priority + 1, 0, 0);
  news->SetChildVisible("new", false);
  BindText(&title_, news, "title_usr", priority + 2, kTitleAlignment);
  BindText(&body_, news, "text_usr", priority + 2, kLeftAligned);
  // The date hangs on the top line's own layer, not on the news movie, so topLine_ has to be
  // created before this.
  BindText(&date_, topLine_.GetLayer(), "day_usr", priority + 2, kDateAlignment);
  return true;
}

void CRecentInformationComponent::Release() {
  // With no item, Draw returns at once, so a released view draws nothing.
  item_ = nullptr;
  topLine_.Release();
  downLine_.Release();
  layers_.Release();
}

void CRecentInformationComponent::SetItem(FontSetHandle *fontSet, const RecentInformationItem &item,
                                          const int32_t clip[4]) {
  item_ = &item;
  for (int32_t i = 0; i < 4; ++i) clip_[i] = clip[i];
  // The news strings are passed as arguments and not as the format, so a percent sign in them is
  // printed as it stands.
  title_.SetText("%s%s", "[p:-1][sz:22][c:FFFFFF:FFFFFF:CCCCCC][ol:2][olc:4E4E4E][ds:2][dsc:FF43CA]", item.title);
  body_.SetText("%s%s", "[sz:22][c:787878]", item.text);
  // The item's first number is taken as seconds since the epoch and shown in local time. The year
  // counts from 1900 and the month from 0, so 120, 0 and 5 print as 2020, 01 and 05.
  const time_t seconds = static_cast<time_t>(item.firstNumber);
  struct tm local = {};
  localtime_r(&seconds, &local);
  // Year, month and day marks in code page 932.
  date_.SetText("%s%04d\x94N%02d\x8c\x8e%02d\x93\xfa", "[sz:22][c:F777]", local.tm_year + 1900, local.tm_mon + 1,
                local.tm_mday);
  for (CULKazariFont *text : {&title_, &body_, &date_}) ClipText(text, fontSet, clip_);
}

int32_t CRecentInformationComponent::GetHeight() {
  const RECT box = body_.MeasureText();
  // A text box 400 high gives 560; one 100 high gives 260, which is raised to 320.
  const int32_t height = static_cast<int32_t>(box.bottom - box.top) + kItemMargin;
  return height > kItemLeastHeight ? height : kItemLeastHeight;
}

void CRecentInformationComponent::Place(int32_t x, int32_t y) {
  if (TL2D::CLayer *news = layers_.GetLayer(0)) news->SetPosition(x, y);
}

void CRecentInformationComponent::SetVisible(bool visible) {
  CMenuComponentBase::SetVisible(visible);
  if (TL2D::CLayer *news = layers_.GetLayer(0)) news->SetVisible(visible);
  topLine_.SetVisible(visible, false);
  downLine_.SetVisible(visible, false);
}

bool CRecentInformationComponent::Update() {
  for (CULKazariFont *text : {&title_, &body_, &date_}) text->Refresh();
  return IsActive();
}

void CRecentInformationComponent::Draw() {
  if (!IsVisible() || item_ == nullptr) return;
  topLine_.Draw();
  downLine_.Draw();
  for (CULKazariFont *text : {&title_, &body_, &date_}) text->Draw();
  const int32_t dx = body_.GetX(), dy = body_.GetY();
  for (int32_t i = 0; i < item_->lineCount; ++i) {
    // The mask is written to a copy, so the list's own picture entry stays as it was parsed.
    InlineImageItem line = item_->lines[i];
    line.maskOn = true;
    for (int32_t k = 0; k < 4; ++k) line.mask[k] = clip_[k];
    // Picture places are relative to the body text, so its current position is the offset that
    // makes them scroll with it.
    DrawImageItemAt(line, dx, dy);
  }
}
