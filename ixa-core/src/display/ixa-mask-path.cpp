// Path data blocks: made for a source or a path set, sized by the paths'
// vertex counts, loaded from the path entries of a place record (read only
// within the bytes the record gives them), classified for the display
// walk, and deferred to the next frame update when the timeline only
// passes through a frame.
#include "ixa-mask-path.h"

#include <string.h>

#include "ixa-data.h"
#include "ixa-display.h"
#include "ixa-heap.h"
#include "ixa-log.h"
#include "ixa-movie-work.h"
#include "ixa-render-table.h"

// Turns path records into triangle blocks and keeps each object's block current. A record is
// parsed whole into a path_set that points into its bytes, so one cut short is refused before any
// block changes; load_path then decodes and triangulates each path, and classify derives the
// block's flags from the meshes. Solid and bitmap calls make a block without paths, whose header
// the first mask path set copies into a full block. Later mask sets are applied at once when
// forced, and otherwise copied and linked on pending_chain until an update applies them. Slots
// hold stale data after a layout change until the paths are triangulated again.
static const char kModule[] = "ixa-mask";
// A path mask is 32 bits wide, one bit for each path index, which sets the limit of 32 paths.
enum { kMaxPaths = 32, kBitmapInfoSize = 16, kNameSize = 128 };

// Blocks with a deferred path set, applied by the frame update.
static ixa_aep_path_data *pending_chain;

