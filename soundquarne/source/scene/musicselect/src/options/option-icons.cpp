// The option icons: each item's icon animates in its slot of the icon
// column and shows the current value of its setting; and the operation
// guide under the column.
#include <cstdio>

#include "gamehelper-charts.h"
#include "gamehelper-player.h"
#include "musicselect-helpers.h"
#include "musicselect-options.h"
#include "options/option-draw.h"
#include "options/option-table.h"

namespace MusicSelectComponent {
namespace {

// Puts the current settings into the icon column by swapping textures inside each item's slot.
// DrawOptionIcon starts the icon's animation and passes on to icon_content, which finds the slot
// from the item's position in the panel's list, not from its number, and picks the drawing for
// that item. Mode 0 refreshes the whole list, other modes a single item. Apart from the speed
// icon, which stores a newly derived hi-speed in mode 0, drawing only reads the player's settings.
// This first table is indexed by difficulty kind, and its suffixes are not in running order: kind
// 3 takes tx7 and kind 6 takes tx4.
const char *const kDifficultyIcons[8] = {"5_op_icon_01_tx1", "5_op_icon_01_tx2", "5_op_icon_01_tx3",
                                         "5_op_icon_01_tx7", "5_op_icon_01_tx5", "5_op_icon_01_tx6",
                                         "5_op_icon_01_tx4", "5_op_icon_01_tx8"};
const char *const kColourIcons[4] = {"5_op_icon_13_color1", "5_op_icon_13_color2", "5_op_icon_13_color3",
                                     "5_op_icon_13_color4"};
// Values 1 and 2 share a texture on purpose of the lookup; setting_icon tells them apart by
// showing the upper plus clip for 2.
const char *const kPositionIcons[5] = {"5_op_icon_14_posi3", "5_op_icon_14_posi4", "5_op_icon_14_posi4",
                                       "5_op_icon_14_posi1", "5_op_icon_14_posi2"};
// A prefix, completed with a number to name a digit texture.
constexpr const char *kSmallDigits = "ms_diff_num_s";

const char *sign_of(int32_t v, const char *plus, const char *minus, const char *zero) {
  return v > 0 ? plus : v < 0 ? minus : zero;
}

// With nothing selected, difficulty, kind and level all fall back to 0, so the icon is still
// drawn.
void difficulty_icon(COptionPanel *panel, OptionClips *clips, const std::string &slot) {
  const MusicSelection *s = panel->GetSelectedMusic();
  const MusicInfoData *music = s ? FindMusicInfo(s->music_id) : nullptr;
  int32_t d = s ? s->difficulty : 0;
  // The difficulty clip is the first slot's, where the level item stands.
  clips->SetTexture(OptionIconSlotPath(0) + "/op_i_diff_usr",
                    PickOptionName(kDifficultyIcons, 8, music ? music->GetDifficultyKind(d) : 0));
  std::vector<std::string> digits = {slot + "/op_i_diffnum_1_usr", slot + "/op_i_diffnum_2_usr"};
  // A hidden level puts the same question texture on both digits and returns before the real level
  // is looked up.
  if (panel->IsLevelHidden()) {
    for (const std::string &p : digits) clips->SetTexture(p, "ms_diff_num_s_que");
    return;
  }
  SetDigitTextures(clips, music ? music->GetLevelNumber(d) : 0, digits, kSmallDigits);
}

void speed_icon(COptionPanel *panel, OptionClips *clips, const std::string &slot, int32_t mode) {
  PlayerSettingData *settings = GetPlayerSettingRecord();
  if (!settings) return;
  // Must come before the digits are set, which read the speed back from the same settings. Only
  // the full draw in mode 0 does it; moving the cursor leaves the stored speed alone.
  if (mode == 0) WriteBackHiSpeed(panel, settings);
  // Two digits show the speed in tenths, cut and not rounded: 2.57 becomes 25.
  SetDigitTextures(clips, static_cast<int32_t>(GetOptionHiSpeed(*settings) * 10),
                   {slot + "/op_i_speed_1_usr", slot + "/op_i_speed_2_usr"}, kSmallDigits);
}

// The digits show the size and a separate clip the sign: -7 draws 7 with the minus texture, and 0
// takes the plus-minus one.
void timing_pair(OptionClips *clips, const std::string &slot, int32_t v, const char *tens, const char *ones,
                 const char *sign) {
  SetDigitTextures(clips, v < 0 ? -v : v, {slot + tens, slot + ones}, kSmallDigits);
  clips->SetTexture(slot + sign, sign_of(v, "5_op_icon_03_plus", "5_op_icon_03_minus", "5_op_icon_03_plusminus"));
}

void setting_icon(OptionClips *clips, const std::string &slot, int32_t item, const PlayerSettingData &p) {
  switch (item) {
    case 2: {
      // Type 0 has its own texture and the others share the second; type 2 is marked out by the
      // extra clip.
      int32_t g = GetOptionGaugeType(p);
      clips->SetTexture(slot + "/op_i_rate_usr", g == 0 ? "5_op_icon_10_rate1" : "5_op_icon_10_rate2");
      clips->SetVisible(slot + "/op_i_ars_usr", g == 2);
      return;
    }
    case 3: {
      // Works as two flags: 3 lights both clips, 1 or 2 lights one of them, and another value
      // leaves both at the "none" texture.
      int32_t n = p.notes_option;
      clips->SetTexture(slot + "/op_i_random_usr", n == 2 || n == 3 ? "5_op_icon_12_mirror" : "5_op_icon_12_none");
      clips->SetTexture(slot + "/op_i_mirror_usr", n == 1 || n == 3 ? "5_op_icon_12_random" : "5_op_icon_12_none");
      return;
    }
    case 4:
      clips->SetTexture(slot + "/op_i_color_l_usr", PickOptionName(kColourIcons, 4, p.eff_c_left));
      clips->SetTexture(slot + "/op_i_color_r_usr", PickOptionName(kColourIcons, 4, p.eff_c_right));
      return;
    case 5:
      clips->SetTexture(slot + "/op_i_position_usr", PickOptionName(kPositionIcons, 5, p.early_late_disp));
      clips->SetVisible(slot + "/op_i_upperplus_usr", p.early_late_disp == 2);
      return;
    // Two signed values share this icon, matching the two timing guides that SetGuide puts up for
    // item 6.
    case 6:
      timing_pair(clips, slot, GetOptionTimingStep(p), "/op_i_timing_10_usr", "/op_i_timing_01_usr",
                  "/op_i_timing_kigou_usr");
      timing_pair(clips, slot, GetParam50(), "/op_i_s_timing_10_usr", "/op_i_s_timing_01_usr",
                  "/op_i_s_timing_kigou_usr");
      return;
    case 8:
      // The whole count goes into one texture name, so a count of 3 asks for "ms_diff_num_s3".
      clips->SetTexture(slot + "/op_i_ap_usr", kSmallDigits + std::to_string(GetOptionTrackCount()));
      return;
    default: return;
  }
}

// An item that is not listed has position -1 and draws nothing, as does one beyond the column or
// without its clip. Items 0 and 1 are split off first because they need the panel; the difficulty
// icon is thus drawn even when there is no player record.
void icon_content(COptionPanel *panel, int32_t item, int32_t mode) {
  int32_t position = panel->PositionOf(item);
  OptionClips *clips = panel->GetClips();
  if (position < 0 || position >= kOptionIconSlots) return;
  std::string slot = OptionIconSlotPath(position);
  if (!clips->HasClip(slot)) return;
  if (item == 0) return difficulty_icon(panel, clips, slot);
  if (item == 1) return speed_icon(panel, clips, slot, mode);
  if (const PlayerSettingData *settings = GetPlayerSettingRecord()) setting_icon(clips, slot, item, *settings);
}

}  // namespace

void DrawOptionIcon(COptionPanel *panel, int32_t item, int32_t mode) {
  static const char *const kIconLabels[3] = {"in", "in", "in1"};
  int32_t position = panel->PositionOf(item);
  // Testing mode < 3 keeps the label table in bounds, as it has no entry for mode 3; that mode
  // refreshes the content without restarting the animation.
  if (mode < 3 && position >= 0 && position < kOptionIconSlots)
    panel->GetClips()->GotoLabel(kOptionLayer, OptionIconSlotPath(position), kIconLabels[mode], false, true);
  if (mode != 0) return icon_content(panel, item, mode);
  // On opening, the icon movies have just been attached, so the values of the whole list are
  // filled in, not just the item under the cursor.
  for (int32_t listed : panel->GetItems()) icon_content(panel, listed, mode);
}

// Overwrites the same three clips on each call, so the last item drawn decides the guide.
bool SetGuide(COptionPanel *panel, int32_t item) {
  OptionClips *clips = panel->GetClips();
  if (!clips) return false;
  // Items 4 and 6 hold two values, so their two buttons get separate texts; the other items show
  // the same text on both.
  const char *second = "5_op_sousa_tx_settei", *third = "5_op_sousa_tx_settei";
  if (item == 4) {
    second = "5_op_sousa_tx_color_right";
    third = "5_op_sousa_tx_color_left";
  } else if (item == 6) {
    second = "5_op_sousa_tx_timing2";
    third = "5_op_sousa_tx_timing1";
  }
  clips->SetTexture("option_sousa_usr/op_sousa_tx_1_usr", "5_op_sousa_tx_kettei");
  clips->SetTexture("option_sousa_usr/op_sousa_tx_2_usr", second);
  clips->SetTexture("option_sousa_usr/op_sousa_tx_3_usr", third);
  return true;
}

}  // namespace MusicSelectComponent
