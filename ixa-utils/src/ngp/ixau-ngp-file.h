// File and document access shared by the package readers: a package
// directory's path with room for each relative file name, whole binary
// files, XML documents, and the MD5 names of items.
#ifndef IXAU_NGP_FILE_H
#define IXAU_NGP_FILE_H

#include <stdint.h>

#include <vector>

#include "kzm-property.h"

enum { IXAU_NGP_MD5_NAME = 33, IXAU_NGP_TAIL_ROOM = 64 };

// "dir/" and a tail where each relative name is written in turn.
typedef struct ixau_ngp_path {
  char *text;
  char *tail;
} ixau_ngp_path;

void ixau_ngp_path_init(ixau_ngp_path *path, const char *dir);
// The full path of a name relative to the directory.
const char *ixau_ngp_path_at(ixau_ngp_path *path, const char *relative);
// The full path of "folder/{md5 of name}".
const char *ixau_ngp_path_item(ixau_ngp_path *path, const char *folder, const char *name);
void ixau_ngp_path_free(ixau_ngp_path *path);

// Reads a whole file (count -1) or its first count bytes. With *buffer
// null the bytes go to a new block of size + 4 rounded to 4 (zeros after
// the data), else into the caller's `size` bytes. Bytes read, -1 or -2.
int32_t ixau_ngp_read_binary(uint8_t **buffer, int32_t size, const char *path, int32_t count, bool quiet);
// A document in ixau_malloc'd memory (free with ixau_ngp_free_xml), or null.
property ixau_ngp_read_xml(const char *path, bool quiet);
void ixau_ngp_free_xml(property prop);
// During a read given prepared files: the bytes read beforehand of the
// file at `path`; else null (ixau-ngp-prepare.cpp).
const std::vector<uint8_t> *ixau_ngp_find_prepared_file(const char *path);
void ixauloc_ngp_md5_name(const char *name, char *out, int32_t size);

#endif
