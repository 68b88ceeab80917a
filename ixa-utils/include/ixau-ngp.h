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
int32_t ixau_ngp_get_list_size(const char *dir);
int32_t ixau_ngp_read_list(void *buffer, int32_t size, const char *dir);
int32_t ixau_ngp_split_list(char *text);
const char *ixau_ngp_list_entry(const char *text, int32_t n);

#ifdef __cplusplus
}
#endif

#endif
