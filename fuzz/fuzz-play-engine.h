// Targets over the play screen: the 2D engine started on a recording
// device that traces nowhere, as the play screen finds it. Call once,
// after the core is booted.
#ifndef KZM_FUZZ_PLAY_ENGINE_H
#define KZM_FUZZ_PLAY_ENGINE_H

#include <string>

#include "d3d9lite/host_device.h"
#include "tl2d-engine.h"
#include "tl2d-memory.h"
#include "tl2d-render.h"
#include "tl2d-texture.h"

inline bool fuzz_start_play_engine() {
  IDirect3DDevice9 *device = nullptr;
  d3d9lite::DeviceConfig config;
  config.trace = [](const std::string &) {};
  if (d3d9lite::CreateDevice(config, &device) != D3D_OK) return false;
  TL2D::SetTextureDevice(device);
  TL2D::InitializeAllocator();
  TL2D::SetNearFar(1.0f, 1000.0f);
  return TL2D::SystemInitialize(device) == 1;
}

#endif
