// A fixed array of textured, coloured quads in one player layer: chips,
// gauges, pictures drawn outside animations, render-texture results. A
// quad is claimed by an add operation, changed in place by index and,
// unless kept, released after it has been drawn once. The layer reads the
// array in place, so changes need no Update.
#ifndef TL2D_TEXTURE_PRIM_H
#define TL2D_TEXTURE_PRIM_H

#include <cstdint>

#include "d3d9lite/d3d9.h"
#include "ixa-utils.h"
#include "tl2d-primitive.h"

namespace TL2D {

// Quad flags; the bits below 0x04000000 are the caller's and are kept.
enum : uint32_t {
  kQuadInUse = 0x40000000u,
  kQuadTextureById = 0x20000000u,
  kQuadKeep = 0x10000000u,
  kQuadHidden = 0x08000000u,
  kQuadLinear = 0x04000000u
};

// A device vertex, drawn straight from the quad.
struct QuadVertex {
  float x, y, z;
  uint32_t color;  // ARGB
  float u, v;
};
static_assert(sizeof(QuadVertex) == 24, "a quad vertex is 24 bytes");

// Vertices in strip order: top-left, top-right, bottom-left, bottom-right.
struct TextureQuad {
  QuadVertex vertices[4];
  float translation[4][3];
  uint32_t flags;
  union {
    IDirect3DTexture9 *pointer;
    int32_t id;  // an ixa-utils texture id (kQuadTextureById)
  } texture;
  uint64_t handle;  // the id's game texture
};
static_assert(sizeof(TextureQuad) == 168, "a texture quad is 168 bytes");

// Texel coordinates of the four vertices in strip order.
struct QuadTexels {
  int32_t x0, y0, x1, y1, x2, y2, x3, y3;
};
// x, y, z of the four vertices in strip order.
struct QuadPosition {
  float xyz[4][3];
};
struct QuadColors {
  PrimitiveColor colors[4];
};
struct QuadPoint {
  int32_t x, y;
};

// Added to texel coordinates before they are truncated to whole texels;
// starts as 0.2 each and is copied by every primitive made.
void SetDefaultTexelBias(const float bias[4]);
void GetDefaultTexelBias(float bias[4]);

class CTexturePrim : public CPrimitiveBase {
 public:
  CTexturePrim();
  ~CTexturePrim() override;

  void Create(int32_t priority, int32_t count) override;
  void Clear() override;
  void Update() override;
  virtual void SetPosition(int32_t index, const QuadPosition &position);
  // Draws the visible quads in use and releases those not kept.
  virtual void Draw();

  // The first free quad filled, or -1; null arguments take the texture's
  // rectangle, opaque white and its whole texels.
  int32_t AddQuad(IDirect3DTexture9 *texture, uint32_t flags, const QuadPosition *position,
                  const QuadColors *colors, const QuadTexels *texels);
  int32_t AddImage(const char *imageName, const QuadPosition *position);
  int32_t AddImageRecord(const ixau_image_info &image, uint32_t flags, const QuadPosition *position,
                         const QuadColors *colors);
  void SetQuad(int32_t index, IDirect3DTexture9 *texture, uint32_t flags,
               const QuadPosition *position, const QuadColors *colors, const QuadTexels *texels);
  void SetQuadFromImage(int32_t index, const ixau_image_info &image, uint32_t flags,
                        const QuadPosition *position, const QuadColors *colors);
  void SetQuadByImage(int32_t index, const char *imageName, const QuadPosition *position);
  void SetImageUV(int32_t index, const ixau_image_info &image);
  void SetTextureId(int32_t index, int32_t textureId);
  void SetTextureByImage(int32_t index, const char *imageName, ixau_image_info *found);
  void SetTexturePointer(int32_t index, IDirect3DTexture9 *texture);
  void SetColors(int32_t index, const QuadColors &colors);
  void SetUV(int32_t index, const QuadTexels &texels);
  void SetUVFloat(int32_t index, const float uv[4][2]);
  void SetUVRect(int32_t index, int32_t left, int32_t top, int32_t right, int32_t bottom);
  void SetPositionRect(int32_t index, int32_t left, int32_t top, int32_t right, int32_t bottom);
  void SetPositionPoints(int32_t index, const QuadPoint points[4]);
  // The in-use and by-id bits belong to the quad: flag setters keep them.
  void SetFlags(int32_t index, uint32_t flags);
  void SetFlagsInUse(int32_t index, uint32_t flags);
  void AddFlags(int32_t index, uint32_t flags);
  void ClearLinear(int32_t index);
  void SetQuadVisible(int32_t index, bool visible);
  void ReleaseQuad(int32_t index);
  // The number of quads that were in use.
  int32_t ReleaseAllQuads();
  int32_t FirstFreeQuad() const;
  int32_t CountFreeQuads() const;
  int32_t CountUsedQuads() const;
  // The first quad only, remembering the offsets until reset.
  void Translate(const QuadPosition &offsets);
  void TranslateXY(float x, float y, float z);
  void ResetTranslation();
  uint32_t FirstQuadFlags() const;

  int32_t GetQuadCount() const { return count_; }
  const TextureQuad *GetQuad(int32_t index) const;

 protected:
  bool IsQuadIndex(int32_t index) const { return index >= 0 && index < count_; }

  struct Block {
    CTexturePrim *primitive;
    int32_t count;
    TextureQuad *quads;
  };
  static_assert(sizeof(Block) == 24, "a texture primitive's block is 24 bytes");

  Block block_ = {};
  float texelBias_[4];
  int32_t count_ = 0;
  TextureQuad *quads_ = nullptr;
};

// What draw_shape does for a texture primitive: the projection, then Draw.
void DrawWithProjection(CTexturePrim *const *holder);

// The play engine's texture primitive or this one, by the cabinet.
CTexturePrim *CreateTexturePrim();

// With the play engine's primitive: an image by name or record at (x, y)
// in its own size and one colour; the quad index or -1.
int32_t AddGlobalImage(const char *imageName, float x, float y, const PrimitiveColor &color);
int32_t AddGlobalImageRecord(const ixau_image_info &image, float x, float y,
                             const PrimitiveColor &color);

}  // namespace TL2D

namespace KMD {

// Origin added to every x and y set; starts as (0.5, 0.5).
void SetDefaultTextureOrigin(float x, float y);
void GetDefaultTextureOrigin(float *x, float *y);

// Positions offset by a fixed origin.
class CTexturePrimNew : public TL2D::CTexturePrim {
 public:
  CTexturePrimNew();
  void SetPosition(int32_t index, const TL2D::QuadPosition &position) override;

 private:
  float originX_, originY_;
};

}  // namespace KMD

#endif
