// The news window: the frame movie with its scroll bar, and the current
// item's view inside the frame's "news_usr" clip, eased toward where the
// knob moved it and cut to the clip less its head and foot.
#include <algorithm>

#include "entry-component.h"
#include "entry-information.h"
#include "tl2d-layer.h"
#include "tl2d-movie-clip.h"

namespace {

// Shows one news item at a time, with a view for each list item built in Create and the current
// one alone made visible by Update. Update first steps the state machine, then reads the frame
// movie's clips to place the bar, the clip rectangle and the current view, so the layout follows
// the movie as it animates. ScrollBy moves a target, and the position eases toward it in that same
// pass. The opening and closing states drive the movie by its labels, and the open state turns the
// scroll position into a bar frame. The list has to be filled before Create, which reads it.
constexpr int32_t kFramePriorityOffset = 8, kBarPriorityOffset = 7, kViewPriorityOffset = -5;
constexpr int32_t kClipHead = 120, kClipFoot = 50;
// One ScrollBy step moves the target by 60, and an update covers a sixth of the remaining gap, at
// most 80.
constexpr float kScrollStart = 0.1f, kScrollPerStep = 60, kEaseDivisor = 6, kEaseLimit = 80;

const GraphicUtility::LayerDefinition kFrameLayers[] = {
    {kInformationPackage, "info_all", kFramePriorityOffset, 0, false},
    {kInformationPackage, "bar", kBarPriorityOffset, 0, false},
};

}  // namespace

// The array has as many views as the list has places for items, so an index below the list's count
// is a valid view.
CRecentInformationFrame::CRecentInformationFrame() : views_(new CRecentInformationComponent[kInformationItemCount]) {
  states_.Init(this, &CRecentInformationFrame::StateIdle);
}

// Releasing first lets Create run again on a live window. With an empty list it returns false and
// leaves created_ unset, which makes Update and Draw leave the views alone.
bool CRecentInformationFrame::Create(int32_t priority) {
  Release();
  CMenuComponentBase::Create(priority);
  layers_.Create(kFrameLayers, 2, priority);
  states_.Init(this, &CRecentInformationFrame::StateIdle);
  current_ = 0;
  scrollTarget_ = scrollPos_ = kScrollStart;
  maxScroll_ = 0;
  if (list_.GetCount() == 0) return false;
  created_ = true;
  for (int32_t i = 0; i < list_.GetCount(); ++i) {
    const RecentInformationItem &item = list_.GetItem(i);
    for (int32_t line = 0; line < item.lineCount; ++line) PreloadImagePackage(item.lines[line].package);
    views_[i].Create(priority + kViewPriorityOffset);
    views_[i].SetItem(fontSet_, item, clipRect_);
    views_[i].SetVisible(false);
  }
  if (TL2D::CLayer *frame = layers_.GetLayer(0)) frame->SetChildVisible("news_usr/new", false);
  return true;
}

void CRecentInformationFrame::Release() {
  // Views are released up to the array's size, not the list's count, so a list changed since
  // Create leaves no view behind.
  if (created_)
    for (int32_t i = 0; i < kInformationItemCount; ++i) views_[i].Release();
  created_ = false;
  layers_.Release();
  states_.Init(this, &CRecentInformationFrame::StateIdle);
}

void CRecentInformationFrame::SetClipRect(int32_t x, int32_t y, int32_t width, int32_t height) {
  clipRect_[0] = x, clipRect_[1] = y, clipRect_[2] = width, clipRect_[3] = height;
}

// Does not wrap: on the last item, or with an empty list, it returns false and changes nothing.
// Otherwise the old view is hidden here and the next Update shows the new one, at its top without
// easing since both scroll values are reset.
bool CRecentInformationFrame::NextItem() {
  if (current_ + 1 >= list_.GetCount()) return false;
  views_[current_].SetVisible(false);
  ++current_;
  scrollTarget_ = scrollPos_ = kScrollStart;
  return true;
}

void CRecentInformationFrame::ScrollBy(int32_t delta) {
  // The lower bound is applied last, so a body that fits, with maxScroll_ at 0, stays at 0.1. From
  // 0.1 a delta of 2 asks for 120.1, which a maxScroll_ of 100 cuts to 100.
  scrollTarget_ = std::max(kScrollStart, std::min(maxScroll_, scrollTarget_ + kScrollPerStep * delta));
}

