// Package mounts: mount information (a directory of package image files
// named from the package name) and the package mount table (the entries of
// a platform mount table document with the packages they hold). Names from
// either become mount points and paths, so each must be a single path
// component.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "heap/ixau-heap.h"
#include "kzm-fs.h"
#include "kzm-property.h"
#include "kzm-vfs.h"
#include "log/ixau-log.h"
#include "ngp/ixau-ngp.h"

namespace {

const char mount_root[] = "/ixa/package";
const char packages_dir[] = "/ixa/packages";

enum { PATH_SIZE = 512, VERSION_MAX = 99999999, MOUNT_POINT_MAX = 63 };

struct mount_entry {
  char *vfs;  // null: the package is the entry itself
  char *package;
};

struct mount_state {
  int32_t table;
  int32_t count;
  mount_entry *entries;
  bool open;
  char *base;
  char *prefix;
  char *extension;
  int32_t version;
};

mount_state mounts;

void replace_text(char **kept, const char *text) {
  if (*kept && strcmp(*kept, text) == 0) return;
  ixau_free(*kept);
  *kept = ixau_strdup(text);
}

void state_close(void) {
  for (int32_t i = 0; i < mounts.count; i++) {
    ixau_free(mounts.entries[i].vfs);
    ixau_free(mounts.entries[i].package);
  }
  ixau_free(mounts.entries);
  ixau_free(mounts.base);
  ixau_free(mounts.prefix);
  ixau_free(mounts.extension);
  if (mounts.table > 0) kzm_fs_mounttable_close(mounts.table);
  mounts = {};
}

const mount_entry *entry_of(const char *name) {
  for (int32_t i = 0; name && i < mounts.count; i++)
    if (strcmp(mounts.entries[i].package, name) == 0) return &mounts.entries[i];
  return nullptr;
}

// Walks the "vfs" elements: each sub is an entry, a vfs without subs one.
template <typename Visit>
void each_entry(property prop, Visit visit) {
  for (property_node vfs = property_search(prop, nullptr, "/mounttable/vfs"); vfs;
       vfs = property_node_traversal(vfs, PROP_TRAVERSE_NEXT_SAME)) {
    char name[IXAU_NGP_NAME_MAX + 1];
    if (property_node_refer(prop, vfs, "name@", PROP_TYPE_ATTR, name, sizeof name) < 0) continue;
    property_node sub = property_search(prop, vfs, "sub");
    if (!sub) visit(static_cast<const char *>(nullptr), name);
    for (; sub; sub = property_node_traversal(sub, PROP_TRAVERSE_NEXT_SAME)) {
      char text[IXAU_NGP_NAME_MAX + 1];
      if (property_node_read(sub, PROP_TYPE_STR, text, sizeof text) >= 0) visit(name, text);
    }
  }
}

void open_by_property(property prop, const char *operation) {
  IXAU_ASSERT(prop);
  if (mounts.open) {
    ixau_log_warning(ixau_module_ngp, "%s mouttable is used.", operation);
    state_close();
  }
  mounts.table = kzm_fs_mounttable_open_node(prop, property_search(prop, nullptr, "/mounttable"));
  if (mounts.table < 0) ixau_log_warning(ixau_module_ngp, "%s open failed[%#x].", operation, (unsigned)mounts.table);
  mounts.open = true;
  int32_t count = 0;
  each_entry(prop, [&](const char *, const char *) { count++; });
  if (count) mounts.entries = static_cast<mount_entry *>(ixau_malloc(count * (int32_t)sizeof(mount_entry)));
  each_entry(prop, [&](const char *vfs, const char *package) {
    mounts.entries[mounts.count++] = {vfs ? ixau_strdup(vfs) : nullptr, ixau_strdup(package)};
  });
}

bool exists(const char *path) {
  kzm_stat st;
  return kzm_fs_lstat(path, &st) != 0;
}

// The mount table document named by "version.txt", else the one beside it.
property packages_document(const char *operation) {
  char path[PATH_SIZE];
  snprintf(path, sizeof path, "%s/%s", packages_dir, "version.txt");
  char text[16] = "";
  uint8_t *buffer = reinterpret_cast<uint8_t *>(text);
  int32_t got = ixau_ngp_read_binary(&buffer, sizeof text - 1, path, -1, true);
  property prop = nullptr;
  if (got > 0) {
    text[got] = '\0';
    char *end;
    long version = strtol(text, &end, 10);
    if (end != text && version >= 0 && version <= VERSION_MAX) {
      snprintf(path, sizeof path, "%s/%d/%s", packages_dir, (int)version, "mounttable.xml");
      prop = ixau_ngp_read_xml(path, true);
    }
  }
  if (!prop) {
    snprintf(path, sizeof path, "%s/%s", packages_dir, "mounttable.xml");
    prop = ixau_ngp_read_xml(path, false);
  }
  if (!prop) ixau_log_warning(ixau_module_ngp, "%s %s not found.", operation, path);
  return prop;
}

}  // namespace