namespace {

// An undecoded view of one path: values points into the caller's bytes, so an entry is good only
// as long as those bytes are.
struct entry {
  uint16_t flags;
  int32_t count;
  const uint8_t *values;
};

// The entries of one path set, by path index; false when one is cut short.
struct path_set {
  // The highest path index present plus one, not the number of paths present: mask 0x5 gives 3,
  // with present[1] false.
  int32_t path_count;
  entry entries[kMaxPaths];
  bool present[kMaxPaths];
  uint32_t used;  // bytes the entries took
};

// Bytes of coordinates after the 4-byte head of an entry: a wide Bezier path of 3 vertices takes 6
// * 4 * 3 = 72. The count must not be negative; as it is read from 16 bits, the product stays far
// below overflow.
uint32_t entry_size(uint16_t flags, int32_t count) {
  uint32_t values = (flags & IXA_AEP_PATH_BEZIER) ? 6u : 2u;
  return values * ((flags & IXA_AEP_PATH_WIDE) ? 4u : 2u) * (uint32_t)count;
}

bool read_path_set(path_set *s, uint32_t mask, const uint8_t *p, uint32_t length) {
  memset(s, 0, sizeof *s);
  uint32_t at = 0;
  for (int32_t i = 0; i < kMaxPaths; i++) {
    if (!(mask & (1u << i))) continue;
    // This subtraction cannot wrap, as every step forward was first checked against the bytes
    // left, so at never passes length.
    if (length - at < 4) return false;
    entry *e = &s->entries[i];
    e->flags = ixa_get_u16(p, at);
    e->count = (int16_t)ixa_get_u16(p, at + 2);
    at += 4;
    // The sign is tested first because entry_size casts the count to unsigned.
    if (e->count < 0 || entry_size(e->flags, e->count) > length - at) return false;
    e->values = p + at;
    at += entry_size(e->flags, e->count);
    s->present[i] = true;
    s->path_count = i + 1;
  }
  s->used = at;
  return true;
}

// __builtin_clz is undefined for zero, hence the test. Mask 0x5 gives 32 - 29 = 3.
int32_t highest_bit_count(uint32_t mask) { return mask ? 32 - __builtin_clz(mask) : 0; }

// A polygon of n vertices makes n - 2 triangles: room 5 needs 9 slot vertices, and fewer than
// three vertices need none.
int32_t slot_vertices(int32_t room) { return room >= 3 ? 3 * (room - 2) : 0; }

// Walks the links rather than the blocks, so the head is removed like any other. A block that is
// not on the chain is left as it is.
void unchain(ixa_aep_path_data *d) {
  for (ixa_aep_path_data **at = &pending_chain; *at; at = &(*at)->next_pending)
    if (*at == d) {
      *at = d->next_pending;
      break;
    }
  d->next_pending = nullptr;
}

// Also called for blocks with nothing deferred. Copy and chain link go together: a block on the
// chain without its copy would keep ixa_aep_update_registered looping.
void drop_pending(ixa_aep_path_data *d) {
  ixa_free(d->pending);
  d->pending = nullptr;
  d->pending_length = 0;
  unchain(d);
}

void free_path_buffers(ixa_aep_path *p) {
  // drawn may point at the slots, which lie inside the block's own allocation; only a separate
  // spill mesh is freed here.
  if (p->drawn && p->drawn != p->slots) ixa_free(p->drawn);
  ixa_free(p->tangents);
  p->drawn = nullptr;
  p->tangents = nullptr;
}

// index counts values, not bytes. Coordinates are stored in twentieths, so 200 becomes 10.0, and
// narrow values are sign-extended before the conversion.
float value_at(const uint8_t *p, uint32_t index, bool wide) {
  int32_t v = wide ? (int32_t)ixa_get_u32(p, 4 * index) : (int16_t)ixa_get_u16(p, 2 * index);
  return (float)v * 0.05f;
}

// Four separate tests, because the first point put into an empty rectangle has to set both its
// minimum and its maximum.
void grow_bounds(ixa_rect *r, float x, float y) {
  if (x < r->xmin) r->xmin = x;
  if (x > r->xmax) r->xmax = x;
  if (y < r->ymin) r->ymin = y;
  if (y > r->ymax) r->ymax = y;
}

void path_bounds(ixa_aep_path *p) {
  ixa_rect_empty(&p->bounds);
  for (int32_t i = 0; i < p->count; i++) {
    float x = p->vertices[2 * i], y = p->vertices[2 * i + 1];
    grow_bounds(&p->bounds, x, y);
    if (!p->tangents) continue;
    // Tangents are offsets from their vertex. Adding them gives the control points, and a cubic
    // curve stays within the hull of its control points, so the bounds hold the whole curve.
    const float *t = &p->tangents[4 * i];
    grow_bounds(&p->bounds, x + t[0], y + t[1]);
    grow_bounds(&p->bounds, x + t[2], y + t[3]);
  }
}

// One path from its entry; false when the block has no room for it.
bool load_path(ixa_aep_path_data *d, int32_t index, const entry *e) {
  ixa_aep_path *p = &d->paths[index];
  // The room is fixed when the block is made. This is tested before anything is freed or
  // overwritten, so a refused path keeps its old vertices and tangents.
  if (e->count > p->room) {
    ixa_log_error(kModule, "%s path %d of %d vertices does not fit its %d", "ixa_play_work_set_aep_paths",
                  (int)index, (int)e->count, (int)p->room);
    return false;
  }
  // Frees the old tangents first, so a path that is no longer Bezier ends with none, which is what
  // path_bounds tests for.
  free_path_buffers(p);
  p->flags = e->flags;
  p->count = e->count;
  bool wide = (e->flags & IXA_AEP_PATH_WIDE) != 0, bezier = (e->flags & IXA_AEP_PATH_BEZIER) != 0;
  // Four floats for each vertex, with room for at least one vertex so that the size asked for is
  // never zero.
  if (bezier) p->tangents = static_cast<float *>(ixa_alloc(16 * (p->count > 0 ? p->count : 1)));
  uint32_t per_vertex = bezier ? 6 : 2;
  for (int32_t i = 0; i < p->count; i++) {
    // Index of the vertex's first value: Bezier vertex 2 starts at 12, with x and y at 12 and 13
    // and its tangents at 14 to 17.
    uint32_t at = per_vertex * (uint32_t)i;
    p->vertices[2 * i] = value_at(e->values, at, wide);
    p->vertices[2 * i + 1] = value_at(e->values, at + 1, wide);
    for (int32_t t = 0; bezier && t < 4; t++) p->tangents[4 * i + t] = value_at(e->values, at + 2 + t, wide);
  }
  // Triangulation reads the flags, count, vertices and tangents, so it comes after all of them are
  // set.
  ixa_aep_path_triangulate(d, p);
  // Fewer than three vertices give no triangles; the empty bounds keep such a path out of the
  // union in classify.
  if (p->count > 2) path_bounds(p);
  else ixa_rect_empty(&p->bounds);
  return true;
}

bool same_point(const float *a, const float *b) { return a[0] == b[0] && a[1] == b[1]; }

// Two triangles that tile an axis-aligned rectangle: every vertex a corner
// of their bounds, each triangle three different corners, all four used.
bool tiles_rectangle(const float *v) {
  ixa_rect r;
  ixa_rect_empty(&r);
  for (int32_t i = 0; i < 6; i++) grow_bounds(&r, v[2 * i], v[2 * i + 1]);
  if (!(r.xmax > r.xmin) || !(r.ymax > r.ymin)) return false;
  uint32_t used = 0;
  for (int32_t t = 0; t < 2; t++) {
    uint32_t corners = 0;
    for (int32_t i = 3 * t; i < 3 * t + 3; i++) {
      const float *p = &v[2 * i];
      // Exact comparison works here because the bounds were copied from these same floats.
      bool on_x = p[0] == r.xmin || p[0] == r.xmax, on_y = p[1] == r.ymin || p[1] == r.ymax;
      if (!on_x || !on_y) return false;
      // Corners are numbered 0 to 3, adding 1 for the right-hand x and 2 for the larger y, and
      // each sets its own bit.
      corners |= 1u << ((p[0] == r.xmax ? 1 : 0) + (p[1] == r.ymax ? 2 : 0));
    }
    // A triangle that repeats a corner has no area and sets fewer than three bits.
    if (__builtin_popcount(corners) != 3) return false;
    used |= corners;
  }
  return used == 0xF && !same_point(v, v + 2);
}

// Reads the paths' bounds and drawn meshes, so it must run after they are triangulated. The
// content flag is left alone; recompute_content sets that one.
void classify(ixa_aep_path_data *d) {
  ixa_rect_empty(&d->bounds);
  for (int32_t i = 0; i < d->path_count; i++)
    if (!ixa_rect_is_empty(&d->paths[i].bounds)) ixa_rect_union(&d->bounds, &d->bounds, &d->paths[i].bounds);
  d->flags &= ~(uint8_t)(IXA_AEP_RECTANGLE | IXA_AEP_NOT_RECTANGLE | IXA_AEP_INVERTED);
  const ixa_aep_path *p = d->paths;
  // The path count is tested before p is read, as a block without paths has no first path. The
  // layout matters because tiles_rectangle steps two floats per vertex and would misread texture
  // coordinates.
  bool rectangle = d->colour_count == 1 && d->path_count == 1 && d->layout == IXA_AEP_LAYOUT_XY &&
                   p->drawn && p->drawn_count == 6 && tiles_rectangle(p->drawn);
  d->flags |= rectangle ? IXA_AEP_RECTANGLE : IXA_AEP_NOT_RECTANGLE;
  if (ixa_aep_path_data_check_inverted(d)) d->flags |= IXA_AEP_INVERTED;
}

// Decides whether the block draws its source as content or serves as a mask. Content needs a known
// source, at most one path, no inversion, and the mask state absent from the layer's render flags.
void recompute_content(ixa_aep_path_data *d) {
  bool content = !(ixa_layer_render_flags() & IXA_RENDER_PATH_MASK_STATE) && d->source != IXA_AEP_SOURCE_NONE &&
                 d->path_count <= 1 && !(d->path_count == 1 && (d->paths[0].flags & IXA_AEP_PATH_INVERTED));
  d->flags = content ? (uint8_t)(d->flags | IXA_AEP_CONTENT) : (uint8_t)(d->flags & ~IXA_AEP_CONTENT);
  // The source and layout constants share values, solid with XY as 1 and bitmap with UVXY as 2, so
  // the source can be stored as the layout.
  uint8_t layout = content ? d->source : (uint8_t)IXA_AEP_LAYOUT_XY;
  // A block made for a solid source has no room for texture coordinates.
  if (layout == IXA_AEP_LAYOUT_UVXY && d->slot_floats < 4) layout = IXA_AEP_LAYOUT_XY;
  // When the layout does change, only the slot pointers are moved; the caller has to triangulate
  // every path again, which load_paths does by comparing with the earlier layout.
  if (layout == d->layout) return;
  d->layout = layout;
  ixa_aep_path_data_layout_slots(d);
}

// Loads the paths of a set; with a new slot layout every other path is
// triangulated again too.
void load_paths(ixa_aep_path_data *d, const path_set *s, uint8_t layout_before) {
  // A set may name more paths than the block was made for; those beyond the block's count are
  // ignored.
  for (int32_t i = 0; i < s->path_count && i < d->path_count; i++)
    if (s->present[i]) load_path(d, i, &s->entries[i]);
  if (d->layout != layout_before)
    for (int32_t i = 0; i < d->path_count; i++)
      if (i >= s->path_count || !s->present[i]) ixa_aep_path_triangulate(d, &d->paths[i]);
  classify(d);
}

void apply_path_set(ixa_aep_path_data *d, int32_t frame, const path_set *s) {
  d->frame = frame;
  // An older deferred set must not overwrite this one later. This frees the pending copy, so the
  // entries of s must not point into it while the block still owns it.
  drop_pending(d);
  // The flags go in before the vertices because recompute_content reads the inversion flag of path
  // 0 to choose the layout that load_paths then fills.
  for (int32_t i = 0; i < s->path_count && i < d->path_count; i++)
    if (s->present[i]) d->paths[i].flags = s->entries[i].flags;
  uint8_t layout_before = d->layout;
  recompute_content(d);
  load_paths(d, s, layout_before);
}

void attach(ixa_play_work *w, ixa_aep_path_data **slot, ixa_aep_path_data *d, uint32_t flag) {
  // The old block is freed here, so whatever the new one takes from it must be copied beforehand.
  if (*slot) ixa_aep_path_data_free(*slot);
  *slot = d;
  w->display_flags |= flag;
}

ixa_aep_path_data *header_block(ixa_play_work *w, uint16_t width, uint16_t height) {
  // An object that already has a mask block keeps its source; the callers stop on null.
  if (w->path_mask) return nullptr;
  // With zero paths the rooms are never read, so null will do.
  ixa_aep_path_data *d = ixa_aep_path_data_create(0, nullptr, 1, nullptr);
  d->width = width, d->height = height;
  attach(w, &w->path_mask, d, IXA_DISPLAY_PATH_MASK);
  return d;
}

void report_cut(const char *operation) { ixa_log_error(kModule, "%s path data cut short", operation); }

// Absent paths get no room, and rooms never grow: a later set that brings vertices for such a path
// is refused by load_path.
void rooms_of(const path_set *s, int32_t *rooms) {
  for (int32_t i = 0; i < s->path_count; i++) rooms[i] = s->present[i] ? s->entries[i].count : 0;
}

// The name of a bitmap character, as the host knows it.
bool bitmap_name(char *out, const ixa_play_work *w, uint16_t character) {
  if (!w->data) return false;
  const ixa_tag *tag = ixa_data_find_character(&w->data->index, character);
  // The name's string index is a 16-bit value at offset 6, so the body must hold at least 8 bytes.
  if (!tag || ixa_tag_code(tag) != IXA_TAG_DEFINE_BITS || ixa_tag_length(tag) < 8) return false;
  const char *name = ixa_data_string(w->data, ixa_get_u16(tag->body, 6));
  return name && ixa_image_name(out, kNameSize, name, w->data);
}

void set_mapping(ixa_aep_path_data *d, const uint8_t *info) {
  uint32_t texture;
  uint16_t width, height, x0, y0;
  // The record is a plain byte buffer with no promised alignment, so its fields are copied out
  // rather than read through a cast.
  memcpy(&texture, info, 4);
  memcpy(&width, info + 4, 2);
  memcpy(&height, info + 6, 2);
  memcpy(&x0, info + 8, 2);
  memcpy(&y0, info + 12, 2);
  // A zero size counts as 1 to avoid dividing by zero. A width of 200 gives u_scale 0.005, so x =
  // 100 adds 0.5 to u.
  float w = width ? (float)width : 1.0f, h = height ? (float)height : 1.0f;
  d->u_scale = 1.0f / w, d->v_scale = 1.0f / h;
  d->u_offset = (float)x0 / w / 2.0f, d->v_offset = (float)y0 / h / 2.0f;
  d->texture = texture;
}

}  // namespace

