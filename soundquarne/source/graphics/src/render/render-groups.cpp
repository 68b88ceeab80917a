#include "render/render-groups.h"

#include <atomic>

namespace TL2D {
namespace {

std::atomic<bool> g_colorWrite{false};

}  // namespace

void SetRenderGroupColorWrite(bool supported) { g_colorWrite.store(supported); }
bool GetRenderGroupColorWrite() { return g_colorWrite.load(); }

void RenderGroupsRender() {}

void TermRenderGroups() {}

}  // namespace TL2D
