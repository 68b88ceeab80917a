// Network log boot: the RPC module, the transport settings of the platform
// logger, the sender, and the appender factory the logger calls for every
// logger whose network log is on.
#include "netlog.h"
#include "ov3-client.h"
#include "ov3-core.h"
#include "ov3-wtrp.h"
#include "wtrp.h"

namespace {

struct netlog_appender {
  log_appender ops;
  netlog_channel *channel;
  uint32_t logging_level;
};

struct Boot {
  wtrp_context *ctx = nullptr;
  bool own_ctx = false;
  int32_t hook = -1;
};
Boot g_boot;

void appender_destroy(log_appender *self) {
  auto *a = reinterpret_cast<netlog_appender *>(self);
  netlog_channel_retire(a->channel);
  a->channel = nullptr;
}

void appender_write(log_appender *self, uint32_t time, uint32_t level, const void *data,
                    uint32_t size) {
  auto *a = reinterpret_cast<netlog_appender *>(self);
  if (a->channel) netlog_write(a->channel, time, level, data, size);
}

int32_t appender_query(log_appender *self, int32_t command, void *) {
  auto *a = reinterpret_cast<netlog_appender *>(self);
  return command == 0 || command == 1 ? (int32_t)a->logging_level : 0;
}

void release_context() {
  if (g_boot.own_ctx && g_boot.ctx) wtrp_dispose(g_boot.ctx);
  g_boot = Boot{};
}

}  // namespace

log_appender *netlog_appender_factory(const log_netlog_config *config) {
  netlog_channel *ch = netlog_channel_create(config->name, config->sz_history, config->nr_history,
                                             config->trigger_level, config->history_keep);
  if (!ch) return nullptr;
  auto *a = static_cast<netlog_appender *>(ov3_malloc(sizeof(netlog_appender)));
  if (!a || netlog_channel_add(ch) < 0) {
    ov3_free(a);
    netlog_channel_free(ch);
    return nullptr;
  }
  a->ops = {appender_destroy, appender_write, appender_query};
  a->channel = ch;
  a->logging_level = config->logging_level;
  return &a->ops;
}

void netlog_logger_shutdown(void *) {
  log_ctl(nullptr, LOG_CTL_SET_NETLOG_FACTORY, (log_netlog_factory) nullptr);
  netlog_stop();
}

int32_t netlog_appender_boot(void) {
  int32_t rc = netlog_module_add();
  if (rc < 0) return rc;
  log_netlog_wtrp settings{};
  log_ctl(nullptr, LOG_CTL_GET_NETLOG_WTRP, &settings);
  ov3_client *main = ov3_get_main();
  if (settings.szbuf == 0) {
    g_boot.ctx = main ? main->wtrp : nullptr;
  } else {
    g_boot.ctx = ov3_wtrp_new(settings.szbuf, "UTF-8");
    g_boot.own_ctx = true;
  }
  if (!g_boot.ctx) {
    release_context();
    return -1;
  }
  rc = netlog_start(g_boot.ctx, settings.retry_time, settings.retry_count);
  if (rc < 0) {
    release_context();
    return rc;
  }
  log_ctl(nullptr, LOG_CTL_SET_NETLOG_FACTORY, netlog_appender_factory);
  g_boot.hook = log_ctl(nullptr, LOG_CTL_ADD_SHUTDOWN_HOOK, netlog_logger_shutdown, (void *)nullptr);
  if (g_boot.hook < 0) {
    rc = g_boot.hook;
    log_ctl(nullptr, LOG_CTL_SET_NETLOG_FACTORY, (log_netlog_factory) nullptr);
    netlog_stop();
    release_context();
    return rc;
  }
  return 0;
}

void netlog_appender_shutdown(void) {
  if (g_boot.hook >= 0) log_ctl(nullptr, LOG_CTL_DEL_SHUTDOWN_HOOK, g_boot.hook);
  netlog_logger_shutdown(nullptr);
  release_context();
}
