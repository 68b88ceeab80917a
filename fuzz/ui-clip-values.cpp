// Clip properties of a layout's placeholders (positions, origins, scales,
// rotations, colours, frames; NaN and infinities included) and the
// widgets' own settings, through every UL widget's apply and draw on a
// recording device. Every integer the widgets take from a clip goes
// through the checked conversion, so no value may be undefined behaviour.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "d3d9lite/host_device.h"
#include "fuzz-data-root.h"
#include "tl2d-clip-raw.h"
#include "tl2d-engine.h"
#include "tl2d-graphic-utility.h"
#include "tl2d-memory.h"
#include "tl2d-package-table.h"
#include "tl2d-package.h"
#include "tl2d-render.h"
#include "ui-ul-composition.h"
#include "ui-ul-control.h"
#include "ui-ul-number.h"
#include "ui-ul-sprite.h"
#include "ui-ul-texture.h"
#include "widget/widget-layouts.h"

namespace {

// Builds what all inputs share: the device, the engine, and a widget package written to a
// temporary data root and loaded back. It stops at the first step that fails, and the caller keeps
// that result, so a failed start makes each input return at once.
bool Boot() {
  std::string root = fuzz_boot_data_root(128u << 20, "/tmp/fuzz-ui-clip-values-XXXXXX", {"graphics"}, "posix=1");
  if (root.empty()) return false;
  IDirect3DDevice9 *device = nullptr;
  d3d9lite::DeviceConfig config;
  config.trace = [](const std::string &) {};
  if (d3d9lite::CreateDevice(config, &device) != D3D_OK) return false;
  TL2D::InitializeAllocator();
  TL2D::SetNearFar(1.0f, 1000.0f);
  if (TL2D::SystemInitialize(device) != 1) return false;
  ngppack::Set set;
  set.packages = {ui_test::WidgetPackage()};
  std::string error;
  // Has to come before LoadByName, which opens the package by its file name from the set written
  // here.
  if (!ngppack::WriteSet(set, root + "/graphics", true, &error)) return false;
  // The size leaves out the string literal's terminator, so the parser sees the document's text
  // alone.
  if (ParseGraphicPackageTable(ui_test::kWidgetPackageTable, sizeof ui_test::kWidgetPackageTable - 1) != 0)
    return false;
  return TL2D::GetPackageSlotTable()->LoadByName(nullptr, "widgets.ifs", 5, false) != nullptr;
}

// RunOne picks from this list with % 7, so a name added here needs that number changed too.
const char *const kPlaceholders[] = {"tex_usr", "comp_usr", "num_0_usr", "num_1_usr", "int_usr", "dec_usr", "ctl_usr"};
const char *const kNumberPaths[] = {"num_0_usr", "num_1_usr", "num_2_usr", "num_3_usr"};

// Past the end Byte gives 0 and at stays put, so an operation cut short by the input's end still
// completes, with zeros for its missing values.
struct Reader {
  const uint8_t *data;
  size_t size, at;
  bool More() const { return at < size; }
  uint8_t Byte() { return at < size ? data[at++] : 0; }
  float Float() {
    // A braced list is evaluated left to right, so the four bytes keep their input order. Any bit
    // pattern passes through, NaN and infinities included.
    uint8_t bytes[4] = {Byte(), Byte(), Byte(), Byte()};
    float value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
  }
  // The player's rotation setters take finite angles only (they wrap them
  // through an integer), so angles stay finite and moderate here.
  float Angle() {
    float value = Float();
    // fmod keeps the sign, so 2500 becomes 500 and -2500 becomes -500; NaN and infinities become
    // 0.
    return std::isfinite(value) ? std::fmod(value, 1000.0f) : 0.0f;
  }
  int32_t Int() {
    uint8_t bytes[4] = {Byte(), Byte(), Byte(), Byte()};
    int32_t value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
  }
};

// All widgets hang on one host layer and several share a placeholder: texture and sprite use
// "tex_usr", while movieSprite and the four compositions use "comp_usr". One changed clip property
// can therefore reach several widgets in the same frame.
struct Widgets {
  CULTexture texture;
  CULSprite sprite, movieSprite;
  CULNumberTexture number;
  CULSpriteNumber spriteNumber;
  CULComposition composition;
  CULCompositionMask mask;
  CULCompositionGrade grade;
  CULGaugeComposition gauge;
  CULControl control;
  CULGaugeControl gaugeControl;

