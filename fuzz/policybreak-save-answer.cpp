// The policy break's outside bytes. An even first byte: the rest is the
// SavePolicyBreak answer's "data" as the game server's JSON, read by the
// request machine's reader and finished by the save poll over one event of
// a fixed load; the held power left is never below 0 and only a done save
// moves the event's power. An odd one: the rest is a player load whose
// "pb" group gives the events, then the select's panel list, its figures
// and the animation's fill over every shown event. A first byte of 3
// modulo 4: the rest is a story battle's enemy (total hit points and four
// thresholds) and crew (hit points, attack), through the battle's
// preparation and the segment split.
#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz-game-data.h"
#include "fuzz-json-answer.h"
#include "fuzz-support.h"
#include "gamedata-common.h"
#include "gamedata-manager.h"
#include "gamedata-policy-break.h"
#include "gamehelper-player.h"
#include "gamehelper-policy-break.h"
#include "ovm-serv.h"
#include "scene-battle.h"
#include "scene-station.h"

namespace {

bool PolicyBreakFuzzStart(const int32_t *) { return true; }
int32_t PolicyBreakFuzzState() { return kRequestDone; }

void PolicyBreakFuzzBoot() {
  fuzz_boot_game_data();
  static const PolicyBreakSaveHooks hooks = {PolicyBreakFuzzStart, PolicyBreakFuzzState,
                                             OvmServ::GetSavePolicyBreakResult};
  SetPolicyBreakSaveHooks(&hooks);
  GetPlayerInfoRecord()->entered = 1;
}

void PolicyBreakFuzzLoad(const std::string &document) {
  static std::vector<uint64_t> memory((1u << 20) / 8);
  GetPolicyBreakGameData()->Reset();
  property prop = fuzz_read_document(document.data(), document.size(), &memory);
  if (!prop) return;
  if (property_node top = fuzz_top_node(prop)) GetPolicyBreakGameData()->ReadResponse(top);
  property_destroy(prop);
}

// The select's list and figures, and the fill the animation would play.
void PolicyBreakFuzzScreens() {
  const int32_t count = CountPolicyBreakEntries();
  std::vector<StationPolicyBreakFigures> entries;
  for (int32_t i = 0; i < count; ++i) {
    PolicyBreakEntry entry = {};
    int32_t current = 0, held = 0;
    check(GetPolicyBreakEntry(i, &entry, &current, &held, nullptr));
    entries.push_back({entry.id, current, entry.max_point, held});
    const int32_t reach = StationPolicyBreakToReach(entries.back());
    check(reach >= current);
    check(StationPolicyBreakHeldAfter(held, current, reach) >= 0);
    check(StationPolicyBreakPercent(current, entry.max_point) >= 0 &&
          StationPolicyBreakPercent(current, entry.max_point) <= 100);
    const int32_t speed = StationPolicyBreakFillSpeed(current, reach);
    check(speed >= 1 && speed <= 10000);
  }
  const std::vector<StationPolicyBreakPanelKey> panels = StationPolicyBreakList(entries);
  check(panels.size() >= 6 && panels.size() <= static_cast<size_t>(kStationPolicyBreakPanels));
  for (const StationPolicyBreakPanelKey &panel : panels)
    check(panel.entry >= -1 && panel.entry < kStationPolicyBreakEntriesShown && panel.entry < count);
  const int32_t selected = StationPolicyBreakHeaviest(panels);
  check(selected >= 0 && selected < static_cast<int32_t>(panels.size()));
}

void PolicyBreakFuzzSave(const std::string &text) {
  PolicyBreakFuzzLoad(
      "<qn5_load><pb><info><id __type=\"s32\">7</id><target_id __type=\"s32\">1</target_id><exp __type=\"s32\">100"
      "</exp><music><no __type=\"s32\">0</no><point __type=\"s32\">600</point><music_id __type=\"s32\">-1"
      "</music_id></music></info><energy><target_id __type=\"s32\">1</target_id><energy __type=\"s32\">500"
      "</energy></energy></pb></qn5_load>");
  fuzz_with_json_answer(text, [](property_node answer) {
    OvmServ::ReadAnswer(OvmServ::kRequestSavePolicyBreak, answer);
    check(StartPolicyBreakSave(0, 500));
    int32_t after = INT_MIN;
    const int32_t state = PollPolicyBreakSave(&after);
    check(state == kRequestDone || state == kRequestFailed);
    const int32_t power = GetPolicyBreakGameData()->GetEvent(0)->exp;
    check(state == kRequestDone ? power == after : power == 100);
    if (state == kRequestDone && after > 100)
      check(SetPolicyBreakEnergy(0, StationPolicyBreakHeldAfter(500, 100, after)));
    PolicyBreakFuzzScreens();
  });
}

// The segments share the total out exactly (or are the one point of no
// thresholds); a drained enemy stands past the segment of its last point.
void PolicyBreakFuzzBattle(const uint8_t *data, size_t size) {
  int32_t values[7] = {};
  std::memcpy(values, data, std::min(size, sizeof values));
  HpSegments segments;
  SplitHpSegments(segments, values[0], values[1], values[2], values[3], values[4]);
  int64_t sum = 0;
  for (int32_t segment : segments) {
    check(segment >= 0);
    sum += segment;
  }
  check(sum == values[0] || (sum == 1 && segments[0] == 1));
  for (int32_t hp : {values[0], values[0] / 2, 1, 0, -1}) check(HpSegmentIndex(segments, hp) <= kBattleSegments);
  check(HpSegmentIndex(segments, 0) > HpSegmentIndex(segments, 1));
  CBattleMemberGameData *battle = GetBattleMemberGameData();
  if (!battle->SetPartySlot(0, 0, 1, 0) || !battle->SetPartySlot(1, 0, 26, 0)) return;
  BattleMember *crew = battle->GetMember(0, 0), *enemy = battle->GetMember(1, 0);
  enemy->max_hp = enemy->hp = values[0];
  for (int32_t i = 0; i < kBattleSegments; ++i) enemy->hp_phases[i] = values[1 + i];
  crew->hp = values[5], crew->atk = values[6];
  battle->SimulateBattle();
  check(battle->GetStepCount() >= 0 && battle->GetStepCount() <= kBattleMaxSteps);
  SplitEnemyHp(segments, *enemy);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static bool booted = (PolicyBreakFuzzBoot(), true);
  (void)booted;
  if (size < 1) return 0;
  const std::string rest(reinterpret_cast<const char *>(data + 1), size - 1);
  if (data[0] % 4 == 3) {
    PolicyBreakFuzzBattle(data + 1, size - 1);
    return 0;
  }
  if (data[0] % 2 == 0) {
    PolicyBreakFuzzSave(rest);
    return 0;
  }
  PolicyBreakFuzzLoad(rest);
  PolicyBreakFuzzScreens();
  return 0;
}
