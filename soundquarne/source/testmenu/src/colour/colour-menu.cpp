// CColorTestMenuScene (COLOR CHECK): a colour test pattern for adjusting
// the monitor and, while the monitor's serial control runs, its
// brightness and contrast levels. A level reaches the monitor at once;
// saving stores both so that they are applied again at start.
#include <cstdio>
#include <cstring>
#include <memory>

#include "app-state-func.h"
#include "device-input.h"
#include "device-monitor.h"
#include "device-table.h"
#include "gamedata-cabinet-setting.h"
#include "gamedata-manager.h"
#include "testmenu-menus.h"
#include "testmenu-tables.h"
#include "tl2d-primitive.h"

namespace {

enum {
  kRowBrightness = 0,
  kRowContrast = 1,
  kRowCount = 6,
  kLevelMax = 4,
  kLevelPercent = 25
};
constexpr int32_t kPrimitivePriority = 30;
constexpr int32_t kPrimitiveCapacity = 1024;
constexpr int32_t kPatternColumns = 32;
constexpr int32_t kPatternX = 180, kPatternY = 120;
constexpr int32_t kCellWidth = 18, kCellHeight = 32;
constexpr int32_t kLabelY = 700;
constexpr int32_t kIdTextSize = 64;

struct PatternColour {
  const char *name;
  float red, green, blue;
};
const PatternColour kPatternColours[] = {
    {"RED", 1, 0, 0},  {"YELLOW", 1, 1, 0},  {"GREEN", 0, 1, 0}, {"CYAN", 0, 1, 1},
    {"BLUE", 0, 0, 1}, {"MAGENTA", 1, 0, 1}, {"WHITE", 1, 1, 1},
};
const TL2D::PrimitiveColor kWhite = {1, 1, 1, 1};
const TL2D::PrimitiveColor kGreen = {0, 1, 0, 1};
const TL2D::PrimitiveColor kRed = {1, 0, 0, 1};
constexpr PrintColor kModelGrey = {0.25f, 0.25f, 0.25f, 1};

// SERVICE reverses a level's direction; it holds between visits.
int32_t g_brightness_direction = 1;
int32_t g_contrast_direction = 1;

class CColorTestMenuScene : public CSettingsTestMenuScene {
 public:
  using CBaseTestMenuScene::OnAttach;
  using CBaseTestMenuScene::OnDetach;

  bool OnAttach(intptr_t data) override;
  void OnDetach() override;
  void OnMove(bool returned, intptr_t data) override;
  void OnRender() override;

  void StateBrightness() { StepLevel(&working_.brightness, &g_brightness_direction); }
  void StateContrast() { StepLevel(&working_.contrast, &g_contrast_direction); }
  void StateFactory();
  void StateSaveAndExit() { RunSteps(true); }
  void StateExit() { RunSteps(false); }

 protected:
  bool WorkingDiffers() const override {
    return std::memcmp(&working_, &attached_, sizeof working_) != 0;
  }
  bool StoreWorking(bool on_exit) override;
  const char *RecordName() const override { return "monitor"; }

 private:
  bool Walk();
  void SetFooterForCursor();
  void StepLevel(int32_t *level, int32_t *direction);
  void RunSteps(bool save);
  void RenderPattern();
  void RenderLevels();

  std::unique_ptr<CStateFuncHolder<CColorTestMenuScene>> holder_;
  CabinetMonitorSettings attached_{};
  CabinetMonitorSettings working_{};
  int32_t cursor_ = 0;
  int32_t row_count_ = 1;
  char id_text_[kIdTextSize] = {};
  std::unique_ptr<TL2D::CBoxFillPrim> pattern_;
  std::unique_ptr<TL2D::CLinePrim> marks_;
  std::unique_ptr<TL2D::CBoxFillPrim> bars_;
  std::unique_ptr<TL2D::CBoxPrim> outlines_;
};

using Row = TestMenuItemRow<CColorTestMenuScene>;
using Scene = CColorTestMenuScene;

const Row kLevelRows[kRowCount] = {
    {"BRIGHTNESS", &Scene::StateBrightness, kTestRowItem},
    {"CONTRAST", &Scene::StateContrast, kTestRowItem},
    {"", nullptr, kTestRowBlank},
    {"FACTORY SETTINGS", &Scene::StateFactory, kTestRowItem},
    {"SAVE AND EXIT", &Scene::StateSaveAndExit, kTestRowItem},
    {"EXIT", &Scene::StateExit, kTestRowItem},
};
const Row kExitRow[1] = {{"", &Scene::StateExit, kTestRowItem}};

const Row *RowsFor(int32_t count) { return count == kRowCount ? kLevelRows : kExitRow; }

CMonitorDevice *Monitor() { return GetMonitorDevice(); }

template <class Prim>
std::unique_ptr<Prim> MakePrimitive() {
  auto primitive = std::make_unique<Prim>();
  primitive->Create(kPrimitivePriority, kPrimitiveCapacity);
  return primitive;
}

}  // namespace

