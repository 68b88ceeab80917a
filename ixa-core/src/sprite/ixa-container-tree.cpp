// Re-parenting: a play work leaves its parent (or the root list), joins a
// container's child list at the end or at an index, or is parked in the
// root list while nothing holds it in a tree.
#include "ixa-log.h"
#include "ixa-movie-work.h"
#include "ixa-play-events.h"
#include "ixa-sprite.h"

static const char kModule[] = "ixa-sprite";

// Every play work of the subtree still drawing from `from` draws from `to`.
static void replace_data(ixa_play_work *w, ixa_data *from, ixa_data *to) {
  if (w->data != from) return;
  w->data = to;
  for (ixa_play_work *c = w->first_child; c; c = c->next_sibling) replace_data(c, from, to);
}

void ixa_play_work_detach(ixa_play_work *w) {
  ixa_play_work *parent = w->parent;
  if (parent) ixa_play_work_unlink(w);
  else if (w->level >= 0) ixa_layer_unlink_root(w);
  ixa_movie_work *m = ixa_layer_current();
  if (parent && m && m->data && w->data == parent->data) replace_data(w, w->data, m->data);
  w->parent = nullptr;
  w->prev_sibling = w->next_sibling = nullptr;
  w->level = IXA_LEVEL_DETACHED;
}

void ixa_play_work_detach_children(ixa_play_work *w) {
  while (ixa_play_work *c = w->first_child) {
    ixa_play_work_detach(c);
    ixa_play_work_register_unparented(c);
  }
}

// Links a child that has no place yet into the container's list before its
// index-th live child (at the end when there are fewer).
static void link_at(ixa_play_work *container, ixa_play_work *child, int32_t index) {
  child->parent = container;
  child->prev_sibling = child->next_sibling = nullptr;
  ixa_play_work_insert_at(child, index);
  child->depth = IXA_DEPTH_ROOT;
  child->level = (int16_t)(container->level + 1);
  ixa_play_work_relevel(child);
  ixa_play_work_raise_joined(child);
}

void ixa_play_work_set_child_last(ixa_play_work *parent, ixa_play_work *child) {
  if (!parent) {
    ixa_log_warning(kModule, "ixa_play_work_set_child_last parent is NULL");
    return;
  }
  child->play_flags |= IXA_PLAY_BY_SCRIPT;
  link_at(parent, child, INT32_MAX);
}

void ixa_container_append_child(ixa_play_work *container, ixa_play_work *child) {
  child->play_flags |= IXA_PLAY_BY_SCRIPT;
  if (container) ixa_play_work_set_child_last(container, child);
  else ixa_layer_attach_root(child, false);
}

// The root list member after which the index-th one would stand.
static ixa_play_work *root_before(int32_t index) {
  if (index < 1) return nullptr;
  return ixa_container_child_at(nullptr, index - 1);
}

void ixa_container_insert_child(ixa_play_work *container, ixa_play_work *child, int32_t index) {
  child->play_flags |= IXA_PLAY_BY_SCRIPT;
  if (container) {
    bool after_one = index >= 1 && ixa_container_child_at(container, index - 1);
    link_at(container, child, after_one ? index : 0);
    return;
  }
  ixa_play_work *before = root_before(index);
  if (!before) {
    ixa_layer_attach_root(child, true);
    return;
  }
  ixa_layer_attach_root(child, false);
  ixa_layer_unlink_root(child);
  child->prev_sibling = before;
  child->next_sibling = before->next_sibling;
  if (before->next_sibling) before->next_sibling->prev_sibling = child;
  before->next_sibling = child;
}

bool ixa_play_work_is_parked(const ixa_play_work *w) {
  return !w->parent && (w->display_flags & IXA_DISPLAY_OFF_STAGE);
}

void ixa_play_work_register_unparented(ixa_play_work *w) {
  ixa_movie_work *m = ixa_layer_current();
  if (!m) return;
  ixa_layer_attach_root(w, m->roots && ixa_play_work_is_parked(m->roots));
  w->depth = IXA_DEPTH_REMOVED;
  w->display_flags |= IXA_DISPLAY_OFF_STAGE;
}

bool ixa_play_work_on_stage(ixa_play_work *w) {
  ixa_play_work *top = ixa_play_work_top(w);
  return top->level == 0 && !(top->display_flags & IXA_DISPLAY_OFF_STAGE);
}
