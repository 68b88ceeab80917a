// Script object records: creation of plain objects, release, sharing and
// the class names of the built-in object types.
#include "ixa-object.h"

#include <string.h>

#include "ixa-allocator.h"
#include "ixa-array.h"
#include "ixa-bytearray.h"
#include "ixa-loader.h"
#include "ixa-local-connection.h"
#include "ixa-log.h"
#include "ixa-play-work.h"
#include "ixa-stage.h"
#include "ixa-sound.h"
#include "ixa-system.h"
#include "ixa-xml.h"

#include "ixa-object-types.inc"

// Creates, shares, copies and deletes the script object records that the rest of the object code
// works on. A record's type decides which pool or subsystem owns it, so deletion is a chain of
// type tests that ends at the object pool. share_count holds the holders beyond the first, so 0
// means one holder is left. Sharing raises that count, and each delete lowers it until the last
// one tears the object down.
static_assert(sizeof(ixa_object) == 32, "the object header is 32 bytes");

enum { kExecutionState = 45 };

const char *ixa_object_type_class_name(int32_t type) {
  // The table starts at type 31, so types 31 to 166 map to entries 0 to 135.
  return type >= 31 && type <= 166 ? kTypeClassNames[type - 31] : nullptr;
}

// Types whose records live in the "object" pool.
static bool from_object_pool(int32_t t) {
  switch (t) {
    case 0: case 31: case 33: case 37: case 46: case 47: case 48: case 49: case 50: case 87:
    case 88: case 98: case 357:
      return true;
    default:
      return (t >= 39 && t <= 44) || (t >= 52 && t <= 56) || (t >= 58 && t <= 69) ||
             (t >= 72 && t <= 79) || (t >= 81 && t <= 85) || (t >= 91 && t <= 94) ||
             (t >= 108 && t <= 125);
  }
}

ixa_object *ixa_object_new(int16_t type) {
  // Types kept elsewhere are refused, because ixa_object_delete returns a record to this pool by
  // the same test.
  if (!from_object_pool(type)) return nullptr;
  auto *o = (ixa_object *)ixa_allocator_alloc(&ixa_allocators[IXA_POOL_OBJECT]);
  if (!o) return nullptr;
  // share_count, member_count, members and proto are not set here, so this counts on the pool
  // handing out cleared records.
  o->stamp = (uint32_t)ixa_get_current_layer();
  o->type = type;
  // Type 31 becomes class index 167, IXA_CLASS_OBJECT; types 0 and 357 get 0, which has no class
  // chain.
  o->class_index = type >= 31 && type <= 166 ? (int16_t)(type + IXA_CLASS_OFFSET) : 0;
  o->object_flags = IXA_OBJ_DYNAMIC;
  return o;
}

// Types no owner releases the payload of.
static bool without_owner(int32_t t) {
  switch (t) {
    case 38: case 51: case 71: case 80: case 86: case 90: case 95: case 97: case 129: case 130:
    case 135:
      return true;
    default:
      return (t >= 1 && t <= 30) || (t >= 99 && t <= 107) || (t >= 138 && t != 357);
  }
}

