// Application domains and loader contexts: the tree of definition scopes
// every layer roots at its own data, the chains of domains sharing one
// set of definitions, and the two script classes over them.
#include <string.h>

#include "ixa-abc-script.h"
#include "ixa-global.h"
#include "ixa-heap.h"
#include "ixa-loader.h"
#include "ixa-log.h"
#include "ixa-movie-work.h"

static const char kDomainClass[] = "ApplicationDomain";
static const char kContextClass[] = "LoaderContext";
// The answer of a release while other holders remain. A release answers 0 once the record is torn
// down and its memory may be freed.
enum { kStillHeld = -6, kNameSize = 256 };

// Zeroed memory matters here: share_count counts the holders beyond the first, so a fresh domain
// at 0 has exactly one holder and its next release tears it down.
static ixa_domain *alloc_domain(void) {
  auto *d = (ixa_domain *)ixa_alloc(sizeof(ixa_domain));
  if (d) memset(d, 0, sizeof *d);
  return d;
}

// Links the new domain in front of its siblings, so a search meets the newest child first. With a
// parent there are two holders, the parent's child list and the caller, hence a count of 1.
// Without a parent the count stays 0 and the caller alone holds it. Null when memory runs out.
ixa_domain *ixa_domain_new(ixa_domain *parent) {
  ixa_domain *d = alloc_domain();
  if (!d || !parent) return d;
  d->parent = parent;
  d->next_child = parent->first_child;
  parent->first_child = d;
  d->share_count++;
  return d;
}

// Joins the chain of `of`. The chain always hangs off its head, so passing a member that is not
// the head still links the new domain directly behind the head. It copies the head's parent but is
// not entered in that parent's child list. The count of 1 stands for the chain and the caller;
// `data` stays null.
ixa_domain *ixa_domain_new_sharing(ixa_domain *of) {
  ixa_domain *d = alloc_domain();
  if (!d) return d;
  ixa_domain *head = of->shared_head ? of->shared_head : of;
  d->shared_head = head;
  d->parent = head->parent;
  d->next_shared = head->next_shared;
  head->next_shared = d;
  d->share_count++;
  return d;
}

// Gives up one share and frees the memory when that was the last one. After the call `d` may be
// gone, so callers must not read it again.
static void free_if_released(ixa_domain *d) {
  if (ixa_domain_release(d) == 0) ixa_free(d);
}

static void unlink_child(ixa_domain *d) {
  // Walks the addresses of the links rather than the nodes, so removing the first child needs no
  // special case. `d->parent` must not be null.
  for (ixa_domain **link = &d->parent->first_child; *link; link = &(*link)->next_child)
    if (*link == d) {
      *link = d->next_child;
      return;
    }
}

static void unlink_shared(ixa_domain *d) {
  for (ixa_domain **link = &d->shared_head->next_shared; *link; link = &(*link)->next_shared)
    if (*link == d) {
      *link = d->next_shared;
      return;
    }
}

// Children and the rest of a chain lose their link to the released
// domain before they are released, so those held elsewhere never refer
// back to freed memory.
int32_t ixa_domain_release(void *record) {
  // Takes one share off, or tears the record down when the count is already 0: a count of 2 means
  // three releases, the first two answering kStillHeld. The record is wiped but not freed here;
  // whoever gets 0 frees it.
  auto *d = (ixa_domain *)record;
  if (d->share_count > 0) {
    d->share_count--;
    return kStillHeld;
  }
  // A domain with a shared head has a parent pointer but sits in the head's chain, not in the
  // parent's child list, so it is unlinked from the chain instead.
  if (d->parent && !d->shared_head) unlink_child(d);
  if (d->shared_head) unlink_shared(d);
  for (ixa_domain *c = d->first_child, *next; c; c = next) {
    // The link is read first because the release below may free `c`.
    next = c->next_child;
    c->parent = nullptr;
    c->next_child = nullptr;
    free_if_released(c);
  }
  // The chain belongs to its head. When a mere member goes, the loop starts at null and the
  // members behind it stay linked to the head.
  for (ixa_domain *s = d->shared_head ? nullptr : d->next_shared, *next; s; s = next) {
    next = s->next_shared;
    s->shared_head = nullptr;
    s->next_shared = nullptr;
    s->parent = nullptr;
    free_if_released(s);
  }
  memset(d, 0, sizeof *d);
  return 0;
}

