// Outside bytes for the story mode: the first byte picks what the rest is.
// 0: the character parameter file; 1: the story database; 2: a load
// answer with story records and the items the battle members are built
// from. The other two come from the demo. Afterwards every story query and
// wormhole walk ends, a party fights the opponents of the file with the
// credit's bonuses, and every text stays terminated within its record.
#include <cstring>
#include <string>
#include <vector>

#include "fuzz-support.h"
#include "gamedata-manager.h"
#include "gamehelper-charts.h"
#include "gamehelper-crews.h"
#include "gamehelper-story.h"
#include "app-numbers.h"
#include "kzm-boot.h"
#include "ovm-serv.h"
#include "story-demo.h"

namespace {

void quiet(const void *, uint32_t, void *) {}

property read_text_document(const void *data, size_t size, std::vector<uint64_t> *memory) {
  return property_mem_read(data, (uint32_t)size,
                           PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE | PROP_FLAG_APPEND,
                           memory->data(), (uint32_t)(memory->size() * 8));
}

property_node top_node(property prop) {
  return property_node_traversal(property_search(prop, nullptr, "/"), PROP_TRAVERSE_FIRST);
}

void read_demo(const std::string &text, int which) {
  std::vector<uint64_t> memory(1 << 17);
  property doc = read_text_document(text.data(), text.size(), &memory);
  check(doc != nullptr);
  if (which == 0) check(GetBattleMemberGameData()->ReadCharacterParamDocument(doc));
  else if (which == 1) check(GetStoryGameData()->ReadDatabaseDocument(doc));
  else check(OvmServ::OnLoadAnswer(top_node(doc)));
  property_destroy(doc);
}

void boot() {
  // The core's threads outlive static destructors: the heap is never freed.
  static uint64_t *heap = new uint64_t[(32u << 20) / 8];
  kzm_boot_mini(nullptr, heap, (int32_t)(32u << 20), nullptr, quiet, nullptr);
  InstallGameHelperRules();
  CreateAllGameData();
  read_demo(character_param_file_demo(), 0);
  read_demo(story_db_file_demo(), 1);
}

// The demo file an input replaced is read again before the next input.
int g_replaced = -1;

void restore_demo_files() {
  if (g_replaced == 0) read_demo(character_param_file_demo(), 0);
  if (g_replaced == 1) read_demo(story_db_file_demo(), 1);
  g_replaced = -1;
}

void ask_story() {
  CStoryGameData *story = GetStoryGameData();
  for (int32_t id = -1; id <= kStoryCount; ++id) {
    const StoryRecord &r = story->GetRecord(id);
    check(std::memchr(r.title, 0, sizeof r.title) != nullptr);
    int32_t overall = GetStoryProgress(id), missions = GetStoryNeutralizePercent(id);
    check(overall >= 0 && overall <= 100 && missions >= 0 && missions <= 100);
    IsStoryBattle(id);
    IsStoryNew(id);
  }
  for (int32_t node = -1; node <= kStoryNodeCount; node += 1) {
    int32_t number = 0;
    story->GetChapterReward(node, &number);
    story->GetChapterRewardBefore(node, &number);
    check(CountStoryNodeNext(node) >= 0 && CountStoryNodeNext(node) <= kStoryNodeBranches);
  }
  for (int32_t k = -1; k <= 3; ++k) story->IsBranchTaken(k);
  int32_t current = story->GetCurrentStoryId();
  check(current >= 0 && current < kStoryCount);
}

void walk_holes() {
  CWHoleDataMan *holes = GetWHoleDataMan();
  for (int32_t i = 0; i < holes->GetWormholeCount(); ++i) {
    WormholeRecord *r = holes->GetWormholeByIndex(i);
    check(std::memchr(r->name, 0, sizeof r->name) && std::memchr(r->icon, 0, sizeof r->icon));
    holes->FindPathStart(r->id);
    holes->FindLinkedWormhole(r->id, 0, true);
    holes->FindLinkedWormhole(r->id, 1, false);
    GetHoleStateKind(r->state);
    check(std::strlen(GetHoleStoryTitle(r)) < kStoryTitleSize);
  }
  for (int32_t group = -1; group < 5; ++group) holes->AreGroupHolesStarted(group);
}

void fight() {
  CBattleMemberGameData *battle = GetBattleMemberGameData();
  for (int32_t i = 0; i < battle->CharacterCount(); ++i) {
    const CharacterParam *p = battle->GetCharacter(i);
    check(p->CountHpPhases() >= 0 && p->CountHpPhases() <= kBattleHpPhases);
    if (p->type == kBattleTypeOpponent) battle->SetPartySlot(1, 0, p->id, i % 20);
    else if (p->id >= 0 && p->id < kBattleCrewCount) battle->SetPartySlot(0, i % kBattlePartySlots, p->id, 0);
  }
  battle->ComputeCreditBonus();
  SeedRandom(7);
  battle->SimulateBattle();
  check(battle->GetStepCount() >= 0 && battle->GetStepCount() <= kBattleMaxSteps);
  int32_t steps = 0;
  while (battle->PlayNextStep() > 0) ++steps;
  check(steps == battle->GetStepCount());
  battle->SaveCrewProgress();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static bool booted = (boot(), true);
  (void)booted;
  if (size < 1) return 0;
  restore_demo_files();
  std::vector<uint64_t> memory(1 << 17);
  property doc = read_text_document(data + 1, size - 1, &memory);
  if (!doc) return 0;
  switch (data[0] % 3) {
    case 0:
      g_replaced = 0;
      GetBattleMemberGameData()->ReadCharacterParamDocument(doc);
      read_demo(story_load_answer_demo(), 2);
      break;
    case 1:
      g_replaced = 1;
      GetStoryGameData()->ReadDatabaseDocument(doc);
      read_demo(story_load_answer_demo(), 2);
      break;
    default:
      ResetPlayerGameData();
      OvmServ::OnLoadAnswer(top_node(doc));
      break;
  }
  property_destroy(doc);
  ask_story();
  walk_holes();
  fight();
  return 0;
}
