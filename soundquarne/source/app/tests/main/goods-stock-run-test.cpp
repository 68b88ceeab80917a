// The goods stock menu started by id in the module booted as the cabinet
// boots, drawn with GL on Mesa. Started so, it comes before the online
// services, so its common data load is answered at the data's own seam
// with a goods campaign: the list shows each prize's line, and the
// selected prize's picture stands centred above it.
#include <string>
#include <vector>

#include "app-main.h"
#include "gamedata-common.h"
#include "kzm-property.h"
#include "ovm-serv.h"
#include "picture-check.h"
#include "support/headless-run-folder.h"
#include "support/platform-fixture.h"
#include "support/region-checks.h"

namespace {

constexpr int kGoodsFrameLimit = 3000;
constexpr int32_t kGoodsMenu = 77;
// No button goes down, so the list stays.
const char kListShown[] = "GoodsStock: the list of 2 items";
const char kGoodsPicture[] = "goods-item.png";

// Two prizes of factory 3, their pictures in the goods package, each with
// one unit in stock.
const char kGoodsCommon[] =
    "<qn5_common><event><info><event_id __type=\"str\">FACTORY 3</event_id></info></event><quarn_factory><goods>"
    "<info><factory_id __type=\"u8\">3</factory_id><goods_id __type=\"s32\">1</goods_id>"
    "<name __type=\"str\">Cap</name><tex_name __type=\"str\">goods/goods_items.ifs/goods_cap</tex_name></info>"
    "<info><factory_id __type=\"u8\">3</factory_id><goods_id __type=\"s32\">2</goods_id>"
    "<name __type=\"str\">Mug</name><tex_name __type=\"str\">goods/goods_items.ifs/goods_mug</tex_name></info>"
    "</goods><stock>"
    "<info><factory_id __type=\"u8\">3</factory_id><goods_id __type=\"s32\">1</goods_id><status __type=\"s32\">0"
    "</status></info>"
    "<info><factory_id __type=\"u8\">3</factory_id><goods_id __type=\"s32\">2</goods_id><status __type=\"s32\">0"
    "</status></info>"
    "</stock></quarn_factory></qn5_common>";

// The load reads the campaign as soon as it is asked for.
bool AnswerGoodsCommon() {
  std::vector<uint64_t> memory((1u << 20) / 8);
  property prop = property_mem_read(kGoodsCommon, (uint32_t)sizeof kGoodsCommon - 1,
                                    PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE | PROP_FLAG_APPEND,
                                    memory.data(), (uint32_t)(memory.size() * 8));
  if (prop == nullptr) return false;
  property_node top = property_node_traversal(property_search(prop, nullptr, "/"), PROP_TRAVERSE_FIRST);
  bool read = OvmServ::OnCommonAnswer(top);
  property_destroy(prop);
  return read;
}
int32_t GoodsCommonDone() { return kRequestDone; }
const CommonRequestHooks kGoodsCommonHooks = {AnswerGoodsCommon, GoodsCommonDone};

class GoodsStockRunTest : public app_test::PlatformTest {};

TEST_F(GoodsStockRunTest, TheSelectedPrizesPictureStandsCentredAboveTheList) {
  GameConfig config;
  ASSERT_TRUE(app_test::PrepareHeadlessRunFolder(&config));
  app_test::LinkPrintFonts();
  config.recording_executor = false;
  config.first_scene = kGoodsMenu;
  ClearQuitRequest();
  CApp app(&config);
  SetApp(&app);
  app.SetPacing(false);
  ASSERT_TRUE(app.Start()) << Logged();
  SetCommonRequestHooks(&kGoodsCommonHooks);
  int shown = -1;
  for (int frame = 0; frame < kGoodsFrameLimit; ++frame) {
    app.RunFrame();
    if (shown < 0 && Logged().find(kListShown) != std::string::npos) {
      shown = app.GetFrameCount();
      config.png_at.push_back({shown + 30, kGoodsPicture});
    }
    if (shown >= 0 && app.GetFrameCount() > shown + 40) break;
  }
  app.Term();
  SetApp(nullptr);
  SetCommonRequestHooks(nullptr);
  ClearQuitRequest();
  ASSERT_GE(shown, 0) << Logged();
  picture_check::Picture picture;
  std::string error;
  ASSERT_TRUE(picture_check::ReadPng(kGoodsPicture, &picture, &error)) << error;
  // The cap's 120-pixel picture centred on (540, 180), nothing beside it;
  // the first line, selected, at (90, 330).
  EXPECT_GT(picture_check::Coverage(picture, {490, 130, 100, 100}, app_test::kBlack, 16), 0.9);
  EXPECT_LT(picture_check::Coverage(picture, {620, 130, 100, 100}, app_test::kBlack, 16), 0.05);
  EXPECT_LT(picture_check::Coverage(picture, {360, 130, 100, 100}, app_test::kBlack, 16), 0.05);
  EXPECT_GT(picture_check::Coverage(picture, {90, 330, 60, 20}, app_test::kBlack, 16), 0.05);
}

}  // namespace
