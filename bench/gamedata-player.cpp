// A card-holding player's round: the player-load answer (the data tool's
// full profile) through the load handler into the profile, play settings,
// items and parameter lists, then the save request written and serialised,
// beside pugixml parsing the same answer into the same records by the same
// rules and writing the same request. Prints microseconds per player and
// the ratio.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <pugixml.hpp>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "bench-boot.h"
#include "gamedata-manager.h"
#include "ovm-serv.h"
#include "player-demo.h"

namespace {

// Times one player's full round, from load answer to written save request, in two implementations.
// main boots the engine, makes the answer text, creates the game data and sets the player's ids
// before the benchmarks run. Both sides then fill the same global game data objects, so each round
// starts by resetting them, applies the same changes through play and builds its request from the
// live records. Each side leaves its mean time in g_us for the closing ratio.
constexpr size_t kHeapSize = 64u << 20;
constexpr uint32_t kDocumentMemory = 1u << 20;
constexpr uint32_t kFlags = PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE | PROP_FLAG_APPEND;

std::string g_answer;
// Microseconds per round: slot 0 is the store's own path, slot 1 pugixml's.
double g_us[2];

// Starts counting when it is constructed, so buffers should be allocated before it. stop writes
// the mean over the whole loop: 2000000 us over 10000 rounds gives 200. With no iterations *out
// stays as it was. A benchmark function may be called several times while the library settles the
// iteration count, and the last call's mean is the one that remains.
struct RateClock {
  double *out;
  std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
  void stop(int64_t iterations) {
    std::chrono::duration<double, std::micro> us = std::chrono::steady_clock::now() - start;
    if (iterations > 0) *out = us.count() / (double)iterations;
  }
};

// The objects a player's round fills, back to their start; the whole
// player reset (the chart tables) would hide both sides' work.
void reset_player_objects() {
  // The parsers write only the fields they find and append to lists such as factory_goods, so
  // leftovers of the last round would mix into the next. Both sides call this inside the timed
  // loop and pay the same for it.
  GetPlayerInfoGameData()->Reset();
  GetPlayerSettingGameData()->Reset();
  GetPlayerItemGameData()->Reset();
  GetPlayerParamGameData()->Reset();
}

// The changes of a play, the same on both sides.
void play(PlayerInfoData *profile) {
  // The pointers from FindItem and GetList are used straight away, so items (0, 101) and (6, 40)
  // and parameter list (5, 0) have to exist by now. pugi_save writes that same list (5, 0).
  profile->entered = 1;
  profile->AddBlasterEnergy(50);
  profile->AddCurrency(kCurrencyBlocks, 30, false);
  GetPlayerItemGameData()->FindItem(0, 101)->SetParam(8, true);
  GetPlayerItemGameData()->FindItem(6, 40)->SetParam(25, true);
  GetPlayerParamGameData()->GetList(5, 0)->SetValue(10, 3);
}

void BM_OvmServLoadAndSave(benchmark::State &state) {
  // Allocated once and reused by every round, so the loop does not time these buffers. Elements of
  // uint64_t give 8-byte alignment: 1048576 / 8 = 131072 of them make up the 1 MiB passed as the
  // size.
  std::vector<uint64_t> answer_memory(kDocumentMemory / 8), request_memory(kDocumentMemory / 8);
  std::vector<char> written(1 << 16);
  RateClock clock{&g_us[0]};
  for (auto _ : state) {
    reset_player_objects();
    property answer = property_mem_read(g_answer.data(), (uint32_t)g_answer.size(), kFlags,
                                        answer_memory.data(), kDocumentMemory);
    OvmServ::OnLoadAnswer(property_node_traversal(property_search(answer, nullptr, "/"), PROP_TRAVERSE_FIRST));
    // The node given to the handler belongs to this document, so it can be destroyed only after
    // the handler has returned. The next round reads its answer into the same memory.
    property_destroy(answer);
    play(GetPlayerInfoGameData()->GetPlayerInfoRecord());
    property request = property_create(kFlags, request_memory.data(), kDocumentMemory);
    property_node save = property_node_create(request, nullptr, PROP_TYPE_VOID, "save");
    if (!OvmServ::FillSaveRequest(request, save)) return state.SkipWithError("no save request");
    // The request has to fit in the 65536 bytes of written; a result of zero or less ends the
    // benchmark with an error.
    int32_t size = property_mem_write(request, written.data(), (uint32_t)written.size());
    property_destroy(request);
    if (size <= 0) return state.SkipWithError("request not written");
    benchmark::DoNotOptimize(written.data());
  }
  clock.stop(state.iterations());
}
BENCHMARK(BM_OvmServLoadAndSave)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// --- pugixml's side -----------------------------------------------------

template <typename T>
void number(pugi::xml_node parent, const char *name, T *out) {
  // An absent element leaves the field at its reset value, while an empty one stores 0. The number
  // is read as 64 bits and then cast to the field's own type.
  if (pugi::xml_node node = parent.child(name)) *out = (T)node.text().as_llong();
}

// Leaves the field alone when the element is absent. strncpy adds no terminator when the text
// fills the space, so the last byte is set by hand: a 9-byte field keeps at most 8 bytes of text.
void text(pugi::xml_node parent, const char *name, char *out, size_t size) {
  if (pugi::xml_node node = parent.child(name)) {
    std::strncpy(out, node.text().get(), size - 1);
    out[size - 1] = '\0';
  }
}

void pugi_profile(pugi::xml_node a, PlayerInfoData *r) {
  number(a, "result", &r->result);
  // The result code decides how much is read: 1 stops here with nothing else taken, 2 stops after
  // the name, and other values go on to the full profile.
  if (r->result == 1) return;
  text(a, "name", r->name, sizeof r->name);
  if (r->result == 2) return;
  text(a, "code", r->code, sizeof r->code);
  text(a, "qrne_id", r->qrne_id, sizeof r->qrne_id);
  number(a, "appeal_id", &r->appeal_id);
  number(a, "skill_level", &r->skill_level);
  number(a, "skill_base_id", &r->skill_base_id);
  number(a, "skill_name_id", &r->skill_name_id);
  number(a, "gamecoin_packet", &r->currency[0]);
  number(a, "gamecoin_block", &r->currency[1]);
  number(a, "blaster_energy", &r->blaster_energy);
  number(a, "blaster_count", &r->blaster_count);
  // The table holds uint32_t pointers, so a counter of another width cannot be added here and
  // needs its own call to number.
  const std::pair<const char *, uint32_t *> counters[] = {
      {"play_count", &r->play_count},         {"day_count", &r->day_count},
      {"today_count", &r->today_count},       {"play_chain", &r->play_chain},
      {"max_play_chain", &r->max_play_chain}, {"week_count", &r->week_count},
      {"week_play_count", &r->week_play_count}, {"week_chain", &r->week_chain},
      {"max_week_chain", &r->max_week_chain}, {"creator_id", &r->creator_id}};
  for (const auto &[name, field] : counters) number(a, name, field);
  // When the parent element is missing, child gives an empty node whose own children are empty
  // too, so number changes nothing and no check is needed.
  number(a.child("ovappli"), "relation", &r->app_relation);
  number(a.child("ov_shop"), "packet_booster", &r->packet_booster);
  number(a.child("ov_shop"), "block_booster", &r->block_booster);
  text(a, "vqt_id", r->vqt_id, sizeof r->vqt_id);
  number(a, "block_no", &r->block_no);
  for (pugi::xml_node info : a.child("quarn_factory").children("info")) {
    int32_t status = info.child("status").text().as_int();
    // Only goods with status 1 or 3 are kept. A missing status reads as 0 and is passed over.
    if (status == 1 || status == 3) r->factory_goods.push_back(info.child("goods_id").text().as_int());
  }
  // A campaign without the flag reads as false and is left out.
  for (pugi::xml_node c : a.children("campaign"))
    if (c.child("jackpot_flg").text().as_bool()) r->jackpot_campaigns.push_back(c.child("campaign_id").text().as_int());
  number(a.child("cloud"), "relation", &r->cloud_relation);
  // Keyed by ranking_id, so a later entry with the same id replaces the earlier value.
  for (pugi::xml_node info : a.child("something").children("info"))
    r->rankings[info.child("ranking_id").text().as_int()] = info.child("value").text().as_llong();
  if (pugi::xml_node f = a.child("festival")) {
    number(f, "fes_id", &r->fes_id);
    number(f, "live_energy", &r->live_energy);
    for (pugi::xml_node b : f.children("bonus"))
      r->live_energy_bonus.push_back({b.child("energy_type").text().as_int(), b.child("live_energy").text().as_int()});
  }
}

void pugi_settings(pugi::xml_node a, PlayerSettingData *s) {
  number(a, "hispeed", &s->hispeed);
  number(a, "lanespeed", &s->lanespeed);
  number(a, "gauge_option", &s->gauge_option);
  number(a, "ars_option", &s->ars_option);
  number(a, "notes_option", &s->notes_option);
  number(a, "early_late_disp", &s->early_late_disp);
  number(a, "draw_adjust", &s->draw_adjust);
  number(a, "eff_c_left", &s->eff_c_left);
  number(a, "eff_c_right", &s->eff_c_right);
  number(a, "last_music_id", &s->last_music_id);
  number(a, "last_music_type", &s->last_music_type);
  number(a, "sort_type", &s->sort_type);
  number(a, "narrow_down", &s->narrow_down);
  number(a, "headphone", &s->headphone);
  // Has to follow the read above, so that it holds the loaded value, or the reset one if the
  // answer has no headphone element.
  s->headphone_saved = s->headphone;
}

void pugi_items_and_params(pugi::xml_node a) {
  CPlayerItemGameData *items = GetPlayerItemGameData();
  for (pugi::xml_node info : a.child("item").children("info")) {
    int32_t type = info.child("type").text().as_int();
    PlayerItemData *item = items->FindItem(type, info.child("id").text().as_int());
    // The lookup can give no record or one of another type; either way the entry is skipped, so
    // that it does not overwrite a foreign item.
    if (!item || item->type != type) continue;
    // Both start equal. pugi_save later subtracts loaded_param from param, so an item loaded at 10
    // and now at 25 is written with a difference of 15.
    item->param = item->loaded_param = info.child("param").text().as_int();
    item->state = kItemStateOwned;
  }
  for (pugi::xml_node info : a.child("item_cloud").children("info")) {
    int32_t type = info.child("type").text().as_int();
    PlayerItemData *item = items->FindItem(type, info.child("id").text().as_int());
    // Cloud entries count only for types 0, 1 and 11. They fill the separate cloud fields and
    // leave param and state as the item list set them.
    if (!item || item->type != type || (type != 0 && type != 1 && type != 11)) continue;
    item->cloud_param = info.child("param").text().as_int();
    item->cloud_state = kItemStateOwned;
  }
  for (pugi::xml_node info : a.child("param").children("info")) {
    // Zeroed for each entry, so a short list is padded: "3 5" gives 3, 5 and then zeros.
    int32_t values[kParamValueCount] = {};
    std::istringstream list(info.child("param").text().get());
    // The reading happens in the condition, which is why the body is empty. It ends at
    // kParamValueCount values or at the first text that is not a number, and further values are
    // ignored.
    for (int32_t i = 0; i < kParamValueCount && list >> values[i]; ++i) {
    }
    int32_t type = info.child("type").text().as_int(), id = info.child("id").text().as_int();
    GetPlayerParamGameData()->GetList(type, id)->Load(type, id, values);
  }
}

// The type name is written as given and not checked against T, so the caller must keep the two in
// step. One-byte integers are promoted to int on assignment and come out as digits, not as
// characters.
template <typename T>
void put(pugi::xml_node parent, const char *name, const char *type, T value) {
  pugi::xml_node node = parent.append_child(name);
  node.append_attribute("__type") = type;
  node.text() = value;
}

// Elements come out in the order of these calls. The values are taken from the live records, so
// play must have run before.
void pugi_save(pugi::xml_node save) {
  const PlayerInfoData &r = *GetPlayerInfoGameData()->GetPlayerInfoRecord();
  save.append_attribute("ver") = "0";
  // The refid and player_id repeat what main gives to SetRefId and SetPlayerValue. Change them
  // together, or the two sides no longer write the same request.
  put(save, "refid", "str", "DEMOREF");
  put(save, "player_id", "u32", 1234u);
  put(save, "locid", "str", "");
  put(save, "appeal_id", "u16", (unsigned)r.appeal_id);
  put(save, "skill_level", "s16", r.skill_level);
  put(save, "skill_base_id", "s16", r.skill_base_id);
  put(save, "skill_name_id", "s16", r.skill_name_id);
  // Index 0 is the packet and index 1 the block, as in pugi_profile.
  put(save, "earned_gamecoin_packet", "u32", r.earned_currency[0]);
  put(save, "earned_gamecoin_block", "u32", r.earned_currency[1]);
  put(save, "earned_blaster_energy", "s32", r.earned_blaster_energy);
  put(save, "p_start", "u64", (unsigned long long)r.play_start);
  put(save, "p_end", "u64", (unsigned long long)r.play_end);
  pugi::xml_node shop = save.append_child("ov_shop");
  put(shop, "used_packet_booster", "s32", r.used_packet_booster);
  put(shop, "used_block_booster", "s32", r.used_block_booster);
  const PlayerSettingData &s = *GetPlayerSettingGameData()->GetPlayerSettingRecord();
  put(save, "hispeed", "s32", s.hispeed);
  put(save, "lanespeed", "u32", s.lanespeed);
  // The first entry names std::pair so that the loop can deduce the list's element type; the plain
  // braces after it convert to that type.
  for (auto [name, value] : {std::pair{"gauge_option", s.gauge_option}, {"ars_option", s.ars_option},
                             {"notes_option", s.notes_option}, {"early_late_disp", s.early_late_disp}})
    put(save, name, "u8", value);
  put(save, "draw_adjust", "s32", s.draw_adjust);
  put(save, "eff_c_left", "u8", s.eff_c_left);
  put(save, "eff_c_right", "u8", s.eff_c_right);
  put(save, "music_id", "s32", s.last_music_id);
  put(save, "music_type", "u8", s.last_music_type);
  put(save, "sort_type", "u8", s.sort_type);
  put(save, "narrow_down", "u8", s.narrow_down);
  put(save, "headphone", "u8", (unsigned)s.headphone);
  pugi::xml_node item_list = save.append_child("item");
  // Without an appeal-card file every type's first record has id 0, and a
  // type's records lie together: the same walk the store's writer makes.
  for (int32_t type = 0; type < kItemTypeCount; ++type) {
    const PlayerItemData *first = GetPlayerItemGameData()->FindItem(type, 0);
    // A type with no record for id 0 is skipped whole by the test on first.
    for (int32_t i = 0; first && i < GetItemTypeCapacity(type); ++i) {
      const PlayerItemData *item = first + i;
      // Unchanged items are left out, so the request grows with what the round touched and not
      // with the capacity of the types.
      if (!item->changed) continue;
      pugi::xml_node info = item_list.append_child("info");
      put(info, "id", "u32", item->id);
      put(info, "type", "u32", item->type);
      put(info, "param", "u32", item->param);
      // Only types under the difference rule also carry the change since loading, which is signed
      // and can be negative.
      if (GetItemTypeRule(type) == kItemRuleDifference) put(info, "diff_param", "s32", item->param - item->loaded_param);
    }
  }
  pugi::xml_node params = save.append_child("param");
  PlayerParamData *list = GetPlayerParamGameData()->GetList(5, 0);
  pugi::xml_node info = params.append_child("info");
  put(info, "type", "s32", list->GetType());
  put(info, "id", "s32", list->GetId());
  std::string values;
  // Each value is followed by a space, the last one too, so three used values 1, 0 and 3 become "1
  // 0 3 ". The __count attribute below uses the same length and must match the number of values.
  for (int32_t i = 0; i < list->GetUsedLength(); ++i) values += std::to_string(list->GetValue(i)) + " ";
  pugi::xml_node array = info.append_child("param");
  array.append_attribute("__type") = "s32";
  array.append_attribute("__count") = list->GetUsedLength();
  array.text() = values.c_str();
  save.append_child("music");  // no stage played
  put(save, "blaster_count", "u32", 0u);
  // The print element is made first and handed over as the parent, so count ends up inside it and
  // not beside it.
  put(save.append_child("print"), "count", "s32", 0);
  put(save, "start_option", "s8", 0);
}

void BM_PugixmlLoadAndSave(benchmark::State &state) {
  RateClock clock{&g_us[1]};
  for (auto _ : state) {
    reset_player_objects();
    pugi::xml_document doc;
    // load_buffer parses a copy of its own, so g_answer stays intact for the following rounds.
    if (!doc.load_buffer(g_answer.data(), g_answer.size())) return state.SkipWithError("pugixml failed");
    pugi::xml_node a = doc.child("qn5_load");
    PlayerInfoData *profile = GetPlayerInfoGameData()->GetPlayerInfoRecord();
    // The at-load record is copied right after this and before play changes the profile, so it
    // keeps the values as loaded.
    pugi_profile(a, profile);
    *GetPlayerInfoGameData()->GetPlayerInfoRecordAtLoad() = *profile;
    pugi_settings(a, GetPlayerSettingGameData()->GetPlayerSettingRecord());
    pugi_items_and_params(a);
    play(profile);
    pugi::xml_document request;
    pugi_save(request.append_child("save"));
    std::ostringstream written;
    // Raw format writes no indentation or line breaks, which keeps formatting work out of the
    // time.
    request.save(written, "", pugi::format_raw);
    benchmark::DoNotOptimize(written.str().data());
  }
  clock.stop(state.iterations());
}
BENCHMARK(BM_PugixmlLoadAndSave)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace

int main(int argc, char **argv) {
  benchmark::Initialize(&argc, argv);
  std::string root = bench_boot_in_temp_root("gamedata-player", kHeapSize);
  g_answer = player_load_answer_demo(0);
  // The game data has to exist before the benchmarks, which use its objects without checking for
  // null. It is destroyed after them and before the engine shuts down.
  CreateAllGameData();
  OvmServ::SetRefId("DEMOREF");
  GetPlayerMirtInfo()->SetPlayerValue(1234);
  benchmark::RunSpecifiedBenchmarks();
  DestroyAllGameData();
  bench_shutdown_temp_root(root);
  benchmark::Shutdown();
  // Both sides must have run, or nothing is printed. A ratio below 1 means the store is faster:
  // 150 us against 300 us gives 0.50.
  if (g_us[0] > 0 && g_us[1] > 0)
    std::printf("player load and save: store %.1f us per player, pugixml %.1f us, ratio %.2f\n", g_us[0],
                g_us[1], g_us[0] / g_us[1]);
  return 0;
}
