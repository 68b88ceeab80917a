// Drawables that are not animations: lists of lines, box outlines and
// filled boxes, and objects that draw themselves on the device. Each owns
// one player layer made by kind, so the player sorts it among the
// animation layers by priority and hands it back to draw_shape in turn.
// Records are filled during the move pass and committed with Update; the
// player reads them in place, so they live as long as the primitive.
#ifndef TL2D_PRIMITIVE_H
#define TL2D_PRIMITIVE_H

#include <cstdint>

#include "tl2d-memory-base.h"
#include "tl2d-shape-draw.h"

namespace TL2D {

// Components 0.0..1.0.
struct PrimitiveColor {
  float red, green, blue, alpha;
};

struct PrimitiveRect {
  int32_t x, y, width, height;
};

// A pretransformed screen vertex (position with reciprocal w, diffuse).
struct ScreenVertex {
  float x, y, z, rhw;
  uint32_t color;  // ARGB
};
static_assert(sizeof(ScreenVertex) == 20, "a screen vertex is 20 bytes");

struct LineRecord {
  ScreenVertex ends[2];
};
// Two triangles of a list: (P0, P1, P3) and (P3, P1, P2).
struct BoxRecord {
  ScreenVertex vertices[6];
};

// The block line and box lists send: what draw_shape reads.
struct PrimitiveListBlock {
  int32_t count;
  int32_t padding;
  const void *records;
};
static_assert(sizeof(PrimitiveListBlock) == 16, "a list block is 16 bytes");

// Player layer kinds; they come back to draw_shape as the shape id.
enum {
  kPrimitiveLayerLines = 1,
  kPrimitiveLayerBoxFill = 3,
  kPrimitiveLayerTextureQuads = 5,
  kPrimitiveLayerRender = 7
};

// Each component x 255 truncated, low 8 bits, as ARGB.
uint32_t PackColor(const PrimitiveColor &color);

// Corners P0..P3 go round the box; the colours follow P0, P3, P1, P2.
void FillPrimitiveRecord(BoxRecord *record, int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                         int32_t x2, int32_t y2, int32_t x3, int32_t y3, const PrimitiveColor &c0,
                         const PrimitiveColor &c1, const PrimitiveColor &c2,
                         const PrimitiveColor &c3);

// The blend code a primitive's blend kind stands for: 1 add, 2 subtract,
// 3 multiply, 4 screen, anything else normal.
int32_t PrimitiveBlendCode(int32_t kind);

// Operations on a raw player layer id.
namespace LayerId {
bool IsNegative(uint32_t id);
void SetClipBlend(uint32_t clip, int32_t code);
bool IsLive(uint32_t id);
void Free(uint32_t id);
void SetVisible(uint32_t id, bool visible);
void SetBit11(uint32_t id, bool on);
// Modes 0, 1, 2; others leave the layer as it is.
void SetModeA(uint32_t id, int32_t mode);
void SetModeB(uint32_t id, int32_t mode);
}  // namespace LayerId

class CPrimitiveBase : public Memory::CBase {
 public:
  CPrimitiveBase() = default;
  virtual ~CPrimitiveBase();
  CPrimitiveBase(const CPrimitiveBase &) = delete;
  CPrimitiveBase &operator=(const CPrimitiveBase &) = delete;

  virtual void Create(int32_t priority, int32_t capacity);
  // Frees the player layer while the engine runs; records stay.
  virtual void Destroy();
  virtual void Clear();
  virtual void Update();
  virtual void SetVisible(bool visible);
  // The code goes to the clip id, which no primitive operation sets: the
  // player refuses it and the primitive's blend stays as it is.
  virtual void SetBlendMode(int32_t kind);
  virtual void SetRect(int32_t x, int32_t y, int32_t width, int32_t height);
  virtual void SetRect(const PrimitiveRect &rect);
  virtual void SetLayerBit11(bool on);
  // Layer flag 0x1000 is set while the transform is not marked changed.
  virtual void MarkTransformChanged(bool changed);
  virtual void SetLayerModeA(int32_t mode);
  virtual void SetLayerModeB(int32_t mode);
  virtual void SetMultiplyColor(const PrimitiveColor &color);
  virtual void SetMultiplyColor(float red, float green, float blue, float alpha);
  virtual void SetAddColor(const PrimitiveColor &color);
  virtual void SetAddColor(float red, float green, float blue, float alpha);
  // 0..200 become player priorities 210..10; others pass unchanged.
  virtual void SetPriority(int32_t priority);
  // The layer's draw group.
  virtual void SetSubPriority(int32_t value);
  virtual bool IsValid() const;

