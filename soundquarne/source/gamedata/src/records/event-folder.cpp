// The event folder: 64 songs in 8 phases, entry 0 empty. A higher tier of
// a phase opens once the lower tiers of the same phase are selectable, and
// phase 6 waits for every song of phase 5.
#include "gamedata-game-rules.h"
#include "gamedata-music-records.h"

namespace {

const EventFolderEntry kEntries[kEventFolderEntries] = {
    {0, -1, nullptr, nullptr, 0, 0},
    {1, 1105, "img_01", "clear_img_01", 0, 0}, {1, 1107, "img_02", "clear_img_02", 0, 0},
    {1, 1106, "img_03", "clear_img_03", 0, 0}, {1, 1103, "img_04", "clear_img_04", 0, 0},
    {1, 1101, "img_05", "clear_img_05", 0, 0}, {1, 1108, "img_06", "clear_img_06", 0, 0},
    {1, 1104, "img_07", "clear_img_07", 0, 0}, {1, 1102, "img_08", "clear_img_08", 0, 0},
    {1, 1100, "img_09", nullptr, 1, 0},        {1, 1099, "img_10", nullptr, 1, 0},
    {2, 1140, "img_11", "clear_img_01", 0, 0}, {2, 1141, "img_12", "clear_img_02", 0, 0},
    {2, 1142, "img_13", "clear_img_03", 0, 0}, {2, 1143, "img_14", "clear_img_04", 0, 0},
    {2, 1144, "img_15", "clear_img_05", 0, 0}, {2, 1145, "img_16", "clear_img_06", 0, 0},
    {2, 1146, "img_17", "clear_img_07", 0, 0}, {2, 1147, "img_18", "clear_img_08", 0, 0},
    {2, 1148, "img_19", nullptr, 1, 0},
    {3, 1183, "img_01", "clear_img_01", 0, 0}, {3, 1181, "img_02", "clear_img_02", 0, 0},
    {3, 1187, "img_03", "clear_img_03", 0, 0}, {3, 1179, "img_04", "clear_img_04", 0, 0},
    {3, 1180, "img_05", "clear_img_05", 0, 0}, {3, 1186, "img_06", "clear_img_06", 0, 0},
    {3, 1178, "img_07", "clear_img_07", 1, 0}, {3, 1177, "img_08", "clear_img_08", 1, 0},
    {3, 1185, "img_09", nullptr, 2, 0},
    {4, 1191, "img_10", "clear_img_01", 0, 0}, {4, 1196, "img_11", "clear_img_02", 0, 0},
    {4, 1202, "img_12", "clear_img_03", 0, 0}, {4, 1212, "img_15", "clear_img_04", 0, 0},
    {4, 1206, "img_16", "clear_img_05", 0, 0}, {4, 1207, "img_17", "clear_img_06", 0, 0},
    {4, 1188, "img_13", nullptr, 1, 0},        {4, 1189, "img_14", nullptr, 1, 0},
    {5, 1269, "img_26", nullptr, 0, 0},
    {5, 1278, "img_18", "clear_img_01", 1, 0}, {5, 1276, "img_23", "clear_img_02", 1, 0},
    {5, 1281, "img_20", "clear_img_03", 1, 0}, {5, 1280, "img_25", "clear_img_04", 1, 0},
    {5, 1275, "img_24", "clear_img_05", 1, 0}, {5, 1279, "img_21", "clear_img_06", 1, 0},
    {5, 1277, "img_22", "clear_img_07", 1, 0}, {5, 1274, "img_19", "clear_img_08", 1, 0},
    {6, 1273, "img_29", "clear_img_02", 0, 5}, {6, 1271, "img_27", "clear_img_06", 0, 5},
    {6, 1272, "img_28", "clear_img_08", 0, 5}, {6, 1270, "img_30", nullptr, 1, 5},
    {7, 1365, "img_35", "clear_img_01", 0, 0}, {7, 1368, "img_38", "clear_img_02", 0, 0},
    {7, 1366, "img_36", "clear_img_03", 0, 0}, {7, 1367, "img_37", "clear_img_04", 0, 0},
    {7, 1363, "img_33", "clear_img_05", 1, 0}, {7, 1364, "img_34", "clear_img_06", 1, 0},
    {7, 1361, "img_31", nullptr, 2, 0},        {7, 1362, "img_32", nullptr, 2, 0},
    {8, 1463, "img_40", "clear_img_01", 0, 0}, {8, 1466, "img_43", "clear_img_02", 0, 0},
    {8, 1468, "img_45", "clear_img_03", 0, 0}, {8, 1465, "img_42", "clear_img_04", 0, 0},
    {8, 1464, "img_41", "clear_img_05", 1, 0}, {8, 1467, "img_44", "clear_img_06", 1, 0},
    {8, 1462, "img_39", nullptr, 2, 0},
};

bool novice_selectable(int32_t music_id) { return GameRules()->chart_selectable(music_id, 0); }

}  // namespace

const EventFolderEntry *FindEventFolderEntryByMusic(int32_t music_id) {
  if (music_id < 0 || music_id >= kMusicIdCount) return nullptr;
  for (int32_t n = 1; n < kEventFolderEntries; ++n)
    if (kEntries[n].music_id == music_id) return &kEntries[n];
  return nullptr;
}

const EventFolderEntry *GetEventFolderRecord(int32_t entry) {
  return entry < 0 || entry >= kEventFolderEntries ? nullptr : &kEntries[entry];
}

const EventFolderEntry *GetEventFolderEntry(int32_t entry) {
  const EventFolderEntry *e = GetEventFolderRecord(entry);
  return e && GameRules()->any_difficulty_playable(e->music_id) ? e : nullptr;
}

bool IsEventFolderEntryUnlocked(int32_t entry) {
  if (entry < 0 || entry >= kEventFolderEntries) return false;
  const EventFolderEntry &n = kEntries[entry];
  if (!GameRules()->chart_playable(n.music_id, 0)) return false;
  for (int32_t i = 1; i < kEventFolderEntries; ++i) {
    const EventFolderEntry &e = kEntries[i];
    bool required = n.required_phase != 0 && n.required_phase == e.phase;
    bool lower_tier = n.tier > 0 && e.phase == n.phase && e.tier < n.tier;
    if ((required || lower_tier) && !novice_selectable(e.music_id)) return false;
  }
  return true;
}

int32_t GetCurrentEventFolderPhase() { return 0; }

bool IsEventFolderEntryOutsidePhase(int32_t entry) {
  if (entry <= 0 || !GetEventFolderEntry(entry)) return false;
  int32_t phase = kEntries[entry].phase == 6 ? 5 : kEntries[entry].phase;
  return phase != GetCurrentEventFolderPhase();
}

int32_t GetEventFolderPhaseId(int32_t phase) { return phase >= 1 && phase <= 8 ? phase + 94 : -1; }

int32_t GetEventFolderGroup(int32_t folder_id) {
  return folder_id >= 95 && folder_id <= 102 ? folder_id - 94 : 0;
}

int32_t GetEventFolderPhaseGroup(int32_t phase) {
  if (phase == 1 || phase == 2) return 1;
  if (phase >= 3 && phase <= 6) return 2;
  if (phase == 7 || phase == 8) return 3;
  return 0;
}

int32_t EventFolderPhaseFromCode(char code) {
  return code >= '_' && code <= 'f' ? code - '_' + 1 : 0;
}
