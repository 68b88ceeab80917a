// The status dump of the service core and its six state machines under
// "/ov3".
#include <cstring>

#include "control.h"
#include "ov3-client.h"
#include "services.h"

namespace {

const char *const kServices[6] = {"services", "pcbtracker", "pcbevent", "message", "facility", "apsmanager"};
typedef int32_t (*dump_func)(ov3_client *, property_node);
const dump_func kDumps[6] = {ov3_services_dump, ov3_pcbtracker_dump, ov3_evt_dump,
                             ov3_message_dump,  ov3_fac_dump,        ov3_apsmanager_dump};

// Nothing for a machine that does not exist.
int32_t dump_service(ov3_client *main, int32_t slot, property_node ov3) {
  if (!main || !main->stm[slot]) return 0;
  property_node node = property_node_create(nullptr, ov3, PROP_TYPE_VOID, kServices[slot]);
  return node ? kDumps[slot](main, node) : -1;
}

int32_t dump_core(property_node ov3) {
  property_node node = property_node_create(nullptr, ov3, PROP_TYPE_VOID, "core");
  if (!node) return -1;
  ov3_node_add_s32(nullptr, node, "state", ov3_core_state());
  ov3_node_add_s32(nullptr, node, "clients", (int32_t)ov3_core_clients());
  return 0;
}

// The rest of the path after the service's node when path selects it.
const char *selects(const char *path, const char *service) {
  constexpr char kRoot[] = "/ov3/";
  size_t root = sizeof kRoot - 1, length = std::strlen(service);
  if (std::strncmp(path, kRoot, root) || std::strncmp(path + root, service, length)) return nullptr;
  const char *end = path + root + length;
  if (*end == '\0') return end;
  return *end == '/' ? end + 1 : nullptr;
}

}  // namespace

int32_t ov3_dump_status(property doc, const char *path) {
  if (!doc || !path) return -1;
  property_node ov3 = property_search(doc, nullptr, "/ov3");
  if (!ov3) ov3 = property_node_create(doc, nullptr, PROP_TYPE_VOID, "/ov3");
  if (!ov3) return -1;
  bool all = !std::strcmp(path, "/ov3") || !std::strcmp(path, "/ov3/");
  if (all && ov3_get_main() && dump_core(ov3) < 0) return -1;
  for (int32_t i = 0; i < 6; ++i) {
    if (!all && !selects(path, kServices[i])) continue;
    if (dump_service(ov3_get_main(), i, ov3) < 0) return -1;
  }
  return 0;
}
