/* Mirrored file system "mirrorfs": every file and directory list of a
 * mount is kept as self-checking copies ("pristine files") on up to four
 * mirror directories reached through the file system itself. Everything
 * here runs under the mount's lock. */
#ifndef KZM_PRIVATE_VFS_MIRRORFS_H
#define KZM_PRIVATE_VFS_MIRRORFS_H

#include <stdint.h>

#include "kzm-mdigest.h"
#include "vfs/vfs.h"

#ifdef __cplusplus
extern "C" {
#endif

#define MIRRORFS_MODULE "mirrorfs"

enum {
  MIRRORFS_MAX_MIRRORS = 4,
  MIRRORFS_ROOT_MAX = 64,
  MIRRORFS_TEXT_SIZE = 64, /* path text area; at most 63 characters */
  MIRRORFS_MAX_ENDS = 32,
  MIRRORFS_HEADER_SIZE = 128,
  MIRRORFS_RECORD_SIZE = 64,
  MIRRORFS_CHUNK_RECORDS = 8,
  MIRRORFS_CHUNK_SIZE = MIRRORFS_RECORD_SIZE * MIRRORFS_CHUNK_RECORDS,
  MIRRORFS_MIN_NR_ENTRY = 64,
  MIRRORFS_DEFAULT_BUFSIZE = 4096,
  MIRRORFS_HOST_NAME_SIZE = 256,
  MIRRORFS_NR_SUBDIRS = 256
};

/* Fields of the 128-byte header of a stored copy (big-endian). */
enum {
  MIRRORFS_AT_MAGIC = 0,
  MIRRORFS_AT_DEDUP = 4,
  MIRRORFS_AT_LENGTH = 8,
  MIRRORFS_AT_CTIME = 16,
  MIRRORFS_AT_MTIME = 24,
  MIRRORFS_AT_ATIME = 32,
  MIRRORFS_AT_PATH = 48,
  MIRRORFS_AT_DIGEST = 112
};

#define MIRRORFS_MAGIC 0x491ca4a6u
#define MIRRORFS_MAGIC_OLD 0x491ca4a7u

typedef struct mirrorfs_pristine_path {
  uint8_t digest[20]; /* SHA-1 of the whole text area */
  uint16_t length;
  uint16_t components;
  uint8_t ends[MIRRORFS_MAX_ENDS];
  char text[MIRRORFS_TEXT_SIZE];
} mirrorfs_pristine_path;

typedef struct mirrorfs_device {
  int32_t root_length;
  char root[MIRRORFS_ROOT_MAX + 1];
  uint8_t created[MIRRORFS_NR_SUBDIRS / 8];
} mirrorfs_device;

typedef struct mirrorfs_pristine_file mirrorfs_pristine_file;

typedef struct mirrorfs_mount {
  mirrorfs_device mirrors[MIRRORFS_MAX_MIRRORS];
  mirrorfs_pristine_file *open_handles; /* every handle with a host file open */
  int32_t bufsize;
  uint32_t nr_entry;
  uint8_t count;
  uint8_t log;
  uint8_t debug;
  const char *fsroot;
  int32_t lock;
} mirrorfs_mount;

/* One open copy. fd 0 means no host file is open. While open it is
 * linked into its mount's open_handles, so that an opening never promotes
 * or deletes a copy that another handle is writing. */
struct mirrorfs_pristine_file {
  int64_t ctime;
  int64_t mtime;
  int64_t atime;
  mirrorfs_device *mirror;
  mdigest_ctx *digest;
  uint8_t *buffer;
  uint32_t buffer_size;
  int32_t fd;
  mirrorfs_pristine_path path;
  uint8_t readable;
  uint8_t writable;
  uint8_t dirty;
  uint8_t flushed;
  uint8_t deduplicated;
  uint8_t alternate; /* the handle writes the alternate copy */
  mirrorfs_mount *mount;
  mirrorfs_pristine_file *next_open;
};

typedef struct mirrorfs_entry_update {
  mirrorfs_pristine_file reader;
  mirrorfs_pristine_file writer;
  mirrorfs_mount *mount;
  uint8_t writer_open;
  uint8_t modified;
} mirrorfs_entry_update;

/* File work area of an open file. */
typedef struct mirrorfs_file {
  mirrorfs_pristine_file handle;
  mirrorfs_mount *mount;
} mirrorfs_file;

/* File work area of an open directory. */
typedef struct mirrorfs_dir {
  mirrorfs_mount *mount;
  uint8_t *records; /* in memory: null for a snapshot file */
  uint32_t count;
  uint32_t next;
  int32_t snapshot;
  char snapshot_name[MIRRORFS_HOST_NAME_SIZE];
  char name[MIRRORFS_TEXT_SIZE];
} mirrorfs_dir;

/* ---- mount and lock (vfs-driver-mirrorfs) ---- */
mirrorfs_mount *mirrorfs_mount_of_file(void *fw);
void mirrorfs_lock(mirrorfs_mount *mount);
void mirrorfs_unlock(mirrorfs_mount *mount);

/* ---- mirror devices (mirrorfs-mirror-device) ---- */
int32_t mirrorfs_mirror_device_add(mirrorfs_mount *mount, const char *root);
void mirrorfs_mirror_device_release(mirrorfs_device *device);

/* ---- pristine paths (mirrorfs-pristine-path) ---- */
int32_t mirrorfs_pristine_path_parse(mirrorfs_pristine_path *path, const char *text);
int32_t mirrorfs_pristine_path_toggle(mirrorfs_pristine_path *path);
int32_t mirrorfs_pristine_path_parent(mirrorfs_pristine_path *path);
int mirrorfs_pristine_path_is_dir(const mirrorfs_pristine_path *path);
/* Host name of the normal (alternate 0) or alternate copy on a mirror. */
int32_t mirrorfs_pristine_path_host_name(const mirrorfs_device *mirror,
                                         const mirrorfs_pristine_path *path, int alternate,
                                         char *out, uint32_t size);

/* ---- pristine files (mirrorfs-pristine-file) ---- */
int32_t mirrorfs_pristine_file_open(mirrorfs_pristine_file *handle, mirrorfs_mount *mount,
                                    mirrorfs_device *mirror, const mirrorfs_pristine_path *path,
                                    uint32_t access, int append);
int32_t mirrorfs_pristine_file_create(mirrorfs_pristine_file *handle, mirrorfs_mount *mount,
                                      mirrorfs_device *mirror,
                                      const mirrorfs_pristine_path *path, uint32_t access,
                                      int alternate);
int32_t mirrorfs_pristine_file_commit(mirrorfs_pristine_file *handle);
/* Writes exactly size bytes and marks the handle dirty. */
int32_t mirrorfs_pristine_file_write(mirrorfs_pristine_file *handle, const void *buf,
                                     uint32_t size);
/* Another open handle of the mount works on this entry on this mirror:
 * level 0 any such handle, 1 a writable one, 2 a dirty one. */
int mirrorfs_pristine_file_in_use(const mirrorfs_mount *mount,
                                  const mirrorfs_pristine_file *self,
                                  const mirrorfs_device *mirror,
                                  const mirrorfs_pristine_path *path, int level);
/* Writes the handle's committed content as target's normal (alternate 0)
 * or alternate copy and syncs it. */
int32_t mirrorfs_pristine_file_copy(mirrorfs_pristine_file *handle, mirrorfs_device *target,
                                    int alternate);
/* The same in two halves, so that several copies are written before the
 * first is synced: the start writes the copy and, with writeout set, has
 * the host begin to write it out; the finish syncs it (when durable is set,
 * else leaves that to the host) and closes it, 1 when it is complete, else
 * the failure (the copy then removed). */
typedef struct mirrorfs_copy {
  int32_t fd;
  int32_t result;      /* of writing the copy */
  int32_t source_seek; /* of putting the source's position back */
  char name[MIRRORFS_HOST_NAME_SIZE];
} mirrorfs_copy;
void mirrorfs_pristine_file_copy_start(mirrorfs_pristine_file *handle, mirrorfs_device *target,
                                       int alternate, int writeout, mirrorfs_copy *copy);
int32_t mirrorfs_pristine_file_copy_finish(mirrorfs_copy *copy, int durable);
/* Mirror holds a normal or an alternate copy of path, valid or not. */
int mirrorfs_pristine_file_exists(mirrorfs_device *mirror, const mirrorfs_pristine_path *path);
/* Target holds an alternate copy of path. */
int mirrorfs_pristine_file_has_alternate(mirrorfs_device *target,
                                         const mirrorfs_pristine_path *path);
int32_t mirrorfs_pristine_file_promote(mirrorfs_device *mirror,
                                       const mirrorfs_pristine_path *path);
void mirrorfs_pristine_file_release(mirrorfs_pristine_file *handle);
int64_t mirrorfs_pristine_file_data_length(mirrorfs_pristine_file *handle);
int32_t mirrorfs_pristine_file_seek(mirrorfs_pristine_file *handle, int64_t position);
/* Reads exactly size bytes (short reads repeated); SC_IO at an early end. */
int32_t mirrorfs_pristine_file_read_fully(int32_t fd, void *buf, uint32_t size);
int32_t mirrorfs_pristine_file_write_fully(int32_t fd, const void *buf, uint32_t size);
int32_t mirrorfs_pristine_file_delete(mirrorfs_device *mirror,
                                      const mirrorfs_pristine_path *path, int alternate);
void mirrorfs_pristine_file_fill_stat(const mirrorfs_pristine_file *handle, uint64_t size,
                                      kzm_stat *st);
void mirrorfs_put_be64(uint8_t *to, uint64_t value);
uint64_t mirrorfs_get_be64(const uint8_t *from);

/* ---- mirrors of a mount (mirrorfs-mirror) ---- */
int32_t mirrorfs_mirror_find(mirrorfs_mount *mount, const mirrorfs_pristine_path *path,
                             int32_t first);
int32_t mirrorfs_mirror_open_pristine_file(mirrorfs_pristine_file *handle, mirrorfs_mount *mount,
                                           const mirrorfs_pristine_path *path, uint32_t flags);
uint32_t mirrorfs_mirror_copy_to_others(mirrorfs_mount *mount, mirrorfs_pristine_file *handle);
uint32_t mirrorfs_mirror_remove_all(mirrorfs_mount *mount, const mirrorfs_pristine_path *path);

/* ---- entry files (mirrorfs-entry-file) ---- */
int32_t mirrorfs_entry_file_open(mirrorfs_entry_update *update, mirrorfs_mount *mount,
                                 const mirrorfs_pristine_path *dir);
int32_t mirrorfs_entry_file_lookup(mirrorfs_entry_update *update,
                                   const mirrorfs_pristine_path *path);
int32_t mirrorfs_entry_file_add(mirrorfs_entry_update *update,
                                const mirrorfs_pristine_path *path);
int32_t mirrorfs_entry_file_remove(mirrorfs_entry_update *update,
                                   const mirrorfs_pristine_path *path);
int32_t mirrorfs_entry_file_close(mirrorfs_entry_update *update);
int32_t mirrorfs_entry_file_create(mirrorfs_mount *mount, const mirrorfs_pristine_path *dir,
                                   int exclusive);
int32_t mirrorfs_entry_file_open_writer(mirrorfs_entry_update *update);
/* Index of the record holding path's text among count records, or -1. */
int32_t mirrorfs_entry_file_find_record(const uint8_t *records, uint32_t count,
                                        const mirrorfs_pristine_path *path);
/* Reads one chunk from fd: the record count (0 to 8) or an error. */
int32_t mirrorfs_entry_file_read_chunk(int32_t fd, uint8_t *chunk);
int32_t mirrorfs_entry_file_write_records(mirrorfs_entry_update *update, const uint8_t *records,
                                          uint32_t count);
/* Opens the parent's list of path for update. */
int32_t mirrorfs_entry_file_open_parent(mirrorfs_entry_update *update, mirrorfs_mount *mount,
                                        const mirrorfs_pristine_path *path);

/* ---- driver operations (mirrorfs-file, mirrorfs-directory,
 * mirrorfs-dirdesc, mirrorfs-move) ---- */
int32_t mirrorfs_open(void *fw, const char *path, uint32_t flags, uint32_t mode);
int32_t mirrorfs_close(void *fw);
int64_t mirrorfs_lseek(void *fw, int64_t offset, int32_t whence);
int32_t mirrorfs_read(void *fw, void *buf, uint32_t size);
int32_t mirrorfs_readv(void *fw, const kzm_iovec *iov, int32_t count);
int32_t mirrorfs_write(void *fw, const void *buf, uint32_t size);
int32_t mirrorfs_writev(void *fw, const kzm_iovec *iov, int32_t count);
int32_t mirrorfs_fflush(void *fw);
int32_t mirrorfs_fstat(void *fw, kzm_stat *st);
int32_t mirrorfs_lstat(void *mw, const char *path, kzm_stat *st);
int32_t mirrorfs_unlink(void *mw, const char *path);
int32_t mirrorfs_mkdir(void *mw, const char *path, uint32_t mode);
int32_t mirrorfs_rmdir(void *mw, const char *path);
int32_t mirrorfs_opendir(void *fw, const char *path);
const char *mirrorfs_readdir(void *fw);
int32_t mirrorfs_closedir(void *fw);
int32_t mirrorfs_move(void *mw, const char *old_path, const char *new_path, uint8_t flag);

#ifdef __cplusplus
}
#endif

#endif
