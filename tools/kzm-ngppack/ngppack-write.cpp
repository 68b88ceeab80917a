// A package is built as a map of its files (path in the folder -> bytes),
// damaged there, and only then written: a folder anew each time (its old
// content removed first), so nothing from an earlier run stays in it.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <set>

#include "ifspack.h"
#include "kzm-mdigest.h"
#include "ngppack-bytes.h"
#include "ngppack-files.h"
#include "ngppack-layout.h"
#include "ngppack-xml.h"
#include "ngppack-fail.h"
#include "ngppack.h"

namespace ngppack {

namespace {

using namespace layout;

std::vector<uint8_t> bytes_of(const std::string &text) {
  return std::vector<uint8_t>(text.begin(), text.end());
}

// Callers pass the XML builder's result as built and the string it fills as text. That works
// because text is a reference, read only in the body, after the builder has run; taking it by
// value could copy the string before it is filled.
bool add_document(Files *files, const std::string &path, bool built, const std::string &text,
                  std::string *error) {
  if (!built) return fail(error, "cannot build the document " + path);
  (*files)[path] = bytes_of(text);
  return true;
}

// Big-endian whatever the package's order, as the image header requires: 3072 is stored as 00 00
// 0C 00. The four bytes from at must already exist in out.
void put_be32(std::vector<uint8_t> *out, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) (*out)[at + i] = (uint8_t)(v >> (24 - 8 * i));
}

// ---- image files ----

enum Compress { kRaw, kOrglz, kKzmlz };

// Any name other than the two known ones, an empty one included, means raw.
Compress compress_kind(const std::string &name) {
  return name == "orglz" ? kOrglz : name == "kzmlz" ? kKzmlz : kRaw;
}

bool encode_image(const std::vector<uint8_t> &pixels, Compress kind, Encoding encoding,
                  std::vector<uint8_t> *out, std::string *error) {
  // Raw images get no header at all, and their encoding setting is ignored.
  if (kind == kRaw) {
    *out = pixels;
    return true;
  }
  std::vector<uint8_t> packed;
  if (kind == kKzmlz && encoding == Encoding::Literal)
    return fail(error, "a kzmlz image is matched or stored, never literal");
  if (kind == kKzmlz && encoding == Encoding::Match &&
      !KzmlzEncode(pixels.data(), pixels.size(), &packed))
    return fail(error, "the kzmlz stream failed");
  // Stored leaves packed empty, which is what makes the size written below 0, the header's mark
  // for uncompressed data. For example, 3072 stored bytes give a header of 3072 and 0, then the
  // pixels themselves.
  if (kind == kOrglz && encoding != Encoding::Stored)
    packed = encoding == Encoding::Literal ? OrglzLiterals(pixels.data(), pixels.size())
                                           : OrglzEncode(pixels.data(), pixels.size());
  out->assign(kImageHeader, 0);
  put_be32(out, kImageRawSize, (uint32_t)pixels.size());
  put_be32(out, kImagePackedSize, (uint32_t)packed.size());
  const std::vector<uint8_t> &body = encoding == Encoding::Stored ? pixels : packed;
  out->insert(out->end(), body.begin(), body.end());
  return true;
}

// Rectangle edges count in half pixels: 4 and 132 give a side of 64. A reversed or empty span
// gives 0 instead of wrapping to a huge unsigned size.
uint32_t half_span(uint16_t low, uint16_t high) { return high > low ? (high - low) / 2u : 0; }

// Writes one picture under the hash of its name. A second image of the same name in the same
// folder replaces the first.
bool add_image(const Texture &t, const Image &image, Compress kind, Order order,
               const std::string &base, Files *files, std::string *error, const char *folder = "tex") {
  int format = FormatNumber(t.format);
  // Such images are left out without an error. A format that cannot be drawn, or an unknown one
  // (number -1, 0 bits), still gets a file when the image brings its own bytes, since BuildPixels
  // copies those before it looks at format or size.
  if (!image.file || (FormatBitsPerPixel(format) == 0 && !image.pixels.bytes)) return true;
  uint32_t width = half_span(image.imgrect[0], image.imgrect[1]);
  uint32_t height = half_span(image.imgrect[2], image.imgrect[3]);
  std::vector<uint8_t> pixels;
  // The map entry is created only once the pixels are built, because || evaluates encode_image's
  // arguments last. The message below puts the image's name in front of the inner one, so error
  // must not be null.
  if (!BuildPixels(image.pixels, base, format, width, height, order, &pixels, error) ||
      !encode_image(pixels, kind, image.encoding, &(*files)[ItemPath(folder, image.name)], error))
    return fail(error, "image '" + image.name + "': " + *error);
  return true;
}

bool add_textures(const Package &p, const std::string &base, Files *files, std::string *error) {
  const TextureList &list = *p.textures;
  std::string text;
  if (!add_document(files, "tex/texturelist.xml", TextureListXml(list, &text), text, error))
    return false;
  // One compression applies to the whole list; only the encoding varies by image.
  Compress kind = compress_kind(list.compress);
  for (const Texture &t : list.textures)
    for (const Image &image : t.images)
      if (!add_image(t, image, kind, p.order, base, files, error)) return false;
  return true;
}

// ---- animation data and fonts ----

bool add_animations(const Package &p, Files *files, std::string *error) {
  std::string text;
  if (!add_document(files, "ixa/ixalist.xml", AnimationListXml(p.animations, &text), text, error)) return false;
  for (const Animation &a : p.animations) {
    // An animation without a name or a file gets no data file of its own, though the list built
    // above was given all of them.
    if (!a.name || !a.file) continue;
    // The writer gets a copy, so the package's own strings stay as they were and a later build
    // starts from the same input.
    ixaw::Strings strings = a.strings;
    ixaw::Written written =
        ixaw::write(a.movie, strings, p.order == Order::Other ? ixaw::Order::Other : ixaw::Order::Native);
    (*files)[ItemPath("ixa", *a.name)] = written.data;
    // Without swap entries there is no bsi file, rather than an empty one.
    if (written.swap.empty()) continue;
    std::vector<uint8_t> &list = (*files)[ItemPath("ixa/bsi", *a.name)];
    // Two bytes an entry, copied as they lie in memory; the package's order is not applied here.
    list.resize(written.swap.size() * 2);
    memcpy(list.data(), written.swap.data(), list.size());
  }
  return true;
}

bool add_fonts(const Package &p, const std::string &base, Files *files, std::string *error) {
  const FontList &list = *p.fonts;
  std::string text;
  if (!add_document(files, "font/flist.xml", FontListXml(list, &text), text, error)) return false;
  // The separate list is optional, but the font textures below are written either way.
  if (list.own_texture_list &&
      !add_document(files, "font/texturelist.xml", FontTextureListXml(list, &text), text, error))
    return false;
  Compress kind = compress_kind(list.compress);
  // Font pictures go through the same path as the others, only into the font folder.
  for (const FontTexture &t : list.textures)
    for (const Image &image : t.texture.images)
      if (!add_image(t.texture, image, kind, p.order, base, files, error, "font")) return false;
  // A font needs both a name and vector data to get a file. The vector's own byte order, when set,
  // wins over the package's.
  for (const Font &f : list.fonts)
    if (f.name && f.vector) (*files)[ItemPath("font", *f.name)] = BuildVector(*f.vector, f.vector->order.value_or(p.order));
  return true;
}

// ---- the other files ----

void add_magic(const Package &p, Files *files) {
  Bytes b(p.order);
  // The order shows in the bytes: the plain magic is 4E 47 50 46 when written big-endian and 46 50
  // 47 4E when little-endian.
  b.u32(p.kind == Kind::List ? kListMagic : kPlainMagic);
  (*files)["magic"] = b.data();
}

// Each entry ends in a newline, the last one too. With no entries the file still exists, empty.
void add_entries(const Package &p, Files *files) {
  std::string text;
  for (const std::string &e : p.entries) text += e + "\n";
  (*files)["packagelist.lst"] = bytes_of(text);
}

// A shape may override the package's byte order, so one package can mix both.
void add_shapes(const Package &p, Files *files) {
  for (const Geometry &g : p.geometries)
    (*files)[ItemPath("geo", g.name)] = BuildGeometry(g, g.order.value_or(p.order));
  for (const Vector &v : p.vectors)
    (*files)[ItemPath("vg", v.name)] = BuildVector(v, v.order.value_or(p.order));
}

// These paths are used as given, not hashed like the item names, so each must pass IsPlainPath
// before it becomes a key. A path already in the map has its content replaced.
bool add_texture_blocks(const Package &p, const std::string &base, Files *files,
                        std::string *error) {
  for (const TextureData &d : p.texture_data) {
    if (!IsPlainPath(d.path)) return fail(error, "bad texture data path '" + d.path + "'");
    (*files)[d.path] = BuildTextureData(d, d.order.value_or(p.order));
  }
  for (const TextureDesc &d : p.texture_descs) {
    if (!IsPlainPath(d.path)) return fail(error, "bad texture descriptor path '" + d.path + "'");
    if (!BuildTextureDesc(d, base, d.order.value_or(p.order), &(*files)[d.path], error))
      return false;
  }
  return true;
}

// Damage can only hit a file that was built; a path that matches none is an error, so a misspelt
// one does not pass unnoticed.
bool apply_damage(const Damage &d, Files *files, std::string *error) {
  auto file = files->find(d.path);
  if (file == files->end()) return fail(error, "no file '" + d.path + "' to damage");
  std::vector<uint8_t> &bytes = file->second;
  // Both limits are checked against the size before any change. In a 100-byte file the last byte
  // that can be flipped is 99, while truncating to 100 is allowed and changes nothing.
  bool ok = (!d.flip || *d.flip < bytes.size()) && (!d.truncate || *d.truncate <= bytes.size());
  if (!ok)
    return fail(error,
                "cannot damage '" + d.path + "' (" + std::to_string(bytes.size()) + " bytes)");
  // The flip comes first, as its index was checked against the full size; after the cut it could
  // lie past the end.
  if (d.flip) bytes[*d.flip] ^= d.mask;
  if (d.truncate) bytes.resize(*d.truncate);
  return true;
}

}  // namespace

