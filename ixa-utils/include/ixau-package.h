/* Animation utility library: the package registry. Packages stay alive by
 * the create levels they were read at and by the depends of packages that
 * still have a level. */
#ifndef IXAU_PACKAGE_H
#define IXAU_PACKAGE_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Record kinds, in bits 27 to 30 of every record id. */
enum {
  IXAU_KIND_TEXTURE = 1,
  IXAU_KIND_IMAGE = 2,
  IXAU_KIND_SHAPE = 3,
  IXAU_KIND_LAYOUT = 4,
  IXAU_KIND_GROUP = 5,
  IXAU_KIND_PACKAGE = 6,
  IXAU_KIND_IXA = 9
};

/* Types of ixau_package_control. */
enum {
  IXAU_PACKAGE_RELEASE = 6,          /* one level of a package; every package with the all-id */
  IXAU_PACKAGE_RELEASE_BY_NAME = 16, /* one level of every package of a name */
  IXAU_PACKAGE_LEVELS_FROM = 17,     /* the level and every higher one */
  IXAU_PACKAGE_LEVEL_AT = 18         /* exactly the level */
};

/* Types of ixau_package_query (counts). */
enum {
  IXAU_QUERY_TEXTURES = 1,
  IXAU_QUERY_IMAGES = 2,
  IXAU_QUERY_SHAPES = 3,
  IXAU_QUERY_LAYOUTS = 4,
  IXAU_QUERY_GROUPS = 5,
  IXAU_QUERY_PACKAGES = 6,
  IXAU_QUERY_FONTS = 7,
  IXAU_QUERY_IXAS = 9
};

/* Types of ixau_package_get_data_value and ixau_package_get_data_text. */
enum {
  IXAU_DATA_CONVERTER_VERSION = 1,
  IXAU_DATA_PLATFORM = 2,
  IXAU_DATA_PACKAGE_VERSION = 3,
  IXAU_DATA_IXA_VERSION = 4,
  IXAU_DATA_IXASTR_VERSION = 5,
  IXAU_DATA_SHAPE_TYPE = 6,
  IXAU_DATA_ENCODING = 7
};

typedef struct ixau_package_summary {
  int32_t id;
  uint16_t textures;
  uint16_t images;
  uint16_t layouts;
  uint16_t groups;
  uint16_t shapes;
  uint16_t ixas;
  uint8_t first_level;
  const char *name;
} ixau_package_summary;

int32_t ixau_set_create_level(int32_t level);
int32_t ixau_get_create_level(void);
int32_t ixau_package_count(void);
int32_t ixau_package_new(const char *name);
int32_t ixau_package_control(int32_t type, int32_t id_or_level, const char *name);
int32_t ixau_package_get_id(const char *name);
int32_t ixau_package_get_id_by_number(int32_t n);
int32_t ixau_package_get_summary(ixau_package_summary *summary, int32_t n);
int32_t ixau_package_is_info(int32_t id);
const char *ixau_package_get_name(int32_t id);
int32_t ixau_package_query(int32_t id, int32_t type);
const char *ixau_package_get_data_text(int32_t id, int32_t type);
int32_t ixau_package_get_data_value(int32_t id, int32_t type);
int32_t ixau_package_dump(void);

#ifdef __cplusplus
}
#endif

#endif
