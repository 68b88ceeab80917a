// Streams: the slot table, creation and refusal, names, information and
// destruction with shares.
#include <string.h>

#include <string>
#include <vector>

#include "ixa-data-fixture.h"
#include "ixa-mem-dbg.h"
#include "ixa-stream-table.h"
#include "ixa-stream.h"
#include "ixa-writer.h"

using Block = std::vector<uint8_t>;

// Every test starts from the same small movie, 320 by 240 at 24 frames a second with three frames,
// written once in the default byte order and once in the other. SetUp calls the base class first,
// then fills the members that the tests read. Create hands over the bytes of the first block, so
// all the streams it makes in a test come from one block and differ only in id, name and level.
// Streams are then followed by id through ixa_stream_query, where type 4 gives 0 for a live stream
// and -3 for one that is gone.
class StreamTest : public IxaDataFixture {
 protected:
  void SetUp() override {
    IxaDataFixture::SetUp();
    ixaw::Strings strings;
    ixaw::Movie m;
    m.xmax = 320;
    m.ymax = 240;
    m.frame_rate = 24;
    m.root.tags.push_back(ixaw::remove_tag(1));
    m.root.frames = {{0, 1}, {1, 0}, {1, 0}};
    ixaw::Written w = ixaw::write(m, strings);
    movie = w.data;
    ixaw::Strings other_strings;
    ixaw::Written o = ixaw::write(m, other_strings, ixaw::Order::Other);
    other = o.data;
    // The swap table comes from the same write as the other-order block and fits only that block.
    // IXA_CMD_SWAP_DATA needs the two together.
    swap = o.swap;
  }
  int32_t Create(uint8_t deferred = 0) {
    return ixa_stream_create(movie.data(), (uint32_t)movie.size(), deferred);
  }
  Block movie, other;
  std::vector<uint16_t> swap;
};

// The table has eight slots before any stream exists. The ninth stream takes it to 16, and once
// eight of the nine are destroyed it is back at 8. The survivor, ids[0], keeps its id through both
// changes of size.
TEST_F(StreamTest, TableGrowsByEightAndShrinksAtTheNextCheck) {
  EXPECT_EQ(ixa_stream_slot_count(), 8);
  std::vector<int32_t> ids;
  for (int i = 0; i < 9; i++) ids.push_back(Create());
  for (int32_t id : ids) EXPECT_GT(id, 0);
  EXPECT_EQ(ixa_stream_slot_count(), 16);
  EXPECT_EQ(ixa_system_command(IXA_CMD_STREAM_COUNT), 9);
  for (int i = 1; i < 9; i++) EXPECT_EQ(ixa_stream_control(IXA_STREAM_DESTROY, ids[i], 0), 0);
  EXPECT_EQ(ixa_stream_slot_count(), 8);
  EXPECT_EQ(ixa_stream_query(4, ids[0]), 0);
  EXPECT_EQ(ixa_stream_query(4, ids[1]), -3);
  EXPECT_EQ(ixa_stream_control(IXA_STREAM_DESTROY, ids[0], 0), 0);
  EXPECT_EQ(ixa_system_command(IXA_CMD_STREAM_COUNT), 0);
}

// A full table whose size the host fixed refuses the stream.
TEST_F(StreamTest, FixedTableRefusesWhenFull) {
  // The size asked for is not taken literally: after a request for 3 the table still has eight
  // slots, so eight creations succeed and the ninth gets -3.
  EXPECT_EQ(ixa_set_stream_max_nr(3), 0);
  EXPECT_EQ(ixa_stream_slot_count(), 8);
  for (int i = 0; i < 8; i++) EXPECT_GT(Create(), 0);
  // Dropping the earlier reports ties the message checked below to the ninth creation.
  host.clear();
  EXPECT_EQ(Create(), -3);
  EXPECT_TRUE(host.logged(1, "no work to create streams(nr > 8)"));
  EXPECT_EQ(ixa_stream_control(IXA_STREAM_DESTROY_ALL, 0, 0), 0);
  EXPECT_EQ(ixa_stream_slot_count(), 8);
}

// A refusal must leave the stream count at 0, and the text of the report tells which check refused
// the data, since the return value is -3 in each case.
TEST_F(StreamTest, RefusedDataTakesNoSlot) {
  struct Case {
    std::vector<uint8_t> head;
    const char *message;
  };
  const Case cases[] = {{{'F', 'W', 'S'}, "swf data is not supported."},
                        {{'C', 'W', 'S'}, "swf data is not supported."},
                        {{'X', 'Y', 'Z', 'W'}, "This is not ixa data."},
                        {{0x0A, '2', 'X', 'I', 0x10, 0, 0, 0}, "does not fit the block"}};
  for (const Case &c : cases) {
    // Only the first 3, 4 or 8 bytes of a good movie are replaced, so the head alone causes the
    // refusal. The last head gets past the check behind "This is not ixa data." and is turned down
    // for its size instead.
    Block block = movie;
    memcpy(block.data(), c.head.data(), c.head.size());
    host.clear();
    EXPECT_EQ(ixa_stream_create(block.data(), (uint32_t)block.size(), 0), -3) << c.message;
    EXPECT_TRUE(host.logged(1, c.message)) << c.message;
    EXPECT_EQ(ixa_system_command(IXA_CMD_STREAM_COUNT), 0);
  }
  EXPECT_EQ(ixa_stream_create(nullptr, 0, 0), -3);
}

