/* Making the device of the host graphics layer.
 *
 * The game's device is one full-screen portrait device that is never lost:
 * a 1080 x 1920 back buffer with an automatic D24S8 depth-stencil surface,
 * created for use from several threads (the creating thread renders). What
 * the device does with its draws is the executor's business: the recording
 * executor turns every call into one stable trace line and keeps the pixels
 * of clears, fills, copies, uploads and mipmaps in CPU shadows. */
#ifndef D3D9LITE_HOST_DEVICE_H
#define D3D9LITE_HOST_DEVICE_H

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "d3d9lite/d3d9.h"

namespace d3d9lite {

/* Recording keeps a trace and CPU pixels; Gl draws with OpenGL 3.3 on the
 * creating thread, through the window provider below. */
enum class ExecutorKind { Recording, Gl };

/* Where a GL device's frames go: nowhere (headless, Mesa's surfaceless
 * EGL platform) or a window. A window asked for without a display still
 * works, on SDL's offscreen driver; the device then writes one warning to
 * `trace` (to stderr without one). */
enum class WindowProvider { Surfaceless, Sdl };

/* Every: each frame is drawn. Asked: only the frames asked for with
 * DrawFrame are; on the others every call still checks, changes state,
 * makes, uploads and copies as ever, but the draws, clears and fills of
 * the back buffer, and of targets cleared whole every frame, are left out
 * (a target drawn once and shown later is drawn when it is drawn). A
 * picture read of a left-out back buffer is refused; a stale target that
 * is read anyway is noted once to `trace` ("Drawing left out: ...") and
 * drawn on every frame from then on. For runs that look at a few frames
 * of many. */
enum class FrameDrawing { Every, Asked };

struct DeviceConfig {
  ExecutorKind executor = ExecutorKind::Recording;
  FrameDrawing drawing = FrameDrawing::Every;
  WindowProvider provider = WindowProvider::Surfaceless;
  /* GL devices raise glibc's trim and mmap thresholds before the context
   * exists, else the software rasteriser's scene memory is returned and
   * refaulted on every state-changing draw. Off only to measure that. */
  bool tune_allocator = true;
  UINT back_buffer_width = 1080;
  UINT back_buffer_height = 1920;
  /* GL devices: 0.5 draws the back buffer and the textures drawn into
   * (and the depth-stencil surfaces drawn with them) at half the size in
   * each direction, for slow machines, 0.25 at a quarter, for runs that
   * look at what is drawn rather than how finely; the device still
   * answers in full-size pixels. 1, 0.5 or 0.25 only. */
  float render_scale = 1.0f;
  /* GL devices: ANISOTROPIC filters sample anisotropically (up to
   * MAXANISOTROPY, at most 16); off, they filter linearly. */
  bool anisotropy = false;
  /* Bytes of default-pool resources the device can hold; the free texture
   * memory it reports is this minus the live default-pool bytes. */
  uint64_t texture_budget = 512ull << 20;
  /* Every face name asked of the font maker draws with this file. */
  std::string font_file = "/usr/share/fonts/truetype/vlgothic/VL-Gothic-Regular.ttf";
  /* Receives each executor line and each refusal note, without a newline:
   * "Refused <call>: <why>: <the value refused>", one per refused call
   * (a call refused off the rendering thread is noted once per name).
   * Called with the device lock held; must not call back into the device. */
  std::function<void(const std::string &line)> trace;
  /* False gives `trace` only the refusals and warnings, not a line per
   * accepted call (composing those lines costs more than drawing). */
  bool trace_calls = true;
};

/* Makes the device; the caller holds its one reference. Returns
 * D3DERR_INVALIDCALL for a config it cannot honour and D3DERR_NOTAVAILABLE
 * when the GL context cannot be made (the reason goes to `trace`). */
HRESULT CreateDevice(const DeviceConfig &config, IDirect3DDevice9 **ppDevice);

/* With FrameDrawing::Asked: the frame under way, until the next Present,
 * is drawn whole; called before the frame's first clear or draw (the
 * drawing left out before the call stays out). Rendering thread only.
 * A device that draws every frame has nothing to do. */
HRESULT DrawFrame(IDirect3DDevice9 *device);

/* The back buffer as drawn so far, at its full size whatever the render
 * scale: `width` x `height` words 0xAARRGGBB (BGRA bytes in memory), top
 * row first, alpha 0xFF. Rendering thread only (D3DERR_INVALIDCALL
 * elsewhere, and for a frame whose drawing was left out). For comparing
 * frames with reference pictures. */
HRESULT ReadBackBuffer(IDirect3DDevice9 *device, std::vector<uint32_t> *pixels);

/* Objects of this layer alive in the process (devices, resources, shaders,
 * state blocks and the helper objects of d3dx9.h). */
long LiveObjectCount();

/* Kinds of object creation that failure injection can target. */
enum class CreationKind { Texture, Surface, VertexBuffer, IndexBuffer, Shader, StateBlock };

/* Makes the n-th creation of `kind` on this device from now on (n >= 1)
 * fail with E_OUTOFMEMORY; n = 0 cancels. */
void InjectCreationFailure(IDirect3DDevice9 *device, CreationKind kind, unsigned n);

}  // namespace d3d9lite

#endif
