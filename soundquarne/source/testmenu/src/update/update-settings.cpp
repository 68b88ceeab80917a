// CUpdateSettingsTestMenuScene (UPDATE SETTINGS): after an update that
// asks for it, the coin and the e-money settings are put back to the
// defaults delivered with the software, and the cabinet must be switched
// off and on. A default that cannot be copied is told instead of the
// reboot message.
#include "gamedata-setting-menu.h"
#include "gamehelper-cabinet.h"
#include "kzm-fs.h"
#include "kzm-log.h"
#include "page/test-menu-page.h"
#include "testmenu-menus.h"
#include "testmenu-tables.h"

namespace {

enum { kAskFirst, kAskAgain, kCopying, kDone, kNotChanged };
enum { kRequestCoin = 2, kRequestVirtualCoin = 4 };
constexpr int32_t kCopyingFrames = 180;
constexpr int32_t kNotChangedFrames = 120;
const char kUpdateModule[] = "TestMenu";

struct DefaultFile {
  int32_t request_bit;
  const char *from, *to;
};
const DefaultFile kDefaultFiles[] = {
    {kRequestCoin, "/prop/defaults/coin.xml", "/dev/nvram/coin.xml"},
    {kRequestVirtualCoin, "/prop/defaults/ovcoin.xml", "/dev/nvram/ovcoin.xml"},
};

// The page's texts in the Japanese region and elsewhere.
struct UpdateTexts {
  // The notice lists the items to reset between its head and its tail.
  const char *question, *sure, *notice_head, *notice_tail, *initializing, *reboot;
};
const UpdateTexts kJapaneseTexts = {
    "\x8f\x89\x8a\xfa\x89\xbb\x82\xb5\x82\xdc\x82\xb7\x82\xa9\x81\x48",
    "\x96\x7b\x93\x96\x82\xc9\x8f\x89\x8a\xfa\x89\xbb\x82\xb5\x82\xdc\x82\xb7\x82\xa9\x81\x48",
    "\x88\xc8\x89\xba\x82\xcc\x8d\x80\x96\xda\x82\xf0\x8f\x6f\x89\xd7\x8e\x9e\x8f\xf3\x91\xd4\x82"
    "\xc9\x8f\x89\x8a\xfa\x89\xbb\x82\xb5\x82\xdc\x82\xb7\x81\x42",
    "\x8f\x89\x8a\xfa\x89"
    "\xbb\x82\xb7\x82\xe9\x91\x4f\x82\xc9\x81\x41\x8a\x65\x8d\x80\x96\xda\x82\xcc\x8c\xbb\x8d\xdd"
    "\x90\xdd\x92\xe8\x82\xf0\n\x8a\x6d\x94\x46\x82\xb5\x82\xc4\x82\xa8\x82\xa2\x82\xc4\x82\xad"
    "\x82\xbe\x82\xb3\x82\xa2\x81\x42",
    "\x8f\x89\x8a\xfa\x89\xbb\x82\xb5\x82\xc4\x82\xa2\x82\xdc\x82\xb7...",
    "\x90\xdd\x92\xe8\x82\xf0\x8f\x89\x8a\xfa\x89\xbb\x82\xb5\x82\xdc\x82\xb5\x82\xbd\x81\x42\n"
    "\xe2\x9f\x91\xcc\x82\xf0\x8d\xc4\x8b\x4e\x93\xae\x82\xb5\x82\xc4\x82\xad\x82\xbe\x82\xb3\x82"
    "\xa2\x81\x42\n\n\x8d\xc4\x8b\x4e\x93\xae\x8c\xe3\x81\x41\x83\x65\x83\x58\x83\x67\x83\x82\x81"
    "\x5b\x83\x68\x82\xc5\x8a\x65\x90\xdd\x92\xe8\x82\xf0\n\x8a\x6d\x94\x46\x82\xb5\x82\xc4\x82"
    "\xa9\x82\xe7\x89\x5e\x97\x70\x82\xb5\x82\xc4\x82\xad\x82\xbe\x82\xb3\x82\xa2\x81\x42\n\n\x81"
    "\xa6\xe2\x9f\x91\xcc\x82\xf0\x8d\xc4\x8b\x4e\x93\xae\x82\xb7\x82\xe9\x82\xc9\x82\xcd\x81\x41"
    "\x82\xdc\x82\xb8\x93\x64\x8c\xb9\x82\xf0\x90\xd8\x82\xe8\x81\x41\n  10\x95\x62\x82\xbd\x82"
    "\xc1\x82\xc4\x82\xa9\x82\xe7\x93\x64\x8c\xb9\x82\xf0\x93\xfc\x82\xea\x82\xc4\x82\xad\x82\xbe"
    "\x82\xb3\x82\xa2\x81\x42\n",
};
const UpdateTexts kEnglishTexts = {
    "DO YOU WANT TO FACTORY SETTINGS?",
    "SURE?",
    "The following settings will be initialized\nto FACTORY SETTINGS.",
    "Please write down the current settings \nbefore executing.\n",
    "INITIALIZING...",
    "Settings are reset successfully.\nPlease reboot the machine.\n\nAfter reboot, make sure to "
    "reconfigure \nthe settings in TEST MODE before\noperating the machine.\n",
};

class CUpdateSettingsTestMenuScene : public CTestMenuPage<CUpdateSettingsTestMenuScene> {
 public:
  bool AttachPage(intptr_t data) override;
  void MovePage(bool returned) override;
  void DrawPage() override;

