// The campaign points and tickets of this play beside the four goods'
// stock and the shop's name. The window opens only when something was
// added and a goods it can buy is in stock.
#include <cstring>

#include "gamedata-common.h"
#include "gamedata-manager.h"
#include "gamedata-player.h"
#include "gamehelper-player.h"
#include "ov3-control.h"
#include "result-answers.h"
#include "result-goods-windows.h"
#include "tl2d-graphic-utility.h"

namespace {

// Fills the shared goods window with points, tickets, goods states and the shop's name.
// PrepareShow loads everything, reduces the goods states to one in-stock flag for the point goods
// and one for the ticket goods, and decides whether to open. ShowGoods and ShowDigits then follow
// those flags, so they must run after it. The name text and its font set belong to this class and
// not to the base window, so Create, Release, Update and Draw handle them beside the base's parts.
enum { kPointHeld = 0, kPointAdded = 1, kPointTicketHeld = 2, kPointTicketAdded = 3 };
constexpr uint32_t kFacilityQuery = 4;
// Serves both as the index of the ticket goods and as the number of point goods before it, which
// are indexes 0 to 2.
constexpr int32_t kTicketGoods = 3;
const CGoodsCampaignWindow::DigitPlace kPointPlaces[] = {{"vp_get1_usr/num_vp_usr", 5, 82},
                                                         {"vp_get1_usr/num_vp+_usr", 2, 23},
                                                         {"vp_get1_usr/num_ken_usr", 5, 82},
                                                         {"vp_get1_usr/num_ken+_usr", 2, 23}};
// Indexed by goods id - 1, not by the number in the clip name: id 1 uses orpass_2 and id 3 uses
// orpass_1. kGoodsTexts must keep the same order.
const char *const kGoodsClips[kGoodsCount] = {"vp_get1_usr/nai_orpass_2_usr", "vp_get1_usr/nai_orpass_3_usr",
                                              "vp_get1_usr/nai_orpass_1_usr", "vp_get1_usr/nai_orpass_4_usr"};
const char *const kGoodsTexts[kGoodsCount] = {"vp_get1_usr/nai_orpass_2_usr/nai_moji_orpass_2_usr",
                                              "vp_get1_usr/nai_orpass_3_usr/nai_moji_orpass_3_usr",
                                              "vp_get1_usr/nai_orpass_1_usr/nai_moji_orpass_1_usr",
                                              "vp_get1_usr/nai_orpass_4_usr/nai_moji_orpass_4_usr"};

// Ids start at 1; this check guards each id - 1 index into goodsStates_.
bool IsGoodsId(int32_t id) { return id >= 1 && id <= kGoodsCount; }

}  // namespace

bool CTotalResultVpGetWindow::Create(int32_t priority) {
  // CreateWindow releases only the base's parts, so the old text and font set are freed here
  // before being replaced.
  ReleaseText();
  // kGoodsCount is also the digit count here, so kPointPlaces must keep that many entries.
  CreateWindow(priority, kPointWindowPackage, "goodscampaign_vpget", kPointPlaces, kGoodsCount);
  CreateFontSet(&fontSet_, 512, 1024, 1024);
  SetFontFace(&fontSet_, 0, "DFPMaruGothic-SB", 128);
  shopNameText_ = new CULKazariFontMcOff();
  const float white[4] = {1, 1, 1, 1};
  shopNameText_->SetupWithFontSet(&fontSet_, priority + 2, "", 0, 0, white, false, 0, 0, 0, 0);
  shopNameText_->SetLayer(GetLayer());
  shopNameText_->SetPlaceholderPath("vp_get1_usr/storename_usr");
  return true;
}

void CTotalResultVpGetWindow::ReleaseText() {
  // The text was set up with fontSet_, so it goes before the font set does.
  delete shopNameText_;
  shopNameText_ = nullptr;
  ReleaseFontSet(&fontSet_);
}

void CTotalResultVpGetWindow::Release() {
  ReleaseText();
  ReleaseWindow();
}

bool CTotalResultVpGetWindow::Update() {
  bool active = CGoodsCampaignWindow::Update();
  if (shopNameText_) shopNameText_->Refresh();
  return active;
}

void CTotalResultVpGetWindow::Draw() {
  CGoodsCampaignWindow::Draw();
  if (shopNameText_) shopNameText_->Draw();
}

