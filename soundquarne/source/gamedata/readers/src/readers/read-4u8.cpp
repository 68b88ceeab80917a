// The four-byte vector reader: a `4u8` node is read as it is; a numeric
// array must hold exactly four values, converted as unsigned bytes. A count
// other than four reports the not-found text (logs are matched on it), and
// the bytes converted before stay in the destination.
#include "gamedata-readers.h"
#include "kzm-log.h"
#include "readers/convert.h"
#include "readers/reader-log.h"

namespace {

const uint32_t kType4U8 = 37;  // four unsigned bytes: vector base 36 + u8

}  // namespace

int32_t ReadProperty4U8(property doc, property_node node, const char *path, uint8_t dest[4]) {
  using namespace gamedata_readers;
  property_node found = find_node(doc, node, path);
  if (!found) return kErrorNotFound;
  const uint32_t code = (uint32_t)property_node_type(found) & PROP_TYPE_MASK;
  if (code == kType4U8) return property_node_refer(nullptr, found, "/", kType4U8, dest, 4);
  if (property_node_is_array(found) && with_source_type(code, [](auto) {})) {
    int32_t rc = ReadPropertyU8(nullptr, found, "/", dest, 4);
    if (rc < 0 || rc == 4) return rc;
    log_warning(kModule, kNotFound, shown_path(path));
    return kErrorTypeDiff;
  }
  log_warning(kModule, kNotCompatible4U8, shown_path(path));
  return property_node_refer(nullptr, found, "/", kType4U8, dest, 4);
}
