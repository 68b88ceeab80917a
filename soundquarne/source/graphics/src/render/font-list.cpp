#include "render/font-list.h"

namespace TL2D {
namespace {

int32_t g_fontListCursor = -1;

}  // namespace

void DrawFontList(int32_t) {}
void SetFontListCursor(int32_t priority) { g_fontListCursor = priority; }
int32_t GetFontListCursor() { return g_fontListCursor; }

}  // namespace TL2D
