// Outside bytes as the story map's episodes: the bytes before the first NUL
// are wormhole definition lines, the rest a player load answer with its
// story records and player items. Then the radar map is set up and every
// page, every ring step both ways, every scripted page move and the select
// scene's decisions run; each ends and keeps the map's values in range.
#include <cstring>
#include <string>
#include <vector>

#include "fuzz-game-data.h"
#include "fuzz-support.h"
#include "gamehelper-charts.h"
#include "gamehelper-story.h"
#include "ovm-serv.h"
#include "scene-map-select-rules.h"
#include "scene-radar-map-model.h"
#include "story-demo.h"

namespace {

void boot() {
  fuzz_boot_game_data();
  InstallGameHelperRules();
  std::string db = story_db_file_demo();
  std::vector<uint64_t> memory(1 << 17);
  property doc = fuzz_read_document(db.data(), db.size(), &memory);
  check(doc && GetStoryGameData()->ReadDatabaseDocument(doc));
  property_destroy(doc);
}

void apply_lines(const std::string &lines) {
  size_t at = 0;
  while (at < lines.size()) {
    size_t end = lines.find('\n', at);
    if (end == std::string::npos) end = lines.size();
    GetWHoleDataMan()->ApplyWormholeLine(lines.substr(at, end - at).c_str());
    at = end + 1;
  }
}

void check_map(const CRadarMapNavigator &map) {
  check(map.PageCount() == 0 || (map.CurrentPage() >= 0 && map.CurrentPage() < map.PageCount()));
  check(map.TargetPage() >= 0 && (map.PageCount() == 0 || map.TargetPage() < map.PageCount()));
  check(map.CurrentPageObject().Count() >= 0 && map.CurrentPageObject().Count() <= kRadarMaxMarkers);
  check(map.RingIndex() >= 0 && map.RingIndex() < kRadarRingModulus);
  RadarRingLook looks[kRadarRingPanels];
  int32_t n = map.RingLooks(looks);
  check(n == kRadarRingPanels);
  for (int32_t i = 0; i < n; ++i) check(looks[i].panel >= 0 && looks[i].panel < kRadarRingPanels);
  EpisodeTexture(map.Selected());
  MarkerLayerName(map.Selected());
}

void step_ring(CRadarMapNavigator *map) {
  int32_t slots = map->CurrentPageObject().Count() + 1;
  for (int32_t step : {1, -1}) {
    for (int32_t i = 0; i <= slots; ++i) {
      map->AddSteps(step);
      map->Update();
      check_map(*map);
    }
  }
}

void visit_pages(CRadarMapNavigator *map) {
  for (int32_t page = 0; page < map->PageCount(); ++page) {
    map->TurnPage(page - map->TargetPage());
    for (int32_t frame = 0; frame < 400 && !map->IsPageSettled(); ++frame) map->Update();
    check(map->IsPageSettled());
    map->Update();
    check_map(*map);
    step_ring(map);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static bool booted = (boot(), true);
  (void)booted;
  const char *text = (const char *)data;
  size_t split = strnlen(text, size);
  ResetPlayerGameData();
  GetWHoleDataMan()->Reset();
  if (split < size) {
    std::vector<uint64_t> memory(1 << 17);
    property doc = fuzz_read_document(text + split + 1, size - split - 1, &memory);
    if (doc) {
      OvmServ::OnLoadAnswer(fuzz_top_node(doc));
      property_destroy(doc);
    }
  }
  apply_lines(std::string(text, split));
  CRadarMapNavigator map;
  map.Setup(GetWHoleDataMan());
  check_map(map);
  visit_pages(&map);
  for (int32_t id = 0; id <= kWormholeMaxId + 1; ++id) {
    map.MoveToPageOf(id);
    check_map(map);
  }
  EnterMapSelect();
  ChooseMapSelectSequence(GetWHoleDataMan());
  RevealGroupPlaysStory();
  for (int32_t value = 0; value <= 6; ++value) RevealGroupEpisode(GetWHoleDataMan(), value);
  return 0;
}
