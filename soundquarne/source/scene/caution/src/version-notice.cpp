// The operator's notice of reset price settings. The frame's quads are
// laid anew each frame, so that the frame blinks and the primitive never
// fills up however long the notice stays.
#include "caution-scene.h"
#include "gamedata-cabinet-setting.h"
#include "gamedata-last-boot.h"
#include "gamedata-manager.h"
#include "gamehelper-cabinet.h"
#include "tl2d-guide-text.h"
#include "ui-print.h"

namespace {

bool g_versionResetPending = true;
bool g_noticeShown = false;

int32_t LastBootMajor() { return LoadLastBootRecord().major_version; }
int32_t (*g_lastBootMajor)() = LastBootMajor;

constexpr int32_t kNoticeX = 540, kNoticeY = 960;
constexpr int32_t kNoticeFont = 1, kNoticeAlignment = 5;  // centred on the point
constexpr int32_t kNoticePriority = 0;
constexpr int32_t kNoRecord = -1;
const char16_t kNoticeJ[] =
    u" \n \nバージョンアップに伴い、料金設定が出荷時設定に初期化されました。\n \nTEST MODE の COIN OPTIONS 及び "
    u"VIRTUAL COIN をご確認ください。\n \n　 　TEST BUTTON を押すと TEST MODE に移行します。";
const char16_t kNoticeOther[] =
    u" \n \nCOIN OPTIONS and VIRTUAL COIN has been initialized with major\nversion-upgrade.\nPlease check these "
    u"settings before the operation.\n \n　 　TEST BUTTON = TEST MODE";

struct NoticeBox {
  int32_t left, top, right, bottom;
  TL2D::PrimitiveColor color;
};
const NoticeBox kNoticeBoxes[] = {
    {165, 810, 915, 1110, {0, 0, 1, 1}},
    {169, 814, 911, 1106, {1, 1, 1, 1}},
    {170, 815, 910, 1105, {0, 0, 0, 1}},
};

// Only while no notice is due; the migration acts once a start-up.
void RunTaxCheck() {
  if (CCabinetSettingGameData *settings = GetCabinetSettingGameData()) MigrateTaxMode(settings->GetTaxSettings());
}

}  // namespace

void ResetConfigVersionNotice() {
  g_versionResetPending = true;
  ResetTaxModeMigration();
  g_noticeShown = false;
}

bool IsConfigVersionNoticeShown() { return g_noticeShown; }

void SetLastBootMajorSource(int32_t (*source)()) { g_lastBootMajor = source ? source : LastBootMajor; }

bool IsConfigVersionResetNotice(bool pending, int32_t lastBootMajor) {
  return pending && lastBootMajor != kNoRecord && lastBootMajor != kSoftwareMajorVersion;
}

CProcess *CreateConfigVersionCheckScene() { return new CConfigFileVersionCheckScene; }

CConfigFileVersionCheckScene::~CConfigFileVersionCheckScene() { Release(); }

bool CConfigFileVersionCheckScene::OnAttach() {
  CBaseScene::OnAttach();
  g_noticeShown = false;
  frame_.Create(kNoticePriority, kQuads);
  frames_ = 0;
  versionReset_ = IsConfigVersionResetNotice(g_versionResetPending, g_lastBootMajor());
  g_versionResetPending = false;
  if (!versionReset_) RunTaxCheck();
  attached_ = true;
  return true;
}

void CConfigFileVersionCheckScene::OnDetach(bool) {
  Release();
  CBaseScene::OnDetach(false);
}

void CConfigFileVersionCheckScene::Release() {
  if (!attached_) return;
  attached_ = false;
  g_noticeShown = false;
  frame_.Destroy();
}

void CConfigFileVersionCheckScene::MoveAlways() {
  if (!attached_) return;
  if (!versionReset_) {
    if (!returned_) ReturnProcess(0);
    returned_ = true;
    return;
  }
  g_noticeShown = true;
  PrintTextEx(kNoticeX, kNoticeY, {1, 1, 1, 1}, kNoticeFont, kNoticeAlignment, "%s",
              GraphicUtility::JapaneseText(IsSoftRegionJ() ? kNoticeJ : kNoticeOther));
  frame_.Clear();
  if ((frames_ / kBlinkFrames) % 2 == 1)
    for (const NoticeBox &box : kNoticeBoxes)
      frame_.AddBox(box.left, box.top, box.right - box.left, box.bottom - box.top, box.color);
  frame_.Update();
  ++frames_;
}
