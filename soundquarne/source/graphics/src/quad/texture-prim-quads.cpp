// Filling and changing quads in place. Every operation with an index
// ignores indexes outside the array.
#include "primitive/primitive-records.h"
#include "quad/texture-prim-internal.h"

namespace TL2D {
namespace {

// State the primitive manages itself. The setters mask these bits out of a caller's flags, so that
// flags alone cannot free a slot or make a pointer be read as an id.
constexpr uint32_t kQuadOwnBits = kQuadInUse | kQuadTextureById;

}  // namespace

const QuadColors kOpaqueWhite = {
    {{1.0f, 1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}}};

QuadColors OneColor(const PrimitiveColor &color) { return {{color, color, color, color}}; }

// The corners run top left, top right, bottom left, bottom right, the order in which a triangle
// strip makes a rectangle from four vertices. Any other order would fold the quad over itself.
QuadPosition RectanglePosition(float left, float top, float right, float bottom) {
  return {{{left, top, 0.0f}, {right, top, 0.0f}, {left, bottom, 0.0f}, {right, bottom, 0.0f}}};
}

// x, y pairs in the same corner order as RectanglePosition, so that each texel corner meets its
// own vertex.
QuadTexels RectangleTexels(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  return {left, top, right, top, left, bottom, right, bottom};
}

void DeviceTextureSize(IDirect3DTexture9 *texture, int32_t *width, int32_t *height) {
  D3DSURFACE_DESC desc = {};
  // A failed query is brought to 0 x 0 like a missing texture, whatever it left in the
  // description.
  if (texture == nullptr || texture->GetLevelDesc(0, &desc) != D3D_OK) desc.Width = desc.Height = 0;
  *width = static_cast<int32_t>(desc.Width);
  *height = static_cast<int32_t>(desc.Height);
}

int32_t CTexturePrim::AddQuad(IDirect3DTexture9 *texture, uint32_t flags,
                              const QuadPosition *position, const QuadColors *colors,
                              const QuadTexels *texels) {
  int32_t index = FirstFreeQuad();
  if (index < 0) return -1;
  SetQuad(index, texture, flags, position, colors, texels);
  // SetQuad keeps the slot's in-use bit as it finds it, which is clear for a free slot, so the
  // claim is made here.
  quads_[index].flags |= kQuadInUse;
  return index;
}

// Null arguments get defaults: the texture's full size at the origin, opaque white, and the whole
// texture. With no texture the default position is an empty rectangle.
void CTexturePrim::SetQuad(int32_t index, IDirect3DTexture9 *texture, uint32_t flags,
                           const QuadPosition *position, const QuadColors *colors,
                           const QuadTexels *texels) {
  if (!IsQuadIndex(index)) return;
  int32_t width, height;
  DeviceTextureSize(texture, &width, &height);
  QuadPosition whole = RectanglePosition(0.0f, 0.0f, static_cast<float>(width),
                                         static_cast<float>(height));
  QuadTexels allTexels = RectangleTexels(0, 0, width, height);
  TextureQuad &quad = quads_[index];
  quad.texture.pointer = texture;
  quad.handle = 0;
  // Clears the by-id bit to match the pointer just stored, and keeps whether the slot was in use.
  // This must come before SetUV, which uses that bit to choose where the size comes from.
  quad.flags = (flags & ~kQuadOwnBits) | (quad.flags & kQuadInUse);
  SetPosition(index, position != nullptr ? *position : whole);
  SetColors(index, colors != nullptr ? *colors : kOpaqueWhite);
  SetUV(index, texels != nullptr ? *texels : allTexels);
}

void CTexturePrim::SetPosition(int32_t index, const QuadPosition &position) {
  if (!IsQuadIndex(index)) return;
  for (int i = 0; i < 4; i++) {
    QuadVertex &v = quads_[index].vertices[i];
    v.x = position.xyz[i][0], v.y = position.xyz[i][1], v.z = position.xyz[i][2];
  }
}

void CTexturePrim::SetPositionRect(int32_t index, int32_t left, int32_t top, int32_t right,
                                   int32_t bottom) {
  SetPosition(index, RectanglePosition(static_cast<float>(left), static_cast<float>(top),
                                       static_cast<float>(right), static_cast<float>(bottom)));
}

// The points are taken in vertex order, top left, top right, bottom left, bottom right for a plain
// rectangle, and z becomes 0.
void CTexturePrim::SetPositionPoints(int32_t index, const QuadPoint points[4]) {
  QuadPosition position = {};
  for (int i = 0; i < 4; i++) {
    position.xyz[i][0] = static_cast<float>(points[i].x);
    position.xyz[i][1] = static_cast<float>(points[i].y);
  }
  SetPosition(index, position);
}

void CTexturePrim::SetColors(int32_t index, const QuadColors &colors) {
  if (!IsQuadIndex(index)) return;
  for (int i = 0; i < 4; i++) quads_[index].vertices[i].color = PackColor(colors.colors[i]);
}

// A texture of no size leaves the coordinates at 0.
void CTexturePrim::SetUV(int32_t index, const QuadTexels &texels) {
  if (!IsQuadIndex(index)) return;
  TextureQuad &quad = quads_[index];
  int32_t width = 0, height = 0;
  // An id is looked up in the library's texture records and a pointer is asked for its level 0
  // size. A failed lookup leaves 0 x 0.
  if (quad.flags & kQuadTextureById) {
    ixau_texture_record record = {};
    if (ixau_ftexture_get(&record, quad.texture.id) >= 0) {
      width = static_cast<int32_t>(record.width);
      height = static_cast<int32_t>(record.height);
    }
  } else {
    DeviceTextureSize(quad.texture.pointer, &width, &height);
  }
  const int32_t xs[4] = {texels.x0, texels.x1, texels.x2, texels.x3};
  const int32_t ys[4] = {texels.y0, texels.y1, texels.y2, texels.y3};
  for (int i = 0; i < 4; i++) {
    // Texels become fractions of the texture: 64 on a width of 256 gives 0.25. The result is
    // stored, so a later change of texture does not rescale it and SetUV has to be called again.
    quad.vertices[i].u = width > 0 ? static_cast<float>(xs[i]) / static_cast<float>(width) : 0.0f;
    quad.vertices[i].v = height > 0 ? static_cast<float>(ys[i]) / static_cast<float>(height) : 0.0f;
  }
}

// Takes fractions as they are, so unlike SetUV it does not depend on which texture the quad has or
// whether it has one yet.
void CTexturePrim::SetUVFloat(int32_t index, const float uv[4][2]) {
  if (!IsQuadIndex(index)) return;
  for (int i = 0; i < 4; i++) {
    quads_[index].vertices[i].u = uv[i][0];
    quads_[index].vertices[i].v = uv[i][1];
  }
}

void CTexturePrim::SetUVRect(int32_t index, int32_t left, int32_t top, int32_t right,
                             int32_t bottom) {
  SetUV(index, RectangleTexels(left, top, right, bottom));
}

void CTexturePrim::SetTextureId(int32_t index, int32_t textureId) {
  if (!IsQuadIndex(index)) return;
  TextureQuad &quad = quads_[index];
  quad.texture.pointer = nullptr;
  quad.texture.id = textureId;
  // The handle is looked up once, here, and is what the draw binds by; the id stays for SetUV to
  // find the size. Coordinates already in the quad are not adjusted.
  quad.handle = ixau_ftexture_get_handle(textureId);
  quad.flags |= kQuadTextureById;
}

void CTexturePrim::SetTexturePointer(int32_t index, IDirect3DTexture9 *texture) {
  if (!IsQuadIndex(index)) return;
  quads_[index].texture.pointer = texture;
  // Undoes what SetTextureId set: without the by-id bit the draw binds the pointer and ignores the
  // handle.
  quads_[index].handle = 0;
  quads_[index].flags &= ~kQuadTextureById;
}

// Replaces all the caller's flags at once, so hidden, keep and linear are lost unless passed
// again. A free slot stays free.
void CTexturePrim::SetFlags(int32_t index, uint32_t flags) {
  if (!IsQuadIndex(index)) return;
  quads_[index].flags = (quads_[index].flags & kQuadOwnBits) | (flags & ~kQuadOwnBits);
}

// As SetFlags, but also claims the slot. A quad that the draw has released still has its vertices
// and texture, so this is enough to show it again.
void CTexturePrim::SetFlagsInUse(int32_t index, uint32_t flags) {
  if (!IsQuadIndex(index)) return;
  quads_[index].flags =
      (quads_[index].flags & kQuadTextureById) | (flags & ~kQuadOwnBits) | kQuadInUse;
}

void CTexturePrim::AddFlags(int32_t index, uint32_t flags) {
  if (IsQuadIndex(index)) quads_[index].flags |= flags & ~kQuadOwnBits;
}

void CTexturePrim::ClearLinear(int32_t index) {
  if (IsQuadIndex(index)) quads_[index].flags &= ~kQuadLinear;
}

// Hiding only skips the drawing. The slot stays taken, and the draw still releases it unless
// kQuadKeep is set.
void CTexturePrim::SetQuadVisible(int32_t index, bool visible) {
  if (!IsQuadIndex(index)) return;
  if (visible) {
    quads_[index].flags &= ~kQuadHidden;
  } else {
    quads_[index].flags |= kQuadHidden;
  }
}

// Moves quad 0 alone, each corner by its own offset, and adds the offsets to the quad's
// translation record so that ResetTranslation can take them back. An empty primitive has no quad 0
// and is left alone.
void CTexturePrim::Translate(const QuadPosition &offsets) {
  if (count_ == 0) return;
  TextureQuad &quad = quads_[0];
  for (int i = 0; i < 4; i++) {
    quad.vertices[i].x += offsets.xyz[i][0];
    quad.vertices[i].y += offsets.xyz[i][1];
    quad.vertices[i].z += offsets.xyz[i][2];
    for (int axis = 0; axis < 3; axis++) quad.translation[i][axis] += offsets.xyz[i][axis];
  }
}

void CTexturePrim::TranslateXY(float x, float y, float z) {
  Translate({{{x, y, z}, {x, y, z}, {x, y, z}, {x, y, z}}});
}

// Moves quad 0 back by the sum of its translations: after shifts of 5 and 3 in x, it moves by -8.
void CTexturePrim::ResetTranslation() {
  if (count_ == 0) return;
  TextureQuad &quad = quads_[0];
  QuadPosition back = {};
  for (int i = 0; i < 4; i++)
    for (int axis = 0; axis < 3; axis++) back.xyz[i][axis] = -quad.translation[i][axis];
  Translate(back);
  // Translate has added the negated sum to the record as well; this sets it to plain zero, ready
  // for the next move.
  for (int i = 0; i < 4; i++)
    for (int axis = 0; axis < 3; axis++) quad.translation[i][axis] = 0.0f;
}

}  // namespace TL2D
