// The intercept and its two switching primitives. The switch is a render
// target begin and end, so the target, viewport and scissor that were
// bound before the band come back after it.
#include <atomic>

#include "render/directx.h"
#include "tl2d-render-intercept.h"

namespace TL2D {
namespace {

std::atomic<int32_t> g_liveIntercepts{0};

}  // namespace

void CRTPBegin::Draw(const ShapeDrawCall &) {
  if (!intercept_->active) return;
  RenderTargetBegin(intercept_);
  IDirect3DDevice9 *device = GetDirectX()->device;
  if ((intercept_->clearFlags & kInterceptClearOnBegin) != 0 && device != nullptr)
    device->Clear(0, nullptr, D3DCLEAR_TARGET, intercept_->clearColor, 1.0f, 0);
}

void CRTPEnd::Draw(const ShapeDrawCall &) {
  if (!intercept_->active) return;
  RenderTargetEnd(intercept_);
  intercept_->active = false;
}

CRenderIntercept::CRenderIntercept() { g_liveIntercepts++; }

CRenderIntercept::~CRenderIntercept() {
  DeletePrimitives();
  RenderTargetRelease(this);
  g_liveIntercepts--;
}

void CRenderIntercept::DeletePrimitives() {
  delete display;
  delete begin;
  delete end;
  display = nullptr;
  begin = nullptr;
  end = nullptr;
}

bool CRenderIntercept::Setup() {
  DeletePrimitives();
  begin = new CRTPBegin(this);
  if (begin != nullptr) begin->Create(kInterceptBeginPriority);
  end = new CRTPEnd(this);
  if (end != nullptr) end->Create(kInterceptEndPriority);
  display = new CTexturePrim;
  if (display != nullptr) display->Create(0, 1);
  clearFlags = kInterceptClearOnBegin;
  bool made = begin != nullptr && begin->IsValid() && end != nullptr && end->IsValid() &&
              display != nullptr && display->IsValid() &&
              RenderTargetCreate(this, kInterceptWidth, kInterceptHeight,
                                 static_cast<int32_t>(D3DFMT_A8R8G8B8), 0);
  if (!made) DeletePrimitives();
  return made;
}

int32_t GetLiveRenderInterceptCount() { return g_liveIntercepts.load(); }

}  // namespace TL2D
