// What the movie-clip operations share: the id check that every
// operation starts with, the entry into the clip's layer and the way back,
// display names for log texts, and the path and name searches.
#ifndef IXA_MC_ACCESS_H
#define IXA_MC_ACCESS_H

#include <stdint.h>

#include "ixa-movie-clip.h"
#include "ixa-movie-work.h"
#include "ixa-play-work.h"

#define IXA_MC_MODULE "ixa-access"

// The caller's current layer, kept while an operation works in the clip's.
typedef struct ixa_mc_scope {
  ixa_movie_work *saved;
} ixa_mc_scope;

// The play work of a valid clip id that a lookup returned, or null (an
// unreferred clip is warned about).
ixa_play_work *ixa_mc_get_play_work_body(uint32_t id);
// The id check, then the clip's owning layer made current.
ixa_play_work *ixa_mc_enter(uint32_t id, ixa_mc_scope *scope);
void ixa_mc_leave(const ixa_mc_scope *scope);
// Marks the clip referred and answers its id (-4 for none).
ixa_mc_id ixa_mc_refer(ixa_play_work *w);
// "(root)", the instance name, "instance%d" or "".
const char *ixa_mc_display_name(const ixa_play_work *w);
// The name of a named clip (null when unnamed).
const char *ixa_mc_name(const ixa_play_work *w);
bool ixa_mc_is_named(const ixa_play_work *w);
// Path resolution from `start` (with the "aep:" rule when asked) and the
// depth-first name search; null when nothing matches.
ixa_play_work *ixa_mc_resolve_path(ixa_play_work *start, const char *path, bool aep_rule);
ixa_play_work *ixa_mc_find_name(ixa_play_work *w, const char *name);
// The clip's content drawn shifted by minus (x, y): how layers place
// their root clip.
int32_t ixa_mc_set_offset(ixa_play_work *w, float x, float y);
// A play work's first child named "aep_dummy", or null.
ixa_play_work *ixa_mc_dummy_child(const ixa_play_work *w);

#endif
