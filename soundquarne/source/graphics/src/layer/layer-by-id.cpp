// Thin forwards for code that holds only a player layer id.
#include "clip/clip-instances.h"
#include "ixa-layer.h"
#include "ixa-system.h"
#include "layer/layer-flags.h"
#include "tl2d-layer.h"

namespace TL2D {
namespace {

void SetLayerFlag(int32_t layerId, uint32_t flag, bool on) { ixa_layer_set_flags(layerId, flag, FlagIf(on, flag)); }

}  // namespace

void DrawLayerById(int32_t layerId) { ixa_system_draw(5, layerId); }
bool IsLayerIdValid(int32_t layerId) { return ixa_stream_query(kQueryLayer, layerId) >= 0; }
void FreeLayerById(int32_t layerId) { ixa_layer_control(5, layerId, 0); }

void SetLayerPositionById(int32_t layerId, float x, float y) {
  const float position[2] = {x, y};
  ixa_layer_set_position(layerId, position);
}

void SetLayerVisibleById(int32_t layerId, bool visible) { SetLayerFlag(layerId, kLayerVisible, visible); }
void SetLayerFlag10(int32_t layerId, bool on) { SetLayerFlag(layerId, kLayerManualDraw, on); }
void SetLayerFlag200(int32_t layerId, bool on) { SetLayerFlag(layerId, kLayerFlag200, on); }
void SetLayerFlag2000ById(int32_t layerId, bool on) { SetLayerFlag(layerId, kLayerFlag2000, on); }
void SetLayerBit11ById(int32_t layerId, bool on) { SetLayerFlag(layerId, kLayerBit11, on); }
void SetLayerModeB4000ById(int32_t layerId) { ixa_layer_set_flags(layerId, kLayerModeBMask, kLayerModeB4000); }
void SetLayerModeB8000ById(int32_t layerId) { ixa_layer_set_flags(layerId, kLayerModeBMask, kLayerModeB8000); }
void ClearLayerModeBById(int32_t layerId) { ixa_layer_set_flags(layerId, kLayerModeBMask, 0); }
void SetLayerModeA100ById(int32_t layerId) { ixa_layer_set_flags(layerId, kLayerModeAMask, kLayerModeA100); }
void SetLayerModeA1000ById(int32_t layerId) { ixa_layer_set_flags(layerId, kLayerModeAMask, kLayerModeA1000); }
void ClearLayerModeAById(int32_t layerId) { ixa_layer_set_flags(layerId, kLayerModeAMask, 0); }

int32_t CreateLayerFromStream(int32_t stream, const char *name) { return ixa_layer_create(stream, name, 0, nullptr); }

}  // namespace TL2D
