// Writing a package folder, a set of packages with their image package
// files, and mount tables. A package folder is written anew each time (its
// old content removed first), so nothing from an earlier run stays in it.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>

#include "ifspack.h"
#include "kzm-mdigest.h"
#include "ngppack-bytes.h"
#include "ngppack-files.h"
#include "ngppack-layout.h"
#include "ngppack-xml.h"
#include "ngppack.h"

namespace ngppack {

namespace {

using namespace layout;

bool fail(std::string *error, const std::string &what) {
  *error = what;
  return false;
}

bool write_bytes(const std::string &path, const std::vector<uint8_t> &bytes, std::string *error) {
  return WriteHostFile(path, bytes.data(), bytes.size(), error);
}

bool write_text(const std::string &path, const std::string &text, std::string *error) {
  return WriteHostFile(path, text.data(), text.size(), error);
}

void put_be32(std::vector<uint8_t> *out, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) (*out)[at + i] = (uint8_t)(v >> (24 - 8 * i));
}

// ---- image files ----

enum Compress { kRaw, kOrglz, kKzmlz };

Compress compress_kind(const std::string &name) {
  return name == "orglz" ? kOrglz : name == "kzmlz" ? kKzmlz : kRaw;
}

bool encode_image(const std::vector<uint8_t> &pixels, Compress kind, Encoding encoding,
                  std::vector<uint8_t> *out, std::string *error) {
  if (kind == kRaw) {
    *out = pixels;
    return true;
  }
  std::vector<uint8_t> packed;
  if (encoding == Encoding::Stored) packed.clear();
  else if (kind == kKzmlz && encoding == Encoding::Literal)
    return fail(error, "a kzmlz image is matched or stored, never literal");
  else if (kind == kKzmlz && !KzmlzEncode(pixels.data(), pixels.size(), &packed))
    return fail(error, "the kzmlz stream failed");
  else if (kind == kOrglz)
    packed = encoding == Encoding::Literal ? OrglzLiterals(pixels.data(), pixels.size())
                                           : OrglzEncode(pixels.data(), pixels.size());
  out->assign(kImageHeader, 0);
  put_be32(out, kImageRawSize, (uint32_t)pixels.size());
  put_be32(out, kImagePackedSize, (uint32_t)packed.size());
  const std::vector<uint8_t> &body = encoding == Encoding::Stored ? pixels : packed;
  out->insert(out->end(), body.begin(), body.end());
  return true;
}

bool write_image(const Texture &t, const Image &image, Compress kind, Order order,
                 const std::string &base, const std::string &folder, std::string *error) {
  int format = FormatNumber(t.format);
  if (!image.file || (FormatBitsPerPixel(format) == 0 && !image.pixels.bytes)) return true;
  uint32_t width = image.imgrect[1] > image.imgrect[0] ? (image.imgrect[1] - image.imgrect[0]) / 2 : 0;
  uint32_t height = image.imgrect[3] > image.imgrect[2] ? (image.imgrect[3] - image.imgrect[2]) / 2 : 0;
  std::vector<uint8_t> pixels, file;
  if (!BuildPixels(image.pixels, base, format, width, height, order, &pixels, error) ||
      !encode_image(pixels, kind, image.encoding, &file, error)) {
    *error = "image '" + image.name + "': " + *error;
    return false;
  }
  return write_bytes(folder + "/" + ItemPath("tex", image.name), file, error);
}

bool write_textures(const Package &p, const std::string &base, const std::string &folder,
                    std::string *error) {
  const TextureList &list = *p.textures;
  if (!WriteTextureListXml(list, folder + "/tex/texturelist.xml", error)) return false;
  Compress kind = compress_kind(list.compress);
  for (const Texture &t : list.textures)
    for (const Image &image : t.images)
      if (!write_image(t, image, kind, p.order, base, folder, error)) return false;
  return true;
}

// ---- the package folder ----

bool write_magic(const Package &p, const std::string &folder, std::string *error) {
  Bytes b(p.order);
  b.u32(p.kind == Kind::List ? kListMagic : kPlainMagic);
  return write_bytes(folder + "/magic", b.data(), error);
}

bool write_entries(const Package &p, const std::string &folder, std::string *error) {
  std::string text;
  for (const std::string &e : p.entries) text += e + "\n";
  return write_text(folder + "/packagelist.lst", text, error);
}

bool write_shapes(const Package &p, const std::string &folder, std::string *error) {
  for (const Geometry &g : p.geometries)
    if (!write_bytes(folder + "/" + ItemPath("geo", g.name), BuildGeometry(g, p.order), error))
      return false;
  for (const Vector &v : p.vectors)
    if (!write_bytes(folder + "/" + ItemPath("vg", v.name), BuildVector(v, p.order), error))
      return false;
  return true;
}

bool write_texture_blocks(const Package &p, const std::string &base, const std::string &folder,
                          std::string *error) {
  for (const TextureData &d : p.texture_data) {
    if (!IsPlainPath(d.path)) return fail(error, "bad texture data path '" + d.path + "'");
    if (!write_bytes(folder + "/" + d.path, BuildTextureData(d, p.order), error)) return false;
  }
  for (const TextureDesc &d : p.texture_descs) {
    std::vector<uint8_t> bytes;
    if (!IsPlainPath(d.path)) return fail(error, "bad texture descriptor path '" + d.path + "'");
    if (!BuildTextureDesc(d, base, p.order, &bytes, error) ||
        !write_bytes(folder + "/" + d.path, bytes, error))
      return false;
  }
  return true;
}

bool apply_damage(const Damage &d, const std::string &folder, std::string *error) {
  if (!IsPlainPath(d.path)) return fail(error, "bad damaged file '" + d.path + "'");
  std::string path = folder + "/" + d.path;
  FILE *f = std::fopen(path.c_str(), "r+b");
  if (!f) return fail(error, "no file '" + d.path + "' to damage");
  std::fseek(f, 0, SEEK_END);
  uint64_t size = (uint64_t)std::ftell(f);
  bool ok = true;
  if (d.flip) {
    ok = *d.flip < size && std::fseek(f, (long)*d.flip, SEEK_SET) == 0;
    int c = ok ? std::fgetc(f) : EOF;
    ok = c != EOF && std::fseek(f, (long)*d.flip, SEEK_SET) == 0 &&
         std::fputc(c ^ d.mask, f) != EOF;
  }
  if (std::fclose(f) != 0) ok = false;
  if (ok && d.truncate) ok = *d.truncate <= size && truncate(path.c_str(), (off_t)*d.truncate) == 0;
  return ok || fail(error, "cannot damage '" + d.path + "' (" + std::to_string(size) + " bytes)");
}

}  // namespace

