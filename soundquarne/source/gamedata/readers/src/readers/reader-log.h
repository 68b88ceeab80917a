// The readers' warnings (module "PROP"). The three texts differ in their
// punctuation; log scanners rely on each as written.
#ifndef GAMEDATA_READERS_READER_LOG_H
#define GAMEDATA_READERS_READER_LOG_H

#include "kzm-error.h"

namespace gamedata_readers {

inline const char kModule[] = "PROP";
inline const char kNotFound[] = "PROPERTY NODE not found. path=%s";
inline const char kNotCompatible[] = "PROPERTY NODE type is not compatible path=%s";
inline const char kNotCompatible4U8[] = "PROPERTY NODE type is not compatible. path=%s";

inline const int32_t kErrorNotFound = KZM_ERROR(KZM_EMOD_PROPERTY, KZM_PROP_PATH_NOTFOUND);
inline const int32_t kErrorTypeDiff = KZM_ERROR(KZM_EMOD_PROPERTY, KZM_PROP_TYPE_DIFF);

inline const char *shown_path(const char *path) { return path ? path : "(null)"; }

// The node at path below node (or the root), or null after the not-found
// warning.
property_node find_node(property doc, property_node node, const char *path);

}  // namespace gamedata_readers

#endif
