// Inline image tags: "[img:NAME params]" or "[img:PACKAGE:NAME params]"
// inside a markup text place a bitmap beside the text. The markup parser
// skips these tags; the calls here pick them out into items, draw the
// items as per-frame sprites and strip the tags from a text.
//
// Texts come from service notices as well as the game's data, so the
// package part is outside input that chooses which file loads: only a
// relative path of at most 255 bytes without "..", a backslash or a leading
// "/" is taken; any other gives no item (logged once per text). Loads go
// through the 2D engine's confined package loader. Main thread only.
#ifndef UI_IMAGE_TAGS_H
#define UI_IMAGE_TAGS_H

#include <cstdint>
#include <vector>

namespace TL2D {
class CLayerBase;
class CMovieClip;
}  // namespace TL2D

constexpr int32_t kImageTagNameBytes = 256;
constexpr int32_t kImageTagDefaultPriority = 30;
constexpr int32_t kStripBufferBytes = 1024;

// Anchor kinds of an item.
enum { kImageAnchorStart = 1, kImageAnchorEnd = 2, kImageAnchorCentre = 3, kImageAnchorPoint = 4 };

constexpr int32_t kImageFilterLinear = static_cast<int32_t>(0x80000001u);
constexpr int32_t kImageFilterPoint = static_cast<int32_t>(0x80000000u);

struct InlineImageItem {
  char package[kImageTagNameBytes];
  char imageName[kImageTagNameBytes];
  int32_t priority;
  int32_t x, y;
  // A pixel size; 0, 0 when the scale decides.
  int32_t width, height;
  float scaleX, scaleY;
  int32_t horizontalAnchor, verticalAnchor;
  int32_t anchorPointX, anchorPointY;
  float rotationDegrees;
  float color[4];
  float addColor[4];
  int32_t spriteOption;
  int32_t filter;
  bool maskOn;
  int32_t mask[4];
};

// The start values of a new tag.
void InitImageItem(InlineImageItem *item);

class InlineImageList {
 public:
  std::vector<InlineImageItem> items;

  void SetPriority(int32_t priority);
  void SetMask(const int32_t rect[4]);
  void DrawAt(int32_t dx, int32_t dy) const;
};

// True for a package name that may be loaded (see above).
bool IsSafeImagePackageName(const char *name);

// Empties the list and appends one item per well-formed tag, in text
// order. Nothing for a null list or text.
void ParseMarkupParams(InlineImageList *list, const char *text);

// A copy of the text without its image tags, in a static buffer that the
// next call overwrites; cut at 1023 bytes, never inside a double-byte
// character. An "[img:" without its "]" ends the copy there.
const char *StripImageTags(const char *text);

void DrawImageItem(const InlineImageItem &item);
void DrawImageItemAt(const InlineImageItem &item, int32_t dx, int32_t dy);
void DrawImageTags(const char *text);
// Items placed relative to the clip's position, origin, scale and alpha;
// nothing without a clip.
void DrawImageItemAtClip(const InlineImageItem &item, const TL2D::CMovieClip *clip, int32_t dx,
                         int32_t dy);
void DrawImageTagsAtClip(const char *text, const TL2D::CMovieClip *clip, int32_t dx, int32_t dy);
void DrawImageTagsAtLayerClip(const char *text, TL2D::CLayerBase *layer, const char *clipPath,
                              int32_t dx, int32_t dy);

// Requests the packages a text's tags name, before they are drawn.
void PreloadImageTags(const char *text);
void PreloadImagePackage(const char *package);

#endif
