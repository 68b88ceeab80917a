// Images of a package decoded ahead of its read, off the main thread: the
// read, which must run on the main thread, then hands each prepared image
// to the host as it is instead of reading and inflating its file there.
// Only the texture list and the image files are touched here, with memory
// of this file's own (the library's heap and registries are the main
// thread's); what the read does not take is dropped after it.
#include <string.h>

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "log/ixau-log.h"
#include "ngp/ixau-ngp-file.h"
#include "ngp/ixau-ngp-image.h"
#include "ngp/ixau-ngp.h"
#include "texture/ixau-texture-format.h"

namespace {

struct PreparedImages {
  std::mutex lock;
  std::map<std::string, std::vector<uint8_t>> rows;  // by image file path
};

PreparedImages &prepared() {
  static PreparedImages images;
  return images;
}

std::string folder_of(const char *dir) {
  std::string folder = dir;
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

std::string image_path(const std::string &folder, const char *name) {
  char md5[IXAU_NGP_MD5_NAME];
  ixauloc_ngp_md5_name(name, md5, sizeof md5);
  return folder + "tex/" + md5;
}

struct Preparation {
  std::string folder;
  ixau_image_stream stream;
  uint32_t left;  // bytes of rows still allowed
  int32_t count;
};

void prepare_image(Preparation &work, property prop, property_node node, ixau_texture_record *texture) {
  char name[IXAU_NGP_ITEM_NAME_TEXT];
  ixau_ngp_attribute(prop, node, "name", name, sizeof name);
  uint16_t rect[4] = {0, 0, 0, 0};
  property_node_refer(prop, node, "imgrect", IXAU_NGP_TYPE_4U16, rect, sizeof rect);
  std::string path = image_path(work.folder, name);
  std::vector<uint8_t> rows;
  if (!ixau_ngp_decode_image(&work.stream, texture, path.c_str(), rect, &rows) || rows.size() > work.left) return;
  work.left -= (uint32_t)rows.size();
  work.count++;
  std::lock_guard<std::mutex> guard(prepared().lock);
  prepared().rows[path] = std::move(rows);
}

void prepare_list(Preparation &work, property prop) {
  property_node root = property_search(prop, nullptr, "/texturelist");
  work.stream.compress = ixau_ngp_attribute_value(prop, root, "compress", IXAU_NAMES_COMPRESS);
  if (work.stream.compress == IXAU_COMPRESS_ORGLZ) return;
  for (property_node node = property_search(prop, root, "texture"); node;
       node = property_node_traversal(node, PROP_TRAVERSE_NEXT_SAME)) {
    ixau_texture_record texture = {};
    ixau_ngp_texture_shape(prop, node, &texture);
    if (!ixau_texture_format_is_supported((int32_t)texture.format)) continue;
    for (property_node image = property_search(prop, node, "image"); image && work.left > 0;
         image = property_node_traversal(image, PROP_TRAVERSE_NEXT_SAME))
      prepare_image(work, prop, image, &texture);
  }
}

}  // namespace

bool ixau_ngp_take_prepared_image(const char *path, size_t bytes, std::vector<uint8_t> *rows) {
  std::lock_guard<std::mutex> guard(prepared().lock);
  auto found = prepared().rows.find(path);
  if (found == prepared().rows.end()) return false;
  bool fits = found->second.size() == bytes;
  if (fits) *rows = std::move(found->second);
  prepared().rows.erase(found);
  return fits;
}

extern "C" int32_t ixau_ngp_prepare_images(const char *dir, uint32_t budget) {
  if (!dir) return 0;
  Preparation work = {folder_of(dir), {}, budget, 0};
  std::vector<uint64_t> memory;
  property prop = ixau_ngp_read_xml_in((work.folder + "tex/texturelist.xml").c_str(), &memory);
  if (!prop) return 0;
  std::vector<uint8_t> buffer(IXAU_NGP_WORK_BUFFER);
  work.stream.buffer = buffer.data();
  // The list's compression is known only once it is read.
  cstream *kzmlz = cstream_create(CSTREAM_KIND_LZ77_INFLATE);
  work.stream.kzmlz = kzmlz;
  prepare_list(work, prop);
  if (kzmlz) cstream_destroy(kzmlz);
  property_destroy(prop);
  return work.count;
}

extern "C" void ixau_ngp_drop_prepared_images(const char *dir) {
  if (!dir) return;
  const std::string folder = folder_of(dir);
  std::lock_guard<std::mutex> guard(prepared().lock);
  auto &rows = prepared().rows;
  for (auto at = rows.lower_bound(folder); at != rows.end() && at->first.compare(0, folder.size(), folder) == 0;)
    at = rows.erase(at);
}