// One allocation holds the struct, the path records, the vertices, the slots and the colours, in
// that order. A path with room 4 takes 8 vertex floats and 6 slot vertices, which are 12 floats,
// or 24 when the header's source is a bitmap. Only spill meshes, tangents and the pending copy are
// allocated apart.
ixa_aep_path_data *ixa_aep_path_data_create(int32_t paths, const int32_t *rooms, int32_t colours,
                                            const ixa_aep_path_data *header) {
  bool bitmap = header && header->source == IXA_AEP_SOURCE_BITMAP;
  int32_t slot_floats = bitmap ? 4 : 2, vertices = 0, slots = 0;
  for (int32_t i = 0; i < paths; i++) vertices += rooms[i], slots += slot_vertices(rooms[i]);
  int32_t size = (int32_t)sizeof(ixa_aep_path_data) + paths * (int32_t)sizeof(ixa_aep_path) +
                 (2 * vertices + slot_floats * slots) * (int32_t)sizeof(float) + colours * (int32_t)sizeof(uint32_t);
  auto *d = static_cast<ixa_aep_path_data *>(ixa_alloc(size));
  // Zero matters to the pointers: the freeing functions and the layout step take null as nothing
  // held.
  memset(d, 0, (size_t)size);
  if (header) {
    memcpy(d, header, sizeof *d);
    // The copied struct brings the header's pending pointer and chain link along. They still
    // belong to the old block, and keeping them would free the copy twice.
    d->pending = nullptr, d->pending_length = 0, d->next_pending = nullptr;
  }
  // No set is applied yet; -1 keeps a first set for frame 0 from looking already applied.
  d->frame = -1;
  d->size = size;
  d->slot_floats = (uint8_t)slot_floats;
  d->path_count = paths, d->vertex_count = vertices, d->slot_count = slots, d->colour_count = colours;
  d->layout = bitmap ? IXA_AEP_LAYOUT_UVXY : IXA_AEP_LAYOUT_XY;
  d->paths = reinterpret_cast<ixa_aep_path *>(d + 1);
  d->vertex_area = reinterpret_cast<float *>(d->paths + paths);
  d->slot_area = d->vertex_area + 2 * vertices;
  d->colours = reinterpret_cast<uint32_t *>(d->slot_area + slot_floats * slots);
  if (colours > 0) d->colours[0] = header && header->colour_count > 0 ? header->colours[0] : 0xFFFFFFFF;
  float *v = d->vertex_area;
  for (int32_t i = 0; i < paths; i++) {
    ixa_aep_path *p = &d->paths[i];
    p->room = rooms[i];
    p->vertices = v;
    v += 2 * rooms[i];
    ixa_rect_empty(&p->bounds);
  }
  ixa_rect_empty(&d->bounds);
  ixa_aep_path_data_layout_slots(d);
  return d;
}

