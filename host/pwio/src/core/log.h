// Log lines of the layer go to the configured sink, standard error when
// none is set.
#ifndef PWIO_CORE_LOG_H
#define PWIO_CORE_LOG_H

#include "pwio-host.h"

namespace pwio {

void log_line(pwio_log_fn sink, const char *format, ...) __attribute__((format(printf, 2, 3)));

}  // namespace pwio

#endif
