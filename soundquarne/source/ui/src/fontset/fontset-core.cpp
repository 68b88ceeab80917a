// A font set's life: creation with every table, buffer and the chip
// texture at their final sizes, the faces and their font objects, and the
// draw-pass hooks under the set's render group. Every operation does
// nothing on a set that is not valid.
#include <cassert>
#include <cstring>

#include "d3d9lite/known_shaders.h"
#include "fontset/fontset.h"
#include "tl2d-texture.h"

// After the font header: its constants share names with d3dx9's macros.
#include "d3d9lite/d3dx9.h"

namespace {

constexpr const char *kDefaultFaceName = "DFPMaruGothic-Bd";
constexpr int32_t kDefaultFaceSize = 16;
// A face owns two slots per size, plain and supersampled, so 256 slots hold sizes up to 127.
// Raising kGlyphSizeLimit above 128 would run into the next face's slots.
constexpr int32_t kObjectsPerFace = 256;

// The caller passes the device call as make, so one template serves vertex and pixel shaders. The
// result is null if assembly fails or make creates nothing; otherwise the caller owns the
// reference, which FontSet::Release gives back.
template <typename Shader, typename Make>
Shader *AssembleShader(const char *text, Make make) {
  ID3DXBuffer *code = nullptr;
  if (D3DXAssembleShader(text, static_cast<UINT>(std::strlen(text)), nullptr, nullptr, 0, &code,
                         nullptr) != D3D_OK)
    return nullptr;
  Shader *shader = nullptr;
  make(static_cast<const DWORD *>(code->GetBufferPointer()), &shader);
  code->Release();
  return shader;
}

}  // namespace

// Only sizes the two glyph tables and empties the faces; buffers, texture and hooks come with
// Create. Release does not clear the faces, so names set earlier survive a second Create on the
// same object.
FontSet::FontSet(int32_t capacity)
    : chipTable_(capacity), metricsTable_(capacity) {
  ClearFaces();
}

FontSet::~FontSet() { Release(); }

// Compares with the thread that last ran Create. As an assert it vanishes when NDEBUG is defined.
void FontSet::CheckThread() const { assert(owner_ == std::this_thread::get_id()); }

// Releases first, so it may be called on a set already in use.
void FontSet::Create(int32_t capacity, int32_t width, int32_t height) {
  Release();
  owner_ = std::this_thread::get_id();
  renderer_.bitmap.assign(4 * kCoverageSide * kCoverageSide, 0);
  renderer_.coverage.assign(kCoverageSide * kCoverageSide, 0);
  // The slots start empty and GetFontObject fills them on first use. It returns pointers into this
  // vector, so the vector must not be resized while the set is in use.
  fontObjects_.resize(kFontSetFaceCount * kObjectsPerFace);
  CreateFontObject(&defaultObject_, kDefaultFaceName, kDefaultFaceSize, false, SHIFTJIS_CHARSET);
  IDirect3DDevice9 *device = TL2D::GetTextureDevice();
  CreateChipTexture(&chips_, device, width, height);
  // Without a device the set still becomes valid: texts can be measured and queued, but
  // DrawPriority returns early because the chip texture has no device.
  if (device != nullptr) {
    vertexShader_ = AssembleShader<IDirect3DVertexShader9>(
        d3d9lite::kVertex2DAsm,
        [device](const DWORD *code, IDirect3DVertexShader9 **out) { device->CreateVertexShader(code, out); });
    pixelShader_ = AssembleShader<IDirect3DPixelShader9>(
        d3d9lite::kBasicPixelAsm,
        [device](const DWORD *code, IDirect3DPixelShader9 **out) { device->CreatePixelShader(code, out); });
  }
  commandCapacity_ = capacity < 0 ? 0 : capacity;
  commands_.assign(static_cast<size_t>(commandCapacity_), GlyphCommand{});
  // Room for one quad per command, the limit DrawList passes on as room.
  vertices_.assign(static_cast<size_t>(commandCapacity_) * kVerticesPerQuad, GlyphVertex{});
  commandsUsed_ = 0;
  texts_ = std::make_unique<QueuedTexts>();
  // Empties the priority lists, which needs texts_ to exist, and must come before the hooks so
  // that a draw pass never meets unset list heads.
  EndFrame(this);
  HookDrawPass(renderGroup_);
  valid_ = true;
}

void FontSet::Release() {
  // First, so that the draw pass can no longer call into a set that is being taken apart.
  UnhookDrawPass();
  ReleaseFontObject(&defaultObject_);
  renderer_ = GlyphRenderer{};
  ReleaseChipTexture(&chips_);
  for (FontObject &object : fontObjects_) ReleaseFontObject(&object);
  fontObjects_.clear();
  if (vertexShader_ != nullptr) vertexShader_->Release();
  if (pixelShader_ != nullptr) pixelShader_->Release();
  vertexShader_ = nullptr;
  pixelShader_ = nullptr;
  commands_.clear();
  vertices_.clear();
  commandsUsed_ = commandCapacity_ = 0;
  chipTable_.Clear();
  metricsTable_.Clear();
  valid_ = false;
}

