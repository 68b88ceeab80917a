// The store's unlock item window: the bought item's jacket with its count
// in two digits, or with the fixed message when no count is shown.
#include <algorithm>

#include "station/station-local.h"
#include "tl2d-graphic-utility.h"

namespace station {

namespace {

// Shows one jacket with one of two exclusive texts at the same place in the window: a counted text
// with a two-digit number, or a fixed message. Create builds the window and must come before Show,
// which fills it in and switches between the two.
constexpr int32_t kUnlockWindowPriority = 35, kUnlockTextPriority = 34;
constexpr int32_t kUnlockCountMax = 99;
const char *const kUnlockCountClips[2] = {"input_01_usr", "input_10_usr"};
const GraphicUtility::LayerDefinition kUnlockWindow = {kShopPackage, "shop_list_decide", kUnlockWindowPriority, 1,
                                                       false};

}  // namespace

bool CStationStoreUnlockItem::Create(int32_t priority) {
  // Lets Create be called again without leaking the earlier layer.
  Release();
  CMenuComponentBase::Create(priority);
  GraphicUtility::CreateLayerFromDef(&layer_, &kUnlockWindow);
  jacket_.Setup(layer_, "decide_jk_usr", nullptr, 0, 0, 0);
  message_.Setup(layer_, "shop_text_usr", nullptr, 0, 0, 0);
  text_.Create(layer_, "shop_text_usr", kShopPackage, "shop_text_10", kUnlockTextPriority, 1, 0);
  // The digits sit on the text's own layer, so the text must be created first, and Release drops
  // the count before it.
  count_.Setup(text_.GetLayer(), 2, false, true, kUnlockCountClips, "num_%d", nullptr, nullptr);
  count_.SetColor(100, 0.0f, 0.0f, 0.0f);
  return true;
}

void CStationStoreUnlockItem::Release() {
  count_.Release();
  text_.Release();
  jacket_.Release();
  message_.Release();
  if (layer_ != nullptr) layer_->Destroy();
  layer_ = nullptr;
}

// IsLayerPast answers true for a null layer, so the null test here is what makes a missing window
// read as not shown.
bool CStationStoreUnlockItem::IsListShown() const { return layer_ != nullptr && IsLayerPast(layer_, "list"); }

void CStationStoreUnlockItem::Show(const char *jacket, bool withCount, int32_t count) {
  jacket_.SetTexture(jacket != nullptr ? jacket : "jk_005_dummy", kAnyGraphicPackage);
  text_.SetVisible(withCount, withCount);
  message_.SetVisible(!withCount);
  // Two digits hold at most 99: 120 shows as 99 and -3 as 0.
  if (withCount) count_.SetValue(std::clamp(count, 0, kUnlockCountMax), 0);
  else message_.SetTexture("shop_text_06", kShopPackage);
}

bool CStationStoreUnlockItem::Update() {
  count_.Update();
  return IsActive();
}

void CStationStoreUnlockItem::Draw() {
  jacket_.Draw();
  message_.Draw();
  text_.Draw();
  text_.DrawTextures();
  count_.Draw();
}

void CStationStoreUnlockItem::Reset() {
  jacket_.Reset();
  message_.Reset();
}

}  // namespace station
