// CSystemInfoTestMenuScene (SYSTEM INFORMATION): the cabinet's software
// and hardware identification, read from the environment each frame.
#include "info/identity.h"
#include "kzm-std.h"
#include "page/test-menu-page.h"
#include "testmenu-menus.h"
#include "testmenu-tables.h"

namespace {

constexpr int32_t kVersionSize = 32;
constexpr int32_t kIdSize = 128;
const char kNoVersion[] = "-.-.-";

// The environment value at path, or fallback when it cannot be read.
void ReadEnvironment(const char *path, char *text, int32_t size, const char *fallback) {
  if (std_getenv(path, text, size) < 0) std_strlcpy(text, fallback, size);
  text[size - 1] = '\0';
}

class CSystemInfoTestMenuScene : public CTestMenuPage<CSystemInfoTestMenuScene> {
 protected:
  bool AttachPage(intptr_t) override {
    ShowTitles("SYSTEM INFORMATION", nullptr, kFooterExitOnly);
    return true;
  }
  void MovePage(bool) override {
    if (IsTestMenuKeyPressed(kTestKeysExecute)) ReturnProcess(0);
  }
  void DrawPage() override;
};

void PrintRow(int32_t y, const char *label, const char *value) {
  PrintTextEx(kTestMenuRowX, y, kTestMenuWhite, kTestMenuFontPlain, kTestMenuAlignLeft, "%s",
              label);
  PrintTextEx(kTestMenuValueX, y, kTestMenuWhite, kTestMenuFontPlain, kTestMenuAlignLeft, "%s",
              value);
}

void CSystemInfoTestMenuScene::DrawPage() {
  char soft_id[kIdSize], boot[kVersionSize], platform[kVersionSize], hardware[kIdSize];
  char grouped[kGroupedIdSize];
  ReadEnvironment("/env/profile/soft_id_code", soft_id, kIdSize, "");
  ReadEnvironment("/env/boot/version", boot, kVersionSize, kNoVersion);
  ReadEnvironment("/env/kzm2/version", platform, kVersionSize, kNoVersion);
  ReadEnvironment("/env/profile/system_id", hardware, kIdSize, "");
  GroupHardwareId(hardware, grouped);
  PrintRow(100, "SOFT ID CODE", soft_id);
  PrintRow(124, "BOOTSTRAP", boot);
  PrintRow(148, "KZM2", platform);
  PrintRow(196, "HARDWARE ID", grouped);
}

}  // namespace

CProcess *CreateSystemInfoTestMenuScene() { return new CSystemInfoTestMenuScene; }
