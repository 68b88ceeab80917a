// The animation-data list: each animation data with its byte-order
// information goes to the player to be prepared in place, then its shapes'
// mesh or vector files are checked and entered beside it. An entry without
// a name is skipped; a missing or broken file leaves its record or shape
// without data. Export 34 measures a directory's animation data without
// entering anything.
#include <stdio.h>
#include <string.h>

#include <functional>

#include "boot/ixau-settings.h"
#include "heap/ixau-heap.h"
#include "ixa-stream.h"
#include "ixa-system.h"
#include "kzm-fs.h"
#include "kzm-vfs.h"
#include "log/ixau-log.h"
#include "ngp/ixau-ngp-nodes.h"
#include "ngp/ixau-ngp.h"
#include "package/ixau-shape.h"
#include "swap/ixau-bin.h"

namespace {

enum { IXA_LIST_NAME = 257, IXA_INFO_HEADER = 56 };

// The "geo" array: u16 shape numbers, as binary data or a u16 array.
const uint8_t *geo_numbers(property prop, property_node ixa, int32_t *count) {
  *count = 0;
  property_node geo = property_search(prop, ixa, "geo");
  if (!geo) return nullptr;
  int32_t type = property_node_type(geo) & PROP_TYPE_MASK;
  if (type != PROP_TYPE_BIN && type != PROP_TYPE_U16) return nullptr;
  // The size is in bytes, two to a number: 6 bytes give a count of 3. Each early return leaves the
  // count at 0, so callers can loop without testing the pointer.
  int32_t bytes = property_node_datasize(geo);
  if (bytes <= 0) return nullptr;
  *count = bytes / 2;
  // The result points into the document and is valid only until ixau_ngp_free_xml.
  return static_cast<const uint8_t *>(property_node_refdata(geo));
}

// Copied bytewise because the array may start at an odd address, where a direct uint16_t read is
// not allowed.
uint16_t geo_number(const uint8_t *numbers, int32_t i) {
  uint16_t number;
  memcpy(&number, numbers + 2 * i, sizeof number);
  return number;
}

// The animation data prepared by the player, or its information record
// when information-only; null when missing or refused.
uint8_t *read_data(ixau_ngp_path *path, const char *name, bool info, uint32_t *size) {
  uint8_t *data = nullptr, *order = nullptr;
  int32_t length = ixau_ngp_read_binary(&data, 0, ixau_ngp_path_item(path, "ixa", name), -1, false);
  if (length <= 0) {
    ixau_free(data);
    return nullptr;
  }
  // The byte-order file has the same hashed name under ixa/bsi. If it is missing or empty, entries
  // is 0 and the player is called with a null order.
  int32_t order_length = ixau_ngp_read_binary(&order, 0, ixau_ngp_path_item(path, "ixa/bsi", name), -1, false);
  // Entries are two bytes each, so a 10-byte file gives 5.
  uint32_t entries = order_length > 0 ? (uint32_t)order_length / 2 : 0;
  // The data are changed in place, so the same block is handed on afterwards; the order block is
  // needed only for this call.
  int32_t rc = ixa_system_command(IXA_CMD_SWAP_DATA, data, entries ? order : nullptr, (uint32_t)length, entries);
  ixau_free(order);
  if (rc < 0) {
    ixau_log_warning(ixau_module_ngp, "ixa[%s] data refused by the player[%d]", name, (int)rc);
    ixau_free(data);
    return nullptr;
  }
  *size = (uint32_t)length;
  // From here the caller owns the block.
  if (!info) return data;
  auto *record = static_cast<uint8_t *>(ixau_malloc(sizeof(ixa_data_info)));
  ixa_data_info data_info = {};
  rc = ixa_data_get_info(&data_info, data, (uint32_t)length);
  // Information-only reads keep just the small record, so the full animation data are released as
  // soon as they have been measured.
  ixau_free(data);
  if (rc < 0) {
    ixau_free(record);
    return nullptr;
  }
  memcpy(record, &data_info, sizeof data_info);
  *size = sizeof data_info;
  return record;
}

// For "walk" and number 3 this gives "walk_shape3", or "walk_vg3" for vectors. The 16 extra bytes
// hold the longest suffix, "_shape65535", which is 11 characters.
void name_shape(char (&shape_name)[IXA_LIST_NAME + 16], const char *name, uint16_t number, bool vg) {
  snprintf(shape_name, sizeof shape_name, vg ? "%s_vg%d" : "%s_shape%d", name, number);
}

// The whole shape name, suffix included, is hashed into the file name. The returned text lies in
// the shared path and is overwritten by the next name.
const char *shape_path(ixau_ngp_path *path, const char *shape_name, bool vg) {
  return ixau_ngp_path_item(path, vg ? "vg" : "geo", shape_name);
}

void enter_vector(ixau_package *package, ixau_ngp_path *path, const char *shape_name, bool swap) {
  uint8_t *vector = nullptr;
  int32_t length = ixau_ngp_read_binary(&vector, 0, shape_path(path, shape_name, true), -1, false);
  ixau_bin_view view = {vector, length > 0 ? (uint32_t)length : 0, swap};
  if (length <= 0 || !ixau_bin_vg_check(&view, "ngp_ixa_read")) {
    ixau_free(vector);
    // An empty shape is still entered, so the name exists in the package even without data.
    ixau_shape_w_add_empty(package, shape_name);
    return;
  }
  if (swap) ixauloc_bin_vg_swap_data(vector, true);
  // The block is not freed here after the call, unlike in enter_geometry, which frees its own once
  // the shape is added.
  ixau_shape_w_add_vector(package, vector, shape_name);
}

void enter_geometry(ixau_package *package, ixau_ngp_path *path, const char *shape_name, bool swap, bool info) {
  uint8_t *geometry = nullptr;
  int32_t length = ixau_ngp_read_binary(&geometry, 0, shape_path(path, shape_name, false), -1, false);
  ixau_bin_view view = {geometry, length > 0 ? (uint32_t)length : 0, swap};
  // The check works on the stored byte order and therefore precedes the swap; the colour
  // conversion further down comes after it, on data already in host order.
  if (length <= 0 || !ixau_bin_geo_check(&view, "ngp_ixa_read")) {
    ixau_free(geometry);
    ixau_shape_w_add_empty(package, shape_name);
    return;
  }
  if (swap) ixauloc_bin_geo_swap_data(geometry, true);
  if (info) {
    ixau_shape_w_add_summary(package, geometry, shape_name);
  } else {
    if (ixau_flags() & IXAU_FLAG_COLOR_BGRA) ixau_bin_geo_to_bgra(geometry);
    ixau_shape_w_add_geometry(package, geometry, shape_name);
  }
  ixau_free(geometry);
}

void enter_ixa(ixau_package *package, ixau_ngp_path *path, property prop, property_node node, bool swap, bool info) {
  char name[IXA_LIST_NAME];
  ixau_ngp_attribute(prop, node, "name", name, sizeof name);
  if (!name[0]) {
    ixau_log_warning(ixau_module_ngp, "package[%s] ixa without name skipped", package->name);
    return;
  }
  uint32_t size = 0;
  uint8_t *data = read_data(path, name, info, &size);
  // Entered before its shapes and even when data is null, so a missing file still leaves a record
  // under this name. The block is not freed here.
  ixau_ixa_w_add_owned(package, data, size, name);
  int32_t count;
  const uint8_t *numbers = geo_numbers(prop, node, &count);
  bool vg = package->shape_type == IXAU_SHAPE_TYPE_VG;
  for (int32_t i = 0; i < count; i++) {
    uint16_t number = geo_number(numbers, i);
    // Zeros were counted when the shape table was reserved, so skipping them only leaves room
    // over.
    if (number == 0) {
      ixau_log_warning(ixau_module_ngp, "ixa[%s] shape number 0 skipped", name);
      continue;
    }
    char shape_name[IXA_LIST_NAME + 16];
    name_shape(shape_name, name, number, vg);
    if (vg)
      enter_vector(package, path, shape_name, swap);
    else
      enter_geometry(package, path, shape_name, swap, info);
  }
}

}  // namespace

