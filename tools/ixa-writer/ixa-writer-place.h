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
  std::vector<uint16_t> mask_entries;  // mask block A: entries after its mask word
  uint32_t mask_bits = 0;
};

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
