// Mount-table stand-in: mount tables read property documents, which are not
// built yet, so no table can be opened and every table call fails.
#include "kzm-desc.h"
#include "kzm-log.h"
#include "private/vfs.h"

namespace {

int32_t no_table(const char *op, int32_t table) {
  if (KZM_DESC_TYPE(table) != KZM_DTYPE_MOUNTTABLE)
    log_warning("vfs", "%s: desc %08x != KZM_DTYPE_MOUNTTABLE", op, (uint32_t)table);
  return VFS_ERR(SC_BADF);
}

}  // namespace

extern "C" {

uint8_t *vfs_mounttable_boot(uint8_t *memory, uint32_t) { return memory; }

void vfs_mounttable_shutdown(void) {}

int32_t kzm_fs_mounttable_open_node(property, property_node) { return VFS_ERR(SC_NOSYS); }

int32_t kzm_fs_mounttable_mount(int32_t table, const char *) { return no_table("mount", table); }

int32_t kzm_fs_mounttable_umount(int32_t table, const char *) { return no_table("umount", table); }

int32_t kzm_fs_mounttable_close(int32_t table) { return no_table("close", table); }

}  // extern "C"