bool ixau_ngp_mounttable_is_open(void) { return mounts.open; }

bool ixau_ngp_mount_info_is_set(void) { return mounts.base != nullptr; }

int32_t ixau_ngp_mount_term(void) {
  int32_t result = IXAU_OK;
  if (mounts.open) {
    ixau_log_warning(ixau_package_module_name, "mounttable for ngp is not closed.");
    result = IXAU_E_REMAIN;
  }
  state_close();
  return result;
}

int32_t ixauloc_ngp_mount_package_read(int32_t root, int32_t parent, const char *name, int32_t flags,
                                       const char *operation) {
  if (!mounts.base) {
    ixau_log_warning(ixau_module_ngp, "%s mount info is not set.", operation);
    return IXAU_E_FILE;
  }
  IXAU_ASSERT(ixau_ngp_name_is_component(name) && strlen(name) + 14 <= MOUNT_POINT_MAX);
  char source[PATH_SIZE], point[PATH_SIZE];
  if (mounts.version < 0)
    snprintf(source, sizeof source, "%s/%s%s.%s", mounts.base, mounts.prefix, name, mounts.extension);
  else
    snprintf(source, sizeof source, "%s/%s%s_v%d.%s", mounts.base, mounts.prefix, name, mounts.version,
             mounts.extension);
  snprintf(point, sizeof point, "%s/%s", mount_root, name);
  int32_t desc = kzm_fs_mount(point, source, "imagefs", nullptr);
  if (desc <= 0) {
    ixau_log_warning(ixau_module_ngp, "%s(%s->%s) mount failed[%#x]", operation, source, point, (unsigned)desc);
    return IXAU_E_FILE;
  }
  int32_t result = ixauloc_ngp_read(root, parent, name, point, flags);
  kzm_fs_umount_by_desc((uint32_t)desc);
  return result;
}

int32_t ixauloc_ngp_mounttable_package_read(int32_t root, int32_t parent, const char *name, int32_t flags,
                                            const char *operation) {
  if (!mounts.open) {
    ixau_log_warning(ixau_module_ngp, "%s mounttable is not set.", operation);
    return IXAU_E_FILE;
  }
  if (mounts.table <= 0) return IXAU_E_FILE;
  const mount_entry *entry = entry_of(name);
  if (!entry) {
    ixau_log_warning(ixau_module_ngp, "%s package[%s] is not entried.", operation, name);
    return IXAU_E_FILE;
  }
  if (entry->vfs && !ixau_ngp_name_is_component(entry->vfs)) {
    ixau_log_warning(ixau_module_ngp, "%s(%s) vfs name is not a path component", operation, entry->vfs);
    return IXAU_E_FILE;
  }
  const char *mounted = entry->vfs ? entry->vfs : entry->package;
  int32_t rc = kzm_fs_mounttable_mount(mounts.table, mounted);
  if (rc <= 0) {
    ixau_log_warning(ixau_module_ngp, "%s(%s) mount failed[%#x]", operation, mounted, (unsigned)rc);
    return IXAU_E_FILE;
  }
  char path[PATH_SIZE];
  if (entry->vfs)
    snprintf(path, sizeof path, "%s/%s/%s", mount_root, entry->vfs, entry->package);
  else
    snprintf(path, sizeof path, "%s/%s", mount_root, entry->package);
  int32_t result = ixauloc_ngp_read(root, parent, name, path, flags);
  rc = kzm_fs_mounttable_umount(mounts.table, mounted);
  if (rc <= 0) {
    ixau_log_warning(ixau_module_ngp, "%s(%s) umount failed[%#x]", operation, mounted, (unsigned)rc);
    if (result > 0) result = IXAU_E_FILE;
  }
  return result;
}