// Blocks shorter than the header, each in a heap block of exactly its
// length (ASan reports any byte read past it), are refused.
TEST_F(StreamTest, ShortBlocksAreRefusedWithinTheirLength) {
  for (uint32_t length = 1; length <= 8; length++) {
    std::vector<uint8_t> block(movie.begin(), movie.begin() + length);
    host.clear();
    EXPECT_EQ(ixa_stream_create(block.data(), length, 0), -3) << length;
    // One to three bytes cannot hold the four-byte signature and get the general message. From
    // four bytes on the signature is there, and a later check refuses the block with a different
    // text.
    EXPECT_TRUE(host.logged(1, length < 4 ? "This is not ixa data." : "is not ixa data from")) << length;
    EXPECT_EQ(ixa_system_command(IXA_CMD_STREAM_COUNT), 0);
  }
}

TEST_F(StreamTest, DeferredStreamIsFoundByNameAndBuiltOnFirstUse) {
  int32_t id = Create(1);
  ASSERT_GT(id, 0);
  EXPECT_EQ(ixa_stream_set_user_data(id, "title", 1), 0);
  EXPECT_EQ(ixa_stream_find("title"), id);
  const char *name = ixa_stream_get_name(id);
  ASSERT_NE(name, nullptr);
  EXPECT_STREQ(name, "title");
  EXPECT_EQ(ixa_stream_find("title"), id);
  host.clear();
  // Setting the name the stream already has reports nothing. Only a real change, such as title to
  // menu below, is logged, at level 2.
  EXPECT_EQ(ixa_stream_set_user_data(id, "title", 0), 0);
  EXPECT_TRUE(host.reports.empty());
  EXPECT_EQ(ixa_stream_set_user_data(id, "menu", 0), 0);
  EXPECT_TRUE(host.logged(2, "stream name changed from title to menu"));
  // After the rename the old name leads nowhere. A failed search by name gives -4, for a null name
  // too, while an unknown id gives -3.
  EXPECT_EQ(ixa_stream_find("title"), -4);
  EXPECT_EQ(ixa_stream_find(nullptr), -4);
  EXPECT_EQ(ixa_stream_set_user_data(0x12345678, "x", 0), -3);
  EXPECT_EQ(ixa_stream_control(IXA_STREAM_DESTROY, id, 0), 0);
}

// The share count holds the holders beyond the first, so a stream with count n ends at destruction
// n + 1. Here the first two calls use up the 2 and the third ends the stream.
TEST_F(StreamTest, ShareCountTwoNeedsThreeDestructions) {
  int32_t id = Create();
  ixa_data *d = ixa_stream_data_by_id(id, "test", false);
  ASSERT_NE(d, nullptr);
  d->share_count = 2;
  EXPECT_EQ(ixa_stream_id_destroy_sys(d), 0);
  EXPECT_EQ(ixa_stream_id_destroy_sys(d), 0);
  EXPECT_EQ(ixa_stream_query(4, id), 0);
  EXPECT_EQ(ixa_stream_id_destroy_sys(d), 0);
  // The check goes through the id and not through d, because d belongs to the stream that the
  // third call ended.
  EXPECT_EQ(ixa_stream_query(4, id), -3);
}

TEST_F(StreamTest, QueryTypes) {
  int32_t id = Create();
  EXPECT_EQ(ixa_stream_query(4, id), 0);
  // One flipped bit is enough for a refusal, so an id is matched on more than the slot it points
  // to.
  EXPECT_EQ(ixa_stream_query(4, id ^ (1 << 17)), -3);  // another generation
  EXPECT_EQ(ixa_stream_query(6, id), -18);
  host.clear();
  // Types 6 and 9 both return -18, so the report is what shows that 9 is not a known type.
  EXPECT_EQ(ixa_stream_query(9, id), -18);
  EXPECT_TRUE(host.logged(1, "ixa_stream_query unknown type(9)"));
  EXPECT_EQ(ixa_stream_control(IXA_STREAM_DESTROY, id, 0), 0);
}

