// The font set's record and the pieces it owns. A glyph key packs face
// (bits 0..3), supersampled (bit 4), size (bits 5..11), thickness (bits
// 12..15) and the character code (bits 16..31); the parser's metrics
// requests use thickness 0, chips the command's thickness.
//
// Within a frame: texts are laid out into the command buffer and their
// chips made when queued, drawn by the draw-pass hook level by level, and
// forgotten when the engine ends the set's render group.
#ifndef UI_FONTSET_INTERNAL_H
#define UI_FONTSET_INTERNAL_H

#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "d3d9lite/d3d9.h"
#include "fontset/fontset-hash.h"
#include "tl2d-render-hooks.h"
#include "ui-font.h"
#include "ui-fontset.h"
#include "ui-markup.h"

typedef FontRenderScriptParser::Character GlyphCommand;

constexpr int32_t kCoverageSide = 256;
constexpr int32_t kGlyphSizeLimit = 128;  // sizes 1..127 have objects of their own
constexpr int32_t kMaxThickness = 15;
constexpr int32_t kPriorityLists = kFontSetMaxPriority + 1;

uint32_t MakeGlyphKey(int32_t face, bool supersampled, int32_t size, int32_t thickness,
                      uint32_t code);

// One face at one size, made at four times the size when supersampled.
struct FontObject {
  HFONT font = nullptr;
  bool supersampled = false;
  char name[32] = {};
  int32_t size = 0;
  int32_t height = 0, ascent = 0;  // of the object as made
};

// Makes the object (releasing what it held); false when the face cannot
// be made, which leaves it empty.
bool CreateFontObject(FontObject *object, const char *name, int32_t size, bool supersampled,
                      uint32_t charset);
void ReleaseFontObject(FontObject *object);
// The glyph's metrics at the nominal size; zeros (and a warning) for a
// character the face does not have.
CHARMETRICS GetFontObjectMetrics(const FontObject &object, uint32_t code);

// The work surfaces a glyph is rendered on: the platform's bitmap of the
// plain glyph, and the coverage image of the chip (row stride 256).
struct GlyphRenderer {
  std::vector<uint8_t> bitmap;    // 4 x 256 x 256 bytes
  std::vector<uint8_t> coverage;  // 256 x 256
};
void RenderGlyph(GlyphRenderer *renderer, const FontObject &object, uint32_t code,
                 int32_t thickness);

// All chips of a set on one dynamic texture, packed in shelves with a
// one-texel border around each.
struct ChipTexture {
  IDirect3DDevice9 *device = nullptr;
  IDirect3DTexture9 *texture = nullptr;
  int32_t width = 0, height = 0;
  int32_t shelfX = 0, shelfY = 0, shelfHeight = 0;
  uint8_t *bits = nullptr;  // while locked
  int32_t pitch = 0;
  RECT written = {0, 0, 0, 0};  // the chips written under this lock, frames included
};
bool CreateChipTexture(ChipTexture *chips, IDirect3DDevice9 *device, int32_t width, int32_t height);
void ReleaseChipTexture(ChipTexture *chips);
void ResetChipShelves(ChipTexture *chips);
// Locks unless locked; true when this call locked it.
bool LockChipTexture(ChipTexture *chips);
void UnlockChipTexture(ChipTexture *chips);
// Places a w x h chip (left, top, right, bottom in texels); false when the
// texture is full, or, with an image, when it is not locked. Without an
// image nothing changes.
bool AllocateChip(ChipTexture *chips, const uint8_t *image, int32_t w, int32_t h, int32_t pitch,
                  RECT *rect);
int32_t GetChipTextureUsage(const ChipTexture &chips);

struct GlyphChip {
  uint32_t key;
  CHARMETRICS metrics;
  RECT rect;  // texels; right and bottom exclusive
};

// One queued text.
struct QueuedText {
  float x, y;
  float scaleX, scaleY;
  float rotation;  // radians
  float multiply[4];
  float add[4];
  int32_t clip[4];  // x, y, width, height; all 0: none
  int32_t firstCommand, commandCount;
};

