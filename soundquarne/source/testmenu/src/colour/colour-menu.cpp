// CColorTestMenuScene (COLOR CHECK): a colour test pattern for adjusting
// the monitor and, while the monitor's serial control runs, its
// brightness and contrast levels. A level reaches the monitor at once;
// saving stores both so that they are applied again at start.
#include <cstdio>
#include <memory>

#include "device-input.h"
#include "device-monitor.h"
#include "device-table.h"
#include "gamedata-cabinet-setting.h"
#include "gamedata-manager.h"
#include "page/test-menu-page.h"
#include "testmenu-menus.h"
#include "testmenu-tables.h"
#include "tl2d-primitive.h"

namespace {

// Draws seven colour ramps and, when the monitor's port is open, two level bars below them.
// Attaching picks either the full table of rows or a lone exit row, creates the drawing primitives
// and sends the loaded levels to the monitor. Level changes go into the working record and are
// sent on straight away, while the settings record is touched just by storing. The primitives are
// cleared and filled again on each draw and live from attach to detach.
enum {
  kRowBrightness = 0,
  kRowContrast = 1,
  kRowCount = 6,
  kLevelMax = 4,
  // Levels run from 0 to 4, so level 3 is shown as 75 and level 4 as 100.
  kLevelPercent = 25
};
constexpr int32_t kPrimitivePriority = 30;
constexpr int32_t kPrimitiveCapacity = 1024;
// 32 columns of 18 make the ramps 576 wide, the width RenderPattern also gives the white bar under
// them.
constexpr int32_t kPatternColumns = 32;
constexpr int32_t kPatternX = 180, kPatternY = 120;
constexpr int32_t kCellWidth = 18, kCellHeight = 32;
constexpr int32_t kLabelY = 700;
constexpr int32_t kIdTextSize = 64;

struct PatternColour {
  const char *name;
  float red, green, blue;
};
// The order is the order of the ramps from top to bottom, and the drawing loops count seven
// entries.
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

class CColorTestMenuScene : public CTestMenuRowsPage<CColorTestMenuScene, CabinetMonitorSettings> {
 public:
  CColorTestMenuScene() : CTestMenuRowsPage("monitor") {}

  // Both levels share StepLevel and differ in the field and the direction they pass, so reversing
  // one leaves the other alone.
  void StateBrightness() { StepLevel(&working_.brightness, &g_brightness_direction); }
  void StateContrast() { StepLevel(&working_.contrast, &g_contrast_direction); }
  void StateFactory();

 protected:
  bool AttachPage(intptr_t data) override;
  void DetachPage() override;
  void DrawPage() override;
  void CursorMoved() override;
  // The colour menu walks on the pressed set: a held key does not repeat.
  int32_t WalkDirection() const override { return TestMenuPressedWalkDirection(); }
  bool StoreWorking(bool on_exit) override;

 private:
  void StepLevel(int32_t *level, int32_t *direction);
  void RenderPattern();
  void RenderLevels();