// The same movie is described three times, from the native block, from the other-order block and
// from a live stream, and the answers must agree in all but data_size.
TEST_F(StreamTest, InformationOfBlocksAndStreams) {
  ixa_data_info native = {}, swapped = {}, stream = {};
  ASSERT_EQ(ixa_data_get_info(&native, movie.data(), (uint32_t)movie.size()), 0);
  EXPECT_EQ(native.width, 320);
  EXPECT_EQ(native.height, 240);
  EXPECT_EQ(native.frame_rate, 24.0f);
  EXPECT_EQ(native.frame_count, 3u);
  EXPECT_EQ(native.version, 0x200);
  // A plain block reports a data_size of 0. Only the stream further down reports its real size.
  EXPECT_EQ(native.data_size, 0u);
  ASSERT_EQ(ixa_data_get_info(&swapped, other.data(), (uint32_t)other.size()), 0);
  // Comparing the whole structures also covers fields that have no check of their own above.
  EXPECT_EQ(memcmp(&native, &swapped, sizeof native), 0);
  // A size too small for the header reads nothing past it.
  host.clear();
  EXPECT_EQ(ixa_data_get_info(&swapped, movie.data(), 20), -7);
  EXPECT_TRUE(host.logged(2, "ixa_data_get_info size[20] is too small to get info."));
  EXPECT_EQ(ixa_data_get_info(nullptr, movie.data(), 80), -3);
  // Restored through the system command, the other-order block is a stream.
  ASSERT_EQ(ixa_system_command(IXA_CMD_SWAP_DATA, other.data(), swap.data(), (uint32_t)other.size(),
                               (uint32_t)swap.size()), 0);
  // The swap worked in place, so the same buffer that held the other order is now passed as
  // ordinary data.
  int32_t id = ixa_stream_create(other.data(), (uint32_t)other.size(), 0);
  ASSERT_GT(id, 0);
  ASSERT_EQ(ixa_stream_get_info(id, &stream), 0);
  EXPECT_EQ(stream.data_size, movie.size());
  // data_size is the one field meant to differ, so it is cleared before the comparison with the
  // block's answer.
  stream.data_size = 0;
  EXPECT_EQ(memcmp(&native, &stream, sizeof native), 0);
  EXPECT_EQ(ixa_stream_control(IXA_STREAM_DESTROY, id, 0), 0);
}

TEST_F(StreamTest, DestroyByCreateLevel) {
  // A stream takes the level in force when it is created, so the level has to be set before each
  // Create.
  ixa_set_create_level(2);
  int32_t high = Create();
  ixa_set_create_level(1);
  int32_t low = Create();
  // Starting from level 2, this takes the stream made at 2 and leaves the one made at 1.
  EXPECT_EQ(ixa_stream_control(IXA_STREAM_DESTROY_FROM_LEVEL, 2, 0), 0);
  EXPECT_EQ(ixa_stream_query(4, high), -3);
  EXPECT_EQ(ixa_stream_query(4, low), 0);
  // With 1 as the last argument the destruction is only requested, and ixa_check_stream_work
  // carries it out. The calls that pass 0 take effect at once.
  EXPECT_EQ(ixa_stream_control(IXA_STREAM_DESTROY_AT_LEVEL, 1, 1), 0);
  EXPECT_EQ(ixa_stream_query(4, low), 0);  // pending until the next check
  ixa_check_stream_work();
  EXPECT_EQ(ixa_stream_query(4, low), -3);
}

TEST_F(StreamTest, StreamsLeftAtTermAreReported) {
  int32_t id = Create();
  ixa_stream_set_user_data(id, "left", 0);
  // Term is called inside the test so that its return value and its reports can be checked.
  EXPECT_EQ(Term(), IXA_E_WARNINGS);
  EXPECT_TRUE(host.logged(2, "remain ixa stream entry."));
  // The report is matched in two pieces because the id printed between them is not fixed.
  EXPECT_TRUE(host.logged(2, "remain ixa stream [id=" ));
  EXPECT_TRUE(host.logged(2, ":left]."));
}

// With memory debugging on, the records made while a stream was built take
// its new name, and its destruction drops its context.
TEST_F(StreamTest, MemoryDebuggingFollowsTheStreamsName) {
  // Debugging has to be on before Create, or the building of the stream would leave no context to
  // find. A context found is above 0, and -1 means there is none.
  ixa_memory_debug_set(true);
  int32_t id = Create();
  int32_t context = ixa_memory_debug_find_context(id, 0);
  ASSERT_GT(context, 0);
  EXPECT_EQ(ixa_stream_set_user_data(id, "title", 0), 0);
  char text[128];
  ixa_memory_debug_describe(text, sizeof text, context);
  EXPECT_NE(std::string(text).find("(title)"), std::string::npos) << text;
  EXPECT_EQ(ixa_stream_control(IXA_STREAM_DESTROY, id, 0), 0);
  EXPECT_EQ(ixa_memory_debug_find_context(id, 0), -1);
  ixa_memory_debug_set(false);
}
