// Script functions assembled from converted opcodes, for native members
// that call back into script code. Each is a method closure of a block of
// its own, owned by one plain object; all live until release().
#ifndef IXA_SCRIPT_FUNCTIONS_H
#define IXA_SCRIPT_FUNCTIONS_H

#include <deque>
#include <vector>

#include "../vm/abc-vm-fixture.h"
#include "ixa-closure.h"

class ScriptFunctions {
 public:
  // A function value (not counted) running `code`, bound to `receiver` or
  // else to the one owner; null when the block does not prepare.
  ixa_variant make(const ixaw::Code &code, const ixaw::MethodInfo &info, uint8_t max_stack = 4,
                   uint8_t locals = 4, ixa_object *receiver = nullptr) {
    if (!owner_) owner_ = ixa_object_new(31);
    vmtest::Block &block = blocks_.emplace_back();
    int32_t m = block.method(code, info, max_stack, locals);
    ixa_variant v = {};
    if (block.prepare() != 0) return v;
    ixa_closure *closure = ixa_abc_closure_new(m, &block.record, receiver ? receiver : owner_, nullptr);
    closures_.push_back(closure);
    ixa_variant_set_pointer(&v, closure, IXA_TYPE_FUNCTION);
    return v;
  }
  // A function taking `params` arguments.
  ixa_variant make(const ixaw::Code &code, uint8_t params, ixa_object *receiver = nullptr) {
    ixaw::MethodInfo info;
    info.params = params;
    return make(code, info, 4, (uint8_t)(params + 1), receiver);
  }
  void release() {
    for (ixa_closure *c : closures_) ixa_closure_release(c);
    closures_.clear();
    blocks_.clear();
    if (owner_) ixa_object_delete(owner_);
    owner_ = nullptr;
  }

 private:
  std::deque<vmtest::Block> blocks_;  // closures point into them
  std::vector<ixa_closure *> closures_;
  ixa_object *owner_ = nullptr;
};

#endif
