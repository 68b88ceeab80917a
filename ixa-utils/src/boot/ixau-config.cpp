// Configuration keys under the init node, in the order they are read.
#include "boot/ixau-config.h"

#include <stddef.h>

#include "kzm-property.h"
#include "log/ixau-log.h"

namespace {

// Takes offset and size from the structure itself, so moving or resizing a field keeps its row
// right. The row type must still be chosen to fit the field's width.
#define IXAU_ROW(type, field, path, value) \
  {type, 1, (uint16_t)offsetof(ixau_config, field), (uint32_t)sizeof(ixau_config::field), path, {value}}

const psmap_row config_rows[] = {
    IXAU_ROW(PSMAP_TYPE_BOOL, silent, "system/silent", 0),
    IXAU_ROW(PSMAP_TYPE_BOOL, same_name_image, "package/same_name/image", 0),
    IXAU_ROW(PSMAP_TYPE_BOOL, same_name_ixa, "package/same_name/ixa", 0),
    IXAU_ROW(PSMAP_TYPE_BOOL, bindata_offset, "package/bindata_offset", 1),
    IXAU_ROW(PSMAP_TYPE_S16, max_nr_packages, "package/max_nr_packages", 256),
    IXAU_ROW(PSMAP_TYPE_S16, max_nr_textures, "package/max_nr_textures", 16),
    IXAU_ROW(PSMAP_TYPE_S16, max_nr_images, "package/max_nr_images", 32),
    IXAU_ROW(PSMAP_TYPE_S16, max_nr_shapes, "package/max_nr_shapes", 32),
    IXAU_ROW(PSMAP_TYPE_S16, max_nr_ixas, "package/max_nr_ixas", 16),
    IXAU_ROW(PSMAP_TYPE_BOOL, color_bgra, "render/color_bgra", 0),
    IXAU_ROW(PSMAP_TYPE_BOOL, clean_mask, "render/clean_mask", 1),
    IXAU_ROW(PSMAP_TYPE_BOOL, divide_polygon, "render/divide_polygon", 1),
    IXAU_ROW(PSMAP_TYPE_U8, clean_position, "render/clean_position", 0),
    IXAU_ROW(PSMAP_TYPE_BOOL, simple_set_priority, "render/simple/set_priority", 0),
    IXAU_ROW(PSMAP_TYPE_S16, max_nr_nodes, "render/max_nr_nodes", 1024),
    IXAU_ROW(PSMAP_TYPE_S16, max_nr_masks, "render/max_nr_masks", 8),
    IXAU_ROW(PSMAP_TYPE_BOOL, use_hit, "font/use_hit", 0),
};

#undef IXAU_ROW

// A failed row leaves its field as the reader found it; put the default
// back (rows hold their defaults directly).
void config_store_default(ixau_config *config, const psmap_row &row) {
  // The offset counts bytes from the start of the structure, hence the char pointer.
  char *field = reinterpret_cast<char *>(config) + row.offset;
  // The width alone picks the store: one byte for switches and the U8 row, otherwise 16 bits, so
  // max_nr_nodes gets 1024 as an int16_t. A wider field would need a branch of its own.
  if (row.size == 1)
    *reinterpret_cast<uint8_t *>(field) = (uint8_t)row.default_value.value;
  else
    *reinterpret_cast<int16_t *>(field) = (int16_t)row.default_value.value;
}

}  // namespace

// Imports each row in a call of its own, so a failing row cannot stop the rows after it.
void ixau_config_read(void *node, ixau_config *config) {
  for (const psmap_row &key : config_rows) {
    // The reader walks a table up to its end row, so the single key is copied in front of a
    // terminator.
    const psmap_row one[2] = {key, {PSMAP_TYPE_END, 0, 0, 0, nullptr, {0}}};
    if (property_psmap_import(nullptr, static_cast<property_node>(node), config, one)) continue;
    ixau_log_warning("ixau-boot", "%s config[%s] can not be read, default kept", "ixau_init",
                     key.path);
    // The failed import may have left anything in the field, so the default is written explicitly.
    config_store_default(config, key);
  }
}
