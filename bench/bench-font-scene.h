// The 2D engine on a recording device with a font set of one face from a
// font file, as the text benchmarks lay their texts out.
#ifndef BENCH_FONT_SCENE_H
#define BENCH_FONT_SCENE_H

#include <cstdint>
#include <vector>

#include "bench-files.h"
#include "d3d9lite/host_device.h"
#include "tl2d-engine.h"
#include "tl2d-memory.h"
#include "tl2d-texture.h"
#include "ui-font.h"
#include "ui-fontset.h"

class BenchFontScene {
 public:
  BenchFontScene(const char *faceFile, const char *faceName) {
    bytes_ = bench_read_file(faceFile);
    DWORD faces = 0;
    resource_ = AddFontMemResourceEx(bytes_.data(), static_cast<DWORD>(bytes_.size()), nullptr, &faces);
    d3d9lite::DeviceConfig config;
    if (resource_ == nullptr || d3d9lite::CreateDevice(config, &device_) != D3D_OK) return;
    TL2D::SetTextureDevice(device_);
    TL2D::InitializeAllocator();
    if (TL2D::SystemInitialize(device_) != 1) return;
    CreateFontSet(&set_, 65536, 2048, 2048);
    SetFontFace(&set_, 0, faceName, 128);
    ready_ = true;
  }
  ~BenchFontScene() {
    ReleaseFontSet(&set_);
    TL2D::SystemTerminate();
    TL2D::TerminateAllocator();
    TL2D::SetTextureDevice(nullptr);
    if (device_ != nullptr) device_->Release();
    if (resource_ != nullptr) RemoveFontMemResourceEx(resource_);
  }
  BenchFontScene(const BenchFontScene &) = delete;
  BenchFontScene &operator=(const BenchFontScene &) = delete;

  bool ready() const { return ready_; }
  FontSetHandle *set() { return &set_; }

 private:
  std::vector<uint8_t> bytes_;
  HANDLE resource_ = nullptr;
  IDirect3DDevice9 *device_ = nullptr;
  FontSetHandle set_;
  bool ready_ = false;
};

#endif
