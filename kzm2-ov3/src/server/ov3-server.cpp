// Local RPC server: its settings and the start of its thread. The serving
// thread itself comes with the local server module; until then no server
// is made and callers get none.
#include <cstddef>
#include <cstring>

#include "ov3-core.h"
#include "ov3.h"

struct ov3_server {
  int32_t thread;
  volatile uint8_t stop;
};

namespace {

constexpr char kModule[] = "ov3-server";
constexpr uint32_t kMaxSocks = 14;

struct server_settings {
  uint32_t max_socks;
  uint16_t port;
  uint32_t bufsiz;
  uint64_t send_timeout;
  uint64_t recv_timeout;
  uint64_t data_timeout;
  char filter[70];
  uint8_t ssl;
  uint32_t nr_worker;
  uint32_t max_thread_per_client;
  uint32_t max_client;
  uint32_t max_data_size;
  uint32_t nr_data;
  uint8_t enable;
  int32_t meta_nr_item;
  int32_t meta_max_bytes;
  uint8_t enable_server;
};

const uint64_t kThirtySeconds = 30000;

#define AT(field) (uint16_t) offsetof(server_settings, field)
const psmap_row kTable[] = {
    {PSMAP_TYPE_U32, 1, AT(max_socks), 4, "server/max_socks", {.value = 14}},
    {PSMAP_TYPE_U16, 1, AT(port), 2, "server/port", {.value = 5704}},
    {PSMAP_TYPE_U32, 1, AT(bufsiz), 4, "server/bufsiz", {.value = 4096}},
    {PSMAP_TYPE_U64, 1, AT(send_timeout), 8, "server/send_timeout", {.address = &kThirtySeconds}},
    {PSMAP_TYPE_U64, 1, AT(recv_timeout), 8, "server/recv_timeout", {.address = &kThirtySeconds}},
    {PSMAP_TYPE_U64, 1, AT(data_timeout), 8, "server/data_timeout", {.address = &kThirtySeconds}},
    {PSMAP_TYPE_STR, 1, AT(filter), 70, "server/filter", {.address = "-"}},
    {PSMAP_TYPE_BOOL, 1, AT(ssl), 1, "server/ssl", {.value = 1}},
    {PSMAP_TYPE_U32, 1, AT(nr_worker), 4, "server/nr_worker", {.value = 14}},
    {PSMAP_TYPE_U32, 1, AT(max_thread_per_client), 4, "server/max_thread_per_client", {.value = 14}},
    {PSMAP_TYPE_U32, 1, AT(max_client), 4, "server/max_client", {.value = 14}},
    {PSMAP_TYPE_U32, 1, AT(max_data_size), 4, "server/max_data_size", {.value = 1024}},
    {PSMAP_TYPE_U32, 1, AT(nr_data), 4, "server/nr_data", {.value = 10}},
    {PSMAP_TYPE_BOOL, 1, AT(enable), 1, "server/enable", {.value = 1}},
    {PSMAP_TYPE_S32, 1, AT(meta_nr_item), 4, "server/meta_cache/nr_item", {.value = 10}},
    {PSMAP_TYPE_S32, 1, AT(meta_max_bytes), 4, "server/meta_cache/max_bytes", {.value = 65536}},
    {PSMAP_TYPE_BOOL, 1, AT(enable_server), 1, "debug/fscache/enable_server", {.value = 1}},
    {PSMAP_TYPE_END, 0, 0, 0, nullptr, {.value = 0}}};
#undef AT

}  // namespace

extern "C" {

ov3_server *ov3_server_create(property_node node) {
  OV3_API_TRY {
    if (ov3_is_halted() || !node) return nullptr;
    server_settings settings;
    std::memset(&settings, 0, sizeof settings);
    if (property_psmap_import(nullptr, node, &settings, kTable) != 1)
      return log_warning(kModule, "property_psmap_import() failed."), nullptr;
    if (!settings.enable) return log_misc(kModule, "ov3-server disabled."), nullptr;
    if (!settings.enable_server) return log_misc(kModule, "ov3-server disabled for debug."), nullptr;
    if (settings.max_socks > kMaxSocks) {
      log_misc(kModule, "max_socks(%d)>MAX_SOCKS(%d).", (int)settings.max_socks, (int)kMaxSocks);
      settings.max_socks = kMaxSocks;
    }
    log_misc(kModule, "no server thread in this build; local server not started.");
    return nullptr;
  }
  OV3_API_CATCH("ov3-server")
}

void ov3_server_destroy(ov3_server *server) {
  OV3_API_TRY {
    if (ov3_is_halted()) return;
    log_misc(kModule, "ov3_server_destroy");
    if (!server) return;
    server->stop = 1;
  }
  OV3_API_CATCH("ov3-server")
}
}
