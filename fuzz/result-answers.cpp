// The event save's answer from outside: the bytes as an answer document
// (XML or the binary form) through the total result's answer handler,
// then the ranking texts, the point and ticket windows' values and the
// floor-infection list made from what was read. Every text stays inside
// its buffer and every value where the windows expect it.
#include <cstring>
#include <string>
#include <vector>

#include "fuzz-data-root.h"
#include "fuzz-support.h"
#include "gamedata-common.h"
#include "gamedata-manager.h"
#include "gamehelper-charts.h"
#include "gamehelper-player.h"
#include "result-answers.h"
#include "result-floor-infection-panel.h"
#include "result-goods-windows.h"
#include "result-ranking-window.h"

namespace {

// Rankings of every type the texts know, and one they do not.
const char kRankingDefinitions[] =
    "<qn5_common><something>"
    "<info><ranking_id __type=\"s32\">1</ranking_id><ranking_type __type=\"s32\">1</ranking_type>"
    "<ranking_title __type=\"str\">one</ranking_title><border_rank __type=\"s32\">100</border_rank>"
    "<unit_str __type=\"str\">pt</unit_str></info>"
    "<info><ranking_id __type=\"s32\">3</ranking_id><ranking_type __type=\"s32\">3</ranking_type>"
    "<border_rank __type=\"s32\">3</border_rank></info>"
    "<info><ranking_id __type=\"s32\">9</ranking_id><ranking_type __type=\"s32\">9</ranking_type></info>"
    "</something></qn5_common>";

void boot() {
  std::string root = fuzz_boot_data_root(32u << 20, "/tmp/fuzz-result-answers-XXXXXX", {"others"});
  check(!root.empty());
  InstallGameHelperRules();
  CreateAllGameData();
  GetPlayerInfoRecord()->entered = 1;
  static std::vector<uint64_t> memory((1u << 16) / 8);
  property prop = property_mem_read(kRankingDefinitions, sizeof kRankingDefinitions - 1,
                                    PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE | PROP_FLAG_APPEND, memory.data(),
                                    (uint32_t)(memory.size() * 8));
  check(prop != nullptr);
  check(GetCommonGameData()->ReadCommonAnswer(
      property_node_traversal(property_search(prop, nullptr, "/"), PROP_TRAVERSE_FIRST)));
  property_destroy(prop);
}

void check_text(const char *text, size_t size) { check(std::memchr(text, 0, size) != nullptr); }

// The ranking window's texts of every entry read.
void format_rankings() {
  const CCommonGameData *common = GetCommonGameData();
  for (const RankingEntry &entry : GetRankingEntryList()) {
    const RankingInfo *info = common->FindRanking(entry.rankingId);
    RankingTexts texts;
    if (!info || !FormatRankingTexts(entry, *info, &texts)) continue;
    check_text(texts.heading, sizeof texts.heading);
    check_text(texts.period, sizeof texts.period);
    check_text(texts.scoreAndRank, sizeof texts.scoreAndRank);
  }
}

// The point and ticket windows count from what was read to its sum.
void load_goods_windows() {
  CTotalResultTicketGetWindow tickets;
  tickets.LoadTicketNumbers();
  const TicketGetValues &t = GetTicketGetValues();
  check(tickets.GetCounter(0).GetValue() == t.current_ticket && tickets.GetCounter(1).GetValue() == t.add_ticket);
  CTotalResultVpGetWindow points;
  points.LoadPointData();
  check_text(points.GetShopName(), 65);
  for (int32_t g = 0; g < kGoodsCount; ++g) check(points.GetGoodsState(g) >= 0 && points.GetGoodsState(g) <= 2);
  check(points.GetCounter(1).GetValue() == GetQuarnFactoryValues().add_point);
}

// The floor-infection rules over a record whose points the answer chose.
void walk_floor_infection() {
  const QuarnFactoryValues &v = GetQuarnFactoryValues();
  FloorInfectionEventRecord record = {};
  record.event.music_count = v.current_ticket;
  for (int32_t i = 0; i < kFloorInfectionMusicSlots; ++i) record.event.musics[i] = {101, (v.add_point >> (i * 6)) & 63};
  record.storedPoints = v.current_point;
  record.AddPoints(v.add_ticket);
  check(record.completedSteps >= 0 && record.completedSteps <= kFloorInfectionMusicSlots);
  check(record.IsComplete() || record.GetPointsToNextStep() >= 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static bool booted = (boot(), true);
  (void)booted;
  static std::vector<uint64_t> memory((1u << 20) / 8);
  property prop = property_mem_read(data, (uint32_t)size,
                                    PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE | PROP_FLAG_APPEND,
                                    memory.data(), (uint32_t)(memory.size() * 8));
  if (!prop) return 0;
  property_node top = property_node_traversal(property_search(prop, nullptr, "/"), PROP_TRAVERSE_FIRST);
  check(ReadTotalResultAnswer(top));
  property_destroy(prop);
  format_rankings();
  load_goods_windows();
  walk_floor_infection();
  return 0;
}