extern "C" {

int32_t ixau_ngp_get_packages_version(void) {
  property prop = packages_document("ixau_ngp_get_packages_version");
  if (!prop) return IXAU_E_NOT_FOUND;
  open_by_property(prop, "ixau_ngp_get_packages_version");
  ixau_ngp_free_xml(prop);
  return IXAU_OK;
}

int32_t ixau_ngp_copy_mounttable(void *document, void *node) {
  const char *operation = "ixau_ngp_copy_mounttable";
  if (document) {
    open_by_property(static_cast<property>(document), operation);
    return IXAU_OK;
  }
  if (!node) {
    ixau_log_warning(ixau_module_ngp, "%s prop is NULL.", operation);
    return IXAU_E_NOT_FOUND;
  }
  property_node_stat stat;
  int32_t size = property_node_query_stat(nullptr, static_cast<property_node>(node), &stat);
  void *memory = size > 0 ? ixau_malloc(size) : nullptr;
  property copy = memory ? property_create(0x17, memory, (uint32_t)size) : nullptr;
  if (!copy || !property_node_clone(copy, nullptr, static_cast<property_node>(node), 1)) {
    ixau_log_warning(ixau_module_ngp, "%s copy mounttable failed.", operation);
    if (copy) property_destroy(copy);
    ixau_free(memory);
    return IXAU_E_VERSION_DOC;
  }
  open_by_property(copy, operation);
  property_destroy(copy);
  ixau_free(memory);
  return IXAU_OK;
}

int32_t ixau_ngp_check_packages(void) {
  char path[PATH_SIZE];
  snprintf(path, sizeof path, "%s/%s", packages_dir, "version.txt");
  if (exists(path)) return IXAU_OK;
  snprintf(path, sizeof path, "%s/%s", packages_dir, "mounttable.xml");
  return exists(path) ? IXAU_OK : IXAU_E_NOT_FOUND;
}

int32_t ixau_ngp_close_mounttable(void) {
  if (mounts.open) {
    // Mount information belongs to the same state and goes with it.
    state_close();
  }
  return IXAU_OK;
}

int32_t ixau_ngp_mounttable_count(void) { return mounts.count; }

const char *ixau_ngp_mounttable_entry(int32_t index) {
  if (index < 0 || index >= mounts.count) {
    ixau_log_warning(ixau_package_module_name, "%s(%d) index error.", "ixau_ngp_mounttable_entry", index);
    return nullptr;
  }
  return mounts.entries[index].package;
}

int32_t ixau_ngp_mounttable_find(const char *name) {
  const mount_entry *entry = entry_of(name);
  return entry ? (int32_t)(entry - mounts.entries) : IXAU_E_NOT_FOUND;
}

int32_t ixau_ngp_read_by_mounttable(const char *name, int32_t flags) {
  if (!ixau_ngp_name_is_component(name)) return IXAU_E_ARG;
  return ixauloc_ngp_mounttable_package_read(0, 0, name, flags & IXAU_NGP_INFO_ONLY, "ixau_ngp_read_by_mounttable");
}

int32_t ixau_ngp_read_by_mount_info(const char *name, int32_t flags) {
  if (!ixau_ngp_name_is_component(name)) return IXAU_E_ARG;
  return ixauloc_ngp_mount_package_read(0, 0, name, flags & IXAU_NGP_INFO_ONLY, "ixau_ngp_read_by_mount_info");
}

int32_t ixau_ngp_set_mount_info(const char *base, const char *prefix, const char *extension, int32_t version) {
  IXAU_ASSERT(base && prefix && extension);
  replace_text(&mounts.base, base);
  replace_text(&mounts.prefix, prefix);
  replace_text(&mounts.extension, extension);
  mounts.version = version;
  return IXAU_OK;
}

}  // extern "C"