// 32 lowercase hex digits, the high half of each byte first: 0xA7 becomes "a7".
std::string Md5Name(const std::string &name) {
  uint8_t digest[16];
  mdigest_calc(MDIGEST_MD5, name.data(), (uint32_t)name.size(), digest, sizeof digest);
  static const char kHex[] = "0123456789abcdef";
  std::string out;
  for (uint8_t b : digest) out += std::string{kHex[b >> 4], kHex[b & 15]};
  return out;
}

// Only the hash of the name reaches the path, so a name may hold slashes or other characters that
// a path component may not.
std::string ItemPath(const std::string &folder, const std::string &name) {
  return folder + "/" + Md5Name(name);
}

// Fills the map from scratch and touches no host file except to read pictures. After a failure the
// map may hold part of the package and should not be used.
bool BuildPackage(const Package &p, const std::string &base, Files *files, std::string *error) {
  files->clear();
  add_magic(p, files);
  if (p.kind == Kind::List) add_entries(p, files);
  if (p.cversion) (*files)["cversion"] = bytes_of(*p.cversion);
  if (p.cplatform) (*files)["cplatform"] = bytes_of(*p.cplatform);
  std::string text;
  if (!p.version.empty() &&
      !add_document(files, "version.xml", VersionXml(p, &text), text, error))
    return false;
  if (!p.depends.empty() && !add_document(files, "depend.xml", DependXml(p, &text), text, error))
    return false;
  if (p.textures && !add_textures(p, base, files, error)) return false;
  if (p.layouts && !add_document(files, "tex/layoutlist.xml", LayoutListXml(*p.layouts, &text),
                                 text, error))
    return false;
  if (!p.animations.empty() && !add_animations(p, files, error)) return false;
  if (p.fonts && !add_fonts(p, base, files, error)) return false;
  add_shapes(p, files);
  if (!add_texture_blocks(p, base, files, error)) return false;
  // Damage comes last so that it can reach any file built above. Entries apply in turn, so a
  // second one for the same path sees the size the first left.
  for (const Damage &d : p.damage) {
    if (!IsPlainPath(d.path)) return fail(error, "bad damaged file '" + d.path + "'");
    if (!apply_damage(d, files, error)) return false;
  }
  return true;
}

