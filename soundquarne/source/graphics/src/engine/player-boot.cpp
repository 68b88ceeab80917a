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
constexpr int32_t kMaxMasks = 16;
constexpr int32_t kRendererNodes = 4096;
constexpr int32_t kAllPackages = 0x78000000;

// The utility library reads its settings from "/config" of a document
// that lives only for its init.
void InitUtilities() {
  alignas(8) static uint8_t buffer[kConfigBytes];
  property document = property_create(7, buffer, sizeof(buffer));
  if (document != nullptr)
    property_node_create(document, nullptr, PROP_TYPE_S16, "/config/render/max_nr_masks", kMaxMasks);
  property_node config = document != nullptr ? property_search(document, nullptr, "/config") : nullptr;
  ixau_init(config, GetTextureCallbacks());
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
  ixa_system_set_flags(0x10001, 0);
  InitUtilities();
  ixau_render_install(params);
  ixau_set_callbacks(GetTextureCallbacks());
  D3DVIEWPORT9 viewport = {};
  device->GetViewport(&viewport);
  SetScreenSize(static_cast<int32_t>(viewport.Width), static_cast<int32_t>(viewport.Height));
  SetTextureDevice(device);
  InitDirectX(GetDirectX(), device, static_cast<int32_t>(viewport.Width),
              static_cast<int32_t>(viewport.Height));
  ixau_set_value(1, kRendererNodes);
  ixau_set_flags(4, 0);
  ixau_set_flags(8, 8);
  ixau_set_flags(16, 16);
  InstallRenderPriorityHooks();
  return true;
}

void PlayerShutdown() {
  UninstallRenderPriorityHooks();
  ReleaseDirectX(GetDirectX());
  ixa_layer_control(IXA_RELEASE_ALL, 0, 0);
  ixa_stream_control(1, 0, 1);
  ixau_package_control(6, kAllPackages, nullptr);
  ixau_term();
  ixa_system_term();
  SetTextureDevice(nullptr);
}

}  // namespace TL2D
