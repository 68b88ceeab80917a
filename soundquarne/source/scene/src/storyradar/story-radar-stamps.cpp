// What one stamp slot of the story radar shows: the stamp once its step is
// reached (looping once passed), and its reward on "bonus_usr".
#include <cstdio>
#include <string>

#include "scene-story-radar.h"
#include "tl2d-graphic-utility.h"
#include "tl2d-movie-clip.h"

namespace {

constexpr char kSlotTicketText[] = "[ol:3][olc:fff][c:4CF]SKILL TICKET";

// The label of "bonus_usr" for a reward.
const char *radar_bonus_label(const StoryMissionReward &r) {
  // Picks the clip's label from the reward's kind first; packets and blocks matter just for no
  // reward and for a card, where they tell whether currency comes along. Kinds without a case
  // share b07.
  const bool packets = r.packets > 0, blocks = r.blocks > 0;
  switch (r.kind) {
    case kMissionRewardNone:
      return packets && blocks ? "b04" : "b00";
    case kMissionRewardAppealCard:
      return packets || blocks ? "b02" : "b03";
    case kMissionRewardText:
    case kMissionRewardSkillTicket:
      return "b05";
    case kMissionRewardMusic:
      return "b06";
    case kMissionRewardKL:
      return r.k_amount > 0 && r.l_amount > 0 ? "b08" : "b07";
    default:
      return "b07";
  }
}

}  // namespace

// Steps count from 1 and mission_index_ from 0, so the current step is mission_index_ + 1. At
// index 2, steps 1 and 2 are visible and looping, step 3 is visible but does not loop yet, and
// step 4 is hidden.
void CStoryRadarComponent::ShowStep(int32_t slot) {
  TL2D::CLayer *sheet = GetSheetLayer();
  const char *stamp = StampClip(slot);
  if (sheet == nullptr || stamp == nullptr) return;
  const StoryMissionReward &r = sheet_.slots[slot];
  TL2D::CMovieClip clip;
  if (!clip.Init(sheet->GetLayerId(), stamp)) return;
  clip.SetVisible(r.step <= mission_index_ + 1);
  // Steps already passed go straight to their loop. The current one is left alone, because
  // StateFuncWait plays its stamp.
  if (r.step < mission_index_ + 1) {
    clip.SetFrameLabel("loop", false, true);
    sheet->SetFrameLabelOfPath((std::string(stamp) + "/radar_anm_usr").c_str(), "loop", true, true);
  }
  // The reward is set for hidden stamps as well, so it is ready when the step is reached.
  ShowBonus(slot, stamp);
  // One explanation text serves the whole sheet, so just the current step may write it.
  if (r.step == mission_index_ + 1) explanation_.SetText("[sz:18]%s", r.explanation);
}

// Expects a sheet layer and a stamp name that ShowStep has already checked.
void CStoryRadarComponent::ShowBonus(int32_t slot, const char *stamp) {
  TL2D::CLayer *sheet = GetSheetLayer();
  const StoryMissionReward &r = sheet_.slots[slot];
  const std::string bonus = std::string(stamp) + "/bonus_usr";
  sheet->SetFrameLabelOfPath(bonus.c_str(), radar_bonus_label(r), false, false);
  // Passed as an argument and not as the format, so a percent sign in the reward text is printed
  // as it is.
  if (r.kind == kMissionRewardText) slot_texts_[slot].SetText("%s", r.reward_text);
  if (r.kind == kMissionRewardSkillTicket) slot_texts_[slot].SetText(kSlotTicketText);
  if (r.kind == kMissionRewardAppealCard) {
    slot_cards_[slot] = GetAppealCardTexture(r.appeal_card1);
    // A card without a usable texture leaves the picture in the clip unchanged.
    if (slot_cards_[slot].texture && slot_cards_[slot].texture->GetTextureId() != 0) {
      TL2D::BitmapInfo info = GraphicUtility::MakeRegionBitmapInfo(slot_cards_[slot].info, "appealcard");
      sheet->SetChildBitmapInfo((bonus + "/appealcard_usr").c_str(), &info);
    }
  }
}

// The multiply alpha of the current slot's stamp.
void CStoryRadarComponent::StampAlpha(float alpha) {
  // Called on each frame of the fade in StateFuncNextStep, so a missing sheet or stamp is passed
  // over quietly.
  TL2D::CLayer *sheet = GetSheetLayer();
  TL2D::CMovieClip clip;
  if (sheet && StampClip(sheet_.current_slot) && clip.Init(sheet->GetLayerId(), StampClip(sheet_.current_slot)))
    clip.SetColor(alpha, 1.0f, 1.0f, 1.0f);
}
