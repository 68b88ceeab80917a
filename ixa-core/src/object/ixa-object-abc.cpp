// Property access of the newer script dialect on objects: class hooks
// first, then the member table with the request's access flags.
#include <string.h>

#include "ixa-log.h"
#include "ixa-object.h"
#include "ixa-str32.h"

// Answers property reads and writes by trying a per-type hook first and falling back to the
// object's member table. Hooks are installed per object type into two static arrays, and any
// status other than 0 from a hook lets the table have its turn. Reads share the member's value
// into the request's result, while writes go through ixa_object_store_member and mark the member
// as stored from here.
static const char kModule[] = "ixa-objclass";

static ixa_class_hook get_hooks[IXA_HOOK_TYPES];
static ixa_class_hook set_hooks[IXA_HOOK_TYPES];

void ixa_object_set_class_hooks(int32_t type, ixa_class_hook get, ixa_class_hook set) {
  // Types 31 to 125 map to entries 0 to 94; others are ignored. A null hook clears the entry.
  if (type < 31 || type > 125) return;
  get_hooks[type - 31] = get;
  set_hooks[type - 31] = set;
}

static int32_t run_hook(const ixa_class_hook *hooks, ixa_object *o, ixa_property_request *r) {
  // There is no range check here, so callers must test that the type is 31 to 125 first.
  ixa_class_hook hook = hooks[o->type - 31];
  return hook ? hook(o, r) : -4;
}

int32_t ixa_object_read_member(ixa_object *o, ixa_property_request *r) {
  if (o->object_flags & IXA_OBJ_READ_DENIED) return -4;
  ixa_member *m = ixa_object_find_member(o, &r->name);
  if (!m || (r->flags & IXA_REQUEST_DENY_ALL)) return -4;
  if ((r->flags & IXA_REQUEST_SKIP_HIDDEN) && (m->member_flags & IXA_MEMBER_HIDDEN)) return -4;
  if ((r->flags & IXA_REQUEST_SKIP_ABC_STORED) && (m->member_flags & IXA_MEMBER_ABC_STORED)) return -4;
  bool accessor = m->value.tag == IXA_TAG_OBJECT && m->value.sub == 11;
  // The result slot is left untouched on this and the other -4 paths.
  if (accessor) return -4;  // getters run through the bytecode engine
  ixa_variant_copy(r->result, &m->value, IXA_COPY_SHARE);
  return 0;
}

static const char *name_of(const ixa_name_key *name) {
  return name->id >= IXA_NAME_FIRST ? ixa_builtin_name_get(name->id) : name->text ? name->text : "";
}

int32_t ixa_object_abc_getproperty(ixa_object *o, ixa_property_request *r) {
  if (o->type == 0) {
    ixa_log_error(kModule, "ABC getproperty[%#x:%s] from [%p:%s] work error.", r->name.id,
                  name_of(&r->name), (void *)o, "Object");
    return -4;
  }
  // Only names with a built-in id reach a get hook; set hooks below are run for any name.
  if (o->type >= 31 && o->type <= 125 && r->name.id >= IXA_NAME_FIRST &&
      run_hook(get_hooks, o, r) == 0)
    return 0;
  return ixa_object_read_member(o, r) == 0 ? 0 : -4;
}

static bool names_triangle(const ixa_object *o) {
  // proto holds a pointer only under this flag; otherwise it may be a class index.
  if (!(o->object_flags & IXA_OBJ_PROTO_OBJECT) || !o->proto) return false;
  const auto *proto = (const ixa_object *)(uintptr_t)o->proto;
  ixa_name_key name = {"name", 0, 0};
  // Members are stored under canonical names, so a string that has a built-in id would not be
  // found by its text.
  ixa_name_key key = ixa_name_key_canonical(&name);
  ixa_member *m = ixa_object_find_member(const_cast<ixa_object *>(proto), &key);
  const char *text = m ? ixa_variant_get_text(&m->value) : nullptr;
  return text && strcmp(text, "Triangle3D") == 0;
}

int32_t ixa_object_abc_setproperty(ixa_object *o, ixa_property_request *r) {
  if (o->type == 0) {
    ixa_log_error(kModule, "ABC setproperty[%#x:%s] to [%p:%s] work error.", r->name.id,
                  name_of(&r->name), (void *)o, "Object");
    return -4;
  }
  int32_t status = -4;
  if (o->type >= 31 && o->type <= 125) {
    status = run_hook(set_hooks, o, r);
    if (status == 0) return 0;
  }
  // Only id 1953 on an object whose prototype is named Triangle3D is stored as borrowed; other
  // values are transferred.
  int32_t mode = r->name.id == 1953 && names_triangle(o) ? IXA_COPY_BORROW : IXA_COPY_TRANSFER;
  // An object that is not dynamic can have existing members changed but gets no new ones.
  uint32_t flags = r->flags | (o->object_flags & IXA_OBJ_DYNAMIC ? 0 : IXA_REQUEST_NO_NEW);
  ixa_member *m = ixa_object_store_member(o, &r->name, r->value, mode, true, 0, flags);
  // Nothing was stored, so the hook's own status is passed on, or -4 if no hook ran.
  if (!m) return status;
  m->member_flags |= IXA_MEMBER_ABC_STORED;
  return 0;
}
