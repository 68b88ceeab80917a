// The play settings of the player-load answer and the save request, and
// the headphone setting, which the cabinet's headphone button can change
// for the current play only.
#include "gamedata-cabinet-hooks.h"
#include "gamedata-fixed-tables.h"
#include "gamedata-property-file.h"
#include "gamedata-readers.h"

namespace {

// Moves the play settings between the answer, the current record and the save request. The
// headphone setting has two fields: the one in use and headphone_saved, which lets WriteRequest
// bring back an earlier value after a change for one play. This helper widens a byte into a 32-bit
// field and leaves the field alone when the value can't be read.
void read_u8_into(property_node answer, const char *name, int32_t *out) {
  uint8_t value = 0;
  if (ReadPropertyU8(nullptr, answer, name, &value) > 0) *out = value;
}

}  // namespace

void PlayerSettingData::SetHeadphone(uint8_t value) {
  const CabinetDeviceHooks *devices = CabinetDevices();
  // With the flag set, the new value is also the one to save. Otherwise the old non-zero value is
  // kept, which must happen before headphone is overwritten below.
  if (devices->is_headphone_flag_set())
    headphone_saved = value;
  else if (headphone != 0)
    headphone_saved = headphone;
  headphone = value;
  devices->apply_headphone_setting(value);
}

void PlayerSettingData::TakeHeadphoneFromCabinet() {
  const CabinetDeviceHooks *devices = CabinetDevices();
  headphone = (uint8_t)devices->get_cabinet_headphone_setting();
  // Without the flag, headphone_saved keeps its value, so the cabinet's setting doesn't replace
  // the player's.
  if (devices->is_headphone_flag_set()) headphone_saved = headphone;
}

bool CPlayerSettingGameData::ReadResponse(property_node answer) {
  PlayerSettingData &s = current_;
  ReadPropertyS32(nullptr, answer, "hispeed", &s.hispeed);
  ReadPropertyU32(nullptr, answer, "lanespeed", &s.lanespeed);
  read_u8_into(answer, "gauge_option", &s.gauge_option);
  read_u8_into(answer, "ars_option", &s.ars_option);
  read_u8_into(answer, "notes_option", &s.notes_option);
  read_u8_into(answer, "early_late_disp", &s.early_late_disp);
  ReadPropertyS32(nullptr, answer, "draw_adjust", &s.draw_adjust);
  read_u8_into(answer, "eff_c_left", &s.eff_c_left);
  read_u8_into(answer, "eff_c_right", &s.eff_c_right);
  ReadPropertyS32(nullptr, answer, "last_music_id", &s.last_music_id);
  read_u8_into(answer, "last_music_type", &s.last_music_type);
  read_u8_into(answer, "sort_type", &s.sort_type);
  read_u8_into(answer, "narrow_down", &s.narrow_down);
  uint8_t headphone = 0;
  // Both fields start equal, so nothing is left to restore until the setting changes.
  if (ReadPropertyU8(nullptr, answer, "headphone", &headphone) > 0)
    s.headphone = s.headphone_saved = headphone;
  // Copied after the last field, so loaded_ matches what the answer left in current_.
  loaded_ = current_;
  return true;
}

bool CPlayerSettingGameData::WriteRequest(property doc, property_node request) {
  PlayerSettingData &s = current_;
  WritePropertyS32(doc, request, "hispeed", s.hispeed);
  WritePropertyU32(doc, request, "lanespeed", s.lanespeed);
  WritePropertyU8(doc, request, "gauge_option", (uint8_t)s.gauge_option);
  WritePropertyU8(doc, request, "ars_option", (uint8_t)s.ars_option);
  WritePropertyU8(doc, request, "notes_option", (uint8_t)s.notes_option);
  WritePropertyU8(doc, request, "early_late_disp", (uint8_t)s.early_late_disp);
  WritePropertyS32(doc, request, "draw_adjust", s.draw_adjust);
  WritePropertyU8(doc, request, "eff_c_left", (uint8_t)s.eff_c_left);
  WritePropertyU8(doc, request, "eff_c_right", (uint8_t)s.eff_c_right);
  // The request names this field and the next without the "last_" that the answer uses.
  WritePropertyS32(doc, request, "music_id", s.last_music_id);
  WritePropertyU8(doc, request, "music_type", (uint8_t)s.last_music_type);
  WritePropertyU8(doc, request, "sort_type", (uint8_t)s.sort_type);
  WritePropertyU8(doc, request, "narrow_down", (uint8_t)s.narrow_down);
  // Undoes a switch to 0 made without the flag: going from 1 to 0 put 1 in headphone_saved, and 1
  // is written here. current_ itself is changed, which is why this method isn't const.
  if (s.headphone == 0 && s.headphone_saved != 0 && !CabinetDevices()->is_headphone_flag_set())
    s.headphone = s.headphone_saved;
  WritePropertyU8(doc, request, "headphone", s.headphone);
  return true;
}
