// The handle functions callers use; each does nothing without a set.
#include "fontset/fontset.h"
#include "tl2d-builtin-glyphs.h"

namespace {

// The common entry check: null for a null handle or one without a set, and otherwise an assertion
// that the caller is on the set's own thread.
FontSet *SetOf(FontSetHandle *handle) {
  if (handle == nullptr || handle->set == nullptr) return nullptr;
  handle->set->CheckThread();
  return handle->set;
}

}  // namespace

// Goes through the same thread check, so a handle that still holds a set must be destroyed on the
// thread that created the set.
FontSetHandle::~FontSetHandle() { ReleaseFontSet(this); }

void CreateFontSet(FontSetHandle *handle, int32_t capacity, int32_t width, int32_t height) {
  if (handle == nullptr) return;
  ReleaseFontSet(handle);
  // The capacity is used twice: here for the chip and metrics tables, and in Create for the
  // commands and vertices of one frame.
  handle->set = new FontSet(capacity);
  handle->set->Create(capacity, width, height);
}

// The destructor runs FontSet::Release, which removes the draw hooks before the memory goes.
// Clearing the pointer makes a second release do nothing.
void ReleaseFontSet(FontSetHandle *handle) {
  if (SetOf(handle) == nullptr) return;
  delete handle->set;
  handle->set = nullptr;
}

void SetFontFace(FontSetHandle *handle, int32_t face, const char *name, uint32_t charset) {
  if (FontSet *set = SetOf(handle)) set->SetFace(face, name, charset);
}

void SetFontSetRenderGroup(FontSetHandle *handle, int32_t group) {
  if (FontSet *set = SetOf(handle)) set->SetRenderGroup(group);
}

void ClearFontSetChips(FontSetHandle *handle) {
  FontSet *set = SetOf(handle);
  // ClearChips does not test validity itself, so the test is made here.
  if (set != nullptr && set->valid()) set->ClearChips();
}

// Only clip may be null; multiply and add are copied as four floats each, so both must point to
// full arrays. The text is read during the call and need not live until the draw.
void DrawFontSetText(FontSetHandle *handle, float x, float y, int32_t priority, const char *text,
                     const int32_t *clip, float scaleX, float scaleY, const float multiply[4],
                     const float add[4], float rotation, int32_t horizontalAnchor,
                     int32_t verticalAnchor) {
  if (FontSet *set = SetOf(handle))
    set->DrawText(x, y, priority, text, clip, scaleX, scaleY, multiply, add, rotation,
                  horizontalAnchor, verticalAnchor);
}

// Lays out without storing commands or making chips. Without a set it returns 0 and leaves box
// untouched.
int32_t MeasureFontSetText(FontSetHandle *handle, const char *text, RECT *box) {
  FontSet *set = SetOf(handle);
  return set != nullptr ? set->Measure(text, box) : 0;
}

// Makes the chips the text lacks without queuing it. The commands are not counted as used, so the
// next text laid out overwrites them. When given, missing becomes true if some chip was lacking on
// entry, even if it has been made since, and false without a set.
int32_t ParseFontSetText(FontSetHandle *handle, const char *text, RECT *box, bool *missing) {
  FontSet *set = SetOf(handle);
  if (set == nullptr && missing != nullptr) *missing = false;
  return set != nullptr ? set->Parse(text, box, missing) : 0;
}

// Counts table entries, not texture area: one registered image takes an entry for its plain key
// and one for each supersampled thickness, though it has a single place on the texture.
int64_t GetFontSetChipUsage(FontSetHandle *handle) {
  FontSet *set = SetOf(handle);
  return set != nullptr ? set->ChipUsage() : 0;
}

int32_t GetFontSetTextureUsage(FontSetHandle *handle) {
  FontSet *set = SetOf(handle);
  return set != nullptr ? set->TextureUsage() : 0;
}

IDirect3DTexture9 *GetFontSetChipTexture(FontSetHandle *handle) {
  FontSet *set = SetOf(handle);
  return set != nullptr ? set->GetChipTexture() : nullptr;
}

void RegisterFontSetExChip(FontSetHandle *handle, int32_t face, int32_t size, uint32_t code,
                           int32_t width, int32_t height, int32_t pitch, const uint8_t *image) {
  if (FontSet *set = SetOf(handle))
    set->RegisterExChip(face, size, code, width, height, pitch, image);
}

// Registers every built-in glyph image for one face. The local struct carries handle and face
// through the callback's user pointer, and is valid only during this call.
void RegisterExChipTable(FontSetHandle *handle, int32_t face) {
  struct Target {
    FontSetHandle *handle;
    int32_t face;
  } target = {handle, face};
  TL2D::ForEachBuiltinGlyph(
      TL2D::kAllBuiltinGlyphClasses,
      [](void *user, const TL2D::BuiltinGlyphImage &image) {
        const Target *to = static_cast<const Target *>(user);
        // The image's pixel size becomes the size in the key, so only text of exactly that size
        // finds the image. The width is passed as pitch too, as the rows follow each other without
        // padding.
        RegisterFontSetExChip(to->handle, to->face, image.pixelSize, image.code, image.width,
                              image.height, image.width, image.pixels);
      },
      &target);
}
