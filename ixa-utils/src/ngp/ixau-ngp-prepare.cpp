// Images of a package decoded before its read: the texture list is walked
// as the read walks it, without touching the registry or the host, so a
// thread of the host's may do it while the library runs elsewhere; the read
// then takes each image's rows instead of its file. Images of the library's
// own LZ kind are left to the read: its decoder is a single instance. The
// files of the animation-data list are read whole beside them.
#include <string.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "heap/ixau-heap.h"
#include "ixau-ngp.h"
#include "kzm-fs.h"
#include "kzm-property.h"
#include "kzm-vfs.h"
#include "ngp/ixau-ngp-image.h"
#include "ngp/ixau-ngp-nodes.h"
#include "ngp/ixau-ngp.h"
#include "texture/ixau-texture-format.h"

struct ixau_ngp_prepared {
  struct texture {
    int32_t format, width, height;
  };
  struct image {
    std::vector<uint8_t> rows;
    int32_t texture;  // in `textures`
    uint32_t area[4];
  };
  std::vector<image> images;
  // The images by path: a big package has hundreds, and a thousand files.
  std::unordered_multimap<std::string, size_t> image_paths;
  std::vector<texture> textures;  // those with a prepared image, in list order
  // The animation-data list's files, read whole.
  std::unordered_map<std::string, std::vector<uint8_t>> files;
};

namespace {

constexpr uint32_t kNameText = 512;

// Set for the length of a read given prepared images, on the thread that
// reads: the preparing thread's own reads of the package's files (its
// byte order, its lists) go to the files.
thread_local const ixau_ngp_prepared *g_reading = nullptr;

struct texture_shape {
  int32_t format;
  uint32_t width, height;
};

texture_shape shape_of(property prop, property_node node) {
  int32_t format = ixau_ngp_attribute_value(prop, node, "format", IXAU_NAMES_FORMAT);
  uint16_t size[2] = {0, 0};
  property_node_refer(prop, node, "size", IXAU_PROP_2U16, size, sizeof size);
  return {format < 0 ? 0 : format, size[0], size[1]};
}

// True when the image was prepared.
bool prepare_image(ixau_ngp_prepared *prepared, property prop, property_node node, const texture_shape &shape,
                   ixau_image_stream *stream, ixau_ngp_path *path) {
  char name[kNameText];
  ixau_ngp_attribute(prop, node, "name", name, sizeof name);
  uint16_t rect[4] = {0, 0, 0, 0};
  property_node_refer(prop, node, "imgrect", IXAU_PROP_4U16, rect, sizeof rect);
  ixau_ngp_prepared::image image = {{}, (int32_t)prepared->textures.size(), {}};
  uint32_t bytes = ixau_ngp_image_area(shape.format, shape.width, shape.height, rect, image.area);
  if (bytes == 0) return false;
  const std::string image_path = ixau_ngp_path_item(path, "tex", name);
  image.rows.resize(bytes);
  if (!ixau_ngp_decode_image(stream, shape.format, shape.width, shape.height, image_path.c_str(), rect,
                             image.rows.data()))
    return false;
  prepared->image_paths.emplace(image_path, prepared->images.size());
  prepared->images.push_back(std::move(image));
  return true;
}

void prepare_list(ixau_ngp_prepared *prepared, property prop, ixau_ngp_path *path, bool swap) {
  property_node root = property_search(prop, nullptr, "/texturelist");
  ixau_image_stream stream = {};
  stream.compress = ixau_ngp_attribute_value(prop, root, "compress", IXAU_NAMES_COMPRESS);
  if (stream.compress == IXAU_COMPRESS_ORGLZ) return;
  stream.swap = swap;
  stream.buffer = static_cast<uint8_t *>(ixau_malloc(IXAU_NGP_WORK_BUFFER));
  if (stream.compress == IXAU_COMPRESS_KZMLZ) stream.kzmlz = cstream_create(CSTREAM_KIND_LZ77_INFLATE);
  ixau_each_named(prop, root, "texture", [&](property_node node) {
    texture_shape shape = shape_of(prop, node);
    if (!ixau_texture_format_is_supported(shape.format)) return;
    bool any = false;
    ixau_each_named(prop, node, "image", [&](property_node image) {
      any = prepare_image(prepared, prop, image, shape, &stream, path) || any;
    });
    if (any) prepared->textures.push_back({shape.format, (int32_t)shape.width, (int32_t)shape.height});
  });
  if (stream.kzmlz) cstream_destroy(stream.kzmlz);
  ixau_free(stream.buffer);
}

// A whole file's bytes, when it opens and reads.
void prepare_file(ixau_ngp_prepared *prepared, const char *path) {
  int32_t fd = kzm_fs_open(path, KZM_O_RDONLY, 0644);
  if (fd <= 0) return;
  kzm_stat st;
  std::vector<uint8_t> bytes;
  bool whole = kzm_fs_fstat(fd, &st) && st.st_size <= 0x7FFFFFF0;
  if (whole) {
    bytes.resize((size_t)st.st_size);
    whole = bytes.empty() || kzm_fs_read(fd, bytes.data(), (uint32_t)bytes.size()) == (int32_t)bytes.size();
  }
  kzm_fs_close(fd);
  if (whole) prepared->files[path] = std::move(bytes);
}

}  // namespace

