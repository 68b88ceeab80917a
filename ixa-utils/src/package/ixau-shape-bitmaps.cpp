// Shape bitmaps: each bitmap name of a mesh is resolved to an image (its
// own package first, then every package), and the texture coordinates of
// textured primitives still in bitmap space are moved onto the image's
// area of its texture, once per vertex. A primitive whose bitmap is still
// missing waits for a later package.
#include "boot/ixau-settings.h"
#include "heap/ixau-heap.h"
#include "log/ixau-log.h"
#include "package/ixau-records.h"
#include "package/ixau-shape.h"
#include "swap/ixau-bin.h"

namespace {

// Links mesh shapes to the images they name and rewrites their texture coordinates to match.
// Preparing a shape first fills its empty image entries, then maps each primitive whose image and
// texture are present. Flags on the shape record how far this got, so a finished or waiting shape
// costs almost nothing to prepare again. Marking reopens the search, and forgetting a dying
// package's images empties the entries that point into it before marking.
ixau_image *entry(const ixau_shape *shape, uint16_t i) {
  if (shape->nr_bitmaps == 1) return shape->image;
  return static_cast<ixau_image *>(shape->bitmaps[i]);
}

// A single bitmap lives in the shape's own fields; otherwise the array holds all images, then all
// textures. With 3 bitmaps, image 1 is at slot 1 and its texture at slot 4. Image and texture are
// written together so they cannot disagree.
void set_entry(ixau_shape *shape, uint16_t i, ixau_image *image) {
  ixau_texture_record *texture = image ? image->texture : nullptr;
  if (shape->nr_bitmaps == 1) {
    shape->image = image;
    shape->texture = texture;
  } else {
    shape->bitmaps[i] = image;
    shape->bitmaps[shape->nr_bitmaps + i] = texture;
  }
}

void resolve_bitmaps(ixau_shape *shape) {
  ixau_bin_view v = {shape->data, IXAU_BIN_UNBOUNDED, false};
  const ixau_package *own = ixau_record_package(shape->id);
  bool loose = ixau_flags() & IXAU_FLAG_DASH_IS_UNDERSCORE;
  for (uint16_t i = 0; i < shape->nr_bitmaps; i++) {
    if (entry(shape, i)) continue;
    // Offset 44 leads to a list of 32-bit offsets, one per bitmap, each counted from the start of
    // the data.
    const char *name = reinterpret_cast<const char *>(shape->data + ixau_bin_u32(&v, ixau_bin_u32(&v, 44) + 4u * i));
    ixau_image *image = own ? ixau_image_w_find(own, name, loose) : nullptr;
    if (!image) image = ixau_image_w_find(nullptr, name, loose);
    set_entry(shape, i, image);
  }
  // Set even when names stayed unresolved, so that missing images are not searched for on every
  // prepare; mark() clears it.
  shape->flags |= IXAU_SHAPE_BITMAPS_RESOLVED;
}

float get_float(const uint8_t *at) {
  float value;
  memcpy(&value, at, 4);
  return value;
}

void put_float(uint8_t *at, float value) { memcpy(at, &value, 4); }

// Moves one primitive's coordinates onto its image; false while the image
// (or its texture) is missing.
bool map_primitive(ixau_shape *shape, uint32_t record, uint8_t *mapped) {
  ixau_bin_view v = {shape->data, IXAU_BIN_UNBOUNDED, false};
  const ixau_image *image = entry(shape, shape->data[record + 2]);
  const ixau_texture_record *texture = image ? image->texture : nullptr;
  // Zero sizes are refused too, as they are divisors below. Nothing has been changed yet at this
  // point, so the primitive can be tried again later.
  if (!texture || !texture->width || !texture->height) return false;
  float w = (float)texture->width, h = (float)texture->height;
  uint8_t *uvs = shape->data + ixau_bin_u32(&v, 36);
  uint32_t indices = ixau_bin_u32(&v, record + 12);
  for (uint16_t i = 0, n = ixau_bin_u16(&v, record + 4); i < n; i++) {
    uint16_t index = ixau_bin_u16(&v, indices + 2u * i);
    // Primitives share vertices, and triangles repeat them; mapping a coordinate twice would scale
    // it twice.
    if (mapped[index]) continue;
    mapped[index] = 1;
    uint8_t *uv = uvs + 8u * index;
    // Image edges count in half texels, hence the 0.5. With left 128, right 640 and a texture 512
    // wide, u = 0.5 becomes 0.25 + 0.125 = 0.375, which is texel 192.
    put_float(uv, get_float(uv) * (image->right - image->left) * 0.5f / w + image->left * 0.5f / w);
    put_float(uv + 4, get_float(uv + 4) * (image->bottom - image->top) * 0.5f / h + image->top * 0.5f / h);
  }
  // With the bit gone, a later pass over the same shape skips this primitive.
  shape->data[record + 1] &= (uint8_t)~IXAU_PRIM_BITMAP_SPACE;
  return true;
}

void check_uv(ixau_shape *shape) {
  IXAU_ASSERT(!(shape->flags & IXAU_SHAPE_UV_MOVED));
  ixau_bin_view v = {shape->data, IXAU_BIN_UNBOUNDED, false};
  uint16_t uvs = ixau_bin_u16(&v, 22), primitives = ixau_bin_u16(&v, 28);
  bool waiting = false;
  if (shape->nr_bitmaps && uvs && primitives) {
    uint8_t *mapped = static_cast<uint8_t *>(ixau_malloc(uvs));
    memset(mapped, 0, uvs);
    for (uint16_t p = 0; p < primitives; p++) {
      uint32_t record = ixau_bin_u32(&v, 48) + 16u * p;
      uint8_t flags = shape->data[record + 1];
      if ((flags & IXAU_PRIM_TEXTURED) && (flags & IXAU_PRIM_BITMAP_SPACE) && !map_primitive(shape, record, mapped))
        waiting = true;
    }
    ixau_free(mapped);
  }
  // Moved means that no primitive waits any more, while checked only means that this pass is over.
  // A waiting shape is checked but not moved, which lets mark() send it through again.
  if (!waiting) shape->flags |= IXAU_SHAPE_UV_MOVED;
  shape->flags |= IXAU_SHAPE_UV_CHECKED;
}

// Asks for a new lookup: what was found stays, what is missing is sought
// again.
void mark(ixau_shape *shape) {
  shape->flags &= ~(uint32_t)(IXAU_SHAPE_BITMAPS_RESOLVED | IXAU_SHAPE_MISSING_REPORTED | IXAU_SHAPE_UV_CHECKED);
  // Finished coordinates must not be mapped again, so the checked bit goes straight back and the
  // next prepare only resolves images.
  if (shape->flags & IXAU_SHAPE_UV_MOVED) shape->flags |= IXAU_SHAPE_UV_CHECKED;
}

template <typename Visit>
void each_mesh_shape(Visit visit) {
  for (int32_t i = 0; i < ixau_package_table_size(); i++) {
    ixau_package *package = ixau_package_at(i);
    if (!ixau_package_live(package) || (package->flags & IXAU_PACKAGE_INFO)) continue;
    auto *shapes = static_cast<ixau_shape *>(package->shapes.records);
    for (uint16_t j = 0; j < package->shapes.count; j++)
      if (shapes[j].data && !(shapes[j].flags & IXAU_SHAPE_VECTOR)) visit(package, &shapes[j]);
  }
}

}  // namespace