bool WriteFiles(const Files &files, const std::string &folder, std::string *error) {
  // All paths are checked before the old folder is removed, so a bad one leaves the earlier output
  // in place.
  for (const auto &f : files)
    if (!IsPlainPath(f.first)) return fail(error, "bad file path '" + f.first + "'");
  if (!RemoveTree(folder, error) || !MakeFolders(folder, error)) return false;
  for (const auto &f : files)
    if (!WriteHostFile(folder + "/" + f.first, f.second.data(), f.second.size(), error))
      return false;
  return true;
}

bool WritePackage(const Package &p, const std::string &base, const std::string &folder,
                  std::string *error) {
  Files files;
  // The && keeps the disk untouched until the whole package has been built in memory.
  return BuildPackage(p, base, &files, error) && WriteFiles(files, folder, error);
}

namespace {

std::string image_name(const Package &p) { return p.image.empty() ? p.name + ".ifs" : p.image; }

// An image of several packages holds a folder for each, written beside
// the output in a staging folder that is removed afterwards.
bool write_image_package(const Set &set, const std::vector<const Package *> &packages,
                         const std::string &outDir, std::string *error) {
  // The list holds at least one package, and all share this image name, so the first speaks for
  // the group.
  std::string out = outDir + "/" + image_name(*packages[0]);
  // A lone package is packed straight from the folder WriteSet has already written, so its files
  // sit at the image's root rather than in a folder of its own.
  if (packages.size() == 1)
    return ifspack::PackFolder(outDir + "/" + packages[0]->name, out, set.stamp, error);
  std::string staging = outDir + "/.ngppack-XXXXXX";
  // mkdtemp replaces the six X in place, hence the pointer into the string itself. WriteSet
  // refuses image names that begin with a dot, so no image can take this name.
  if (!mkdtemp(&staging[0])) return fail(error, "cannot create a staging folder in " + outDir);
  bool ok = true;
  // After a failure the remaining steps are skipped but control still reaches the cleanup, which
  // an early return would miss.
  for (const Package *p : packages)
    ok = ok && WritePackage(*p, set.base, staging + "/" + p->name, error);
  ok = ok && ifspack::PackFolder(staging, out, set.stamp, error);
  std::string ignored;
  // When packing failed, the cleanup's own message goes to ignored, so it cannot replace the one
  // that explains the failure.
  RemoveTree(staging, ok ? error : &ignored);
  return ok;
}

bool write_mount_table(const MountTable &t, const std::string &outDir, std::string *error) {
  if (!IsPlainPath(t.folder)) return fail(error, "bad mount table folder '" + t.folder + "'");
  std::string folder = outDir + "/" + t.folder, text;
  // A versioned table sits in a folder named after its number, and version.txt beside that folder
  // holds the number without a newline: version 3 gives 3/mounttable.xml and "3".
  std::string path = t.version ? std::to_string(*t.version) + "/mounttable.xml" : "mounttable.xml";
  if (!MountTableXml(t, &text)) return fail(error, "cannot build the mount table " + path);
  if (t.version) {
    std::string number = std::to_string(*t.version);
    if (!WriteHostFile(folder + "/version.txt", number.data(), number.size(), error)) return false;
  }
  return WriteHostFile(folder + "/" + path, text.data(), text.size(), error);
}

}  // namespace

