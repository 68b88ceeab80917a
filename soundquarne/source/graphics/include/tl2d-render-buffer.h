// Animation layers turned into sprite images at run time. The buffer is a
// band target of exactly one priority: every buffered layer is a layer of
// a graphics package created at that priority, placed in a cell of its
// own and clipped to it, so each frame the player draws it into the
// buffer's texture instead of the screen. Cells are packed in columns, top
// to bottom, left to right; a cell that does not fit is refused and the
// packing cursor stays where it was, and cells come back only with
// Release. The layers keep running their timelines, so the images are
// animated; SetFrames spreads them over the frames of their animation.
//
// The quad list draws cells as textured quads in 2D or 3D after the
// game priority it is set to, the quads of larger sort keys first (behind
// the smaller ones); its quads are added anew every frame. Main thread
// only.
#ifndef TL2D_RENDER_BUFFER_H
#define TL2D_RENDER_BUFFER_H

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "d3d9lite/d3d9.h"
#include "d3d9lite/d3dx9.h"
#include "tl2d-band-target.h"
#include "tl2d-layer.h"

namespace TL2D {

class CIxaRenderBuffer;

// The package of the buffer's short forms.
constexpr int32_t kRenderBufferDefaultPackage = 12;

struct CBufferedLayer {
  CIxaRenderBuffer *buffer;
  CLayer *layer;
  float phase;
  // The cell's content in texture coordinates: tu0, tv0, tdu, tdv.
  float cell[4];
  // The quad drawn for the cell relative to its anchor: left, top, width, height.
  float rect[4];
  int32_t userValue;
};

class CIxaRenderBuffer : public CPriorityRangeRenderTarget {
 public:
  CIxaRenderBuffer() = default;
  ~CIxaRenderBuffer() override;

  // Frees every buffered layer and its cell; the texture stays.
  void Release() override;
  // The band's Begin, and the buffer's alpha keeps the larger of the drawn
  // and the existing alpha.
  bool Begin() override;
  bool End() override;

  // Release, then a mipmapped band with depth, cleared to transparent black.
  virtual bool CreateBuffer(int32_t width, int32_t height, int32_t rangeFirst, int32_t rangeEnd);
  virtual bool CreateForPriority(int32_t width, int32_t height, int32_t priority);

  CBufferedLayer *FindBufferedLayer(int32_t packageId, const char *name) const;
  // The pads lie around the scaled layer inside the quad's rect; the
  // margins before and the extras after it inside the cell. Null without
  // a texture, without the layer or when the cell does not fit.
  CBufferedLayer *CreateBufferedLayer(int32_t packageId, const char *name, int32_t userValue,
                                      float scaleX, float scaleY, float phase, int32_t padLeft,
                                      int32_t padTop, int32_t padRight, int32_t padBottom,
                                      int32_t marginX, int32_t marginY, int32_t extraWidth,
                                      int32_t extraHeight);
  CBufferedLayer *GetBufferedLayer(int32_t packageId, const char *name, int32_t userValue,
                                   float scaleX, float scaleY, float phase, int32_t padLeft,
                                   int32_t padTop, int32_t padRight, int32_t padBottom,
                                   int32_t marginX, int32_t marginY, int32_t extraWidth,
                                   int32_t extraHeight);
  // Package 12, user value 0, no margins and extras.
  CBufferedLayer *CreateBufferedLayerSimple(const char *name, float scale, float phase,
                                            int32_t padLeft, int32_t padTop, int32_t padRight,
                                            int32_t padBottom);
  CBufferedLayer *GetBufferedLayerSimple(const char *name, float scale, float phase,
                                         int32_t padLeft, int32_t padTop);
  // Every layer's root clip to frame trunc(count x (t + phase)) mod count.
  void SetFrames(float t);

  const std::vector<CBufferedLayer *> &GetBufferedLayers() const { return layers_; }
  int32_t GetWidth() const { return width_; }
  int32_t GetHeight() const { return height_; }

 private:
  bool PlaceCell(int32_t cellWidth, int32_t cellHeight, int32_t *x, int32_t *y);

  int32_t columnWidth_ = 0;
  int32_t cursorX_ = 0;
  int32_t cursorY_ = 0;
  std::vector<CBufferedLayer *> layers_;
  std::map<std::pair<int32_t, std::string>, CBufferedLayer *> index_;
};

struct BufferedQuad {
  int32_t key;
  // Top-left, top-right, bottom-left, bottom-right: x, y, z.
  float corners[4][3];
  D3DCOLOR color;
  float tu0, tv0, tu1, tv1;
};

class CBufferedLayerQuadList {
 public:
  struct Vertex {
    float x, y, z;
    D3DCOLOR color;
    float u, v;
  };
  static_assert(sizeof(Vertex) == 24, "a quad vertex is 24 bytes");

  // Registers the drawing hook, disabled until Setup.
  CBufferedLayerQuadList();
  ~CBufferedLayerQuadList();
  CBufferedLayerQuadList(const CBufferedLayerQuadList &) = delete;
  CBufferedLayerQuadList &operator=(const CBufferedLayerQuadList &) = delete;

  // Draws from the buffer after priority 20, enabled.
  void Setup(CIxaRenderBuffer *buffer);
  // The same, the quads' corners taken through the matrix (a view and
  // projection product, row vectors) instead of the screen's pixels.
  void Setup(CIxaRenderBuffer *buffer, const D3DXMATRIX &matrix);
  // Null while the quads are in the screen's pixels.
  const D3DXMATRIX *GetMatrix() const { return hasMatrix_ ? &matrix_ : nullptr; }
  void AddQuad(const CBufferedLayer *layer, int32_t key, const float corners[4][3], D3DCOLOR color);
  void AddQuadCorners(const CBufferedLayer *layer, int32_t key, const float corners[4][2]);
  // The layer's rect scaled, turned by degrees and moved to (x, y).
  void AddQuad2D(const CBufferedLayer *layer, int32_t key, float scaleX, float scaleY,
                 float degrees, float x, float y, D3DCOLOR color);
  // The layer's rect scaled, turned about x, y and z and moved; key 0, opaque white.
  void AddQuad3D(const CBufferedLayer *layer, float scaleX, float scaleY, float scaleZ,
                 float degreesX, float degreesY, float degreesZ, float x, float y, float z);
  // Translates the projection; setting it turns the offset on.
  void SetOffset(float x, float y);
  void GetOffset(float *x, float *y) const;
  void SetScissor(bool enabled, int32_t x, int32_t y, int32_t width, int32_t height);
  void GetScissor(bool *enabled, int32_t *x, int32_t *y, int32_t *width, int32_t *height) const;

  int32_t &Enabled() { return enabled_; }
  int32_t &Priority() { return priority_; }
  const std::vector<BufferedQuad> &GetQuads() const { return quads_; }

 private:
  static void DrawAtLevel(void *user, int32_t level, const RenderHookEntry *entry);
  void Draw();
  void BuildVertices();
  void UploadListProjection();

  int32_t enabled_ = 0;
  int32_t priority_ = 0;
  CIxaRenderBuffer *buffer_ = nullptr;
  std::vector<BufferedQuad> quads_;
  std::vector<Vertex> vertices_;
  bool scissorEnabled_ = false;
  int32_t scissorX_ = 0, scissorY_ = 0, scissorWidth_ = 65536, scissorHeight_ = 65536;
  float offsetX_ = 0.0f, offsetY_ = 0.0f;
  bool offsetEnabled_ = false;
  D3DXMATRIX matrix_ = {};
  bool hasMatrix_ = false;
};

}  // namespace TL2D

#endif