CProcess *CreateColorTestMenuScene() { return new CColorTestMenuScene; }

bool CColorTestMenuScene::OnAttach(intptr_t data) {
  CBaseTestMenuScene::OnAttach(data);
  SetTitle("COLOR CHECK");
  if (CCabinetSettingGameData *settings = GetCabinetSettingGameData())
    working_ = *settings->GetMonitorSettings();
  attached_ = working_;
  CMonitorDevice *monitor = Monitor();
  std::snprintf(id_text_, sizeof id_text_, "%s", monitor ? monitor->GetMonitorText() : "");
  row_count_ = monitor && monitor->IsPortOpen() ? kRowCount : 1;
  cursor_ = 0;
  status_ = kStatusNone;
  pattern_ = MakePrimitive<TL2D::CBoxFillPrim>();
  marks_ = MakePrimitive<TL2D::CLinePrim>();
  bars_ = MakePrimitive<TL2D::CBoxFillPrim>();
  outlines_ = MakePrimitive<TL2D::CBoxPrim>();
  holder_ = std::make_unique<CStateFuncHolder<CColorTestMenuScene>>();
  holder_->Init(this, RowsFor(row_count_)[cursor_].handler);
  SetFooterForCursor();
  working_.Apply();
  return true;
}

void CColorTestMenuScene::OnDetach() {
  holder_.reset();
  pattern_.reset();
  marks_.reset();
  bars_.reset();
  outlines_.reset();
}

void CColorTestMenuScene::OnMove(bool returned, intptr_t data) {
  CBaseTestMenuScene::OnMove(returned, data);
  if (holder_) holder_->Step();
}

void CColorTestMenuScene::SetFooterForCursor() {
  if (row_count_ != kRowCount)
    SetFooter(kFooterExitOnly);
  else if (cursor_ == kRowBrightness || cursor_ == kRowContrast)
    SetFooter(kFooterColourValue);
  else
    SetFooter(kFooterExecute);
}

// The colour menu walks on the pressed set: a held key does not repeat.
bool CColorTestMenuScene::Walk() {
  int32_t direction = IsTestMenuKeyPressed(kTestKeysDown) ? 1
                      : IsTestMenuKeyPressed(kTestKeysUp) ? -1
                                                          : 0;
  if (direction == 0) return false;
  const Row *rows = RowsFor(row_count_);
  int32_t next = WalkTestMenuRows(rows, row_count_, cursor_, direction);
  if (next == cursor_) return false;
  cursor_ = next;
  holder_->SetNextState(rows[cursor_].handler, 0);
  SetFooterForCursor();
  return true;
}

void CColorTestMenuScene::StepLevel(int32_t *level, int32_t *direction) {
  if (Walk()) return;
  int32_t next = *level;
  if (IsTestMenuKeyPressed(kTestKeyService))
    *direction = -*direction;
  else if (IsTestMenuKeyPressed(kTestKeyC))
    next = *level - 1;
  else if (IsTestMenuKeyPressed(kTestKeyD))
    next = *level + 1;
  else if (IsTestMenuKeyRepeat(kTestKeyService))
    next = *level + *direction;
  if (next < 0) next = 0;
  if (next > kLevelMax) next = kLevelMax;
  if (next == *level) return;
  *level = next;
  working_.Apply();
}

void CColorTestMenuScene::StateFactory() {
  if (Walk()) return;
  if (!IsTestMenuKeyPressed(kTestKeysExecute)) return;
  working_.SetDefaults();
  working_.Apply();
}

