// Writer of animation data: lays out a movie description as the player
// reads it, in either byte order (with the swap list the other order
// needs), with a plain or scrambled string area.
#ifndef IXA_WRITER_H
#define IXA_WRITER_H

#include <stdint.h>

#include <string>
#include <vector>

namespace ixaw {

// A growing byte block that remembers where each multi-byte value sits,
// so the block can be written in the other byte order with a swap list.
class Bytes {
 public:
  size_t size() const { return data_.size(); }
  const std::vector<uint8_t> &data() const { return data_; }
  void u8(uint8_t v) { data_.push_back(v); }
  void u16(uint16_t v) { put(&v, 2); }
  void u32(uint32_t v) { put(&v, 4); }
  void i16(int16_t v) { put(&v, 2); }
  void i32(int32_t v) { put(&v, 4); }
  void f32(float v) { put(&v, 4); }
  void pad4() { while (data_.size() % 4) data_.push_back(0); }
  void raw(const std::vector<uint8_t> &bytes) { data_.insert(data_.end(), bytes.begin(), bytes.end()); }
  // Appends another block, its values included.
  void append(const Bytes &other);
  void set_u32(size_t at, uint32_t v);
  void set_u16(size_t at, uint16_t v);
  struct Field {
    uint32_t at;
    uint8_t width;
  };
  const std::vector<Field> &fields() const { return fields_; }

 private:
  void put(const void *v, uint8_t width);
  std::vector<uint8_t> data_;
  std::vector<Field> fields_;
};

// Strings of the data: the area starts with the empty string; each string
// takes (length + 4) & ~3 bytes.
class Strings {
 public:
  Strings();
  uint16_t ref(const std::string &text);
  const std::vector<uint8_t> &area() const { return area_; }

