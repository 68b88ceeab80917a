// Children of a container by index and by name. Removed children are not
// counted, indexed or found; unloaded ones are not found by name either.
#include <stdlib.h>
#include <string.h>

#include "ixa-movie-work.h"
#include "ixa-sprite.h"
#include "ixa-str32.h"

// Walks sibling lists to count, index and search the children of a container. A null container
// selects the root list of the current layer, so the same loops serve the Stage. The three index
// functions skip the same siblings, so an index from one holds in the others while the list is
// unchanged. The search by text tries set names first and default instance numbers last.
static bool hidden(const ixa_play_work *c) { return (c->play_flags & IXA_PLAY_DEAD) != 0; }
static bool findable(const ixa_play_work *c) { return !(c->play_flags & (IXA_PLAY_DEAD | IXA_PLAY_UNLOADED)); }
// A child with the named flag but no text matches neither this nor unnamed; the test also keeps a
// null text out of the comparisons.
static bool named(const ixa_play_work *c) { return findable(c) && (c->play_flags & IXA_PLAY_NAMED) && c->name.text; }
static bool unnamed(const ixa_play_work *c) { return findable(c) && !(c->play_flags & IXA_PLAY_NAMED); }

static ixa_play_work *first_child_of(ixa_play_work *container) {
  if (container) return container->first_child;
  ixa_movie_work *m = ixa_layer_current();
  return m ? m->roots : nullptr;
}

int32_t ixa_container_num_children(ixa_play_work *container) {
  int32_t n = 0;
  for (ixa_play_work *c = first_child_of(container); c; c = c->next_sibling) n += !hidden(c);
  return n;
}

int32_t ixa_container_child_index(ixa_play_work *container, const ixa_play_work *child) {
  int32_t i = 0;
  for (ixa_play_work *c = first_child_of(container); c; c = c->next_sibling) {
    // The skip comes before the comparison, so a removed child gets -1 even while it is still
    // linked. With A, removed B and C, C has index 1.
    if (hidden(c)) continue;
    if (c == child) return i;
    i++;
  }
  return -1;
}

ixa_play_work *ixa_container_child_at(ixa_play_work *container, int32_t index) {
  if (index < 0) return nullptr;
  // The countdown runs only on live children. For index 1 in A, removed B, C: A lowers it to 0, B
  // is skipped and C is returned.
  for (ixa_play_work *c = first_child_of(container); c; c = c->next_sibling)
    if (!hidden(c) && index-- == 0) return c;
  return nullptr;
}

// Depth first and blind to the flags: removed and unloaded objects count as part of the subtree.
static bool in_subtree(const ixa_play_work *top, const ixa_play_work *w) {
  if (top == w) return true;
  for (const ixa_play_work *c = top->first_child; c; c = c->next_sibling)
    if (in_subtree(c, w)) return true;
  return false;
}

bool ixa_container_contains_work(ixa_play_work *container, const ixa_play_work *w) {
  if (container) return in_subtree(container, w);
  // Parked objects wait in the root list but are not on the display list.
  for (ixa_play_work *r = first_child_of(nullptr); r; r = r->next_sibling)
    if (!ixa_play_work_is_parked(r) && in_subtree(r, w)) return true;
  return false;
}

ixa_play_work *ixa_play_work_find_child_by_name_id(ixa_play_work *first, int32_t name_id) {
  if (name_id < IXA_NAME_FIRST) return nullptr;
  const char *text = ixa_builtin_name_get(name_id);
  for (ixa_play_work *c = first; c; c = c->next_sibling)
    if (named(c) && (c->name.id == name_id || strcmp(c->name.text, text) == 0)) return c;
  return nullptr;
}

// The number of an "instance<digits>" text, or -1.
static int64_t instance_number(const char *name) {
  static const char kPrefix[] = "instance";
  const size_t n = sizeof kPrefix - 1;
  // At most ten digits, so the value fits 64 bits; "instance" alone is refused. "instance12" gives
  // 12 and "instance007" gives 7.
  if (strncmp(name, kPrefix, n) != 0 || !name[n] || strlen(name + n) > 10) return -1;
  for (const char *p = name + n; *p; p++)
    if (*p < '0' || *p > '9') return -1;
  return strtoll(name + n, nullptr, 10);
}

ixa_play_work *ixa_play_work_find_child_by_name(ixa_play_work *first, const char *name) {
  for (ixa_play_work *c = first; c; c = c->next_sibling)
    if (named(c) && ixa_str32_compare(c->name.text, name) == 0) return c;
  if (strcmp(name, "root1") == 0 && first && (first->play_flags & IXA_PLAY_NEWER)) {
    for (ixa_play_work *c = first; c; c = c->next_sibling)
      if (c->depth == 0 && c->level == 0) return c;
    return nullptr;
  }
  int64_t number = instance_number(name);
  // A text that is no default name starts the walk at null, which keeps -1 from being cast to a
  // huge unsigned number.
  for (ixa_play_work *c = number >= 0 ? first : nullptr; c; c = c->next_sibling)
    if (unnamed(c) && c->instance == (uint64_t)number) return c;
  return nullptr;
}

ixa_play_work *ixa_play_work_find_named_child(ixa_play_work *w, const char *name) {
  return w && name ? ixa_play_work_find_child_by_name(w->first_child, name) : nullptr;
}

ixa_play_work *ixa_play_work_find_child_by_member(ixa_play_work *container, int32_t name_id, const char *name) {
  ixa_play_work *first = first_child_of(container);
  // A built-in id decides alone: when its search fails, the text is not tried.
  if (name_id >= IXA_NAME_FIRST) return ixa_play_work_find_child_by_name_id(first, name_id);
  return name ? ixa_play_work_find_child_by_name(first, name) : nullptr;
}

static bool path_char_equal(char a, char b) {
  return a == b || ((a == '-' || a == '_') && (b == '-' || b == '_'));
}

ixa_play_work *ixa_play_work_find_child_by_path_name(ixa_play_work *container, const char *name) {
  for (ixa_play_work *c = first_child_of(container); c; c = c->next_sibling) {
    if (!unnamed(c)) continue;
    const char *text = ixa_play_work_name_text(c);
    size_t i = 0;
    while (text[i] && name[i] && path_char_equal(text[i], name[i])) i++;
    // Both texts must end together, so "a_b" matches "a-b" but not "a-bc".
    if (!text[i] && !name[i]) return c;
  }
  return nullptr;
}

void ixa_object_clear_member_refs(ixa_play_work *container, ixa_play_work *child) {
  ixa_object *o = &container->header;
  // No stop at the first match: several members may refer to the same child, and each gives back
  // its own share.
  for (int32_t i = 0; i < o->member_count; i++) {
    ixa_variant *v = &o->members[i].value;
    if (o->members[i].kind != IXA_KIND_NAMED || v->tag != IXA_TAG_OBJECT || v->v.p != child) continue;
    // The value's share is given back here: display objects are not
    // released through the value.
    ixa_play_work_delete(child);
    ixa_value_clear(v);
    ixa_variant_set_null(v);
  }
}
