// The animation package viewer: the file page lists the graphics folder,
// START opens a package on its first animation data (the layer page) or,
// without any, on its first image (the image page); FX opens the image
// page at once. TEST and SERVICE held go back a page, and from the file
// page leave. Names are printed as text, never as a format, since they
// come from the disk. The developer keys that only a triggered key would
// reach (category, typed letters, clip overlay, loop) have no binding here.
#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>

#include "app-debug-config.h"
#include "app-scene.h"
#include "app-state-func.h"
#include "common/developer-scene-log.h"
#include "device-buttons.h"
#include "device-input.h"
#include "devtest-scenes.h"
#include "devtest-viewer.h"
#include "kzm-log.h"
#include "tl2d-graphic-utility.h"
#include "tl2d-layer.h"
#include "tl2d-package-loader.h"
#include "tl2d-primitive.h"
#include "tl2d-sprite.h"
#include "ui-print.h"

namespace {

using TeldaneTest::kViewerNameSize;

constexpr int32_t kViewerMaxNames = 1024;
constexpr int32_t kViewerRows = 24, kViewerRowsAbove = 3, kViewerScrollRows = 18, kViewerRowPitch = 20;
constexpr int32_t kViewerListX = 50, kViewerInfoX = 350, kViewerValueX = 370;
constexpr int32_t kViewerBoxPriority = 79, kViewerShownPriority = 30, kViewerPackageStage = 5;
constexpr int32_t kViewerKnob = 1;
constexpr int32_t kKeyShift = 16, kKeyLeft = 37, kKeyUp = 38, kKeyRight = 39, kKeyDown = 40;
constexpr int32_t kListRepeatFirst = 18, kListRepeatPeriod = 12, kTimeRepeatFirst = 18, kTimeRepeatPeriod = 1;
constexpr int32_t kViewerLabelX = 1070, kViewerLabelPitch = 16, kViewerLabelY = 10, kViewerAlignRight = 2;
constexpr PrintColor kViewerWhite = {1, 1, 1, 1}, kViewerRed = {1, 0, 0, 1}, kViewerMagenta = {1, 0, 1, 1};
constexpr PrintColor kViewerPink = {1, 0.5f, 0.5f, 1}, kViewerPaleGreen = {0.5f, 1, 0.5f, 1};
constexpr TL2D::PrimitiveColor kViewerBackground = {0.1f, 0.1f, 0.1f, 1.0f};

struct ViewerList {
  int32_t count = 0, cursor = 0, top = 0;
};

// A sorted table of a package's image or animation names.
struct ViewerNames {
  char names[kViewerMaxNames][kViewerNameSize];
  ViewerList list;
};

bool IsViewerBackHeld() { return IsButtonHeld(kInputTest) && IsButtonHeld(kInputService); }

void MoveViewerCursor(ViewerList *list) {
  int32_t step = GetKnobDelta(kViewerKnob, 0, false);
  if (step == 0)
    step = (IsDebugKeyAutoRepeat(kKeyDown, kListRepeatFirst, kListRepeatPeriod) ? 1 : 0) -
           (IsDebugKeyAutoRepeat(kKeyUp, kListRepeatFirst, kListRepeatPeriod) ? 1 : 0);
  if (step != 0) list->cursor += step * (IsDebugKeyRepeat(kKeyShift) ? 10 : 1);
  if (list->count > 0) list->cursor = (list->cursor % list->count + list->count) % list->count;
  while (list->cursor - list->top >= kViewerScrollRows) ++list->top;
  while (list->cursor < list->top) --list->top;
}

template <typename NameAt>
void DrawViewerList(const ViewerList &list, NameAt name_at, PrintColor cursor_colour) {
  for (int32_t row = 0; row < kViewerRows; ++row) {
    const int32_t index = list.top - kViewerRowsAbove + row;
    if (index < 0 || index >= list.count) continue;
    PrintTextEx(kViewerListX, row * kViewerRowPitch, index == list.cursor ? cursor_colour : kViewerWhite, 0, 0,
                "%s", name_at(index));
  }
}

void PrintViewerLines(int32_t y, const char *const *lines, size_t count) {
  for (size_t i = 0; i < count; ++i, y += kViewerRowPitch)
    PrintTextEx(kViewerValueX, y, kViewerWhite, 0, 0, "%s", lines[i]);
}

class CIxaViewerScene : public CBaseScene {
 public:
  using CBaseScene::OnAttach;
  using CBaseScene::OnDetach;

  CIxaViewerScene() : listing_(new TeldaneTest::ViewerListing()), images_(new ViewerNames()), movies_(new ViewerNames()) {}
  bool OnAttach(intptr_t data) override;
  void OnMove(bool returned, intptr_t data) override;
  void OnDetach() override;