const std::vector<uint8_t> *ixau_ngp_find_prepared_file(const char *path) {
  if (!g_reading) return nullptr;
  auto found = g_reading->files.find(path);
  return found != g_reading->files.end() ? &found->second : nullptr;
}

const uint8_t *ixau_ngp_find_prepared(const char *path, uint32_t bytes) {
  if (!g_reading) return nullptr;
  auto [first, last] = g_reading->image_paths.equal_range(path);
  for (auto at = first; at != last; ++at) {
    const std::vector<uint8_t> &rows = g_reading->images[at->second].rows;
    if (rows.size() == bytes) return rows.data();
  }
  return nullptr;
}

extern "C" {

ixau_ngp_prepared *ixau_ngp_prepare(const char *dir) {
  if (!dir || ixau_ngp_get_kind(dir) != IXAU_NGP_PLAIN) return nullptr;
  ixau_ngp_path path;
  ixau_ngp_path_init(&path, dir);
  property prop = ixau_ngp_read_xml(ixau_ngp_path_at(&path, "tex/texturelist.xml"), true);
  const bool textured = prop != nullptr;
  ixau_ngp_prepared *prepared = new ixau_ngp_prepared;
  if (textured) {
    prepare_list(prepared, prop, &path, ixau_ngp_swap_of(dir) == 1);
    ixau_ngp_free_xml(prop);
  }
  ngp_ixa_files(&path, [&](const char *file) { prepare_file(prepared, file); });
  ixau_ngp_path_free(&path);
  if (!textured && prepared->files.empty()) {
    delete prepared;
    return nullptr;
  }
  return prepared;
}

int32_t ixau_ngp_read_prepared(const char *name, const char *dir, int32_t flags, const ixau_ngp_prepared *prepared) {
  g_reading = prepared;
  int32_t id = ixau_ngp_read(name, dir, flags);
  g_reading = nullptr;
  return id;
}

int32_t ixau_ngp_prepared_texture(const ixau_ngp_prepared *prepared, int32_t index, int32_t *format, int32_t *width,
                               int32_t *height) {
  if (!prepared || index < 0 || (size_t)index >= prepared->textures.size()) return 0;
  const ixau_ngp_prepared::texture &texture = prepared->textures[(size_t)index];
  *format = texture.format;
  *width = texture.width;
  *height = texture.height;
  return 1;
}

int32_t ixau_ngp_prepared_image(const ixau_ngp_prepared *prepared, int32_t index, int32_t *texture, int32_t area[4],
                                const void **rows) {
  if (!prepared || index < 0 || (size_t)index >= prepared->images.size()) return 0;
  const ixau_ngp_prepared::image &image = prepared->images[(size_t)index];
  *texture = image.texture;
  for (int32_t i = 0; i < 4; i++) area[i] = (int32_t)image.area[i];
  *rows = image.rows.data();
  return 1;
}

void ixau_ngp_free_prepared(ixau_ngp_prepared *prepared) { delete prepared; }

}  // extern "C"
