// The goods list built from the data tool's goods campaign answer, and
// the lists' own rules.
#include <gtest/gtest.h>

#include <cstring>

#include "gamehelper-goods.h"
#include "notices/notices-fixture.h"

namespace gamedata_test {
namespace {

class GoodsListTest : public NoticesTest {};

// "\u3000交換待ち" in Shift-JIS.
const char kWaitingCaption[] = "\x81\x40\x8c\xf0\x8a\xb7\x91\xd2\x82\xbf";

std::string image_file(const GoodsRecord &goods) {
  return std::string(goods.imageName, strnlen(goods.imageName, sizeof goods.imageName));
}

TEST_F(GoodsListTest, DemoCampaign) {
  CommonDocument(Demo("goods_common.xml"));
  CGoodsDataList list;
  ASSERT_TRUE(BuildGoodsList(&list));
  // Goods 21 renamed by its fragment, goods 11 from its fragment; goods 22
  // removed, the nameless goods 12, the unreadable 13 and factory 44's 31
  // never stored.
  ASSERT_EQ(list.GetGoodsCount(), 2);
  const GoodsRecord *badge = list.GetGoodsAt(0);
  EXPECT_EQ(badge->id, 21);
  EXPECT_EQ(badge->goodsName, "Badge Gold");
  EXPECT_EQ(badge->imageFolder, "goods");  // kept: the new texture has no folder
  EXPECT_EQ(image_file(*badge), "badge_gold");
  const GoodsRecord *cap = list.FindGoods(11, 3);
  ASSERT_NE(cap, nullptr);
  EXPECT_EQ(cap, list.GetGoodsAt(1));
  EXPECT_STREQ(cap->goodsIndex, "A1");
  EXPECT_EQ(cap->imageFolder, "goods");
  EXPECT_EQ(image_file(*cap), "cap_01");
  EXPECT_TRUE(cap->IsReserved());
  EXPECT_EQ(list.FindGoods(12, 3), nullptr);
  EXPECT_EQ(list.FindGoods(13, 3), nullptr);
  EXPECT_EQ(list.FindGoods(31, 44), nullptr);
  EXPECT_EQ(list.FindGoods(22, 5), nullptr);
  EXPECT_EQ(list.GetGoodsAt(2), nullptr);
  // The later display_adj wins; its missing include_reserve counts as 0.
  EXPECT_EQ(list.inventoryCaption, "Waiting B");
  EXPECT_EQ(list.overorderCaption, "Over A");
  EXPECT_EQ(list.includeReserve, 0);
  ASSERT_TRUE(BuildGoodsList(&list));  // a rebuild updates, it does not add
  EXPECT_EQ(list.GetGoodsCount(), 2);
}

TEST_F(GoodsListTest, RemovalIgnoresTheFactoryList) {
  Common("<event><info><event_id __type=\"str\">FACTORY 3</event_id></info></event><quarn_factory><goods><info>"
         "<factory_id __type=\"u8\">5</factory_id><goods_id __type=\"s32\">22</goods_id>"
         "<name __type=\"str\">Mug</name><tex_name __type=\"str\">mug</tex_name></info>"
         "<info><factory_id __type=\"u8\">5</factory_id><goods_id __type=\"s32\">23</goods_id>"
         "<name __type=\"str\">Pen</name><tex_name __type=\"str\">pen</tex_name></info></goods></quarn_factory>" +
         Entries({{16, 1, {0, 5, 22, 0, 1}, {}}}));
  CGoodsDataList list;
  ASSERT_TRUE(BuildGoodsList(&list));
  EXPECT_EQ(list.FindGoods(22, 5), nullptr);
  ASSERT_NE(list.FindGoods(23, 5), nullptr);  // common goods take no factory filter
  EXPECT_EQ(list.inventoryCaption, kWaitingCaption);
  EXPECT_EQ(list.includeReserve, 1);
}

TEST_F(GoodsListTest, NothingWithoutFactories) {
  Common("<quarn_factory><goods><info><goods_id __type=\"s32\">22</goods_id>"
         "<name __type=\"str\">Mug</name></info></goods></quarn_factory>");
  CGoodsDataList list;
  list.inventoryCaption = "old";
  EXPECT_FALSE(BuildGoodsList(&list));
  EXPECT_EQ(list.GetGoodsCount(), 0);
  EXPECT_EQ(list.inventoryCaption, kWaitingCaption);
}

TEST(GoodsRecordTest, StoreRemoveAndImageNames) {
  CGoodsDataList list;
  GoodsRecord a;
  a.id = 5;
  a.factoryId = 1;
  a.goodsName = "first";
  list.StoreGoods(a);
  GoodsRecord none = a;
  none.id = 0;
  list.StoreGoods(none);
  GoodsRecord same_byte = a;
  same_byte.factoryId = 257;  // factory 1 as a byte
  same_byte.goodsName = "second";
  list.StoreGoods(same_byte);
  ASSERT_EQ(list.GetGoodsCount(), 1);
  EXPECT_EQ(list.FindGoods(5, 1)->goodsName, "second");
  GoodsRecord nameless = a;
  nameless.goodsName.clear();
  list.StoreGoods(nameless);
  EXPECT_EQ(list.GetGoodsCount(), 0);

  std::string long_name(70, 'x');
  SetGoodsImageTexture(&a, ("dir/" + long_name).c_str());
  EXPECT_EQ(image_file(a), std::string(64, 'x'));  // all 64 bytes, no terminator
  SetGoodsImageTexture(&a, "cap_01");
  EXPECT_EQ(a.imageFolder, "dir");
  EXPECT_EQ(image_file(a), "cap_01");
}

}  // namespace
}  // namespace gamedata_test