 private:
  void FilePage();
  void ImagePage();
  void LayerPage();
  void ReadFolder(const char *entry);
  bool OpenPackage(const char *entry);
  void ListNames(ViewerNames *names, int32_t count, const char *(TL2D::PackageSlot::*name_at)(int32_t));
  void OpenImagePage();
  void ShowSprite();
  void ShowLayer();
  void ReleaseShown();
  void DrawLayerInfo();
  void StepLayerTime();
  void BackToFilePage();

  CStateFuncHolder<CIxaViewerScene> states_;
  std::unique_ptr<TeldaneTest::ViewerListing> listing_;
  std::unique_ptr<ViewerNames> images_, movies_;
  ViewerList files_;
  TL2D::CBoxFillPrim *box_ = nullptr;
  TL2D::PackageSlot *package_ = nullptr;
  TL2D::CLayer *layer_ = nullptr;
  TL2D::CSprite *sprite_ = nullptr;
  char packageName_[kViewerNameSize] = {};
  int32_t category_ = TeldaneTest::kViewerCategorySys;
  bool overlay_ = true, paused_ = false, loop_ = true;
};

bool CIxaViewerScene::OnAttach(intptr_t) {
  CBaseScene::OnAttach();
  LogDeveloperSceneReached(this);
  states_.Init(this, &CIxaViewerScene::FilePage);
  box_ = new TL2D::CBoxFillPrim;
  box_->Create(kViewerBoxPriority, 1);
  listing_->folder[0] = '\0';
  ReadFolder("/");
  SetTestButtonReturn(false);
  return true;
}

void CIxaViewerScene::OnMove(bool returned, intptr_t data) {
  states_.Step();
  if (box_) {
    box_->Clear();
    box_->AddBox(0, 0, 1080, 1920, kViewerBackground);
    box_->Update();
  }
  CBaseScene::OnMove(returned, data);
}

void CIxaViewerScene::OnDetach() {
  delete box_;
  box_ = nullptr;
  ReleaseShown();
  SetTestButtonReturn(true);
  CBaseScene::OnDetach();
}

void CIxaViewerScene::ReadFolder(const char *entry) {
  TeldaneTest::ReadViewerFolder(listing_.get(), entry, category_);
  files_ = ViewerList{listing_->filtered, 0, 0};
  log_info("IxaViewer", "folder \"%s\": %d entries, %d in the category", listing_->folder, (int)listing_->count,
           (int)listing_->filtered);
}

void CIxaViewerScene::FilePage() {
  DrawViewerList(files_, [this](int32_t index) { return listing_->Filtered(index); }, kViewerRed);
  PrintTextEx(kViewerInfoX, 50, kViewerWhite, 0, 0, "[CATEGORY]");
  PrintTextEx(kViewerValueX, 70, kViewerWhite, 0, 0, " SYS ANM INT ALL");
  PrintTextEx(kViewerValueX + 36 * category_, 70, kViewerWhite, 0, 0, "<<     >");
  PrintTextEx(kViewerInfoX, 110, kViewerWhite, 0, 0, "[FILENUM]");
  PrintTextEx(kViewerValueX, 130, kViewerWhite, 0, 0, "%04d/%04d", (int)files_.cursor + 1, (int)files_.count);
  PrintTextEx(kViewerInfoX, 270, kViewerWhite, 0, 0, "[COMMAND]");
  static const char *const kFileCommands[] = {"UP/DOWN    : CURSOR", "LEFT/RIGHT : CATEGORY", "RETURN     : DECIDE",
                                              "SPACE      : TEXTURE", "BACKSPACE  : EXIT"};
  PrintViewerLines(290, kFileCommands, std::size(kFileCommands));

  const char *entry = listing_->Filtered(files_.cursor);
  const bool folder = entry && entry[0] && entry[std::strlen(entry) - 1] == '/';
  if (entry && IsButtonPressed(kInputStart)) {
    if (folder) {
      ReadFolder(entry);
      return;
    }
    overlay_ = true;
    paused_ = false;
    if (!OpenPackage(entry)) return;
    ListNames(movies_.get(), package_->GetAnimationCount(), &TL2D::PackageSlot::GetAnimationName);
    if (movies_->list.count > 0) {
      ShowLayer();
      states_.SetNextState(&CIxaViewerScene::LayerPage);
      return;
    }
    OpenImagePage();
    return;
  }
  if (entry && (IsButtonPressed(kInputFxL) || IsButtonPressed(kInputFxR))) {
    if (folder || !OpenPackage(entry)) return;
    overlay_ = true;
    OpenImagePage();
    return;
  }
  if (IsViewerBackHeld()) {
    ReturnProcess(0);
    return;
  }
  MoveViewerCursor(&files_);
}

bool CIxaViewerScene::OpenPackage(const char *entry) {
  char path[kViewerNameSize];
  package_ = nullptr;
  if (TeldaneTest::MakeViewerPackagePath(listing_->folder, entry, path, (int32_t)sizeof path))
    package_ = GraphicUtility::LoadPackageByPath(path, kViewerPackageStage, 0, GraphicUtility::kCurrentSceneKey);
  if (!package_ || !package_->IsLoaded()) {
    log_info("IxaViewer", "\"%s\" cannot be loaded", path);
    package_ = nullptr;
    return false;
  }
  std::snprintf(packageName_, sizeof packageName_, "%s", path);
  return true;
}

void CIxaViewerScene::ListNames(ViewerNames *names, int32_t count,
                                const char *(TL2D::PackageSlot::*name_at)(int32_t)) {
  names->list = ViewerList{};
  for (int32_t index = 0; index < std::min(count, kViewerMaxNames); ++index) {
    const char *name = (package_->*name_at)(index);
    if (!name || !name[0]) break;
    std::snprintf(names->names[names->list.count++], kViewerNameSize, "%s", name);
  }
  std::qsort(names->names, (size_t)names->list.count, kViewerNameSize,
             [](const void *a, const void *b) { return std::strcmp((const char *)a, (const char *)b); });
}

void CIxaViewerScene::OpenImagePage() {
  ListNames(images_.get(), package_->GetImageCount(), &TL2D::PackageSlot::GetImageName);
  if (images_->list.count == 0) return;
  ShowSprite();
  states_.SetNextState(&CIxaViewerScene::ImagePage);
}

void CIxaViewerScene::ShowSprite() {
  ReleaseShown();
  const char *name = images_->names[images_->list.cursor];
  sprite_ = TL2D::CreateSpriteFromPackage(TL2D::GetSpritePools(), package_, name);
  log_info("IxaViewer", "\"%s\": image %d of %d, \"%s\"", packageName_, (int)images_->list.cursor + 1,
           (int)images_->list.count, name);
}

void CIxaViewerScene::ShowLayer() {
  ReleaseShown();
  const char *name = movies_->names[movies_->list.cursor];
  GraphicUtility::CreateLayerFromPackage(&layer_, package_, name, kViewerShownPriority,
                                         loop_ ? 0u : (uint32_t)GraphicUtility::kLayerModeFlag, true);
  if (layer_ && !layer_->IsValid()) layer_ = nullptr;
  log_info("IxaViewer", "\"%s\": layer %d of %d, \"%s\"%s", packageName_, (int)movies_->list.cursor + 1,
           (int)movies_->list.count, name, layer_ ? "" : " not made");
}

void CIxaViewerScene::ReleaseShown() {
  if (sprite_) sprite_->Release();
  if (layer_) layer_->Release();
  sprite_ = nullptr;
  layer_ = nullptr;
}

void CIxaViewerScene::BackToFilePage() {
  ReleaseShown();
  log_info("IxaViewer", "back to the file page");
  states_.SetNextState(&CIxaViewerScene::FilePage);
}

void CIxaViewerScene::ImagePage() {
  ViewerList *list = &images_->list;
  if (overlay_) {
    DrawViewerList(*list, [this](int32_t index) { return images_->names[index]; }, kViewerRed);
    PrintTextEx(kViewerInfoX, 50, kViewerWhite, 0, 0, "[TEXTURENUM]");
    PrintTextEx(kViewerValueX, 70, kViewerWhite, 0, 0, "%04d/%04d", (int)list->cursor + 1, (int)list->count);
    PrintTextEx(kViewerInfoX, 270, kViewerWhite, 0, 0, "[COMMAND]");
    static const char *const kImageCommands[] = {"UP/DOWN    : CURSOR", "'I'Key     : DISP INFO",
                                                 "'B'Key     : BACKGROUND", "BACKSPACE  : EXIT"};
    PrintViewerLines(290, kImageCommands, std::size(kImageCommands));
  }
  if (IsViewerBackHeld()) {
    BackToFilePage();
    return;
  }
  const int32_t before = list->cursor;
  MoveViewerCursor(list);
  if (list->cursor != before) ShowSprite();
}

void CIxaViewerScene::DrawLayerInfo() {
  ViewerList *list = &movies_->list;
  DrawViewerList(*list, [this](int32_t index) { return movies_->names[index]; }, kViewerMagenta);
  PrintTextEx(kViewerInfoX, 50, kViewerWhite, 0, 0, "[LAYERNUM]");
  PrintTextEx(kViewerValueX, 70, kViewerWhite, 0, 0, "%04d/%04d", (int)list->cursor + 1, (int)list->count);
  PrintTextEx(kViewerInfoX, 100, kViewerWhite, 0, 0, "[TIME]");
  PrintTextEx(kViewerValueX, 120, kViewerWhite, 0, 0, "%04d/%04d", layer_ ? (int)layer_->GetCurrentFrame() : 0,
              layer_ ? (int)layer_->GetFrameCount() : 0);
  PrintTextEx(kViewerInfoX, 150, kViewerWhite, 0, 0, "[MC DISP]");
  PrintTextEx(kViewerValueX, 170, kViewerWhite, 0, 0, "<<OFF> ON DETAIL POS");
  PrintTextEx(kViewerInfoX, 200, kViewerWhite, 0, 0, "[LAYER LOOP]");
  PrintTextEx(kViewerValueX, 220, kViewerWhite, 0, 0, loop_ ? "<<LOOP> STOP" : " LOOP <<STOP>");
  if (layer_) {
    int32_t width = 0, height = 0;
    layer_->GetSize(&width, &height);
    PrintTextEx(kViewerInfoX, 250, kViewerWhite, 0, 0, "[LAYER RECT]");
    PrintTextEx(kViewerValueX, 270, kViewerWhite, 0, 0, "%d,%d", (int)width, (int)height);
  }
  PrintTextEx(kViewerInfoX, 320, kViewerWhite, 0, 0, "[COMMAND]");
  static const char *const kLayerCommands[] = {
      "UP/DOWN    : CURSOR",     "LEFT/RIGHT : TIME",       "RETURN     : REPLAY",     "'M'Key     : DISP MC",
      "'B'Key     : BACKGROUND", "F4         : LAYER LOOP", "'sp'Key    : Disp toggle"};
  PrintViewerLines(340, kLayerCommands, std::size(kLayerCommands));
  PrintTextEx(kViewerValueX, 500, kViewerWhite, 0, 0, "'E'Key     : EXIT");
  if (!layer_) return;
  for (int32_t j = 0; j < layer_->GetLabelCount(); ++j) {
    const char *name = nullptr;
    int32_t frame = 0;
    if (!layer_->GetLabelInfo(j, &name, &frame)) continue;
    PrintTextEx(kViewerLabelX, j * kViewerLabelPitch + kViewerLabelY,
                frame == layer_->GetCurrentFrame() ? kViewerPink : kViewerPaleGreen, 0, kViewerAlignRight,
                "%d:%s[%d]", (int)j, name ? name : "", (int)frame);
  }
}

// The arrows step the time one frame at a time, pausing the layer first;
// with shift they jump between the frame labels.
void CIxaViewerScene::StepLayerTime() {
  if (!layer_) return;
  const int32_t direction = IsDebugKeyAutoRepeat(kKeyLeft, kTimeRepeatFirst, kTimeRepeatPeriod)    ? -1
                            : IsDebugKeyAutoRepeat(kKeyRight, kTimeRepeatFirst, kTimeRepeatPeriod) ? 1
                                                                                                    : 0;
  if (direction == 0) return;
  const int32_t now = layer_->GetCurrentFrame();
  if (IsDebugKeyRepeat(kKeyShift)) {
    int32_t target = direction < 0 ? 0 : now;
    for (int32_t j = 0; j < layer_->GetLabelCount(); ++j) {
      const int32_t frame = layer_->GetLabelFrameByIndex(j);
      if (direction < 0 && frame < now) target = frame;
      if (direction > 0 && frame > now) {
        target = frame;
        break;
      }
    }
    layer_->SetFrame(target, true, true);
    return;
  }
  if (!paused_) {
    paused_ = true;
    layer_->Stop(true);
  }
  layer_->SetFrame(now + direction, true, false);
}

void CIxaViewerScene::LayerPage() {
  if (overlay_) DrawLayerInfo();
  if (layer_ && IsButtonPressed(kInputStart)) {
    paused_ = false;
    layer_->SetFrame(0, true, true);
    layer_->Play(true);
  } else if (IsViewerBackHeld()) {
    BackToFilePage();
    return;
  } else {
    StepLayerTime();
  }
  const int32_t key = GetPressedKey(false);
  if (layer_ && key != kNoKey && key < layer_->GetLabelCount()) layer_->SetFrame(layer_->GetLabelFrameByIndex(key), true, true);
  const int32_t before = movies_->list.cursor;
  MoveViewerCursor(&movies_->list);
  if (movies_->list.cursor != before) {
    paused_ = false;
    ShowLayer();
  }
}

}  // namespace

CProcess *CreateIxaViewerScene() { return new CIxaViewerScene; }
