// The data tool's demo answers reach the cabinet as the loopback server
// sends them: the document written as JSON by the property library, its
// root's members the answer's "data", carried back into property nodes as
// the transport does. Read that way, each answer must fill the game data
// objects exactly as the same document read from its XML text does.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "gamedata-demo.h"
#include "gamedata-manager.h"
#include "gamedata-records.h"
#include "gamedata-rivals.h"
#include "gamedata-serial-code.h"
#include "kinds/kind-table.h"
#include "kzm-property-descriptor.h"
#include "nanojson.h"
#include "network-answers.h"
#include "ovm-serv.h"
#include "partner-json-property.h"
#include "store/store-fixture.h"

namespace gamedata_test {
namespace {

using Snapshot = std::vector<std::string>;
using KzmXAlphaVersion::Property::KzmPropertyDescriptor;
namespace PropertyNode = KzmXAlphaVersion::Property::KzmPropertyNode;

constexpr uint32_t kAnswerMemory = 4u << 20;

template <typename... Values>
std::string Line(const char *name, const Values &...values) {
  std::ostringstream line;
  line << name;
  ((line << ' ' << values), ...);
  return line.str();
}

thread_local std::string *g_json_out = nullptr;

int32_t CollectJson(uint32_t, const void *bytes, uint32_t size, void *) {
  g_json_out->append(static_cast<const char *>(bytes), size);
  return static_cast<int32_t>(size);
}

// The document as the server's answer table writes a data file: the
// property library's JSON writer; the root element's value is the data.
std::string ServerData(const std::string &xml) {
  std::vector<uint64_t> memory(kAnswerMemory / 8);
  property prop = property_mem_read(xml.data(), (uint32_t)xml.size(),
                                    PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE | PROP_FLAG_APPEND,
                                    memory.data(), kAnswerMemory);
  if (!prop) return "";
  char root[256] = {};
  property_node_name(property_node_traversal(property_search(prop, nullptr, "/"), PROP_TRAVERSE_FIRST), root,
                     sizeof root);
  property_set_flag(prop, PROP_FLAG_JSON, PROP_FLAG_BINARY | PROP_FLAG_JSON);
  std::string written;
  g_json_out = &written;
  int32_t rc = property_part_write(prop, nullptr, CollectJson, 0);
  g_json_out = nullptr;
  property_destroy(prop);
  if (rc < 0) return "";
  return JsonValue_ToText(JsonValue_Member(JsonParse_String(written), root), true);
}

// The snapshot of what a kind's reader filled, from the objects' getters.
struct AnswerCase {
  const char *file;
  int32_t kind;
  std::function<Snapshot()> snapshot;
  bool needs_result = false;  // a load answer's one group, without "result"
};

Snapshot PlayerObjects() {
  PlayerInfoData *profile = GetPlayerInfoGameData()->GetPlayerInfoRecord();
  Snapshot lines = {Line("result", profile->result), Line("name", profile->name),
                    Line("creator items", GetCreatorItemGameData()->GetCount())};
  // The save request writes every field of the player objects.
  profile->entered = 1;
  lines.push_back(network_testing::SaveRequestText());
  profile->entered = 0;
  return lines;
}

Snapshot MusicRecords() {
  Snapshot lines;
  CMusicRecordGameData *records = GetMusicRecordGameData();
  for (int32_t id = 0; id < kMusicIdCount; ++id)
    for (int32_t d = 0; d < kDifficultyCount; ++d) {
      const MusicRecordData *r = records->GetRecord(id, d);
      if (!r || r->music_id < 0) continue;
      lines.push_back(Line("record", id, d, r->score, r->clear_mark, r->grade, r->param5, r->play_count,
                           r->score_detail[0], r->score_detail[1], r->score_detail[2], r->last_play_time,
                           r->zemtra_value, r->open_state, (int)r->forced_open, r->status_word));
    }
  lines.push_back(Line("highest cleared", records->GetHighestClearedLevel()));
  CAutomationRecordGameData *generated = GetAutomationRecordGameData();
  for (int32_t id : {501, 502, 503, 504}) {
    if (!generated->HasRecord(id)) continue;
    const AutomaRecordData &r = *generated->GetOrCreateRecord(id);
    lines.push_back(Line("generated", id, r.best_score, r.value1));
  }
  return lines;
}

Snapshot Hiscores() {
  Snapshot lines;
  for (int32_t id = 0; id < kMusicIdCount; ++id)
    for (int32_t d = 0; d < kDifficultyCount; ++d) {
      const MusicHiscoreData *r = GetMusicHiscoreRecord(id, d);
      if (!r || (r->area_score == 0 && r->local_score == 0 && r->area_code[0] == '\0')) continue;
      lines.push_back(Line("hiscore", id, d, r->area_score, r->area_code, r->area_name, r->local_score,
                           r->local_code, r->local_name, r->cr, r->average_score));
    }
  return lines;
}

Snapshot Rivals() {
  CRivalGameData *rivals = GetRivalGameData();
  Snapshot lines = {Line("rivals", rivals->GetRivalCount())};
  for (int32_t i = 0; i < rivals->GetRivalCount(); ++i) {
    const RivalRecord *r = rivals->GetRival(i);
    lines.push_back(Line("rival", r->no, r->seq, r->name));
    for (int32_t id = 0; id < kMusicIdCount; ++id)
      for (int32_t d = 0; d < kDifficultyCount; ++d) {
        const RivalScore *s = CRivalGameData::GetRivalScore(r, id, d);
        if (s && (s->score || s->clear_mark || s->score_grade))
          lines.push_back(Line("score", id, d, s->score, s->clear_mark, s->score_grade));
      }
  }
  return lines;
}

Snapshot CommonObjects() {
  CCommonGameData *common = GetCommonGameData();
  Snapshot lines = {Line("events", common->GetEventCount()), Line("shop", common->GetShopName()),
                    Line("campaign 7", common->GetCampaign7StockCount())};
  for (int32_t i = 0; i < common->GetEventCount(); ++i) lines.push_back(Line("event", common->GetEventText(i)));
  for (int32_t id = 0; id < kMusicIdCount; ++id)
    for (int32_t type = 0; type < kDifficultyCount; ++type)
      if (const auto *limited = common->FindLimitedMusic(id, type))
        lines.push_back(Line("limited", id, type, (int)limited->limited));
  CAppealCardInfoGameData *cards = GetAppealCardInfoGameData();
  for (int32_t i = 0; i < cards->GetCount(); ++i) {
    const AppealCardInfo *card = cards->GetByIndex(i);
    lines.push_back(Line("card", card->card_id, card->title, card->illustrator, card->date, card->loaded_date,
                         (int)card->generator_bits, (int)card->rarity, (int)card->genre, card->sort_no));
  }
  CMusicInfoGameData *music = GetMusicInfoGameData();
  for (int32_t id : {12, 101, 102, 103}) {
    const MusicInfoData *m = music->FindMusic(id);
    if (m)
      lines.push_back(Line("music", id, m->title_name, m->ascii, m->distribution_date, (int)m->level[2],
                           m->GetLimited(2)));
  }
  return lines;
}

Snapshot SerialCode() {
  CSerialCodeGameData *serial = GetSerialCodeGameData();
  Snapshot lines = {Line("serial", serial->GetSerialResult(), serial->GetSerialName(), serial->GetGamecoinPacket(),
                         serial->GetGamecoinBlock())};
  for (int32_t i = 0; i < serial->GetSerialItemCount(); ++i)
    lines.push_back(Line("item", serial->GetSerialItem(i)->type, serial->GetSerialItem(i)->id));
  return lines;
}

Snapshot PrintHistoryOfThePlayer() {
  PrintHistory *history = GetRealGeneratorGameData()->GetPlayerHistory();
  Snapshot lines = {Line("history", history->count, history->capacity, (int)history->dirty)};
  for (int32_t i = 0; i < history->count; ++i) {
    const PrintHistoryEntry &e = history->entries[i];
    std::string line = Line("entry", e.card_id, e.print_id, e.remain, e.print_time, e.oc_type, e.oc_param);
    for (const char *text : e.option_str) line += std::string(" '") + text + "'";
    for (int32_t value : e.option_int) line += " " + std::to_string(value);
    lines.push_back(line);
  }
  return lines;
}

Snapshot BuyAnswerFields() {
  const BuyAnswer &a = OvmServ::DataOf<COvmServGameBuy>(OvmServ::kRequestBuy)->answer;
  return {Line("buy", a.result, a.packets, a.blocks)};
}

Snapshot EnergyAnswerFields() {
  const EventEnergyAnswer &a = OvmServ::DataOf<COvmServGameSavePolicyBreak>(OvmServ::kRequestSavePolicyBreak)->answer;
  return {Line("energy", a.result, a.after)};
}

int32_t g_received_play_id;

Snapshot PlayId() { return {Line("play id", g_received_play_id)}; }

// The bytes of a plain record, every field at once.
template <typename Record>
std::string Bytes(const Record &record) {
  static_assert(std::is_trivially_copyable_v<Record>);
  std::string text;
  const unsigned char *bytes = reinterpret_cast<const unsigned char *>(&record);
  for (size_t i = 0; i < sizeof record; ++i) text += std::to_string(bytes[i]) + ",";
  return text;
}

Snapshot FloorInfection() {
  Snapshot lines;
  for (const FloorInfectionEvent &e : GetFloorInfectionGameData()->events) {
    lines.push_back(Line("event", e.id, e.target_id, e.start_date, e.end_date, e.exp));
    for (const FloorInfectionMusic &m : e.musics) lines.push_back(Line("music", m.no, m.point, m.music_id));
  }
  return lines;
}

Snapshot PolicyBreak() {
  Snapshot lines;
  CPolicyBreakGameData *pb = GetPolicyBreakGameData();
  for (int32_t i = 0; i < pb->GetEventCount(); ++i) {
    const PolicyBreakEvent &e = *pb->GetEvent(i);
    lines.push_back(Line("event", e.id, e.target_id, e.start_time, e.end_time, e.exp));
    for (const PolicyBreakMusic &m : e.musics) lines.push_back(Line("music", m.no, m.point, m.music_id));
  }
  for (int32_t i = 0; const PolicyBreakEnergy *energy = pb->GetEnergy(i); ++i)
    lines.push_back(Line("energy", energy->target_id, energy->energy));
  return lines;
}

Snapshot CreatorItems() {
  Snapshot lines;
  CCreatorItemGameData *items = GetCreatorItemGameData();
  for (int32_t i = 0; i < items->GetCount(); ++i) {
    const CreatorItem &item = *items->GetItem(i);
    lines.push_back(Line("creator", item.creatorType, item.itemId, item.param));
  }
  return lines;
}

Snapshot AutomationTracks() {
  Snapshot lines;
  CAutomationTrackGameData *tracks = GetAutomationTrackGameData();
  lines.push_back(Line("tracks", tracks->GetTrackCount()));
  for (int32_t id = 500; id < 510; ++id)
    if (auto t = tracks->FindTrack(id))
      lines.push_back(Line("track", id, t->mix_code, t->mix_name, t->seq, t->player_name, t->generate_param,
                           t->distribution_date, t->jacket_id, t->tag_bit));
  return lines;
}

Snapshot CommonWithGoods() {
  Snapshot lines = CommonObjects();
  CExtendGameData *extend = GetExtendGameData();
  for (int32_t type = 0; type < 18; ++type)
    for (int32_t i = 0; i < extend->GetCount(type); ++i)
      lines.push_back(Line("extend", type, Bytes(*extend->GetEntry(type, i))));
  CCommonGameData *common = GetCommonGameData();
  for (int32_t i = 0; i < common->GetFactoryStockCount(); ++i)
    lines.push_back(Line("stock", Bytes(*common->GetFactoryStock(i))));
  for (int32_t i = 0; i < common->GetFactoryGoodsCount(); ++i) {
    const FactoryGoods &g = *common->GetFactoryGoods(i);
    lines.push_back(Line("goods", (int)g.factory_id, g.goods_id, (int)g.goods_type, g.name, g.tex_name, g.stock_num));
  }
  return lines;
}

// The print answer fills the slots that hold a card and the items it
// names: slots 0 and 1 are made to hold one first.
Snapshot PrintSlots() {
  Snapshot lines;
  CRealGeneratorGameData *cards = GetRealGeneratorGameData();
  for (int32_t i = 0; i < 4; ++i) {
    RealGeneratorSlot *slot = cards->GetSlot(i);
    if (i < 2 && slot->state == 0) slot->state = 1;
    lines.push_back(Line("slot", i, slot->state, slot->shown_state, slot->print_id));
  }
  for (auto [type, id] : {std::pair{6, 31}, std::pair{7, 3}})
    if (const auto *item = GetPlayerItemGameData()->FindItem(type, id))
      lines.push_back(Line("item", type, id, item->param));
  return lines;
}

const AnswerCase kCases[] = {
    {"player_load.xml", OvmServ::kRequestLoad, PlayerObjects},
    {"player_load_story.xml", OvmServ::kRequestLoad, PlayerObjects},
    {"player_load_name.xml", OvmServ::kRequestLoad, PlayerObjects},
    {"common.xml", OvmServ::kRequestCommon, CommonObjects},
    {"music_record.xml", OvmServ::kRequestLoadMusic, MusicRecords},
    {"automation_records.xml", OvmServ::kRequestLoadMusic, MusicRecords},
    {"hiscore.xml", OvmServ::kRequestHiscore, Hiscores},
    {"rivals.xml", OvmServ::kRequestLoadRival, Rivals},
    {"serial_code.xml", OvmServ::kRequestSerialCode, SerialCode},
    {"print_history.xml", OvmServ::kRequestPrintHistory, PrintHistoryOfThePlayer},
    {"buy.xml", OvmServ::kRequestBuy, BuyAnswerFields},
    {"policy_break_save.xml", OvmServ::kRequestSavePolicyBreak, EnergyAnswerFields},
    {"play_start.xml", OvmServ::kRequestPlayStart, PlayId},
    {"player_load_none.xml", OvmServ::kRequestLoad, PlayerObjects},
    {"common-gbk40.xml", OvmServ::kRequestCommon, CommonObjects},
    {"goods_common.xml", OvmServ::kRequestCommon, CommonWithGoods},
    {"serial_code_no_block.xml", OvmServ::kRequestSerialCode, SerialCode},
    {"print.xml", OvmServ::kRequestPrint, PrintSlots},
    // Load answers of one group each, given the result of a whole one.
    {"floor_infection.xml", OvmServ::kRequestLoad, FloorInfection, true},
    {"policy_break.xml", OvmServ::kRequestLoad, PolicyBreak, true},
    {"creator_items.xml", OvmServ::kRequestLoad, CreatorItems, true},
    {"automation_tracks.xml", OvmServ::kRequestLoad, AutomationTracks, true},
};

class JsonAnswersTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    std::string error;
    ASSERT_EQ(gamedata_demo_write(KZM_GAMEDATA_DEMO_DESCRIPTION, root_ + "/demo", &error), 0) << error;
    ASSERT_EQ(gamedata_demo_write_data_others(root_ + "/data/others", &error), 0) << error;
    OvmServ::SetPlayIdReceiver([](int32_t id) { g_received_play_id = id; });
  }
  void TearDown() override {
    OvmServ::SetPlayIdReceiver(nullptr);
    StoreTest::TearDown();
  }
  std::string Demo(const std::string &name) {
    std::ifstream in(root_ + "/demo/" + name, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }
  // Fresh game data and answer areas, the answer read, what it filled.
  static Snapshot Fill(const AnswerCase &c, const std::function<void()> &read) {
    CreateAllGameData();
    g_received_play_id = 0;
    std::memset(&OvmServ::DataOf<COvmServGameBuy>(OvmServ::kRequestBuy)->answer, 0, sizeof(BuyAnswer));
    std::memset(&OvmServ::DataOf<COvmServGameSavePolicyBreak>(OvmServ::kRequestSavePolicyBreak)->answer, 0,
                sizeof(EventEnergyAnswer));
    Snapshot before = c.snapshot();
    read();
    Snapshot after = c.snapshot();
    DestroyAllGameData();
    EXPECT_NE(before, after) << c.file << ": the answer filled nothing";
    return after;
  }
};

TEST_F(JsonAnswersTest, EachDemoAnswerFillsTheSameFieldsAsJsonAsAsXml) {
  for (const AnswerCase &c : kCases) {
    SCOPED_TRACE(c.file);
    std::string xml = Demo(c.file);
    ASSERT_FALSE(xml.empty());
    if (c.needs_result) {
      const size_t root = xml.find("<qn5_load>");
      ASSERT_NE(root, std::string::npos);
      xml.insert(root + 10, "<result __type=\"s32\">0</result>");
    }
    Snapshot from_xml = Fill(c, [&] {
      network_testing::AnswerDocument answer(xml, kAnswerMemory);
      ASSERT_NE(answer.top, nullptr);
      OvmServ::ReadAnswer(c.kind, answer.top);
    });
    const std::string data = ServerData(xml);
    ASSERT_FALSE(data.empty());
    Snapshot from_json = Fill(c, [&] {
      auto answer = KzmPropertyDescriptor::Create(kAnswerMemory, "response");
      property_node root = answer->Root();
      ASSERT_TRUE(JsonText_ToProperty(root, ("{\"code\":0,\"data\":" + data + "}").c_str()));
      OvmServ::ReadAnswer(c.kind, PropertyNode::Find(root, "/data"));
    });
    ASSERT_EQ(from_xml.size(), from_json.size());
    for (size_t i = 0; i < from_xml.size(); ++i) EXPECT_EQ(from_xml[i], from_json[i]) << "line " << i;
  }
}

}  // namespace
}  // namespace gamedata_test
