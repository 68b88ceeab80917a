// Package records and the package table. A record id holds the index in
// its package's table of that kind (bits 0..14), the package slot (15..22),
// a 4-bit generation (23..26) and the kind (27..30); a lookup compares the
// whole id with the one stored, so a freed and reused place is noticed
// unless exactly a multiple of 16 ids passed.
//
// The table has at most 256 slots (the id keeps 8 bits of the slot): with
// a maximum set it has exactly that many, unset it grows and shrinks with
// its use. A package past the table is refused.
#ifndef IXAU_PACKAGE_INTERNAL_H
#define IXAU_PACKAGE_INTERNAL_H

#include <stdint.h>

#include "ixa-utils.h"

enum {
  IXAU_PACKAGE_SLOTS_MAX = 256,
  IXAU_PACKAGE_INFO = 0x2,
  IXAU_PACKAGE_SHARED_STREAMS = 0x4,
  IXAU_LEVEL_MAX = 127,
  IXAU_PLATFORM_UNSET = -1,
  IXAU_ENCODING_UNSET = -1,
  IXAU_SHAPE_TYPE_UNSET = 255
};

typedef struct ixau_image {
  int32_t id;
  uint16_t left, right, top, bottom;
  uint32_t reserved;
  ixau_texture_record *texture;
  char *name;
} ixau_image;

typedef struct ixau_layout {
  int32_t id;
  int16_t x, y, width, height;
  int16_t base_width, base_height;
  uint8_t rotation, flip, vertical_center, horizontal_center;
  uint32_t reserved;
  ixau_image *image;
  char *name;
} ixau_layout;

typedef struct ixau_group {
  int32_t id;
  uint32_t count;
  int32_t *layouts;
  char *name;
} ixau_group;

// A kind's table: allocated once, never moved, so records may point at
// each other.
typedef struct ixau_table {
  void *records;
  uint16_t count;
  uint16_t capacity;
} ixau_table;

typedef struct ixau_package {
  int32_t id;
  uint32_t flags;
  int8_t platform;
  int8_t encoding;
  uint8_t shape_type;
  char *name;
  uint32_t converter_version;
  uint32_t package_version;
  uint32_t ixa_version;
  uint32_t ixastr_version;
  // Depends: the first direct_depends entries are named by this package's
  // own depend list, the rest came by merging.
  int32_t *depends;
  uint16_t nr_depends;
  uint16_t direct_depends;
  uint16_t depend_capacity;
  uint8_t *levels;
  uint16_t nr_levels;
  uint16_t level_capacity;
  ixau_table textures;
  ixau_table ftextures;
  ixau_table images;
  ixau_table layouts;
  ixau_table groups;
  ixau_table shapes;
  ixau_table ixas;
  // The font textures' bindings to fonts (the font library's).
  struct ixau_font_texture_set *font_textures;
} ixau_package;

extern const char ixau_package_module_name[];

static inline int32_t ixau_id_kind(int32_t id) { return (int32_t)(((uint32_t)id >> 27) & 0xF); }
static inline int32_t ixau_id_slot(int32_t id) { return (int32_t)(((uint32_t)id >> 15) & 0xFF); }
static inline int32_t ixau_id_index(int32_t id) { return id & 0x7FFF; }

// A fresh id of a kind for a slot and index.
int32_t ixau_make_id(int32_t kind, int32_t slot, int32_t index);

// Table access.
int32_t ixau_package_table_size(void);
ixau_package *ixau_package_at(int32_t slot);
bool ixau_package_live(const ixau_package *package);
// The live package of an id (kind and generation checked), or null with
// the warning naming the operation.
ixau_package *ixau_package_w_get(const char *operation, int32_t id);
// The package in the slot of any record id, without the generation check.
ixau_package *ixau_package_w_get_by_slot(const char *operation, int32_t id);
uint8_t ixau_current_create_level(void);
int32_t ixau_set_create_level_local(int32_t level);
// The default capacity of a single-add kind (ixau-package-module.h).
int32_t ixau_package_default_capacity(int32_t kind);

// Creation: the package id, or -5 when the table is full.
int32_t ixauloc_new_package(const char *name);
int32_t ixauloc_get_package_id(const char *name);
const char *ixauloc_get_package_name(int32_t id);

// Levels and holding.
void ixau_package_w_add_level(ixau_package *package);
void ixau_package_set_weak(int32_t id);
bool ixau_package_is_held(const ixau_package *package);
// Releases one level (the current create level, else the highest) and
// destroys the package when nothing keeps it.
void ixauloc_destroy_package_from_id(int32_t id);
void ixau_package_destroy(ixau_package *package);
void ixau_package_compact(void);
// Drops a level (and, with and_higher, every higher one) from every live
// package, then destroys what nothing keeps.
void ixau_package_sweep_levels(int32_t level, bool and_higher);

// Depends.
void ixau_package_set_depend(int32_t id, int32_t depend);
void ixau_package_set_depend_org(int32_t id, int32_t depend);
int32_t ixau_package_check_depend(int32_t id, int32_t depend);
void ixau_package_merge_depend(int32_t id, int32_t depend);
void ixau_package_expand_depend(int32_t id);
bool ixau_package_has_direct(int32_t id, int32_t depend);
// Takes a depend out of a list (a depend whose read failed).
void ixau_package_remove_depend(int32_t id, int32_t depend);

void ixau_package_set_info(int32_t id);
bool ixau_package_is_info_from_data_id(int32_t record_id);

// Names of the version document's data values; an unknown name or value
// gives -1 or null.
int32_t ixau_package_version_data_s2v(int32_t type, const char *name);
const char *ixau_package_version_data_v2s(int32_t type, int32_t value);

#endif
