// The property helpers on a small document, their exceptions, and play
// events reaching the cabinet's service library's event log.
#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kzm-test-folder.h"
#include "tl2d-property-utility.h"
#include "wbq-host.h"
#include "wbq.h"

namespace {

using namespace PropertyUtility;

// The document lives in the fixture's own buffer, so TearDown destroys it while the buffer still
// exists.
class PropertyUtilityTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The size is passed in bytes: 2048 * 8 = 16384. Elements of uint64_t keep the memory aligned
    // to eight bytes.
    doc = property_create(PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE, buffer.data(),
                          static_cast<uint32_t>(buffer.size() * sizeof(uint64_t)));
    ASSERT_NE(doc, nullptr);
    root = property_node_create(doc, nullptr, PROP_TYPE_VOID, "root");
    ASSERT_NE(root, nullptr);
  }
  void TearDown() override { property_destroy(doc); }

  std::vector<uint64_t> buffer = std::vector<uint64_t>(2048);
  property doc = nullptr;
  property_node root = nullptr;
};

TEST_F(PropertyUtilityTest, OptionIntsAreThirtyTwoS32Values) {
  int32_t values[kOptionIntCount];
  // Runs from -40 to 31 * 3 - 40 = 53, so both signs and both ends of the array can be checked.
  for (int32_t i = 0; i < kOptionIntCount; ++i) values[i] = i * 3 - 40;
  // 32 values of four bytes make 128. The second array goes under "again" so that the two nodes
  // have different paths.
  EXPECT_EQ(CreateOptionIntNodeSized(root, values), 128);
  property_node node = CreateOptionIntNode(CreatePropertyNode(root, "again"), values);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(FindPropertyNodeAt(root, "again/option_int"), node);
  EXPECT_EQ(property_node_datasize(node), 128);
  int32_t read[kOptionIntCount] = {};
  ASSERT_EQ(property_node_read(node, PROP_TYPE_S32 | PROP_TYPE_ARRAY_BIT, read, sizeof read), 128);
  EXPECT_EQ(read[0], -40);
  EXPECT_EQ(read[31], 53);

  // The two creators report a missing parent differently: this one returns -1, the other throws
  // with the node's name in its message.
  EXPECT_EQ(CreateOptionIntNodeSized(nullptr, values), -1);
  try {
    CreateOptionIntNode(nullptr, values);
    ADD_FAILURE() << "no exception";
  } catch (const PropertyInvalidPathException &e) {
    EXPECT_NE(std::string(e.Message()).find("option_int"), std::string::npos);
  }
}

// A string's size includes its end mark, so "abc" counts 4. The plain creators answer -1 on
// failure, and the OrThrow forms turn the same failure into an exception.
TEST_F(PropertyUtilityTest, CreatorsAnswerTheirSizesOrFail) {
  const int8_t bytes[] = {1, -2, 3};
  EXPECT_EQ(CreateByteArrayNode(root, "bytes", bytes, 3), 3);
  EXPECT_EQ(CreateByteArrayNode(root, "none", bytes, -1), -1);
  EXPECT_EQ(CreateStringNode(root, "name", "abc"), 4);
  EXPECT_EQ(CreateStringNodeOrThrow(root, "other", "xy"), 3);
  EXPECT_THROW(CreateStringNodeOrThrow(nullptr, "lost", "x"), PropertyInvalidPathException);
  EXPECT_THROW(CreateByteArrayNodeOrThrow(root, "negative", bytes, -1), PropertyInvalidPathException);
}

TEST_F(PropertyUtilityTest, TypedReadsThrowWithThePathAsked) {
  // 70000 does not fit in 16 bits and -3 needs its sign, so a read of the wrong width would show.
  property_node_create(doc, root, PROP_TYPE_S32, "count", 70000);
  property_node_create(doc, root, PROP_TYPE_S8, "kind", -3);
  EXPECT_EQ(ReadS32OrThrow(root, "count"), 70000);
  EXPECT_EQ(ReadS8OrThrow(root, "kind"), -3);
  try {
    ReadS32OrThrow(root, "missing");
    ADD_FAILURE() << "no exception";
  } catch (const PropertyNotFoundException &e) {
    EXPECT_NE(std::string(e.Message()).find("missing"), std::string::npos);
  }
  EXPECT_THROW(ReadS8OrThrow(root, "gone"), PropertyNotFoundException);
}

struct Pair {
  int32_t first;
  int32_t second;
};

TEST_F(PropertyUtilityTest, StructuresRoundTripThroughNewAndFoundNodes) {
  // Each row ties a member's offset and size to a node name, and the END row stops the walk. A
  // member added to Pair is not carried until it has a row here.
  const psmap_row table[] = {
      {PSMAP_TYPE_S32, 0, offsetof(Pair, first), sizeof(int32_t), "first", {0}},
      {PSMAP_TYPE_S32, 0, offsetof(Pair, second), sizeof(int32_t), "second", {0}},
      {PSMAP_TYPE_END, 0, 0, 0, nullptr, {0}},
  };
  Pair out = {7, -9};
  // Creates the "pair" node that the import below looks up. The At forms need an existing node and
  // answer false for "nowhere".
  ASSERT_TRUE(ExportPropertyStructToNewNode(root, "pair", &out, table));
  Pair in = {};
  ASSERT_TRUE(ImportPropertyStructAt(root, "pair", &in, table));
  EXPECT_EQ(in.first, 7);
  EXPECT_EQ(in.second, -9);
  EXPECT_FALSE(ImportPropertyStructAt(root, "nowhere", &in, table));
  EXPECT_FALSE(ExportPropertyStructAt(root, "nowhere", &out, table));
  EXPECT_GT(DumpPropertyNode(doc, FindPropertyNodeAt(root, "pair")), 0);
}

TEST(PlayEventTest, KindsZeroToFourReachTheServiceLibrary) {
  // Declared first, so the folder outlives the service that writes its log there.
  kzm_test::host_folder files("tl2d-play-events");
  const std::string &folder = files.path();
  ASSERT_FALSE(folder.empty());
  wbq_host_config config = {};
  config.folder = folder.c_str();
  config.log = [](const char *) {};
  ASSERT_EQ(wbq_host_configure(&config), WBQ_OK);
  ASSERT_EQ(wbq_init(0), WBQ_OK);
  // Initialisation goes on in the background; events are sent only once it has left the starting
  // state.
  while (wbq_init_wait(nullptr) == WBQ_INIT_STARTING) {
  }
  // Tries one kind beyond each end: -1 and 5 must leave no line in the log.
  for (int32_t kind = -1; kind <= 5; ++kind) SendPlayEvent(kind);
  // The log is read only after the service has been shut down and has finished with it.
  wbq_term();

  std::ifstream in(folder + "/eventlog.txt");
  std::vector<std::string> events;
  // Cuts off the text before the first space, which is why the expected lines begin with one.
  for (std::string line; std::getline(in, line);) events.push_back(line.substr(line.find(' ')));
  EXPECT_EQ(events, (std::vector<std::string>{" pp_event 0 1", " pp_event 1 1", " pp_event 2 1",
                                              " pp_event 3 1", " pp_event 4 1"}));
}

TEST(ServiceEventTest, AnEventWithoutTheOnlineClientFails) {
  // This test starts no service, so the report has nowhere to go and must answer -1.
  EXPECT_EQ(ReportServiceEvent("/coin/coin1"), -1);
}

}  // namespace