  uint32_t GetLayerId() const { return layerId_; }
  int32_t GetCapacity() const { return capacity_; }

 protected:
  // Makes the layer of a kind and gives it its priority; false when the
  // player has no layer for it.
  bool CreateLayer(int32_t kind, int32_t priority);

  uint32_t layerId_ = 0;
  uint32_t clipId_ = 0;
  int32_t capacity_ = 0;
};

// Capacity lines of two coloured ends.
class CLinePrim : public CPrimitiveBase {
 public:
  CLinePrim() = default;
  ~CLinePrim() override;

  void Create(int32_t priority, int32_t capacity) override;
  void Clear() override;
  void Update() override;
  virtual void AddLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, const PrimitiveColor &color0,
                       const PrimitiveColor &color1);
  virtual void AddLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                       const PrimitiveColor &color);

  int32_t GetCount() const { return count_; }
  const LineRecord *GetRecords() const { return records_; }

 protected:
  void CreateList(int32_t priority, int32_t lines);

  int32_t count_ = 0;
  LineRecord *records_ = nullptr;
  PrimitiveListBlock block_ = {};
};

// Box outlines as four lines each: top, right, bottom, left.
class CBoxPrim : public CLinePrim {
 public:
  CBoxPrim() = default;

  // Room for capacity boxes.
  void Create(int32_t priority, int32_t capacity) override;
  virtual void AddBox(int32_t x, int32_t y, int32_t width, int32_t height,
                      const PrimitiveColor &color);
  void AddBox(int32_t x, int32_t y, int32_t width, int32_t height, const PrimitiveColor &topLeft,
              const PrimitiveColor &bottomLeft, const PrimitiveColor &topRight,
              const PrimitiveColor &bottomRight);
};

// Filled boxes and quads, two triangles each.
class CBoxFillPrim : public CPrimitiveBase {
 public:
  CBoxFillPrim() = default;
  ~CBoxFillPrim() override;

  void Create(int32_t priority, int32_t capacity) override;
  void Clear() override;
  void Update() override;
  void AddBox(int32_t x, int32_t y, int32_t width, int32_t height, const PrimitiveColor &color);
  void AddBox(int32_t x, int32_t y, int32_t width, int32_t height, const PrimitiveColor &topLeft,
              const PrimitiveColor &bottomLeft, const PrimitiveColor &topRight,
              const PrimitiveColor &bottomRight);
  void AddQuad(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3,
               int32_t y3, const PrimitiveColor &color);
  void AddQuad(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3,
               int32_t y3, const PrimitiveColor &c0, const PrimitiveColor &c1,
               const PrimitiveColor &c2, const PrimitiveColor &c3);

  int32_t GetCount() const { return count_; }
  const BoxRecord *GetRecords() const { return records_; }

 private:
  int32_t count_ = 0;
  BoxRecord *records_ = nullptr;
  PrimitiveListBlock block_ = {};
};

// An object that draws itself with the device when its layer's turn
// comes; 64 bytes of the block it sends are the derived class's.
class CRenderPrim : public CPrimitiveBase {
 public:
  CRenderPrim();
  ~CRenderPrim() override;

  void Clear() override;
  void Update() override;
  using CPrimitiveBase::Create;
  virtual void Create(int32_t priority);
  virtual void Draw(const ShapeDrawCall &call) = 0;

 protected:
  struct Block {
    CRenderPrim *primitive;
    uint8_t data[64];
  };
  static_assert(sizeof(Block) == 72, "a render primitive's block is 72 bytes");

  Block block_;
};

}  // namespace TL2D

#endif
