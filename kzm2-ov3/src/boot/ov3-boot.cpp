// Library boot and shutdown: configuration, identity, environment values,
// the modules in their fixed order, each with its shutdown hook.
#include <cstring>

#include "kzm-boot.h"
#include "kzm-finalize-hook.h"
#include "kzm-fs.h"
#include "kzm-net.h"
#include "kzm-std.h"
#include "keepalive.h"
#include "ov3-client.h"
#include "ov3-config.h"
#include "ov3-core.h"
#include "ovcoin-core.h"
#include "uploader.h"
#include "services.h"
#include "pos.h"
#include "clients.h"
#include "share-boot.h"
#include "msgbuf.h"
#include "netlog.h"
#include "serv.h"
#include "session.h"
#include "ov3-status.h"
#include "servurl.h"
#include "services.h"
#include "wtrp.h"

namespace {

constexpr char kBoot[] = "ov3-boot";
constexpr uint32_t kHooks = 32;

finalize_hook_list *g_finalizers = nullptr;
alignas(8) char g_hook_buffer[sizeof(finalize_hook_list) + (kHooks + 1) * sizeof(finalize_hook_entry)];
ov3_server *g_server = nullptr;
ov3_config g_config;

void add_finalizer(void (*func)(void *)) {
  if (finalize_hook_add(g_finalizers, func, nullptr) < 0) log_fatal(kBoot, "cannot add finalizer");
}

void network_reset(void *) {
  if (!ov3_option(OV3_OPT_NET_RESET)) return;
  log_misc(kBoot, "notify sntp");
  sntp_set_server(0, 0);
  for (const char *path : {"/dev/nvram/keepalive.xml", "/dev/nvram/sntp.xml"}) {
    log_misc(kBoot, "remove %s", std::strrchr(path, '/') + 1);
    if (kzm_fs_remove(path) < 0) log_misc(kBoot, "failed to remove '%s'", path);
  }
  log_misc(kBoot, "remove proxy cache");
  share_discard_cache();
}

void set_env(const char *name, const char *value) {
  char old[128];
  if (std_getenv(name, old, sizeof old) > 0 && std::strcmp(old, value))
    log_warning("ov3", "has already been set(%s). overwrite(%s)", old, value);
  int32_t rc = std_setenv(name, value);
  if (rc < 0)
    log_warning("ov3", "setenv : %s='%s' failure, %d", name, value, (int)rc);
  else
    log_info("ov3", "setenv : %s='%s'", name, value);
}

void check_account(property_node node) {
  char env[64] = "";
  bool has_env = std_getenv("/env/profile/account_id", env, sizeof env) > 1;
  if (!g_config.accountid[0]) {
    if (!has_env) log_fatal(kBoot, "boot: bad account ID(%s/%s)", "NIL", "NIL");
    std_strlcpy(g_config.accountid, env, sizeof g_config.accountid);
  } else if (has_env && std::strcmp(env, g_config.accountid)) {
    log_fatal(kBoot, "boot: bad account ID(%s/%s)", g_config.accountid, env);
  }
  if (!ov3_is_product_mode()) return;
  while (property_node debug = property_search(nullptr, node, "debug")) property_node_remove(debug);
}

void read_configuration(property_node node) {
  char name[16] = "";
  property_node_name(node, name, sizeof name);
  if (std::strcmp(name, "ov3")) log_fatal(kBoot, "boot: bad node name '%s'", name);
  if (ov3_config_import(node, &g_config) != 1) log_fatal(kBoot, "boot: property_psmap_import() failed.");
  ov3_config_dump(&g_config);
  if (!check_soft_id_code(&g_config)) log_fatal(kBoot, "boot: bad soft id code.");
  if (!check_pcbid(g_config.pcbid)) log_fatal(kBoot, "boot: bad pcbid.");
  ov3_option_set(OV3_OPT_PRODUCT, (uint8_t)kzm_is_product_mode());
  check_account(node);
}

void publish_identity() {
  set_env("/env/profile/system_id", g_config.pcbid);
  set_env("/env/profile/hardware_id", g_config.hardid);
  set_env("/env/profile/license_id", g_config.softid);
  set_env("/env/profile/software_id", g_config.softid);
  set_env("/env/profile/account_id", g_config.accountid);
  char code[64];
  std_snprintf(code, sizeof code, "%.3s:%s:%s:%s:%s", g_config.model, g_config.dest, g_config.spec,
               g_config.rev, g_config.ext);
  set_env("/env/profile/soft_id_code", code);
}

constexpr uint32_t kMessageBufferSize = 4096;
void destroy_message_buffer(void *) { ov3_msgbuf_destroy(); }

void stop_network_log(void *) { netlog_appender_shutdown(); }

void boot_network_log() {
  if (netlog_appender_boot() < 0) {
    log_warning(kBoot, "netlog_appender_boot() failed.");
    return;
  }
  log_misc(kBoot, "netlog_appender_boot() succeeded.");
  add_finalizer(stop_network_log);
}

void start_network() {
  static const uint8_t kDefaults[9] = {1, 0, 0, 0, 1, 0, 1, 0, 0};
  for (uint32_t i = 0; i < 9; ++i) ov3_option_set(i, kDefaults[i]);
  char host[128];
  const char *services = g_config.services;
  if (std::strchr(services, '/')) {
    url_object *url = url_parse(services, 0);
    const char *name = nullptr;
    if (!url || !url_get(url, URL_GET_HOST, &name)) log_fatal(kBoot, "url parse error '%s'", services);
    std_strlcpy(host, name, sizeof host);
    url_release(url);
  } else {
    std_strlcpy(host, services, sizeof host);
  }
  uint8_t key[26];
  if (!ov3_config_cipher_key(&g_config, key)) log_fatal(kBoot, "boot: bad cipher key.");
  wtrp_crypt_set_constant(key);
  std::memset(key, 0, sizeof key);
  wtrp_init(host, g_config.url_slash, g_config.ssl, g_config.http11, g_config.wtrp11, g_config.tag,
            g_config.use_x_info, g_config.server_port, g_config.server_ssl);
  add_finalizer(wtrp_finish);
  stm_event_table_build(ov3_core_step);
  if (ov3_services_add() < 0) log_fatal(kBoot, "ov3_services_add() failed.");
  if (ov3_pcbtracker_add() < 0) log_fatal(kBoot, "ov3_pcbtracker_add() failed.");
  if (ov3_pcbevent_add() < 0) log_fatal(kBoot, "ov3_pcbevent_add() failed.");
  if (ov3_message_add() < 0) log_fatal(kBoot, "ov3_message_add() failed.");
  if (ov3_facility_add() < 0) log_fatal(kBoot, "ov3_facility_add() failed.");
  if (ov3_apsmanager_add() < 0) log_fatal(kBoot, "ov3_apsmanager_add() failed.");
  if (ov3serv_sidmgr_add() < 0) log_fatal(kBoot, "ov3serv_sidmgr_add() failed.");
  char url[160];
  if (!std::strchr(services, '/')) {
    if (std_snprintf(url, sizeof url, "http://%s/", services) > 127)
      log_fatal(kBoot, "services url too long.");
    services = url;
  }
  servurl_set_production_hosts(g_config.production_hosts);
  servurl_boot(services, g_config.nr_notifier);
  add_finalizer(servurl_finish);
  if (ov3_msgbuf_create(kMessageBufferSize) < 0) log_fatal(kBoot, "ov3_msgbuf_create() failed.");
  add_finalizer(destroy_message_buffer);
}

void apply_options() {
  ov3_option_set(OV3_OPT_SERVICE, g_config.opt_service);
  ov3_option_set(OV3_OPT_PCBEVENT, g_config.opt_pcbevent);
  ov3_option_set(2, 0);
  ov3_option_set(OV3_OPT_PCBEVENT_STM, g_config.opt_pcbevent);
  ov3_option_set(OV3_OPT_ALWAYS_ONE, 1);
  ov3_option_set(OV3_OPT_PCBEVENT_QUEUE, g_config.opt_pcbevent);
  ov3_option_set(OV3_OPT_BOOKKEEPING, g_config.opt_bookkeeping);
  ov3_option_set(OV3_OPT_APSMANAGER, g_config.opt_apsmanager);
}

void shutdown_facility(void *) { ov3_facility_shutdown(); }

void dispose_main(void *) {
  ov3_client *main = ov3_get_main();
  ov3_set_main(nullptr);
  if (main) ov3_dispose(main);
}

int32_t ntp_notifier(const ov3_target *target, void *, void *) {
  uint32_t address = 0;
  uint16_t port = 0;
  url_get(target->url, URL_GET_ADDRESS, &address);
  url_get(target->url, URL_GET_PORT, &port);
  sntp_set_server(address, port);
  return 1;
}

void remove_notifiers(void *) {
  ov3_servurl_unregister_notifier("ntp", ntp_notifier, nullptr);
  ov3_servurl_unregister_notifier("kzm_share", share_override_notifier, nullptr);
}

void make_main_client() {
  ov3_identity identity;
  ov3_identity_from_config(&g_config, &identity);
  ov3_client *list = nullptr;
  ov3_client *main = ov3_new(&list, &identity);
  if (!main) log_fatal(kBoot, "%s: ov3_new() failed.", "ov3_make_wtrp_object");
  ov3_set_main(main);
  add_finalizer(dispose_main);
}

void register_optional_modules() {
  if (g_config.service_cardmng && ov3serv_cardmng_add() < 0)
    log_fatal(kBoot, "%s: ov3serv_cardmng_add() failed.", "ov3_boot");
  if (g_config.service_package && ov3serv_package_add() < 0)
    log_fatal(kBoot, "%s: ov3serv_package_add() failed.", "ov3_boot");
}

void clear_globals() {
  ov3_set_main(nullptr);
  g_finalizers = nullptr;
  g_server = nullptr;
  ov3_option_clear_all();
}

}  // namespace

