/* Exported functions never let an exception pass unlogged: the body runs
 * inside KZM_API_TRY and the catch logs the source file and line before
 * passing the exception on. */
#ifndef KZM_PRIVATE_EXCEPTION_H
#define KZM_PRIVATE_EXCEPTION_H

#include "kzm-log.h"

#define KZM_API_TRY try
#define KZM_API_CATCH(source_file)                                  \
  catch (...) {                                                     \
    log_warning("EXCEPTION", "%s:%d", source_file, (int)__LINE__);  \
    throw;                                                          \
  }

#endif
