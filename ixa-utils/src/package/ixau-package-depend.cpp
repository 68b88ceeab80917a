// Depend lists: the direct depends (named by the package's own depend
// list) come first, merged ones after them, each id at most once.
#include <string.h>

#include "heap/ixau-heap.h"
#include "log/ixau-log.h"
#include "package/ixau-package.h"

namespace {

constexpr uint16_t depend_step = 8;

ixau_package *package_get(int32_t id) {
  ixau_package *package = ixau_package_w_get("ixau_package_depend", id);
  IXAU_ASSERT(package);
  return package;
}

int32_t depend_index(const ixau_package *package, int32_t depend) {
  for (uint16_t i = 0; i < package->nr_depends; i++)
    if (package->depends[i] == depend) return i;
  return -1;
}

void depend_append(ixau_package *package, int32_t depend) {
  if (package->nr_depends == package->depend_capacity) {
    package->depend_capacity = (uint16_t)(package->depend_capacity + depend_step);
    package->depends = static_cast<int32_t *>(
        ixau_realloc(package->depends, package->depend_capacity * (int32_t)sizeof(int32_t)));
  }
  package->depends[package->nr_depends++] = depend;
}

// Merges the direct depends of `from` (and theirs) into `into`.
void merge_directs(int32_t into, int32_t from) {
  const ixau_package *source = ixau_package_w_get("ixau_package_merge_depend", from);
  if (!source) return;
  for (uint16_t i = 0; i < source->direct_depends; i++) ixau_package_merge_depend(into, source->depends[i]);
}

}  // namespace

void ixau_package_set_depend(int32_t id, int32_t depend) {
  ixau_package *package = package_get(id);
  IXAU_ASSERT(depend_index(package, depend) < 0);
  depend_append(package, depend);
}

void ixau_package_set_depend_org(int32_t id, int32_t depend) {
  ixau_package *package = package_get(id);
  int32_t index = depend_index(package, depend);
  IXAU_ASSERT(index < 0 || index >= package->direct_depends);
  if (index < 0) {
    depend_append(package, depend);
    index = package->nr_depends - 1;
  }
  // Move it to the end of the direct section.
  memmove(package->depends + package->direct_depends + 1, package->depends + package->direct_depends,
          (size_t)(index - package->direct_depends) * sizeof(int32_t));
  package->depends[package->direct_depends++] = depend;
}

int32_t ixau_package_check_depend(int32_t id, int32_t depend) {
  return depend_index(package_get(id), depend) >= 0 ? IXAU_OK : IXAU_E_NOT_FOUND;
}

void ixau_package_merge_depend(int32_t id, int32_t depend) {
  ixau_package *package = package_get(id);
  if (depend == id || depend_index(package, depend) >= 0) return;
  depend_append(package, depend);
  merge_directs(id, depend);
}

void ixau_package_expand_depend(int32_t id) {
  const ixau_package *package = package_get(id);
  for (uint16_t i = 0; i < package->direct_depends; i++) {
    int32_t direct = package->depends[i];
    if (direct != id) merge_directs(id, direct);
    package = package_get(id);  // the list may have moved
  }
}

bool ixau_package_has_direct(int32_t id, int32_t depend) {
  const ixau_package *package = package_get(id);
  int32_t index = depend_index(package, depend);
  return index >= 0 && index < package->direct_depends;
}

void ixau_package_remove_depend(int32_t id, int32_t depend) {
  ixau_package *package = package_get(id);
  int32_t index = depend_index(package, depend);
  if (index < 0) return;
  if (index < package->direct_depends) package->direct_depends--;
  memmove(package->depends + index, package->depends + index + 1,
          (size_t)(package->nr_depends - index - 1) * sizeof(int32_t));
  package->nr_depends--;
}
