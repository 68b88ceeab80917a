// What the device hands over once the core has checked a call.
//
// The core owns every rule and all state; an executor only carries out
// what was accepted. Calls arrive on the rendering thread with the device
// lock held, except Note, which any thread may send.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "d3d9lite/d3d9.h"

namespace d3d9lite {

class Surface;
class Texture;
struct State;

// Where a draw's vertices are: user memory for DrawPrimitiveUP, else the
// state's stream 0 (and index buffer), read under their shadow mutexes.
struct DrawCall {
  const char *call;  // "DrawPrimitiveUP", "DrawPrimitive", "DrawIndexedPrimitive"
  D3DPRIMITIVETYPE type;
  UINT primitives;
  UINT vertices;  // vertices read
  UINT stride;
  uint32_t digest;  // of the vertex (and index) bytes read
  const State *state;
  Surface *target = nullptr;  // colour target and depth-stencil (or null) drawn into
  Surface *depth = nullptr;
  const void *user_vertices = nullptr;
  UINT start_vertex = 0;
  UINT start_index = 0;
  INT base_vertex = 0;
  UINT min_index = 0;
};

class Executor {
 public:
  virtual ~Executor() = default;
  // One line describing an accepted call that needs no work here.
  virtual void Note(const std::string &line) = 0;
  virtual void Clear(Surface *target, Surface *depth, const RECT &rect, DWORD flags, D3DCOLOR color,
                     float z, DWORD stencil) = 0;
  virtual void Fill(Surface *surface, const RECT &rect, D3DCOLOR color) = 0;
  virtual void Stretch(Surface *source, const RECT &from, Surface *dest, const RECT &to,
                       D3DTEXTUREFILTERTYPE filter) = 0;
  // Brings a target's pixels into its shadow before the core reads it.
  virtual void ReadBack(Surface *surface) = 0;
  // The texture's shadow changed (update, unlock, load); take it before
  // the next draw that samples it.
  virtual void Upload(Texture *texture) = 0;
  virtual void GenerateMips(Texture *texture) = 0;
  virtual void Draw(const DrawCall &draw) = 0;
  virtual void Present() = 0;
  // A texture or a surface that is no texture level is gone.
  virtual void Destroyed(unsigned id) = 0;
  // Devices that draw the frames asked for: the frame under way is drawn
  // whole (the others draw every frame).
  virtual void DrawFrame() {}
  // Whether the surface's pixels hold all the drawing sent to it.
  virtual bool HoldsDrawing(const Surface &) const { return true; }
};

std::unique_ptr<Executor> MakeRecordingExecutor(std::function<void(const std::string &)> sink);
// Hands `inner` only the drawing of the frames asked for with DrawFrame
// and what other frames read (frame_skip.cpp).
std::unique_ptr<Executor> MakeFrameSkipExecutor(std::unique_ptr<Executor> inner);

}  // namespace d3d9lite
