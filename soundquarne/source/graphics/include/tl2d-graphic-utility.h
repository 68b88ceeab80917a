// Scene-side helpers over layers and movie clips: create a layer from a
// loaded graphics package (by slot, id or definition), rebuild or restart
// it, and do the common clip chores in one call. Clip paths are resolved
// below the layer's root clip; a path that does not resolve does nothing
// (or answers false or 0). Main thread only.
#ifndef TL2D_GRAPHIC_UTILITY_H
#define TL2D_GRAPHIC_UTILITY_H

#include <cstdint>

#include "tl2d-layer.h"
#include "tl2d-movie-clip.h"
#include "tl2d-package.h"
#include "tl2d-texture.h"

namespace GraphicUtility {

// Creation flags.
enum LayerCreationFlags : uint32_t {
  kLayerModeFlag = 1,     // passed to the layer as its mode
  kLayerStoppedFlag = 2,  // created stopped
  kLayerCentredFlag = 4   // origin at the layer's centre
};

// One layer of a screen, as scenes keep them in constant tables.
struct LayerDefinition {
  int32_t packageId;  // -1: no layer
  const char *movieName;
  int32_t priority;
  uint32_t flags;
  bool visible;
};

// ---- creation ----
bool CreateLayerFromPackage(TL2D::CLayer **out, TL2D::PackageSlot *slot, const char *movieName,
                            int32_t priority, uint32_t flags, bool visible);
bool CreateLayerByPackageId(TL2D::CLayer **out, int32_t packageId, const char *movieName,
                            int32_t priority, uint32_t flags, bool visible);
bool CreateLayerFromDef(TL2D::CLayer **out, const LayerDefinition *definition);
// Replaces the layer by one of another movie with the old placement, time
// scale and priority; a null slot means the old layer's package.
bool RebuildLayer(TL2D::CLayer **layer, const char *movieName, TL2D::PackageSlot *slot);
bool RebuildLayerByPackageId(TL2D::CLayer **layer, const char *movieName, int32_t packageId);
void RestartLayer(TL2D::CLayer *layer);
// 200 minus the player's priority of the layer; 0 for null.
int32_t GetLayerCreationPriority(const TL2D::CLayerBase *layer);

// ---- clips of a layer ----
// A clip's bitmap over a texture region: its texture, drawn size and
// texture coordinates.
TL2D::BitmapInfo MakeRegionBitmapInfo(const TL2D::TextureRegion &region, const char *name);
void SetMovieClipVisible(TL2D::CLayerBase *layer, const char *path, bool visible);
bool SetMovieClipTexture(TL2D::CLayerBase *layer, const char *path, const char *textureName);
bool SetMovieClipTextureChecked(TL2D::CLayerBase *layer, const char *path, const char *textureName);
void SetMovieClipTextureOrHide(TL2D::CLayerBase *layer, const char *path, const char *textureName);
bool AttachMovieToClip(TL2D::CLayerBase *layer, const char *path, const char *movieName);
bool AttachPackageMovieToClip(TL2D::CLayerBase *layer, const char *path, int32_t packageId,
                              const char *movieName);
bool AttachPackageMovieToClipChecked(TL2D::CLayerBase *layer, const char *path, int32_t packageId,
                                     const char *movieName);
void SetMovieClipFrameLabel(TL2D::CLayerBase *layer, const char *path, const char *label, bool deep);
void HideMovieClips(TL2D::CLayerBase *layer, const char *const *paths, int32_t count);

// ---- label queries (a missing label counts as frame 0) ----
bool IsLayerPastLabel(const TL2D::CLayerBase *layer, const char *label, int32_t offset);
bool IsLayerAtLabel(const TL2D::CLayerBase *layer, const char *label, int32_t offset);
bool IsLayerBetweenLabels(const TL2D::CLayerBase *layer, const char *first, const char *second);
bool IsClipPastLabel(const TL2D::CMovieClip *clip, const char *label, int32_t offset);
// The clip stands inside the label: from its frame up to the next label's.
bool IsClipInLabel(const TL2D::CMovieClip *clip, const char *label);
// Frames from "end_decide" to the next label (or the end); 0 without it.
int32_t GetEndDecideLength(const TL2D::CLayerBase *layer);

// ---- children of a clip ----
void SetChildClipVisible(const TL2D::CMovieClip *clip, const char *childPath, bool visible);
bool SetChildClipTexture(const TL2D::CMovieClip *clip, const char *childPath, const char *textureName);
void AttachPackageMovieToChildClip(const TL2D::CMovieClip *clip, const char *childPath,
                                   int32_t packageId, const char *movieName);
void AttachMovieToPanel(const TL2D::CMovieClip *clip, const char *movieName);
void HideChildClips(const TL2D::CMovieClip *clip, const char *const paths[2]);

}  // namespace GraphicUtility

#endif