  explicit Widgets(TL2D::CLayer *host) {
    texture.SetupBasic(host, "tex_usr", "red");
    sprite.Setup(host, "tex_usr", 10, "blue", 0, 8, 8);
    movieSprite.Setup(host, "comp_usr", 10, nullptr, 0, 0, 0);
    movieSprite.AttachMovie(ui_test::kWidgetPackage, "panel");
    number.SetupBasic(host, 4, true, kNumberPaths, "num_%d", "num_0_usr", "num_%d");
    ULSpriteNumberSetup setup = {host, "int_usr", 10, 3, 20, 12, true, 30, "sp_", 1.5f, true, "dec_usr", 2,
                                 true, "sp_plus", "sp_minus", "sp_one"};
    spriteNumber.Setup(setup);
    composition.Create(host, "comp_usr", ui_test::kWidgetPackage, "panel", 20, 0, 0);
    composition.AddTexture("inner_usr", "red", 3, 3, 0);
    mask.Create(host, "comp_usr", ui_test::kWidgetPackage, "panel", 20, 0, 0);
    grade.Create(host, "comp_usr", ui_test::kWidgetPackage, "panel", 20, 0, 0);
    // Needs composition to be created already, as it hands over that widget's layer. Since grade
    // is declared after composition, it is also destroyed before it.
    grade.SetSecondLayer(composition.GetLayer());
    grade.SetRestartOnShow(true);
    const GraphicUtility::LayerDefinition gaugeLayer = {ui_test::kWidgetPackage, "gauge", 20, 0, true};
    gauge.CreateGauge(host, "comp_usr", gaugeLayer, 60, 100, 50, 0, 1, 0, 0);
    gauge.SetRectMode(true);
    control.Setup(host, "ctl_usr", "in", 3, true, true, true);
    gaugeControl.SetupGauge(host, "ctl_usr", 20, 100, 0, 100, 7, 0, true, false);
  }