// Two walks over the list: the first counts entries and shape numbers to reserve both tables, the
// second reads files and fills them. Entries with 3 and 2 numbers ask for 2 animation and 5 shape
// records.
void ngp_ixa_read(ixau_package *package, ixau_ngp_path *path, bool swap, bool info) {
  property prop = ixau_ngp_read_xml(ixau_ngp_path_at(path, "ixa/ixalist.xml"), true);
  if (!prop) return;
  property_node root = property_search(prop, nullptr, "/ixalist");
  int32_t ixas = 0, shapes = 0;
  ixau_each_named(prop, root, "ixa", [&](property_node node) {
    int32_t count;
    geo_numbers(prop, node, &count);
    ixas++;
    shapes += count;
  });
  ixau_ixas_reserve(package, ixas);
  ixau_shapes_reserve(package, shapes);
  ixau_each_named(prop, root, "ixa", [&](property_node node) {
    if (package->ixas.count >= package->ixas.capacity) return;
    int32_t count;
    geo_numbers(prop, node, &count);
    // An entry goes in only if all its shapes fit. With 5 places and 3 taken, an entry of 3
    // numbers is passed over whole, while a later one of 2 still gets in.
    if (package->shapes.capacity - package->shapes.count < count) return;
    enter_ixa(package, path, prop, node, swap, info);
  });
  ixau_ngp_free_xml(prop);
}

