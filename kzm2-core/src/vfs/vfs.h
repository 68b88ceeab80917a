/* Inside the virtual file system: path records, registered drivers, mount
 * points, file descriptors and the one file-system lock. */
#ifndef KZM_PRIVATE_VFS_H
#define KZM_PRIVATE_VFS_H

#include <stddef.h>
#include <stdint.h>

#include "kzm-error.h"
#include "kzm-fs.h"
#include "kzm-vfs.h"

#ifdef __cplusplus
extern "C" {
#endif

#define VFS_ERR(sc) KZM_ERROR(KZM_EMOD_VFS, KZM_##sc)

enum {
  VFS_PATH_SIZE = 256,
  VFS_MOUNT_KEY_SIZE = 128,
  VFS_MAX_DEPTH = 64,
  VFS_NAME_SIZE = 16,
  VFS_BLOCK_SIZE = 8192,
  VFS_DIRNAME_SIZE = 256
};

/* ---- lock and boot (vfs-boot) ---- */
void vfs_lock(void);
void vfs_unlock(void);
/* Bytes an element pool takes from a 16-aligned start up to the next
 * 16-aligned byte after it. */
size_t vfs_pool_memsize(uint32_t element_size, uint32_t count);
/* Builds an element pool at memory (log_fatal with fatal_text when it
 * cannot) and returns the first 16-aligned byte after it. */
uint8_t *vfs_pool_create(uint8_t *memory, uint32_t element_size, uint32_t count, uint32_t *pool,
                         const char *fatal_text);
void vfs_pool_destroy(uint32_t *pool);
/* Used elements in pool order; call under the lock. */
void *vfs_pool_first(uint32_t pool);
void *vfs_pool_next(uint32_t pool);
void vfs_pool_usage(uint32_t pool, uint32_t usage[3]);

/* ---- path records (vfs-path) ---- */
typedef struct vfs_path {
  char text[VFS_PATH_SIZE];
  uint16_t length;
  uint16_t depth;
  uint32_t hash[VFS_MAX_DEPTH + 1]; /* hash[i]: the first i components */
} vfs_path;

/* Length bit 15 marks a mount point that is being mounted or unmounted. */
#define VFS_KEY_UNAVAILABLE 0x8000u

typedef struct vfs_mount_key {
  uint32_t hash;
  uint16_t length;
  uint16_t depth;
  char text[VFS_MOUNT_KEY_SIZE];
} vfs_mount_key;

uint32_t vfs_hash_step(uint32_t hash, char c);
uint32_t vfs_hash_text(const char *text);

/* A null base is the current directory; an empty base is the root. The
 * result is the length, or an error; the record is untouched on error. */
int32_t vfs_path_parse(vfs_path *record, const char *base, const char *path);
int32_t vfs_path_parse_two(vfs_path *first, const char *path1, vfs_path *second,
                           const char *path2);
int32_t vfs_path_parse_key(vfs_mount_key *key, const char *path);
int32_t vfs_path_append(vfs_path *record, const char *name);
const char *vfs_path_remove_last(vfs_path *record);
void vfs_path_copy(vfs_path *to, const vfs_path *from);
/* Current directory, under the lock. */
void vfs_path_set_cwd_root(void);
int32_t vfs_path_chdir(const vfs_path *record);

/* ---- registered drivers (vfs-filesys) ---- */
typedef struct vfs_filesys {
  kzm_filesys_ops ops;
  void *work;
  uint32_t desc;
  int32_t mountpoint_worksize;
  int32_t filedesc_worksize;
  uint16_t open_flags;
  uint16_t deny_flags;
  int32_t nr_mount;
  int32_t nr_registration;
  uint32_t hash;
  char name[VFS_NAME_SIZE];
} vfs_filesys;

size_t vfs_filesys_memsize(uint32_t count);
uint8_t *vfs_filesys_boot(uint8_t *memory, uint32_t count);
void vfs_filesys_shutdown(void);
/* Checks the record and registers it; the descriptor id or an error. */
int32_t vfs_filesys_add(const kzm_filesys *record);
int32_t vfs_filesys_remove_by_name(const char *name);
int32_t vfs_filesys_remove_by_desc(uint32_t desc);
vfs_filesys *vfs_filesys_find_and_use(const char *name);
void vfs_filesys_unuse(vfs_filesys *filesys);
/* Registers into a caller element without a descriptor (standard streams). */
int32_t vfs_filesys_register_static(vfs_filesys *element, const kzm_filesys *record);
void vfs_filesys_finish_static(vfs_filesys *element);
const char *vfs_filesys_name_at(uint32_t index);
void vfs_filesys_usage(uint32_t usage[3]);

/* ---- mount points (vfs-mountpoint) ---- */
typedef struct vfs_mountpoint {
  vfs_filesys *filesys; /* null for a link */
  void *work;           /* null for a link */
  struct vfs_mountpoint *prev;
  struct vfs_mountpoint *next;
  union {
    char fsroot[VFS_PATH_SIZE];
    vfs_path target;
  } source;
  uint32_t desc;
  vfs_mount_key key;
  int32_t refcount;
} vfs_mountpoint;

typedef int32_t (*vfs_mountpoint_visitor)(const vfs_mountpoint *mountpoint, void *user);

size_t vfs_mountpoint_memsize(uint32_t count);
uint8_t *vfs_mountpoint_boot(uint8_t *memory, uint32_t count, uint32_t link_limit);
void vfs_mountpoint_shutdown(void);
int32_t vfs_mountpoint_mount(const char *mntpoint, const char *fsroot, const char *fstype,
                             const char *options);
int32_t vfs_mountpoint_umount(const char *mntpoint);
int32_t vfs_mountpoint_umount_by_desc(uint32_t desc);
/* One reference is taken on success; the record may be rewritten by links. */
int32_t vfs_mountpoint_resolve(vfs_path *path, vfs_mountpoint **out);
int32_t vfs_mountpoint_resolve_two(vfs_path *first, vfs_mountpoint **out1, vfs_path *second,
                                   vfs_mountpoint **out2);
void vfs_mountpoint_release(vfs_mountpoint *mountpoint);
const char *vfs_mountpoint_rest(const vfs_path *path, const vfs_mountpoint *mountpoint);
/* conv_path_inner of the rest of path into out (VFS_PATH_SIZE bytes). */
int32_t vfs_mountpoint_convert(const vfs_mountpoint *mountpoint, const vfs_path *path, char *out);
/* Normalises name against the current directory, resolves it and converts
 * its rest into inner; the reference is held on success only. */
int32_t vfs_mountpoint_locate(const char *name, vfs_mountpoint **out, char *inner);
int32_t vfs_mountpoint_visit(vfs_mountpoint_visitor visitor, void *user);
int32_t vfs_mountpoint_mount_static(vfs_mountpoint *element, vfs_filesys *filesys);
void vfs_mountpoint_umount_static(vfs_mountpoint *element);
const char *vfs_mountpoint_fsroot_of(const char *mntpoint);
void vfs_mountpoint_usage(uint32_t usage[3]);

/* ---- file descriptors (vfs-filedesc) ---- */
typedef struct vfs_filedesc {
  int64_t position;
  int64_t size;
  int64_t cached_block;
  uint32_t lock;
  uint32_t spin_count;
  uint32_t cached_length;
  uint8_t *buffer;
  vfs_filesys *filesys;
  void *work;
  int32_t (*read)(void *context, void *buf, uint32_t size);
  int32_t (*readv)(void *context, const kzm_iovec *iov, int32_t count);
  int32_t (*write)(void *context, const void *buf, uint32_t size);
  int32_t (*writev)(void *context, const kzm_iovec *iov, int32_t count);
  int64_t (*lseek)(void *context, int64_t offset, int32_t whence);
  void *context;
  vfs_mountpoint *mountpoint;
  uint8_t append;
  char *names; /* directories: the entry-name buffer */
} vfs_filedesc;

size_t vfs_filedesc_memsize(uint32_t count);
uint8_t *vfs_filedesc_boot(uint8_t *memory, uint32_t count);
void vfs_filedesc_shutdown(void);
/* The mount reference passes to the descriptor on success only. */
int32_t vfs_filedesc_create_file(vfs_mountpoint *mountpoint, const char *path, uint32_t flags,
                                  uint32_t mode);
int32_t vfs_filedesc_create_dir(vfs_mountpoint *mountpoint, const char *path);
int32_t vfs_filedesc_open(vfs_filedesc *element, vfs_mountpoint *mountpoint, const char *path,
                          uint32_t flags, uint32_t mode);
/* Closes an element opened without an id, keeping the mount reference. */
int32_t vfs_filedesc_close_static(vfs_filedesc *element);
/* The file (or directory) of a descriptor id of the given type, or null
 * after logging "<op>: desc %08x != KZM_DTYPE_FS/DIR". */
vfs_filedesc *vfs_filedesc_of(int32_t desc, uint32_t type, const char *op);
void vfs_filedesc_usage(uint32_t usage[3]);

/* ---- mount tables (vfs-mounttable) ---- */
size_t vfs_mounttable_memsize(uint32_t count);
uint8_t *vfs_mounttable_boot(uint8_t *memory, uint32_t count);
void vfs_mounttable_shutdown(void);

#ifdef __cplusplus
}
#endif

#endif
