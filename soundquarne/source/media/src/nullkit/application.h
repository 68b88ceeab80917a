// The glue's application object: the kit's allocator and start-up, the
// device, the fixed 1080 x 1920 client size, the texture manager, and the
// bracket of every model pass. The pass runs inside the frame's open
// scene, in the middle of the 2D engine's draw: it sets its render states,
// draws without the engine's shaders and puts back everything its quads
// change (states, vertex format, shaders, stage 0), since the engine's
// next layers draw on with what they set before; it opens no scene of its
// own.
#ifndef MEDIA_NULLKIT_APPLICATION_H
#define MEDIA_NULLKIT_APPLICATION_H

#include <cstdint>
#include <string>
#include <vector>

#include "d3d9lite/d3d9.h"
#include "nullkit/glue.h"

struct TextureInfo {
  uint64_t id;
  int32_t width, height;
  std::string file_name;
};

class LAppTextureManager {
 public:
  ~LAppTextureManager();
  // A new texture and id on every call, also for a path loaded before;
  // null when the file cannot be read or decoded.
  const TextureInfo *CreateTextureFromImageFile(const std::string &path, IDirect3DDevice9 *device);
  IDirect3DTexture9 *GetTextureById(uint64_t id) const;
  const TextureInfo *GetInfoById(uint64_t id) const;
  void ReleaseTextureById(uint64_t id);
  size_t GetTextureCount() const { return textures_.size(); }

 private:
  std::vector<IDirect3DTexture9 *> textures_;
  std::vector<TextureInfo *> records_;
  uint64_t last_id_ = 0;
};

class LAppApplication;

class LAppScreen {
 public:
  // Draws the models of one priority group.
  void Render(LAppApplication *app, int32_t priority);
};

class LAppApplication {
 public:
  LAppAllocator allocator;

  // Starts the kit on the device; always true.
  bool Initialize(void *window, IDirect3DDevice9 *device);
  // Stops the kit; the object, its textures and device stay.
  void Dispose();
  bool IsKitStarted() const { return kit_started_; }
  void BeginLive2DPass();
  // Puts the states back and ticks the deferred releases.
  void EndLive2DPass();
  IDirect3DDevice9 *GetDevice() const { return device_; }
  LAppTextureManager *GetTextureManager() { return &textures_; }
  LAppScreen *GetScreen() { return &screen_; }

 private:
  void SaveDrawState();
  void RestoreDrawState();

  static constexpr int kPassStates = 4;
  static constexpr int kPassStageStates = 6;
  LAppScreen screen_;
  LAppTextureManager textures_;
  void *window_ = nullptr;
  IDirect3DDevice9 *device_ = nullptr;
  bool kit_started_ = false;
  bool pass_open_ = false;
  DWORD saved_states_[kPassStates] = {};
  DWORD saved_stage_states_[kPassStageStates] = {};
  DWORD saved_fvf_ = 0;
  IDirect3DVertexShader9 *saved_vertex_shader_ = nullptr;
  IDirect3DPixelShader9 *saved_pixel_shader_ = nullptr;
  IDirect3DBaseTexture9 *saved_texture_ = nullptr;
};

LAppApplication *GetLAppApplication();
// The client size every model position refers to.
constexpr int32_t kClientWidth = 1080;
constexpr int32_t kClientHeight = 1920;

#endif