int32_t ov3_finalizer_add(void (*func)(void *)) {
  return g_finalizers ? finalize_hook_add(g_finalizers, func, nullptr) : -1;
}

extern "C" {

void ov3_boot(property_node node) {
  OV3_API_TRY {
    if (ov3_is_halted()) return;
    log_misc(kBoot, "startup");
    if (!node) log_fatal(kBoot, "bad property(NULL)");
    clear_globals();
    g_finalizers = finalize_hook_init(g_hook_buffer, sizeof g_hook_buffer, kHooks);
    if (!g_finalizers) log_fatal(kBoot, "cannot create finalizer");
    read_configuration(node);
    if (!ov3_option(OV3_OPT_PRODUCT)) log_warning(kBoot, "NOW DEVELOP MODE. enable debug module[s]");
    ov3_option_set(OV3_OPT_LTE, g_config.lte_enable);
    if (g_config.lte_enable) log_warning(kBoot, "LTE enable");
    ov3_option_set(OV3_OPT_NET_RESET, 0);
    add_finalizer(network_reset);
    wtrp_module_boot(property_search(nullptr, node, "debug"));
    add_finalizer(wtrp_module_finish);
    publish_identity();
    sntp_wait();
    start_network();
    wtrp_session_boot(node);
    add_finalizer(wtrp_session_shutdown);
    apply_options();
    share_balancer_seed(g_config.pcbid);
    ov3_services_boot();
    add_finalizer(ov3_services_finish);
    ov3_facility_boot(g_config.encoding);
    add_finalizer(shutdown_facility);
    make_main_client();
    ov3_posev_init(ov3_get_main(), node, g_config.pos_nr_coinslot, g_config.pos_sz_opt_buf);
    add_finalizer(ov3_posev_shutdown);
    share_boot(ov3_get_main(), g_config.share_config_file, property_search(nullptr, node, "debug/fscache"));
    add_finalizer(share_finalize);
    ov3_ovcoin_boot(ov3_get_main(), node);
    add_finalizer(ov3_ovcoin_shutdown);
    ov3_uploader_boot(ov3_get_main(), node, g_config.pcbid);
    add_finalizer(ov3_uploader_shutdown);
    kzm_keepalive_boot();
    add_finalizer(kzm_keepalive_shutdown);
    status_init(ov3_get_main());
    add_finalizer(ov3_status_finish);
    ov3_client_boot(node, g_config.nr_clients, g_config.sz_conf_buf, g_config.sz_opt_buf,
                    g_config.client_nr_coinslot, ov3_get_main());
    add_finalizer(ov3_client_shutdown);
    if (ov3_start(ov3_get_main()) < 0) log_fatal(kBoot, "ov3_start() failed.");
    ov3_servurl_register_notifier("ntp", ntp_notifier, nullptr);
    ov3_servurl_register_notifier("kzm_share", share_override_notifier, nullptr);
    add_finalizer(remove_notifiers);
    boot_network_log();
    register_optional_modules();
    g_server = ov3_server_create(node);
    finalize_hook_list *moved = finalize_hook_move(g_finalizers);
    if (!moved) log_fatal(kBoot, "finalizer_fix failed.");
    g_finalizers = moved;
    std::memset(&g_config, 0, sizeof g_config);
    log_misc("ov3_boot", "complete");
  }
  OV3_API_CATCH("ov3-boot")
}

void ov3_shutdown(void) {
  OV3_API_TRY {
    if (ov3_is_halted()) return;
    log_misc("ov3_shutdown", "ov3_server_destroy");
    if (g_server) ov3_server_destroy(g_server);
    g_server = nullptr;
    log_misc("ov3_shutdown", "call finalizer");
    finalize_hook_run(g_finalizers);
    clear_globals();
    log_misc("ov3_shutdown", "done");
  }
  OV3_API_CATCH("ov3-boot")
}
}