// Shares out the slot area by room, using the stride of the current layout, which may be less than
// the block reserved. With two paths of room 4, the second starts at float 12 in XY and at float
// 24 in UVXY.
void ixa_aep_path_data_layout_slots(ixa_aep_path_data *d) {
  int32_t stride = d->layout == IXA_AEP_LAYOUT_UVXY ? 4 : 2, at = 0;
  for (int32_t i = 0; i < d->path_count; i++) {
    ixa_aep_path *p = &d->paths[i];
    // Compared before slots moves, so that a mesh drawn from the slots follows them. A spill mesh
    // stays where it is.
    bool drew_slots = p->drawn == p->slots;
    p->slots = d->slot_area + stride * at;
    if (drew_slots) p->drawn = p->slots;
    at += slot_vertices(p->room);
  }
}

void ixa_aep_path_data_free_buffers(ixa_aep_path_data *d) {
  for (int32_t i = 0; i < d->path_count; i++) free_path_buffers(&d->paths[i]);
}

void ixa_aep_path_data_free(ixa_aep_path_data *d) {
  if (!d) return;
  // A freed block left on the chain would be reached by the next update.
  drop_pending(d);
  ixa_aep_path_data_free_buffers(d);
  ixa_free(d);
}

bool ixa_aep_path_data_check_inverted(const ixa_aep_path_data *d) {
  if (d->path_count <= 0) return false;
  // The first path decides for the whole block; a path that disagrees is logged but does not
  // change the answer.
  uint16_t first = d->paths[0].flags & IXA_AEP_PATH_INVERTED;
  for (int32_t i = 1; i < d->path_count; i++)
    if ((d->paths[i].flags & IXA_AEP_PATH_INVERTED) != first) {
      ixa_log_error(kModule, "%s mask invert flag not match", "ixa_aep_path_data_check_inverted");
      break;
    }
  return first != 0;
}

