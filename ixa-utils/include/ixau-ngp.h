/* Animation utility library: package directories and the package read. A
 * package directory holds a magic, optional version and depend documents,
 * the lists of its items and one file per item named by the MD5 of the
 * item's name. */
#ifndef IXAU_NGP_H
#define IXAU_NGP_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Package kinds. */
enum { IXAU_NGP_PLAIN = 1, IXAU_NGP_LIST = 2 };

/* Read flags. */
enum { IXAU_NGP_INFO_ONLY = 0x1 };

/* Reads the package in `dir` as `name`: its id, or a negative status. */
int32_t ixau_ngp_read(const char *name, const char *dir, int32_t flags);
int32_t ixau_ngp_get_kind(const char *dir);

/* The images of a package directory's texture list decoded into memory,
 * and the files of its animation-data list read, so that the read (on the
 * library's thread) only hands their rows to the host and takes the
 * files' bytes. Any thread: it reads files and nothing of the library's
 * state. Null when the directory holds neither list; an image that does
 * not decode, or a file that does not read, is left to the read, which
 * reports it. */
typedef struct ixau_ngp_prepared ixau_ngp_prepared;
ixau_ngp_prepared *ixau_ngp_prepare(const char *dir);
/* ixau_ngp_read taking the prepared images (null: none) for its files. */
int32_t ixau_ngp_read_prepared(const char *name, const char *dir, int32_t flags, const ixau_ngp_prepared *prepared);
/* The format and size of the n-th texture (in list order) that a prepared
 * image fills, so that the host can make ready for it: 1, or 0 past the
 * last. */
int32_t ixau_ngp_prepared_texture(const ixau_ngp_prepared *prepared, int32_t index, int32_t *format, int32_t *width,
                               int32_t *height);
/* The n-th prepared image: the index of the texture it fills (as
 * ixau_ngp_prepared_texture counts them), the pixels it fills (x, y,
 * width, height) and its rows, as the read will hand them to the host:
 * 1, or 0 past the last. */
int32_t ixau_ngp_prepared_image(const ixau_ngp_prepared *prepared, int32_t index, int32_t *texture, int32_t area[4],
                                const void **rows);
void ixau_ngp_free_prepared(ixau_ngp_prepared *prepared);
int32_t ixau_ngp_get_list_size(const char *dir);
int32_t ixau_ngp_read_list(void *buffer, int32_t size, const char *dir);
int32_t ixau_ngp_split_list(char *text);
const char *ixau_ngp_list_entry(const char *text, int32_t n);

/* Packages named only by name come from image files in a base directory
 * (mount information) or from the entries of a package mount table; each
 * is mounted under "/ixa/package" for its read and unmounted after. */
int32_t ixau_ngp_get_packages_version(void);
int32_t ixau_ngp_copy_mounttable(void *document, void *node);
int32_t ixau_ngp_check_packages(void);
int32_t ixau_ngp_close_mounttable(void);
int32_t ixau_ngp_mounttable_count(void);
const char *ixau_ngp_mounttable_entry(int32_t index);
int32_t ixau_ngp_mounttable_find(const char *name);
int32_t ixau_ngp_read_by_mounttable(const char *name, int32_t flags);
int32_t ixau_ngp_read_by_mount_info(const char *name, int32_t flags);
int32_t ixau_ngp_set_mount_info(const char *base, const char *prefix, const char *extension, int32_t version);

#ifdef __cplusplus
}
#endif

#endif
