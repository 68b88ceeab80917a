// Documents are built in caller memory that doubles until the whole tree
// fits, then written through the XML writer in one piece.
#include <functional>
#include <vector>

#include "ngppack-xml.h"

namespace ngppack {

namespace {

// Turns package descriptions into XML text by way of property trees held in memory. Each public
// function gives write_document a root element name and a callback that fills the root; the build
// helpers add the elements below it, parent before children, and report a failed node creation as
// false. That result travels up to write_document, which drops the tree and runs the callback
// again in twice the memory, so a callback must leave the description unchanged. Once a tree is
// complete, collect gathers its XML into the caller's string through the global g_xml_out.
constexpr uint32_t kFlags = PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE | PROP_FLAG_APPEND;
// Doubling from 65536 bytes up to 1 GiB gives a document at most 15 attempts, and each size still
// fits the uint32_t that property_create takes.
constexpr size_t kFirstSize = 1u << 16;
constexpr size_t kMaxSize = 1u << 30;
// Vector node types the lists use.
constexpr uint32_t kType2s16 = 18;
constexpr uint32_t kType2u16 = 19;
constexpr uint32_t kType4s16 = 38;
constexpr uint32_t kType4u16 = 39;

// False is taken as too little memory whatever the real reason, so a node that fails at every size
// costs all the attempts before write_document gives up.
typedef std::function<bool(property, property_node)> Builder;

// Where collect appends. It is set just before the write call and shared by the whole file, so one
// document can be written at a time.
std::string *g_xml_out;

// Appending keeps the text whole if the writer delivers it in several calls; the returned size
// reports the piece as fully taken.
int32_t collect(uint32_t, const void *bytes, uint32_t size, void *) {
  g_xml_out->append(static_cast<const char *>(bytes), size);
  return (int32_t)size;
}

bool write_document(const char *root, const Builder &build, std::string *out) {
  for (size_t size = kFirstSize; size <= kMaxSize; size *= 2) {
    // The tree lives in this buffer, so prop has to be destroyed before the iteration ends, as
    // both paths below do. Elements of uint64_t give 8-byte alignment: 65536 bytes are 8192
    // elements.
    std::vector<uint64_t> memory(size / 8);
    property prop = property_create(kFlags, memory.data(), (uint32_t)size);
    property_node top = prop ? property_node_create(prop, nullptr, PROP_TYPE_VOID, root) : nullptr;
    bool built = top && build(prop, top);
    if (!built) {
      if (prop) property_destroy(prop);
      continue;
    }
    // Cleared after a successful build, so *out keeps its old content when no size was enough.
    // After a failed write it can hold part of the text.
    out->clear();
    g_xml_out = out;
    // A write error is not retried with more memory: the tree is destroyed and a negative result
    // becomes false.
    int32_t rc = property_part_write(prop, nullptr, collect, 0);
    property_destroy(prop);
    return rc >= 0;
  }
  return false;
}

// An empty value counts as success and leaves the attribute out. The "@" suffix goes with the
// attribute type: "name" is created as "name@".
bool attr(property prop, property_node node, const char *name, const std::string &value) {
  if (value.empty()) return true;
  std::string path = std::string(name) + "@";
  return property_node_create(prop, node, PROP_TYPE_ATTR, path.c_str(), value.c_str()) != nullptr;
}

// Unlike attr, this writes an empty value too, as an element without text.
bool text(property prop, property_node node, const char *name, const std::string &value) {
  return property_node_create(prop, node, PROP_TYPE_STR, name, value.c_str()) != nullptr;
}

// The node type, not T, tells the property library how many values to read through the pointer, so
// the array must hold at least that many: four for kType4u16, two for kType2s16.
template <typename T>
bool vec(property prop, property_node node, uint32_t type, const char *name, const T *values) {
  return property_node_create(prop, node, type, name, values) != nullptr;
}

// The name is created directly rather than through attr, so an image with an empty name still gets
// its attribute.
bool build_image(property prop, property_node texture, const Image &image) {
  property_node node = property_node_create(prop, texture, PROP_TYPE_VOID, "image");
  return node && property_node_create(prop, node, PROP_TYPE_ATTR, "name@", image.name.c_str()) &&
         vec(prop, node, kType4u16, "uvrect", image.uvrect) &&
         vec(prop, node, kType4u16, "imgrect", image.imgrect);
}

bool build_texture(property prop, property_node root, const Texture &t) {
  property_node node = property_node_create(prop, root, PROP_TYPE_VOID, "texture");
  uint16_t size[2] = {t.width, t.height};
  bool ok = node && attr(prop, node, "name", t.name) && attr(prop, node, "cfg", t.cfg) &&
            attr(prop, node, "format", t.format) && attr(prop, node, "mag_filter", t.mag_filter) &&
            attr(prop, node, "min_filter", t.min_filter) && attr(prop, node, "wrap_s", t.wrap_s) &&
            attr(prop, node, "wrap_t", t.wrap_t) && vec(prop, node, kType2u16, "size", size);
  // After the first failure the remaining images are skipped, since ok short-circuits the call;
  // node is therefore not used when it is null.
  for (const Image &image : t.images) ok = ok && build_image(prop, node, image);
  return ok;
}

// The five texts are left out when empty, while rect and basesize are left out when unset. A set
// rect needs four values and a set basesize two, because just their data pointers are passed on.
bool build_layout(property prop, property_node group, const Layout &l) {
  property_node node = property_node_create(prop, group, PROP_TYPE_VOID, "layout");
  bool ok = node && attr(prop, node, "name", l.name) && attr(prop, node, "src", l.src) &&
            attr(prop, node, "rot", l.rot) && attr(prop, node, "flip", l.flip) &&
            attr(prop, node, "center", l.center);
  if (ok && l.rect) ok = vec(prop, node, kType4s16, "rect", l.rect->data());
  if (ok && l.basesize) ok = vec(prop, node, kType2s16, "basesize", l.basesize->data());
  return ok;
}

// Differs from attr in what counts as absent: an unset value is skipped, but a set, empty one is
// written as an empty attribute.
bool opt_attr(property prop, property_node node, const char *name, const std::optional<std::string> &value) {
  return !value || property_node_create(prop, node, PROP_TYPE_ATTR, (std::string(name) + "@").c_str(),
                                        value->c_str()) != nullptr;
}

// The value goes through a variable argument list, hence the int. Used here with 16-bit types, the
// cast keeps the number: 65535 as uint16_t stays 65535 and -20 as int16_t stays -20.
template <typename T>
bool opt_value(property prop, property_node node, uint32_t type, const char *name, const std::optional<T> &value) {
  return !value || property_node_create(prop, node, type, name, (int)*value) != nullptr;
}

// FontCode starts with code 0 and zero offset and size, so a default entry writes those zeros; a
// caller must reset the optional to leave a node out.
bool build_code(property prop, property_node fdata, const FontCode &c) {
  property_node node = property_node_create(prop, fdata, PROP_TYPE_VOID, "c");
  bool ok = node && opt_value(prop, node, PROP_TYPE_U16, "code", c.code) &&
            opt_value(prop, node, PROP_TYPE_S16, "advance", c.advance) &&
            opt_value(prop, node, PROP_TYPE_S16, "vadvance", c.vadvance);
  // Without a bitmap the element ends here, and any bitmap_name, offset, size or hdata in the
  // description is ignored.
  if (!ok || !c.bitmap) return ok;
  property_node bitmap = property_node_create(prop, node, PROP_TYPE_VOID, "bitmap");
  ok = bitmap && attr(prop, bitmap, "name", c.bitmap_name);
  if (ok && c.offset) ok = vec(prop, bitmap, kType2s16, "offset", c.offset->data());
  if (ok && c.size) ok = vec(prop, bitmap, kType2s16, "size", c.size->data());
  if (ok && !c.hdata.empty())
    ok = property_node_create(prop, bitmap, PROP_TYPE_BIN, "hdata", c.hdata.data(), (int)c.hdata.size()) != nullptr;
  return ok;
}

// Children are created in a fixed order: info, link, the linked elements, then fdata. Each step
// runs only while ok holds, so a failure falls through to the return.
bool build_font(property prop, property_node root, const Font &f) {
  property_node node = property_node_create(prop, root, PROP_TYPE_VOID, "font");
  bool ok = node && opt_attr(prop, node, "name", f.name);
  // With info off, the face name, height and the other metrics are dropped even if they are set.
  if (ok && f.info) {
    property_node info = property_node_create(prop, node, PROP_TYPE_VOID, "info");
    ok = info && opt_attr(prop, info, "name", f.face) && opt_value(prop, info, PROP_TYPE_U16, "height", f.height) &&
         opt_value(prop, info, PROP_TYPE_S16, "ascent", f.ascent) &&
         opt_value(prop, info, PROP_TYPE_S16, "descent", f.descent) &&
         opt_value(prop, info, PROP_TYPE_S16, "leading", f.leading);
  }
  if (ok && f.link) {
    property_node link = property_node_create(prop, node, PROP_TYPE_VOID, "link");
    ok = link && opt_attr(prop, link, "name", f.link);
  }
  // An unset name still produces a "linked" element, just without the attribute. Once ok is false,
  // linked stays null and ok cannot become true again.
  for (const auto &name : f.linked) {
    property_node linked = ok ? property_node_create(prop, node, PROP_TYPE_VOID, "linked") : nullptr;
    ok = linked && opt_attr(prop, linked, "name", name);
  }
  // An enabled fdata with no codes gives an empty element; with fdata off, the codes are ignored.
  if (ok && f.fdata) {
    property_node fdata = property_node_create(prop, node, PROP_TYPE_VOID, "fdata");
    ok = fdata != nullptr;
    for (const FontCode &c : f.codes) ok = ok && build_code(prop, fdata, c);
  }
  return ok;
}

// Shares the "texture" element name with build_texture but writes another shape: images become
// "texblock" elements with an imgrect alone, the uv rectangles sit on the font codes, and cfg,
// wrap_s and wrap_t are not written.
bool build_font_texture(property prop, property_node root, const FontTexture &ft) {
  const Texture &t = ft.texture;
  property_node node = property_node_create(prop, root, PROP_TYPE_VOID, "texture");
  uint16_t size[2] = {t.width, t.height};
  bool ok = node && attr(prop, node, "name", t.name) && attr(prop, node, "format", t.format) &&
            attr(prop, node, "mag_filter", t.mag_filter) && attr(prop, node, "min_filter", t.min_filter) &&
            vec(prop, node, kType2u16, "size", size);
  for (const Image &image : t.images) {
    property_node block = ok ? property_node_create(prop, node, PROP_TYPE_VOID, "texblock") : nullptr;
    ok = block && property_node_create(prop, block, PROP_TYPE_ATTR, "name@", image.name.c_str()) &&
         vec(prop, block, kType4u16, "imgrect", image.imgrect);
  }
  // Each level is created only if the one above succeeded, which keeps a null font or fdata from
  // being used as a parent.
  for (const FontTextureFont &f : ft.fonts) {
    property_node font = ok ? property_node_create(prop, node, PROP_TYPE_VOID, "font") : nullptr;
    ok = font && opt_attr(prop, font, "name", f.name);
    property_node fdata = ok ? property_node_create(prop, font, PROP_TYPE_VOID, "fdata") : nullptr;
    ok = ok && fdata;
    for (const FontTextureCode &c : f.codes) {
      property_node code = ok ? property_node_create(prop, fdata, PROP_TYPE_VOID, "c") : nullptr;
      ok = code && opt_value(prop, code, PROP_TYPE_U16, "code", c.code);
      if (ok && c.uvrect) ok = vec(prop, code, kType4u16, "uvrect", c.uvrect->data());
    }
  }
  return ok;
}

// The root may be the top of a document of its own or the "texturelist" element inside the font
// list; both forms get the same content.
bool build_texture_list(property prop, property_node root, const FontList &list) {
  if (!attr(prop, root, "compress", list.compress)) return false;
  for (const FontTexture &t : list.textures)
    if (!build_font_texture(prop, root, t)) return false;
  return true;
}

}  // namespace

// Entries are listed whatever their file flag says. The name is optional, and a missing geo leaves
// out the node.
bool AnimationListXml(const std::vector<Animation> &animations, std::string *out) {
  return write_document(
      "ixalist",
      [&animations](property prop, property_node root) {
        for (const Animation &a : animations) {
          property_node node = property_node_create(prop, root, PROP_TYPE_VOID, "ixa");
          if (!node || !opt_attr(prop, node, "name", a.name)) return false;
          // The length is in bytes, two per shape number: three numbers give 6.
          if (a.geo && !property_node_create(prop, node, PROP_TYPE_BIN, "geo", a.geo->data(), (int)(a.geo->size() * 2)))
            return false;
        }
        return true;
      },
      out);
}

bool FontListXml(const FontList &list, std::string *out) {
  return write_document(
      "flist",
      [&list](property prop, property_node root) {
        for (const Font &f : list.fonts)
          if (!build_font(prop, root, f)) return false;
        // The fonts alone complete the document when the textures have their own file or there is
        // no list at all.
        if (list.own_texture_list || !list.has_texture_list) return true;
        property_node textures = property_node_create(prop, root, PROP_TYPE_VOID, "texturelist");
        return textures && build_texture_list(prop, textures, list);
      },
      out);
}

// Does not look at own_texture_list or has_texture_list; whether this document is wanted is the
// caller's decision.
bool FontTextureListXml(const FontList &list, std::string *out) {
  return write_document(
      "texturelist", [&list](property prop, property_node root) { return build_texture_list(prop, root, list); },
      out);
}

// Each pair gives an element named by its first part, in vector order; a repeated name gives a
// repeated element.
bool VersionXml(const Package &package, std::string *out) {
  return write_document(
      "version",
      [&package](property prop, property_node root) {
        for (const auto &field : package.version)
          if (!text(prop, root, field.first.c_str(), field.second)) return false;
        return true;
      },
      out);
}

bool DependXml(const Package &package, std::string *out) {
  return write_document(
      "depend",
      [&package](property prop, property_node root) {
        for (const std::string &name : package.depends)
          if (!text(prop, root, "package", name)) return false;
        return true;
      },
      out);
}

// Uses the same root name as FontTextureListXml, but its textures come from build_texture.
bool TextureListXml(const TextureList &list, std::string *out) {
  return write_document(
      "texturelist",
      [&list](property prop, property_node root) {
        if (!attr(prop, root, "compress", list.compress)) return false;
        for (const Texture &t : list.textures)
          if (!build_texture(prop, root, t)) return false;
        return true;
      },
      out);
}

bool LayoutListXml(const LayoutList &list, std::string *out) {
  return write_document(
      "layoutlist",
      [&list](property prop, property_node root) {
        for (const Group &g : list.groups) {
          property_node node = property_node_create(prop, root, PROP_TYPE_VOID, "group");
          // An unset group name leaves the attribute out, while an empty one is written.
          if (!node || (g.name && !property_node_create(prop, node, PROP_TYPE_ATTR, "name@",
                                                        g.name->c_str())))
            return false;
          for (const Layout &l : g.layouts)
            if (!build_layout(prop, node, l)) return false;
        }
        return true;
      },
      out);
}

bool MountTableXml(const MountTable &table, std::string *out) {
  return write_document(
      "mounttable",
      [&table](property prop, property_node root) {
        for (const Mount &m : table.mounts) {
          property_node node = property_node_create(prop, root, PROP_TYPE_VOID, "vfs");
          // An empty dst is derived from the name: a mount "abc" gets "/ixa/package/abc". Empty
          // src or fstype texts are instead left out by attr.
          std::string dst = m.dst.empty() ? "/ixa/package/" + m.name : m.dst;
          if (!node || !attr(prop, node, "name", m.name) || !attr(prop, node, "fstype", m.fstype) ||
              !attr(prop, node, "src", m.src) || !attr(prop, node, "dst", dst))
            return false;
          for (const std::string &sub : m.subs)
            if (!text(prop, node, "sub", sub)) return false;
        }
        return true;
      },
      out);
}

}  // namespace ngppack
