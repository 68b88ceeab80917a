// The layer's queue of objects whose release waits for the end of the
// frame: an object in a reference cycle may still be walked by the holder
// that is releasing it.

#include "ixa-heap.h"
#include "ixa-movie-work.h"
#include "ixa-object.h"

// While a queue is emptied, releases run at once: what they release in turn
// must not land on the queue being emptied.
static bool emptying;

static bool queued(const ixa_movie_work *m, const ixa_object *o) {
  for (int32_t i = 0; i < m->release_queue_count; i++)
    if (m->release_queue[i] == o) return true;
  return false;
}

static bool grow(ixa_movie_work *m) {
  int32_t capacity = m->release_queue_capacity ? m->release_queue_capacity * 2 : 8;
  auto *grown = static_cast<ixa_object **>(
      ixa_realloc(m->release_queue, capacity * (int32_t)sizeof *m->release_queue));
  if (!grown) return false;
  m->release_queue = grown;
  m->release_queue_capacity = capacity;
  return true;
}

bool ixa_object_queue_release(ixa_object *o) {
  if (emptying || !(o->object_flags & IXA_OBJ_DEFERRED_RELEASE)) return false;
  ixa_movie_work *m = ixa_layer_current();
  if (!m || (m->state & IXA_LAYER_FREEING)) return false;
  if (queued(m, o)) return true;
  if (m->release_queue_count == m->release_queue_capacity && !grow(m)) return false;
  m->release_queue[m->release_queue_count++] = o;
  return true;
}

void ixa_object_release_queued(ixa_movie_work *m) {
  if (!m->release_queue) return;
  ixa_object **queue = m->release_queue;
  int32_t count = m->release_queue_count;
  m->release_queue = nullptr;
  m->release_queue_count = m->release_queue_capacity = 0;
  bool outer = emptying;
  emptying = true;
  ixa_movie_work *saved = ixa_layer_select(m);
  for (int32_t i = 0; i < count; i++)
    if (queue[i]->share_count == 0) ixa_object_delete(queue[i]);
  ixa_layer_select(saved);
  emptying = outer;
  ixa_free(queue);
}
