// Local RPC server: its settings and the start and stop of its thread,
// which builds the server and hands it back.
#include <cstddef>
#include <cstring>

#include "kzm-thread.h"
#include "ov3-core.h"
#include "ov3.h"
#include "server.h"

namespace {

constexpr const char *kModule = kServerModule;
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

// Waits until the thread has built the server or given up.
ov3_server *start_thread(const server_settings &settings) {
  server_start start;
  start.settings = settings;
  start.server = nullptr;
  start.event = kzm_event_create();
  if (start.event <= 0) return log_warning(kModule, "kzm_event_create() failed."), nullptr;
  int32_t thread = kzm_thread_create(ov3_server_thread, &start, 4096, KZM_THREAD_PRIORITY_NORMAL);
  if (thread <= 0) {
    kzm_event_destroy(start.event);
    return log_warning(kModule, "kzm_thread_create() failed.%08x", (unsigned)thread), nullptr;
  }
  kzm_event_wait(start.event, 1, KZM_EVENT_WAIT_ANY, nullptr, 0);
  kzm_event_destroy(start.event);
  if (!start.server) {
    kzm_thread_join(thread, nullptr);
    kzm_thread_destroy(thread);
    return nullptr;
  }
  start.server->thread = thread;
  return start.server;
}

}  // namespace

extern "C" {

ov3_server *ov3_server_create(property_node node) {
  OV3_API_TRY {
    if (ov3_is_halted() || !node) return nullptr;
    server_settings settings;
    std::memset(&settings, 0, sizeof settings);
    if (property_psmap_import(nullptr, node, &settings, kTable) != 1)
      return log_warning(kModule, "property_psmap_import() failed."), nullptr;
    if (!settings.enable) return log_warning(kModule, "ov3-server disabled."), nullptr;
    if (!settings.enable_server) return log_warning(kModule, "ov3-server disabled for debug."), nullptr;
    if (settings.max_socks > kServerMaxSocks) {
      log_warning(kModule, "max_socks(%d)>MAX_SOCKS(%d).", (int)settings.max_socks, (int)kServerMaxSocks);
      settings.max_socks = kServerMaxSocks;
    }
    return start_thread(settings);
  }
  OV3_API_CATCH("ov3-server")
}

void ov3_server_destroy(ov3_server *server) {
  OV3_API_TRY {
    if (ov3_is_halted()) return;
    log_misc(kModule, "ov3_server_destroy");
    if (!server || server->thread <= 0) return;
    int32_t thread = server->thread;
    server->stop.store(1);
    kzm_thread_join(thread, nullptr);
    kzm_thread_destroy(thread);
  }
  OV3_API_CATCH("ov3-server")
}
}