void CColorTestMenuScene::RunSteps(bool save) {
  RunRowSteps(*holder_, save, [this] { return Walk(); });
}

// The monitor keeps the levels already sent whatever the write does.
bool CColorTestMenuScene::StoreWorking(bool) {
  CCabinetSettingGameData *settings = GetCabinetSettingGameData();
  if (!settings) return false;
  CabinetMonitorSettings previous = *settings->GetMonitorSettings();
  *settings->GetMonitorSettings() = working_;
  if (SaveMonitorSettings(working_)) return true;
  *settings->GetMonitorSettings() = previous;
  return false;
}

void CColorTestMenuScene::RenderPattern() {
  pattern_->Clear();
  for (int32_t k = 0; k < 7; ++k) {
    const PatternColour &colour = kPatternColours[k];
    for (int32_t a = 0; a < kPatternColumns; ++a) {
      float shade = (float)a / kPatternColumns;
      TL2D::PrimitiveColor cell = {colour.red * shade, colour.green * shade, colour.blue * shade,
                                   1};
      pattern_->AddBox(kPatternX + kCellWidth * a, kPatternY + kCellHeight * k, kCellWidth,
                       kCellHeight, cell);
    }
  }
  pattern_->AddBox(180, 344, 576, 4, kWhite);
  pattern_->Update();
  marks_->Clear();
  for (int32_t x0 = 182; x0 <= 236; x0 += kCellWidth) {
    marks_->AddLine(x0 + 7, 349, x0, 364, kWhite);
    marks_->AddLine(x0, 364, x0 + 14, 364, kWhite);
    marks_->AddLine(x0 + 14, 364, x0 + 7, 349, kWhite);
  }
  marks_->Update();
  for (int32_t k = 0; k < 7; ++k) {
    PrintTextEx(55, kPatternY + kCellHeight * k, kTestMenuWhite, kTestMenuFontPlain,
                kTestMenuAlignLeft, "%s", kPatternColours[k].name);
  }
  PrintTextEx(216, 369, kTestMenuWhite, kTestMenuFontPlain, kTestMenuAlignCentre, "COLORLESS");
  if (IsBothFxHeld()) {
    CMonitorDevice *monitor = Monitor();
    PrintTextEx(55, 409, kModelGrey, kTestMenuFontPlain, kTestMenuAlignLeft, "MODEL:%s (%d)",
                id_text_, monitor ? monitor->GetMonitorType() : 0);
  }
}

void CColorTestMenuScene::RenderLevels() {
  CabinetMonitorSettings factory{};
  factory.SetDefaults();
  struct Bar {
    int32_t level, factory, y, fill_x, fill_y, fill_height;
  } levels[] = {{working_.brightness, factory.brightness, 700, 300, 700, 16},
                {working_.contrast, factory.contrast, 724, 301, 725, 15}};
  bars_->Clear();
  outlines_->Clear();
  for (const Bar &bar : levels) {
    bool is_factory = bar.level == bar.factory;
    PrintTextEx(816, bar.y, is_factory ? kTestMenuGreen : kTestMenuRed, kTestMenuFontPlain,
                kTestMenuAlignLeft, "%2d", bar.level * kLevelPercent);
    if (bar.level > 0)
      bars_->AddBox(bar.fill_x, bar.fill_y, 54 * bar.level, bar.fill_height,
                    is_factory ? kGreen : kRed);
    outlines_->AddBox(300, bar.y, 216, 16, kWhite);
  }
  bars_->Update();
  outlines_->Update();
}

void CColorTestMenuScene::OnRender() {
  CSettingsTestMenuScene::OnRender();
  if (!pattern_) return;
  RenderPattern();
  const Row *rows = RowsFor(row_count_);
  for (int32_t row = 0; row < row_count_; ++row) {
    if (!IsTestRowDrawn(rows[row].kind)) continue;
    PrintTextEx(kTestMenuRowX, kLabelY + kTestMenuRowPitch * row,
                row == cursor_ ? kTestMenuRed : kTestMenuWhite, kTestMenuFontPlain,
                kTestMenuAlignLeft, "%s", rows[row].label);
  }
  if (row_count_ == kRowCount) RenderLevels();
}
