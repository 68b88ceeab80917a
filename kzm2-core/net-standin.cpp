// Network stand-in: there are no host network operations yet, so the
// network and its time client stay off (and say so); only the boot-memory
// bookkeeping of the socket and protocol tables is real.
#include "kzm-log.h"
#include "kzm-net.h"

namespace {

constexpr uintptr_t kProtocolRecord = 64;
constexpr uintptr_t kSocketRecord = 128;

}  // namespace

extern "C" {

void *kzm_net_boot_private(void *memory, const kzm_net_config *config) {
  uintptr_t size = config->nr_protocol * kProtocolRecord + config->nr_socket * kSocketRecord;
  return static_cast<char *>(memory) + size;
}

void kzm_net_boot(property) { log_warning("net", "boot: ops==NULL"); }

void kzm_net_shutdown(void) {}

void sntp_boot(property_node) { log_warning("sntp", "boot: no network, time client not started"); }

void sntp_shutdown(void) {}

}  // extern "C"
