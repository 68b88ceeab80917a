// Package descriptions read node by node. Every attribute and child of a
// node must be known and well formed, so a typing error is reported with
// its node's path instead of being written. Inside the reader a bad node
// throws; the entry points turn that into false and a message.
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <set>
#include <stdexcept>

#include "memory-document.h"
#include "ixa-writer-place.h"
#include "ixa-writer-description.h"
#include "ngppack.h"

namespace ngppack {

namespace {

struct Bad : std::runtime_error {
  using std::runtime_error::runtime_error;
};

std::string name_of(property_node node) {
  char name[256] = "";
  property_node_name(node, name, sizeof name);
  return name;
}

class Node {
 public:
  explicit Node(property_node node) : name(name_of(node)), node_(node) {
    for (property_node a = property_node_traversal(node, PROP_TRAVERSE_ATTR); a;
         a = property_node_traversal(a, PROP_TRAVERSE_NEXT)) {
      const char *value = static_cast<const char *>(property_node_refdata(a));
      attributes_.push_back({name_of(a), value ? value : ""});
    }
    for (property_node c = property_node_traversal(node, PROP_TRAVERSE_CHILD); c;
         c = property_node_traversal(c, PROP_TRAVERSE_NEXT))
      if (property_node_type(c) != PROP_TYPE_ATTR) children_.push_back(c);
  }

  [[noreturn]] void fail(const std::string &what) const {
    char text[1024] = "";
    property_node_absolute_path(node_, text, sizeof text, 1);
    throw Bad(std::string(text) + ": " + what);
  }

  bool has(const char *attribute) const { return find(attribute) != nullptr; }

  std::string text(const char *attribute, const std::string &fallback = "") const {
    const std::string *v = find(attribute);
    return v ? *v : fallback;
  }

  std::optional<std::string> optional_text(const char *attribute) const {
    const std::string *v = find(attribute);
    return v ? std::optional<std::string>(*v) : std::nullopt;
  }

  std::string required(const char *attribute) const {
    if (!has(attribute)) fail(std::string("needs the attribute '") + attribute + "'");
    return text(attribute);
  }

  // Numbers separated by blanks, each within min..max; count 0 takes any.
  std::vector<int64_t> numbers(const char *attribute, size_t count, int64_t min,
                               int64_t max) const {
    std::string t = text(attribute);
    std::vector<int64_t> out;
    const char *p = t.c_str();
    while (*p == ' ') p++;
    while (*p) {
      char *end = nullptr;
      errno = 0;
      long long v = std::strtoll(p, &end, 0);
      if (end == p || errno || v < min || v > max) break;
      out.push_back(v);
      for (p = end; *p == ' ';) p++;
    }
    if (*p || (count && out.size() != count))
      fail("bad value '" + t + "' for " + attribute + ": expected " +
           (count ? std::to_string(count) + " " : "") + "numbers from " + std::to_string(min) +
           " to " + std::to_string(max));
    return out;
  }

  int64_t number(const char *attribute, int64_t min, int64_t max, int64_t fallback) const {
    return has(attribute) ? numbers(attribute, 1, min, max)[0] : fallback;
  }

  template <typename T>
  void fill(const char *attribute, T *out, size_t count, int64_t min, int64_t max) const {
    if (!has(attribute)) return;
    std::vector<int64_t> v = numbers(attribute, count, min, max);
    for (size_t i = 0; i < count; ++i) out[i] = (T)v[i];
  }

  std::vector<float> floats(const char *attribute, size_t count_unit) const {
    std::string t = text(attribute);
    std::vector<float> out;
    const char *p = t.c_str();
    while (*p) {
      char *end = nullptr;
      float v = std::strtof(p, &end);
      if (end == p) break;
      out.push_back(v);
      for (p = end; *p == ' ';) p++;
    }
    if (*p || out.size() % count_unit)
      fail("bad value '" + t + "' for " + attribute + ": expected numbers in groups of " +
           std::to_string(count_unit));
    return out;
  }

  std::vector<uint8_t> hex(const char *attribute) const {
    std::string t = text(attribute);
    std::vector<uint8_t> out;
    int high = -1;
    for (char c : t) {
      if (c == ' ') continue;
      int v = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10
              : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
      if (v < 0) fail(std::string("bad hex digits for ") + attribute);
      if (high < 0) high = v;
      else out.push_back((uint8_t)(high << 4 | v)), high = -1;
    }
    if (high >= 0) fail(std::string("an odd number of hex digits for ") + attribute);
    return out;
  }

