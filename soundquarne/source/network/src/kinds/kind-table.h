// The kinds as the machine sees them: each kind's request object, call
// record, request name, document builder and answer reader.
#ifndef NETWORK_KINDS_KIND_TABLE_H
#define NETWORK_KINDS_KIND_TABLE_H

#include <cstdint>

#include "kinds/request-objects.h"
#include "machine/call-record.h"
#include "kzm-property.h"

namespace OvmServ {

using KindBuilder = bool (*)(property_node body);
using KindReader = void (*)(property_node data);

struct KindEntry {
  const char *name;
  KindBuilder build;
  KindReader read;
};

// The entries by kind, 0..27.
const KindEntry &KindEntryOf(int32_t kind);
// Made at the first Init and kept until the process ends.
void CreateRequestObjects();
COvmServBase *RequestObject(int32_t kind);
OvmServCallRecord *CallRecord(int32_t kind);
// The request object of a kind as its class; null before the first Init.
template <typename Object>
Object *ObjectOf(int32_t kind) {
  return static_cast<Object *>(RequestObject(kind));
}
// The request data object of a kind, for its builder and reader.
template <typename Object>
typename Object::Data *DataOf(int32_t kind) {
  Object *object = ObjectOf<Object>(kind);
  return object ? object->data() : nullptr;
}

}  // namespace OvmServ

#endif