void ixa_play_work_set_aep_solid(ixa_play_work *w, uint32_t colour, uint16_t width, uint16_t height) {
  ixa_aep_path_data *d = header_block(w, width, height);
  if (!d) return;
  d->source = IXA_AEP_SOURCE_SOLID;
  d->colours[0] = colour;
}

void ixa_play_work_set_aep_bitmap(ixa_play_work *w, uint16_t character, uint16_t width, uint16_t height) {
  ixa_aep_path_data *d = header_block(w, width, height);
  if (!d) return;
  // Kept even when the lookup below fails. The source then stays none, so later paths act as a
  // mask and not as content.
  d->bitmap_id = character;
  char name[kNameSize];
  uint8_t info[kBitmapInfoSize] = {};
  if (!bitmap_name(name, w, character) || !ixa_render_live.get_bitmap_info(info, name)) return;
  set_mapping(d, info);
  // No slots exist yet to be laid out, as this block has no paths; the first path set makes a
  // block with four floats per slot vertex.
  d->source = d->layout = d->initial_layout = IXA_AEP_SOURCE_BITMAP;
}

void ixa_play_work_set_aep_paths(ixa_play_work *w, int32_t frame, bool forced, uint32_t mask, const uint8_t *block,
                                 uint32_t length) {
  path_set s;
  if (!read_path_set(&s, mask, block, length)) {
    report_cut("ixa_play_work_set_aep_paths");
    return;
  }
  ixa_aep_path_data *d = w->path_mask;
  // A block without paths only carries a source, so the first path set replaces it with one sized
  // for its paths.
  if (!d || d->path_count == 0) {
    int32_t rooms[kMaxPaths];
    rooms_of(&s, rooms);
    ixa_aep_path_data *made = ixa_aep_path_data_create(s.path_count, rooms, 1, d);
    for (int32_t i = 0; i < s.path_count; i++) made->paths[i].flags = s.entries[i].flags;
    attach(w, &w->path_mask, made, IXA_DISPLAY_PATH_MASK);
    apply_path_set(made, frame, &s);
    return;
  }
  // This frame is already applied. A set still deferred for another frame is out of date and is
  // dropped.
  if (frame == d->frame) {
    drop_pending(d);
    return;
  }
  if (forced) {
    apply_path_set(d, frame, &s);
    return;
  }
  // Only the newest set is kept. Dropping also takes the block off the chain; linking it twice
  // would turn the chain into a loop.
  drop_pending(d);
  // The set is applied after this call returns, so its bytes are copied, just those the entries
  // used.
  d->pending = static_cast<uint8_t *>(ixa_alloc(s.used > 0 ? (int32_t)s.used : 1));
  memcpy(d->pending, block, s.used);
  d->pending_length = s.used;
  d->pending_mask = mask;
  d->pending_frame = frame;
  d->next_pending = pending_chain;
  pending_chain = d;
}

