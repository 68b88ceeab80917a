// The 3D play field: the lanes' textures laid on two lane beds that a
// perspective camera looks at from above and behind, and the textured
// backdrop behind them. Matrices are row-vector and left-handed as the
// graphics layer's D3DX builds them. The drawables are render primitives
// of the 2D engine, so they draw in the player's priority order; the
// models and the camera are ordinary objects. Main thread only.
#ifndef PLAY_FIELD_H
#define PLAY_FIELD_H

#include <cstdint>

#include "d3d9lite/d3dx9.h"
#include "tl2d-primitive.h"

// ---- transforms ----

struct cGeoParm {
  float px = 0, py = 0, pz = 0;
  float rx = 0, ry = 0, rz = 0;
  float sx = 1, sy = 1, sz = 1;
  // Positions and rotations add, scales multiply.
  cGeoParm Combine(const cGeoParm &other) const;
};

// Position, diffuse colour, one texture set: 24 bytes.
struct FieldVertex {
  float x, y, z;
  uint32_t color;
  float u, v;
};
static_assert(sizeof(FieldVertex) == 24, "a field vertex is 24 bytes");
constexpr DWORD kFieldVertexFvf = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;

// S x Rz x Ry x Rx x T.
D3DXMATRIX WorldMatrixOf(const cGeoParm &t, float scaleX);

class cObjBase : public cGeoParm {
 public:
  cObjBase();
  virtual ~cObjBase();
  cObjBase(const cObjBase &) = delete;
  cObjBase &operator=(const cObjBase &) = delete;
  virtual void Reset() { ResetTransform(); }
  virtual void Hook() {}
  virtual void UpdateWorldMatrix();
  virtual void ApplyWorldMatrix();
  virtual void ResetTransform();
  // Resets the transform and copies the vertices into a buffer of their
  // own; false for none or when the device refuses.
  bool CreateVertices(const FieldVertex *vertices, uint32_t count);

  D3DXMATRIX world;
  IDirect3DDevice9 *device;
  IDirect3DVertexBuffer9 *buffer = nullptr;
  uint32_t vertexCount = 0;
};

// A model of one texture drawn as a triangle strip.
class CBackModel : public cObjBase {
 public:
  ~CBackModel() override;
  bool Create(const FieldVertex *vertices, uint32_t count, IDirect3DTexture9 *texture);
  // The texture of a picture of the loaded packages; false when none has
  // the name.
  bool CreateFromTextureName(const FieldVertex *vertices, uint32_t count, const char *name);
  void SetTexture(IDirect3DTexture9 *texture);
  FieldVertex *LockVertices();
  void UnlockVertices();

  IDirect3DTexture9 *texture = nullptr;
  int32_t textureId = -1;
};

// The 3D device: the 2D engine's. Set3dDevice answers whether there is one.
bool Set3dDevice();
IDirect3DDevice9 *Get3dDevice();

// ---- camera ----

constexpr float kPlayCameraRadius = 60.12f, kPlayCameraAngle = 0.720472f;

class cCamera3d {
 public:
  // False (nothing changed) when the device has no viewport.
  bool Init(IDirect3DDevice9 *device);
  bool InitPlayCamera();
  float UpdateView();
  float GetAngle() const;
  float GetAngleOffset() const { return GetAngle() - kPlayCameraAngle; }
  float GetRadius() const;
  void SetAngle(float a);
  void SetAngleOffset(float a) { SetAngle(a + kPlayCameraAngle); }
  void SetRadius(float r);
  void SetRoll(float a);
  void CopyPose(const cCamera3d &other);
  void Apply();

  D3DXMATRIX projection, view, viewProjection;
  D3DXVECTOR3 eye = {}, lookAt = {}, up = {};
  float fov = 0, zNear = 0, zFar = 0, distance = 0;
  // The camera switch's scaled form of chart parameter 3.
  float scaledRadius = 0;
  IDirect3DDevice9 *device = nullptr;
};

// ---- drawables ----

class CDrawObj : public TL2D::CRenderPrim {
 public:
  bool Setup(int32_t priority, cCamera3d *camera, CBackModel *model);
  void Draw(const TL2D::ShapeDrawCall &call) override;

  cCamera3d *camera = nullptr;
  CBackModel *model = nullptr;

 protected:
  // World x view x projection, transposed, into constants 0..3 and the
  // model's strip.
  void RenderModel(const TL2D::ShapeDrawCall &call, const D3DXMATRIX &world);
  virtual void Render(const TL2D::ShapeDrawCall &call);
};

class CBack3d : public CDrawObj {
 public:
  ~CBack3d() override;
  // Both or neither: false releases what loaded.
  bool LoadTextures(const char *normalPath, const char *clearPath);
  bool Setup(CBackModel *model, const FieldVertex *baseVertices);
  using CDrawObj::Update;
  void Update(int32_t textureIndex);
  // The offset's next value: fractional part of offset + step, sign kept.
  static float NextScroll(float offset, float step);

