// Capturing, one frame at a time, everything the player draws between two
// fixed priorities into a 720 x 772 texture, so that a scene can show that
// part of the screen again elsewhere. Two self-drawing primitives sit in
// the priority order like layers: the begin primitive at priority 99
// switches drawing into the texture, the end primitive at 89 switches it
// back. `Activate` arms exactly one capture; the end primitive disarms.
// Main thread only.
#ifndef TL2D_RENDER_INTERCEPT_H
#define TL2D_RENDER_INTERCEPT_H

#include <cstdint>

#include "tl2d-primitive.h"
#include "tl2d-render-target.h"
#include "tl2d-texture-prim.h"

namespace TL2D {

constexpr int32_t kInterceptBeginPriority = 99;
constexpr int32_t kInterceptEndPriority = 89;
constexpr uint32_t kInterceptWidth = 720;
constexpr uint32_t kInterceptHeight = 772;
// Clear flag bit: clear the texture when a capture begins.
constexpr int32_t kInterceptClearOnBegin = 0x1;

class CRenderIntercept;

class CRTPBegin : public CRenderPrim {
 public:
  explicit CRTPBegin(CRenderIntercept *intercept) : intercept_(intercept) {}
  ~CRTPBegin() override = default;
  void Draw(const ShapeDrawCall &call) override;

 private:
  CRenderIntercept *intercept_;
};

class CRTPEnd : public CRenderPrim {
 public:
  explicit CRTPEnd(CRenderIntercept *intercept) : intercept_(intercept) {}
  ~CRTPEnd() override = default;
  void Draw(const ShapeDrawCall &call) override;

 private:
  CRenderIntercept *intercept_;
};

class CRenderIntercept : public RenderTarget {
 public:
  CRenderIntercept();
  CRenderIntercept(const CRenderIntercept &) = delete;
  CRenderIntercept &operator=(const CRenderIntercept &) = delete;
  virtual ~CRenderIntercept();

  // Makes the two switching primitives, the one-quad display primitive
  // (priority 0) and the texture; false, without primitives, when any
  // fails.
  bool Setup();
  void Activate() { active = true; }

  // The owner sets these directly.
  int32_t clearFlags = 0;
  bool active = false;
  CTexturePrim *display = nullptr;  // owned; gets the texture and a priority
  CRTPBegin *begin = nullptr;
  CRTPEnd *end = nullptr;
  D3DCOLOR clearColor = 0xFF000000u;

 private:
  void DeletePrimitives();
};

int32_t GetLiveRenderInterceptCount();

}  // namespace TL2D

#endif