bool ixa_object_delete(ixa_object *o) {
  if (!o) return false;
  // With a share_count of 2, two calls only count down and the third destroys the object.
  if (o->share_count > 0) {
    o->share_count--;
    return false;
  }
  int16_t type = o->type;
  if (type == kExecutionState) return ixa_function_object_delete(o);
  // Must come before any teardown, since a holder in the cycle may still be walking this object.
  // False tells the caller that it is still alive.
  if (ixa_object_queue_release(o)) return false;
  // This only logs; deletion goes on below.
  if (without_owner(type))
    ixa_log_error("object_work_free", "unknown object owner type(%s) to free",
                  ixa_variant_type_name(IXA_TAG_OBJECT, type));
  // The abstract display classes still own a subtree: it is released with
  // them rather than left behind.
  if (ixa_type_is_display(type)) return ixa_play_work_delete((ixa_play_work *)o);
  if (ixa_stage_object_delete(o)) return true;
  if (type == IXA_TYPE_BYTEARRAY) {
    ixa_bytearray_delete((ixa_bytearray *)o);
    return true;
  }
  if (type == IXA_TYPE_XML || type == IXA_TYPE_XML_NODE) {
    ixa_xml_object_delete(o);
    return true;
  }
  // The connection, loader and sound code gets the object while its members are still there,
  // before the table is released.
  if (type == IXA_TYPE_LOCAL_CONNECTION) ixa_local_connection_close_object(o);
  if (type == IXA_TYPE_LOADER_INFO || type == IXA_TYPE_URL_LOADER) ixa_loader_list_remove_object(o);
  if (type == IXA_TYPE_SOUND || type == IXA_TYPE_SOUND_CHANNEL) ixa_sound_object_forget(o);
  // Releasing members can delete further objects through their values, so this may recurse.
  ixa_member_table_release(o);
  if (ixa_array_free_record(o)) return true;
  // A record that did not come from the object pool must not be put back into it.
  if (!from_object_pool(type)) {
    ixa_log_error("ixa_object_delete", "unknown object owner type(%s) to delete",
                  ixa_variant_type_name(IXA_TAG_OBJECT, type));
    return true;
  }
  ixa_allocator_free(&ixa_allocators[IXA_POOL_OBJECT], o);
  return true;
}

// dst must be a different record without a table of its own, because its old header is overwritten
// without being released. A prototype pointer is copied as it stands, without a share.
void ixa_object_work_copy(ixa_object *dst, const ixa_object *src) {
  *dst = *src;
  dst->share_count = 0;
  ixa_member_table_copy(dst, src->members, src->member_count);
}

// Adds `by` to the 16-bit counter at field `index` of a record.
static int32_t count_up(void *record, int index, int16_t by) {
  int16_t counter;
  // The index counts 16-bit fields, so index 4 means bytes 8 and 9. memcpy avoids assuming a type
  // for the record.
  memcpy(&counter, (char *)record + 2 * index, 2);
  counter = (int16_t)(counter + by);
  memcpy((char *)record + 2 * index, &counter, 2);
  return 0;
}

int32_t ixa_object_object_share(void *object, int32_t t) {
  if ((t >= 31 && t <= 56) || (t >= 58 && t <= 137) || t == 158) {
    ((ixa_object *)object)->share_count++;
    return 0;
  }
  // These records do not start with an object header, so each type has its counter at its own
  // field. Type 144 counts in steps of 2.
  switch (t) {
    case 140: return count_up(object, 4, 1);
    case 141: return count_up(object, 8, 1);
    case 146: return count_up(object, 2, 1);
    case 144: return count_up(object, 0, 2);
    case 10:  // a listener list: its hold count
    case 142: case 143: case 145: case 147: case 148: case 149: case 151: case 152: case 153:
    case 154: case 155: case 159: case 161: case 162: case 163: case 164: case 165: case 166:
      return count_up(object, 0, 1);
    case 7: case 11: case 57: case 168:
      // No share was taken, so the caller must not release one later. These types fail without a
      // log line, unlike unknown ones.
      return IXA_E_ID;
    default:
      ixa_log_error("ixa-variant", "%s unknown variant object type(%d:%s)",
                    "ixa_object_object_share", (int)t, ixa_variant_type_name(IXA_TAG_OBJECT, t));
      return IXA_E_ID;
  }
}

void ixa_object_set_proto(ixa_object *o, ixa_object *proto) {
  // The prototype is held as a plain address without a share.
  if ((o->object_flags & IXA_OBJ_PROTO_OBJECT) && o->proto == (uint64_t)(uintptr_t)proto) return;
  o->proto = (uint64_t)(uintptr_t)proto;
  // proto is either a class index or an address, so the two flags must exclude each other. With
  // the class flag left on, from_proto_class would read the low 16 bits of the address as a class
  // index.
  o->object_flags = (uint16_t)((o->object_flags | IXA_OBJ_PROTO_OBJECT) & ~IXA_OBJ_PROTO_CLASS);
}
