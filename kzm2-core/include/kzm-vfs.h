/* Virtual file system: registered drivers, mount points, mount tables and
 * open files, named by descriptor ids. Paths are '/'-separated. */
#ifndef KZM_VFS_H
#define KZM_VFS_H

#include <stdarg.h>
#include <stddef.h>
#include <stdint.h>

#include "kzm-fs.h"
#include "kzm-property.h"

#ifdef __cplusplus
extern "C" {
#endif

/* File-system settings of the boot configuration. */
typedef struct kzm_fs_config {
  uint16_t nr_filesys;
  uint16_t nr_mountpoint;
  uint16_t nr_mounttable;
  uint16_t nr_filedesc;
  uint16_t link_limit;
  char root_fstype[17];
  char root_device[257];
  char root_option[257];
  char mounttable_selector[16];
} kzm_fs_config;

/* Drivers (ordinals 73 to 75). */
int32_t kzm_fs_addfs(const kzm_filesys *filesys);
int32_t kzm_fs_delfs(const char *name);
int32_t kzm_fs_delfs_by_desc(uint32_t desc);

/* Mount points (76 to 78). fstype "link" links mntpoint to the path fsroot. */
int32_t kzm_fs_mount(const char *mntpoint, const char *fsroot, const char *fstype,
                     const char *option);
int32_t kzm_fs_umount(const char *mntpoint);
int32_t kzm_fs_umount_by_desc(uint32_t desc);

/* Paths (71, 72, 90). normalize_path modes: 0 the whole path, 1 its last
 * component, 2 its parent. */
int32_t kzm_fs_convert_path(char *fspath, const char *kzmpath);
int32_t kzm_fs_normalize_path(const char *src, char *dst, int32_t size, uint32_t mode);
int32_t kzm_fs_chdir(const char *name);

/* Files and directories (79 to 95, 99 to 101). Seek whence: 0 set,
 * 1 current, 2 end. fstat and lstat answer 1 when the record was filled. */
int32_t kzm_fs_open(const char *name, uint32_t flags, uint32_t mode);
int32_t kzm_fs_open_r(const char *name);
int32_t kzm_fs_lseek(int32_t fd, int32_t offset, int32_t whence);
int64_t kzm_fs_lseek64(int32_t fd, int64_t offset, int32_t whence);
int32_t kzm_fs_read(int32_t fd, void *buf, uint32_t size);
int32_t kzm_fs_readv(int32_t fd, const kzm_iovec *iovec, int32_t iovec_len);
int32_t kzm_fs_write(int32_t fd, const void *buf, uint32_t size);
int32_t kzm_fs_writev(int32_t fd, const kzm_iovec *iovec, int32_t iovec_len);
int32_t kzm_fs_close(int32_t fd);
int32_t kzm_fs_fflush(int32_t fd);
int32_t kzm_fs_unlink(const char *name);
int32_t kzm_fs_move(const char *oldname, const char *newname, uint32_t flag);
int32_t kzm_fs_mkdir(const char *name, uint32_t mode);
int32_t kzm_fs_rmdir(const char *name);
int32_t kzm_fs_opendir(const char *path);
/* The name stays valid until the next readdir or closedir. */
const char *kzm_fs_readdir(int32_t dd);
int32_t kzm_fs_closedir(int32_t dd);
int32_t kzm_fs_fstat(int32_t fd, kzm_stat *st);
int32_t kzm_fs_lstat(const char *path, kzm_stat *st);
int32_t kzm_fs_fctrl(int32_t fd, uint32_t command, ...);

/* Statistics and formatted output (104 to 109). Formatted output is cut
 * to 255 characters. */
void kzm_fs_print_stat(void);
int32_t kzm_fs_print_mountpoints(void);
int32_t kzm_fs_vfprintf(int32_t fd, const char *format, va_list ap);
int32_t kzm_fs_fprintf(int32_t fd, const char *format, ...);
int32_t kzm_fs_printf(const char *format, ...);
int32_t kzm_fs_gets(char *buf, int32_t size);

/* Mount tables (110 to 115): the "vfs" entries of a "mounttable" node,
 * mounted and unmounted by name. A name selects: "all" (any case) every
 * entry, "text*" the entries whose name begins with text, anything else the
 * entries of exactly that name. mount and umount answer the count done, else
 * the first error, else 0. The table keeps its own copies of the texts. */
int32_t kzm_fs_mounttable_open(const char *path);
int32_t kzm_fs_mounttable_open_node(property prop, property_node node);
int32_t kzm_fs_mounttable_mount(int32_t table, const char *name);
int32_t kzm_fs_mounttable_umount(int32_t table, const char *name);
int32_t kzm_fs_mounttable_close(int32_t table);
/* The dst of the mounted entry of exactly that name; valid until the table
 * is closed. */
const char *kzm_fs_refer_dst(int32_t table, const char *name);

/* Driver records of the library's own file systems. */
const kzm_filesys *kzm_fs_vexlo_driver(void);
const kzm_filesys *kzm_fs_old_nvramfs_driver(void);
const kzm_filesys *kzm_fs_imagefs_driver(void);
const kzm_filesys *kzm_fs_mirrorfs_driver(void);
const kzm_filesys *kzm_fs_cryptfs_driver(void);
const kzm_filesys *kzm_fs_nvram2fs_driver(void);
const kzm_filesys *kzm_fs_ramfs_driver(void);

#ifdef __cplusplus
}
#endif

#endif
