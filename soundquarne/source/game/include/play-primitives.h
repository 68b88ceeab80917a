// The play screen's drawing primitives: texture primitives that own a
// vertex buffer (pop-ups and measure lines), the note primitives that put
// the button lane's chips and long notes into its texture, the pair that
// brackets drawing into a render target, and the names of the beams and
// score digits. Every primitive takes its memory from the 2D engine's
// primitive pool and draws when the player renders its layer. Main thread
// only.
#ifndef PLAY_PRIMITIVES_H
#define PLAY_PRIMITIVES_H

#include <cstdint>

#include "d3d9lite/d3d9.h"
#include "ixau-records.h"
#include "tl2d-render-target.h"
#include "tl2d-texture-prim.h"

// Whether the 2D engine runs with a device and its allocator: the play
// draws only then, and judges either way.
bool IsPlayDrawingAvailable();

// ---- names ----

// 0 "beam_damage", 1 "beam_near", 2 "beam_critical"; any other key "".
const char *GetBeamName(int32_t key);
// The digit modulo 10 (as unsigned): "score_m0d" and "score_mb0d".
const char *ScoreDigit_GetName(int32_t digit);
const char *ScoreDigit_GetNameB(int32_t digit);
// The player priority of a play primitive: kept when above 200 read as
// unsigned, else |p - 200| + 10.
int32_t PlayLayerPriority(int32_t priority);

// ---- beams ----

namespace TL2D {
class CLayer;
}

// The lane beams of the four BT lanes, front and back layers by beam id.
struct LaneBeams {
  TL2D::CLayer *front[4] = {};
  TL2D::CLayer *back[4] = {};
};
void CreateLaneBeams(LaneBeams *beams, int32_t package);
void ReleaseLaneBeams(LaneBeams *beams);
void SetLaneBeamsAlpha(LaneBeams *beams, float x);
void PlayLaneBeam(LaneBeams *beams, int32_t id, int32_t judgement);
void ShowLaneBeam(LaneBeams *beams, int32_t id);
// The label of a judgement: the beam name table's entry.
inline const char *GetBeamLabel(int32_t judgement) { return GetBeamName(judgement); }

// The beams of the two FX lanes: the strongest request of a frame shows.
enum { kFxBeamNone = -1, kFxBeamOff = 3 };
struct FxBeams {
  TL2D::CLayer *layers[2] = {};
  // The frames of "beam_damage", "beam_near", "beam_critical", "beam_end".
  int32_t frames[4] = {};
  int32_t pending[2] = {kFxBeamNone, kFxBeamNone};
};
void CreateFxBeams(FxBeams *beams, int32_t package);
void RequestFxBeam(FxBeams *beams, int32_t side, int32_t strength);
void UpdateFxBeams(FxBeams *beams);
void ReleaseFxBeams(FxBeams *beams);

// ---- vertex-buffer primitives ----

// x, y, z, rhw, colour, u, v: transformed position, diffuse, one set.
struct PlayVertex {
  float x, y, z, rhw;
  uint32_t color;
  float u, v;
};
static_assert(sizeof(PlayVertex) == 28, "a play vertex is 28 bytes");
constexpr DWORD kPlayVertexFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;
enum { kVerticesPerQuad = 6, kQuadBytes = kVerticesPerQuad * (int32_t)sizeof(PlayVertex) };

// Where an image lies: its texture and texel rectangle.
struct PlayPicture {
  IDirect3DTexture9 *texture = nullptr;
  int32_t textureId = -1;
  int32_t width = 0, height = 0;
  float u0 = 0, u1 = 0, v0 = 0, v1 = 0;
};
// A loaded image by name; false when no package holds it.
bool FindPlayPicture(const char *name, PlayPicture *out);

// Fills the six vertices of a quad (triangles 0 1 2 and 1 2 3 of the
// corners top-left, top-right, bottom-left, bottom-right).
void FillPlayQuad(PlayVertex out[kVerticesPerQuad], const float corners[4][2],
                  const uint32_t colors[4], const PlayPicture &picture);

class cGsTexPrim : public TL2D::CTexturePrim {
 public:
  cGsTexPrim() = default;
  ~cGsTexPrim() override;
  // The buffer of quads and the custom-render layer at the priority; once.
  void Create(int32_t priority, int32_t quads) override;
  bool IsCreated() const { return buffer != nullptr; }
  // The frame starts empty, whether or not the last one was rendered.
  void Clear() override { count = 0; }
  void SetVisible(bool visible) override;
  void SetPriority(int32_t priority) override;
  void SetSubPriority(int32_t value) override;
  // The player's render slot: the frame's quads as one triangle list.
  void Draw() override;

  bool Lock();
  void Unlock();
  int32_t GetCount() const { return count; }
  int32_t GetCapacityQuads() const { return capacity; }

