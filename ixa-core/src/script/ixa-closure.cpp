// Method closures from the player's "method" record pool.
#include "ixa-closure.h"

#include <string.h>

#include "ixa-allocator.h"
#include "ixa-object.h"

// Makes closure records from a pool and counts their holders; the last release gives back what the
// flags say is held.
static_assert(sizeof(ixa_closure) == 24, "closure records are 24 bytes");

ixa_closure *ixa_closure_new(int32_t method_number, ixa_object *receiver, void *method,
                             uint32_t flags) {
  auto *c = (ixa_closure *)ixa_allocator_alloc(&ixa_allocators[IXA_POOL_METHOD]);
  if (!c) return nullptr;
  // Also sets references to 0, which stands for one holder.
  memset(c, 0, sizeof *c);
  c->flags = flags;
  c->method_number = (uint16_t)method_number;
  c->method = method;
  c->receiver = receiver;
  return c;
}

void ixa_closure_release(ixa_closure *c) {
  if (!c) return;
  // With references at 2, two releases count down and the third frees.
  if (c->references > 0) {
    c->references--;
    return;
  }
  uint32_t holding = IXA_CLOSURE_BOUND | IXA_CLOSURE_HOLDS_RECEIVER;
  // Both flags are required; a receiver that is merely bound is not released.
  if ((c->flags & holding) == holding) ixa_object_delete(c->receiver);
  if (c->flags & IXA_CLOSURE_HOLDS_METHOD) ixa_object_delete((ixa_object *)c->method);
  ixa_allocator_free(&ixa_allocators[IXA_POOL_METHOD], c);
}
