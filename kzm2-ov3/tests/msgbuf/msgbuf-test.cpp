// Message buffer: lookups by name and time over the front half, whole-answer
// updates through the back half, and the double buffer's hand-over rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "msgbuf.h"
#include "ov3-fixture.h"

namespace ov3test {
namespace {

constexpr int32_t kTen = 36000;  // 10:00 as seconds of a day

struct Message {
  const char *name;
  int32_t start, end;
  const char *data;
};

class MsgbufTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    BootCore();
    ASSERT_EQ(ov3_msgbuf_create(4096), 0);
  }
  void TearDown() override {
    ov3_msgbuf_destroy();
    CoreTest::TearDown();
  }
  static bool Answer(const std::vector<Message> &messages) {
    if (ov3_msgbuf_begin() < 0) return false;
    bool ok = true;
    for (const Message &m : messages)
      ok = ok && ov3_msgbuf_add(m.name, m.start, m.end, m.data) == 0;
    ov3_msgbuf_end(ok);
    return ok;
  }
  struct Found {
    int32_t rc, start = -99, end = -99, chain = -99;
    std::string data;
  };
  static Found Lookup(const char *name, int32_t now, int32_t lookahead) {
    Found f{};
    char text[32] = "";
    int32_t length = -1;
    f.rc = ov3_msgbuf_lookup(name, (uint32_t)now, lookahead, &f.start, &f.end, &f.chain, text,
                             sizeof text, &length);
    f.data = text;
    EXPECT_EQ(length, f.rc ? (int32_t)f.data.size() : -1);
    return f;
  }
};

TEST_F(MsgbufTest, StartedMessageWithLatestStartAndItsChain) {
  ASSERT_TRUE(Answer({{"sys.mainte", kTen, kTen + 3600, "first"},
                      {"sys.mainte", kTen + 1800, kTen + 7200, "second"},
                      {"sys.other", kTen, kTen + 9000, "other"}}));
  Found f = Lookup("sys.mainte", kTen + 2700, 3600);  // 10:45
  EXPECT_EQ(f.rc, 1);
  EXPECT_EQ(f.data, "second");
  EXPECT_EQ(f.start, 0);
  EXPECT_EQ(f.end, 4500);
  EXPECT_EQ(f.chain, 4500) << "chain ends at 12:00";
  // At 10:15 the first is the started one with the latest start, and its
  // chain still reaches 11:00 only among started items.
  f = Lookup("sys.mainte", kTen + 900, 0);
  EXPECT_EQ(f.data, "first");
  EXPECT_EQ(f.end, 2700);
  EXPECT_EQ(f.chain, 2700);
  // Ended items are not found; the end itself is no longer in force.
  EXPECT_EQ(Lookup("sys.mainte", kTen + 7200, 0).rc, 0);
  EXPECT_EQ(Lookup("sys.absent", kTen, 0).rc, 0);
}

TEST_F(MsgbufTest, FutureMessagesAndTheLookAhead) {
  ASSERT_TRUE(Answer({{"sys.mainte", kTen + 7200, kTen + 9000, "late"},
                      {"sys.mainte", kTen + 7200, kTen + 10800, "longer"},
                      {"sys.mainte", kTen + 8000, kTen + 20000, "after"}}));
  struct Case {
    int32_t lookahead, rc;
  } cases[] = {{3600, 0}, {7199, 0}, {7200, 1}, {0, 1}, {-1, 0}};
  for (const Case &c : cases) EXPECT_EQ(Lookup("sys.mainte", kTen, c.lookahead).rc, c.rc) << c.lookahead;
  Found f = Lookup("sys.mainte", kTen, 0);
  EXPECT_EQ(f.data, "longer") << "equal starts: the later item of the answer";
  EXPECT_EQ(f.start, 7200);
  EXPECT_EQ(f.end, 10800);
  EXPECT_EQ(f.chain, 10800) << "only items starting with it extend the chain";
}

TEST_F(MsgbufTest, AnUpdateThatDoesNotFitKeepsThePreviousSet) {
  ASSERT_TRUE(Answer({{"sys.mainte", 0, kTen, "kept"}}));
  std::string big(300, 'x');
  std::vector<Message> many;
  for (int i = 0; i < 20; ++i) many.push_back({"sys.mainte", 0, kTen * 2, big.c_str()});
  EXPECT_FALSE(Answer(many));
  Found f = Lookup("sys.mainte", 100, 0);
  EXPECT_EQ(f.data, "kept");
  // The half is reused whole by the next update.
  ASSERT_TRUE(Answer({{"sys.mainte", 0, kTen, "next"}}));
  EXPECT_EQ(Lookup("sys.mainte", 100, 0).data, "next");
}

TEST_F(MsgbufTest, TextIsCutToTheBuffer) {
  ASSERT_TRUE(Answer({{"n", 0, kTen, "12345"}, {"empty", 0, kTen, nullptr}}));
  char text[4];
  int32_t length = 0;
  EXPECT_EQ(ov3_msgbuf_lookup("n", 1, 0, nullptr, nullptr, nullptr, text, sizeof text, &length), 1);
  EXPECT_STREQ(text, "123");
  EXPECT_EQ(length, 3);
  EXPECT_EQ(Lookup("empty", 1, 0).data, "");
}

TEST_F(MsgbufTest, DumpListsTheFrontHalfInAnswerOrder) {
  ASSERT_TRUE(Answer({{"a", 1, 2, "x"}, {"b", 3, 4, "y"}}));
  Document doc("<root/>");
  ASSERT_EQ(ov3_msgbuf_dump(doc.Node("/root")), 0);
  char name[8] = "";
  ASSERT_GT(property_node_read(doc.Node("/root/msgbuf/item#0/name"), PROP_TYPE_STR, name, sizeof name), 0);
  EXPECT_STREQ(name, "a");
  ASSERT_GT(property_node_read(doc.Node("/root/msgbuf/item#1/data"), PROP_TYPE_STR, name, sizeof name), 0);
  EXPECT_STREQ(name, "y");
  uint32_t end = 0;
  ASSERT_GT(property_node_read(doc.Node("/root/msgbuf/item#1/end"), PROP_TYPE_TIME, &end, sizeof end), 0);
  EXPECT_EQ(end, 4u);
}

TEST_F(MsgbufTest, WriterWaitsForReadersOfTheHalfItWouldReuse) {
  dblbuf *buf = dblbuf_new(256);
  ASSERT_NE(buf, nullptr);
  int32_t reader = dblbuf_acquire(buf, false);
  EXPECT_EQ(reader, 0);
  int32_t writer = dblbuf_acquire(buf, true);
  EXPECT_EQ(writer, 1);
  EXPECT_EQ(dblbuf_acquire(buf, true), -1) << "one writer at a time";
  dblbuf_release(buf, writer, DBLBUF_WRITER | DBLBUF_SWITCH);
  EXPECT_EQ(dblbuf_acquire(buf, true), -1) << "half 0 is still being read";
  dblbuf_release(buf, reader, 0);
  EXPECT_EQ(dblbuf_acquire(buf, false), 1) << "readers now see the switched half";
  dblbuf_release(buf, 1, 0);
  dblbuf_release(buf, 1, 0);  // counts never go below 0
  writer = dblbuf_acquire(buf, true);
  EXPECT_EQ(writer, 0);
  dblbuf_release(buf, writer, DBLBUF_WRITER);
  EXPECT_EQ(dblbuf_acquire(buf, false), 1) << "a release without switch keeps the front";
  dblbuf_release(buf, 1, 0);
  dblbuf_free(buf);
}

}  // namespace
}  // namespace ov3test
