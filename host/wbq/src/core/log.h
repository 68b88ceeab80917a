// Log lines go to the configured sink, standard error when none is set.
#ifndef WBQ_CORE_LOG_H
#define WBQ_CORE_LOG_H

#include "wbq-host.h"

namespace wbq {

void log_line(wbq_log_fn sink, const char *format, ...) __attribute__((format(printf, 2, 3)));

}  // namespace wbq

#endif
