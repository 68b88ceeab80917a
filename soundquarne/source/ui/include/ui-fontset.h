// Font sets: up to sixteen installed faces whose glyphs are rendered once
// into chips of one texture and drawn as textured quads with a three-band
// vertical gradient. A text in the markup language is queued with a
// priority 0..200 and drawn among the 2D engine's layers of that priority
// when the engine draws the set's render group (0, the screen, every
// frame); the queue is then emptied. Chips are never evicted: they stay
// until the set's faces change or its chips are cleared. Main thread only.
#ifndef UI_FONTSET_H
#define UI_FONTSET_H

#include <cstdint>

#include "d3d9lite/d3d9.h"

class FontSet;

// Null until CreateFontSet; going out of use releases the set.
struct FontSetHandle {
  FontSet *set = nullptr;

  FontSetHandle() = default;
  FontSetHandle(const FontSetHandle &) = delete;
  FontSetHandle &operator=(const FontSetHandle &) = delete;
  ~FontSetHandle();
};

constexpr int32_t kFontSetFaceCount = 16;
constexpr int32_t kFontSetMaxPriority = 200;
constexpr int32_t kFontSetMaxTexts = 1024;

// Anchors of DrawFontSetText: 2 right or bottom, 3 the middle, any other
// value left or top.
enum { kAnchorStart = 1, kAnchorEnd = 2, kAnchorMiddle = 3 };

// Releases what the handle held, then makes a set of `capacity` glyph
// commands and chips with a width x height chip texture on the 2D
// engine's device.
void CreateFontSet(FontSetHandle *handle, int32_t capacity, int32_t width, int32_t height);
void ReleaseFontSet(FontSetHandle *handle);

// Face 0..15 (others ignored): name (at most 31 characters kept) and the
// Windows character set of its texts; drops every chip of the set.
void SetFontFace(FontSetHandle *handle, int32_t face, const char *name, uint32_t charset);
void SetFontSetRenderGroup(FontSetHandle *handle, int32_t group);
void ClearFontSetChips(FontSetHandle *handle);

// Queues a text: the anchor point of its laid-out box lands on (x, y)
// after scaling and rotation (radians). clip is x, y, width, height or
// null; colours are r, g, b, a. Nothing for a priority above 200; a text
// beyond the frame's 1024 is not drawn.
void DrawFontSetText(FontSetHandle *handle, float x, float y, int32_t priority, const char *text,
                     const int32_t *clip, float scaleX, float scaleY, const float multiply[4],
                     const float add[4], float rotation, int32_t horizontalAnchor,
                     int32_t verticalAnchor);
// The laid-out box (left, top, right, bottom); the command count (0).
int32_t MeasureFontSetText(FontSetHandle *handle, const char *text, RECT *box);
// Lays the text out without queuing it and makes every chip it lacks;
// the command count. missing (when given) is true when chips were made.
int32_t ParseFontSetText(FontSetHandle *handle, const char *text, RECT *box, bool *missing);

// Fill of the chip table and of the chip texture in 1/10000; 0 without a set.
int64_t GetFontSetChipUsage(FontSetHandle *handle);
int32_t GetFontSetTextureUsage(FontSetHandle *handle);
// The chip texture itself, no reference taken; null without a set.
IDirect3DTexture9 *GetFontSetChipTexture(FontSetHandle *handle);

// An 8-bit coverage image (width x height, rows `pitch` apart) becomes the
// glyph of the code at that face and size, with any thickness.
void RegisterFontSetExChip(FontSetHandle *handle, int32_t face, int32_t size, uint32_t code,
                           int32_t width, int32_t height, int32_t pitch, const uint8_t *image);
// The 2D engine's built-in symbol images as image glyphs of a face.
void RegisterExChipTable(FontSetHandle *handle, int32_t face);

// One switch for all sets (off at start): blend alpha by source alpha
// while drawing, for a render group whose target keeps its alpha.
void SetFontSeparateAlpha(bool on);

#endif