struct GlyphVertex {
  float x, y, z;
  uint32_t color;  // ARGB
  float u, v;
};
static_assert(sizeof(GlyphVertex) == 24, "a glyph vertex is 24 bytes");
constexpr int32_t kVerticesPerQuad = 10;
constexpr DWORD kGlyphVertexFvf = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;

// The ten vertices of one glyph in its text's own space: the chip's quad
// at the command's cell, turned by the command's rotation and scales.
void BuildQuadVertices(const GlyphCommand &command, const GlyphChip &chip, int32_t textureWidth,
                       int32_t textureHeight, GlyphVertex out[kVerticesPerQuad]);
// Sets the text's origin so that the box's anchor point lands on (x, y)
// once the text is scaled and rotated (its scales and rotation set first).
void AnchorText(QueuedText *text, const RECT &box, int32_t horizontalAnchor,
                int32_t verticalAnchor, float x, float y);
// A point of the text's own space, placed on the screen.
void PlaceTextPoint(const QueuedText &text, float *x, float *y);

// The texts of a frame threaded into 201 lists by priority; entries go back
// all together at the end of the frame.
struct QueuedTexts {
  QueuedText entries[kFontSetMaxTexts];
  int32_t next[kFontSetMaxTexts];
  int32_t head[kPriorityLists], tail[kPriorityLists];
  int32_t used = 0;
};

class FontSet {
 public:
  explicit FontSet(int32_t capacity);
  ~FontSet();

  void Create(int32_t capacity, int32_t width, int32_t height);
  void Release();
  void SetFace(int32_t face, const char *name, uint32_t charset);
  void ClearChips();
  void ClearFaces();
  void SetRenderGroup(int32_t group);

  FontObject *GetFontObject(int32_t face, int32_t size, bool supersampled);
  static bool GetCharMetrics(void *user, int32_t face, int32_t size, int32_t thickness,
                             bool supersampled, uint32_t code, CHARMETRICS *metrics);
  bool HasMissingChips(const GlyphCommand *commands, int32_t count) const;
  void LoadFontChipTexture(const GlyphCommand *commands, int32_t count);
  void RegisterExChip(int32_t face, int32_t size, uint32_t code, int32_t width, int32_t height,
                      int32_t pitch, const uint8_t *image);
  int32_t Parse(const char *text, RECT *box, bool *missing);
  int32_t Measure(const char *text, RECT *box);
  void DrawText(float x, float y, int32_t priority, const char *text, const int32_t *clip,
                float scaleX, float scaleY, const float multiply[4], const float add[4],
                float rotation, int32_t horizontalAnchor, int32_t verticalAnchor);

  static void DrawPriority(void *user, int32_t level, const TL2D::RenderHookEntry *);
  static void EndFrame(void *user);

  bool valid() const { return valid_; }
  int64_t ChipUsage() const;
  int32_t TextureUsage() const { return GetChipTextureUsage(chips_); }
  IDirect3DTexture9 *GetChipTexture() const { return chips_.texture; }
  void CheckThread() const;

 private:
  void HookDrawPass(int32_t group);
  void UnhookDrawPass();
  void SetupRenderState();
  void RestoreRenderState();
  void FlushBatch(const QueuedText &text, int32_t quads);
  int32_t BuildGlyphQuads(const QueuedText &text, GlyphVertex *vertices, int32_t room);
  void DrawList(int32_t priority);

  char faceNames_[kFontSetFaceCount][32];
  uint32_t faceCharsets_[kFontSetFaceCount];
  GlyphRenderer renderer_;
  std::vector<FontObject> fontObjects_;  // face x 256 + size x 2 + supersampled
  FontObject defaultObject_;
  ChipTexture chips_;
  std::vector<GlyphCommand> commands_;
  std::vector<GlyphVertex> vertices_;
  int32_t commandsUsed_ = 0;
  int32_t commandCapacity_ = 0;
  std::unique_ptr<QueuedTexts> texts_;
  GlyphTable<GlyphChip> chipTable_;
  GlyphTable<CHARMETRICS> metricsTable_;
  IDirect3DVertexShader9 *vertexShader_ = nullptr;
  IDirect3DPixelShader9 *pixelShader_ = nullptr;
  bool valid_ = false;
  bool hooked_ = false;
  int32_t renderGroup_ = 0;
  std::thread::id owner_;
};

#endif
