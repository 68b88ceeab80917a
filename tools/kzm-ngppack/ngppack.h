// Animation package writer: builds package folders (magic, version and
// depend documents, texture and layout lists, image files, shape geometry
// and vector files, texture data blocks), image package files holding
// them, and package mount tables, from a description built in memory or
// read from a property document. Everything it writes depends on the
// description only: the same description gives the same bytes.
//
// Names stay texts wherever a reader looks them up (formats, filters,
// versions), so a description can also hold the wrong ones a test needs.
#ifndef KZM_NGPPACK_H
#define KZM_NGPPACK_H

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ixa-writer.h"
#include "kzm-property.h"

namespace ngppack {

// Native is this machine's order (little-endian); Other writes every
// binary value, the magic included, the other way round.
enum class Order { Native, Other };

// Where an image's pixels come from. A PNG (8-bit, any colour type) must
// have the picture's size; without one a pattern of the seed is drawn.
// `bytes`, when set, is written as it stands, in the texture's format.
struct Pixels {
  std::string png;
  uint32_t seed = 0;
  std::optional<std::vector<uint8_t>> bytes;
};

// How a compressed list kind stores an image: Match the real encoder,
// Literal an orglz stream of literals only, Stored the header with a
// compressed size of 0 followed by the pixels.
enum class Encoding { Match, Literal, Stored };

struct Image {
  std::string name;
  uint16_t uvrect[4] = {0, 0, 0, 0};   // left, right, top, bottom in half pixels
  uint16_t imgrect[4] = {0, 0, 0, 0};  // where the file's pixels go, the same way
  Pixels pixels;
  Encoding encoding = Encoding::Match;
  bool file = true;  // false: the list names the image but no file is written
};

// Attribute texts left empty are not written.
struct Texture {
  std::string name, cfg, format, mag_filter, min_filter, wrap_s, wrap_t;
  uint16_t width = 0, height = 0;
  std::vector<Image> images;
};

struct TextureList {
  std::string compress;  // "none", "orglz", "kzmlz"; empty: no attribute
  std::vector<Texture> textures;
};

struct Layout {
  std::string name, src, rot, flip, center;  // empty: no attribute
  std::optional<std::vector<int16_t>> rect;      // x, y, width, height
  std::optional<std::vector<int16_t>> basesize;  // width, height
};

struct Group {
  std::optional<std::string> name;  // a group without one is written without
  std::vector<Layout> layouts;
};

struct LayoutList {
  std::vector<Group> groups;
};

// Mesh geometry ("GE2D"). The stored rectangle is written when flag bit 2
// is set.
struct Primitive {
  uint8_t mode = 4;
  uint8_t flags = 0;
  uint8_t bitmap[2] = {0, 0};
  uint8_t colour[4] = {0, 0, 0, 0};
  std::vector<uint16_t> indices;
};

struct Geometry {
  std::string name;  // the shape name; the file is geo/{md5 of it}
  std::optional<Order> order;  // unset: the package's (a wrong-order file when set otherwise)
  uint32_t values[3] = {0, 0, 0};
  uint32_t flags = 0;
  uint16_t value30 = 0;
  std::vector<float> vertices;  // x, y pairs
  std::vector<float> uvs;       // u, v pairs
  std::vector<uint8_t> colours;  // red, green, blue, alpha per colour
  std::vector<std::string> bitmaps;
  std::vector<Primitive> primitives;
  float rect[4] = {0, 0, 0, 0};  // minimum x, maximum x, minimum y, maximum y
};

// Vector shape data ("IXVG"). A style code's low 6 bits give its kind and
// the words it takes (kind 0: one 4-byte parameter kept as bytes, stored
// as its little-endian bytes in either order; 1 and 16: one; 2: five;
// 32, 33, 34, 40, 41, 42: none). Flag bit 0 writes the bitmap names, bit 1
// the rectangle, bit 2 the bitmap block with one record per item.
struct Style {
  uint8_t code = 0;
  std::vector<uint32_t> words;
};

struct VectorItem {
  uint32_t value = 0;
  std::vector<Style> styles;
  std::vector<uint8_t> further;
  std::vector<uint32_t> trailing;
  uint32_t record[7] = {0, 0, 0, 0, 0, 0, 0};  // bitmap block record: u16, u16, u32, u16 x 4
};

struct Vector {
  std::string name;  // the shape name; the file is vg/{md5 of it}
  std::optional<Order> order;
  uint32_t values[3] = {0, 0, 0};
  uint32_t flags = 0;
  std::vector<std::string> bitmaps;
  float rect[4] = {0, 0, 0, 0};
  uint16_t block_values[4] = {0, 0, 0, 0};
  std::vector<uint8_t> block_first, block_second;  // the block's a and b bytes
  std::vector<VectorItem> items;
};

// Texture data ("TXP2"): sections by flag bit, written in bit order.
struct NamePack {
  uint32_t values[3] = {0, 0, 0};
  uint16_t halves[2] = {0, 0};
  std::vector<uint32_t> entries;  // three values per entry
};

struct Section {
  unsigned bit = 0;
  std::vector<uint32_t> records;   // flattened; u16 values for bits 3 and 8
  NamePack pack;                   // bits 1, 4, 7, 9, 12, 14
  // Bit 13: the geometry of each record, whose third value becomes its
  // offset (0 for a record without one).
  std::vector<Geometry> geometries;
  uint32_t value = 0;              // bit 10, and bit 17 with as_value
  bool as_value = false;           // bit 17: a value instead of records
};

struct TextureData {
  std::string path;  // in the package folder
  std::optional<Order> order;
  uint32_t values[4] = {0, 0, 0, 0};
  std::vector<Section> sections;
};

// Texture data descriptor ("TXDT") with its pixels from offset 64.
struct TextureDesc {
  std::string path;
  std::optional<Order> order;
  uint32_t values[2] = {0, 0};  // at 4 and 8
  uint16_t width = 0, height = 0;  // at 16 and 18: the picture's size
  std::string format;           // its number goes to offset 20
  uint32_t value24 = 0, value44 = 0;
  uint16_t value48 = 0;
  uint8_t bytes28[16] = {};
  Pixels pixels;
};

// Bad-data tests: after writing, the file is cut to `truncate` bytes
// and/or the byte at `flip` is xored with `mask`. The file is a path in
// the package folder; item paths come from ItemPath.
struct Damage {
  std::string path;
  std::optional<uint64_t> truncate;
  std::optional<uint64_t> flip;
  uint8_t mask = 0xff;
};

// Animation data of the list (ixa/ixalist.xml): the movie as the
// animation writer lays it out in the package's order, at ixa/{md5}, and
// for the other order the swap list it gives, at ixa/bsi/{md5}.
struct Animation {
  std::optional<std::string> name;           // none: no name attribute
  std::optional<std::vector<uint16_t>> geo;  // shape numbers; none: no "geo"
  ixaw::Movie movie;
  ixaw::Strings strings;  // what the movie's tags refer to, written with it
  bool file = true;  // false: the list names it but no file is written
};

// A code of a font's "fdata"; values left unset are not written.
struct FontCode {
  std::optional<uint16_t> code = 0;
  bool bitmap = true;
  std::string bitmap_name;  // empty: no name attribute
  std::optional<std::vector<int16_t>> offset = std::vector<int16_t>{0, 0};
  std::optional<std::vector<int16_t>> size = std::vector<int16_t>{0, 0};
  std::vector<uint8_t> hdata;  // empty: none
  std::optional<int16_t> advance, vadvance;
};

struct Font {
  std::optional<std::string> name;
  bool info = true;
  std::optional<uint16_t> height = 480;  // 1/20 pixel
  std::optional<std::string> face = std::string("face");
  std::optional<int16_t> ascent, descent, leading;
  std::optional<std::string> link;
  std::vector<std::optional<std::string>> linked;  // none: a linked element without name
  bool fdata = true;
  std::vector<FontCode> codes;
  // Vector packages: the font's glyph paths at font/{md5 of its name};
  // the glyph entries are the items' bitmap block records.
  std::optional<Vector> vector;
};

// Codes of one font in a font texture, with their rectangles in half
// pixels (left, right, top, bottom).
struct FontTextureCode {
  std::optional<uint16_t> code = 0;
  std::optional<std::vector<uint16_t>> uvrect = std::vector<uint16_t>{0, 0, 0, 0};
};

struct FontTextureFont {
  std::optional<std::string> name;
  std::vector<FontTextureCode> codes;
};

// A font texture: the texture's images are its texture blocks, each at
// font/{md5 of its name}.
struct FontTexture {
  Texture texture;
  std::vector<FontTextureFont> fonts;
};

struct FontList {
  std::vector<Font> fonts;
  std::string compress;
  std::vector<FontTexture> textures;
  bool own_texture_list = false;  // font/texturelist.xml instead of inside flist.xml
  bool has_texture_list = true;
};

enum class Kind { Plain, List };

struct Package {
  std::string name;   // a single path component: the folder's name
  std::string image;  // image package file name; empty: name + ".ifs"
  Kind kind = Kind::Plain;
  Order order = Order::Native;
  std::optional<std::string> cversion, cplatform;
  // version.xml elements in order (converter, package, ixa, ixastr,
  // cplatform, encoding, shapetype); none: no file.
  std::vector<std::pair<std::string, std::string>> version;
  std::vector<std::string> depends;  // depend.xml; none: no file
  std::vector<std::string> entries;  // packagelist.lst of a package list
  std::optional<TextureList> textures;
  std::optional<LayoutList> layouts;
  std::vector<Animation> animations;  // ixa/ixalist.xml when not empty
  std::optional<FontList> fonts;       // font/flist.xml
  std::vector<Geometry> geometries;
  std::vector<Vector> vectors;
  std::vector<TextureData> texture_data;
  std::vector<TextureDesc> texture_descs;
  std::vector<Damage> damage;
};

// A package mount table document: one "vfs" entry per mount, each with
// the package names it holds as "sub" elements.
struct Mount {
  std::string name, src, dst, fstype = "imagefs";  // dst empty: "/ixa/package/" + name
  std::vector<std::string> subs;
};

struct MountTable {
  std::string folder;           // in the output folder, e.g. "packages"
  std::optional<uint32_t> version;  // writes version.txt and {version}/mounttable.xml
  std::vector<Mount> mounts;
};

struct Set {
  uint32_t stamp = 0;  // header stamp of the image packages
  std::vector<Package> packages;
  std::vector<MountTable> mount_tables;
  std::string base;  // folder that relative PNG paths start from
};

// ---- writing (the platform core booted) ----

// A package's files by their path in its folder.
typedef std::map<std::string, std::vector<uint8_t>> Files;

// Every file of the package, damage applied; PNG paths start from base.
bool BuildPackage(const Package &package, const std::string &base, Files *files,
                  std::string *error);

// Files as a folder at `folder`: anything in it before is removed. Tests
// that need a file no description makes edit a built map and write it.
bool WriteFiles(const Files &files, const std::string &folder, std::string *error);

// The package's folder at `folder`: anything in it before is removed.
bool WritePackage(const Package &package, const std::string &base, const std::string &folder,
                  std::string *error);

// Every package to outDir/{name}, the mount tables, and with `images`
// every image package file to outDir/{image}: an image of one package
// holds its files, an image of several holds a folder per package.
bool WriteSet(const Set &set, const std::string &outDir, bool images, std::string *error);

// ---- descriptions ----

// Reads a description: root "ngppack" (packages and mount tables) or a
// single "package". PNG paths are relative to `base`.
bool ReadDescription(property_node root, const std::string &base, Set *set, std::string *error);
bool ReadDescriptionFile(const std::string &path, Set *set, std::string *error);

// ---- building blocks ----

// 32 lower-case hexadecimal digits of the name's MD5.
std::string Md5Name(const std::string &name);
// "tex/{md5}", "geo/{md5}", "vg/{md5}" for folder "tex", "geo", "vg".
std::string ItemPath(const std::string &folder, const std::string &name);

// Format number of a format name, -1 when unknown; bits per pixel and
// whether the format is one the reader streams (0 when not).
int FormatNumber(const std::string &name);
int FormatBitsPerPixel(int format);
bool FormatIsBlock(int format);

// The picture's bytes in the format, rows top first (block formats by
// rows of 4 x 4 blocks), in the package's order.
bool BuildPixels(const Pixels &pixels, const std::string &base, int format, uint32_t width,
                 uint32_t height, Order order, std::vector<uint8_t> *out, std::string *error);

std::vector<uint8_t> OrglzEncode(const uint8_t *data, size_t size);
std::vector<uint8_t> OrglzLiterals(const uint8_t *data, size_t size);
bool KzmlzEncode(const uint8_t *data, size_t size, std::vector<uint8_t> *out);

std::vector<uint8_t> BuildGeometry(const Geometry &geometry, Order order);
std::vector<uint8_t> BuildVector(const Vector &vector, Order order);
std::vector<uint8_t> BuildTextureData(const TextureData &data, Order order);
bool BuildTextureDesc(const TextureDesc &desc, const std::string &base, Order order,
                      std::vector<uint8_t> *out, std::string *error);

}  // namespace ngppack

#endif