// Counts holders as ixa_domain_release does. The last release also gives up the share the context
// took on its domain.
int32_t ixa_loader_context_release(void *record) {
  auto *c = (ixa_loader_context *)record;
  if (c->share_count > 0) {
    c->share_count--;
    return kStillHeld;
  }
  if (c->domain) free_if_released(c->domain);
  memset(c, 0, sizeof *c);
  return 0;
}

ixa_domain *ixa_layer_root_domain(void) {
  ixa_movie_work *m = ixa_layer_current();
  if (!m) return nullptr;
  // Made on first use with a count of 0, so the layer is its one holder. If the allocation fails
  // the field stays null and the next call tries again.
  if (!m->root_domain && (m->root_domain = alloc_domain())) m->root_domain->data = m->data;
  return m->root_domain;
}

// Scripts may still hold the root, in which case it outlives the layer's pointer, which is cleared
// either way.
void ixa_domain_release_layer(ixa_domain **root) {
  if (*root) free_if_released(*root);
  *root = nullptr;
}

// Parent before children; the domains sharing a head's definitions come
// with the head.
static ixa_domain *search(ixa_domain *d, const ixa_data *data) {
  for (; d; d = d->next_child) {
    for (ixa_domain *s = d; s; s = s->next_shared)
      if (s->data == data) return s;
    if (ixa_domain *found = search(d->first_child, data)) return found;
  }
  return nullptr;
}

// Looks in the current layer's tree, creating the root if needed. A null `data` would match the
// first domain that has none, so ixa_domain_of_caller tests for null before asking.
ixa_domain *ixa_domain_of_data(const ixa_data *data) {
  ixa_domain *root = ixa_layer_root_domain();
  return root ? search(root, data) : nullptr;
}

// Only the tree holds the new domain.
ixa_domain *ixa_domain_for_attached_data(const ixa_data *owner, ixa_data *data) {
  // Data that already has a domain keeps it, so attaching the same data twice adds no second one.
  if (ixa_domain *d = ixa_domain_of_data(data)) return d;
  ixa_domain *parent = owner ? ixa_domain_of_data(owner) : nullptr;
  if (!parent) parent = ixa_layer_root_domain();
  if (!parent) return nullptr;
  ixa_domain *d = ixa_domain_new(parent);
  if (!d) return nullptr;
  // Drops the caller's share: ixa_domain_new left 1 for tree and caller, and 0 leaves the tree
  // alone. The returned pointer is therefore borrowed, and keeping it takes a share of one's own.
  d->share_count--;
  d->data = data;
  return d;
}

// Searches from `d` outwards, so a definition in the domain's own chain wins over one of an
// ancestor. At each level the whole chain is tried from its head, whichever member was asked.
// Answers 0 with `result` filled, or -4 when no level knows the name.
int32_t ixa_domain_find_definition(ixa_domain *d, const char *name, ixa_variant *result) {
  for (; d; d = d->parent) {
    for (ixa_domain *s = d->shared_head ? d->shared_head : d; s; s = s->next_shared)
      if (s->data && ixa_abc_get_definition_by_name(name, result, s->data) == 0) return 0;
  }
  return -4;
}

ixa_abc_class *ixa_domain_find_class(ixa_domain *d, const char *name) {
  // Starts empty so that it can be freed below even when `d` is null and no lookup ran.
  ixa_variant found = {};
  bool known = d && ixa_domain_find_definition(d, name, &found) == 0;
  ixa_abc_class *c = known ? ixa_abc_class_of_value(&found) : nullptr;
  variant_object_free(&found);  // the layer's script registry keeps the class
  return c;
}