  char id_text_[kIdTextSize] = {};
  // The four primitives exist between AttachPage and DetachPage; DrawPage takes a null pattern_ as
  // the sign that there is nothing to draw on.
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
// Here index 0 is the exit, so the kRow constants hold for the full table alone, and code that
// uses them has to check row_count_ first.
const Row kExitRow[1] = {{"", &Scene::StateExit, kTestRowItem}};

CMonitorDevice *Monitor() { return GetMonitorDevice(); }

template <class Prim>
std::unique_ptr<Prim> MakePrimitive() {
  // Create is called before the primitive is handed out, so callers can fill it directly.
  auto primitive = std::make_unique<Prim>();
  primitive->Create(kPrimitivePriority, kPrimitiveCapacity);
  return primitive;
}

}  // namespace

CProcess *CreateColorTestMenuScene() { return new CColorTestMenuScene; }

bool CColorTestMenuScene::AttachPage(intptr_t) {
  SetTitle("COLOR CHECK");
  LoadRecord(&CCabinetSettingGameData::GetMonitorSettings);
  CMonitorDevice *monitor = Monitor();
  std::snprintf(id_text_, sizeof id_text_, "%s", monitor ? monitor->GetMonitorText() : "");
  // Both a monitor and an open port are needed for the level rows; otherwise the table has a
  // single row.
  int32_t row_count = monitor && monitor->IsPortOpen() ? kRowCount : 1;
  SetRows(row_count == kRowCount ? kLevelRows : kExitRow, row_count);
  status_ = kStatusNone;
  pattern_ = MakePrimitive<TL2D::CBoxFillPrim>();
  marks_ = MakePrimitive<TL2D::CLinePrim>();
  bars_ = MakePrimitive<TL2D::CBoxFillPrim>();
  outlines_ = MakePrimitive<TL2D::CBoxPrim>();
  StartAtRow(0);
  // Sends the loaded levels, so the monitor and the working copy agree before the first change.
  working_.Apply();
  return true;
}

// The states stop with the primitives they draw on.
void CColorTestMenuScene::DetachPage() {
  // Disabled first, so that no state runs while the primitives are being released.
  holder_.SetEnabled(false);
  pattern_.reset();
  marks_.reset();
  bars_.reset();
  outlines_.reset();
}

void CColorTestMenuScene::CursorMoved() {
  // Tested before the cursor, because row 0 of the short table is the exit and not the brightness.
  if (row_count_ != kRowCount)
    SetFooter(kFooterExitOnly);
  else if (cursor_ == kRowBrightness || cursor_ == kRowContrast)
    SetFooter(kFooterColourValue);
  else
    SetFooter(kFooterExecute);
}

void CColorTestMenuScene::StepLevel(int32_t *level, int32_t *direction) {
  if (Walk()) return;
  int32_t next = *level;
  // The fresh press is tested before the repeat, so pressing SERVICE reverses and holding it
  // steps. From level 2 with direction 1, the press sets -1 and the repeats then give 1 and 0,
  // where the limit holds it.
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
  // A press that just reverses, or a step against a limit, ends here and sends nothing to the
  // monitor.
  if (next == *level) return;
  *level = next;
  working_.Apply();
}

void CColorTestMenuScene::StateFactory() {
  if (Walk()) return;
  if (!IsTestMenuKeyPressed(kTestKeysExecute)) return;
  // The defaults reach the monitor at once but are stored only through saving.
  working_.SetDefaults();
  working_.Apply();
}

// The monitor keeps the levels already sent whatever the write does.
bool CColorTestMenuScene::StoreWorking(bool) {
  CCabinetSettingGameData *settings = GetCabinetSettingGameData();
  if (!settings) return false;
  // Taken before the record is overwritten, so that a failed write can put the old levels back.
  CabinetMonitorSettings previous = *settings->GetMonitorSettings();
  *settings->GetMonitorSettings() = working_;
  if (SaveMonitorSettings(working_)) return true;
  *settings->GetMonitorSettings() = previous;
  return false;
}

void CColorTestMenuScene::RenderPattern() {
  // The boxes are added anew on each draw and would pile up without this.
  pattern_->Clear();
  for (int32_t k = 0; k < 7; ++k) {
    const PatternColour &colour = kPatternColours[k];
    for (int32_t a = 0; a < kPatternColumns; ++a) {
      // Column 0 is black and column 31 reaches 31 / 32, just under full strength. Column 16 of
      // YELLOW gives 0.5, 0.5, 0.
      float shade = (float)a / kPatternColumns;
      TL2D::PrimitiveColor cell = {colour.red * shade, colour.green * shade, colour.blue * shade,
                                   1};
      pattern_->AddBox(kPatternX + kCellWidth * a, kPatternY + kCellHeight * k, kCellWidth,
                       kCellHeight, cell);
    }
  }
  // Sits right under the ramps: 120 + 7 * 32 = 344.
  pattern_->AddBox(180, 344, 576, 4, kWhite);
  pattern_->Update();
  marks_->Clear();
  // Four triangles, at 182, 200, 218 and 236, one under each of the first four columns. The tip
  // lies at x0 + 7, which for the first is 189, the middle of the column from 180 to 198.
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
  // Centred under those four columns, which span 180 to 252.
  PrintTextEx(216, 369, kTestMenuWhite, kTestMenuFontPlain, kTestMenuAlignCentre, "COLORLESS");
  // The model line shows just while both FX buttons are held; the type reads 0 when there is no
  // monitor.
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
    // The contrast fill starts one pixel further in and is one pixel lower in height than the
    // brightness fill, so each bar carries its own fill position.
    int32_t level, factory, y, fill_x, fill_y, fill_height;
  } levels[] = {{working_.brightness, factory.brightness, 700, 300, 700, 16},
                {working_.contrast, factory.contrast, 724, 301, 725, 15}};
  bars_->Clear();
  outlines_->Clear();
  for (const Bar &bar : levels) {
    // Green marks a level equal to the factory default and red any other, for both the number and
    // the bar.
    bool is_factory = bar.level == bar.factory;
    PrintTextEx(816, bar.y, is_factory ? kTestMenuGreen : kTestMenuRed, kTestMenuFontPlain,
                kTestMenuAlignLeft, "%2d", bar.level * kLevelPercent);
    // Level 0 adds no box, so just the outline remains. Each level is 54 wide, and level 4 gives
    // 216, the width of the outline.
    if (bar.level > 0)
      bars_->AddBox(bar.fill_x, bar.fill_y, 54 * bar.level, bar.fill_height,
                    is_factory ? kGreen : kRed);
    outlines_->AddBox(300, bar.y, 216, 16, kWhite);
  }
  bars_->Update();
  outlines_->Update();
}

void CColorTestMenuScene::DrawPage() {
  if (!pattern_) return;
  RenderPattern();
  DrawRowLabels(kLabelY);
  // The short table has no level rows, so no bars are drawn beside its exit row.
  if (row_count_ == kRowCount) RenderLevels();
}
