// Starting the player and its utility library with the game's callbacks,
// and the device objects every draw needs.
#include "ixa-layer.h"
#include "ixa-stream.h"
#include "ixa-utils.h"
#include "kzm-property.h"
#include "render/directx.h"
#include "tl2d-engine.h"
#include "tl2d-render-hooks.h"
#include "tl2d-render.h"
#include "tl2d-texture.h"

namespace TL2D {
namespace {

constexpr int32_t kStreamSlots = 2048;
constexpr int32_t kConfigBytes = 4096;

// The utility library reads its settings from "/config" of a document
// that lives only for its init.
void InitUtilities() {
  alignas(8) static uint8_t buffer[kConfigBytes];
  property document = property_create(7, buffer, sizeof(buffer));
  CreateMaxMasksNode(document);
  ixau_init(FindConfigNode(document), GetTextureCallbacks());
  if (document != nullptr) property_destroy(document);
}

}  // namespace

bool PlayerBoot(IDirect3DDevice9 *device) {
  ixa_render_params *params = GetGameRenderParams();
  ixa_system_init(params, nullptr);
  ixa_set_stream_max_nr(kStreamSlots);
  ixa_system_set_value(1);
  ixa_system_set_flags(0x10, 0x10);
  ixa_system_set_flags(0x8, 0x8);
  SelectPlayerMode(0);
  InitUtilities();
  ixau_render_install(params);
  ixau_set_callbacks(GetTextureCallbacks());
  D3DVIEWPORT9 viewport = {};
  device->GetViewport(&viewport);
  SetScreenSize(static_cast<int32_t>(viewport.Width), static_cast<int32_t>(viewport.Height));
  SetTextureDevice(device);
  InitDirectX(GetDirectX(), device, static_cast<int32_t>(viewport.Width),
              static_cast<int32_t>(viewport.Height));
  ApplyRendererSettings();
  InstallRenderPriorityHooks();
  return true;
}

void PlayerShutdown() {
  UninstallRenderPriorityHooks();
  ReleaseDirectX(GetDirectX());
  ReleaseAllPlayerLayers();
  ReleaseAllPlayerStreams();
  ReleaseAllUtilityPackages();
  ixau_term();
  ixa_system_term();
  SetTextureDevice(nullptr);
}

}  // namespace TL2D
