// Method closures: a method bound to an object, counted by its holders.
#ifndef IXA_CLOSURE_H
#define IXA_CLOSURE_H

#include <stdint.h>

enum {
  IXA_CLOSURE_BOUND = 0x2,
  IXA_CLOSURE_HOLDS_RECEIVER = 0x4,
  // The method field is an object (the state that made a nested function)
  // held by a share.
  IXA_CLOSURE_HOLDS_METHOD = 0x8
};

typedef struct ixa_closure {
  uint32_t flags;
  uint16_t references;  // further references beyond the first holder
  uint16_t method_number;
  void *method;
  struct ixa_object *receiver;
} ixa_closure;

ixa_closure *ixa_closure_new(int32_t method_number, struct ixa_object *receiver, void *method,
                             uint32_t flags);
// Gives back one reference; the last releases the receiver it holds and
// the record.
void ixa_closure_release(ixa_closure *closure);

#endif
