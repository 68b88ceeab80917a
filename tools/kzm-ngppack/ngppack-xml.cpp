// Documents are built in caller memory that doubles until the whole tree
// fits, then written through the XML writer in one piece.
#include <functional>
#include <vector>

#include "ngppack-files.h"
#include "ngppack-xml.h"

namespace ngppack {

namespace {

constexpr uint32_t kFlags = PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE | PROP_FLAG_APPEND;
constexpr size_t kFirstSize = 1u << 16;
constexpr size_t kMaxSize = 1u << 30;
// Vector node types the lists use.
constexpr uint32_t kType2s16 = 18;
constexpr uint32_t kType2u16 = 19;
constexpr uint32_t kType4s16 = 38;
constexpr uint32_t kType4u16 = 39;

typedef std::function<bool(property, property_node)> Builder;

std::string *g_xml_out;

int32_t collect(uint32_t, const void *bytes, uint32_t size, void *) {
  g_xml_out->append(static_cast<const char *>(bytes), size);
  return (int32_t)size;
}

bool write_document(const char *root, const Builder &build, const std::string &path,
                    std::string *error) {
  for (size_t size = kFirstSize; size <= kMaxSize; size *= 2) {
    std::vector<uint64_t> memory(size / 8);
    property prop = property_create(kFlags, memory.data(), (uint32_t)size);
    property_node top = prop ? property_node_create(prop, nullptr, PROP_TYPE_VOID, root) : nullptr;
    bool built = top && build(prop, top);
    if (!built) {
      if (prop) property_destroy(prop);
      continue;
    }
    std::string text;
    g_xml_out = &text;
    int32_t rc = property_part_write(prop, nullptr, collect, 0);
    property_destroy(prop);
    if (rc < 0) {
      *error = "cannot write the document " + path;
      return false;
    }
    return WriteHostFile(path, text.data(), text.size(), error);
  }
  *error = "the document " + path + " is too large";
  return false;
}

bool attr(property prop, property_node node, const char *name, const std::string &value) {
  if (value.empty()) return true;
  std::string path = std::string(name) + "@";
  return property_node_create(prop, node, PROP_TYPE_ATTR, path.c_str(), value.c_str()) != nullptr;
}

bool text(property prop, property_node node, const char *name, const std::string &value) {
  return property_node_create(prop, node, PROP_TYPE_STR, name, value.c_str()) != nullptr;
}

template <typename T>
bool vec(property prop, property_node node, uint32_t type, const char *name, const T *values) {
  return property_node_create(prop, node, type, name, values) != nullptr;
}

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
  for (const Image &image : t.images) ok = ok && build_image(prop, node, image);
  return ok;
}

bool build_layout(property prop, property_node group, const Layout &l) {
  property_node node = property_node_create(prop, group, PROP_TYPE_VOID, "layout");
  bool ok = node && attr(prop, node, "name", l.name) && attr(prop, node, "src", l.src) &&
            attr(prop, node, "rot", l.rot) && attr(prop, node, "flip", l.flip) &&
            attr(prop, node, "center", l.center);
  if (ok && l.rect) ok = vec(prop, node, kType4s16, "rect", l.rect->data());
  if (ok && l.basesize) ok = vec(prop, node, kType2s16, "basesize", l.basesize->data());
  return ok;
}

}  // namespace

bool WriteVersionXml(const Package &package, const std::string &path, std::string *error) {
  return write_document(
      "version",
      [&package](property prop, property_node root) {
        for (const auto &field : package.version)
          if (!text(prop, root, field.first.c_str(), field.second)) return false;
        return true;
      },
      path, error);
}

bool WriteDependXml(const Package &package, const std::string &path, std::string *error) {
  return write_document(
      "depend",
      [&package](property prop, property_node root) {
        for (const std::string &name : package.depends)
          if (!text(prop, root, "package", name)) return false;
        return true;
      },
      path, error);
}

bool WriteTextureListXml(const TextureList &list, const std::string &path, std::string *error) {
  return write_document(
      "texturelist",
      [&list](property prop, property_node root) {
        if (!attr(prop, root, "compress", list.compress)) return false;
        for (const Texture &t : list.textures)
          if (!build_texture(prop, root, t)) return false;
        return true;
      },
      path, error);
}

bool WriteLayoutListXml(const LayoutList &list, const std::string &path, std::string *error) {
  return write_document(
      "layoutlist",
      [&list](property prop, property_node root) {
        for (const Group &g : list.groups) {
          property_node node = property_node_create(prop, root, PROP_TYPE_VOID, "group");
          if (!node || (g.name && !property_node_create(prop, node, PROP_TYPE_ATTR, "name@",
                                                        g.name->c_str())))
            return false;
          for (const Layout &l : g.layouts)
            if (!build_layout(prop, node, l)) return false;
        }
        return true;
      },
      path, error);
}

bool WriteMountTableXml(const MountTable &table, const std::string &path, std::string *error) {
  return write_document(
      "mounttable",
      [&table](property prop, property_node root) {
        for (const Mount &m : table.mounts) {
          property_node node = property_node_create(prop, root, PROP_TYPE_VOID, "vfs");
          std::string dst = m.dst.empty() ? "/ixa/package/" + m.name : m.dst;
          if (!node || !attr(prop, node, "name", m.name) || !attr(prop, node, "fstype", m.fstype) ||
              !attr(prop, node, "src", m.src) || !attr(prop, node, "dst", dst))
            return false;
          for (const std::string &sub : m.subs)
            if (!text(prop, node, "sub", sub)) return false;
        }
        return true;
      },
      path, error);
}

}  // namespace ngppack
