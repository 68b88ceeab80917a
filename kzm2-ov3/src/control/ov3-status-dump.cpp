// The status dump of the six service state machines under "/ov3".
#include <cstring>

#include "control.h"
#include "ov3-client.h"
#include "ov3-later.h"

namespace {

const char *const kServices[6] = {"services", "pcbtracker", "pcbevent", "message", "facility", "apsmanager"};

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
  for (int32_t i = 0; i < 6; ++i) {
    const char *rest = all ? "" : selects(path, kServices[i]);
    if (!rest) continue;
    if (ov3_service_dump(ov3_get_main(), i, ov3, rest) < 0) return -1;
  }
  return 0;
}
