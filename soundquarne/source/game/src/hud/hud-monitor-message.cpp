// A matching monitor's message frame: each message shown plays it from
// its start with the message's card text over its inner place, and a
// message gone sends it out.
#include "hud/hud-monitor-places.h"
#include "play-match-monitors.h"
#include "tl2d-graphic-utility.h"
#include "tl2d-layer.h"
#include "tl2d-movie-clip.h"

namespace {

using namespace monitor_places;

// The frame stands this far above the own monitor's end layout clip; the
// side monitors' end frames on their row of the top frame.
enum { kOwnMessageRise = 80, kEndMessageY = 300 };
constexpr int32_t kEndMessageX[3] = {200, 530, 860};

}  // namespace

void MatchingMonitor::CreateMessageFrame(int32_t priority) {
  messagePriority_ = priority;
  MakeMessageFrame("message_frame");
}

void MatchingMonitor::MakeMessageFrame(const char *movie) {
  ReleaseMessageFrame();
  if (!GraphicUtility::CreateLayerByPackageId(&messageFrame_, kMonitorPackage, movie, messagePriority_,
                                              GraphicUtility::kLayerStoppedFlag | GraphicUtility::kLayerCentredFlag,
                                              false))
    ReleaseMessageFrame();
  openingsSeen_ = message_ ? message_->Openings() : 0;
}

void MatchingMonitor::ReleaseMessageFrame() {
  if (messageFrame_) messageFrame_->Destroy();
  messageFrame_ = nullptr;
  messageClosing_ = false;
}

void MatchingMonitor::PlaceMessageFrame() {
  TL2D::CMovieClip place;
  if (!IsOwn() && state_ == 2 && ownLayer_ && place.Init(ownLayer_->GetLayerId(), "moni01_mes_usr"))
    messageFrame_->SetPosition(place.GetPositionX(), place.GetPositionY());
  else if (IsOwn() && state_ == kEndLayout && parent_ && place.Init(parent_->GetLayerId(), "moni_side_mes_usr"))
    messageFrame_->SetPosition(place.GetPositionX(), place.GetPositionY() - kOwnMessageRise);
  else if (!IsOwn() && state_ == kEndLayout)
    messageFrame_->SetPosition(kEndMessageX[index_], kEndMessageY);
}

void MatchingMonitor::StepMessageFrame(PlayerPanelTarget *panels) {
  if (!messageFrame_ || !message_) return;
  PlaceMessageFrame();
  if (message_->Openings() != openingsSeen_) {
    openingsSeen_ = message_->Openings();
    // The message's text is the card's text of its number in its row.
    messageText_ = message_->Shown() + 4 * (message_->Row() & 1);
    messageFrame_->SetFrame(0, true, true);
    messageFrame_->Play(true);
    GraphicUtility::SetMovieClipVisible(messageFrame_, "message_naka_usr", false);
    messageClosing_ = false;
  } else if (messageFrame_->IsVisible() && !messageClosing_ && message_->Shown() < 0) {
    messageFrame_->SetFrameLabel("mes_out", true, true);
    messageClosing_ = true;
  } else if (messageFrame_->IsVisible() && messageClosing_ && messageFrame_->IsAtLastFrame()) {
    messageFrame_->SetVisible(false);
    messageClosing_ = false;
  }
  ShowMessageText(panels);
}

void MatchingMonitor::ShowMessageText(PlayerPanelTarget *panels) const {
  TL2D::CMovieClip inner;
  if (!messageFrame_->IsVisible() || !inner.Init(messageFrame_->GetLayerId(), "message_naka_usr")) {
    panels->HideMessage(index_);
    return;
  }
  // A pixel larger than the frame's inner place on each side.
  PanelBox box = {inner.GetPositionX() - 1, inner.GetPositionY() - 1, inner.GetWidth() + 2, inner.GetHeight() + 2};
  TL2D::Color colour(1, 1, 1, 1);
  inner.GetColor(&colour.alpha, &colour.red, &colour.green, &colour.blue);
  panels->ShowMessage(index_, messageText_, box, colour);
}
