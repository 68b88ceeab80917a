// Thin functions on a raw movie-clip id: each is one call of the player
// and returns its status. Unlike the handle operations they touch one clip
// only and do not mark it changed.
#ifndef TL2D_CLIP_RAW_H
#define TL2D_CLIP_RAW_H

#include <cstdint>

#include "ixa-movie-clip.h"
#include "tl2d-movie-clip.h"

namespace TL2D {

// ---- goto ----
int32_t PlayById(ixa_mc_id clip);
int32_t StopById(ixa_mc_id clip);
int32_t GotoFrameAndPlayById(ixa_mc_id clip, int32_t frame);
int32_t GotoLabelAndPlayById(ixa_mc_id clip, const char *label);
int32_t GotoFrameAndStopById(ixa_mc_id clip, int32_t frame);
int32_t GotoLabelAndStopById(ixa_mc_id clip, const char *label);
int32_t NextFrameById(ixa_mc_id clip);
int32_t PrevFrameById(ixa_mc_id clip);
int32_t DeepGotoFrameAndPlayById(ixa_mc_id clip, int32_t frame);
int32_t DeepGotoLabelAndPlayById(ixa_mc_id clip, const char *label);
int32_t DeepGotoFrameAndStopById(ixa_mc_id clip, int32_t frame);
int32_t DeepGotoLabelAndStopById(ixa_mc_id clip, const char *label);
int32_t DeepPlayById(ixa_mc_id clip);
int32_t DeepStopById(ixa_mc_id clip);
int32_t DeepNextFrameById(ixa_mc_id clip);
int32_t DeepPrevFrameById(ixa_mc_id clip);

// ---- navigation ----
ixa_mc_id NextInstanceId(ixa_mc_id clip);
ixa_mc_id FirstChildId(ixa_mc_id clip);
ixa_mc_id NextSiblingId(ixa_mc_id clip);
bool IsClipIdAlive(ixa_mc_id clip);
// Lists the root clip's tree into the caller's 1024-byte buffer.
int32_t ListClipTreeOfLayer(int32_t layerId, void *buffer);

// ---- set ----
int32_t SetTranslationById(ixa_mc_id clip, const float *xy);
int32_t SetTranslationById(ixa_mc_id clip, float x, float y);
int32_t SetPivotPositionById(ixa_mc_id clip, const float *xy);
int32_t SetPivotPositionById(ixa_mc_id clip, float x, float y);
int32_t SetPivotById(ixa_mc_id clip, const float *xy);
int32_t SetPivotById(ixa_mc_id clip, float x, float y);
int32_t SetScaleById(ixa_mc_id clip, const float *xy);
int32_t SetScaleById(ixa_mc_id clip, float x, float y);
int32_t SetRotationById(ixa_mc_id clip, float radians);
// Colours in record order: red, green, blue, alpha.
int32_t SetMultiplyColorById(ixa_mc_id clip, const float *rgba);
int32_t SetMultiplyColorById(ixa_mc_id clip, float red, float green, float blue, float alpha);
int32_t SetAddColorById(ixa_mc_id clip, const float *rgba);
int32_t SetAddColorById(ixa_mc_id clip, float red, float green, float blue, float alpha);
// The player's blend code as given.
int32_t SetBlendCodeById(ixa_mc_id clip, int32_t code);
int32_t SetVisibleById(ixa_mc_id clip, bool visible);
int32_t MarkChangedById(ixa_mc_id clip);
// Null removes the rectangle.
int32_t SetRectById(ixa_mc_id clip, const int32_t *xywh);
int32_t SetRectById(ixa_mc_id clip, int32_t x, int32_t y, int32_t width, int32_t height);

// ---- get: raw forms write the player's value through out ----
int32_t GetClipValueById(ixa_mc_id clip, uint32_t property, void *out);
// Two-float forms: outputs may be null; nothing is written on failure.
int32_t GetTranslationById(ixa_mc_id clip, float *x, float *y);
int32_t GetPivotPositionById(ixa_mc_id clip, float *x, float *y);
int32_t GetPivotById(ixa_mc_id clip, float *x, float *y);
int32_t GetScaleById(ixa_mc_id clip, float *x, float *y);
int32_t GetColorById(ixa_mc_id clip, float *red, float *green, float *blue, float *alpha);
int32_t GetLabelFrameById(ixa_mc_id clip, const char *label, int32_t *frame);
int32_t GetLabelById(ixa_mc_id clip, int32_t index, const char **name, int32_t *frame);
int32_t GetScriptLabelFrameById(ixa_mc_id clip, const char *label, int32_t *frame);
int32_t GetScriptLabelById(ixa_mc_id clip, int32_t index, const char **name, int32_t *frame);
// Into a buffer of 256 bytes.
int32_t GetPathById(ixa_mc_id clip, char *path);

// ---- bitmaps ----
int32_t SetBitmapInfoById(ixa_mc_id clip, const BitmapInfo *info);
// The image of a utility-library package id.
int32_t SetBitmapFromPackageById(ixa_mc_id clip, int32_t packageId, const char *imageName);

}  // namespace TL2D

#endif
