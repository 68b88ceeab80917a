// Finding clips: paths of instance names from a start clip (unnamed nodes
// and "aep_dummy" wrappers are looked through), the depth-first name
// search, relations between named clips, and placements by level and depth.
#include <string.h>

#include "ixa-data.h"
#include "ixa-log.h"
#include "ixa-matrix-internal.h"
#include "ixa-mc-access.h"
#include "ixa-tag.h"

// Finds clips by path, by name, by relation to another clip, or by level, depth and character.
// Path and relation searches treat unnamed clips as if their children stood in their place, so the
// tree the host sees is made of the named ones, while the plain name search goes below named clips
// too. The exported functions check their arguments, select the layer or enter the clip's scope,
// run one of the recursive searches, and restore the state before they turn the result into an id.
enum { kComponent = 128, kDataFlagsByte = 12, kBothTopBits = 0xC0 };

static bool dead(const ixa_play_work *w) { return (w->play_flags & IXA_PLAY_DEAD) != 0; }

static bool named_as(const ixa_play_work *w, const char *name) {
  return ixa_mc_is_named(w) && strcmp(ixa_mc_name(w), name) == 0;
}

// A name cut to what one component holds (127 characters).
static void component_copy(char *out, const char *text, size_t length) {
  // Leaves room for the terminator, so a name of 200 characters is compared by its first 127.
  if (length >= kComponent) length = kComponent - 1;
  memcpy(out, text, length);
  out[length] = 0;
}

static ixa_play_work *child_search(ixa_play_work *w, const char *name) {
  for (ixa_play_work *c = w->first_child; c; c = c->next_sibling)
    if (named_as(c, name)) return c;
  // Runs after all direct children have been compared, so a direct child wins over one inside a
  // wrapper. Other named clips are not entered: in a path, b below a named a is reached as a/b and
  // not as b.
  for (ixa_play_work *c = w->first_child; c; c = c->next_sibling) {
    if (dead(c)) continue;
    if ((c->play_flags & IXA_PLAY_NAMED) && strcmp(ixa_mc_name(c), "aep_dummy") != 0) continue;
    if (ixa_play_work *found = child_search(c, name)) return found;
  }
  return nullptr;
}

// "aep:" paths start below the start clip unless the data's header marks
// them as starting at it.
static ixa_play_work *aep_start(ixa_play_work *start) {
  if (!start->data) return start;
  if ((start->data->header[kDataFlagsByte] & kBothTopBits) == kBothTopBits) return start;
  // May be null for a clip without children, which the caller checks before it goes on.
  return start->first_child;
}

// Each component is searched below the clip found for the one before. For "aep:/a/b" the prefix
// and the slash are skipped, a is found below the start, then b below a. A path with nothing left
// gives the starting clip itself.
ixa_play_work *ixa_mc_resolve_path(ixa_play_work *start, const char *path, bool aep_rule) {
  ixa_play_work *w = start;
  if (aep_rule && strncmp(path, "aep:", 4) == 0) {
    path += 4;
    w = aep_start(start);
    if (!w) return nullptr;
  }
  if (*path == '/') path++;
  char component[kComponent];
  while (*path) {
    const char *end = strchr(path, '/');
    size_t length = end ? (size_t)(end - path) : strlen(path);
    component_copy(component, path, length);
    w = child_search(w, component);
    if (!w) return nullptr;
    // Stops after the last component or at a trailing slash, so "a/b/" equals "a/b". A component
    // of 128 characters or more also ends the walk, and what follows it is ignored.
    if (length >= kComponent || !end || !end[1]) break;
    path = end + 1;
  }
  return w;
}

// Compares all children before going into the first of them, so a direct child is preferred to a
// deeper clip. Unlike child_search it also goes below clips with other names.
static ixa_play_work *find_below(ixa_play_work *w, const char *name) {
  for (ixa_play_work *c = w->first_child; c; c = c->next_sibling)
    if (named_as(c, name)) return c;
  for (ixa_play_work *c = w->first_child; c; c = c->next_sibling)
    if (!dead(c))
      if (ixa_play_work *found = find_below(c, name)) return found;
  return nullptr;
}