// Adds a share for the variant, so the caller keeps its own. A null domain becomes a script null,
// as for the parentDomain of a root.
void ixa_domain_set_value(ixa_variant *v, ixa_domain *d) {
  if (!d) return ixa_variant_set_null(v);
  d->share_count++;
  ixa_variant_set_pointer(v, d, IXA_TYPE_APPLICATION_DOMAIN);
  v->tag = IXA_TAG_OBJECT;
}

// Passes the caller's own share to the variant instead of adding one: a fresh child domain goes
// from 1 to 2 and back to 1, now held by the tree and the value.
void ixa_domain_hand_over(ixa_variant *v, ixa_domain *d) {
  ixa_domain_set_value(v, d);
  if (d) d->share_count--;
}

void *ixa_loader_record_of(const ixa_variant *v, int32_t type) {
  bool object = v && (v->tag == IXA_TAG_OBJECT || v->tag == IXA_TAG_POINTER);
  return object && v->sub == type ? v->v.p : nullptr;
}

ixa_domain *ixa_domain_of_value(const ixa_variant *v) {
  return (ixa_domain *)ixa_loader_record_of(v, IXA_TYPE_APPLICATION_DOMAIN);
}

ixa_loader_context *ixa_loader_context_of_value(const ixa_variant *v) {
  return (ixa_loader_context *)ixa_loader_record_of(v, IXA_TYPE_LOADER_CONTEXT);
}

// Undefined and null count as not given, which lets callers report a wrong type without
// complaining about an omitted argument.
bool ixa_loader_value_given(const ixa_variant *v) {
  bool null = v && (v->tag == IXA_TAG_POINTER || v->tag == IXA_TAG_OBJECT) && !v->v.p;
  return v && v->tag != IXA_TAG_UNDEFINED && !null;
}

int32_t ixa_application_domain_construct(ixa_native_call *call) {
  if (call->argc > 1) ixa_report_new_argc(kDomainClass, call->argc);
  const ixa_variant *arg = call->argc >= 1 ? ixa_native_call_arg(call, 0) : nullptr;
  ixa_domain *parent = ixa_domain_of_value(arg);
  if (!parent && ixa_loader_value_given(arg))
    ixa_report_data_class(IXA_ACCESS_CONSTRUCT, kDomainClass, "parentDomain", kDomainClass, arg);
  // A missing or wrongly typed parent gives a domain outside the layer's tree, which
  // ixa_domain_of_data does not reach.
  ixa_domain *d = ixa_domain_new(parent);
  if (!d) return -18;
  ixa_domain_hand_over(call->result, d);
  return 0;
}

// The domain of the data the calling script runs from, or the layer's root when the call has no
// data or the data has no domain.
ixa_domain *ixa_domain_of_caller(const ixa_native_call *call) {
  const ixa_data *data = call->state ? call->state->data : nullptr;
  ixa_domain *d = data ? ixa_domain_of_data(data) : nullptr;
  return d ? d : ixa_layer_root_domain();
}

int32_t ixa_application_domain_static(ixa_native_call *call) {
  if (!ixa_native_call_named(call, "currentDomain")) return -4;
  ixa_domain_set_value(call->result, ixa_domain_of_caller(call));
  return 0;
}

int32_t ixa_application_domain_get(ixa_domain *d, ixa_native_call *call) {
  if (!ixa_native_call_named(call, "parentDomain")) return -4;
  ixa_domain_set_value(call->result, d->parent);
  return 0;
}