  cCamera3d ownCamera;
  const FieldVertex *base = nullptr;
  float scrollOffset = 0, scrollSpeed = 0, scrollFactor = 1, baseFactor = 1, extraRoll = 0;
  IDirect3DTexture9 *textures[2] = {};
  int32_t blendKind = 8;
  // Chart event 16's display value.
  int32_t displayValue = 0;

 protected:
  void Render(const TL2D::ShapeDrawCall &call) override;
};

class cGameAirTex;
class cGameGeoTex;

enum { kAirBedVertices = 34, kGeoBedVertices = 142, kMorphTargets = 4 };

class cBillboardGeoBed : public CDrawObj {
 public:
  ~cBillboardGeoBed() override;
  bool Setup(IDirect3DTexture9 *laneTexture, cCamera3d *camera, cGameGeoTex *lane);
  void ResetPose();
  void SetCameraTilt(float a);
  void SetRotZ(float a) { if (model) model->rz = a; }
  void SetRotX(float a) { if (model) model->rx = a; }
  float GetRotZ() const { return model ? model->rz : 0.0f; }
  float GetRotX() const { return model ? model->rx : 0.0f; }
  void Update() override;
  // The bed's shape with the morph weights applied.
  const FieldVertex *Shape() const { return shape_; }

  cGameGeoTex *lane = nullptr;
  IDirect3DTexture9 *laneTexture = nullptr;
  float dropOffset = 0, value = 1.0f;
  bool visible = true;
  // Chart parameters 4, 28, 29.
  float bedValues[3] = {};

 protected:
  void Render(const TL2D::ShapeDrawCall &call) override;

 private:
  FieldVertex shape_[kGeoBedVertices] = {};
};

class cBillboardAirBed : public CDrawObj {
 public:
  ~cBillboardAirBed() override;
  bool Setup(cGameAirTex *lane, IDirect3DTexture9 *laneTexture, cCamera3d *camera,
             const cBillboardGeoBed *buttonBed);
  void ResetPose();
  void Update() override;
  // The laser lane draws a side's lasers widened by its value.
  void SetSideValue(int32_t side, float v);
  float GetSideValue(int32_t side) const;
  // Value 1 and the lane's laser width of the side back to its default.
  void ResetSide(int32_t side);
  bool Updated() const { return updated_; }

  cGameAirTex *lane = nullptr;
  IDirect3DTexture9 *laneTexture = nullptr;
  const cBillboardGeoBed *buttonBed = nullptr;
  cGeoParm baseTransform;
  float extraRotX = 0;
  float sideValues[2] = {1, 1};
  // Chart parameters 11, 12.
  float bedValues[2] = {};

 protected:
  void Render(const TL2D::ShapeDrawCall &call) override;

 private:
  bool updated_ = false;
};

// The last laser bed made, while it lives.
cBillboardAirBed *GetCurrentLaserBed();

// Lane-bed morph weights of the controllers "Morphing0".."Morphing3".
void SetMorphWeight(int32_t index, float value);
void ClearMorphChanged();
bool IsMorphChanged();
void ResetMorphWeights();
const float *GetMorphWeights();
// The change, for the 3D debug view: only while the operator holds key 3
// of the keypad and the recorder switch.
bool IsMorphChangedForDebug();

// The base meshes and the morph targets as offsets from the base.
const FieldVertex *AirBedMesh();
const FieldVertex *GeoBedMesh();
const D3DXVECTOR3 *GeoBedMorphOffsets(int32_t target);
// The button bed's shape under the current weights into out.
void BlendGeoBed(const float weights[kMorphTargets], FieldVertex out[kGeoBedVertices]);

// The three axes from the origin under the device's transforms, x red,
// y green, z blue, for the background viewer.
class CAxis3d {
 public:
  explicit CAxis3d(float length) : length_(length) {}
  virtual ~CAxis3d() = default;
  CAxis3d(const CAxis3d &) = delete;
  CAxis3d &operator=(const CAxis3d &) = delete;
  virtual void Draw();

 private:
  float length_;
};

// ---- the background ----

// The application's clear colour; the shell installs what applies it.
void SetPlayClearColorHook(void (*hook)(D3DCOLOR));
void SetPlayClearColor(D3DCOLOR color);
D3DCOLOR GetPlayClearColor();

enum { kBackgroundRows = 82, kBackgroundDefault = 3, kBackgroundSecondPackage = 96 };
enum BackdropMesh { kMeshNone = 0, kMeshDome, kMeshTunnel, kMeshFlatA, kMeshFlatB };

struct BackgroundRow {
  char normalPath[64];
  char clearPath[64];
  BackdropMesh mesh;
  uint32_t vertexCount;
  float rotationX;
  float factor;
  int32_t package;
  const char *layerText;
  int32_t secondPackage;
  float colours[4][4];
  int32_t variant;
  uint8_t style;
};

const BackgroundRow *LoadPlayBackgroundTables();
// 0..81 as it is, anything else the default row.
int32_t CheckBackgroundIndex(int32_t id);
const FieldVertex *BackdropMeshVertices(BackdropMesh mesh);
// The texture set's name of a row (empty for none).
const char *BackgroundSetName(int32_t row);

#endif
