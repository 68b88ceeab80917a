// The scope mask: which scope entries name lookups skip, kept current as
// entries are pushed and popped.
#include "ixa-abc-vm.h"
#include "ixa-log.h"

static const char kModule[] = "ixa-abc-method";

static bool is_object_entry(const ixa_variant *v) {
  return v->tag == IXA_TAG_POINTER || v->tag == IXA_TAG_OBJECT;
}

static bool never_searched(const ixa_variant *v) {
  return v->tag == IXA_TAG_UNDEFINED || v->tag == IXA_TAG_ACTIVATION;
}

static bool same_entry(const ixa_variant *a, const ixa_variant *b) {
  if (is_object_entry(a)) return is_object_entry(b) && a->sub == b->sub && a->v.p == b->v.p;
  return a->tag == b->tag && a->v.p == b->v.p;
}

// Only the newest copy of an object (or catch payload) is searched.
uint32_t ixa_abc_method_check_valid_scope_last(ixa_value_stack *scopes, uint32_t mask) {
  int32_t t = scopes->count - 1;
  if (t < 0) return mask;
  const ixa_variant *top = &scopes->items[t];
  if (never_searched(top)) return t < 32 ? mask | 1u << t : mask;
  if (!is_object_entry(top) && top->tag != IXA_TAG_CATCH) {
    ixa_log_error(kModule, "%s unknown variant object type(%d:%s)", "ixa_abc_method_check_valid_scope_last",
                  top->tag, ixa_variant_get_debug_string(top));
    return mask;
  }
  for (int32_t i = 0; i < t && i < 32; i++)
    if (!(mask & 1u << i) && same_entry(&scopes->items[i], top)) mask |= 1u << i;
  return mask;
}

// A masked copy stays masked only while a newer copy of the same object
// is there to be searched instead.
static bool newer_copy(const ixa_value_stack *scopes, int32_t i) {
  for (int32_t j = i + 1; j < scopes->count; j++)
    if (same_entry(&scopes->items[i], &scopes->items[j])) return true;
  return false;
}

uint32_t ixa_abc_method_check_valid_scope_recheck(ixa_value_stack *scopes, uint32_t mask) {
  for (int32_t i = 0; i < scopes->count && i < 32; i++) {
    if (!(mask & 1u << i)) continue;
    const ixa_variant *entry = &scopes->items[i];
    if (never_searched(entry)) continue;
    if (newer_copy(scopes, i)) continue;
    if (!is_object_entry(entry) && entry->tag != IXA_TAG_CATCH)
      ixa_log_warning(kModule, "%s unknown scope[%s]", "ixa_abc_method_check_valid_scope_recheck",
                      ixa_variant_get_debug_string(entry));
    mask &= ~(1u << i);
  }
  return mask;
}