std::string Md5Name(const std::string &name) {
  uint8_t digest[16];
  mdigest_calc(MDIGEST_MD5, name.data(), (uint32_t)name.size(), digest, sizeof digest);
  static const char kHex[] = "0123456789abcdef";
  std::string out;
  for (uint8_t b : digest) out += std::string{kHex[b >> 4], kHex[b & 15]};
  return out;
}

std::string ItemPath(const std::string &folder, const std::string &name) {
  return folder + "/" + Md5Name(name);
}

bool WritePackage(const Package &p, const std::string &base, const std::string &folder,
                  std::string *error) {
  if (!RemoveTree(folder, error) || !MakeFolders(folder, error) || !write_magic(p, folder, error))
    return false;
  if (p.kind == Kind::List && !write_entries(p, folder, error)) return false;
  if (p.cversion && !write_text(folder + "/cversion", *p.cversion, error)) return false;
  if (p.cplatform && !write_text(folder + "/cplatform", *p.cplatform, error)) return false;
  if (!p.version.empty() && !WriteVersionXml(p, folder + "/version.xml", error)) return false;
  if (!p.depends.empty() && !WriteDependXml(p, folder + "/depend.xml", error)) return false;
  if (p.textures && !write_textures(p, base, folder, error)) return false;
  if (p.layouts && !WriteLayoutListXml(*p.layouts, folder + "/tex/layoutlist.xml", error))
    return false;
  if (!write_shapes(p, folder, error) || !write_texture_blocks(p, base, folder, error))
    return false;
  for (const Damage &d : p.damage)
    if (!apply_damage(d, folder, error)) return false;
  return true;
}

namespace {

std::string image_name(const Package &p) { return p.image.empty() ? p.name + ".ifs" : p.image; }

// An image of several packages holds a folder for each, written beside
// the output in a staging folder that is removed afterwards.
bool write_image_package(const Set &set, const std::vector<const Package *> &packages,
                         const std::string &outDir, std::string *error) {
  std::string out = outDir + "/" + image_name(*packages[0]);
  if (packages.size() == 1)
    return ifspack::PackFolder(outDir + "/" + packages[0]->name, out, set.stamp, error);
  std::string staging = outDir + "/.ngppack-XXXXXX";
  if (!mkdtemp(&staging[0])) return fail(error, "cannot create a staging folder in " + outDir);
  bool ok = true;
  for (const Package *p : packages)
    ok = ok && WritePackage(*p, set.base, staging + "/" + p->name, error);
  ok = ok && ifspack::PackFolder(staging, out, set.stamp, error);
  std::string ignored;
  RemoveTree(staging, ok ? error : &ignored);
  return ok;
}

bool write_mount_table(const MountTable &t, const std::string &outDir, std::string *error) {
  if (!IsPlainPath(t.folder)) return fail(error, "bad mount table folder '" + t.folder + "'");
  std::string folder = outDir + "/" + t.folder;
  if (!t.version) return WriteMountTableXml(t, folder + "/mounttable.xml", error);
  std::string number = std::to_string(*t.version);
  return write_text(folder + "/version.txt", number, error) &&
         WriteMountTableXml(t, folder + "/" + number + "/mounttable.xml", error);
}

}  // namespace

bool WriteSet(const Set &set, const std::string &outDir, bool images, std::string *error) {
  std::map<std::string, std::vector<const Package *>> by_image;
  std::set<std::string> names;
  if (!MakeFolders(outDir, error)) return false;
  for (const Package &p : set.packages) {
    if (!IsPlainName(p.name)) return fail(error, "bad package name '" + p.name + "'");
    if (!IsPlainName(image_name(p)) || image_name(p)[0] == '.')
      return fail(error, "bad image name '" + image_name(p) + "'");
    if (!names.insert(p.name).second) return fail(error, "package '" + p.name + "' given twice");
    if (!WritePackage(p, set.base, outDir + "/" + p.name, error)) {
      *error = "package '" + p.name + "': " + *error;
      return false;
    }
    by_image[image_name(p)].push_back(&p);
  }
  for (const auto &entry : by_image)
    if (images && !write_image_package(set, entry.second, outDir, error))
      return false;
  for (const MountTable &t : set.mount_tables)
    if (!write_mount_table(t, outDir, error)) return false;
  return true;
}

}  // namespace ngppack
