// Reads a movie description node by node into the writer's movie. Every
// attribute of a node must be known and well formed, so a typing error in
// a description is reported with its node instead of being written.
#include "ixa-writer-description.h"
#include "ixa-writer-place.h"

#include <stdlib.h>

#include <map>
#include <type_traits>
#include <set>
#include <vector>

namespace ixaw {

namespace {

// The buffer starts out empty and takes up to 255 characters; a lookup that writes nothing gives
// an empty name, which matches no known node or attribute.
std::string name_of(property_node node) {
  char name[256] = "";
  property_node_name(node, name, sizeof name);
  return name;
}

// One description node with its attributes copied into a map. The readers note in `used_` which
// attributes were asked for, and finish() fails on one that was not. A copy of a Node gets its own
// `used_`, so finish() has to be called on the same object the reads went through.
class Node {
 public:
  // An attribute without a value is stored as an empty string, so has() still sees it and a number
  // reader rejects it instead of using the fallback.
  explicit Node(property_node node) : name(name_of(node)), node_(node) {
    for (property_node a = property_node_traversal(node, PROP_TRAVERSE_ATTR); a;
         a = property_node_traversal(a, PROP_TRAVERSE_NEXT)) {
      const char *value = static_cast<const char *>(property_node_refdata(a));
      attributes_[name_of(a)] = value ? value : "";
    }
  }

  // Throws, so reading stops at the first error. The noreturn mark lets callers go on as if the
  // condition had been checked.
  [[noreturn]] void fail(const std::string &what) const { throw DescriptionError(path(), what); }

  std::string path() const {
    char text[1024] = "";
    property_node_absolute_path(node_, text, sizeof text, 1);
    return text;
  }

  // Does not mark the attribute as read: one that is only tested here is still reported by
  // finish().
  bool has(const char *attribute) const { return attributes_.count(attribute) != 0; }

  // Marks the attribute as read when it is present; the other attribute readers all go through
  // here.
  std::string text(const char *attribute, const std::string &fallback = "") const {
    auto it = attributes_.find(attribute);
    if (it == attributes_.end()) return fallback;
    used_.insert(attribute);
    return it->second;
  }

  // The child nodes in document order (attributes apart).
  std::vector<Node> children() const {
    std::vector<Node> out;
    for (property_node c = property_node_traversal(node_, PROP_TRAVERSE_CHILD); c;
         c = property_node_traversal(c, PROP_TRAVERSE_NEXT))
      if (property_node_type(c) != PROP_TYPE_ATTR) out.emplace_back(c);
    return out;
  }

  // Bytes of the node's own value: hex digits in a text or a bin node.
  std::vector<uint8_t> bytes() const {
    // The type is masked down before the comparison. A bin node's bytes are copied as they are,
    // with a negative size taken as 0; a node without a value gives no bytes; a string is decoded
    // as hex digits; other types are errors.
    int32_t type = property_node_type(node_) & PROP_TYPE_MASK;
    const void *data = property_node_refdata(node_);
    int32_t size = property_node_datasize(node_);
    if (type == PROP_TYPE_BIN) {
      const auto *p = static_cast<const uint8_t *>(data);
      return std::vector<uint8_t>(p, p + (size > 0 ? size : 0));
    }
    if (type == PROP_TYPE_VOID) return {};
    if (type != PROP_TYPE_STR) fail("holds no bytes: write them as hex digits");
    return hex(static_cast<const char *>(data));
  }

  // Every attribute must have been read.
  void finish() const {
    // Call it after the last attribute read. With several unread attributes the first by name is
    // reported, as the map is sorted.
    for (const auto &a : attributes_)
      if (!used_.count(a.first)) fail("unknown attribute '" + a.first + "'");
  }

  // The fallback is returned unchecked and only when the attribute is absent; a present but empty
  // attribute is an error.
  uint64_t unsigned_value(const char *attribute, uint64_t max, uint64_t fallback) const {
    if (!has(attribute)) return fallback;
    std::string t = text(attribute);
    return parse_unsigned(attribute, t, max);
  }

