// Record tables of a package and the lookups of textures, images, layouts
// and groups by id, by name and by package and index. Lookups log with the
// operation's name and give null; nothing changes.
#ifndef IXAU_RECORDS_INTERNAL_H
#define IXAU_RECORDS_INTERNAL_H

#include <stdint.h>

#include "package/ixau-package.h"

// Kinds of ixau_records_reserve.
enum {
  IXAU_TABLE_TEXTURES = 0,
  IXAU_TABLE_IMAGES = 1,
  IXAU_TABLE_LAYOUTS = 2,
  IXAU_TABLE_GROUPS = 3,
  IXAU_TABLE_FTEXTURES = 4
};

// Allocates a kind's table for `count` records (once; a request beyond the
// kind's maximum is cut with a warning); answers the capacity.
int32_t ixau_records_reserve(ixau_package *package, int32_t kind, int32_t count, const char *operation);
// The next record of a kind, its id issued; a table without room is
// allocated with the default capacity first. Past the capacity: fatal.
ixau_texture_record *ixau_new_texture_nr_core(ixau_package *package);
ixau_texture_record *ixau_new_ftexture_nr_core(ixau_package *package);
ixau_image *ixau_new_image_w_nr_core(ixau_package *package);
ixau_layout *ixau_new_layout_w_nr_core(ixau_package *package);
ixau_group *ixau_new_group_w_nr_core(ixau_package *package);
// Frees every record (destroying host textures) and the tables.
void ixau_records_free(ixau_package *package);

ixau_texture_record *ixau_texture_w_get(const char *operation, int32_t id);
ixau_image *ixau_image_w_get(const char *operation, int32_t id);
ixau_layout *ixau_layout_w_get(const char *operation, int32_t id);
ixau_group *ixau_group_w_get(const char *operation, int32_t id);
// By name in one package (null: every live package in slot order); with
// `loose`, '-' and '_' compare equal.
ixau_image *ixau_image_w_find(const ixau_package *package, const char *name, bool loose);

// The package of a record (the slot of its id).
ixau_package *ixau_record_package(int32_t id);

// The texture being created or filled now (command 6's 0x78000001).
void ixau_set_current_texture(ixau_texture_record *texture);
int32_t ixau_get_texture_config_local(int32_t texture_id, const char **text);
// Fills the renderer's bitmap answer; false when no image has the name.
bool ixau_image_get_bitmap_info(ixau_bitmap_info *info, const char *name);

bool ixau_name_equal(const char *a, const char *b, bool loose);

#endif