bool WriteSet(const Set &set, const std::string &outDir, bool images, std::string *error) {
  // Points into set.packages, which stays unchanged for the whole call. Packages that name the
  // same image gather under one key, in the order the set gives them.
  std::map<std::string, std::vector<const Package *>> by_image;
  std::set<std::string> names;
  if (!MakeFolders(outDir, error)) return false;
  // Checks and writing alternate, so packages before a rejected one are already on disk when the
  // error returns.
  for (const Package &p : set.packages) {
    if (!IsPlainName(p.name)) return fail(error, "bad package name '" + p.name + "'");
    if (!IsPlainName(image_name(p)) || image_name(p)[0] == '.')
      return fail(error, "bad image name '" + image_name(p) + "'");
    // A repeated name would make WriteFiles remove the first package's folder and put the second
    // in its place.
    if (!names.insert(p.name).second) return fail(error, "package '" + p.name + "' given twice");
    if (!WritePackage(p, set.base, outDir + "/" + p.name, error))
      return fail(error, "package '" + p.name + "': " + *error);
    by_image[image_name(p)].push_back(&p);
  }
  // Images wait until every package folder is written, since only then is each group complete.
  // Without images the folders and mount tables are still produced.
  for (const auto &entry : by_image)
    if (images && !write_image_package(set, entry.second, outDir, error)) return false;
  for (const MountTable &t : set.mount_tables)
    if (!write_mount_table(t, outDir, error)) return false;
  return true;
}

}  // namespace ngppack