void CTotalResultVpGetWindow::LoadPointData() {
  if (!IsPlayerEntered()) ReadQuarnFactory(nullptr);
  std::memset(shopName_, 0, sizeof shopName_);
  // One byte is held back from the query so the cleared buffer keeps its terminator; a failed
  // query leaves an empty name.
  if (ov3_query(kFacilityQuery, "location/name", shopName_, (int32_t)sizeof shopName_ - 1) < 0) shopName_[0] = '\0';
  // The states are settled in three passes, each overriding the last: sold out, then in stock,
  // then exchanged. Goods id 2 with a stock of 5 sets index 1 to in stock, but becomes exchanged
  // if the player's record lists id 2.
  for (int32_t &state : goodsStates_) state = kGoodsSoldOut;
  if (const CCommonGameData *common = GetCommonGameData())
    for (int32_t i = 0; i < common->GetFactoryGoodsCount(); ++i) {
      const FactoryGoods *goods = common->GetFactoryGoods(i);
      if (goods && goods->stock_num > 0 && IsGoodsId(goods->goods_id)) goodsStates_[goods->goods_id - 1] = kGoodsInStock;
    }
  if (const PlayerInfoData *profile = GetPlayerInfoRecord())
    for (int32_t id : profile->factory_goods)
      if (IsGoodsId(id)) goodsStates_[id - 1] = kGoodsExchanged;
  const QuarnFactoryValues &v = GetQuarnFactoryValues();
  // The held counters roll up to the new total, for example from 40 to 45 when 5 were added; the
  // added counters below take their value directly.
  counters_[kPointHeld].Start(v.current_point, v.current_point + v.add_point, kGoodsCountFrames);
  counters_[kPointTicketHeld].Start(v.current_ticket, v.current_ticket + v.add_ticket, kGoodsCountFrames);
  counters_[kPointAdded].SetTarget(v.add_point, true);
  counters_[kPointTicketAdded].SetTarget(v.add_ticket, true);
}

void CTotalResultVpGetWindow::ShowGoods() {
  TL2D::CLayer *layer = GetLayer();
  for (int32_t g = 0; g < kGoodsCount; ++g) {
    // The clip covers goods that can't be had, and its text texture tells sold out from exchanged;
    // goods in stock show no clip.
    GraphicUtility::SetMovieClipVisible(layer, kGoodsClips[g], goodsStates_[g] != kGoodsInStock);
    if (goodsStates_[g] != kGoodsInStock)
      GraphicUtility::SetMovieClipTexture(layer, kGoodsTexts[g], goodsStates_[g] == kGoodsSoldOut ? "nai_0_zaiko_i_eab"
                                                                                                 : "nai_0_koukan_i_eab");
  }
  // Each of these two clips appears when its whole side, points or tickets, has nothing in stock.
  GraphicUtility::SetMovieClipVisible(layer, "vp_get1_usr/nai_all_1_usr", !pointGoodsInStock_);
  GraphicUtility::SetMovieClipVisible(layer, "vp_get1_usr/nai_all_2_usr", !ticketGoodsInStock_);
}

bool CTotalResultVpGetWindow::PrepareShow() {
  LoadPointData();
  pointGoodsInStock_ = false;
  for (int32_t g = 0; g < kTicketGoods; ++g) pointGoodsInStock_ = pointGoodsInStock_ || goodsStates_[g] == kGoodsInStock;
  ticketGoodsInStock_ = goodsStates_[kTicketGoods] == kGoodsInStock;
  const QuarnFactoryValues &v = GetQuarnFactoryValues();
  // The two conditions are independent of the side: with 2 tickets added, no points, and only
  // point goods in stock, the window still opens, but ShowDigits leaves the ticket digits hidden.
  if ((!pointGoodsInStock_ && !ticketGoodsInStock_) || (v.add_point == 0 && v.add_ticket == 0)) return false;
  ShowGoods();
  if (shopNameText_) shopNameText_->SetText("%s%s", "[sz:28][c:2a2a2a]", shopName_);
  return true;
}

void CTotalResultVpGetWindow::ShowDigits() {
  TL2D::CLayer *layer = GetLayer();
  // A side with nothing in stock keeps its digits and plus clip hidden, even if its amounts
  // changed.
  ShowDigit(kPointHeld, pointGoodsInStock_);
  ShowDigit(kPointAdded, pointGoodsInStock_);
  GraphicUtility::SetMovieClipVisible(layer, "vp_get1_usr/num_vp+_plus_usr", pointGoodsInStock_);
  ShowDigit(kPointTicketHeld, ticketGoodsInStock_);
  ShowDigit(kPointTicketAdded, ticketGoodsInStock_);
  GraphicUtility::SetMovieClipVisible(layer, "vp_get1_usr/num_ken+_plus_usr", ticketGoodsInStock_);
}

void CTotalResultVpGetWindow::HidePlusClips() {
  // Hides both plus clips whatever the stock flags say; one that was never shown simply stays
  // hidden.
  GraphicUtility::SetMovieClipVisible(GetLayer(), "vp_get1_usr/num_vp+_plus_usr", false);
  GraphicUtility::SetMovieClipVisible(GetLayer(), "vp_get1_usr/num_ken+_plus_usr", false);
}
