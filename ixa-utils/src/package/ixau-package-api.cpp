// The package exports: create levels, lookups, summaries, queries and
// release control.
#include <string.h>

#include "fontlib/ixau-fontlib.h"
#include "log/ixau-log.h"
#include "package/ixau-package.h"

void ixau_package_sweep_levels(int32_t level, bool and_higher);

namespace {

const ixau_package *nth_live(int32_t n) {
  if (n < 0) return nullptr;
  for (int32_t i = 0; i < ixau_package_table_size(); i++) {
    const ixau_package *package = ixau_package_at(i);
    if (ixau_package_live(package) && n-- == 0) return package;
  }
  return nullptr;
}

void unknown_type(const char *operation, int32_t type) {
  ixau_log_warning(ixau_package_module_name, "%s unknown type(%d)", operation, type);
}

int32_t release_by_name(const char *name) {
  bool found = false;
  for (int32_t i = 0; i < ixau_package_table_size(); i++) {
    const ixau_package *package = ixau_package_at(i);
    if (!ixau_package_live(package) || !name || strcmp(package->name, name) != 0) continue;
    found = true;
    ixauloc_destroy_package_from_id(package->id);
  }
  if (!found) {
    ixau_log_warning(ixau_package_module_name, "%s package[%s] is not exist", "ixau_package_control",
                     name ? name : "");
    return IXAU_E_NOT_FOUND;
  }
  ixau_package_compact();
  return IXAU_OK;
}

int32_t release(int32_t id) {
  if (id == IXAU_ALL_ID) {
    for (int32_t i = 0; i < ixau_package_table_size(); i++) {
      ixau_package *package = ixau_package_at(i);
      if (ixau_package_live(package)) ixau_package_destroy(package);
    }
    ixau_package_compact();
    return IXAU_OK;
  }
  if (!ixau_package_w_get("ixau_package_control", id)) return IXAU_E_NOT_FOUND;
  ixauloc_destroy_package_from_id(id);
  ixau_package_compact();
  return IXAU_OK;
}

int32_t count_of(const ixau_package *package, int32_t type, bool with_font_textures) {
  switch (type) {
    case IXAU_QUERY_TEXTURES:
      return package->textures.count + (with_font_textures ? package->ftextures.count : 0);
    case IXAU_QUERY_IMAGES:
      return package->images.count;
    case IXAU_QUERY_LAYOUTS:
      return package->layouts.count;
    case IXAU_QUERY_GROUPS:
      return package->groups.count;
    case IXAU_QUERY_SHAPES:
      return package->shapes.count;
    case IXAU_QUERY_IXAS:
      return package->ixas.count;
    default:
      return 0;
  }
}

int32_t query_sum(int32_t type) {
  if (type == IXAU_QUERY_FONTS) return ixau_fontlib_slot_count();
  if (type != IXAU_QUERY_TEXTURES && type != IXAU_QUERY_IMAGES && type != IXAU_QUERY_SHAPES &&
      type != IXAU_QUERY_LAYOUTS && type != IXAU_QUERY_GROUPS && type != IXAU_QUERY_IXAS) {
    unknown_type("ixau_package_query", type);
    return 0;
  }
  int32_t sum = 0;
  for (int32_t i = 0; i < ixau_package_table_size(); i++) {
    const ixau_package *package = ixau_package_at(i);
    if (ixau_package_live(package)) sum += count_of(package, type, false);
  }
  return sum;
}

}  // namespace

