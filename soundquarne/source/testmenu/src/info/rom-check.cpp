// CRomCheckTestMenuScene (ROM CHECK): checks the installed game data, the
// data files first and then every file of the data store, and records the
// result with its date in "/dev/nvram/qn_rc.xml", which the cabinet's
// state report reads. A check left with START or SERVICE records nothing.
// The record is written whole each time; the store keeps the previous
// document until the new one is closed.
#include <algorithm>
#include <ctime>
#include <memory>

#include "app-state-func.h"
#include "device-drive-identity.h"
#include "info/identity.h"
#include "info/rom-record.h"
#include "kzm-log.h"
#include "testmenu-menus.h"
#include "testmenu-tables.h"
#include "tl2d-primitive.h"

namespace {

enum { kResultNone = 0, kResultOk = 1, kResultBad = 2, kResultAborted = 3 };
enum { kStoreRunning = 1, kStoreGood = 2, kStoreBad = 3 };
constexpr int32_t kPrimitiveCapacity = 1024;
constexpr int32_t kFillPriority = 31, kOutlinePriority = 30;
constexpr int32_t kBarX = 270, kBarY = 947, kBarWidth = 540, kBarHeight = 26;
constexpr int32_t kDriveX = 520, kResultX = 590, kResultY = 897, kPercentX = 830, kPercentY = 952;
constexpr int32_t kAbortedFrames = 119;

const char *const kFooter[] = {"START BUTTON = ABORT", "SERVICE BUTTON = ABORT", nullptr};

struct ResultLook {
  const char *text;
  PrintColor text_colour;
  TL2D::PrimitiveColor bar_colour;
};
const ResultLook kResultLooks[] = {
    {"----", kTestMenuWhite, {0.5f, 0.5f, 0.5f, 1}},
    {"OK", kTestMenuGreen, {0, 1, 0, 1}},
    {"BAD", kTestMenuRed, {1, 0, 0, 1}},
    {"----", kTestMenuGrey, {0.5f, 0.5f, 0.5f, 1}},
};

// A drive that does not answer is shown as a hard disk.
bool IsSolidStateDrive() {
  uint8_t identify[kDriveIdentitySize];
  return QuerySystemDriveIdentity(identify) && IsSolidStateIdentity(identify);
}

class CRomCheckTestMenuScene : public CBaseTestMenuScene {
 public:
  using CBaseTestMenuScene::OnAttach;
  using CBaseTestMenuScene::OnDetach;

  bool OnAttach(intptr_t data) override;
  void OnDetach() override;
  void OnMove(bool returned, intptr_t data) override {
    CBaseTestMenuScene::OnMove(returned, data);
    holder_->Step();
  }
  void OnRender() override;

  void StateFuncCheck();
  void StateFuncDone();
  void StateFuncAborted();

 private:
  void Record(uint8_t result);
  void StepFiles();
  void StepStore();
  void Abort();