  property_node node() const { return node_; }

  // The child nodes in document order; each name must be one of `known`.
  std::vector<Node> children(std::initializer_list<const char *> known) const {
    std::vector<Node> out;
    for (property_node c : children_) {
      Node child(c);
      bool ok = false;
      for (const char *k : known) ok |= child.name == k;
      if (!ok) child.fail("unknown element '" + child.name + "'");
      out.push_back(child);
    }
    return out;
  }

  // Every attribute must be one of `known`.
  void only(std::initializer_list<const char *> known) const {
    for (const auto &a : attributes_) {
      bool ok = false;
      for (const char *k : known) ok |= a.first == k;
      if (!ok) fail("unknown attribute '" + a.first + "'");
    }
  }

  const std::string name;

 private:
  const std::string *find(const char *attribute) const {
    for (const auto &a : attributes_)
      if (a.first == attribute) return &a.second;
    return nullptr;
  }

  property_node node_;
  std::vector<std::pair<std::string, std::string>> attributes_;
  std::vector<property_node> children_;
};

std::optional<Order> read_order(const Node &n) {
  if (!n.has("order")) return std::nullopt;
  std::string order = n.text("order");
  if (order != "native" && order != "other")
    n.fail("bad order '" + order + "': expected native or other");
  return order == "other" ? Order::Other : Order::Native;
}

// ---- pictures ----

Pixels read_pixels(const Node &n) {
  Pixels p;
  p.png = n.text("png");
  p.seed = (uint32_t)n.number("seed", 0, UINT32_MAX, 0);
  if (n.has("bytes")) p.bytes = n.hex("bytes");
  return p;
}

Encoding read_encoding(const Node &n) {
  std::string e = n.text("encoding", "match");
  if (e == "match") return Encoding::Match;
  if (e == "literal") return Encoding::Literal;
  if (e == "stored") return Encoding::Stored;
  n.fail("bad encoding '" + e + "': expected match, literal or stored");
}

Image read_image(const Node &n) {
  n.only({"name", "uvrect", "imgrect", "png", "seed", "bytes", "encoding", "file"});
  n.children({});
  Image image;
  image.name = n.required("name");
  n.fill("uvrect", image.uvrect, 4, 0, 65535);
  if (n.has("imgrect")) n.fill("imgrect", image.imgrect, 4, 0, 65535);
  else std::copy(image.uvrect, image.uvrect + 4, image.imgrect);
  image.pixels = read_pixels(n);
  image.encoding = read_encoding(n);
  image.file = n.number("file", 0, 1, 1) != 0;
  return image;
}

Texture read_texture(const Node &n) {
  n.only({"name", "cfg", "format", "mag_filter", "min_filter", "wrap_s", "wrap_t", "size"});
  Texture t;
  t.name = n.text("name");
  t.cfg = n.text("cfg");
  t.format = n.text("format");
  t.mag_filter = n.text("mag_filter");
  t.min_filter = n.text("min_filter");
  t.wrap_s = n.text("wrap_s");
  t.wrap_t = n.text("wrap_t");
  uint16_t size[2] = {0, 0};
  n.fill("size", size, 2, 0, 65535);
  t.width = size[0];
  t.height = size[1];
  for (const Node &c : n.children({"image"})) t.images.push_back(read_image(c));
  return t;
}

TextureList read_texture_list(const Node &n) {
  n.only({"compress"});
  TextureList list;
  list.compress = n.text("compress");
  for (const Node &c : n.children({"texture"})) list.textures.push_back(read_texture(c));
  return list;
}

std::optional<std::vector<int16_t>> read_s16s(const Node &n, const char *attribute, size_t count) {
  if (!n.has(attribute)) return std::nullopt;
  std::vector<int64_t> v = n.numbers(attribute, count, -32768, 32767);
  return std::vector<int16_t>(v.begin(), v.end());
}

LayoutList read_layout_list(const Node &n) {
  n.only({});
  LayoutList list;
  for (const Node &g : n.children({"group"})) {
    g.only({"name"});
    Group group;
    group.name = g.optional_text("name");
    for (const Node &l : g.children({"layout"})) {
      l.only({"name", "src", "rot", "flip", "center", "rect", "basesize"});
      l.children({});
      Layout layout;
      layout.name = l.text("name");
      layout.src = l.text("src");
      layout.rot = l.text("rot");
      layout.flip = l.text("flip");
      layout.center = l.text("center");
      layout.rect = read_s16s(l, "rect", 4);
      layout.basesize = read_s16s(l, "basesize", 2);
      group.layouts.push_back(layout);
    }
    list.groups.push_back(group);
  }
  return list;
}

// ---- shapes ----

template <typename T>
std::vector<T> list_of(const Node &n, const char *attribute, int64_t min, int64_t max) {
  std::vector<int64_t> v = n.numbers(attribute, 0, min, max);
  return std::vector<T>(v.begin(), v.end());
}

Primitive read_primitive(const Node &n) {
  n.only({"mode", "flags", "bitmaps", "colour", "indices"});
  n.children({});
  Primitive p;
  p.mode = (uint8_t)n.number("mode", 0, 255, 4);
  p.flags = (uint8_t)n.number("flags", 0, 255, 0);
  n.fill("bitmaps", p.bitmap, 2, 0, 255);
  n.fill("colour", p.colour, 4, 0, 255);
  p.indices = list_of<uint16_t>(n, "indices", 0, 65535);
  return p;
}

Geometry read_geometry(const Node &n) {
  n.only({"name", "order", "values", "flags", "value30", "vertices", "uvs", "colours", "rect"});
  Geometry g;
  g.name = n.required("name");
  g.order = read_order(n);
  n.fill("values", g.values, 3, 0, UINT32_MAX);
  g.flags = (uint32_t)n.number("flags", 0, UINT32_MAX, 0);
  g.value30 = (uint16_t)n.number("value30", 0, 65535, 0);
  g.vertices = n.floats("vertices", 2);
  g.uvs = n.floats("uvs", 2);
  g.colours = list_of<uint8_t>(n, "colours", 0, 255);
  if (g.colours.size() % 4) n.fail("colours come in fours: red, green, blue, alpha");
  if (n.has("rect")) {
    std::vector<float> r = n.floats("rect", 4);
    if (r.size() != 4) n.fail("rect holds four numbers");
    std::copy(r.begin(), r.end(), g.rect);
  }
  for (const Node &c : n.children({"bitmap", "primitive"})) {
    if (c.name == "bitmap") {
      c.only({"name"});
      g.bitmaps.push_back(c.required("name"));
    } else {
      g.primitives.push_back(read_primitive(c));
    }
  }
  return g;
}

VectorItem read_item(const Node &n) {
  n.only({"value", "further", "trailing", "record"});
  VectorItem item;
  item.value = (uint32_t)n.number("value", 0, UINT32_MAX, 0);
  item.further = n.hex("further");
  item.trailing = list_of<uint32_t>(n, "trailing", 0, UINT32_MAX);
  n.fill("record", item.record, 7, 0, UINT32_MAX);
  for (const Node &s : n.children({"style"})) {
    s.only({"code", "words"});
    s.children({});
    item.styles.push_back(
        {(uint8_t)s.number("code", 0, 255, 0), list_of<uint32_t>(s, "words", 0, UINT32_MAX)});
  }
  return item;
}

Vector read_vector(const Node &n) {
  n.only({"name", "order", "values", "flags", "rect", "block_values", "block_first",
          "block_second"});
  Vector v;
  v.name = n.required("name");
  v.order = read_order(n);
  n.fill("values", v.values, 3, 0, UINT32_MAX);
  v.flags = (uint32_t)n.number("flags", 0, UINT32_MAX, 0);
  if (n.has("rect")) {
    std::vector<float> r = n.floats("rect", 4);
    if (r.size() != 4) n.fail("rect holds four numbers");
    std::copy(r.begin(), r.end(), v.rect);
  }
  n.fill("block_values", v.block_values, 4, 0, 65535);
  v.block_first = n.hex("block_first");
  v.block_second = n.hex("block_second");
  for (const Node &c : n.children({"bitmap", "item"})) {
    if (c.name == "bitmap") {
      c.only({"name"});
      v.bitmaps.push_back(c.required("name"));
    } else {
      v.items.push_back(read_item(c));
    }
  }
  return v;
}

// ---- texture blocks ----

Section read_section(const Node &n) {
  n.only({"bit", "records", "value", "as_value", "pack_values", "pack_halves", "entries"});
  Section s;
  s.bit = (unsigned)n.number("bit", 0, 17, 0);
  if (!n.has("bit")) n.fail("needs the attribute 'bit'");
  if (s.bit == 2 || s.bit == 5) n.fail("bits 2 and 5 have no section");
  s.records = list_of<uint32_t>(n, "records", 0, UINT32_MAX);
  s.value = (uint32_t)n.number("value", 0, UINT32_MAX, 0);
  s.as_value = n.number("as_value", 0, 1, 0) != 0;
  n.fill("pack_values", s.pack.values, 3, 0, UINT32_MAX);
  n.fill("pack_halves", s.pack.halves, 2, 0, 65535);
  s.pack.entries = list_of<uint32_t>(n, "entries", 0, UINT32_MAX);
  if (s.pack.entries.size() % 3) n.fail("name pack entries come in threes");
  for (const Node &g : n.children({"geometry"})) s.geometries.push_back(read_geometry(g));
  return s;
}

TextureData read_texture_data(const Node &n) {
  n.only({"path", "order", "values"});
  TextureData d;
  d.path = n.required("path");
  d.order = read_order(n);
  n.fill("values", d.values, 4, 0, UINT32_MAX);
  std::set<unsigned> bits;
  for (const Node &c : n.children({"section"})) {
    d.sections.push_back(read_section(c));
    if (!bits.insert(d.sections.back().bit).second) c.fail("a second section of that bit");
  }
  return d;
}

TextureDesc read_texture_desc(const Node &n) {
  n.only({"path", "order", "values", "width", "height", "format", "value24", "value44", "value48",
          "bytes28", "png", "seed", "bytes"});
  n.children({});
  TextureDesc d;
  d.path = n.required("path");
  d.order = read_order(n);
  n.fill("values", d.values, 2, 0, UINT32_MAX);
  d.width = (uint16_t)n.number("width", 0, 65535, 0);
  d.height = (uint16_t)n.number("height", 0, 65535, 0);
  d.format = n.required("format");
  d.value24 = (uint32_t)n.number("value24", 0, UINT32_MAX, 0);
  d.value44 = (uint32_t)n.number("value44", 0, UINT32_MAX, 0);
  d.value48 = (uint16_t)n.number("value48", 0, 65535, 0);
  std::vector<uint8_t> b = n.hex("bytes28");
  if (b.size() > 16) n.fail("bytes28 holds at most 16 bytes");
  std::copy(b.begin(), b.end(), d.bytes28);
  d.pixels = read_pixels(n);
  return d;
}

Damage read_damage(const Node &n) {
  n.only({"file", "image", "geometry", "vector", "truncate", "flip", "mask"});
  n.children({});
  Damage d;
  if (n.has("file")) d.path = n.text("file");
  else if (n.has("image")) d.path = ItemPath("tex", n.text("image"));
  else if (n.has("geometry")) d.path = ItemPath("geo", n.text("geometry"));
  else if (n.has("vector")) d.path = ItemPath("vg", n.text("vector"));
  else n.fail("names a file, image, geometry or vector");
  if (n.has("truncate")) d.truncate = (uint64_t)n.number("truncate", 0, INT32_MAX, 0);
  if (n.has("flip")) d.flip = (uint64_t)n.number("flip", 0, INT32_MAX, 0);
  d.mask = (uint8_t)n.number("mask", 1, 255, 0xff);
  if (!d.truncate && !d.flip) n.fail("needs truncate or flip");
  return d;
}

// ---- animation data and fonts ----

// An animation data of one empty frame of the given frame size.
// An animation is an empty movie of its size, or the movie that a child
// "movie" describes in the animation writer's form (its size then stands).
Animation read_animation(const Node &n) {
  n.only({"name", "geo", "width", "height", "file"});
  std::vector<Node> movies = n.children({"movie"});
  if (movies.size() > 1) n.fail("an animation holds at most one movie");
  Animation a;
  a.name = n.optional_text("name");
  if (n.has("geo")) {
    std::vector<int64_t> numbers = n.numbers("geo", 0, 0, 65535);
    a.geo = std::vector<uint16_t>(numbers.begin(), numbers.end());
  }
  a.file = n.number("file", 0, 1, 1) != 0;
  if (!movies.empty()) {
    try {
      ixaw::read_description(movies[0].node(), &a.movie, &a.strings);
    } catch (const ixaw::DescriptionError &e) {
      movies[0].fail(e.where + ": " + e.what());
    }
    return a;
  }
  a.movie.name = a.name.value_or("");
  a.movie.xmax = (uint16_t)n.number("width", 0, 65535, 640);
  a.movie.ymax = (uint16_t)n.number("height", 0, 65535, 480);
  ixaw::add_frame(a.movie.root, {});
  return a;
}

template <typename T>
std::optional<T> optional_number(const Node &n, const char *attribute, int64_t min, int64_t max) {
  if (!n.has(attribute)) return std::nullopt;
  return (T)n.number(attribute, min, max, 0);
}

FontCode read_font_code(const Node &n) {
  n.only({"code", "bitmap", "name", "offset", "size", "hdata", "advance", "vadvance"});
  n.children({});
  FontCode c;
  c.code = optional_number<uint16_t>(n, "code", 0, 65535);
  c.bitmap = n.number("bitmap", 0, 1, 1) != 0;
  c.bitmap_name = n.text("name");
  c.offset = read_s16s(n, "offset", 2);
  c.size = read_s16s(n, "size", 2);
  c.hdata = n.hex("hdata");
  c.advance = optional_number<int16_t>(n, "advance", -32768, 32767);
  c.vadvance = optional_number<int16_t>(n, "vadvance", -32768, 32767);
  return c;
}

Font read_font(const Node &n) {
  n.only({"name", "info", "height", "face", "ascent", "descent", "leading", "link", "linked", "fdata"});
  Font f;
  f.name = n.optional_text("name");
  f.info = n.number("info", 0, 1, 1) != 0;
  f.height = optional_number<uint16_t>(n, "height", 0, 65535);
  f.face = n.optional_text("face");
  f.ascent = optional_number<int16_t>(n, "ascent", -32768, 32767);
  f.descent = optional_number<int16_t>(n, "descent", -32768, 32767);
  f.leading = optional_number<int16_t>(n, "leading", -32768, 32767);
  f.link = n.optional_text("link");
  std::string linked = n.text("linked");
  for (size_t at = 0; at < linked.size();) {
    size_t end = linked.find(' ', at);
    if (end == std::string::npos) end = linked.size();
    if (end > at) f.linked.push_back(linked.substr(at, end - at));
    at = end + 1;
  }
  f.fdata = n.number("fdata", 0, 1, 1) != 0;
  for (const Node &c : n.children({"code", "vector"})) {
    if (c.name == "code")
      f.codes.push_back(read_font_code(c));
    else
      f.vector = read_vector(c);
  }
  return f;
}

FontTexture read_font_texture(const Node &n) {
  n.only({"name", "format", "mag_filter", "min_filter", "size"});
  FontTexture t;
  t.texture.name = n.text("name");
  t.texture.format = n.text("format");
  t.texture.mag_filter = n.text("mag_filter");
  t.texture.min_filter = n.text("min_filter");
  uint16_t size[2] = {0, 0};
  n.fill("size", size, 2, 0, 65535);
  t.texture.width = size[0];
  t.texture.height = size[1];
  for (const Node &c : n.children({"texblock", "font"})) {
    if (c.name == "texblock") {
      t.texture.images.push_back(read_image(c));
      continue;
    }
    c.only({"name"});
    FontTextureFont font;
    font.name = c.optional_text("name");
    for (const Node &code : c.children({"code"})) {
      code.only({"code", "uvrect"});
      FontTextureCode placed;
      placed.code = optional_number<uint16_t>(code, "code", 0, 65535);
      if (code.has("uvrect")) {
        std::vector<int64_t> rect = code.numbers("uvrect", 4, 0, 65535);
        placed.uvrect = std::vector<uint16_t>(rect.begin(), rect.end());
      } else {
        placed.uvrect.reset();
      }
      font.codes.push_back(placed);
    }
    t.fonts.push_back(font);
  }
  return t;
}

FontList read_font_list(const Node &n) {
  n.only({"compress", "own_texturelist", "texturelist"});
  FontList list;
  list.compress = n.text("compress");
  list.own_texture_list = n.number("own_texturelist", 0, 1, 0) != 0;
  list.has_texture_list = n.number("texturelist", 0, 1, 1) != 0;
  for (const Node &c : n.children({"font", "texture"})) {
    if (c.name == "font")
      list.fonts.push_back(read_font(c));
    else
      list.textures.push_back(read_font_texture(c));
  }
  return list;
}

// ---- packages ----

void read_package_part(const Node &c, Package *p) {
  if (c.name == "version") {
    c.children({});
    for (const char *field :
         {"converter", "package", "ixa", "ixastr", "cplatform", "encoding", "shapetype"})
      if (c.has(field)) p->version.push_back({field, c.text(field)});
    c.only({"converter", "package", "ixa", "ixastr", "cplatform", "encoding", "shapetype"});
    if (p->version.empty()) c.fail("a version document holds at least one element");
  } else if (c.name == "depend" || c.name == "entry") {
    c.only({"name"});
    c.children({});
    (c.name == "depend" ? p->depends : p->entries).push_back(c.required("name"));
  } else if (c.name == "texturelist") {
    if (p->textures) c.fail("a second texture list");
    p->textures = read_texture_list(c);
  } else if (c.name == "layoutlist") {
    if (p->layouts) c.fail("a second layout list");
    p->layouts = read_layout_list(c);
  } else if (c.name == "animation") {
    p->animations.push_back(read_animation(c));
  } else if (c.name == "flist") {
    if (p->fonts) c.fail("a second font list");
    p->fonts = read_font_list(c);
  } else if (c.name == "geometry") {
    p->geometries.push_back(read_geometry(c));
  } else if (c.name == "vector") {
    p->vectors.push_back(read_vector(c));
  } else if (c.name == "txp2") {
    p->texture_data.push_back(read_texture_data(c));
  } else if (c.name == "txdt") {
    p->texture_descs.push_back(read_texture_desc(c));
  } else {
    p->damage.push_back(read_damage(c));
  }
}

Package read_package(const Node &n) {
  n.only({"name", "image", "kind", "order", "cversion", "cplatform"});
  Package p;
  p.name = n.required("name");
  p.image = n.text("image");
  std::string kind = n.text("kind", "plain");
  if (kind != "plain" && kind != "list") n.fail("bad kind '" + kind + "': expected plain or list");
  p.kind = kind == "list" ? Kind::List : Kind::Plain;
  p.order = read_order(n).value_or(Order::Native);
  p.cversion = n.optional_text("cversion");
  p.cplatform = n.optional_text("cplatform");
  for (const Node &c : n.children({"version", "depend", "entry", "texturelist", "layoutlist", "animation",
                                   "flist", "geometry", "vector", "txp2", "txdt", "damage"}))
    read_package_part(c, &p);
  return p;
}

MountTable read_mount_table(const Node &n) {
  n.only({"folder", "version"});
  MountTable t;
  t.folder = n.required("folder");
  if (n.has("version")) t.version = (uint32_t)n.number("version", 0, 99999999, 0);
  for (const Node &v : n.children({"vfs"})) {
    v.only({"name", "src", "dst", "fstype", "subs"});
    v.children({});
    Mount m;
    m.name = v.required("name");
    m.src = v.required("src");
    m.dst = v.text("dst");
    m.fstype = v.text("fstype", "imagefs");
    std::string subs = v.text("subs");
    for (size_t at = 0; at < subs.size();) {
      size_t end = subs.find(' ', at);
      if (end == std::string::npos) end = subs.size();
      if (end > at) m.subs.push_back(subs.substr(at, end - at));
      at = end + 1;
    }
    t.mounts.push_back(m);
  }
  return t;
}

void read_set(const Node &root, Set *set) {
  if (root.name == "package") {
    set->packages.push_back(read_package(root));
    return;
  }
  if (root.name != "ngppack") root.fail("the root is 'ngppack' or 'package'");
  root.only({"stamp"});
  set->stamp = (uint32_t)root.number("stamp", 0, UINT32_MAX, 0);
  for (const Node &c : root.children({"package", "mounttable"})) {
    if (c.name == "package") set->packages.push_back(read_package(c));
    else set->mount_tables.push_back(read_mount_table(c));
  }
}

}  // namespace

bool ReadDescription(property_node root, const std::string &base, Set *set, std::string *error) {
  *set = Set();
  set->base = base;
  try {
    read_set(Node(root), set);
  } catch (const Bad &e) {
    *error = e.what();
    return false;
  }
  return true;
}

// Descriptions name their PNG files rather than holding pixels, so even a
// large set stays far below this.
constexpr size_t kDescriptionMaxSize = 64u << 20;

bool ReadDescriptionFile(const std::string &path, Set *set, std::string *error) {
  std::string bytes;
  int rc = host_file_read(path.c_str(), kDescriptionMaxSize, &bytes);
  if (rc) {
    *error = "cannot read " + path + ": " + std::strerror(rc);
    return false;
  }
  memory_document doc;
  uint32_t flags = PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE | PROP_FLAG_APPEND;
  property_node root = nullptr;
  if (memory_document_read(bytes.data(), bytes.size(), flags, &doc) >= 0)
    root = property_search(doc.prop, nullptr, "/");
  if (!root) {
    *error = path + ": not a property document";
    return false;
  }
  size_t slash = path.rfind('/');
  return ReadDescription(root, slash == std::string::npos ? "." : path.substr(0, slash), set,
                         error);
}

}  // namespace ngppack
