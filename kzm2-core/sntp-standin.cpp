// Time-client stand-in: the client is not built yet, so it stays off (and
// says so).
#include "kzm-log.h"
#include "kzm-net.h"

extern "C" {

void sntp_boot(property_node) { log_warning("sntp", "boot: time client not started"); }

void sntp_shutdown(void) {}

}  // extern "C"