  // `count` 0 takes any number of values.
  std::vector<int64_t> signed_list(const char *attribute, size_t count, int64_t min, int64_t max) const {
    // Base 0 takes decimal, 0x hex and leading-0 octal, so "010" is 8. On bad text or a value out
    // of range the loop stops with `p` still on that value, and the test of `*p` below reports it.
    // "200 400" gives two values, while "200,400" stops at the comma and fails. An absent
    // attribute gives an empty list, which passes only when `count` is 0.
    std::string t = text(attribute);
    std::vector<int64_t> out;
    const char *p = t.c_str();
    char *end = nullptr;
    while (*p) {
      long long v = strtoll(p, &end, 0);
      if (end == p || v < min || v > max) break;
      out.push_back(v);
      p = end;
      while (*p == ' ') p++;
    }
    if (*p || (count && out.size() != count))
      fail("bad value '" + t + "' for " + attribute + ": expected " + (count ? std::to_string(count) + " " : "") +
           "numbers from " + std::to_string(min) + " to " + std::to_string(max));
    return out;
  }

  // Works like signed_list, but the count has to match exactly, 0 included, and there is no range
  // check.
  std::vector<float> float_list(const char *attribute, size_t count) const {
    std::string t = text(attribute);
    std::vector<float> out;
    const char *p = t.c_str();
    char *end = nullptr;
    while (*p) {
      float v = strtof(p, &end);
      if (end == p) break;
      out.push_back(v);
      p = end;
      while (*p == ' ') p++;
    }
    if (*p || out.size() != count)
      fail("bad value '" + t + "' for " + attribute + ": expected " + std::to_string(count) + " numbers");
    return out;
  }

  // Takes 0 or 1 only: "true" or "2" is an error, and an absent attribute is false.
  bool flag(const char *attribute) const { return unsigned_value(attribute, 1, 0) != 0; }

  const std::string name;

 private:
  const property_node node_;
  // strtoull would accept a leading minus and wrap the value round, so that is refused before the
  // call. In that case, and for empty text, `end` stays null and the single test below reports it.
  // An overflowing number comes back as the largest 64-bit value and fails the `max` check.
  uint64_t parse_unsigned(const char *attribute, const std::string &t, uint64_t max) const {
    char *end = nullptr;
    unsigned long long v = t.empty() || t[0] == '-' ? 0 : strtoull(t.c_str(), &end, 0);
    if (!end || *end || v > max)
      fail("bad value '" + t + "' for " + attribute + ": expected a number from 0 to " + std::to_string(max));
    return v;
  }

  // `high` keeps the first digit of a pair, or -1 between pairs. White space is skipped wherever
  // it stands, so "4A 0F" and "4 A0F" both give 0x4A, 0x0F.
  std::vector<uint8_t> hex(const char *t) const {
    std::vector<uint8_t> out;
    int high = -1;
    for (const char *p = t; *p; p++) {
      if (*p == ' ' || *p == '\n' || *p == '\t' || *p == '\r') continue;
      char digit[2] = {*p, 0};
      char *end = nullptr;
      long v = strtol(digit, &end, 16);
      // `digit` holds a single character, so anything left at `end` means strtol did not accept
      // it.
      if (*end) fail(std::string("bad hex digit '") + *p + "'");
      if (high < 0) {
        high = (int)v;
      } else {
        out.push_back((uint8_t)(high << 4 | v));
        high = -1;
      }
    }
    if (high >= 0) fail("odd number of hex digits");
    return out;
  }

