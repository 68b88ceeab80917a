// The texture list and the layout list of a package: host textures with
// their images streamed in, then the layouts and the groups naming them.
// Lists longer than a kind's table are cut; the rest is skipped.
#include <stdio.h>
#include <string.h>

#include "boot/ixau-settings.h"
#include "boot/ixau-texture-calls.h"
#include "heap/ixau-heap.h"
#include "kzm-property.h"
#include "log/ixau-log.h"
#include "ngp/ixau-ngp-image.h"
#include "ngp/ixau-ngp.h"
#include "package/ixau-records.h"
#include "texture/ixau-texture-format.h"

namespace {

enum { TYPE_2S16 = 18, TYPE_2U16 = 19, TYPE_4S16 = 38, TYPE_4U16 = 39, NAME_TEXT = 512 };

int32_t count_children(property_node parent, const char *name, property prop) {
  int32_t count = 0;
  for (property_node node = property_search(prop, parent, name); node;
       node = property_node_traversal(node, PROP_TRAVERSE_NEXT_SAME))
    count++;
  return count;
}

template <typename Visit>
void each_child(property prop, property_node parent, const char *name, Visit visit) {
  for (property_node node = property_search(prop, parent, name); node;
       node = property_node_traversal(node, PROP_TRAVERSE_NEXT_SAME))
    visit(node);
}

void read_image(property prop, property_node node, ixau_package *package, ixau_texture_record *texture,
                ixau_image_stream *stream, ixau_ngp_path *path, bool info) {
  ixau_image *image = ixau_new_image_w_nr_core(package);
  char name[NAME_TEXT];
  ixau_ngp_attribute(prop, node, "name", name, sizeof name);
  uint16_t uvrect[4] = {0, 0, 0, 0}, imgrect[4] = {0, 0, 0, 0};
  property_node_refer(prop, node, "uvrect", TYPE_4U16, uvrect, sizeof uvrect);
  property_node_refer(prop, node, "imgrect", TYPE_4U16, imgrect, sizeof imgrect);
  if (!info) ixau_ngp_stream_image(stream, texture, ixau_ngp_path_item(path, "tex", name), name, imgrect);
  if (!(ixau_flags() & IXAU_FLAG_SAME_NAME_IMAGE)) {
    const ixau_image *other = ixau_image_w_find(nullptr, name, false);
    if (other) {
      const ixau_package *owner = ixau_record_package(other->id);
      ixau_log_warning(ixau_module_ngp, "image[%s] multi entried in[%s] and [%s].", name, owner ? owner->name : "",
                       package->name);
    }
  }
  image->texture = texture;
  image->left = uvrect[0];
  image->right = uvrect[1];
  image->top = uvrect[2];
  image->bottom = uvrect[3];
  image->name = ixau_strdup(name);
}

int32_t room(const ixau_table &table) { return table.capacity - table.count; }

void read_layout(property prop, property_node node, ixau_layout *layout) {
  char name[NAME_TEXT], src[NAME_TEXT], text[IXAU_NGP_NAME_MAX + 1];
  ixau_ngp_attribute(prop, node, "name", name, sizeof name);
  ixau_ngp_attribute(prop, node, "src", src, sizeof src);
  layout->name = ixau_strdup(name);
  if (src[0]) {
    layout->image = ixau_image_w_find(nullptr, src, false);
    if (!layout->image) ixau_log_warning(ixau_module_ngp, "%s no image[%s].", "read_layout", src);
  }
  int16_t rect[4] = {0, 0, 0, 0}, base[2] = {0, 0};
  property_node_refer(prop, node, "rect", TYPE_4S16, rect, sizeof rect);
  property_node_refer(prop, node, "basesize", TYPE_2S16, base, sizeof base);
  layout->x = rect[0];
  layout->y = rect[1];
  layout->width = rect[2];
  layout->height = rect[3];
  layout->base_width = base[0];
  layout->base_height = base[1];
  ixau_ngp_attribute(prop, node, "rot", text, sizeof text);
  layout->rotation = (uint8_t)(text[0] ? ixau_name_to_value(IXAU_NAMES_ROTATION, text) : 0);
  ixau_ngp_attribute(prop, node, "flip", text, sizeof text);
  layout->flip = (uint8_t)(text[0] ? ixau_name_to_value(IXAU_NAMES_FLIP, text) : 0);
  ixau_ngp_attribute(prop, node, "center", text, sizeof text);
  int32_t center = text[0] ? ixau_name_to_value(IXAU_NAMES_CENTER, text) : 0;
  layout->vertical_center = (uint8_t)(center >> 8);
  layout->horizontal_center = (uint8_t)(center & 0xFF);
}

void read_layout_list(ixau_package *package, ixau_ngp_path *path) {
  property prop = ixau_ngp_read_xml(ixau_ngp_path_at(path, "tex/layoutlist.xml"), true);
  if (!prop) return;
  property_node root = property_search(prop, nullptr, "/layoutlist");
  int32_t groups = 0, layouts = 0;
  each_child(prop, root, "group", [&](property_node group) {
    char name[NAME_TEXT];
    ixau_ngp_attribute(prop, group, "name", name, sizeof name);
    if (name[0]) groups++;
    layouts += count_children(group, "layout", prop);
  });
  if (groups) ixau_records_reserve(package, IXAU_TABLE_GROUPS, groups, "read_layout_list");
  if (layouts) ixau_records_reserve(package, IXAU_TABLE_LAYOUTS, layouts, "read_layout_list");
  each_child(prop, root, "group", [&](property_node node) {
    char name[NAME_TEXT];
    ixau_ngp_attribute(prop, node, "name", name, sizeof name);
    ixau_group *group = name[0] && room(package->groups) > 0 ? ixau_new_group_w_nr_core(package) : nullptr;
    int32_t count = count_children(node, "layout", prop);
    if (group) {
      group->name = ixau_strdup(name);
      if (count) group->layouts = static_cast<int32_t *>(ixau_malloc(count * (int32_t)sizeof(int32_t)));
    }
    each_child(prop, node, "layout", [&](property_node element) {
      if (room(package->layouts) <= 0) return;
      ixau_layout *layout = ixau_new_layout_w_nr_core(package);
      read_layout(prop, element, layout);
      if (group) group->layouts[group->count++] = layout->id;
    });
  });
  ixau_ngp_free_xml(prop);
}

}  // namespace

