// The installed faces. A resource is the bytes and the faces found in
// them; removing it only forgets the faces, the bytes live on with the
// font objects made from them.
#include <cstring>

#include "font/font-internal.h"

namespace ui_font {
namespace {

// Keeps the FreeType library and the list of installed faces in one registry, made on first use.
// Installing copies the bytes, probes every face in them and records names and indices; lookups
// then go through the list in install order. The library's end also closes faces still open in it,
// so font objects must be deleted before the registry goes.
struct FontRegistry {
  FT_Library library = nullptr;
  std::vector<InstalledFace> faces;
  // Handles are these numbers cast to a pointer type; starting at 1 keeps null free to mean
  // failure.
  uintptr_t nextResource = 1;

  ~FontRegistry() {
    if (library != nullptr) FT_Done_FreeType(library);
  }
};

FontRegistry &Registry() {
  static FontRegistry registry;
  return registry;
}

bool NameMatches(const InstalledFace &face, const char *name, bool withStyle) {
  if (!withStyle) return face.family == name;
  return face.family + " " + face.style == name;
}

// The result points into the vector, so installing or removing a resource can invalidate it.
const InstalledFace *FindInstalled(const char *name) {
  for (bool withStyle : {true, false})
    for (const InstalledFace &face : Registry().faces)
      if (NameMatches(face, name, withStyle)) return &face;
  return nullptr;
}

}  // namespace

FT_Library Library() {
  FontRegistry &registry = Registry();
  if (registry.library == nullptr && FT_Init_FreeType(&registry.library) != 0)
    registry.library = nullptr;
  return registry.library;
}

// An installed name wins over an alias, and an alias is not followed to a second one.
const InstalledFace *FindFace(const char *name) {
  const InstalledFace *face = FindInstalled(name);
  if (face != nullptr) return face;
  const char *family = FindAlias(name);
  return family != nullptr ? FindInstalled(family) : nullptr;
}

}  // namespace ui_font

using ui_font::InstalledFace;
using ui_font::Registry;

HANDLE AddFontMemResourceEx(const void *bytes, DWORD size, void *, DWORD *fontCount) {
  if (fontCount != nullptr) *fontCount = 0;
  FT_Library library = ui_font::Library();
  if (bytes == nullptr || size == 0 || library == nullptr) return nullptr;
  // FreeType reads memory faces in place, so the bytes must outlive the caller's buffer.
  auto copy = std::make_shared<const std::vector<uint8_t>>(
      static_cast<const uint8_t *>(bytes), static_cast<const uint8_t *>(bytes) + size);
  HANDLE resource = reinterpret_cast<HANDLE>(Registry().nextResource);
  DWORD added = 0;
  // One is assumed until the first face opens and tells the real count, so a collection of three
  // runs indices 0 to 2.
  FT_Long faceCount = 1;
  for (FT_Long index = 0; index < faceCount; index++) {
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(library, copy->data(), static_cast<FT_Long>(copy->size()), index,
                           &face) != 0)
      break;
    faceCount = face->num_faces;
    if (face->family_name != nullptr && FT_IS_SCALABLE(face)) {
      Registry().faces.push_back({resource, copy, index, face->family_name,
                                  face->style_name != nullptr ? face->style_name : ""});
      added++;
    }
    FT_Done_Face(face);
  }
  // Nothing holds the copy at this point, so it is freed on return, and the resource number is not
  // used up.
  if (added == 0) return nullptr;
  Registry().nextResource++;
  if (fontCount != nullptr) *fontCount = added;
  return resource;
}

BOOL RemoveFontMemResourceEx(HANDLE resource) {
  std::vector<InstalledFace> &faces = Registry().faces;
  size_t before = faces.size();
  std::erase_if(faces, [resource](const InstalledFace &face) { return face.resource == resource; });
  return resource != nullptr && faces.size() != before;
}
