// The session's graphics: the graphics layer's device (recording, or GL
// over Mesa without a window) with the 2D engine on it and the play's
// graphics packages loaded from the data folder's package table, as the
// play scene loads them; each frame's render pass, and the pictures of the
// lanes' targets at the frame --png-at names.
#include "d3d9lite/d3dx9.h"
#include "d3d9lite/host_device.h"
#include "play-button-lane.h"
#include "play-frame.h"
#include "play-laser-lane.h"
#include "play-objects.h"
#include "play-primitives.h"
#include "playtest.h"
#include "tl2d-engine.h"
#include "tl2d-memory.h"
#include "tl2d-package-table.h"
#include "tl2d-package.h"
#include "tl2d-render.h"
#include "tl2d-texture-managers.h"
#include "tl2d-texture.h"

namespace playtest {

namespace {

constexpr const char *kPackageTable = "/data/graphics/package_table.xml";
// The laser cursors, the lane pictures, the judgement line, the beams and
// the button effects.
constexpr int32_t kPlayPackages[] = {12, 14, 15, 16, 17};
// The HUD's: the common parts, the HUD frame, the marks, the matching
// panels, the crew icons, the monitors and the rating icons.
constexpr int32_t kHudPackages[] = {8, 13, 18, 31, 116, 161, 191};
void LoadPlaytestPackage(int32_t id) {
  GraphicPackagePath path = GetGraphicPackagePath(id);
  TL2D::GetPackageSlotTable()->LoadByName(nullptr, path.text, 0, false);
}

constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr UINT kScreenWidth = 1080, kScreenHeight = 1920;

// PICTURE with a suffix before its extension.
std::string Beside(const std::string &path, const char *suffix) {
  size_t dot = path.rfind('.');
  size_t slash = path.rfind('/');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
    return path + suffix;
  return path.substr(0, dot) + suffix + path.substr(dot);
}

// Takes the surface's reference.
bool SaveSurface(IDirect3DSurface9 *surface, const std::string &path, std::string *error) {
  HRESULT hr = D3DXSaveSurfaceToFileA(path.c_str(), D3DXIFF_PNG, surface, nullptr, nullptr);
  surface->Release();
  if (hr != D3D_OK) *error = "the picture " + path + " cannot be written";
  return hr == D3D_OK;
}

bool SaveTexture(IDirect3DTexture9 *texture, const std::string &path, std::string *error) {
  IDirect3DSurface9 *surface = nullptr;
  if (!texture || texture->GetSurfaceLevel(0, &surface) != D3D_OK) {
    *error = "no target to write to " + path;
    return false;
  }
  return SaveSurface(surface, path, error);
}

}  // namespace

bool Session::OpenGraphics(const Options &options, std::string *error) {
  d3d9lite::DeviceConfig config;
  config.executor = options.gl ? d3d9lite::ExecutorKind::Gl : d3d9lite::ExecutorKind::Recording;
  config.provider = d3d9lite::WindowProvider::Surfaceless;
  config.render_scale = options.renderScale;
  if (options.drawScreen && options.drawPicturedOnly) config.drawing = d3d9lite::FrameDrawing::Asked;
  config.back_buffer_width = kScreenWidth;
  config.back_buffer_height = kScreenHeight;
  if (d3d9lite::CreateDevice(config, &device_) != D3D_OK) {
    device_ = nullptr;
    *error = options.gl ? "the GL device does not start" : "the graphics device does not start";
    return false;
  }
  TL2D::SetTextureDevice(device_);
  TL2D::InitializeAllocator();
  TL2D::SetNearFar(1.0f, 1000.0f);
  if (TL2D::SystemInitialize(device_) != 1) {
    *error = "the 2D engine does not start";
    return false;
  }
  engine_ = true;
  if (!options.data.empty() && LoadGraphicPackageTable(kPackageTable) >= 0) {
    for (int32_t id : kPlayPackages) LoadPlaytestPackage(id);
    if (options.hud)
      for (int32_t id : kHudPackages) LoadPlaytestPackage(id);
  }
  hudPackages_ = options.hud && !options.data.empty();
  drawScreen_ = options.drawScreen;
  screenDrawn_ = false;
  drawPicturedOnly_ = options.drawScreen && options.drawPicturedOnly;
  drawNext_ = false;
  pngFrame_ = options.png_frame;
  pngPath_ = options.png_path;
  pngWritten_ = false;
  pngError_ = pngPath_.empty() ? "" : "the play ended before frame " + std::to_string(pngFrame_);
  return true;
}

// The music's background frame, which the play scene loads with the
// play's packages once the music is known, before the HUD builds its rows.
void Session::LoadFramePackage() {
  if (engine_ && hudPackages_) LoadPlaytestPackage(GetBackgroundFramePackage());
}

void Session::CloseGraphics() {
  if (screenCopy_) screenCopy_->Release();
  screenCopy_ = nullptr;
  if (engine_) {
    // The panels' appeal card pictures are the card manager's, made on
    // this device.
    ThreadedTextureLoader::ReleaseTextureManagers();
    TL2D::GetPackageSlotTable()->ReleaseAllPackages();
    TL2D::SystemTerminate();
    ClearGraphicPackageTable();
  }
  if (device_ || engine_) TL2D::TerminateAllocator();
  engine_ = false;
  TL2D::SetTextureDevice(nullptr);
  if (device_) device_->Release();
  device_ = nullptr;
}

// Every frame places its objects in the lanes as it steps; the render
// pass, which only copies that out, runs for the frame a picture is taken
// of.
void Session::StepEngine() {
  if (engine_) TL2D::Period(kFrameSeconds);
}

void Session::Render() {
  if (!engine_ || !frame_) return;
  StepEngine();
  const bool pictured = !pngPath_.empty() && !pngWritten_ && stepped_ == pngFrame_;
  drawNext_ = drawNext_ || pictured;
  if (drawScreen_) DrawScreen();
  drawNext_ = false;
  if (!pictured) return;
  if (drawPicturedOnly_) d3d9lite::DrawFrame(device_);
  device_->BeginScene();
  frame_->Draw();
  device_->EndScene();
  pngWritten_ = WritePictures(&pngError_);
}

void Session::DrawScreen() {
  if (!engine_ || !frame_) return;
  if (drawPicturedOnly_ && drawNext_) d3d9lite::DrawFrame(device_);
  screenDrawn_ = !drawPicturedOnly_ || drawNext_;
  drawNext_ = false;
  device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
  device_->BeginScene();
  frame_->Draw();
  TL2D::RenderScreen();
  device_->EndScene();
  // A frame drawn only where it is pictured ends at its Present, and one
  // whose drawing was left out has no picture to wait for.
  if (drawPicturedOnly_) {
    device_->Present(nullptr, nullptr, nullptr, nullptr);
    return;
  }
  IDirect3DSurface9 *back = nullptr;
  if (device_->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back) != D3D_OK) return;
  if (screenCopy_ || device_->CreateOffscreenPlainSurface(kScreenWidth, kScreenHeight, D3DFMT_X8R8G8B8,
                                                          D3DPOOL_SYSTEMMEM, &screenCopy_, nullptr) == D3D_OK)
    device_->GetRenderTargetData(back, screenCopy_);
  back->Release();
}

bool Session::SaveScreen(const std::string &path, std::string *error) {
  IDirect3DSurface9 *back = nullptr;
  if (!device_ || device_->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back) != D3D_OK) {
    *error = "no screen to write to " + path;
    return false;
  }
  return SaveSurface(back, path, error);
}

bool Session::WritePictures(std::string *error) {
  const RenderTargetRecord *lanes = frame_->GetLanesTarget();
  return SaveTexture(lanes ? lanes->target.texture : nullptr, pngPath_, error) &&
         SaveTexture(frame_->GetButtonLane()->GetTexture(), Beside(pngPath_, "-button"), error) &&
         SaveTexture(frame_->GetLaserLane()->GetTexture(), Beside(pngPath_, "-laser"), error);
}

}  // namespace playtest
