// The goods campaign's stock list over a common answer of the test's own:
// an empty list leaves at once, a unit taken out of stock and put back,
// the bounds of the counts, the history's lines with many items, and the
// request that holds 16 changed items (more are not sent, and told); a
// common data that does not load is told.
#include <string>
#include <vector>

#include "device-buttons.h"
#include "gamedata-manager.h"
#include "testmenu-goods.h"
#include "ovm-serv.h"
#include "support/menu-fixture.h"
#include "testmenu-menus.h"

namespace testmenu_test {
namespace {


std::string S32(const char *name, int64_t value) {
  return std::string("<") + name + " __type=\"s32\">" + std::to_string(value) + "</" + name + ">";
}
std::string U8(const char *name, int64_t value) {
  return std::string("<") + name + " __type=\"u8\">" + std::to_string(value) + "</" + name + ">";
}

// Goods 1..items of factory 3, each with `units` units: the first
// `in_stock` in stock, the rest exchanged.
std::string FactoryAnswer(int32_t items, int32_t units, int32_t in_stock) {
  std::string goods, stock;
  for (int32_t id = 1; id <= items; ++id) {
    goods += "<info>" + U8("factory_id", 3) + S32("goods_id", id) + "<name __type=\"str\">Item" +
             std::to_string(id) + "</name><tex_name __type=\"str\">goods/item</tex_name></info>";
    for (int32_t u = 0; u < units; ++u)
      stock += "<info>" + U8("factory_id", 3) + S32("goods_id", id) + S32("status", u < in_stock ? 0 : 1) +
               "<get_cardnumber __type=\"str\">0123456789ABCDEF</get_cardnumber>" + S32("get_date", 1700000000) +
               "</info>";
  }
  return "<event><info><event_id __type=\"str\">FACTORY 3</event_id></info></event><quarn_factory><goods>" + goods +
         "</goods><stock>" + stock + "</stock></quarn_factory>";
}

class GoodsStockTest : public MenuTest {
 protected:
  // The count at the right of item i's line.
  std::string CountOf(int32_t item) const {
    const Print *count = At(870, 330 + 20 * item);
    return count ? count->text : "(none)";
  }
};

TEST_F(GoodsStockTest, EmptyListLeavesAtOnce) {
  StartCabinet(InputScript());
  AnswerCommon("<quarn_factory></quarn_factory>");
  StartMenu(kGoodsCampaignListTestMenuId);
  RunFrames(6);
  EXPECT_FALSE(IsRunning(kGoodsCampaignListTestMenuId));
}

TEST_F(GoodsStockTest, UnloadedCommonDataIsTold) {
  StartCabinet(InputScript());
  StartMenu(kGoodsCampaignListTestMenuId);
  EXPECT_TRUE(RunUntilPrinted("情報を取得できませんでした。", 10));
}

TEST_F(GoodsStockTest, LoweringTakesTheFirstUnitOutAndRaisingPutsItBack) {
  // Item 1 with two units in stock: C three times (the third is refused),
  // then D once.
  StartCabinet(InputScript().Press(10, kC).Press(12, kC).Press(14, kC).Press(30, kD));
  AnswerCommon(FactoryAnswer(1, 3, 2));
  StartMenu(kGoodsCampaignListTestMenuId);
  ASSERT_TRUE(RunUntilPrinted("交換履歴", 10));
  EXPECT_EQ(CountOf(0), "<color=00ff00ff> 2");
  auto taken_out = [this] {
    int32_t lines = 0;
    for (const Print &print : Prints())
      if (print.x == 90 && print.text.find("<color=ff0000ff>無効") != std::string::npos) ++lines;
    return lines;
  };
  ASSERT_TRUE(RunUntilPrinted("<color=ff0000ff> 0", 20));
  EXPECT_EQ(taken_out(), 2);
  RunFrames(6);
  EXPECT_EQ(CountOf(0), "<color=ff0000ff> 0");  // never below the units in stock
  ASSERT_TRUE(RunUntilPrinted("<color=ff0000ff> 1", 20));
  EXPECT_EQ(taken_out(), 1);
}

TEST(GoodsStockRules, CountsStayWithinTheirBounds) {
  CGoodsDataList list;
  GoodsRecord item;
  item.id = 7;
  item.factoryId = 3;
  item.goodsName = "Cap";
  list.StoreGoods(item);
  CCommonGameData common;
  GoodsStock stock;
  stock.Build(list, common);
  // No unit in stock: never below 0.
  EXPECT_FALSE(stock.Decrease(0, 100));
  // Records plus additions stop at 50.
  int32_t added = 0;
  while (stock.Increase(0)) ++added;
  EXPECT_EQ(added, 50);
  EXPECT_FALSE(stock.Increase(1));  // SAVE
}

TEST(GoodsStockRules, SeventeenChangedItemsBuildNoRequest) {
  for (int32_t items : {16, 17}) {
    CGoodsDataList list;
    for (int32_t id = 1; id <= items; ++id) {
      GoodsRecord item;
      item.id = id;
      item.factoryId = 3;
      item.goodsName = "Item";
      list.StoreGoods(item);
    }
    CCommonGameData common;
    GoodsStock stock;
    stock.Build(list, common);
    for (int32_t i = 0; i < items; ++i) ASSERT_TRUE(stock.Increase(i));
    CampaignRecord record;
    EXPECT_EQ(stock.BuildRequest(&record), items <= 16) << items;
    EXPECT_EQ(record.goods[0].num, items <= 16 ? 1 : 0);
    EXPECT_EQ(record.goods[15].goods_id, items <= 16 ? 16 : 0);
  }
}

TEST_F(GoodsStockTest, SeventeenChangedItemsAreNotSentAndTold) {
  // D on each of 17 items, then SAVE, YES.
  InputScript script;
  for (int32_t i = 0; i < 17; ++i) script.Press(10 + 4 * i, kD).Press(12 + 4 * i, kInputBtA + 1);
  script.Press(90, kInputStart).Press(93, kInputBtA).Press(95, kInputStart);
  StartCabinet(script);
  AnswerCommon(FactoryAnswer(17, 1, 1));
  StartMenu(kGoodsCampaignListTestMenuId);
  ASSERT_TRUE(RunUntilPrinted("グッズの在庫状況の変更を保存します。よろしいですか？", 100));
  ASSERT_TRUE(RunUntilPrinted("情報を更新できませんでした。", 20));
  EXPECT_EQ(OvmServ::GetSaveCampaignState(), kRequestFailed);
}

TEST_F(GoodsStockTest, ManyItemsLeaveFewerHistoryLines) {
  StartCabinet(InputScript());
  AnswerCommon(FactoryAnswer(12, 40, 40));
  StartMenu(kGoodsCampaignListTestMenuId);
  ASSERT_TRUE(RunUntilPrinted("交換履歴", 10));
  const Print *heading = Find("交換履歴");
  EXPECT_EQ(heading->y, 20 * 12 + 580);
  int32_t lines = 0;
  for (const Print &print : Prints())
    if (print.x == 90 && print.y > heading->y) ++lines;
  EXPECT_EQ(lines, 40 - 12);
  EXPECT_NE(Find("VOL-L = LIST SCROLL"), nullptr);
}

}  // namespace
}  // namespace testmenu_test
