// The read of one package directory into the registry: kind, version,
// depends, lists, data versions. A package met again is not read again; it
// gains a level (at top level) or joins the depends of the read that met
// it. A read that fails releases the package it created.
#include <string.h>

#include "kzm-fs.h"
#include "kzm-property.h"
#include "kzm-vfs.h"
#include "log/ixau-log.h"
#include "ngp/ixau-ngp.h"

namespace {

void handle_loaded(int32_t root, int32_t parent, int32_t id) {
  if (root > 0) {
    if (ixau_package_check_depend(root, id) != IXAU_OK) ixau_package_merge_depend(root, id);
    if (parent != id && !ixau_package_has_direct(parent, id)) ixau_package_set_depend_org(parent, id);
    return;
  }
  ixau_package *package = ixau_package_w_get("ixau_ngp_read", id);
  bool had_levels = package->nr_levels > 0;
  ixau_package_w_add_level(package);
  if (!had_levels) ixau_package_expand_depend(id);
}

int32_t read_depend(int32_t root, int32_t parent, const char *name) {
  if (!ixau_ngp_name_is_component(name)) {
    ixau_log_warning(ixau_module_ngp, "%s depend[%s] is not a package name", "ngp_check_depend", name);
    return IXAU_E_DEPEND;
  }
  int32_t id = ixauloc_get_package_id(name);
  if (id > 0) {
    handle_loaded(root, parent, id);
    return IXAU_OK;
  }
  int32_t rc;
  if (ixau_ngp_mounttable_is_open())
    rc = ixauloc_ngp_mounttable_package_read(root, parent, name, 0, "ngp_check_depend");
  else if (ixau_ngp_mount_info_is_set())
    rc = ixauloc_ngp_mount_package_read(root, parent, name, 0, "ngp_check_depend");
  else {
    ixau_log_warning(ixau_module_ngp, "%s depend[%s] has no mount to be read from", "ngp_check_depend", name);
    return IXAU_E_DEPEND;
  }
  return rc > 0 ? IXAU_OK : IXAU_E_DEPEND;
}

int32_t ngp_check_depend(int32_t root, ixau_package *package, ixau_ngp_path *path) {
  property prop = ixau_ngp_read_xml(ixau_ngp_path_at(path, "depend.xml"), true);
  if (!prop) return IXAU_OK;
  int32_t result = IXAU_OK, id = package->id;
  for (property_node node = property_search(prop, nullptr, "/depend/package"); node;
       node = property_node_traversal(node, PROP_TRAVERSE_NEXT_SAME)) {
    char name[IXAU_NGP_NAME_MAX + 1];
    if (property_node_read(node, PROP_TYPE_STR, name, sizeof name) < 0 || read_depend(root, id, name) != IXAU_OK)
      result = IXAU_E_DEPEND;
  }
  ixau_ngp_free_xml(prop);
  return result;
}

int32_t read_lists(ixau_package *package, ixau_ngp_path *path, const char *dir, bool info) {
  bool swap = ixau_ngp_swap_of(dir) == 1;
  read_texture_list(package, path, swap, info);
  ngp_font_read(package, path, swap, info);
  ngp_ixa_read(package, path, swap, info);
  return IXAU_OK;
}

int32_t read_new(int32_t root, int32_t id, int32_t flags, ixau_ngp_path *path, const char *dir) {
  ixau_package *package = ixau_package_w_get("ixau_ngp_read", id);
  int32_t rc = ngp_check_version(package, path);
  if (rc != IXAU_OK) return rc;
  if (!(flags & IXAU_NGP_INFO_ONLY)) {
    rc = ngp_check_depend(root, package, path);
    if (rc != IXAU_OK && rc != IXAU_E_DEPEND) return rc;
  }
  rc = read_lists(package, path, dir, flags & IXAU_NGP_INFO_ONLY);
  if (rc != IXAU_OK) return rc;
  rc = ixau_check_ngp_data_version(package);
  return (flags & IXAU_NGP_INFO_ONLY) && rc == IXAU_E_VERSION_RANGE ? IXAU_OK : rc;
}

// A failed read leaves nothing behind: a depend leaves the lists that took
// it before it goes.
void release_failed(int32_t root, int32_t parent, int32_t id) {
  if (root > 0) {
    ixau_package_remove_depend(root, id);
    if (parent != root) ixau_package_remove_depend(parent, id);
  }
  ixau_package_control(IXAU_PACKAGE_RELEASE, id, nullptr);
}

}  // namespace

bool ixau_ngp_name_is_component(const char *name) {
  size_t length = name ? strlen(name) : 0;
  if (length == 0 || length > IXAU_NGP_DEPEND_NAME_MAX) return false;
  if (strcmp(name, ".") == 0 || strcmp(name, "..") == 0) return false;
  for (const char *c = name; *c; c++)
    if (*c == '/' || *c == '\\' || (unsigned char)*c < 0x20 || *c == 0x7F) return false;
  return true;
}

int32_t ixauloc_ngp_read(int32_t root, int32_t parent, const char *name, const char *dir, int32_t flags) {
  IXAU_ASSERT((root > 0) == (parent > 0));
  if (!name || !dir) return IXAU_E_ARG;
  int32_t kind = ixau_ngp_get_kind(dir);
  if (kind < 0) {
    ixau_log_warning(ixau_module_ngp, "%s(\"%s\", \"%s\") data is not ngp data", "ixau_ngp_read", name, dir);
    return kind;
  }
  if (kind == IXAU_NGP_LIST) {
    ixau_log_warning(ixau_module_ngp, "%s(\"%s\", \"%s\") package lists are not loaded", "ixau_ngp_read", name, dir);
    return IXAU_E_ARG;
  }
  int32_t id = ixauloc_get_package_id(name);
  if (id > 0) {
    handle_loaded(root, parent, id);
    return id;
  }
  id = ixauloc_new_package(name);
  if (id < 0) return id;
  if (flags & IXAU_NGP_INFO_ONLY) ixau_package_set_info(id);
  if (root > 0) {
    ixau_package_set_weak(id);
    ixau_package_set_depend(root, id);
    ixau_package_set_depend_org(parent, id);
  } else {
    root = parent = id;
  }
  ixau_ngp_path path;
  ixau_ngp_path_init(&path, dir);
  int32_t rc = read_new(root, id, flags, &path, dir);
  ixau_ngp_path_free(&path);
  if (rc == IXAU_OK) return id;
  release_failed(root == id ? 0 : root, parent == id ? 0 : parent, id);
  return rc;
}

extern "C" int32_t ixau_ngp_read(const char *name, const char *dir, int32_t flags) {
  return ixauloc_ngp_read(0, 0, name, dir, flags);
}