void ixa_aep_path_data_apply_pending(ixa_aep_path_data *d) {
  if (!d->pending) return;
  // Applying drops the pending copy, which the path set still reads: the
  // copy is taken off the data first and freed once it is applied.
  uint8_t *copy = d->pending;
  // With pending cleared, the drop_pending inside apply_path_set finds no copy to free.
  d->pending = nullptr;
  unchain(d);
  path_set s;
  // The copy was read once already; it reads the same again.
  read_path_set(&s, d->pending_mask, copy, d->pending_length);
  apply_path_set(d, d->pending_frame, &s);
  ixa_free(copy);
}

void ixa_play_work_update_aep_paths(ixa_play_work *w) {
  if (w->path_mask) ixa_aep_path_data_apply_pending(w->path_mask);
}

// Each pass takes the head block off the chain, so the loop ends when none is left.
void ixa_aep_update_registered(void) {
  while (pending_chain) ixa_aep_path_data_apply_pending(pending_chain);
}

// Forgets the head only; the blocks keep their pending copies, which are freed along with them.
void ixa_aep_forget_pending(void) { pending_chain = nullptr; }

void ixa_play_work_set_aep_color_paths(ixa_play_work *w, int32_t frame, bool forced, const uint8_t *block,
                                       uint32_t length) {
  ixa_aep_path_data *d = w->path_shape;
  // An existing block changes only for a forced set of another frame; nothing is deferred here.
  if (d && (!forced || frame == d->frame)) return;
  uint32_t at = 4, path_mask = 0, colour_mask = 0;
  if (length < 4) return report_cut("ixa_play_work_set_aep_color_paths");
  // Bit 0 announces a path set, bit 1 a colour table and bit 2 one colour index byte per path,
  // stored in that order.
  uint32_t k = ixa_get_u32(block, 0);
  // Zeroed so that a record without a path set makes a block of zero paths.
  path_set s = {};
  if (k & 1) {
    if (length - at < 4) return report_cut("ixa_play_work_set_aep_color_paths");
    path_mask = ixa_get_u32(block, at);
    at += 4;
    if (!read_path_set(&s, path_mask, block + at, length - at)) return report_cut("ixa_play_work_set_aep_color_paths");
    at += s.used;
  }
  const uint8_t *colours = nullptr;
  if (k & 2) {
    if (length - at < 4) return report_cut("ixa_play_work_set_aep_color_paths");
    colour_mask = ixa_get_u32(block, at);
    at += 4;
    colours = block + at;
    if ((uint32_t)__builtin_popcount(colour_mask) * 4 > length - at) return report_cut("ixa_play_work_set_aep_color_paths");
    at += 4 * (uint32_t)__builtin_popcount(colour_mask);
  }
  if (!d) {
    // The table is sized by its highest index: mask 0x5 makes three entries although only two
    // colours are stored.
    int32_t rooms[kMaxPaths], colour_count = highest_bit_count(colour_mask);
    rooms_of(&s, rooms);
    d = ixa_aep_path_data_create(s.path_count, rooms, colour_count > 0 ? colour_count : 1, nullptr);
    // The paths are filled with the colours of the table.
    d->source = IXA_AEP_SOURCE_SOLID;
    // The bytes run by path index, absent paths included. Paths past the end of the data keep
    // index 0.
    for (int32_t i = 0; (k & 4) && i < s.path_count && at + (uint32_t)i < length; i++)
      d->paths[i].colour_index = block[at + i];
    attach(w, &w->path_shape, d, IXA_DISPLAY_PATH_CONTENT);
  }
  d->frame = frame;
  // Passing the current layout as the earlier one tells load_paths that nothing moved, so absent
  // paths are not triangulated again.
  if (k & 1) load_paths(d, &s, d->layout);
  // i is the table index and n the position among the stored colours: with mask 0x5, entry 2 takes
  // the second value. n advances even for entries the block has no place for, which keeps later
  // reads in step.
  for (int32_t i = 0, n = 0; colours && i < 32; i++)
    if (colour_mask & (1u << i)) {
      if (i < d->colour_count) d->colours[i] = ixa_get_u32(colours, 4 * (uint32_t)n);
      n++;
    }
}

