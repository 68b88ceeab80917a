// The package read: one package directory into the registry, with its
// version and depend checks. A read that serves a depend names the root
// package of the whole read and the package whose depend list named it.
#ifndef IXAU_NGP_INTERNAL_H
#define IXAU_NGP_INTERNAL_H

#include <stdint.h>

#include <functional>

#include "ixa-utils.h"
#include "ngp/ixau-ngp-file.h"
#include "package/ixau-package.h"

enum {
  IXAU_NGP_NAME_MAX = 64,
  // Depend names become mount points and paths.
  IXAU_NGP_DEPEND_NAME_MAX = 49,
  // The version document's shape type of vector packages.
  IXAU_SHAPE_TYPE_VG = 1
};

// 1 when the package's binary files are in the other byte order.
int32_t ixau_ngp_swap_of(const char *dir);
int32_t ixauloc_ngp_read(int32_t root, int32_t parent, const char *name, const char *dir, int32_t flags);
// A name that can be a single path component of at most 49 bytes.
bool ixau_ngp_name_is_component(const char *name);

// Reads of packages known by name, for depends (root and parent given) and
// the by-name exports; -1 when no mount can supply the package.
int32_t ixauloc_ngp_mount_package_read(int32_t root, int32_t parent, const char *name, int32_t flags,
                                       const char *operation);
int32_t ixauloc_ngp_mounttable_package_read(int32_t root, int32_t parent, const char *name, int32_t flags,
                                            const char *operation);
bool ixau_ngp_mounttable_is_open(void);
bool ixau_ngp_mount_info_is_set(void);
// Term: -3 when a mount table was still open; the state is closed.
int32_t ixau_ngp_mount_term(void);

// Step 7 of the read: the font list, the animation-data list, then the
// texture list and the layout list.
void read_texture_list(ixau_package *package, ixau_ngp_path *path, bool swap, bool info);
void ngp_font_read(ixau_package *package, ixau_ngp_path *path, bool swap, bool info);
void ngp_ixa_read(ixau_package *package, ixau_ngp_path *path, bool swap, bool info);
// The paths of every file the animation-data list's read may open (a
// shape's under both kinds: the version document decides which), on any
// thread: it reads the list and nothing of the library's state.
void ngp_ixa_files(ixau_ngp_path *path, const std::function<void(const char *)> &visit);

// List documents: an attribute's text (empty when absent or longer than
// the buffer), its value by a name table (0 when absent), and a host
// texture made from a "texture" element (none when information-only or
// of an unsupported format).
void ixau_ngp_attribute(property prop, property_node node, const char *name, char *text, uint32_t size);
int32_t ixau_ngp_attribute_value(property prop, property_node node, const char *name, int32_t table);
void ixau_ngp_create_texture(property prop, property_node node, ixau_texture_record *texture, bool info);

// Version documents.
int32_t ngp_check_version(ixau_package *package, ixau_ngp_path *path);
int32_t ixau_check_ngp_data_version(ixau_package *package);
// "a.b.c" as a << 16 | b << 8 | c; false for a part out of range.
bool ixau_ngp_version_value(const char *text, uint32_t *value);

#endif
