// One player call each, on a raw clip id.
#include "clip/clip-bitmap.h"
#include "clip/clip-instances.h"
#include "tl2d-clip-raw.h"

namespace TL2D {
namespace {

// The size told to the player for the caller's buffer, which must therefore hold at least this
// many bytes.
constexpr int32_t kListTreeBytes = 1024;

// Reads into a local pair, so the outputs change only on success, and either may be null. The
// player's status is returned, negative on failure.
int32_t GetPair(ixa_mc_id clip, uint32_t property, float *x, float *y) {
  float pair[2];
  int32_t result = ixa_mc_get(clip, property, pair);
  if (result < 0) return result;
  if (x != nullptr) *x = pair[0];
  if (y != nullptr) *y = pair[1];
  return result;
}

int32_t SetPair(ixa_mc_id clip, uint32_t property, float x, float y) {
  const float pair[2] = {x, y};
  return ixa_mc_set(clip, property, pair);
}

// Passes the four values on in the order given; the colour setters below rely on this for red,
// green, blue, alpha.
int32_t SetFour(ixa_mc_id clip, uint32_t property, float a, float b, float c, float d) {
  const float four[4] = {a, b, c, d};
  return ixa_mc_set(clip, property, four);
}

}  // namespace

// These calls return the player's status and neither check the id nor log, unlike the CMovieClip
// methods; the caller has to look at the result.
int32_t PlayById(ixa_mc_id clip) { return ixa_mc_goto(clip, IXA_MC_PLAY); }
int32_t StopById(ixa_mc_id clip) { return ixa_mc_goto(clip, IXA_MC_STOP); }
int32_t GotoFrameAndPlayById(ixa_mc_id clip, int32_t frame) { return ixa_mc_goto(clip, IXA_MC_GOTO_PLAY, frame); }
int32_t GotoLabelAndPlayById(ixa_mc_id clip, const char *label) {
  return ixa_mc_goto(clip, IXA_MC_GOTO_PLAY_LABEL, label);
}
int32_t GotoFrameAndStopById(ixa_mc_id clip, int32_t frame) { return ixa_mc_goto(clip, IXA_MC_GOTO_STOP, frame); }
int32_t GotoLabelAndStopById(ixa_mc_id clip, const char *label) {
  return ixa_mc_goto(clip, IXA_MC_GOTO_STOP_LABEL, label);
}
int32_t NextFrameById(ixa_mc_id clip) { return ixa_mc_goto(clip, IXA_MC_NEXT_FRAME); }
int32_t PrevFrameById(ixa_mc_id clip) { return ixa_mc_goto(clip, IXA_MC_PREV_FRAME); }
// The deep commands are separate player commands, so one call is enough and no walk over the
// children is made here.
int32_t DeepGotoFrameAndPlayById(ixa_mc_id clip, int32_t frame) {
  return ixa_mc_goto(clip, IXA_MC_DEEP_GOTO_PLAY, frame);
}
int32_t DeepGotoLabelAndPlayById(ixa_mc_id clip, const char *label) {
  return ixa_mc_goto(clip, IXA_MC_DEEP_GOTO_PLAY_LABEL, label);
}
int32_t DeepGotoFrameAndStopById(ixa_mc_id clip, int32_t frame) {
  return ixa_mc_goto(clip, IXA_MC_DEEP_GOTO_STOP, frame);
}
int32_t DeepGotoLabelAndStopById(ixa_mc_id clip, const char *label) {
  return ixa_mc_goto(clip, IXA_MC_DEEP_GOTO_STOP_LABEL, label);
}
int32_t DeepPlayById(ixa_mc_id clip) { return ixa_mc_goto(clip, IXA_MC_DEEP_PLAY); }
int32_t DeepStopById(ixa_mc_id clip) { return ixa_mc_goto(clip, IXA_MC_DEEP_STOP); }
int32_t DeepNextFrameById(ixa_mc_id clip) { return ixa_mc_goto(clip, IXA_MC_DEEP_NEXT_FRAME); }
int32_t DeepPrevFrameById(ixa_mc_id clip) { return ixa_mc_goto(clip, IXA_MC_DEEP_PREV_FRAME); }

// Gives the next clip of the same name, or a negative id after the last one, which is how
// ForEachInstance ends its loop.
ixa_mc_id NextInstanceId(ixa_mc_id clip) { return NextInstance(clip); }
// Together with NextSiblingId this walks the direct children: start here, then follow siblings
// until the id is negative.
ixa_mc_id FirstChildId(ixa_mc_id clip) { return ixa_mc_query(clip, IXA_MC_FIRST_CHILD); }
ixa_mc_id NextSiblingId(ixa_mc_id clip) { return ixa_mc_query(clip, IXA_MC_NEXT_SIBLING); }
bool IsClipIdAlive(ixa_mc_id clip) { return IsClipKnown(clip); }

int32_t ListClipTreeOfLayer(int32_t layerId, void *buffer) {
  void *list = nullptr;
  // Starts at the layer's root path "/". The list pointer the player sets is dropped, so the
  // caller has only the status and what is in the buffer.
  return ixa_mc_list(ixa_mc_get_id(layerId, "/"), buffer, kListTreeBytes, 1, &list);
}

// The setters from here on change just the one clip and do not mark it. To match a CMovieClip
// setter, the caller walks the instances with NextInstanceId and calls MarkChangedById on each.
// The pointer versions need two floats for a pair and four for a colour.
int32_t SetTranslationById(ixa_mc_id clip, const float *xy) { return ixa_mc_set(clip, kClipTranslation, xy); }
int32_t SetTranslationById(ixa_mc_id clip, float x, float y) { return SetPair(clip, kClipTranslation, x, y); }
int32_t SetPivotPositionById(ixa_mc_id clip, const float *xy) { return ixa_mc_set(clip, kClipPivotPosition, xy); }
int32_t SetPivotPositionById(ixa_mc_id clip, float x, float y) { return SetPair(clip, kClipPivotPosition, x, y); }
int32_t SetPivotById(ixa_mc_id clip, const float *xy) { return ixa_mc_set(clip, kClipPivot, xy); }
int32_t SetPivotById(ixa_mc_id clip, float x, float y) { return SetPair(clip, kClipPivot, x, y); }
int32_t SetScaleById(ixa_mc_id clip, const float *xy) { return ixa_mc_set(clip, kClipScale, xy); }
int32_t SetScaleById(ixa_mc_id clip, float x, float y) { return SetPair(clip, kClipScale, x, y); }
int32_t SetRotationById(ixa_mc_id clip, float radians) {
  return ixa_mc_set(clip, kClipRotation, static_cast<double>(radians));
}
int32_t SetMultiplyColorById(ixa_mc_id clip, const float *rgba) { return ixa_mc_set(clip, kClipMultiplyColor, rgba); }
// Alpha is last here but first in CMovieClip::SetColor, so arguments cannot be moved from one call
// to the other unchanged.
int32_t SetMultiplyColorById(ixa_mc_id clip, float red, float green, float blue, float alpha) {
  return SetFour(clip, kClipMultiplyColor, red, green, blue, alpha);
}
int32_t SetAddColorById(ixa_mc_id clip, const float *rgba) { return ixa_mc_set(clip, kClipAddColor, rgba); }
int32_t SetAddColorById(ixa_mc_id clip, float red, float green, float blue, float alpha) {
  return SetFour(clip, kClipAddColor, red, green, blue, alpha);
}
// Takes the player's own code, not a kBlendMode value; ToPlayerBlend converts, for example
// kBlendModeAdd to 8.
int32_t SetBlendCodeById(ixa_mc_id clip, int32_t code) { return ixa_mc_set(clip, kClipBlend, code); }
int32_t SetVisibleById(ixa_mc_id clip, bool visible) { return ixa_mc_set(clip, kClipVisible, visible ? 1 : 0); }
int32_t MarkChangedById(ixa_mc_id clip) { return ixa_mc_set(clip, kClipChanged, 1); }
// The pointer goes on unchanged, so a null one makes the same player call as
// CMovieClip::ClearRect.
int32_t SetRectById(ixa_mc_id clip, const int32_t *xywh) { return ixa_mc_set(clip, kClipRect, xywh); }
int32_t SetRectById(ixa_mc_id clip, int32_t x, int32_t y, int32_t width, int32_t height) {
  const int32_t rect[4] = {x, y, width, height};
  return ixa_mc_set(clip, kClipRect, rect);
}

// out is untyped, so the caller must match it to the property: an int32_t for kClipCurrentFrame,
// two floats for kClipPivot. Properties that need further arguments, such as the label ones, have
// their own functions below.
int32_t GetClipValueById(ixa_mc_id clip, uint32_t property, void *out) { return ixa_mc_get(clip, property, out); }
int32_t GetTranslationById(ixa_mc_id clip, float *x, float *y) { return GetPair(clip, kClipTranslation, x, y); }
int32_t GetPivotPositionById(ixa_mc_id clip, float *x, float *y) { return GetPair(clip, kClipPivotPosition, x, y); }
int32_t GetPivotById(ixa_mc_id clip, float *x, float *y) { return GetPair(clip, kClipPivot, x, y); }
// Reads kClipLayerScale, while SetScaleById writes kClipScale, so do not count on getting back the
// value just set.
int32_t GetScaleById(ixa_mc_id clip, float *x, float *y) { return GetPair(clip, kClipLayerScale, x, y); }

int32_t GetColorById(ixa_mc_id clip, float *red, float *green, float *blue, float *alpha) {
  float rgba[4];
  // This is kClipLayerColor, not the kClipMultiplyColor or kClipAddColor that the setters write.
  // The outputs are filled only on success, and any of them may be null.
  int32_t result = ixa_mc_get(clip, kClipLayerColor, rgba);
  if (result < 0) return result;
  if (red != nullptr) *red = rgba[0];
  if (green != nullptr) *green = rgba[1];
  if (blue != nullptr) *blue = rgba[2];
  if (alpha != nullptr) *alpha = rgba[3];
  return result;
}

// Returns the status instead of a fallback, so a failed lookup can be told from a label at frame
// 0, which CMovieClip::GetLabelFrame cannot do.
int32_t GetLabelFrameById(ixa_mc_id clip, const char *label, int32_t *frame) {
  return ixa_mc_get(clip, kClipLabelFrame, label, frame);
}
// Both outputs go straight to the player; the null checks for unwanted outputs exist only in
// ReadLabel, behind CMovieClip::GetLabelInfo.
int32_t GetLabelById(ixa_mc_id clip, int32_t index, const char **name, int32_t *frame) {
  return ixa_mc_get(clip, kClipLabelByIndex, static_cast<uint32_t>(index), name, frame);
}
int32_t GetScriptLabelFrameById(ixa_mc_id clip, const char *label, int32_t *frame) {
  return ixa_mc_get(clip, kClipScriptLabelFrame, label, frame);
}
int32_t GetScriptLabelById(ixa_mc_id clip, int32_t index, const char **name, int32_t *frame) {
  return ixa_mc_get(clip, kClipScriptLabelByIndex, static_cast<uint32_t>(index), name, frame);
}
// path must have room for kClipNameBytes bytes, since that is the size the player is told.
int32_t GetPathById(ixa_mc_id clip, char *path) {
  return ixa_mc_get(clip, kClipPath, path, static_cast<uint32_t>(kClipNameBytes));
}

int32_t SetBitmapInfoById(ixa_mc_id clip, const BitmapInfo *info) {
  return SetBitmapInfoOnClip(clip, info);
}
// The package is named outright by its id; there is no handle here whose own packages could be
// searched.
int32_t SetBitmapFromPackageById(ixa_mc_id clip, int32_t packageId, const char *imageName) {
  return SetPackageImageOnClip(clip, packageId, imageName);
}

}  // namespace TL2D
