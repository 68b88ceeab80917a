// ov3_query and ov3_report: the doors the game uses for its values and its
// coin and play events.
#include <cstring>

#include "ov3-client.h"
#include "ov3-control.h"
#include "ov3-core.h"
#include "services.h"
#include "ov3-status.h"
#include "pos.h"

namespace {

int32_t service_switch(void *out, int32_t size) {
  if (size < 1 || !out) return -1;
  *static_cast<uint8_t *>(out) = ov3_option(OV3_OPT_SERVICE) ? 1 : 0;
  return 1;
}

int32_t soft_id_code_pointer(void *out, int32_t size) {
  if (size < 8 || !out) return -1;
  const char *code = ov3_soft_id_code();
  std::memcpy(out, &code, 8);
  return 8;
}

}  // namespace

extern "C" {

int32_t ov3_query(uint32_t cmd, const char *path, void *out, int32_t size) {
  if (ov3_is_halted()) return -1;
  if (cmd >= 1 && cmd <= 3) return ov3_posev_query(cmd, path, out, size);
  if (cmd >= 4 && cmd <= 10) return ov3_facility_query(cmd, path, out, size);
  if (cmd == 11 || cmd == 12) return ov3_services_query(cmd, path, out, size);
  if (cmd == 13) return service_switch(out, size);
  if (cmd == 14) return soft_id_code_pointer(out, size);
  if (cmd >= 16 && cmd <= 18) return size < 0 ? -1 : ov3_status_query((int32_t)cmd, path, out, (uint32_t)size);
  log_warning("ov3", "%s: unknown cmd %d.", "ov3_query", (int)cmd);
  return -1;
}

int32_t ov3_report(uint32_t type, const char *path, int32_t count, intptr_t) {
  if (ov3_is_halted()) return -1;
  if (type == 1) return ov3_report_posev(path, count);
  if (type == 2) return ov3_report_cmd(2);
  log_warning("ov3", "%s: unknown cmd %d.", "ov3_report", (int)type);
  return -1;
}

int32_t ov3_report_one(uint32_t type, const char *path) { return ov3_report(type, path, 1, 0); }
}