ixa_play_work *ixa_mc_find_name(ixa_play_work *w, const char *name) {
  char cut[kComponent];
  component_copy(cut, name, strlen(name));
  // The starting clip is tested first and may be its own result.
  return named_as(w, cut) ? w : find_below(w, cut);
}

// Relations. Walks go forward (next siblings) or backward; `name` limits
// the named clips that match (null: any named clip).
static ixa_play_work *last_child(const ixa_play_work *w) {
  ixa_play_work *c = w->first_child;
  while (c && c->next_sibling) c = c->next_sibling;
  return c;
}

static ixa_play_work *step(const ixa_play_work *w, bool forward) {
  return forward ? w->next_sibling : w->prev_sibling;
}

// Declared ahead because search_inside and search_from call each other.
static ixa_play_work *search_from(ixa_play_work *first, bool forward, const char *name);

static ixa_play_work *search_inside(ixa_play_work *w, bool forward, const char *name) {
  return search_from(forward ? w->first_child : last_child(w), forward, name);
}

static ixa_play_work *search_from(ixa_play_work *first, bool forward, const char *name) {
  for (ixa_play_work *c = first; c; c = step(c, forward)) {
    if (dead(c)) continue;
    if (ixa_mc_is_named(c)) {
      if (!name || strcmp(ixa_mc_name(c), name) == 0) return c;
      // A named clip with another name is passed over together with its children, since those
      // belong to it and not to the list being walked.
      continue;
    }
    if (ixa_play_work *found = search_inside(c, forward, name)) return found;
  }
  return nullptr;
}

static ixa_play_work *named_parent(const ixa_play_work *w) {
  // Gives the nearest named ancestor, or the topmost clip even if it has no name. A root clip has
  // no parent and gives null.
  for (ixa_play_work *p = w->parent; p; p = p->parent)
    if (ixa_mc_is_named(p) || !p->parent) return p;
  return nullptr;
}

// Goes on through the siblings of unnamed parents, whose children count as part of the outer list.
// If a named P holds an unnamed U with A and B, followed by C, the next sibling of B is C.
static ixa_play_work *sibling_walk(ixa_play_work *w, bool forward, const char *name) {
  for (;;) {
    if (ixa_play_work *found = search_from(step(w, forward), forward, name)) return found;
    ixa_play_work *p = w->parent;
    // A named parent closes the list, so the walk must not leave it; at a root there is nowhere to
    // climb.
    if (!p || ixa_mc_is_named(p)) return nullptr;
    w = p;
  }
}

static ixa_play_work *relation(ixa_play_work *w, uint32_t direct) {
  ixa_play_work *parent = named_parent(w);
  switch (direct) {
    case IXA_MC_PARENT: return parent;
    case IXA_MC_FIRST_CHILD: return search_inside(w, true, nullptr);
    // The first sibling can be the clip itself. A root clip has no parent to search in and is
    // returned as its own first and last sibling.
    case IXA_MC_FIRST_SIBLING: return parent ? search_inside(parent, true, nullptr) : w;
    case IXA_MC_NEXT_SIBLING: return sibling_walk(w, true, nullptr);
    case IXA_MC_PREV_SIBLING: return sibling_walk(w, false, nullptr);
    case IXA_MC_LAST_SIBLING: return parent ? search_inside(parent, false, nullptr) : w;
    case IXA_MC_NEXT_SAME_NAME:
    case IXA_MC_PREV_SAME_NAME: {
      const char *name = ixa_mc_is_named(w) ? ixa_mc_name(w) : nullptr;
      // An unnamed clip has no name to compare, and passing null on would match any named clip, so
      // the result is null.
      return name && *name ? sibling_walk(w, direct == IXA_MC_NEXT_SAME_NAME, name) : nullptr;
    }
  }
  return nullptr;
}

// Placements: levels below the wanted one are descended; dead clips count.
static ixa_play_work *placed(ixa_play_work *w, int32_t level, int32_t depth, int32_t character) {
  if (w->level == level) {
    if (w->depth != depth) return nullptr;
    // Level, depth and character all 0 ask for the root, which is accepted without a look at its
    // tag.
    if (level == 0 && depth == 0 && character == 0) return w;
    return w->src_tag && ixa_tag_get_character_id(w->src_tag) == character ? w : nullptr;
  }
  // Children are deeper still, so nothing below can match.
  if (w->level > level) return nullptr;
  for (ixa_play_work *c = w->first_child; c; c = c->next_sibling)
    if (ixa_play_work *found = placed(c, level, depth, character)) return found;
  return nullptr;
}

