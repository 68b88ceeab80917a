// Standard streams: the runtime's stream driver, mounted on a static mount
// point outside the buckets, opened on three static descriptor elements
// bound to the reserved ids 0x180000 to 0x180002.
#include "kzm-desc.h"
#include "kzm-log.h"
#include "sysdep/sysdep.h"
#include "vfs/vfs.h"
#include "vfs/vfs-boot.h"

namespace {

const char kVfs[] = "vfs";

// The driver binds the standard handle and its access by the name.
struct stream {
  uint32_t desc;
  const char *name;
};

const stream kStreams[] = {{KZM_DESC_STDIN, "in"}, {KZM_DESC_STDOUT, "out"}, {KZM_DESC_STDERR, "err"}};

vfs_filesys g_filesys;
vfs_mountpoint g_mountpoint;
vfs_filedesc g_files[3];

// The static mount holds no references: closing only ends the stream.
int32_t close_stream(void *object) {
  return vfs_filedesc_close_static(static_cast<vfs_filedesc *>(object));
}

}  // namespace

extern "C" {

void kzm_fs_stdio_boot(void) {
  int32_t r = vfs_filesys_register_static(&g_filesys, kzm_sysdep_get_stdio_driver());
  if (r < 0) log_fatal(kVfs, "cannot initialize stdio-filesys: err=%08x", (uint32_t)r);
  r = vfs_mountpoint_mount_static(&g_mountpoint, &g_filesys);
  if (r < 0) log_fatal(kVfs, "cannot initialize stdio-mountpoint: err=%08x", (uint32_t)r);
  for (int i = 0; i < 3; ++i) {
    g_files[i] = vfs_filedesc{};
    r = vfs_filedesc_open(&g_files[i], &g_mountpoint, kStreams[i].name, 0, 0);
    if (r < 0 || !kzm_desc_call(kStreams[i].desc, close_stream, &g_files[i]))
      log_fatal(kVfs, "cannot initialize std%s: err=%08x", kStreams[i].name, (uint32_t)r);
  }
}

void kzm_fs_stdio_shutdown(void) {
  if (!g_mountpoint.work) return;
  for (int i = 2; i >= 0; --i) kzm_desc_free(kStreams[i].desc);
  vfs_mountpoint_umount_static(&g_mountpoint);
  vfs_filesys_finish_static(&g_filesys);
}

}  // extern "C"