 private:
  void GoTo(int32_t state) {
    state_ = state;
    frames_ = 0;
  }
  bool CopyDefaults();
  const UpdateTexts &Texts() const { return japanese_ ? kJapaneseTexts : kEnglishTexts; }

  int32_t state_ = kAskFirst;
  int32_t frames_ = 0;
  int32_t request_ = 0;
  bool japanese_ = false;
  bool copy_failed_ = false;
};

}  // namespace

CProcess *CreateUpdateSettingsTestMenuScene() { return new CUpdateSettingsTestMenuScene; }

bool CUpdateSettingsTestMenuScene::AttachPage(intptr_t) {
  SetTitle("UPDATE SETTINGS");
  SetFooter(kFooterYesNo);
  japanese_ = IsSoftRegionJ();
  // The store answers a request once; the page keeps it for its run.
  request_ = GetSettingsUpdateRequest();
  copy_failed_ = false;
  GoTo(kAskFirst);
  confirm_.Open(Texts().question);
  return true;
}

// Every requested file is tried; true when all of them were copied.
bool CUpdateSettingsTestMenuScene::CopyDefaults() {
  bool copied = true;
  for (const DefaultFile &file : kDefaultFiles) {
    if ((request_ & file.request_bit) == 0) continue;
    if (kzm_fs_copy(file.from, file.to) >= 0) continue;
    log_warning(kUpdateModule, "the default %s could not be copied to %s", file.from, file.to);
    copied = false;
  }
  return copied;
}

void CUpdateSettingsTestMenuScene::MovePage(bool) {
  switch (state_) {
    case kAskFirst:
    case kAskAgain:
      if (!confirm_.IsClosed()) return;
      if (confirm_.GetChoice() != kConfirmYes) {
        GoTo(kNotChanged);
      } else if (state_ == kAskFirst) {
        confirm_.Open(Texts().sure);
        GoTo(kAskAgain);
      } else {
        GoTo(kCopying);
      }
      return;
    case kCopying:
      if (frames_ == 0) {
        SetFooter(nullptr);
        copy_failed_ = !CopyDefaults();
      }
      if (++frames_ >= kCopyingFrames) GoTo(kDone);
      return;
    case kNotChanged:
      SetFooter(nullptr);
      // Shown from the frame of the answer to the frame of the return.
      if (++frames_ + 1 >= kNotChangedFrames) ReturnProcess(0);
      return;
    default:
      return;
  }
}

void CUpdateSettingsTestMenuScene::DrawPage() {
  const UpdateTexts &texts = Texts();
  int32_t font = japanese_ ? kTestMenuFontJapanese : kTestMenuFontPlain;
  PrintTextEx(210, 100, kTestMenuWhite, font, kTestMenuAlignLeft, "%s\n\n%s%s%s\n%s",
              texts.notice_head, (request_ & kRequestCoin) ? "  - COIN OPTIONS\n" : "",
              (request_ & kRequestVirtualCoin) ? "  - VIRTUAL COIN\n" : "", "", texts.notice_tail);
  if (state_ == kCopying)
    PrintTextEx(210, 250, kTestMenuWhite, font, kTestMenuAlignLeft, "%s", texts.initializing);
  if (state_ == kDone)
    PrintTextEx(210, 280, copy_failed_ ? kTestMenuRed : kTestMenuWhite, font, kTestMenuAlignLeft,
                "%s", copy_failed_ ? "UPDATE FAILED" : texts.reboot);
  if (state_ == kNotChanged) DrawTestMenuStatus(kStatusNoModification);
}