// Names the files a read of the list may open, without testing that they exist. Each path lies in
// the shared buffer, so visit must use or copy it before returning.
void ngp_ixa_files(ixau_ngp_path *path, const std::function<void(const char *)> &visit) {
  property prop = ixau_ngp_read_xml(ixau_ngp_path_at(path, "ixa/ixalist.xml"), true);
  if (!prop) return;
  ixau_each_named(prop, property_search(prop, nullptr, "/ixalist"), "ixa", [&](property_node node) {
    char name[IXA_LIST_NAME];
    ixau_ngp_attribute(prop, node, "name", name, sizeof name);
    if (!name[0]) return;
    visit(ixau_ngp_path_item(path, "ixa", name));
    visit(ixau_ngp_path_item(path, "ixa/bsi", name));
    int32_t count;
    const uint8_t *numbers = geo_numbers(prop, node, &count);
    for (int32_t i = 0; i < count; i++) {
      // The package's shape type is not known here, so both the mesh and the vector path are given
      // for each number.
      for (bool vg : {false, true}) {
        char shape_name[IXA_LIST_NAME + 16];
        name_shape(shape_name, name, geo_number(numbers, i), vg);
        visit(shape_path(path, shape_name, vg));
      }
    }
  });
  ixau_ngp_free_xml(prop);
}

// Width and height are maximised separately: 640 x 480 and 320 x 720 give 640 x 720, a size no
// single entry need have. Without a list both stay 0 and the result is still IXAU_OK.
extern "C" int32_t ixau_ngp_read_ixalist(const char *dir, int32_t *width, int32_t *height) {
  if (!dir || !width || !height) return IXAU_E_ARG;
  *width = *height = 0;
  ixau_ngp_path path;
  ixau_ngp_path_init(&path, dir);
  property prop = ixau_ngp_read_xml(ixau_ngp_path_at(&path, "ixa/ixalist.xml"), true);
  if (prop) {
    ixau_each_named(prop, property_search(prop, nullptr, "/ixalist"), "ixa", [&](property_node node) {
      char name[IXA_LIST_NAME];
      ixau_ngp_attribute(prop, node, "name", name, sizeof name);
      if (!name[0]) return;
      int32_t fd = kzm_fs_open(ixau_ngp_path_item(&path, "ixa", name), KZM_O_RDONLY, 0644);
      if (fd <= 0) return;
      // Only the first bytes of each file are read, which spares loading whole animations just to
      // measure them.
      uint8_t header[IXA_INFO_HEADER];
      int32_t got = kzm_fs_read(fd, header, sizeof header);
      kzm_fs_close(fd);
      ixa_data_info info = {};
      // An unreadable or refused entry is left out of the maximum and does not stop the walk.
      if (got <= 0 || ixa_data_get_info(&info, header, (uint32_t)got) < 0) return;
      if (info.width > *width) *width = info.width;
      if (info.height > *height) *height = info.height;
    });
    ixau_ngp_free_xml(prop);
  }
  ixau_ngp_path_free(&path);
  return IXAU_OK;
}