// Serves both lookups: with `report` the definition itself is the result and an unknown name is
// reported, without it the result is just whether the name is known. A wrong argument count is
// reported but does not stop the lookup.
static int32_t definition(ixa_domain *d, ixa_native_call *call, bool report) {
  if (call->argc != 1) ixa_report_method_argc_of(kDomainClass, call);
  const ixa_variant *arg = ixa_native_call_arg(call, 0);
  char name[kNameSize] = "undefined";
  if (arg) ixa_variant_get_string_core(arg, name, sizeof name, 0);
  ixa_variant found = {};
  bool known = ixa_domain_find_definition(d, name, &found) == 0;
  if (!report) {
    variant_object_free(&found);
    ixa_variant_set_boolean(call->result, known);
    return 0;
  }
  if (!known) return ixa_abc_report_not_defined(call, name);
  // Moved rather than copied, so `found` needs no release on this path.
  ixa_variant_move(call->result, &found);
  return 0;
}

int32_t ixa_application_domain_method(ixa_domain *d, ixa_native_call *call) {
  if (ixa_native_call_named(call, "getDefinition")) return definition(d, call, true);
  if (ixa_native_call_named(call, "hasDefinition")) return definition(d, call, false);
  return -4;
}

// Answers null both for an absent value and for one of the wrong type, but reports the latter
// alone.
static ixa_domain *domain_argument(const ixa_variant *v, int32_t access, const char *member) {
  ixa_domain *d = ixa_domain_of_value(v);
  if (!d && ixa_loader_value_given(v)) ixa_report_data_class(access, kContextClass, member, kDomainClass, v);
  return d;
}

int32_t ixa_loader_context_construct(ixa_native_call *call) {
  if (call->argc > 3) ixa_report_new_argc(kContextClass, call->argc);
  const ixa_variant *policy = call->argc >= 1 ? ixa_native_call_arg(call, 0) : nullptr;
  const ixa_variant *domain = call->argc >= 2 ? ixa_native_call_arg(call, 1) : nullptr;
  const ixa_variant *security = call->argc >= 3 ? ixa_native_call_arg(call, 2) : nullptr;
  // Unsupported arguments are reported and otherwise ignored; the context is still made.
  if (policy && ixa_variant_get_boolean(policy))
    ixa_report_value_unsupported(IXA_ACCESS_CONSTRUCT, kContextClass, "checkPolicyFile", policy);
  if (ixa_loader_value_given(security)) ixa_report_value_unsupported(IXA_ACCESS_CONSTRUCT, kContextClass, "securityDomain", security);
  auto *c = (ixa_loader_context *)ixa_alloc(sizeof(ixa_loader_context));
  if (!c) return -18;
  memset(c, 0, sizeof *c);
  c->domain = domain_argument(domain, IXA_ACCESS_CONSTRUCT, "applicationDomain");
  // The context holds a share of its own, given back in ixa_loader_context_release or when another
  // domain is set.
  if (c->domain) c->domain->share_count++;
  ixa_variant_set_pointer(call->result, c, IXA_TYPE_LOADER_CONTEXT);
  call->result->tag = IXA_TAG_OBJECT;
  return 0;
}

int32_t ixa_loader_context_get(ixa_loader_context *c, ixa_native_call *call) {
  if (!ixa_native_call_named(call, "applicationDomain")) return -4;
  ixa_domain_set_value(call->result, c->domain);
  return 0;
}

// The value to store is the call's result.
int32_t ixa_loader_context_set(ixa_loader_context *c, ixa_native_call *call) {
  if (!ixa_native_call_named(call, "applicationDomain")) return -4;
  ixa_domain *d = domain_argument(call->result, IXA_ACCESS_SET, "applicationDomain");
  // The new share comes before the old one is dropped. Setting the domain the context already
  // holds, with a count of 0, goes to 1 and back to 0; in the other order it would be freed and
  // then stored.
  if (d) d->share_count++;
  if (c->domain) free_if_released(c->domain);
  // A null or wrongly typed value ends up here as null, so it clears the context's domain.
  c->domain = d;
  return 0;
}
