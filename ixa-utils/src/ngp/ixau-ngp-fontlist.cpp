// The font list: the package's font textures with their texture blocks
// streamed in like images, then its fonts entered into the font library
// (vector packages bring one vector data file per font). A font whose
// vector file is missing or broken is entered without glyphs.
#include <string.h>

#include "fontlib/ixau-fontlib.h"
#include "heap/ixau-heap.h"
#include "log/ixau-log.h"
#include "ngp/ixau-ngp-image.h"
#include "ngp/ixau-ngp-nodes.h"
#include "ngp/ixau-ngp.h"
#include "package/ixau-records.h"
#include "swap/ixau-bin.h"
#include "texture/ixau-texture-format.h"

namespace {

// Each block stands alone: one that lacks a name or rectangle is skipped, and the texture's other
// blocks still go in. The rectangle is in half pixels (left, right, top, bottom), so 0, 128, 0, 64
// fills 64 x 32 pixels from the corner.
void read_block(property prop, property_node node, ixau_texture_record *texture, ixau_image_stream *stream,
                ixau_ngp_path *path) {
  char name[IXAU_BLOCK_NAME_SIZE];
  ixau_ngp_attribute(prop, node, "name", name, sizeof name);
  uint16_t imgrect[4] = {0, 0, 0, 0};
  if (!name[0] || property_node_refer(prop, node, "imgrect", IXAU_PROP_4U16, imgrect, sizeof imgrect) < 0) {
    ixau_log_warning(ixau_module_ngp, "font texblock without name or imgrect skipped");
    return;
  }
  // The result is dropped on purpose of the flow: a failed block leaves its area unfilled and the
  // next block is tried.
  ixau_ngp_stream_image(stream, texture, ixau_ngp_path_item(path, "font", name), name, imgrect);
}

// Creates the font textures; their ids in list order (0 for a texture cut
// from the table).
int32_t *read_textures(ixau_package *package, property prop, property_node list, ixau_ngp_path *path, bool swap,
                       bool info) {
  int32_t count = ixau_count_named(prop, list, "texture");
  if (!count) return nullptr;
  auto *ids = static_cast<int32_t *>(ixau_malloc(count * (int32_t)sizeof(int32_t)));
  memset(ids, 0, (size_t)count * sizeof(int32_t));
  // A table that already exists keeps its capacity, so it may have less room than this list needs;
  // the test in the loop below covers that.
  if (!package->ftextures.records) ixau_records_reserve(package, IXAU_TABLE_FTEXTURES, count, "ngp_font_read");
  // One work buffer and one decoder serve every block in turn, since each pass over a file resets
  // the decoder before using it.
  ixau_image_stream stream = {};
  stream.compress = ixau_ngp_attribute_value(prop, list, "compress", IXAU_NAMES_COMPRESS);
  stream.swap = swap;
  stream.buffer = static_cast<uint8_t *>(ixau_malloc(IXAU_NGP_WORK_BUFFER));
  if (stream.compress == IXAU_COMPRESS_KZMLZ) stream.kzmlz = cstream_create(CSTREAM_KIND_LZ77_INFLATE);
  int32_t i = 0;
  ixau_each_named(prop, list, "texture", [&](property_node node) {
    // The position is taken before the capacity test so that ids stays aligned with the list. With
    // three textures and room for two, ids ends as {first, second, 0}.
    int32_t at = i++;
    if (package->ftextures.count >= package->ftextures.capacity) return;
    ixau_texture_record *texture = ixau_new_ftexture_nr_core(package);
    ixau_ngp_create_texture(prop, node, texture, info);
    // Stored ahead of the format test: a texture of an unsupported format keeps its record and id,
    // and only its pixels are left out.
    ids[at] = texture->id;
    if (!ixau_texture_format_is_supported((int32_t)texture->format)) {
      ixau_log_warning(ixau_module_ngp, "unsupported texture format[%d] for font\n", (int)texture->format);
      return;
    }
    if (!info) ixau_each_named(prop, node, "texblock", [&](property_node block) { read_block(prop, block, texture, &stream, path); });
  });
  if (stream.kzmlz) cstream_destroy(stream.kzmlz);
  ixau_free(stream.buffer);
  return ids;
}

void enter_vector_fonts(ixau_package *package, property prop, property_node flist, ixau_ngp_path *path, bool swap) {
  ixau_each_named(prop, flist, "font", [&](property_node node) {
    char name[IXAU_FONT_NAME_SIZE];
    ixau_ngp_attribute(prop, node, "name", name, sizeof name);
    uint8_t *vector = nullptr;
    int32_t length = name[0] ? ixau_ngp_read_binary(&vector, 0, ixau_ngp_path_item(path, "font", name), -1, false) : -1;
    ixau_bin_view view = {vector, length > 0 ? (uint32_t)length : 0, swap};
    // The check reads the data in stored byte order, as view.swap tells it, so it has to come
    // before the swap. Only data that passed are swapped.
    if (length <= 0 || !ixau_bin_vg_check(&view, "ngp_font_read")) {
      ixau_free(vector);
      vector = nullptr;
      length = 0;
    } else if (swap) {
      ixauloc_bin_vg_swap_data(vector, true);
    }
    ixau_fontlib_entry_vg_core(package->id, prop, node, vector, (uint32_t)length);
  });
}

}  // namespace

void ngp_font_read(ixau_package *package, ixau_ngp_path *path, bool swap, bool info) {
  property prop = ixau_ngp_read_xml(ixau_ngp_path_at(path, "font/flist.xml"), true);
  if (!prop) return;
  property_node flist = property_search(prop, nullptr, "/flist");
  // A node has to be read through the document it came from, so list_prop changes together with
  // list when the separate texturelist.xml is used.
  property list_prop = prop, own_list = nullptr;
  property_node list = flist ? property_search(prop, flist, "texturelist") : nullptr;
  if (!list) {
    own_list = ixau_ngp_read_xml(ixau_ngp_path_at(path, "font/texturelist.xml"), true);
    list_prop = own_list;
    list = own_list ? property_search(own_list, nullptr, "/texturelist") : nullptr;
  }
  int32_t *ids = list ? read_textures(package, list_prop, list, path, swap, info) : nullptr;
  if (flist && package->shape_type == IXAU_SHAPE_TYPE_VG)
    enter_vector_fonts(package, prop, flist, path, swap);
  else if (flist)
    ixau_fontlib_entry_ngp(package->id, flist, ids ? list : nullptr, ids);
  // Both documents stay open until the fonts are entered, because flist and list are nodes inside
  // them.
  ixau_free(ids);
  ixau_ngp_free_xml(own_list);
  ixau_ngp_free_xml(prop);
}
