// The registry of shared bitmap shapes on the current layer.
#include "ixa-bitmap-shape.h"

#include <string.h>

#include "ixa-heap.h"
#include "ixa-log.h"
#include "ixa-movie-work.h"
#include "ixa-sys-state.h"

// Lets requests for the same bitmap, key and transform share one shape record by keeping a list on
// the current layer. A record counts its users beyond the first; the last release takes it off the
// list and gives back the image it holds. Without a current layer, lookups find nothing and
// additions are ignored.
static const char kModule[] = "ixa-bitmap-shape-work";
enum { kSecondStore = 0x2000 };

// extra_users starts at 0, which already stands for one user.
ixa_bitmap_shape *ixa_bitmap_shape_new(void) {
  auto *s = static_cast<ixa_bitmap_shape *>(ixa_alloc(sizeof(ixa_bitmap_shape)));
  memset(s, 0, sizeof *s);
  s->marker = -1;
  s->shape.host_shape = 0xFFFFFFFF;
  return s;
}

// A request whose two ids differ finds nothing, and transforms must match byte for byte. A hit
// does not raise extra_users; that is left to the caller.
ixa_bitmap_shape *ixa_bitmap_shape_find(const ixa_bitmap_shape_request *r) {
  ixa_movie_work *m = ixa_layer_current();
  if (!m || r->id[0] != r->id[1]) return nullptr;
  int store = (ixa_sys.flags & kSecondStore) ? 1 : 0;
  for (int32_t i = 0; i < m->bitmap_shape_count; i++) {
    ixa_bitmap_shape *s = m->bitmap_shapes[i];
    if (s && s->kind == IXA_BITMAP_SHAPE_BY_ID && s->bitmap_id == r->id[0] && s->key == r->key &&
        memcmp(s->transform[store], r->transform, sizeof r->transform) == 0)
      return s;
  }
  return nullptr;
}

void ixa_bitmap_shape_add(ixa_bitmap_shape *s) {
  ixa_movie_work *m = ixa_layer_current();
  if (!m) return;
  for (int32_t i = 0; i < m->bitmap_shape_count; i++)
    if (!m->bitmap_shapes[i]) {
      m->bitmap_shapes[i] = s;
      return;
    }
  // Removal leaves holes and never lowers the count, so the storage is full just when the count is
  // a multiple of the growth step.
  if (m->bitmap_shape_count % IXA_BITMAP_SHAPE_GROWTH == 0) {
    int32_t grown = m->bitmap_shape_count + IXA_BITMAP_SHAPE_GROWTH;
    m->bitmap_shapes = static_cast<ixa_bitmap_shape **>(
        ixa_realloc(m->bitmap_shapes, grown * (int32_t)sizeof(ixa_bitmap_shape *)));
    memset(m->bitmap_shapes + m->bitmap_shape_count, 0, IXA_BITMAP_SHAPE_GROWTH * sizeof(ixa_bitmap_shape *));
  }
  m->bitmap_shapes[m->bitmap_shape_count++] = s;
}

void ixa_bitmap_shape_remove(ixa_bitmap_shape *s) {
  ixa_movie_work *m = ixa_layer_current();
  for (int32_t i = 0; m && i < m->bitmap_shape_count; i++)
    if (m->bitmap_shapes[i] == s) m->bitmap_shapes[i] = nullptr;
}

// With extra_users at 2, two calls answer false and the third true; after true the record itself
// is still to be freed by the caller.
bool ixa_bitmap_shape_release(ixa_bitmap_shape *s) {
  if (s->extra_users > 0) {
    s->extra_users--;
    return false;
  }
  ixa_bitmap_shape_remove(s);
  if ((s->flags & IXA_BITMAP_SHAPE_HOLDS_SOURCE) && s->source) ixa_image_record_release(s->source);
  s->source = nullptr;
  return true;
}

void ixa_bitmap_shape_release_and_free(ixa_bitmap_shape *s) {
  if (!ixa_bitmap_shape_release(s)) return;
  ixa_shape_release(&s->shape);
  ixa_free(s);
}

// Works on the list it is given and not on the current layer, so it repeats the release steps here
// and does not call ixa_bitmap_shape_release.
void ixa_bitmap_shape_list_release(ixa_bitmap_shape ***list, int16_t *count) {
  for (int32_t i = 0; i < *count; i++) {
    ixa_bitmap_shape *s = (*list)[i];
    if (!s) continue;
    ixa_log_warning(kModule, "layer bitmap shape list remain.");
    // Nobody can reach the record once its layer goes.
    s->extra_users = 0;
    (*list)[i] = nullptr;
    if ((s->flags & IXA_BITMAP_SHAPE_HOLDS_SOURCE) && s->source) ixa_image_record_release(s->source);
    ixa_shape_release(&s->shape);
    ixa_free(s);
  }
  ixa_free(*list);
  *list = nullptr;
  *count = 0;
}
