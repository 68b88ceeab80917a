// Movie-clip ids: the check every operation starts with, the referred mark
// that lets the host drive only clips it looked up, and the entry into the
// clip's layer for the duration of an operation.
#include <string.h>

#include "ixa-log.h"
#include "ixa-mc-access.h"

ixa_play_work *ixa_mc_get_play_work_body(uint32_t id) {
  ixa_play_work *w = ixa_play_work_by_id(id);
  if (!w) return nullptr;
  if (!(w->play_flags & IXA_PLAY_REFERRED)) {
    ixa_log_warning(IXA_MC_MODULE, "%s ixa_mc_id[%#x] work is not refered.", "mc_get_play_work_body", id);
    return nullptr;
  }
  return w;
}

ixa_play_work *ixa_mc_enter(uint32_t id, ixa_mc_scope *scope) {
  ixa_play_work *w = ixa_mc_get_play_work_body(id);
  if (!w) return nullptr;
  scope->saved = ixa_layer_select(ixa_layer_lookup((int32_t)w->header.stamp, nullptr));
  return w;
}

void ixa_mc_leave(const ixa_mc_scope *scope) { ixa_layer_select(scope->saved); }

ixa_mc_id ixa_mc_refer(ixa_play_work *w) {
  if (!w) return IXA_E_ID;
  w->play_flags |= IXA_PLAY_REFERRED;
  return (ixa_mc_id)w->mc_id;
}

bool ixa_mc_is_named(const ixa_play_work *w) {
  return (w->play_flags & (IXA_PLAY_NAMED | IXA_PLAY_DEAD)) == IXA_PLAY_NAMED;
}

const char *ixa_mc_name(const ixa_play_work *w) {
  if (!(w->play_flags & IXA_PLAY_NAMED)) return nullptr;
  return ixa_play_work_name_text(w);
}

const char *ixa_mc_display_name(const ixa_play_work *w) {
  if (w->level == 0 && w->depth == 0) return "(root)";
  return ixa_play_work_name_text(w);
}

ixa_play_work *ixa_mc_dummy_child(const ixa_play_work *w) {
  ixa_play_work *c = w->first_child;
  const char *name = c ? ixa_mc_name(c) : nullptr;
  return name && strcmp(name, "aep_dummy") == 0 ? c : nullptr;
}
