// Code page 936 texts, catalog entry moves and goods records.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "gamedata-catalog.h"
#include "gamedata-cp936.h"
#include "gamedata-goods.h"

namespace {

// Checks conversion of wide text to code page 936, moves of catalog entries and the identity of
// goods records. The text cases climb from the bare converter to the font tag wrapper and on to a
// catalog entry's fixed buffer, which joins tags, converted text and an inserted string. Each test
// builds its own objects, so no order between them matters.
TEST(Cp936Test, ConvertsAndMarksUnmappable) {
  std::string out;
  WideToCp936(&out, L"A\u4e2d");  // U+4E2D is D6 D0
  // The length 4 is spelled out because WideToCp936 leaves the terminating zero inside the string;
  // the FormatCp936 result below has none.
  EXPECT_EQ(out, std::string("A\xd6\xd0\0", 4));
  WideToCp936(&out, L"x\u0e01y");  // a Thai letter has no mapping
  EXPECT_EQ(out, std::string("x?y\0", 4));
  FormatCp936(&out, L"\u4e2d%s\u0e01", "[f:0]T[/f]");
  EXPECT_EQ(out, "\xd6\xd0[f:0]T[/f]?");
}

TEST(Cp936Test, FormattedTextIsCutAt4095) {
  std::string long_text(5000, 'a'), out;
  FormatCp936(&out, L"%s", long_text.c_str());
  EXPECT_EQ(out.size(), 4095u);
}

TEST(Cp936Test, FontTagKeepsWholeCharacters) {
  std::string text;
  WrapCp936InFontTag(&text, L"\u4e2d");
  EXPECT_EQ(text, "[f:8]\xd6\xd0[/f]");
  std::wstring wide(600, L'\u4e2d');
  WrapCp936InFontTag(&text, wide.c_str());
  // 1018 bytes of room after "[f:8]": 509 whole characters.
  EXPECT_EQ(text.size(), 5u + 1018u + 4u);
  EXPECT_EQ(text.substr(text.size() - 4), "[/f]");
}

TEST(CatalogTest, ChineseConditionText) {
  CatalogEntry entry;
  SetCatalogChineseText(&entry, L"\u4e2d%s", "Song");
  EXPECT_STREQ(entry.conditionText[kCatalogTextChinese], "[sz:16][f:8]\xd6\xd0[f:0]Song[/f]");
  std::wstring wide(400, L'\u4e2d');
  SetCatalogChineseText(&entry, wide.c_str(), "");
  size_t length = std::strlen(entry.conditionText[kCatalogTextChinese]);
  EXPECT_LE(length, 511u);
  // The tags "[sz:16]" and "[f:8]" take 7 + 5 = 12 bytes, so an odd remainder would mean that the
  // cut split a character.
  EXPECT_EQ((length - 12) % 2, 0u);  // whole two-byte characters after the tags
}

TEST(CatalogTest, MoveTakesTheItemList) {
  CatalogEntry source;
  source.kind = 2;
  source.id = 77;
  std::strcpy(source.conditionText[kCatalogTextEnglish], "Clear it");
  // Byte 500 lies far behind the terminator of "Clear it", so finding it after the move shows that
  // the whole buffer is carried over, not just the string.
  source.conditionText[kCatalogTextEnglish][500] = 'z';
  source.items = {{100, 3, 200, 1}, {101, 2, 0, 0}};
  CatalogEntry moved(std::move(source));
  EXPECT_TRUE(source.items.empty());
  EXPECT_EQ(moved.items.size(), 2u);
  EXPECT_EQ(moved.id, 77);
  EXPECT_EQ(moved.conditionText[kCatalogTextEnglish][500], 'z');
  CatalogEntry target;
  target = std::move(moved);
  EXPECT_TRUE(moved.items.empty());
  EXPECT_EQ(target.items[1].musicId, 101);

  auto catalog = std::make_unique<CCatalogInfoGameData>();
  // This is the highest pair accepted; 4 and 1024 are the first values past each bound and give
  // null.
  ASSERT_NE(catalog->GetEntry(3, 1023), nullptr);
  EXPECT_EQ(catalog->GetEntry(4, 0), nullptr);
  EXPECT_EQ(catalog->GetEntry(0, 1024), nullptr);
  catalog->GetEntry(1, 5)->items.push_back({1, 1, 1, 1});
  catalog->Reset();
  EXPECT_TRUE(catalog->GetEntry(1, 5)->items.empty());
}

TEST(GoodsTest, ImageTextAndIdentity) {
  struct {
    const char *texture, *folder, *name;
  } cases[] = {{"goods/2019/pen", "goods/2019", "pen"}, {"pen", "", "pen"},
               {"a/", "a", ""}};
  for (auto c : cases) {
    GoodsRecord r;
    SetGoodsImageTexture(&r, c.texture);
    EXPECT_EQ(r.imageFolder, c.folder) << c.texture;
    EXPECT_STREQ(r.imageName, c.name) << c.texture;
  }
  CGoodsDataList list;
  GoodsRecord a;
  a.id = 5;
  a.factoryId = 1;
  a.goodsName = "first";
  GoodsRecord b = a;
  b.factoryId = 2;
  list.MergeGoodsRecord(a);
  // A record is identified by id and factoryId together: b shares id 5 but has factory 2, so it is
  // added, while the renamed a matches (5, 1) and replaces.
  list.MergeGoodsRecord(b);
  EXPECT_EQ(list.Goods().size(), 2u);
  a.goodsName = "renamed";
  list.MergeGoodsRecord(a);
  EXPECT_EQ(list.Goods().size(), 2u);
  EXPECT_EQ(list.FindGoods(5, 1)->goodsName, "renamed");
  EXPECT_EQ(list.FindGoods(5, 2)->goodsName, "first");
  EXPECT_EQ(list.includeReserve, 1);
}

}  // namespace
