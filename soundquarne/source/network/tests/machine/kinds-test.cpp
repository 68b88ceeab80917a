// The kinds' documents and answers at their limits, and the transport glue
// when a call cannot be handed over, over the machine's own objects (no
// server: the builders and readers are run as the worker runs them).
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "gamedata-readers.h"
#include "kinds/kind-table.h"
#include "machine/jrpc-glue.h"
#include "network-answers.h"
#include "ovm-serv.h"

namespace {

using network_testing::AnswerDocument;

// A request document to build into, with its body node.
struct Body {
  std::vector<uint64_t> memory = std::vector<uint64_t>(1 << 17);
  property doc = property_create(PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE | PROP_FLAG_APPEND,
                                 memory.data(), (uint32_t)(memory.size() * 8));
  property_node node = property_node_create(doc, nullptr, PROP_TYPE_VOID, "bizContent");
  ~Body() { property_destroy(doc); }
};

std::string Entries(int count) {
  std::string xml = "<data><entry_id __type=\"u32\">9</entry_id>";
  for (int i = 0; i < count; ++i)
    xml += "<entry><port __type=\"u16\">" + std::to_string(1000 + i) +
           "</port><gip __type=\"4u8\">10 0 0 " + std::to_string(i) + "</gip><lip __type=\"4u8\">192 168 0 " +
           std::to_string(i) + "</lip></entry>";
  return xml + "</data>";
}

const MatchingAnswer &MatchingData() {
  return OvmServ::DataOf<COvmServGameEntryStart>(OvmServ::kRequestEntryStart)->answer;
}

TEST(KindsTest, AMatchingAnswerKeepsItsFirstSixteenPeers) {
  struct Case {
    int entries;
    uint32_t kept;
  } cases[] = {{0, 0}, {3, 3}, {16, 16}, {40, 16}};
  for (const Case &c : cases) {
    AnswerDocument answer(Entries(c.entries));
    ASSERT_NE(answer.top, nullptr);
    OvmServ::ReadAnswer(OvmServ::kRequestEntryStart, answer.top);
    const MatchingAnswer &read = MatchingData();
    EXPECT_EQ(read.entry_id, 9u) << c.entries;
    EXPECT_EQ(read.count, c.kept) << c.entries;
    if (c.kept > 0) {
      const MatchingPeer &last = read.peers[c.kept - 1];
      EXPECT_EQ(last.port, 1000 + c.kept - 1);
      EXPECT_EQ(last.gip[3], c.kept - 1);
      EXPECT_EQ(last.lip[0], 192);
    }
  }
}

TEST(KindsTest, APurchaseOfMoreThan1024ItemsIsNotBuilt) {
  auto record = std::make_unique<BuyRecord>();
  *record = {};
  for (int32_t count : {0, 1024, 1025, -1}) {
    OvmServ::Init();
    record->itemCount = count;
    record->itemIds[0] = 55;
    ASSERT_TRUE(OvmServ::StartBuy(record.get()));
    Body body;
    bool built = OvmServ::BuildRequest(OvmServ::kRequestBuy, body.doc, body.node);
    EXPECT_EQ(built, count >= 0 && count <= 1024) << count;
    if (!built) continue;
    property_node ids = property_search(nullptr, body.node, "item/item_id");
    ASSERT_NE(ids, nullptr) << count;
    EXPECT_EQ(property_node_datasize(ids), 4 * count) << count;
  }
  OvmServ::Shutdown();
}

// Text fields go out within their width, whatever follows in the record.
TEST(KindsTest, TextFieldsAreReadWithinTheirWidth) {
  OvmServ::Init();
  PlayEndRecord play_end{};
  std::memset(play_end.etc, 'e', sizeof play_end.etc);
  TrackResultRecord track{};
  std::memset(track.player_name, 'N', sizeof track.player_name);
  std::memset(track.matching[0].code, 'C', sizeof track.matching[0].code);
  ASSERT_TRUE(OvmServ::StartSaveMusic(track));
  Body body;
  ASSERT_TRUE(OvmServ::BuildRequest(OvmServ::kRequestSaveMusic, body.doc, body.node));
  char name[32] = {}, code[32] = {};
  property_node_refer(nullptr, body.node, "ovappli/player_name", PROP_TYPE_STR, name, sizeof name);
  property_node_refer(nullptr, body.node, "matching/code", PROP_TYPE_STR, code, sizeof code);
  EXPECT_EQ(std::string(name), std::string(9, 'N'));
  EXPECT_EQ(std::string(code), std::string(20, 'C'));
  OvmServ::Shutdown();
}

TEST(KindsTest, ALoungeAnswerKeepsAtMost1024Musics) {
  std::string xml = "<data><interval __type=\"u32\">30</interval>";
  for (int i = 0; i < 1030; ++i) xml += "<wait><m_id __type=\"u32\">" + std::to_string(i + 1) + "</m_id></wait>";
  AnswerDocument answer(xml + "</data>", 4u << 20);
  ASSERT_NE(answer.top, nullptr);
  OvmServ::ReadAnswer(OvmServ::kRequestLounge, answer.top);
  const LoungeAnswer &read = OvmServ::DataOf<COvmServGameLounge>(OvmServ::kRequestLounge)->answer;
  EXPECT_EQ(read.interval, 30u);
  EXPECT_EQ(read.count, 1024);
  EXPECT_EQ(read.music_ids[1023], 1024);
  AnswerDocument none("<data><interval __type=\"u32\">5</interval></data>");
  OvmServ::ReadAnswer(OvmServ::kRequestLounge, none.top);
  EXPECT_EQ(read.count, 0);
  EXPECT_EQ(read.interval, 5u);
}

TEST(KindsTest, ResultsBeforeAnyAnswer) {
  OvmServ::Init();
  EXPECT_EQ(OvmServ::GetFrozenResult(), 1);
  EXPECT_EQ(OvmServ::GetEntryStartResult()->count, 0u);
  EXPECT_EQ(OvmServ::GetEntryStartResult()->entry_id, 0u);
  // A start while no identifiers are stored copies empty texts.
  EXPECT_EQ(OvmServ::GetRefId(), nullptr);
  ASSERT_TRUE(OvmServ::StartLoadRival());
  Body body;
  EXPECT_TRUE(OvmServ::BuildRequest(OvmServ::kRequestLoadRival, body.doc, body.node));
  OvmServ::Shutdown();
}

// A call that is never handed over leaves no earlier success behind: the
// record reads failed and the machine does not try again.
TEST(KindsTest, ACallNotHandedOverEndsFailed) {
  OvmServCallRecord record;
  record.Write(0);  // an earlier call of the kind went well
  EXPECT_EQ(OvmServ::CallJrpc(&record, nullptr, "game.qn5_save", nullptr, OvmServ::OnJrpcDone, &record),
            OvmServ::kCallNoTransport);
  EXPECT_EQ(record.status.result, -1);
  EXPECT_FALSE(record.Succeeded());
  EXPECT_EQ(OvmServ::EvaluateJrpcStatus(&record), OvmServ::kPollRetry);
}

}  // namespace