  std::unique_ptr<CStateFuncHolder<CRomCheckTestMenuScene>> holder_;
  std::unique_ptr<TestMenuDataChecks> checks_;
  std::unique_ptr<TL2D::CBoxFillPrim> bar_;
  std::unique_ptr<TL2D::CBoxPrim> outline_;
  float progress_ = 0;
  uint32_t result_ = kResultNone;
  bool solid_state_ = false;
};

bool CRomCheckTestMenuScene::OnAttach(intptr_t data) {
  CBaseTestMenuScene::OnAttach(data);
  SetTitle("ROM CHECK");
  SetFooter(kFooter);
  progress_ = 0;
  result_ = kResultNone;
  holder_ = std::make_unique<CStateFuncHolder<CRomCheckTestMenuScene>>();
  holder_->Init(this, &CRomCheckTestMenuScene::StateFuncCheck);
  bar_ = std::make_unique<TL2D::CBoxFillPrim>();
  bar_->Create(kFillPriority, kPrimitiveCapacity);
  outline_ = std::make_unique<TL2D::CBoxPrim>();
  outline_->Create(kOutlinePriority, kPrimitiveCapacity);
  const TestMenuShellOps *ops = GetTestMenuShellOps();
  if (ops && ops->create_data_checks) checks_.reset(ops->create_data_checks("/data"));
  solid_state_ = IsSolidStateDrive();
  return true;
}

void CRomCheckTestMenuScene::OnDetach() {
  holder_.reset();
  checks_.reset();
  bar_.reset();
  outline_.reset();
}

void CRomCheckTestMenuScene::Record(uint8_t result) {
  if (WriteRomCheckRecord((uint32_t)std::time(nullptr), result))
    log_info("ROM CHECK", "result %d recorded", result);
  else
    log_warning("ROM CHECK", "the result %d was not recorded", result);
}

void CRomCheckTestMenuScene::Abort() {
  result_ = kResultAborted;
  holder_->SetNextState(&CRomCheckTestMenuScene::StateFuncAborted);
}

void CRomCheckTestMenuScene::StepFiles() {
  if (!checks_->AreFilesInProgress()) {
    checks_->FinishFiles();
    if (!checks_->DidFilesSucceed()) {
      result_ = kResultBad;
      Record(kResultBad);
    }
    holder_->SetStep(1);
  } else if (IsTestMenuKeyPressed(kTestKeysExecute)) {
    checks_->FinishFiles();
    Abort();
  }
}

void CRomCheckTestMenuScene::StepStore() {
  if (holder_->GetFramesInStep() == 0) checks_->StartStore();
  switch (checks_->GetStoreState()) {
    case kStoreRunning:
      if (!IsTestMenuKeyPressed(kTestKeysExecute)) return;
      checks_->AbortStore();
      Abort();
      return;
    case kStoreGood:
      if (result_ == kResultNone) {
        result_ = kResultOk;
        Record(kResultOk);
      }
      break;
    case kStoreBad:
      result_ = kResultBad;
      Record(kResultBad);
      break;
    default:
      return;
  }
  holder_->SetNextState(&CRomCheckTestMenuScene::StateFuncDone);
}

void CRomCheckTestMenuScene::StateFuncCheck() {
  if (!checks_) {
    // Without the checks nothing can be told about the data.
    result_ = kResultBad;
    holder_->SetNextState(&CRomCheckTestMenuScene::StateFuncDone);
    return;
  }
  checks_->StepFiles();
  if (holder_->GetStep() == 0)
    StepFiles();
  else
    StepStore();
  // Counted after the step has read the state: a check it found ended has
  // counted everything it read, and the bar stands at that once done.
  uint64_t total = checks_->GetStoreTotal() + checks_->GetFilesTotal();
  uint64_t checked = checks_->GetStoreChecked() + checks_->GetFilesChecked();
  progress_ = total ? (float)((double)checked / (double)total) : 0;
}

void CRomCheckTestMenuScene::StateFuncDone() {
  if (IsTestMenuKeyPressed(kTestKeysExecute)) ReturnProcess(0);
}

void CRomCheckTestMenuScene::StateFuncAborted() {
  switch (holder_->GetStep()) {
    case 0:
      holder_->SetStep(1);
      break;
    case 1:
      PrintTextEx(kTestMenuCentreX, kTestMenuStatusY, kTestMenuRed, kTestMenuFontPlain,
                  kTestMenuAlignCentre, "ABORTED");
      if (IsTestMenuKeyPressed(kTestKeysExecute) || holder_->GetFramesInStep() > kAbortedFrames)
        holder_->SetStep(2);
      break;
    default:
      ReturnProcess(0);
      break;
  }
}

void CRomCheckTestMenuScene::OnRender() {
  CBaseTestMenuScene::OnRender();
  const ResultLook &look = kResultLooks[std::min<uint32_t>(result_, kResultAborted)];
  PrintTextEx(kDriveX, kResultY, kTestMenuWhite, kTestMenuFontPlain, kTestMenuAlignLeft,
              solid_state_ ? "SSD :" : "HDD :");
  PrintTextEx(kResultX, kResultY, look.text_colour, kTestMenuFontPlain, kTestMenuAlignLeft, "%s",
              look.text);
  bar_->Clear();
  bar_->AddBox(kBarX, kBarY, (int32_t)(progress_ * kBarWidth), kBarHeight, look.bar_colour);
  bar_->Update();
  outline_->Clear();
  outline_->AddBox(kBarX, kBarY, kBarWidth, kBarHeight, {1, 1, 1, 1});
  outline_->Update();
  PrintTextEx(kPercentX, kPercentY, kTestMenuWhite, kTestMenuFontPlain, kTestMenuAlignLeft,
              "%5.1f %%", progress_ * 100);
}

}  // namespace

CProcess *CreateRomCheckTestMenuScene() { return new CRomCheckTestMenuScene; }