 protected:
  // The buffer and the custom-render layer; false on any failure, which
  // leaves the primitive empty.
  bool CreateBuffer(int32_t quads);
  void ReleaseBuffer();
  virtual void SetBlend(IDirect3DDevice9 *) {}
  virtual void ClearBlend(IDirect3DDevice9 *) {}

  int32_t capacity = 0;
  IDirect3DVertexBuffer9 *buffer = nullptr;
  PlayVertex *locked = nullptr;
  int32_t count = 0;
  D3DTEXTUREFILTERTYPE filter = D3DTEXF_LINEAR;
  PlayPicture picture;
  float halfWidth = 0, heightMinusOne = 0;
};

// The separate-alpha form: source alpha added onto the target's alpha.
class cGsTexPrimSA : public cGsTexPrim {
 protected:
  void SetBlend(IDirect3DDevice9 *device) override;
  void ClearBlend(IDirect3DDevice9 *device) override;
};
// The same for the 2D engine's own texture primitive.
class CTexturePrimSA : public TL2D::CTexturePrim {
 public:
  void Draw() override;
};
void SetSeparateAlphaAdd(IDirect3DDevice9 *device, bool on);

// Up to 50 pop-up quads of one picture a frame, drawn in one call.
class cPopPrim : public cGsTexPrimSA {
 public:
  enum { kPops = 50, kPopPriority = 203 };
  using cGsTexPrim::Create;
  // Once; the picture names a loaded image. False (and empty) on failure.
  bool Create(const char *pictureName = "line_01_shou");
  // The index of the quad, or -1 when the frame is full or not locked.
  int32_t AddPop(float x, float y, float scaleX, float scaleY);
  int32_t DrawQuad(const float corners[4][2], const uint32_t *colors);
};

// ---- render-target bracket ----

// A render target with the flags of its bracket.
struct RenderTargetRecord {
  TL2D::RenderTarget target;
  bool active = false;
  bool clear = false;
};

namespace TL2D {

// Opens the record's target when it is active, clearing it to opaque black
// when asked.
class CRenderTexturePrimBegin : public CTexturePrim {
 public:
  explicit CRenderTexturePrimBegin(RenderTargetRecord *record) : record_(record) {}
  void Draw() override;

 private:
  RenderTargetRecord *record_;
};

// Closes an active record's target and marks it inactive, then draws its
// own quads, which show the texture.
class CRenderTexturePrimEnd : public CTexturePrim {
 public:
  explicit CRenderTexturePrimEnd(RenderTargetRecord *record) : record_(record) {}
  void Draw() override;

 private:
  RenderTargetRecord *record_;
};

}  // namespace TL2D

// ---- note primitives ----

// Button long notes: a cap and a body per note.
class cShortLong : public cGsTexPrimSA {
 public:
  enum { kLooks = 4, kCapLimitY = 1498 };
  struct Quad {
    float left, right, top, bottom;
    int32_t picture;  // 0 cap, 1 + look body
  };
  // Two quads for each unit of capacity.
  void Create(int32_t priority, int32_t capacity) override;
  int32_t AddLong(int32_t lane, float headY, float length, int32_t look, bool narrow);
  // The quads of one long note (at most two), and their number; capHalf is
  // half the cap picture's height, free the quads left before the call.
  static int32_t Layout(int32_t lane, float headY, float length, int32_t look, bool narrow,
                        float capHalf, int32_t free, Quad out[2]);

 private:
  PlayPicture bodies_[kLooks];
};

// FX chips, with and without a sound.
class cLongShortPrim : public cGsTexPrimSA {
 public:
  // Stays uncreated when a picture is missing or the two lie in different
  // textures.
  void Create(int32_t priority, int32_t capacity) override;
  int32_t AddChip(int32_t side, float y, float heightFactor, float widthFactor, bool withSound);
  // The chip picture with a sound for the event value "LSS_TYPE" (absent:
  // negative).
  static const char *SoundPictureName(int32_t lssType);

 private:
  PlayPicture sound_;
};

// BT chips: one quad each, shown and hidden by the lane.
class cTpBtChip : public KMD::CTexturePrimNew {
 public:
  void Create(int32_t priority, int32_t count) override;
  void SetVariant(int32_t quad, int32_t variant);
  // Corners from the anchor: x + left x w, x + right x w, y + top x h,
  // y + bottom x h.
  void SetScaledQuad(int32_t quad, float x, float y, float heightFactor, float widthFactor);
  void Draw() override;

  float anchorLeft = 0, anchorRight = 0, anchorTop = 0, anchorBottom = 0;

 private:
  ixau_image_info variants_[2] = {};
  bool found_[2] = {};
};

#endif