// The font objects of all 256 slots were made from the old name and charset, so they go. Chips and
// metrics are keyed by face number and not by name, so they would show the old font if kept.
// ClearChips drops those of every face, registered images included, so images have to be
// registered after the faces are set.
void FontSet::SetFace(int32_t face, const char *name, uint32_t charset) {
  if (!valid_ || face < 0 || face >= kFontSetFaceCount) return;
  for (int32_t slot = 0; slot < kObjectsPerFace; slot++)
    ReleaseFontObject(&fontObjects_[static_cast<size_t>(face * kObjectsPerFace + slot)]);
  std::memset(faceNames_[face], 0, sizeof(faceNames_[face]));
  // Copies at most one byte less than the array, and the memset before it supplies the terminator;
  // a longer name is cut. A null name leaves the face empty, and it then draws with the default
  // object.
  if (name != nullptr) std::strncpy(faceNames_[face], name, sizeof(faceNames_[face]) - 1);
  faceCharsets_[face] = charset;
  ClearChips();
}

// Shelves and tables must be cleared together: a chip left in the table would point at texels that
// new chips overwrite. Texts already queued keep their commands but lose their chips, and
// BuildGlyphQuads skips glyphs without one.
void FontSet::ClearChips() {
  ResetChipShelves(&chips_);
  chipTable_.Clear();
  metricsTable_.Clear();
}

void FontSet::ClearFaces() {
  for (int32_t face = 0; face < kFontSetFaceCount; face++) {
    faceNames_[face][0] = '\0';
    faceCharsets_[face] = SHIFTJIS_CHARSET;
  }
}

void FontSet::HookDrawPass(int32_t group) {
  TL2D::AddBeforeLevelHook(group, this, &FontSet::DrawPriority);
  TL2D::AddGroupEndHook(group, this, &FontSet::EndFrame);
  hooked_ = true;
}

// Removes the hooks by the group in renderGroup_, so this must run before that field changes, as
// SetRenderGroup does. The hooked_ flag makes a repeated call harmless.
void FontSet::UnhookDrawPass() {
  if (!hooked_) return;
  TL2D::RemoveBeforeLevelHook(renderGroup_, this, &FontSet::DrawPriority);
  TL2D::RemoveGroupEndHook(renderGroup_, this, &FontSet::EndFrame);
  hooked_ = false;
}

void FontSet::SetRenderGroup(int32_t group) {
  if (!valid_) return;
  UnhookDrawPass();
  renderGroup_ = group;
  HookDrawPass(group);
}

// Makes font objects on demand. An unnamed face, or a size or face out of range, gets the default
// object, which has its own fixed size of 16 and is not supersampled, whatever was asked for.
FontObject *FontSet::GetFontObject(int32_t face, int32_t size, bool supersampled) {
  if (size < 1 || size >= kGlyphSizeLimit || face < 0 || face >= kFontSetFaceCount)
    return &defaultObject_;
  if (faceNames_[face][0] == '\0') return &defaultObject_;
  FontObject &object =
      fontObjects_[static_cast<size_t>(face * kObjectsPerFace + size * 2 + (supersampled ? 1 : 0))];
  // A face that cannot be made leaves the slot empty: its glyphs come out
  // blank, and the next use tries again.
  if (object.font == nullptr)
    CreateFontObject(&object, faceNames_[face], size, supersampled, faceCharsets_[face]);
  return &object;
}

// Static with a user pointer because the script parser takes it as a callback. Metrics are looked
// up first and computed only on a miss. RegisterExChip puts an image's metrics in the same table,
// so a registered image takes the place of the font's glyph in layout too.
bool FontSet::GetCharMetrics(void *user, int32_t face, int32_t size, int32_t thickness,
                             bool supersampled, uint32_t code, CHARMETRICS *metrics) {
  FontSet *set = static_cast<FontSet *>(user);
  uint32_t key = MakeGlyphKey(face, supersampled, size, thickness, code);
  const CHARMETRICS *known = set->metricsTable_.Find(key);
  if (known != nullptr) {
    *metrics = *known;
    return true;
  }
  *metrics = GetFontObjectMetrics(*set->GetFontObject(face, size, supersampled), code);
  set->metricsTable_.Insert(key, *metrics);
  return true;
}

// In ten-thousandths of the table's capacity: 512 chips of 2048 give 2500. The product is taken in
// 64 bits before the division so that it keeps its precision.
int64_t FontSet::ChipUsage() const {
  if (chipTable_.Capacity() == 0) return 0;
  return static_cast<int64_t>(chipTable_.Count()) * 10000 / chipTable_.Capacity();
}