 private:
  std::vector<uint8_t> area_;
  std::vector<std::pair<std::string, uint16_t>> known_;
};

struct Tag {
  uint16_t code = 0;
  Bytes body;
  bool long_form = false;
};

struct Label {
  uint16_t frame = 0;
  std::string name;
  // Frame the label-at-frame lookup matches instead, listed in the
  // timeline's separate frame array (flag 0x2); -1: none.
  int32_t array_frame = -1;
};

struct Timeline {
  std::vector<Tag> tags;
  // Per frame: the index of its first tag and its tag count.
  std::vector<std::pair<uint32_t, uint32_t>> frames;
  std::vector<Label> labels;
  std::vector<Label> script_labels;
  std::vector<Label> scenes;
};

struct Export {
  uint16_t id = 0;
  std::string name;
};

struct ImportSource {
  std::string name;
  std::vector<Export> characters;  // local id, export name in the source
};

// Deliberate damage for tests: bytes written over the finished block (in
// its final byte order) at an offset into a region the header locates.
struct Damage {
  enum class From { Block, Timeline, Exports, Imports, Strings } from = From::Block;
  uint32_t at = 0;
  std::vector<uint8_t> bytes;
};

struct Movie {
  uint8_t content_version = 10;
  uint16_t version = 0x200;
  std::string name;
  uint32_t flags = 0;  // header flags beyond those the fields below imply
  uint16_t xmin = 0, xmax = 0, ymin = 0, ymax = 0;
  float frame_rate = 30.0f;
  bool fixed_rate = false;
  bool has_background = false;
  uint32_t background = 0;
  std::vector<Export> exports;
  std::vector<ImportSource> imports;
  std::vector<Export> symbols;
  bool has_extra_block = false;
  std::vector<uint8_t> extra_block;
  bool has_bytecode_count = false;
  std::vector<std::vector<uint8_t>> bytecode_blocks;
  bool has_scale = false;
  uint16_t scale_numerator = 1, scale_denominator = 1;
  Timeline root;
  bool scramble = false;
  std::vector<Damage> damage;
};

Tag remove_tag(uint16_t depth);
// Labels go sorted by name without case, or in data order in data whose
// header has flag 0x8.
Tag sprite_tag(uint16_t id, const Timeline &timeline, Strings &strings, bool with_offset,
               bool labels_in_data_order = false);
Tag scaling_grid_tag(uint16_t sprite, const int32_t rect[4]);
// A sound character naming the host's sound, and a start-sound tag of it
// with a volume envelope of (position in samples at 44 kHz, level 0 to
// 32768) points (none: no envelope).
Tag sound_tag(uint16_t id, const std::string &name, Strings &strings);
struct SoundPoint {
  uint32_t position;
  uint16_t level;
};
Tag start_sound_tag(uint16_t id, const std::vector<SoundPoint> &points);
// A bitmap (flags, id, image name, size) and a shape (its index names the
// host geometry "<movie name>_shape<index>").
Tag bitmap_tag(uint16_t id, uint16_t width, uint16_t height, const std::string &image, Strings &strings,
               uint16_t flags = 0);
Tag shape_tag(uint16_t id, const float bounds[4]);
// A button: records naming the character each state shows (state bits 1 up,
// 2 over, 4 down, 8 hit test) at a depth and position, and condition
// records of condition bits, a key code and action bytes.
struct ButtonRecord {
  uint32_t states = 0;
  int16_t depth = 1;
  uint16_t character = 0;
  float x = 0, y = 0;  // pixels; written only when not both 0
  uint8_t blend = 0;   // written only when not 0
};
struct ButtonCondition {
  uint16_t bits = 0;
  uint8_t key = 0;
  std::vector<uint8_t> actions = {0};
};
// Sound entries (at most four: leaving, rolling over, pressing, releasing;
// sound 0 writes no entry), each with the bytes of its sound-info record.
struct ButtonSound {
  uint16_t sound = 0;
  std::vector<uint8_t> info;
};
Tag button_tag(uint16_t id, const std::vector<ButtonRecord> &records,
               const std::vector<ButtonCondition> &conditions, const std::vector<ButtonSound> &sounds = {});
// The sound record of a button: its id and the four sound ids; the player
// reads the sounds from the button's own entries and passes this record.
Tag button_sound_tag(uint16_t button, const uint16_t sounds[4]);
// A font: its first value, id, two names, the values the font code reads
// and one character code per glyph.
Tag font_tag(uint16_t id, const std::string &name, const std::string &second_name,
             const std::vector<uint16_t> &codes, Strings &strings, uint16_t first = 0,
             const std::vector<uint16_t> &values = {});
// An edit-text character: flags (bit 7, the initial text, is set when the
// text is not empty; bit 18 writes the fixed position, bit 19 the extra
// letter spacing), font, margins, colour and bounds in twips.
struct EditText {
  uint32_t flags = 0;
  uint16_t id = 0, font_id = 0, font_height = 240;
  uint16_t left_margin = 0, right_margin = 0, indent = 0;
  int16_t leading = 0;
  uint8_t colour[4] = {0, 0, 0, 255};
  int32_t bounds[4] = {0, 2000, 0, 400};  // xmin, xmax, ymin, ymax
  std::string text;
  int16_t fixed_x = 0, fixed_y = 0, extra_spacing = 0;
};
Tag edit_text_tag(const EditText &text, Strings &strings);

// A static text character: bounds (twips), a transform (flags bit 0
// scale, bit 1 rotate/skew in 1/1024, bit 2 translate in twips; all six
// values are written), glyph entries and text records of 32 bytes.
struct StaticTextRecord {
  uint32_t flags = 0;  // bit 0 x set, bit 1 y set, bit 3 font set
  uint16_t first = 0, count = 0, font_id = 0, height = 240;
  int16_t x = 0, y = 0;
  uint8_t colour[4] = {0, 0, 0, 255};
};
struct StaticText {
  uint16_t id = 0;
  int32_t bounds[4] = {0, 2000, 0, 400};
  uint32_t transform_flags = 0;
  int32_t transform[6] = {1024, 1024, 0, 0, 0, 0};
  std::vector<std::pair<uint16_t, int16_t>> glyphs;  // glyph index, advance in twips
  std::vector<StaticTextRecord> records;
};
Tag static_text_tag(const StaticText &text);
// Appends one tag's framing and body.
void write_tag(Bytes &out, const Tag &tag);
// The timeline header with its tables and tags; offsets from its start.
Bytes write_timeline(const Timeline &timeline, Strings &strings, bool labels_in_data_order);

enum class Order { Native, Other };

struct Written {
  std::vector<uint8_t> data;
  std::vector<uint16_t> swap;  // ended by 0; empty for native order
};

// Writes the movie; `strings` may already hold the strings tags refer to.
Written write(const Movie &movie, Strings &strings, Order order = Order::Native);
// The swap list of a block's values (kinds 0, 1 and 2), ended by 0.
std::vector<uint16_t> swap_list(const std::vector<Bytes::Field> &fields);

}  // namespace ixaw

#endif