void ixa_aep_path_data_triangulate_all(ixa_aep_path_data *d) {
  for (int32_t i = 0; i < d->path_count; i++) ixa_aep_path_triangulate(d, &d->paths[i]);
  classify(d);
}

void ixa_play_work_free_aep(ixa_play_work *w) {
  ixa_aep_path_data_free(w->path_mask);
  ixa_aep_path_data_free(w->path_shape);
  w->path_mask = w->path_shape = nullptr;
}

// The content state depends on the layer's render flags. Every mask path is triangulated even if
// the layout stays, because clipping to the source follows the content flag.
static void rebuild(ixa_play_work *w) {
  if (ixa_aep_path_data *d = w->path_mask) {
    recompute_content(d);
    ixa_aep_path_data_triangulate_all(d);
  }
  // A dead child is skipped together with everything below it.
  for (ixa_play_work *c = w->first_child; c; c = c->next_sibling)
    if (!(c->play_flags & IXA_PLAY_DEAD)) rebuild(c);
}

void ixa_play_work_rebuild_aep_tree(ixa_play_work *w) {
  if (!(w->play_flags & IXA_PLAY_DEAD)) rebuild(w);
}

void ixa_play_work_change_aep_masked_get_bitmap_info(ixa_play_work *w, ixa_aep_path_data *d, const uint8_t *info) {
  static const char kName[] = "ixa_play_work_change_aep_masked_get_bitmap_info";
  // The block already has room for texture coordinates, so only the mapping changes and the slots
  // are written again with it.
  if (d->source == IXA_AEP_SOURCE_BITMAP && d->layout == IXA_AEP_LAYOUT_UVXY) {
    set_mapping(d, info);
    ixa_aep_path_data_triangulate_all(d);
    return;
  }
  if (d->source == IXA_AEP_SOURCE_NONE && d->layout == IXA_AEP_LAYOUT_XY) return;
  if (d->source != IXA_AEP_SOURCE_SOLID || d->layout != IXA_AEP_LAYOUT_XY) {
    ixa_log_error(kModule, "%s unknown data type(src_type=%d:mesh_type=%d).", kName, (int)d->source, (int)d->layout);
    return;
  }
  // The block will be replaced, so the object's pointer to it has to be found first.
  ixa_aep_path_data **slot = w->path_mask == d ? &w->path_mask : w->path_shape == d ? &w->path_shape : nullptr;
  if (!slot) {
    ixa_log_error(kModule, "%s solid_to_bitmap failed.", kName);
    return;
  }
  int32_t rooms[kMaxPaths];
  for (int32_t i = 0; i < d->path_count; i++) rooms[i] = d->paths[i].room;
  // A solid block reserves two floats per slot vertex and a textured one needs four, so a new
  // block is made. The source is changed in a copy, leaving the old block intact.
  ixa_aep_path_data header = *d;
  header.source = IXA_AEP_SOURCE_BITMAP;
  ixa_aep_path_data *b = ixa_aep_path_data_create(d->path_count, rooms, d->colour_count, &header);
  // Creation resets the frame to -1; restoring it keeps the current frame's set from being applied
  // again.
  b->frame = d->frame;
  b->initial_layout = IXA_AEP_LAYOUT_UVXY;
  // Equal rooms give both blocks the same vertex arrangement, so the area can be copied whole.
  memcpy(b->vertex_area, d->vertex_area, (size_t)d->vertex_count * 2 * sizeof(float));
  memcpy(b->colours, d->colours, (size_t)d->colour_count * sizeof(uint32_t));
  for (int32_t i = 0; i < d->path_count; i++) {
    const ixa_aep_path *from = &d->paths[i];
    ixa_aep_path *to = &b->paths[i];
    // Copied field by field, because the vertex and slot pointers must stay those of the new
    // block.
    to->bounds = from->bounds, to->flags = from->flags, to->count = from->count;
    to->colour_index = from->colour_index;
    if (!from->tangents) continue;
    // The tangents get their own copy, since freeing the old block below frees the originals.
    to->tangents = static_cast<float *>(ixa_alloc(16 * (from->count > 0 ? from->count : 1)));
    memcpy(to->tangents, from->tangents, 16 * (size_t)from->count);
  }
  *slot = b;
  ixa_aep_path_data_free(d);
  // The mapping comes before triangulation, which writes the texture coordinates from it into
  // slots that are still empty.
  set_mapping(b, info);
  ixa_aep_path_data_triangulate_all(b);
}