  std::map<std::string, std::string> attributes_;
  // Mutable so that the const readers can record what they read.
  mutable std::set<std::string> used_;
};

// The limit of 0xFFFF is checked before the cast, so a value from the description is never cut
// short.
uint16_t u16(const Node &n, const char *attribute, uint16_t fallback = 0) {
  return (uint16_t)n.unsigned_value(attribute, 0xFFFF, fallback);
}

// Tests for presence first, because the plain reader would turn a missing attribute into 0, which
// is also a valid value.
uint16_t required_u16(const Node &n, const char *attribute) {
  if (!n.has(attribute)) n.fail(std::string("needs the attribute '") + attribute + "'");
  return u16(n, attribute);
}

std::string required_text(const Node &n, const char *attribute) {
  if (!n.has(attribute)) n.fail(std::string("needs the attribute '") + attribute + "'");
  return n.text(attribute);
}

// An (id or frame, name) entry: export, symbol, import character, label,
// scene.
Export pair(const Node &n, const char *number) {
  // Ends with finish(), so a caller with further attributes to read must do that before calling
  // pair().
  Export e;
  e.id = required_u16(n, number);
  e.name = required_text(n, "name");
  n.finish();
  return e;
}

Label label(const Node &n, bool frame_array) {
  // Read ahead of pair(), which would otherwise report it as unknown. With `frame_array` false it
  // is left unread on purpose, so script labels and scenes that carry it are rejected. -1 stands
  // for no array frame.
  int32_t array_frame = frame_array && n.has("array_frame") ? u16(n, "array_frame") : -1;
  Export e = pair(n, "frame");
  return {e.id, e.name, array_frame};
}

// What the nested readers share: the string table that the tags add to, not owned here, and the
// label order, which comes from the movie's flags and applies to sprites at any depth.
struct Context {
  Strings *strings;
  bool labels_in_data_order;
};

// Declared ahead because the readers recurse: a timeline reads tags, a sprite tag reads a
// timeline.
Timeline timeline(const Node &n, const Context &c);

// The place tag: each optional field's presence sets its flag.
Tag place(const Node &n, const Context &c) {
  // The `flags` attribute is read first and the field bits are then added to it. A bit set there
  // without its attribute still has its field written, with the value Place starts with.
  Place p;
  p.flags = (uint32_t)n.unsigned_value("flags", 0xFFFFFFFF, 0);
  p.depth = u16(n, "depth", 1);
  p.end_frame = u16(n, "end_frame", 0xFFFF);
  // Naming the attribute is enough to set the top flag bit, even for extended="0"; place_tag
  // writes the extended word only under that bit.
  if (n.has("extended")) p.flags |= 0x80000000u, p.extended = (uint32_t)n.unsigned_value("extended", 0xFFFFFFFF, 0);
  // Sets the flag bit only when the attribute is present and tells the caller whether to read a
  // value, so that flag and value stay together.
  auto field = [&](const char *attribute, uint32_t bit) {
    if (!n.has(attribute)) return false;
    p.flags |= bit;
    return true;
  };
  // Reads exactly `count` numbers into an array of the field's own type. The limits passed in have
  // to fit that type, since the cast does not check: the 16-bit fields pass the INT16 limits.
  auto ints = [&](const char *attribute, uint32_t bit, auto *out, size_t count, int64_t min, int64_t max) {
    if (!field(attribute, bit)) return;
    std::vector<int64_t> v = n.signed_list(attribute, count, min, max);
    for (size_t i = 0; i < count; i++) out[i] = (std::remove_pointer_t<decltype(out)>)v[i];
  };
  const int64_t i32min = INT32_MIN, i32max = INT32_MAX;
  if (field("id", 0x2)) p.id = u16(n, "id");
  if (field("ratio", 0x10)) p.ratio = u16(n, "ratio");
  if (field("name", 0x20)) p.name = n.text("name");
  if (field("clip_depth", 0x40)) p.clip_depth = u16(n, "clip_depth");
  if (field("blend", 0x20000)) p.blend = (uint8_t)n.unsigned_value("blend", 0xFF, 0);
  ints("scale", 0x100, p.scale, 2, i32min, i32max);
  ints("skew", 0x200, p.skew, 2, i32min, i32max);
  ints("translate", 0x400, p.translate, 2, i32min, i32max);
  ints("colour_mul", 0x800, p.colour_mul, 4, INT16_MIN, INT16_MAX);
  ints("colour_add", 0x1000, p.colour_add, 4, INT16_MIN, INT16_MAX);
  if (field("packed_mul", 0x2000)) p.packed_mul = (uint32_t)n.unsigned_value("packed_mul", 0xFFFFFFFF, 0);
  if (field("packed_add", 0x4000)) p.packed_add = (uint32_t)n.unsigned_value("packed_add", 0xFFFFFFFF, 0);
  ints("offset", 0x1000000, p.offset3d, 2, i32min, i32max);
  // The third offset value has its bit in the extended word, so the top flag bit is set as well
  // and ints() gets 0 as the flag to add. This has to follow the read of `extended` above, which
  // assigns the whole word and would drop the 0x2.
  if (n.has("offset_z")) {
    p.flags |= 0x80000000u;
    p.extended |= 0x2;
    ints("offset_z", 0, &p.offset3d[2], 1, i32min, i32max);
  }
  ints("place_word", 0x2000000, &p.place_word, 1, i32min, i32max);
  ints("short_scale", 0x40000, p.short_scale, 2, INT16_MIN, INT16_MAX);
  ints("short_skew", 0x80000, p.short_skew, 2, INT16_MIN, INT16_MAX);
  if (field("class", 0x100000)) p.class_name = n.text("class");
  ints("z", 0x8000000, &p.z, 1, i32min, i32max);
  ints("matrix3", 0x10000000, p.matrix3, 9, i32min, i32max);
  if (field("filter_entry", 0x20000000)) p.filter_entry = (uint32_t)n.unsigned_value("filter_entry", 0xFFFFFFFF, 0);
  // No attribute above sets these two bits, so they can only have come from `flags`.
  if (p.flags & (0x80 | 0x10000)) n.fail("clip actions (0x80) and filter lists (0x10000) are not written");
  return place_tag(p, *c.strings);
}

// The body is the node's own value, passed on unchanged after the length check. The code is
// limited to 10 bits, 0 to 1023.
Tag raw(const Node &n) {
  Tag tag;
  if (!n.has("code")) n.fail("needs the attribute 'code'");
  tag.code = (uint16_t)n.unsigned_value("code", 0x3FF, 0);
  std::vector<uint8_t> body = n.bytes();
  if (body.size() & 1) n.fail("tag bodies have even lengths");
  tag.body.raw(body);
  return tag;
}

// Does not call finish(): tag() still has to read `long` from the same node and finishes it
// afterwards.
Tag sprite(const Node &n, const Context &c) {
  uint16_t id = required_u16(n, "id");
  bool with_offset = n.flag("offset");
  std::vector<Node> inner = n.children();
  if (inner.size() != 1 || inner[0].name != "timeline") n.fail("needs exactly one 'timeline' child");
  return sprite_tag(id, timeline(inner[0], c), *c.strings, with_offset, c.labels_in_data_order);
}

// Picks the reader by node name. The readers used here leave finish() to the end of this function,
// so an attribute that belongs to another kind of tag is reported there.
Tag tag(const Node &n, const Context &c) {
  Tag t;
  if (n.name == "place") {
    t = place(n, c);
  } else if (n.name == "remove") {
    t = remove_tag(required_u16(n, "depth"));
  } else if (n.name == "sprite") {
    t = sprite(n, c);
  } else if (n.name == "bitmap") {
    uint16_t id = required_u16(n, "id"), width = required_u16(n, "width"), height = required_u16(n, "height");
    t = bitmap_tag(id, width, height, required_text(n, "image"), *c.strings);
  } else if (n.name == "shape") {
    uint16_t id = required_u16(n, "id");
    // float_list fails unless there are exactly four values, so the pointer passed on has four
    // floats behind it.
    std::vector<float> bounds = n.float_list("bounds", 4);
    t = shape_tag(id, bounds.data());
  } else if (n.name == "font") {
    uint16_t id = required_u16(n, "id");
    std::vector<uint16_t> codes;
    // A count of 0 allows any number of codes, none included.
    for (int64_t v : n.signed_list("codes", 0, 0, 0xFFFF)) codes.push_back((uint16_t)v);
    t = font_tag(id, required_text(n, "name"), n.text("second"), codes, *c.strings);
  } else if (n.name == "grid") {
    uint16_t target = required_u16(n, "sprite");
    std::vector<int64_t> v = n.signed_list("rect", 4, INT32_MIN, INT32_MAX);
    const int32_t rect[4] = {(int32_t)v[0], (int32_t)v[1], (int32_t)v[2], (int32_t)v[3]};
    t = scaling_grid_tag(target, rect);
  } else if (n.name == "tag") {
    t = raw(n);
  } else {
    n.fail("unknown tag '" + n.name + "'");
  }
  // Set after the branches, because each of them replaces the whole tag.
  t.long_form = n.flag("long");
  n.finish();
  return t;
}

// Frames hold their tags; the frame table takes each frame's first tag
// and count.
Timeline timeline(const Node &n, const Context &c) {
  // finish() comes before any read, so a timeline node may carry no attributes at all; a frame is
  // treated the same way below.
  Timeline t;
  n.finish();
  for (const Node &child : n.children()) {
    if (child.name == "label") {
      t.labels.push_back(label(child, true));
    } else if (child.name == "script_label") {
      t.script_labels.push_back(label(child, false));
    } else if (child.name == "scene") {
      t.scenes.push_back(label(child, false));
    } else if (child.name == "frame") {
      child.finish();
      // Tags of all frames go into one list and a frame records its range. Frames with 2, 0 and 3
      // tags become {0, 2}, {2, 0} and {2, 3}; an empty frame still gets its entry. Tags inside a
      // sprite go to the sprite's own timeline and count here as the one sprite tag.
      uint32_t first = (uint32_t)t.tags.size();
      for (const Node &tag_node : child.children()) t.tags.push_back(tag(tag_node, c));
      uint32_t count = (uint32_t)t.tags.size() - first;
      if (first > 0xFFFFF || count > 0xFFF)
        child.fail("a frame holds at most 4095 tags and starts below tag 1048576");
      t.frames.push_back({first, count});
    } else {
      child.fail("unknown timeline entry '" + child.name + "'");
    }
  }
  return t;
}

Damage damage(const Node &n) {
  // The position in this list is cast to Damage::From, so the order has to stay the same as in
  // that enum, and the 5 below has to follow the list's length.
  static const char *const kRegions[] = {"block", "timeline", "exports", "imports", "strings"};
  Damage d;
  std::string from = n.text("from", "block");
  int region = 0;
  while (region < 5 && from != kRegions[region]) region++;
  if (region == 5) n.fail("bad value '" + from + "' for from: expected block, timeline, exports, imports or strings");
  d.from = (Damage::From)region;
  d.at = (uint32_t)n.unsigned_value("at", 0xFFFFFFFF, 0);
  n.finish();
  d.bytes = n.bytes();
  return d;
}

// Reads all attributes of the root node, as finish() is called here. A missing version,
// content_version, bounds or frame_rate keeps the value already in the movie, while a missing name
// or flags is reset to empty or 0.
void header(const Node &n, Movie *m) {
  m->name = n.text("name");
  m->content_version = (uint8_t)n.unsigned_value("content_version", 0xFF, m->content_version);
  m->version = u16(n, "version", m->version);
  m->flags = (uint32_t)n.unsigned_value("flags", 0xFFFFFFFF, 0);
  if (n.has("bounds")) {
    std::vector<int64_t> b = n.signed_list("bounds", 4, 0, 0xFFFF);
    m->xmin = (uint16_t)b[0], m->xmax = (uint16_t)b[1], m->ymin = (uint16_t)b[2], m->ymax = (uint16_t)b[3];
  }
  if (n.has("frame_rate")) m->frame_rate = n.float_list("frame_rate", 1)[0];
  m->fixed_rate = n.flag("fixed_rate");
  // Presence is kept apart from the value, so that background="0" differs from no background.
  m->has_background = n.has("background");
  m->background = (uint32_t)n.unsigned_value("background", 0xFFFFFFFF, 0);
  m->has_bytecode_count = n.flag("bytecode_count");
  m->has_scale = n.has("scale");
  if (m->has_scale) {
    std::vector<int64_t> s = n.signed_list("scale", 2, 0, 0xFFFF);
    m->scale_numerator = (uint16_t)s[0], m->scale_denominator = (uint16_t)s[1];
  }
  m->scramble = n.flag("scramble");
  n.finish();
}

}  // namespace

// Entries may come in any order and are appended as they are met. When an error is thrown, the
// movie and the strings keep what was read up to then.
void read_description(property_node root, Movie *m, Strings *strings) {
  Node n(root);
  if (n.name != "movie") n.fail("the description's root node must be 'movie'");
  header(n, m);
  // Needs the header to be read already, as the label order is taken from bit 0x8 of the movie's
  // flags.
  Context c = {strings, (m->flags & 0x8) != 0};
  bool have_timeline = false;
  for (const Node &child : n.children()) {
    if (child.name == "export") {
      m->exports.push_back(pair(child, "id"));
    } else if (child.name == "symbol") {
      m->symbols.push_back(pair(child, "id"));
    } else if (child.name == "import") {
      ImportSource s;
      s.name = required_text(child, "source");
      child.finish();
      for (const Node &character : child.children()) {
        if (character.name != "character") character.fail("an import holds 'character' nodes only");
        s.characters.push_back(pair(character, "id"));
      }
      m->imports.push_back(s);
    } else if (child.name == "extra") {
      child.finish();
      // Set even when the node holds no bytes, so an empty block differs from none. A second
      // `extra` node replaces the first one's bytes.
      m->has_extra_block = true;
      m->extra_block = child.bytes();
    } else if (child.name == "bytecode") {
      child.finish();
      m->bytecode_blocks.push_back(child.bytes());
    } else if (child.name == "damage") {
      m->damage.push_back(damage(child));
    } else if (child.name == "timeline") {
      if (have_timeline) child.fail("a movie has one root timeline");
      have_timeline = true;
      m->root = timeline(child, c);
    } else {
      child.fail("unknown movie entry '" + child.name + "'");
    }
  }
  // The limit is 32767 entries for each table, checked on the final sizes.
  if (m->exports.size() > 0x7FFF || m->imports.size() > 0x7FFF) n.fail("too many exports or imports");
}

}  // namespace ixaw
