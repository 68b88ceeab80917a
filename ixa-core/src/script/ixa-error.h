// Script errors of the newer dialect: the error classes an error id
// raises, the pending message text with its call trace, error objects,
// the message formatters of the commonest faults and the report of an
// error nobody caught.
#ifndef IXA_ERROR_H
#define IXA_ERROR_H

#include <stdint.h>

#include "ixa-object.h"
#include "ixa-variant.h"

enum {
  IXA_CLASS_ERROR = 186,
  IXA_CLASS_ILLEGAL_OPERATION_ERROR = 210,
  IXA_CLASS_REFERENCE_ERROR = 212,
  IXA_CLASS_TYPE_ERROR = 218,
  IXA_CLASS_ARGUMENT_ERROR = 220,
  IXA_CLASS_EOF_ERROR = 234,
  // The key of the hidden member holding the call trace of an error object.
  IXA_ERROR_TRACE_KEY = 0xE7
};

// The class an error id raises; an unknown id gives the running script up.
int32_t ixa_err_id_get_err_class(int32_t id);
// The default name of an error class ("Error" for classes without one).
const char *ixa_error_class_name(int32_t class_id);

// The pending message (replacing the last, with a fresh call trace).
void ixa_error_set_pending(const char *text);
const char *ixa_error_pending_text(void);
const char *ixa_error_pending_trace(void);
void ixa_error_clear_pending(void);

ixa_object *ixa_error_new(int32_t class_id);
int32_t ixa_err_id_make_error(int32_t id, ixa_variant *out);

// Formatters: each sets the pending message.
void ixa_error_text_undefined(const ixa_name_key *member);
void ixa_error_text_null(int32_t class_id, const ixa_name_key *member);
void ixa_error_text_not_function(const ixa_variant *value, const ixa_name_key *member);

// Writes an uncaught error (-17: the thrown value) to the throw log; an id
// without a class of its own reports as "Error".
void ixa_error_report(int32_t id, const ixa_variant *value);

struct ixa_native_call;
// Members of error objects: name (the class default unless set), message
// ("" unless set), errorID (0 unless set); -4 for any other name.
int32_t ixa_error_get(ixa_object *o, struct ixa_native_call *call);
// "name: message", or the name alone when the message is empty.
void ixa_error_to_string(ixa_object *o, ixa_variant *result);
// new X(message, id) of an error class into the call's result.
int32_t ixa_error_construct(int32_t class_id, struct ixa_native_call *call);

#endif