void ixau_shape_w_prepare(ixau_shape *shape) {
  if (!shape->data || (shape->flags & (IXAU_SHAPE_VECTOR | IXAU_SHAPE_SUMMARY))) return;
  uint32_t both = IXAU_SHAPE_BITMAPS_RESOLVED | IXAU_SHAPE_UV_CHECKED;
  if ((shape->flags & both) == both) return;
  // Images come first because check_uv() reads the entries filled here.
  resolve_bitmaps(shape);
  if (!(shape->flags & IXAU_SHAPE_UV_MOVED)) check_uv(shape);
  shape->flags |= IXAU_SHAPE_UV_CHECKED;
}

void ixau_shapes_mark_for_lookup(void) {
  each_mesh_shape([](ixau_package *, ixau_shape *shape) { mark(shape); });
}

namespace {

template <typename Record>
bool inside(const Record *record, const ixau_table &table) {
  auto *first = static_cast<const Record *>(table.records);
  // Tests by address whether a record lies in the dying package's array, without reading the
  // record itself.
  return record && first && record >= first && record < first + table.capacity;
}

// A shape keeps each image's texture beside it, so both are checked.
const ixau_texture_record *entry_texture(const ixau_shape *shape, uint16_t i) {
  if (shape->nr_bitmaps == 1) return shape->texture;
  return static_cast<const ixau_texture_record *>(shape->bitmaps[shape->nr_bitmaps + i]);
}

}  // namespace

void ixau_shapes_forget_images_of(const ixau_package *dying) {
  each_mesh_shape([&](ixau_package *package, ixau_shape *shape) {
    // The dying package's own shapes are left alone.
    if (package == dying) return;
    bool changed = false;
    for (uint16_t i = 0; i < shape->nr_bitmaps; i++) {
      if (inside(entry(shape, i), dying->images) || inside(entry_texture(shape, i), dying->textures)) {
        // An emptied entry is what makes resolve_bitmaps() search for the name again.
        set_entry(shape, i, nullptr);
        changed = true;
      }
    }
    if (changed) mark(shape);
  });
}
