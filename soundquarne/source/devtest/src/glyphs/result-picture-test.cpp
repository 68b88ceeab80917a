// The result-card picture test: each frame the card printer's folder is
// searched for a picture newer than any seen, which replaces the one on
// show. The keys that would print sample cards are developer keys that
// have no binding here, so the test only shows what the printer writes.
#include <cstdio>
#include <cstring>

#include "device-input.h"
#include "devtest-glyphs.h"
#include "kzm-fs.h"
#include "kzm-vfs.h"
#include "tl2d-graphic-utility.h"
#include "tl2d-sprite.h"
#include "ui-default-font-set.h"
#include "ui-fontset.h"

namespace TeldaneTest {
namespace {

constexpr const char *kResultPictureFolder = "/dev/raw";
constexpr int32_t kResultPicturePriority = 30;
constexpr float kResultWhite[4] = {1, 1, 1, 1}, kResultNoAdd[4] = {0, 0, 0, 0};

}  // namespace

bool FindNewerPicture(const char *folder, int64_t *largest, std::string *name) {
  const int32_t dd = kzm_fs_opendir(folder);
  if (dd < 0) return false;
  bool found = false;
  while (const char *entry = kzm_fs_readdir(dd)) {
    if (!std::strstr(entry, ".png")) continue;
    char path[512];
    if (std::snprintf(path, sizeof path, "%s/%s", folder, entry) >= (int)sizeof path) continue;
    kzm_stat status;
    if (kzm_fs_lstat(path, &status) < 0) continue;
    const int64_t stamp = status.st_mtime;
    if (stamp <= *largest) continue;
    *largest = stamp;
    *name = entry;
    found = true;
  }
  kzm_fs_closedir(dd);
  return found;
}

void ResultPrintSerifTest::Init(bool, intptr_t) {
  picture_.reset();
  largest_ = 0;
}

bool ResultPrintSerifTest::Update(bool, intptr_t) {
  std::string name;
  if (FindNewerPicture(kResultPictureFolder, &largest_, &name)) {
    picture_.reset();
    const std::string path = std::string(kResultPictureFolder) + "/" + name;
    IDirect3DTexture9 *texture = TL2D::LoadTextureFile(path.c_str());
    if (texture) {
      picture_ = TL2D::MakeSharedIxaTextureEx(texture);
      texture->Release();
    }
  }
  return IsFxPairPressed();
}

void ResultPrintSerifTest::Draw() {
  DrawFontSetText(GetDefaultFontSet(), 10, 10, kResultPicturePriority, "Press QAZWSXEDCRFVTGB to generate result card.",
                  nullptr, 1, 1, kResultWhite, kResultNoAdd, 0, kAnchorStart, kAnchorStart);
  if (!picture_ || picture_->GetLevelDesc().Width == 0) return;
  const TL2D::BitmapInfo info = GraphicUtility::MakeRegionBitmapInfo(picture_->GetInfo(), "result_card");
  TL2D::DrawSpriteFromBitmapInfo(TL2D::GetSpritePools(), &info, 0, 0, 1.0f, kResultPicturePriority);
}

}  // namespace TeldaneTest

TeldaneTest::ITest *CreateResultPrintSerifTest() { return new TeldaneTest::ResultPrintSerifTest; }