extern "C" {

int32_t ixau_set_create_level(int32_t level) { return ixau_set_create_level_local(level); }

int32_t ixau_get_create_level(void) { return ixau_current_create_level(); }

int32_t ixau_package_count(void) {
  int32_t count = 0;
  for (int32_t i = 0; i < ixau_package_table_size(); i++)
    if (ixau_package_live(ixau_package_at(i))) count++;
  return count;
}

int32_t ixau_package_new(const char *name) { return ixauloc_new_package(name); }

int32_t ixau_package_control(int32_t type, int32_t id_or_level, const char *name) {
  switch (type) {
    case IXAU_PACKAGE_RELEASE:
      return release(id_or_level);
    case IXAU_PACKAGE_RELEASE_BY_NAME:
      return release_by_name(name);
    case IXAU_PACKAGE_LEVELS_FROM:
    case IXAU_PACKAGE_LEVEL_AT:
      ixau_package_sweep_levels(id_or_level, type == IXAU_PACKAGE_LEVELS_FROM);
      return IXAU_OK;
    default:
      unknown_type("ixau_package_control", type);
      return IXAU_E_ARG;
  }
}

int32_t ixau_package_get_id(const char *name) { return ixauloc_get_package_id(name); }

int32_t ixau_package_get_id_by_number(int32_t n) {
  const ixau_package *package = nth_live(n);
  return package ? package->id : IXAU_E_NOT_FOUND;
}

int32_t ixau_package_get_summary(ixau_package_summary *summary, int32_t n) {
  const ixau_package *package = nth_live(n);
  if (!package) return IXAU_E_NOT_FOUND;
  if (!summary) return IXAU_OK;
  memset(summary, 0, sizeof *summary);
  summary->id = package->id;
  summary->textures = package->textures.count;
  summary->images = package->images.count;
  summary->layouts = package->layouts.count;
  summary->groups = package->groups.count;
  summary->shapes = package->shapes.count;
  summary->ixas = package->ixas.count;
  summary->first_level = package->nr_levels ? package->levels[0] : 0;
  summary->name = package->name;
  return IXAU_OK;
}

int32_t ixau_package_is_info(int32_t id) {
  const ixau_package *package = ixau_package_w_get("ixau_package_is_info", id);
  return package && (package->flags & IXAU_PACKAGE_INFO) ? 1 : 0;
}

const char *ixau_package_get_name(int32_t id) {
  const ixau_package *package = ixau_package_w_get("ixau_package_get_name", id);
  return package ? package->name : nullptr;
}

int32_t ixau_package_query(int32_t id, int32_t type) {
  if (id == IXAU_ALL_ID) return query_sum(type);
  const ixau_package *package = ixau_package_w_get("ixau_package_query", id);
  if (!package) return 0;
  switch (type) {
    case IXAU_QUERY_TEXTURES:
    case IXAU_QUERY_IMAGES:
    case IXAU_QUERY_SHAPES:
    case IXAU_QUERY_LAYOUTS:
    case IXAU_QUERY_GROUPS:
    case IXAU_QUERY_IXAS:
      return count_of(package, type, true);
    case IXAU_QUERY_PACKAGES:
      return 1;
    case IXAU_QUERY_FONTS:
      return ixau_fontlib_package_font_count(id);
    default:
      unknown_type("ixau_package_query", type);
      return 0;
  }
}

const char *ixau_package_get_data_text(int32_t id, int32_t type) {
  const ixau_package *package = ixau_package_w_get("ixau_package_get_data_text", id);
  if (!package) return nullptr;
  switch (type) {
    case IXAU_DATA_PLATFORM:
      return package->platform < 0 ? nullptr : ixau_package_version_data_v2s(type, package->platform);
    case IXAU_DATA_ENCODING:
      return package->encoding < 0 ? nullptr : ixau_package_version_data_v2s(type, package->encoding);
    default:
      unknown_type("ixau_package_get_data_text", type);
      return nullptr;
  }
}

int32_t ixau_package_get_data_value(int32_t id, int32_t type) {
  const ixau_package *package = ixau_package_w_get("ixau_package_get_data_value", id);
  if (!package) return 0;
  switch (type) {
    case IXAU_DATA_CONVERTER_VERSION:
      return (int32_t)package->converter_version;
    case IXAU_DATA_PLATFORM:
      return package->platform & 0x3F;
    case IXAU_DATA_PACKAGE_VERSION:
      return (int32_t)package->package_version;
    case IXAU_DATA_IXA_VERSION:
      return (int32_t)package->ixa_version;
    case IXAU_DATA_IXASTR_VERSION:
      return (int32_t)package->ixastr_version;
    case IXAU_DATA_SHAPE_TYPE:
      return package->shape_type;
    case IXAU_DATA_ENCODING:
      return package->encoding;
    default:
      unknown_type("ixau_package_get_data_value", type);
      return 0;
  }
}

}  // extern "C"

void ixau_package_set_info(int32_t id) {
  ixau_package *package = ixau_package_w_get("ixau_package_set_info", id);
  IXAU_ASSERT(package);
  package->flags |= IXAU_PACKAGE_INFO;
}

bool ixau_package_is_info_from_data_id(int32_t record_id) {
  const ixau_package *package = ixau_package_w_get_by_slot("ixau_package_is_info_from_data_id", record_id);
  return package && (package->flags & IXAU_PACKAGE_INFO);
}
