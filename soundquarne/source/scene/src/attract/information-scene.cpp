// CStoreInformationScene: the operator's information pages one after
// another, sliding sideways; the knobs browse, and a card, a credit change
// or START end it so that a player can begin.
#include <algorithm>
#include <climits>

#include "app-scene.h"
#include "app-shutter.h"
#include "app-state-func.h"
#include "attract/attract-input.h"
#include "attract/information-board.h"
#include "attract/information-texts.h"
#include "device-input.h"
#include "gamehelper-extend.h"
#include "scene-attract.h"
#include "tl2d-layer-set.h"
#include "tl2d-package-loader.h"
#include "ui-coin-blocker.h"
#include "ui-network-info.h"

namespace {

constexpr int32_t kBoardPackage = 117;
// The scene makes layer 1 from this package but neither loads nor releases it, unlike
// kBoardPackage.
constexpr int32_t kBackdropPackage = 7;
// Any value but kStay makes OnMove end the scene: kNormalEnd returns 0, kPlayerWaits returns
// INT_MAX.
enum Exit : int32_t { kStay = 0, kNormalEnd = 1, kPlayerWaits = 2 };

// Reading stops at the first index without an entry, so an entry behind a gap in the numbering is
// not picked up.
std::vector<InformationPage> ReadPages() {
  std::vector<InformationPage> pages;
  for (int32_t i = 0; const ExtendData *entry = GetExtendType5Entry(i); ++i) pages.push_back(ReadInformationPage(*entry));
  return pages;
}

// Control runs Open, Show, Close: the shutter must report open before the knobs count, and closed
// before exit_ is set. The board decides which page each of its two slots holds and where, and
// OnRender draws both slots from that.
class CStoreInformationScene : public CBaseScene {
 public:
  using CBaseScene::OnAttach;
  using CBaseScene::OnDetach;
  bool OnAttach() override;
  void OnDetach() override;
  void OnMove(bool returned, intptr_t data) override;
  void OnRender() override;
  void MoveIn() override { StartMain(); }

 private:
  void StateFuncOpen();
  void StateFuncShow();
  void StateFuncClose();
  bool CreateBoard();
  void DrawSlot(int32_t slot);

  CStateFuncHolder<CStoreInformationScene> states_;
  InformationBoard board_;
  InformationTexts texts_;
  GraphicUtility::CLayerSet layers_;
  CreditWatch credit_{CreditWatchRule::kAgainstFirst};
  int32_t exit_ = kStay;
  // Keeps ReturnProcess to a single call although exit_ stays set; not the same thing as OnMove's
  // parameter returned.
  bool returned_ = false;
};

bool CStoreInformationScene::CreateBoard() {
  if (!GraphicUtility::LoadPackage(kBoardPackage, GraphicUtility::kStageFromTable, false, 0)) {
    ShowAttractDataError();
    return false;
  }
  // The board takes the pages first, because the texts are built from the board's own list.
  board_.SetPages(ReadPages());
  texts_.Create(board_.Pages());
  if (layers_.Allocate(4)) {
    layers_.CreateLayerAt(0, kBoardPackage, "demo_info", 33, 0, true);
    layers_.CreateLayerAt(1, kBackdropPackage, "_4bg", 34, 0, true);
    // Layers 2 and 3 are the same picture twice, one for each slot, so that two pages can be on
    // screen during a slide. DrawSlot finds them as 2 + slot.
    layers_.CreateLayerAt(2, kBoardPackage, "info_content", 32, 1, false);
    layers_.CreateLayerAt(3, kBoardPackage, "info_content", 32, 1, false);
  }
  for (int32_t i = 0; i < 2; ++i)
    if (TL2D::CLayer *layer = layers_.GetLayer(i)) layer->Play(true);
  return true;
}

bool CStoreInformationScene::OnAttach() {
  CBaseScene::OnAttach();
  credit_.Start();
  if (GetExtendType5Entry(0) && CreateBoard()) {
    states_.Init(this, &CStoreInformationScene::StateFuncOpen);
  } else {
    // With no entry 0, or when the package fails to load, the scene still attaches and OnMove then
    // ends it as a normal end.
    exit_ = kNormalEnd;
  }
  return true;
}

void CStoreInformationScene::OnMove(bool returned, intptr_t data) {
  UpdateCoinBlocker(false);
  CBaseScene::OnMove(returned, data);
  // Only the states wait for phase 2. The exit test below does not, so a scene without pages can
  // return earlier.
  if (GetPhase() >= 2) states_.Step();
  if (exit_ != kStay && !returned_) {
    returned_ = true;
    ReturnProcess(exit_ == kPlayerWaits ? INT_MAX : 0);
  }
  board_.Update();
}

void CStoreInformationScene::StateFuncOpen() {
  CShutter *shutter = CShutter::GetInstance();
  if (states_.IsFirstFrame()) shutter->Open(true, false);
  else if (shutter->GetState() == kShutterOpen) states_.SetNextState(&CStoreInformationScene::StateFuncShow);
}

void CStoreInformationScene::StateFuncShow() {
  if (board_.IsFinished()) {
    states_.SetNextState(&CStoreInformationScene::StateFuncClose);
    return;
  }
  // The page count is one past the last page, so this asks the board to finish; Close follows once
  // IsFinished answers true.
  if (credit_.HasChanged() || IsAttractCardTouched() || IsStartPressed()) board_.SetPage(board_.GetCount());
  if (board_.IsFinished()) return;
  // The knob cannot finish the board: with 3 pages, page 2 and a delta of 1 clamp back to 2 and
  // nothing is set. The clamp needs at least one page, which is why OnAttach tests entry 0 before
  // starting the states.
  int32_t page = std::clamp(board_.GetPage() + GetKnobDelta(kKnobEither, 0, false), 0, board_.GetCount() - 1);
  if (page != board_.GetPage()) board_.SetPage(page);
}

void CStoreInformationScene::StateFuncClose() {
  CShutter *shutter = CShutter::GetInstance();
  if (states_.IsFirstFrame()) {
    shutter->Close(true, false, 0);
    return;
  }
  if (shutter->GetState() != kShutterClosed) return;
  // Judged when the shutter is found closed, not when the pages ended. START is not asked here, so
  // a press of START alone gives kNormalEnd.
  bool player = GetNetworkInfoState() != 0 && (IsAttractCardTouched() || credit_.HasChanged());
  exit_ = player ? kPlayerWaits : kNormalEnd;
}

void CStoreInformationScene::DrawSlot(int32_t slot) {
  int32_t page = board_.SlotPage(slot);
  TL2D::CLayer *layer = layers_.GetLayer(2 + slot);
  // A slot may hold no valid page; its text and layer are then both hidden so that the page it had
  // before does not linger.
  if (page < 0 || page >= board_.GetCount()) {
    texts_.Hide(slot);
    if (layer) layer->SetVisible(false);
    return;
  }
  if (layer) {
    layer->SetPosition(board_.SlotOffset(slot), 0);
    layer->SetVisible(true);
  }
  texts_.Show(slot, page, layer);
  texts_.Draw(slot);
}

void CStoreInformationScene::OnRender() {
  CBaseScene::OnRender();
  for (int32_t slot = 0; slot < 2; ++slot) DrawSlot(slot);
}

void CStoreInformationScene::OnDetach() {
  // Texts and layers are released before the package they draw from.
  texts_.Release();
  layers_.Release();
  GraphicUtility::ReleasePackage(kBoardPackage, false);
  CBaseScene::OnDetach(false);
}

}  // namespace

CProcess *CreateStoreInformationScene() { return new CStoreInformationScene; }
