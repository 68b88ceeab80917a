// The numeric readers: find the node, read its values in their stored type
// into a temporary buffer sized to the destination's count, then convert
// them one by one. A node of any other type goes to the platform's typed
// read under the reader's own type code, which refuses it (or, for a
// `time` node read as time, reads it). Reads after the search go through
// the found node itself ("/"), so the path is walked once.
#include <cstring>
#include <memory>

#include "gamedata-readers.h"
#include "kzm-log.h"
#include "readers/convert.h"
#include "readers/reader-log.h"

namespace gamedata_readers {

property_node find_node(property doc, property_node node, const char *path) {
  property_node found = property_search(doc, node, path);
  if (!found) log_warning(kModule, kNotFound, shown_path(path));
  return found;
}

}  // namespace gamedata_readers

namespace {

using namespace gamedata_readers;

const char kSelf[] = "/";
// Reads of up to this many bytes in the stored type need no allocation.
const uint32_t kSmallRead = 64;

template <typename T, typename S>
int32_t read_converted(property_node found, uint32_t code, T *dest, uint32_t width) {
  const uint32_t count = width / sizeof(T);
  S small[kSmallRead / sizeof(S)] = {};
  std::unique_ptr<S[]> large;
  S *stored = small;
  if (count == 0) {
    stored = nullptr;  // the platform refuses the empty buffer
  } else if (count > sizeof small / sizeof small[0]) {
    large.reset(new S[count]());
    stored = large.get();
  }
  int32_t rc = property_node_refer(nullptr, found, kSelf, code, stored, count * sizeof(S));
  if (rc < 0) return rc;
  uint32_t n = (uint32_t)rc / sizeof(S);
  if (n > count) n = count;
  for (uint32_t i = 0; i < n; ++i) dest[i] = convert_value<T>(stored[i]);
  return (int32_t)(n * sizeof(T));
}

}  // namespace

template <typename T, uint32_t OwnType>
int32_t ReadProperty(property doc, property_node node, const char *path, T *dest,
                     uint32_t width) {
  property_node found = find_node(doc, node, path);
  if (!found) return kErrorNotFound;
  const uint32_t code = (uint32_t)property_node_type(found) & PROP_TYPE_MASK;
  int32_t rc = 0;
  bool numeric = with_source_type(code, [&](auto source) {
    rc = read_converted<T, decltype(source)>(found, code, dest, width);
  });
  if (numeric) return rc;
  log_warning(kModule, kNotCompatible, shown_path(path));
  return property_node_refer(nullptr, found, kSelf, OwnType, dest, sizeof(T));
}

template int32_t ReadProperty<int8_t, PROP_TYPE_S8>(property, property_node, const char *,
                                                    int8_t *, uint32_t);
template int32_t ReadProperty<uint8_t, PROP_TYPE_U8>(property, property_node, const char *,
                                                     uint8_t *, uint32_t);
template int32_t ReadProperty<int16_t, PROP_TYPE_S16>(property, property_node, const char *,
                                                      int16_t *, uint32_t);
template int32_t ReadProperty<uint16_t, PROP_TYPE_U16>(property, property_node, const char *,
                                                       uint16_t *, uint32_t);
template int32_t ReadProperty<int32_t, PROP_TYPE_S32>(property, property_node, const char *,
                                                      int32_t *, uint32_t);
template int32_t ReadProperty<uint32_t, PROP_TYPE_U32>(property, property_node, const char *,
                                                       uint32_t *, uint32_t);
template int32_t ReadProperty<int64_t, PROP_TYPE_S64>(property, property_node, const char *,
                                                      int64_t *, uint32_t);
template int32_t ReadProperty<uint64_t, PROP_TYPE_U64>(property, property_node, const char *,
                                                       uint64_t *, uint32_t);
template int32_t ReadProperty<float, PROP_TYPE_FLOAT>(property, property_node, const char *,
                                                      float *, uint32_t);
template int32_t ReadProperty<bool, PROP_TYPE_BOOL>(property, property_node, const char *,
                                                    bool *, uint32_t);
template int32_t ReadProperty<uint32_t, PROP_TYPE_TIME>(property, property_node, const char *,
                                                        uint32_t *, uint32_t);