// The frame stands at the component's position; the bar and the view's
// clip and room follow the frame's "bar_usr" and "news_usr" clips.
void CRecentInformationFrame::FollowNewsClip() {
  TL2D::CLayer *frame = layers_.GetLayer(0);
  if (frame == nullptr) return;
  const int32_t ox = static_cast<int32_t>(GetX()), oy = static_cast<int32_t>(GetY());
  frame->SetPosition(ox, oy);
  float x = 0, y = 0;
  if (TL2D::CMovieClip *barClip = TL2D::CreateMovieClip(frame, "bar_usr"); barClip != nullptr && GetBarLayer()) {
    CardEntryComponent::PlaceLayerOnClip(GetBarLayer(), barClip);
    barClip->GetPosition(&x, &y);
    // Clip positions are relative to the frame, so the component's position is added to get the
    // bar's place on screen.
    GetBarLayer()->SetPosition(ox + static_cast<int32_t>(x), oy + static_cast<int32_t>(y));
  }
  TL2D::CMovieClip *news = TL2D::CreateMovieClip(frame, "news_usr");
  TL2D::Point corners[4];
  // Without the clip or its bounds the old rectangle, scroll limit and scroll position all stay as
  // they were until a later update finds them.
  if (news == nullptr || !news->GetBounds(corners)) return;
  const int32_t left = ox + static_cast<int32_t>(corners[0].x), top = oy + static_cast<int32_t>(corners[0].y);
  const int32_t right = ox + static_cast<int32_t>(corners[3].x), bottom = oy + static_cast<int32_t>(corners[3].y);
  // A clip from 100 to 700 gives a rectangle that starts at 220 and is 430 high: 700 - 50 - 220.
  SetClipRect(left, top + kClipHead, right - left, bottom - kClipFoot - (top + kClipHead));
  const float room = static_cast<float>(bottom - top);
  const float height = static_cast<float>(views_[current_].GetHeight());
  // Room is the whole clip, head and foot included. A view height of 900 in a room of 600 can
  // scroll by 300, and one of 320 gives 0, which means no scrolling.
  maxScroll_ = height - std::min(height, room);
  for (const char *hidden : {"news_usr/topline_usr", "news_usr/title_usr", "news_usr/text_usr", "news_usr/new"})
    frame->SetChildVisible(hidden, false);
  news->GetPosition(&x, &y);
  EaseScroll();
  CRecentInformationComponent &view = views_[current_];
  CardEntryComponent::PlaceLayerOnClip(view.GetNewsLayer(), news);
  // Subtracting the scroll moves the body up. The last bit is forced on, so y is odd (240 becomes
  // 241, 241 stays) and the view moves vertically in steps of two.
  view.Place(ox + static_cast<int32_t>(x), (oy + static_cast<int32_t>(y - scrollPos_)) | 1);
  view.Update();
  // Setting the item again hands the rectangle just computed to the view, whose texts and pictures
  // are cut to it.
  view.SetItem(fontSet_, list_.GetItem(current_), clipRect_);
}

void CRecentInformationFrame::EaseScroll() {
  // A gap of 60 moves the position by 10; a gap of 600 would move it by 100 and is held to 80. The
  // step is a part of the gap, so it does not run past the target.
  const float step = std::max(-kEaseLimit, std::min(kEaseLimit, (scrollTarget_ - scrollPos_) / kEaseDivisor));
  scrollPos_ += step;
}

bool CRecentInformationFrame::Update() {
  states_.Step();
  if (list_.GetCount() == 0 || !created_) return IsActive();
  FollowNewsClip();
  views_[current_].SetVisible(!IsClosed());
  return IsActive();
}

void CRecentInformationFrame::Draw() {
  if (!created_) return;
  // Opening and closing both switch the bar on during Update, so it is switched off again here
  // when the body has nothing to scroll.
  if (TL2D::CLayer *bar = layers_.GetLayer(1); bar != nullptr && maxScroll_ <= 0) bar->SetVisible(false);
  views_[current_].Draw();
}

void CRecentInformationFrame::StateOpening() {
  TL2D::CLayer *frame = layers_.GetLayer(0), *bar = layers_.GetLayer(1);
  if (states_.IsFirstFrame()) {
    layers_.RestartAll(true);
    if (bar != nullptr) {
      bar->SetVisible(true);
      bar->SetFrameLabel("loop", true, false);
    }
    // The position itself is not reset, so a body left scrolled eases back to its top while the
    // window opens.
    scrollTarget_ = kScrollStart;
    CardEntryComponent::PlayRootFrom(frame, "in");
  }
  if (CardEntryComponent::IsRootPastLabel(frame, "loop")) states_.SetNextState(&CRecentInformationFrame::StateOpen);
}

// The bar's frame stands between its "loop" and "bar end" as far as the
// body has moved.
void CRecentInformationFrame::StateOpen() {
  TL2D::CLayer *bar = layers_.GetLayer(1);
  if (bar == nullptr || maxScroll_ <= 0) return;
  const int32_t first = bar->GetLabelFrame("loop"), last = bar->GetLabelFrame("bar end");
  if (first < 0 || last < first) return;
  // The check above keeps maxScroll_ from being a zero divisor. At 150 of 300 the share is 0.5, so
  // labels at frames 10 and 110 put the bar on frame 60.
  const float share = std::max(0.0f, std::min(1.0f, scrollPos_ / maxScroll_));
  bar->SetFrame(first + static_cast<int32_t>(share * static_cast<float>(last - first)), false, false);
}

void CRecentInformationFrame::StateClosing() {
  TL2D::CLayer *frame = layers_.GetLayer(0);
  if (states_.IsFirstFrame()) {
    for (int32_t i = 0; i < layers_.GetCount(); ++i)
      if (TL2D::CLayer *layer = layers_.GetLayer(i)) layer->SetVisible(true);
    CardEntryComponent::PlayRootFrom(frame, "out");
  }
  if (!CardEntryComponent::IsRootPastLabel(frame, "out_end")) return;
  layers_.StopAll();
  states_.SetNextState(&CRecentInformationFrame::StateIdle);
}
