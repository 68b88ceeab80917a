// The engine's session of one view: a GL device of the cabinet's screen,
// the engine on it, the package in a slot, one layer of the movie. Each
// frame is the game's: the period step, then every layer drawn. The
// outline is a box list in front of every layer, refilled after each
// period step so it follows the placeholders.
#include <algorithm>

#include "d3d9lite/host_device.h"
#include "layoutgen.h"
#include "layoutview.h"
#include "tl2d-engine.h"
#include "tl2d-layer-pool.h"
#include "tl2d-memory.h"
#include "tl2d-package.h"
#include "tl2d-primitive.h"
#include "tl2d-render.h"

namespace layoutview {

namespace {

constexpr UINT kScreenWidth = 1080, kScreenHeight = 1920;
constexpr int32_t kMoviePriority = 100, kOutlinePriority = 0;
constexpr D3DCOLOR kBackground = 0xFF000000u;
const TL2D::PrimitiveColor kOutlineColor = {1.0f, 0.0f, 1.0f, 1.0f};

bool HasLabel(const TL2D::CLayer *layer, const std::string &label) {
  for (int32_t i = 0; i < layer->GetLabelCount(); i++) {
    const char *name = nullptr;
    if (layer->GetLabelInfo(i, &name, nullptr) && name != nullptr && label == name) return true;
  }
  return false;
}

// The placeholders' bounds in layer space, which is the screen's: the
// layer stays at the origin.
void FillOutline(const TL2D::CLayer *layer, const std::vector<std::string> &placeholders, TL2D::CBoxPrim *boxes) {
  boxes->Clear();
  for (const std::string &path : placeholders) {
    TL2D::CMovieClip clip;
    TL2D::Point corners[4];
    if (!clip.Init(layer->GetLayerId(), path.c_str()) || !clip.GetBounds(corners)) continue;
    float left = corners[0].x, right = corners[0].x, top = corners[0].y, bottom = corners[0].y;
    for (const TL2D::Point &c : corners) {
      left = std::min(left, c.x), right = std::max(right, c.x);
      top = std::min(top, c.y), bottom = std::max(bottom, c.y);
    }
    boxes->AddBox((int32_t)left, (int32_t)top, (int32_t)(right - left), (int32_t)(bottom - top), kOutlineColor);
  }
  boxes->Update();
}

// The frames on a running engine; the slot and layer are released by the
// engine's shutdown.
bool PlayFrames(IDirect3DDevice9 *device, const Request &request, const std::string &path,
                const std::vector<std::string> &placeholders, Picture *out, std::string *error) {
  if (!layoutgen::PackageReadsWhole(TL2D::GetGraphicsBaseDirectory() + path, error))
    return *error = path + ": " + *error, false;
  TL2D::PackageSlot *slot = TL2D::GetPackageSlotTable()->LoadByName(nullptr, path.c_str(), 0, false);
  if (slot == nullptr) return *error = path + ": the package does not load", false;
  TL2D::CLayer *layer = TL2D::CreateLayer(TL2D::GetLayerPool(), slot, request.movie.c_str(), kMoviePriority, 1);
  if (layer == nullptr) return *error = path + ": no movie '" + request.movie + "'", false;
  layer->Play(true);
  if (!request.label.empty()) {
    if (!HasLabel(layer, request.label))
      return *error = path + ": movie '" + request.movie + "' has no label '" + request.label + "'", false;
    layer->SetFrameLabel(request.label.c_str(), false, true);
  }
  TL2D::CBoxPrim boxes;
  if (!placeholders.empty()) boxes.Create(kOutlinePriority, (int32_t)placeholders.size());
  for (int f = 0; f < request.frames; f++) {
    TL2D::Period(1.0f / 60.0f);
    if (!placeholders.empty()) FillOutline(layer, placeholders, &boxes);
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, kBackground, 1, 0);
    device->BeginScene();
    TL2D::RenderAll();
    device->EndScene();
  }
  if (d3d9lite::ReadBackBuffer(device, &out->pixels) != D3D_OK) return *error = "cannot read the back buffer", false;
  out->width = kScreenWidth;
  out->height = kScreenHeight;
  return true;
}

}  // namespace

bool Render(const Request &request, const std::string &path, const std::vector<std::string> &placeholders,
            Picture *out, std::string *error) {
  std::string lastLine;
  d3d9lite::DeviceConfig config;
  config.executor = d3d9lite::ExecutorKind::Gl;
  config.back_buffer_width = kScreenWidth;
  config.back_buffer_height = kScreenHeight;
  config.trace = [&lastLine](const std::string &line) { lastLine = line; };
  IDirect3DDevice9 *device = nullptr;
  if (d3d9lite::CreateDevice(config, &device) != D3D_OK)
    return *error = "no GL device: " + lastLine, false;
  TL2D::InitializeAllocator();
  TL2D::SetNearFar(1.0f, 1000.0f);
  bool played = false;
  if (TL2D::SystemInitialize(device) != 1) *error = "the 2D engine does not start";
  else played = PlayFrames(device, request, path, placeholders, out, error);
  TL2D::SystemTerminate();
  TL2D::TerminateAllocator();
  device->Release();
  return played;
}

}  // namespace layoutview
