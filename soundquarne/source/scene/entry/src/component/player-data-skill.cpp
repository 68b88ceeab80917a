// The player-data screen's skill frame, which stands on the badge only
// while the player's level is the highest course cleared, and the two
// policy frames, drawn empty: nothing here gives them a logo, and their
// gauges stay stopped and hidden.
#include "app-debug-trace.h"
#include "entry-components.h"
#include "gamehelper-skill.h"
#include "tl2d-movie-clip.h"

namespace CardEntryComponent {

namespace {

// Attaches the two policy frames and their gauges to the main layer, and on each draw aligns the
// skill frame with the badge clip of the play-data layer. The frame takes over the badge's alpha,
// position, scale and origin, so it moves and fades with the badge. RebuildSkillFrame changes the
// frame's movie and stores the layer in the slot that DrawSkillFrame reads.
constexpr int32_t kPolicyPackage = 48, kPolicyFrameOffset = 34;
constexpr int32_t kPolicyGaugeOffsets[CCardEntryPlayerData::kPolicyGauges] = {32, 33};

struct PolicyFramePlace {
  const char *clip, *movie;
};
const PolicyFramePlace kPolicyFramePlaces[CCardEntryPlayerData::kPolicyFrames] = {
    {"pb_frame_1_usr", "pb_frame_01"}, {"pb_frame_2_a_usr", "pb_frame_02"}};

}  // namespace

void CCardEntryPlayerData::BuildPolicyFrames(int32_t priority) {
  TL2D::CLayer *main = GetMainLayer();
  // All three clips are hidden, although kPolicyFramePlaces attaches a frame to only two of them.
  for (const char *clip : {"pb_frame_1_usr", "pb_frame_2_a_usr", "pb_frame_2_b_usr"})
    GraphicUtility::SetMovieClipVisible(main, clip, false);
  if (main == nullptr) return;
  for (int32_t index = 0; index < kPolicyFrames; ++index) {
    PolicyFrame &frame = policyFrames_[index];
    frame.frame.Create(main, kPolicyFramePlaces[index].clip, kPolicyPackage, kPolicyFramePlaces[index].movie,
                       priority + kPolicyFrameOffset, 0, 0);
    TL2D::CLayerBase *layer = frame.frame.GetLayer();
    frame.logo.Setup(layer, "logo_usr", nullptr, 0, 0, 0);
    for (int32_t gauge = 0; gauge < kPolicyGauges; ++gauge) {
      // The gauges hang on the frame's own layer, so the frame is created first. With a priority
      // of 100 they get 132 and 133, and the frame gets 134.
      frame.gauges[gauge].Create(layer, "gauge_usr", kPolicyPackage, "pb_gauge_add",
                                 priority + kPolicyGaugeOffsets[gauge], 0, 0);
      if (auto *gaugeLayer = static_cast<TL2D::CLayer *>(frame.gauges[gauge].GetLayer())) gaugeLayer->Stop(false);
      frame.gauges[gauge].SetVisible(false, false);
    }
  }
}

// A player without a medal keeps the plain frame.
void CCardEntryPlayerData::RebuildSkillFrame() {
  const char *movie = GetPlayerSkillFrameName();
  TL2D::CLayer *frame = layers_.GetLayer(kSkillFrameLayer);
  if (movie == nullptr || movie[0] == '\0' || frame == nullptr) return;
  GraphicUtility::RebuildLayer(&frame, movie, nullptr);
  // RebuildLayer is handed the pointer's address and so can replace the layer; storing the result
  // keeps the slot from holding the former one.
  layers_.SetLayer(kSkillFrameLayer, frame);
}

void CCardEntryPlayerData::DrawSkillFrame(TL2D::CLayerBase *data) {
  TL2D::CLayer *frame = layers_.GetLayer(kSkillFrameLayer);
  if (frame == nullptr) return;
  const bool cleared = IsSLCS();
  SetLastMessageF("CCEPD::Draw SS%c", cleared ? 't' : 'f');
  const TL2D::CMovieClip *badge = cleared && data->IsVisible() ? TL2D::CreateMovieClip(data, "skill_usr") : nullptr;
  if (badge == nullptr) {
    frame->Stop(false);
    return;
  }
  float alpha = 1, red = 1, green = 1, blue = 1;
  badge->GetColor(&alpha, &red, &green, &blue);
  // Only the alpha is passed on, so a tint on the badge does not colour the frame.
  frame->SetMultiplyColor(alpha, 1, 1, 1);
  if (alpha == 0) return;
  float x = 0, y = 0;
  badge->GetPosition(&x, &y);
  frame->SetPosition(static_cast<int32_t>(x + 0.5f), static_cast<int32_t>(y + 0.5f));
  frame->SetScale(badge->GetScaleX(), badge->GetScaleY());
  int32_t originX = 0, originY = 0;
  badge->GetOrigin(&originX, &originY);
  frame->SetOrigin(originX, originY);
  frame->Play(true);
}

}  // namespace CardEntryComponent
