// Place records of the writer: every field of a place tag (packed and
// 16-bit colours, compact matrices, 3D fields, clip-action and filter
// blocks, mask blocks, class names), the filter blocks they carry, and
// helpers that lay out frames of a timeline.
#ifndef IXA_WRITER_PLACE_H
#define IXA_WRITER_PLACE_H

#include <stdint.h>

#include <string>
#include <vector>

#include "ixa-writer.h"

namespace ixaw {

// Path-mask path flags.
enum : uint16_t {
  kMaskWide = 0x1,       // 32-bit values
  kMaskComplex = 0x2,    // always the tessellator
  kMaskConvex = 0x4,     // a fan
  kMaskKeepOrder = 0x8,
  kMaskBezier = 0x10,    // tangents at every vertex
  kMaskNoClip = 0x20,
  kMaskInverted = 0x40
};

// One closed path of a path-mask set: vertices as x, y pairs in twips and,
// for Bezier paths, in-tangent dx, dy and out-tangent dx, dy per vertex.
struct MaskPath {
  uint16_t flags = 0;
  std::vector<int32_t> points;
  std::vector<int32_t> tangents;
};

// Paths in pixels: a polygon through x, y pairs; an axis-aligned
// rectangle; a Bezier loop with four tangent values per vertex.
MaskPath mask_polygon(const std::vector<float> &xy, uint16_t flags = 0);
MaskPath mask_rectangle(float x0, float y0, float x1, float y1, uint16_t flags = 0);
MaskPath mask_bezier_loop(const std::vector<float> &xy, const std::vector<float> &tangents, uint16_t flags = 0);

// A morph shape character (tag 130): start and end values side by side.
// A style: flags (bit 0 widths, 1 miter, 2 colours, 3 matrix, 4 bitmap
// fill, 5 gradient, 7 linear RGB, 8 reflect, 9 repeat), fill type, caps
// and joins, then the fields its flags name. Gradient entries: start
// ratio, end ratio, start colour, end colour (R, G, B, A).
struct MorphStyle {
  uint16_t flags = 0;
  uint8_t fill_type = 0, caps = 0;
  uint16_t width[2] = {0, 0};
  uint16_t miter = 0, bitmap = 0;
  uint8_t colour[2][4] = {{0, 0, 0, 255}, {0, 0, 0, 255}};
  // start a, start d, end a, end d, start b, start c, end b, end c (/1024),
  // start tx, start ty, end tx, end ty (twips)
  int32_t matrix[12] = {1024, 1024, 1024, 1024, 0, 0, 0, 0, 0, 0, 0, 0};
  std::vector<std::vector<uint8_t>> gradient;
  int16_t focal[2] = {0, 0};
};

// A path: styles (1-based), the first point (start x, end x, start y, end
// y in twips) and per quadratic segment start and end control dx, dy and
// anchor dx, dy (control relative to the previous point, anchor to the
// control): start control dx, end control dx, start control dy, end
// control dy, then the same for the anchor.
struct MorphPath {
  uint8_t fill0 = 0, fill1 = 0, line = 0;
  int16_t first[4] = {0, 0, 0, 0};
  std::vector<std::vector<int16_t>> segments;
};

struct MorphShape {
  uint16_t id = 0;
  int32_t start_bounds[4] = {0, 0, 0, 0};  // xmin, xmax, ymin, ymax in twips
  int32_t end_bounds[4] = {0, 0, 0, 0};
  std::vector<MorphStyle> fills, lines;
  std::vector<MorphPath> paths;
};

Tag morph_tag(const MorphShape &shape);
// A path of straight segments through x, y pairs of start and end points
// (pixels), each written as a quadratic curve with its control halfway.
MorphPath morph_polygon(const std::vector<float> &start, const std::vector<float> &end, uint8_t fill0,
                        uint8_t line = 0);

// Place tag fields; each optional field is written when its flag is set
// (flag bit 31 writes the extended word, whose bits 1 to 6 write the
// pivot z, the skipped block, the mask blocks and parameters).
struct Place {
  uint32_t flags = 0;
  uint32_t extended = 0;
  uint16_t depth = 1;
  uint16_t end_frame = 0xFFFF;
  uint16_t id = 0, ratio = 0, clip_depth = 0;
  std::string name;
  uint8_t blend = 0;
  int32_t scale[2] = {1024, 1024};
  int32_t skew[2] = {0, 0};
  int32_t translate[2] = {0, 0};  // twips
  int16_t colour_mul[4] = {255, 255, 255, 255};
  int16_t colour_add[4] = {0, 0, 0, 0};
  uint32_t packed_mul = 0xFFFFFFFF, packed_add = 0;
  std::vector<uint8_t> clip_actions;  // its size word at byte 4 is filled in
  std::vector<uint8_t> filters;       // a filter block (filter_block)
  int32_t offset3d[3] = {0, 0, 0};    // pivot, twips
  int32_t place_word = 0;             // host shape id
  int16_t short_scale[2] = {0, 0};
  int16_t short_skew[2] = {0, 0};
  std::string class_name;
  int32_t z = 0;
  int32_t matrix3[9] = {1024, 0, 0, 0, 1024, 0, 0, 0, 1024};
  uint32_t filter_entry = 0;  // special filter: 16-bit value, 8-bit, 8-bit
  // Path-mask data: block A's paths by set bit of its mask (extended bit
  // 3), the solid source (bit 4: colour, width, height), the bitmap source
  // (bit 5: character, width, height) and block B (bit 6): its flag word,
  // paths by set bit of their mask, colours by set bit of theirs and one
  // colour index per path.
  uint32_t mask_bits = 0;
  std::vector<MaskPath> mask_paths;
  uint32_t solid_colour = 0;
  uint16_t solid_size[2] = {0, 0};
  uint16_t bitmap_id = 0;
  uint16_t bitmap_size[2] = {0, 0};
  uint32_t colour_flags = 0;
  uint32_t colour_path_bits = 0;
  std::vector<MaskPath> colour_paths;
  uint32_t colour_bits = 0;
  std::vector<uint32_t> colours;
  std::vector<uint8_t> colour_indexes;
};

// A place of a new child at `depth` (character `id`, 0 for none) carrying
// a path-mask set of `paths`: over a solid source of `colour` (R, G, B, A
// bytes) or a bitmap character, the source `width` x `height` pixels.
Place place_solid_paths(uint16_t depth, uint16_t id, uint32_t colour, uint16_t width, uint16_t height,
                        const std::vector<MaskPath> &paths);
Place place_bitmap_paths(uint16_t depth, uint16_t id, uint16_t bitmap, uint16_t width, uint16_t height,
                         const std::vector<MaskPath> &paths);

Tag place_tag(const Place &place, Strings &strings);

// A place record of a new child: character `id` at `depth`, optionally at
// (x, y) in pixels.
Place place_new(uint16_t depth, uint16_t id);
Place place_at(uint16_t depth, uint16_t id, float x, float y);
// A move of the child at `depth` to (x, y) in pixels.
Place place_move(uint16_t depth, float x, float y);

// Filter block of placement data: the count, the end offset, the start
// offsets and each filter's data.
std::vector<uint8_t> filter_block(const std::vector<std::vector<uint8_t>> &filters);
// Filter data: a blur (values 16.16), a colour matrix of twenty 16.16
// values, and an 88-byte hsv entry.
std::vector<uint8_t> blur_filter(int32_t blur_x, int32_t blur_y, uint8_t quality);
std::vector<uint8_t> colour_matrix_filter(const int32_t values[20]);
std::vector<uint8_t> hsv_filter(uint8_t kind, int16_t hue, int8_t saturation, int8_t value);

// Appends one frame holding `tags` to a timeline.
void add_frame(Timeline &timeline, const std::vector<Tag> &tags);

}  // namespace ixaw

#endif
