// Property files and stored settings records on the booted core's nvram
// store: round trips, refusals that leave the stored file alone, damaged
// files, and the bool reader over every numeric shape.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "app-property-strings.h"
#include "gamedata-cabinet-blob.h"
#include "gamedata-property-file.h"
#include "gamedata-readers.h"
#include "store/store-fixture.h"

namespace gamedata_test {
namespace {

using RecordsTest = StoreTest;

std::vector<uint8_t> pattern_bytes(size_t size, uint8_t seed) {
  std::vector<uint8_t> bytes(size);
  for (size_t i = 0; i < size; ++i) bytes[i] = (uint8_t)(seed + i * 7 + (i >> 8));
  return bytes;
}

TEST_F(RecordsTest, BoolReaderOverNodeTypes) {
  struct Case {
    const char *xml;
    int32_t result;  // 1 stored, <0 failed
    bool value;
  } cases[] = {
      {"<r><v __type=\"u32\">5</v></r>", 1, true},
      {"<r><v __type=\"float\">0.0</v></r>", 1, false},
      {"<r><v __type=\"s64\">-3</v></r>", 1, true},
      {"<r><v __type=\"u16\">0</v></r>", 1, false},
      {"<r><v __type=\"str\">1</v></r>", -1, true},
  };
  for (const Case &c : cases) {
    ASSERT_TRUE(PutFile("/data/bool.xml", c.xml));
    CKzmProperty file("/data/bool.xml", 17, 0);
    ASSERT_NE(file.GetTree(), nullptr) << c.xml;
    bool out = true;
    int32_t rc = ReadPropertyBool(nullptr, file.Search("/r"), "v", &out);
    if (c.result < 0) {
      EXPECT_LT(rc, 0) << c.xml;
      EXPECT_EQ(log_.Count("PROPERTY NODE type is not compatible path=v"), 1);
    } else {
      EXPECT_EQ(rc, c.result) << c.xml;
    }
    EXPECT_EQ(out, c.value) << c.xml;
  }
}

TEST_F(RecordsTest, RecordRoundTripAndRefusals) {
  std::vector<uint8_t> record = pattern_bytes(6224, 3);
  ASSERT_TRUE(SaveCabinetBlob("book", record.data(), (uint32_t)record.size()));
  std::vector<uint8_t> loaded(record.size(), 0);
  ASSERT_TRUE(LoadCabinetBlob("book", loaded.data(), (uint32_t)loaded.size()));
  EXPECT_EQ(loaded, record);

  // Refused saves touch nothing: empty, and too big for the work area.
  EXPECT_FALSE(SaveCabinetBlob("book", record.data(), 0));
  std::vector<uint8_t> huge = pattern_bytes(kCabinetBlobWorkArea, 9);
  EXPECT_FALSE(SaveCabinetBlob("book", huge.data(), (uint32_t)huge.size()));
  RemountStore();
  std::fill(loaded.begin(), loaded.end(), 0);
  ASSERT_TRUE(LoadCabinetBlob("book", loaded.data(), (uint32_t)loaded.size()));
  EXPECT_EQ(loaded, record);
  EXPECT_FALSE(SaveCabinetBlob("empty", record.data(), 0));
  std::vector<uint8_t> untouched(16, 0xee);
  EXPECT_FALSE(LoadCabinetBlob("empty", untouched.data(), 16));
  EXPECT_EQ(untouched, std::vector<uint8_t>(16, 0xee));
}

TEST_F(RecordsTest, DamagedRecordFilesLeaveTheRecordAlone) {
  const struct {
    const char *name;
    const char *bytes;
  } files[] = {
      {"/dev/nvram/rb_game.xml", "<cabinet><game __type=\"bin\">0102"},  // cut
      {"/dev/nvram/rb_clock.xml", "<cabinet><other __type=\"bin\">0102</other></cabinet>"},
      {"/dev/nvram/rb_sound.xml", "not a document at all"},
  };
  for (const auto &f : files) ASSERT_TRUE(PutFile(f.name, f.bytes));
  for (const char *name : {"game", "clock", "sound", "absent"}) {
    std::vector<uint8_t> record(8, 0x5a);
    EXPECT_FALSE(LoadCabinetBlob(name, record.data(), 8)) << name;
    EXPECT_EQ(record, std::vector<uint8_t>(8, 0x5a)) << name;
  }
  uint8_t vcoin[8];
  EXPECT_EQ(LoadVirtualCoinBlob(vcoin, sizeof vcoin), 0);
}

TEST_F(RecordsTest, BinaryReaderTakesHexTextAndBoundsTheCopy) {
  ASSERT_TRUE(PutFile("/data/bin.xml",
                      "<r><b __type=\"bin\">00112233</b><h __type=\"str\">a1B2c3</h>"
                      "<bad __type=\"str\">a1b</bad><n __type=\"u8\">1</n></r>"));
  CKzmProperty file("/data/bin.xml", 17, 0);
  ASSERT_NE(file.GetTree(), nullptr);
  uint8_t out[4] = {9, 9, 9, 9};
  EXPECT_EQ(ReadPropertyBinary(file.GetTree(), "/r/b", out, 2), 2);
  EXPECT_EQ(out[0], 0x00);
  EXPECT_EQ(out[1], 0x11);
  EXPECT_EQ(out[2], 9);
  EXPECT_EQ(ReadPropertyBinary(file.GetTree(), "/r/h", out, 4), 3);
  EXPECT_EQ(out[0], 0xa1);
  EXPECT_EQ(out[2], 0xc3);
  EXPECT_LT(ReadPropertyBinary(file.GetTree(), "/r/h", out, 2), 0);
  EXPECT_EQ(log_.Count("buf is too short. path=/r/h"), 1);
  EXPECT_LT(ReadPropertyBinary(file.GetTree(), "/r/bad", out, 4), 0);
  EXPECT_LT(ReadPropertyBinary(file.GetTree(), "/r/n", out, 4), 0);
  EXPECT_EQ(ReadPropertyBinary(file.GetTree(), "/r/none", out, 4), (int32_t)0x80092043);
  EXPECT_EQ(log_.Count("PROPERTY NODE not found. path=/r/none"), 1);
}

TEST_F(RecordsTest, PropertyFileLoadsFlagsAndSavesTheCoinFile) {
  CKzmProperty missing("/data/none.xml", 17, 0);
  EXPECT_EQ(missing.GetTree(), nullptr);
  EXPECT_EQ(missing.Search("/a"), nullptr);
  EXPECT_EQ(missing.SetFlagNode("/a"), -1);

  ASSERT_TRUE(PutFile("/dev/nvram/coin.xml", "<coin><used __type=\"u8\">0</used></coin>"));
  {
    CKzmProperty coin("/dev/nvram/coin.xml", 23, 5120);
    ASSERT_NE(coin.GetTree(), nullptr);
    EXPECT_EQ(coin.SetFlagNode("/coin/used"), 1);
    EXPECT_EQ(coin.SetFlagNode("/coin/extra"), 1);
    EXPECT_GT(coin.SaveCoinFile(), 0);
  }
  CKzmProperty again("/dev/nvram/coin.xml", 17, 0);
  ASSERT_NE(again.GetTree(), nullptr);
  property_node first = again.Search("/coin/used");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(NextSameNameNode(first), nullptr);  // replaced, not added
  uint8_t used = 0;
  EXPECT_EQ(ReadPropertyU8(nullptr, first, "/", &used), 1);
  EXPECT_EQ(used, 1);
  EXPECT_NE(again.Search("/coin/extra"), nullptr);
}

TEST_F(RecordsTest, WritersAnswerWidths) {
  Document doc;
  property_node parent = CreatePropertyChild(doc.prop, nullptr, "req");
  ASSERT_NE(parent, nullptr);
  const int32_t values[3] = {1, -2, 3};
  EXPECT_EQ(WritePropertyU8(doc.prop, parent, "a", 1), 1);
  EXPECT_EQ(WritePropertyS16(doc.prop, parent, "b", -1), 2);
  EXPECT_EQ(WritePropertyU16(doc.prop, parent, "c", 65535), 2);
  EXPECT_EQ(WritePropertyS32(doc.prop, parent, "d", -5), 4);
  EXPECT_EQ(WritePropertyU32(doc.prop, parent, "e", 5), 4);
  EXPECT_EQ(WritePropertyS64(doc.prop, parent, "f", -1), 8);
  EXPECT_EQ(WritePropertyU64(doc.prop, parent, "g", ~0ull), 8);
  EXPECT_EQ(WritePropertyS32Array(doc.prop, parent, "h", values, 3), 12);
  EXPECT_EQ(WritePropertyS32(doc.prop, parent, "bad name!", 1), -1);
  int32_t read[3] = {};
  EXPECT_EQ(ReadPropertyS32(nullptr, parent, "h", read, sizeof read), 12);
  EXPECT_EQ(read[1], -2);
  int64_t f = 0;
  EXPECT_EQ(ReadPropertyS64(nullptr, parent, "f", &f), 8);
  EXPECT_EQ(f, -1);
  EXPECT_EQ(FindPropertyNode(nullptr, "a"), nullptr);
  EXPECT_NE(FindPropertyNode(parent, "a"), nullptr);
}

}  // namespace
}  // namespace gamedata_test