  void Frame() {
    number.Update();
    // The casts give the list a single element type; pointers to four different classes would not
    // deduce one.
    for (CULComposition *c : {static_cast<CULComposition *>(&composition), static_cast<CULComposition *>(&mask),
                              static_cast<CULComposition *>(&grade), static_cast<CULComposition *>(&gauge)})
      c->Draw();
    texture.Draw();
    sprite.Draw();
    movieSprite.Draw();
    number.Draw();
    spriteNumber.Draw();
    composition.DrawTextures();
    control.Apply();
    gaugeControl.Apply();
    TL2D::IntRect rect;
    texture.GetClipRect(&rect);
    // Reuses rect, so a rectangle written here replaces the texture's before the height is read
    // below.
    composition.GetClipRect(&rect);
    // Feeds a computed height back into a widget's setting, so the next frame draws with it. The
    // mask keeps the offset within 0 to 255: a height of 300 gives 44, and -1 gives 255.
    texture.SetOffsetY(static_cast<int32_t>(rect.height & 0xFF));
  }
};

// One operation from the input: a placeholder's property or a widget's
// setting.
void RunOne(Reader &in, TL2D::CLayer *host, Widgets &w) {
  // The first byte picks the operation and the second the placeholder, even for operations that
  // use no clip. Bytes 0x1E 0x0A are 30 % 14 = 2 and 10 % 7 = 3, so they scale "num_1_usr".
  uint8_t op = in.Byte();
  TL2D::CMovieClip *clip = TL2D::CreateMovieClip(host, kPlaceholders[in.Byte() % 7]);
  // Without a clip the id is 0 and the calls by id still run with it; only case 12, which calls
  // through the pointer, tests for null.
  ixa_mc_id id = clip != nullptr ? clip->GetId() : 0;
  switch (op % 14) {
    case 0: TL2D::SetPivotPositionById(id, in.Float(), in.Float()); break;
    case 1: TL2D::SetPivotById(id, in.Float(), in.Float()); break;
    case 2: TL2D::SetScaleById(id, in.Float(), in.Float()); break;
    case 3: TL2D::SetRotationById(id, in.Angle()); break;
    case 4: TL2D::SetMultiplyColorById(id, in.Float(), in.Float(), in.Float(), in.Float()); break;
    // Hides or shows the layer that carries every widget, and the state lasts until another
    // operation of this kind.
    case 5: host->SetVisible(in.Byte() & 1); break;
    case 6:
      w.texture.SetScale(in.Float(), in.Float());
      w.texture.SetMultiplyColor(in.Int(), in.Float(), in.Float(), in.Float());
      w.sprite.SetMultiplyColor(in.Int(), in.Float(), in.Float(), in.Float());
      break;
    case 7:
      w.texture.SetAddColor(in.Int(), in.Float(), in.Float(), in.Float());
      w.texture.SetClipRect(in.Int(), in.Int(), in.Int(), in.Int());
      w.texture.SetVisible(in.Byte() & 1);
      break;
    case 8:
      w.composition.SetAlphaFactor(in.Float());
      w.composition.SetAlphaPercent(in.Int());
      w.gauge.SetAlphaPercent(in.Int());
      w.composition.SetScale(in.Float(), in.Float());
      break;
    // The five integers go in raw, so zero, negative and extreme values, in any relation to each
    // other, all reach the gauge.
    case 9: w.gauge.SetGauge(in.Int(), in.Int(), in.Int(), in.Int(), in.Int()); break;
    case 10:
      w.spriteNumber.SetValue(in.Float());
      w.spriteNumber.SetAlpha(in.Float());
      w.spriteNumber.SetMinimumPlaces(in.Int());
      w.spriteNumber.SetOffsetX(in.Int());
      break;
    case 11:
      w.number.SetValue(in.Int(), in.Int());
      w.number.SetTextureScale(in.Float());
      w.number.SetColor(in.Int(), in.Float(), in.Float(), in.Float());
      w.number.SetFillColor(in.Int(), in.Float(), in.Float(), in.Float());
      w.number.SetExtraValue(in.Int());
      break;
    case 12:
      w.control.SetFrame(in.Int());
      w.gaugeControl.SetGauge(in.Int(), in.Int(), in.Int(), in.Int(), in.Int());
      if (clip != nullptr) clip->SetFrame(in.Int(), false, in.Byte() & 1);
      break;
    case 13:
      w.sprite.SetRotationOffset(in.Angle());
      w.sprite.SetOffset(in.Int(), in.Int());
      w.sprite.SetScale(in.Float(), in.Float());
      w.movieSprite.SetMultiplyColor(in.Int(), 1, 1, 1);
      break;
  }
}

}  // namespace

// Each input gets a fresh host layer and set of widgets on top of the engine state Boot left, so
// settings build up within an input but are not carried over in the widgets.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static bool ready = Boot();
  if (!ready) return 0;
  TL2D::CLayer *host = nullptr;
  if (!GraphicUtility::CreateLayerByPackageId(&host, ui_test::kWidgetPackage, "host", 10, 0, true)) return 0;
  {
    // The inner block ends the widgets' lifetime before the host layer they were set up on is
    // destroyed.
    Widgets widgets(host);
    Reader in = {data, size, 0};
    // Ends for any input, as each operation takes at least two bytes or reaches the end. An empty
    // input only creates and destroys the widgets.
    while (in.More()) {
      RunOne(in, host, widgets);
      // Drawing after every operation lets each setting take effect before the next one can
      // overwrite it.
      widgets.Frame();
      TL2D::Period(1.0f / 60.0f);
    }
  }
  host->Destroy();
  // One more step with the host already destroyed, before the next input creates its own.
  TL2D::Period(1.0f / 60.0f);
  return 0;
}
