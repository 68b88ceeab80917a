// The clip properties the engine uses, and the walk over every instance
// of a handle's path.
#ifndef TL2D_CLIP_INSTANCES_H
#define TL2D_CLIP_INSTANCES_H

#include <cstdint>

#include "ixa-movie-clip.h"
#include "ixa-stream.h"

namespace TL2D {

// Kinds of the player's id check.
constexpr int32_t kQueryLayer = 5;
constexpr int32_t kQueryClip = 6;

enum ClipProperty : uint32_t {
  kClipTranslation = 0x1000,
  kClipRotation = 0x1001,
  kClipScale = 0x1003,
  kClipMultiplyColor = 0x1004,
  kClipAddColor = 0x1005,
  kClipBlend = 0x1006,
  kClipVisible = 0x1007,
  kClipPivotPosition = 0x1008,
  kClipLayerColor = 0x100A,
  kClipLayerRotation = 0x100C,
  kClipLayerScale = 0x100D,
  kClipLayerMatrix = 0x100F,
  kClipCurrentFrame = 0x1010,
  kClipFrameCount = 0x1011,
  kClipLabelFrame = 0x1012,
  kClipFrameValue = 0x1013,
  kClipWidth = 0x1015,
  kClipHeight = 0x1016,
  kClipLocalBounds = 0x1017,
  kClipFrameSpan = 0x1018,
  kClipPivot = 0x101B,
  kClipChanged = 0x101E,
  kClipLabelCount = 0x101F,
  kClipLabelByIndex = 0x1020,
  kClipRect = 0x1023,
  kClipContentBounds = 0x1025,
  kClipPath = 0x1029,
  kClipScriptLabelFrame = 0x102A,
  kClipScriptLabelCount = 0x102B,
  kClipScriptLabelByIndex = 0x102C,
  kClipDisplayState = 0x1030,
  kClipFilters = 0x1031,
  kClipOuterBounds = 0x1036,
  kClipLayerId = 0x103B
};

// The player marks clips the engine changed.
inline void MarkClipChanged(ixa_mc_id clip) { ixa_mc_set(clip, kClipChanged, 1); }
inline ixa_mc_id NextInstance(ixa_mc_id clip) { return ixa_mc_query(clip, IXA_MC_NEXT_SAME_NAME); }
inline bool IsClipKnown(ixa_mc_id clip) { return ixa_stream_query(kQueryClip, clip) >= 0; }

// Calls change(instance) for the first instance and every later one with
// the same name, marking each.
template <typename F>
void ForEachInstance(ixa_mc_id first, F change) {
  for (ixa_mc_id id = first; id >= 0; id = NextInstance(id)) {
    change(id);
    MarkClipChanged(id);
  }
}

}  // namespace TL2D

#endif
