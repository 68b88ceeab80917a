// The bytecode interpreter: method calls prepared on execution states,
// argument binding, the interpreter frame, the step loop over converted
// opcodes, status handling with the exception table, the lookup warning
// left for the next instruction and the return type check.
#ifndef IXA_ABC_VM_H
#define IXA_ABC_VM_H

#include <stdint.h>

#include "ixa-abc.h"
#include "ixa-closure.h"
#include "ixa-exec-state.h"
#include "ixa-native-call.h"
#include "ixa-value-stack.h"

enum {
  IXA_ABC_HANDLERS = 256,
  // Standard method flags (byte 1 of the method info).
  IXA_ABC_METHOD_NEEDS_ARGUMENTS = 0x01,
  IXA_ABC_METHOD_NEEDS_REST = 0x04,
  // A closure of a function made inside a running method: its method
  // field is the state that made it, not the block.
  IXA_CLOSURE_NESTED = IXA_CLOSURE_HOLDS_METHOD,
  // The state made an activation scope.
  IXA_EXEC_ACTIVATION = 0x1000,
  // Scope entries beyond this are refused: the body declares no scope
  // depth of its own.
  IXA_ABC_MAX_SCOPE = 64,
  IXA_ABC_WARNING_SIZE = 128
};

typedef struct ixa_abc_frame {
  ixa_variant *result;
  ixa_variant *receiver;
  ixa_exec_state *state;
  const ixa_abc_block *block;
  const uint8_t *body;
  const uint8_t *code;
  const uint8_t *pc;
  const uint8_t *end;
  ixa_value_stack operands;
  ixa_value_stack registers;
  ixa_value_stack scopes;
  ixa_value_stack spare;
  ixa_variant exception;
  uint32_t scope_mask;
  int32_t status;
  bool done;
  // The body's declared operand depth (at least 1).
  int32_t max_stack;
} ixa_abc_frame;

typedef void (*ixa_abc_handler)(ixa_abc_frame *f);
extern const ixa_abc_handler *const ixa_abc_handlers;

// Method closures of the newer dialect (class id 146): their block and
// their owner; the release installed for class id 146.
ixa_closure *ixa_abc_closure_new(int32_t method, const ixa_abc_block *block, ixa_object *owner,
                                 ixa_exec_state *defining);
const ixa_abc_block *ixa_abc_closure_block(const ixa_closure *closure);
int32_t ixa_abc_closure_release(void *closure);
void ixa_abc_closure_to_variant(ixa_variant *v, ixa_closure *closure);

void ixa_set_abc_method_body_data(ixa_exec_state *state, const ixa_variant *receiver,
                                  const ixa_closure *closure, int32_t position, int32_t kind);
int32_t ixa_abc_method_bind_arguments(ixa_exec_state *state, const ixa_closure *closure,
                                      const ixa_native_call *call);
int32_t ixa_abc_method_call(const ixa_variant *receiver, const ixa_closure *closure,
                            void *class_object, int32_t position, int32_t kind,
                            const ixa_name_ref *name);
ixa_exec_state *ixa_abc_method_queue(struct ixa_play_work *work, const ixa_closure *closure,
                                     int32_t position, int32_t kind, int32_t priority);
// The method's printable description ("method N" when it has no name).
const char *ixa_abc_method_description(const ixa_abc_block *block, int32_t method, char *buffer,
                                       int32_t size);

// The call opcode's core: the function value and the receiver lie below
// the arguments; they are popped and the result takes the function's slot.
int32_t ixa_abc_call_value(const ixa_abc_block *block, ixa_exec_state *state, ixa_value_stack *stack,
                           int32_t argc);
// Runs a method closure on a state of its own with the receiver as `this`,
// the class as the running method's class (or null) and the argc values
// on top of the stack as arguments (left there); the result in `result`.
int32_t ixa_abc_invoke_method(const ixa_closure *closure, ixa_variant *receiver, void *class_object,
                              ixa_value_stack *stack, int32_t argc, int32_t kind, ixa_variant *result);

// Runs a script function object (a method closure) with the receiver as
// `this` and the record's arguments: 0 with the answer in the record's
// result, or the script's status with the thrown value or error object
// there; a script given up answers IXA_SCRIPT_ABANDONED.
int32_t ixa_object_call_function(void *function, const ixa_variant *receiver, ixa_native_call *call,
                                 int32_t call_kind);

int32_t abc_vm_step(ixa_variant *result, ixa_variant *receiver, ixa_exec_state *state);
// Limits the instructions run from now on over all methods (0: no limit);
// past it the running method ends with an error. For hosts that must not
// hang on endless code (the fuzz target).
void ixa_abc_set_step_budget(uint32_t steps);
// The engine entry for a state of the newer dialect.
int32_t ixa_abc_state_run(ixa_variant *result, ixa_exec_state *state);
int32_t ixa_abc_check_status(ixa_abc_frame *f, int32_t status);
// Ends the method: the fault is logged, nothing is written past the frame.
void ixa_abc_frame_fail(ixa_abc_frame *f, const char *what, int32_t at, int32_t limit);
void ixa_abc_method_check_return_type(ixa_exec_state *state, ixa_variant *result, int32_t method);

uint32_t ixa_abc_method_check_valid_scope_last(ixa_value_stack *scopes, uint32_t mask);
uint32_t ixa_abc_method_check_valid_scope_recheck(ixa_value_stack *scopes, uint32_t mask);

// The warning a failed lookup leaves for the next instruction.
char *ixa_abc_pending_warning(void);
void ixa_abc_set_pending_warning(const char *format, ...) __attribute__((format(printf, 1, 2)));
bool ixa_abc_lookup_warning_tolerated(const ixa_abc_frame *f, const uint8_t *at);

int32_t ixa_u32_compare(const uint32_t *a, const uint32_t *b);

// Operand reads at the program counter; a read past the code ends the
// method.
int32_t ixa_abc_read_u8(ixa_abc_frame *f);
int32_t ixa_abc_read_u30(ixa_abc_frame *f);
int32_t ixa_abc_read_s24(ixa_abc_frame *f);

// Stack access inside the declared sizes; null after ending the method.
ixa_variant *ixa_abc_push(ixa_abc_frame *f);
ixa_variant *ixa_abc_top(ixa_abc_frame *f, int32_t depth);
void ixa_abc_pop(ixa_abc_frame *f, int32_t n);
ixa_variant *ixa_abc_register(ixa_abc_frame *f, int32_t r);
// The target takes its own copy of the source (shares for objects).
void ixa_abc_copy(ixa_variant *target, ixa_variant *source);
bool ixa_abc_push_scope(ixa_abc_frame *f, ixa_variant *value);
void ixa_abc_pop_scope(ixa_abc_frame *f);

#endif