extern "C" ixa_mc_id ixa_mc_get_id(int32_t layer, const char *path) {
  if (ixa_action_null_arguments("ixa_mc_get_id", 1, "path", (const void *)path)) return IXA_E_ARG;
  ixa_movie_work *m = ixa_layer_lookup(layer, "ixa_mc_get_id");
  if (!m) return IXA_E_ARG;
  // The layer is selected while the path is resolved and the caller's one is put back whether or
  // not a clip was found.
  ixa_movie_work *saved = ixa_layer_select(m);
  ixa_play_work *found = m->roots ? ixa_mc_resolve_path(m->roots, path, true) : nullptr;
  ixa_layer_select(saved);
  return ixa_mc_refer(found);
}

extern "C" ixa_mc_id ixa_mc_get_child_id(ixa_mc_id clip, const char *path) {
  if (ixa_action_null_arguments("ixa_mc_get_child_id", 1, "path", (const void *)path)) return IXA_E_ARG;
  ixa_mc_scope scope;
  ixa_play_work *w = ixa_mc_enter((uint32_t)clip, &scope);
  if (!w) return IXA_E_ID;
  ixa_play_work *found = ixa_mc_resolve_path(w, path, true);
  ixa_mc_leave(&scope);
  return ixa_mc_refer(found);
}

extern "C" ixa_mc_id ixa_mc_find(ixa_mc_id clip, const char *name) {
  if (ixa_action_null_arguments("ixa_mc_find", 1, "name", (const void *)name)) return IXA_E_ARG;
  // A name with a slash is refused before the clip is entered, so this exit has no scope to leave.
  if (strchr(name, '/')) {
    ixa_log_error(IXA_MC_MODULE, "%s %s(%s) can not specify path.", "ixa_mc_find", "name", name);
    return IXA_E_ARG;
  }
  ixa_mc_scope scope;
  ixa_play_work *w = ixa_mc_enter((uint32_t)clip, &scope);
  if (!w) return IXA_E_ID;
  ixa_play_work *found = ixa_mc_find_name(w, name);
  ixa_mc_leave(&scope);
  return ixa_mc_refer(found);
}

extern "C" ixa_mc_id ixa_mc_query(ixa_mc_id clip, uint32_t direct) {
  ixa_mc_scope scope;
  ixa_play_work *w = ixa_mc_enter((uint32_t)clip, &scope);
  if (!w) return IXA_E_ID;
  if (direct > IXA_MC_PREV_SAME_NAME) {
    ixa_log_warning(IXA_MC_MODULE, "%s %s[%#x] is not supported now.", "ixa_mc_query", "direct", direct);
    // The scope is already entered at this point, so this early return has to leave it as well.
    ixa_mc_leave(&scope);
    return IXA_E_MODE;
  }
  ixa_play_work *found = relation(w, direct);
  ixa_mc_leave(&scope);
  return ixa_mc_refer(found);
}

// Tests bits 30 and 29, which must be 1 and 0: 0x40000005 is taken as a clip, 0x60000005 and 5 as
// layers.
static bool is_clip_id(int32_t id) { return ((uint32_t)id & 0x60000000u) == 0x40000000u; }

extern "C" ixa_mc_id ixa_mc_find_placed(int32_t clip_or_layer, int32_t level, int32_t depth, int32_t character) {
  ixa_play_work *start = nullptr;
  if (is_clip_id(clip_or_layer)) {
    if (level >= 0) return IXA_E_ARG;
    start = ixa_mc_get_play_work_body((uint32_t)clip_or_layer);
    if (!start) return IXA_E_ARG;
    // From a clip the search covers its direct children, one level down, so the caller passes a
    // negative level to show that none is given. From a layer the level is used as passed.
    level = start->level + 1;
  } else {
    ixa_movie_work *m = ixa_layer_lookup(clip_or_layer, "ixa_mc_find_placed");
    if (!m) return IXA_E_ARG;
    start = m->roots;
    if (!start) return IXA_E_ID;
  }
  return ixa_mc_refer(placed(start, level, depth, character));
}
