// The crew's side of the battle's status panel: its icon, frame and name
// plate as it comes in with the enemy's name, its attack, speed and critical climbing toward the
// values the bonuses raised, its level or the highest-level mark, the mark
// of a special attack against this enemy, and the support crews' slots.
#include <algorithm>
#include <string>

#include "gamehelper-crews.h"
#include "scene-battle-component.h"
#include "tl2d-graphic-utility.h"
#include "tlsound-ctrl.h"

namespace {

// Fills the crew's half of the status layer, layer 0 of the battle component, from the party data
// and the crew tables. ShowCrewCard sets its pictures and the enemy's name only while that layer
// stands at its entry label, and ShowSupportCrews hands the members behind the leader to
// ShowSupportCrew one by one. DrawCrewStats moves the shown attack, speed and critical once per
// call toward their goals and then draws them, so how often it is called sets their pace.
constexpr int32_t kStatusVoiceBank = 3, kStatusInVoice = 151, kStatDigits = 6;
// The status panel is drawn at the battle's priority + 5; its name above it.
constexpr int32_t kEnemyNameAbove = 4;
constexpr char kStatusInLabel[] = "status_chara_in";

const CrewLevelInfo *OwnedCrewRecord(int32_t crew) { return GetCrewLevelInfo(crew, kCrewOwnedLevel); }

// A picture by name, or the clip hidden when there is none to show.
void ShowClipPicture(TL2D::CLayer *layer, const std::string &clip, const char *texture) {
  // A null pointer and an empty name both count as no picture, so callers may pass a missing
  // record's null straight in. Visibility is set on both paths, which brings back a clip that an
  // earlier call hid.
  const bool shown = texture != nullptr && texture[0] != '\0';
  if (shown) GraphicUtility::SetMovieClipTexture(layer, clip.c_str(), texture);
  GraphicUtility::SetMovieClipVisible(layer, clip.c_str(), shown);
}

// Two digits, a leading zero drawn like the others.
void ShowLevelDigits(TL2D::CLayer *layer, const std::string &tens, const std::string &ones, int32_t level) {
  // The clamp keeps both results to one digit: 120 shows as 99, -3 as 00, and 7 as status_lv_0 and
  // status_lv_7.
  const int32_t shown = level < 0 ? 0 : (level > 99 ? 99 : level);
  GraphicUtility::SetMovieClipTexture(layer, tens.c_str(), ("status_lv_" + std::to_string(shown / 10)).c_str());
  GraphicUtility::SetMovieClipTexture(layer, ones.c_str(), ("status_lv_" + std::to_string(shown % 10)).c_str());
}

}  // namespace

int32_t GetBattleCrewId(CBattleMemberGameData *battle) {
  // No battle data, no leader and a leader with id 0 all end in crew 1.
  const BattleMember *crew = battle != nullptr ? battle->GetMember(0, 0) : nullptr;
  return crew != nullptr && crew->id != 0 ? crew->id : 1;
}

bool ShowSupportCrew(TL2D::CLayer *status, int32_t slot, const BattleMember *member, int32_t experience) {
  // Support slot n is party slot n + 1, because party slot 0 is the leader; hence one slot fewer
  // here.
  if (status == nullptr || slot < 0 || slot >= kBattlePartySlots - 1) return false;
  const std::string base = "status_main_usr/support_" + std::to_string(slot) + "_usr";
  TL2D::CMovieClip *clip = TL2D::CreateMovieClip(status, base.c_str());
  if (clip == nullptr) return false;
  // Runs before the early return so that an empty slot hides its clip and still counts as success.
  clip->SetVisible(member != nullptr);
  if (member == nullptr) return true;
  const CrewLevelInfo *record = OwnedCrewRecord(member->id);
  ShowClipPicture(status, base + "/icon_usr", record != nullptr ? record->icon : nullptr);
  ShowClipPicture(status, base + "/icon_flame_usr", GetCrewRarityFrameName(member->id));
  // The level follows the experience argument, not the member's own field, and stops at the
  // member's maximum.
  ShowLevelDigits(status, base + "/lv_10_usr", base + "/lv_01_usr",
                  std::min(GetLevelForExperience(experience), member->GetMaxLevel()));
  return true;
}

void CBattleComponent::ShowCrewCard() {
  TL2D::CLayer *status = layers_.GetLayer(0);
  if (!GraphicUtility::IsLayerAtLabel(status, kStatusInLabel, 0)) return;
  const CrewLevelInfo *record = OwnedCrewRecord(crew_id_);
  ShowClipPicture(status, "status_main_usr/icon_usr", record != nullptr ? record->icon : nullptr);
  ShowClipPicture(status, "status_main_usr/icon_flame_usr", GetCrewRarityFrameName(crew_id_));
  ShowClipPicture(status, "status_main_usr/name_usr", record != nullptr ? record->name_plate : nullptr);
  SetupPlainKazariFont(&enemy_name_, GetPriority() + kEnemyNameAbove);
  enemy_name_.SetLayer(status);
  enemy_name_.SetPlaceholderPath("status_enemy_usr/name_enemy_usr");
  // The %s keeps a percent sign in the name from being read as a format.
  enemy_name_.SetText("%s", GetBattleEnemy(enemy_id_).name);
  TLSoundLib2017::CtrlSound::Get().PlayVoice(kStatusVoiceBank, kStatusInVoice, false);
}

void CBattleComponent::ShowSupportCrews() {
  for (int32_t slot = 0; slot < kBattlePartySlots - 1; ++slot) {
    const BattleMember *member = battle_->GetMember(0, slot + 1);
    // A member with id 0 is an empty place, and turning it into null hides the clip.
    if (member != nullptr && member->id == 0) member = nullptr;
    ShowSupportCrew(layers_.GetLayer(0), slot, member, member != nullptr ? member->experience : 0);
  }
}

void CBattleComponent::DrawCrewStats() {
  TL2D::CLayer *status = layers_.GetLayer(0);
  const BattleMember *crew = battle_->GetMember(0, 0);
  GraphicUtility::SetMovieClipVisible(status, "status_main_usr/icon_tk_usr", battle_->HasSpecialAttack(crew_id_));
  StepDisplayedNumber(&shown_atk_, atk_);
  StepDisplayedNumber(&shown_spd_, spd_);
  StepDisplayedNumber(&shown_crt_, crt_);
  ShowBattleNumber(status, "status_main_usr/at_sp_cl_usr/attack_", kStatDigits, shown_atk_, "status_no_",
                   kBattleLeadingZerosDimmed);
  ShowBattleNumber(status, "status_main_usr/at_sp_cl_usr/speed_", kStatDigits, shown_spd_, "status_no_",
                   kBattleLeadingZerosDimmed);
  ShowBattleNumber(status, "status_main_usr/at_sp_cl_usr/critical_", kStatDigits, shown_crt_, "status_no_",
                   kBattleLeadingZerosDimmed);
  const bool highest = CBattleMemberGameData::IsMaxLevel(crew);
  GraphicUtility::SetMovieClipVisible(status, "status_main_usr/status_lv_010_usr", !highest);
  GraphicUtility::SetMovieClipVisible(status, "status_main_usr/status_lv_001_usr", !highest);
  GraphicUtility::SetMovieClipVisible(status, "status_main_usr/lv_max_usr", highest);
  // The leader's level is read directly, not derived from experience as for the supports.
  if (!highest && crew != nullptr)
    ShowLevelDigits(status, "status_main_usr/status_lv_010_usr", "status_main_usr/status_lv_001_usr", crew->level);
}