// An attribute's text (empty when absent or longer than the buffer).
void ixau_ngp_attribute(property prop, property_node node, const char *name, char *text, uint32_t size) {
  char path[32];
  snprintf(path, sizeof path, "%s@", name);
  if (property_node_refer(prop, node, path, PROP_TYPE_ATTR, text, size) < 0 || strlen(text) + 1 >= size) text[0] = '\0';
}

int32_t ixau_ngp_attribute_value(property prop, property_node node, const char *name, int32_t table) {
  char text[IXAU_NGP_NAME_MAX + 1];
  ixau_ngp_attribute(prop, node, name, text, sizeof text);
  return text[0] ? ixau_name_to_value(table, text) : 0;
}

void ixau_ngp_create_texture(property prop, property_node node, ixau_texture_record *texture, bool info) {
  char name[IXAU_NGP_NAME_MAX + 1], cfg[IXAU_NGP_NAME_MAX + 1];
  ixau_ngp_attribute(prop, node, "name", name, sizeof name);
  ixau_ngp_attribute(prop, node, "cfg", cfg, sizeof cfg);
  size_t name_size = strlen(name) + 1, cfg_size = strlen(cfg) + 1;
  texture->text = static_cast<char *>(ixau_malloc((int32_t)(name_size + cfg_size)));
  memcpy(texture->text, name, name_size);
  memcpy(texture->text + name_size, cfg, cfg_size);
  int32_t format = ixau_ngp_attribute_value(prop, node, "format", IXAU_NAMES_FORMAT);
  texture->format = format < 0 ? 0 : (uint32_t)format;
  texture->mag_filter = (uint8_t)ixau_ngp_attribute_value(prop, node, "mag_filter", IXAU_NAMES_FILTER);
  texture->min_filter = (uint8_t)ixau_ngp_attribute_value(prop, node, "min_filter", IXAU_NAMES_FILTER);
  texture->wrap_s = (uint8_t)ixau_ngp_attribute_value(prop, node, "wrap_s", IXAU_NAMES_WRAP);
  texture->wrap_t = (uint8_t)ixau_ngp_attribute_value(prop, node, "wrap_t", IXAU_NAMES_WRAP);
  uint16_t size[2] = {0, 0};
  property_node_refer(prop, node, "size", TYPE_2U16, size, sizeof size);
  texture->width = size[0];
  texture->height = size[1];
  // A format this library cannot stream is still the host's to create (its
  // images are skipped by the list).
  if (info) return;
  ixau_set_current_texture(texture);
  texture->handle = ixau_render_create_texture((int32_t)texture->format, (int32_t)texture->width,
                                               (int32_t)texture->height, texture->wrap_s, texture->wrap_t,
                                               texture->mag_filter, texture->min_filter);
  ixau_set_current_texture(nullptr);
}

void read_texture_list(ixau_package *package, ixau_ngp_path *path, bool swap, bool info) {
  property prop = ixau_ngp_read_xml(ixau_ngp_path_at(path, "tex/texturelist.xml"), true);
  if (prop) {
    property_node root = property_search(prop, nullptr, "/texturelist");
    ixau_image_stream stream = {};
    stream.compress = ixau_ngp_attribute_value(prop, root, "compress", IXAU_NAMES_COMPRESS);
    stream.swap = swap;
    stream.buffer = static_cast<uint8_t *>(ixau_malloc(IXAU_NGP_WORK_BUFFER));
    if (stream.compress == IXAU_COMPRESS_KZMLZ) stream.kzmlz = cstream_create(CSTREAM_KIND_LZ77_INFLATE);
    int32_t textures = count_children(root, "texture", prop), images = 0;
    each_child(prop, root, "texture", [&](property_node node) { images += count_children(node, "image", prop); });
    if (textures) ixau_records_reserve(package, IXAU_TABLE_TEXTURES, textures, "read_texture_list");
    if (images) ixau_records_reserve(package, IXAU_TABLE_IMAGES, images, "read_texture_list");
    each_child(prop, root, "texture", [&](property_node node) {
      if (room(package->textures) <= 0) return;
      ixau_texture_record *texture = ixau_new_texture_nr_core(package);
      ixau_ngp_create_texture(prop, node, texture, info);
      bool supported = ixau_texture_format_is_supported((int32_t)texture->format);
      if (!supported) ixau_log_warning(ixau_module_ngp, "unsupported texture format[%d]\n", (int)texture->format);
      each_child(prop, node, "image", [&](property_node image) {
        if (room(package->images) <= 0) return;
        if (supported)
          read_image(prop, image, package, texture, &stream, path, info);
        else
          ixau_new_image_w_nr_core(package);  // stays empty
      });
    });
    if (stream.kzmlz) cstream_destroy(stream.kzmlz);
    ixau_free(stream.buffer);
    ixau_ngp_free_xml(prop);
  }
  read_layout_list(package, path);
}
