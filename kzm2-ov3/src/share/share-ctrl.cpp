// Share control: the control entry with its commands, and the download and
// serve pauses that workers and the peer server ask about.
#include <cstdarg>
#include <cstring>

#include "kzm-thread.h"
#include "kzm-time.h"
#include "ov3-core.h"
#include "pkglist.h"
#include "services.h"
#include "share.h"
#include "wtrp.h"

namespace {

constexpr const char *kModule = "ov3-share";
constexpr uint32_t kHookInterval = 60;
constexpr uint64_t kPauseStep = 100;

// Slot 0 holds the download pause and slot 1 the serve pause. Workers read them while a control
// call writes them, so run() and share_pause_query() use atomic access and take no lock.
uint32_t g_pause[2];  // entry-clock deadlines, 0: not paused
uint32_t g_last_hook;

// Zero seconds gives deadline 0, which the clock has always reached, so it ends a running pause.
// At clock 500, 30 seconds gives 530.
uint32_t deadline_after(uint32_t seconds) { return seconds ? share_clock_now() + seconds : 0; }

void debug_dump() {
  log_misc(kModule, "debug: begin.");
  log_misc(kModule, "debug: conf: nr_file=%d, retry(server/direct)=%d/%d, max_size=%ld, pool_dir=%s",
           (int)g_share.nr_files, (int)g_share.retry_time_server, (int)g_share.retry_time_direct,
           (long)g_share.max_size, g_share.pool_dir);
  share_fscache_entry_dump(kModule);
  log_misc(kModule, "debug: end.");
}

// The lookup's result is all that matters here: the reference is given back at once, and a null
// alias returns the same error as a failed lookup.
int32_t want(const char *alias) {
  if (!alias) return SHARE_ERR(SC_EXIST);
  share_fid fid;
  share_fid_from_alias(alias, &fid);
  share_fscache_entry *e = share_fscache_entry_find(&fid, true);
  if (!e) return SHARE_ERR(SC_EXIST);
  share_fscache_entry_release(e);
  return 0;
}

// The output is cleared before the alias is looked at, so a caller that ignores the error reads
// address 0 and not a stale value. The address is copied under the entry lock, and the reference
// is released after the unlock because the lock lives in the entry.
int32_t source_of(const char *alias, uint32_t *address) {
  if (!address) return SHARE_ERR(SC_INVAL);
  *address = 0;
  if (!alias) return SHARE_ERR(SC_NONET);
  share_fid fid;
  share_fid_from_alias(alias, &fid);
  share_fscache_entry *e = share_fscache_entry_find(&fid, false);
  if (!e) return SHARE_ERR(SC_NONET);
  share_entry_lock(e);
  *address = e->source.address;
  share_entry_unlock(e);
  share_fscache_entry_release(e);
  return 0;
}

struct total {
  uint64_t bytes;
};

// Entries in state 0 or of unknown size are left out, since the unknown marker would be added as
// if it were a byte count. The cast through uint32_t keeps a size with its top bit set from being
// sign-extended into a huge 64-bit number.
void add_size(share_fscache_entry *e, void *arg) {
  if (e->state != 0 && e->size != kShareSizeUnknown) static_cast<total *>(arg)->bytes += (uint32_t)e->size;
}

void fill_info(share_config_info *info) {
  std::memset(info, 0, sizeof *info);
  info->max_size = g_share.max_size;
  info->nr_files = g_share.nr_files;
  info->nr_open = g_share.nr_open;
  info->nr_worker = g_share.nr_worker;
  info->address = share_own_address();
  info->port = g_share.port;
  info->nr_node = g_share.nr_node;
  info->iface = g_share.iface;
  info->period = g_share.period;
  info->min_force = g_share.min_force;
  info->nr_desc = g_share.nr_desc;
  // Configured 0, the server's port is the one the system picked.
  info->proxy_port = g_share.proxy_port ? g_share.proxy_port : share_fscache_server_port();
  info->max_bps_server = g_share.max_bps_server;
  // This is the limit that direct transfers really run with, the same field the HTTP handler
  // passes to its copy loop.
  info->max_bps_direct = g_share.effective_max_bps_direct;
  info->retry_time_server = g_share.retry_time_server;
  info->retry_time_direct = g_share.retry_time_direct;
}

// Each case takes its own arguments from ap, so the caller must pass exactly the types named here,
// in this order. An unknown command returns SC_PERM without touching ap.
int32_t run(uint32_t command, va_list ap) {
  switch (command) {
    case SHARE_CTRL_DEBUG_DUMP:
      debug_dump();
      return 0;
    case SHARE_CTRL_PKGLIST_DUMP:
      share_pkglist_dump();
      return 0;
    case SHARE_CTRL_PKGLIST_CLIENT:
      ov3_client_pkglist_debug(va_arg(ap, int));
      return 0;
    case SHARE_CTRL_DOWNLOADS_DONE:
      return share_pkglist_all_downloaded() ? 0 : SHARE_ERR(SC_INPROGRESS);
    case SHARE_CTRL_PAUSE_DOWNLOAD:
    case SHARE_CTRL_PAUSE_SERVE:
      // The subtraction maps the download command to slot 0 and the serve command to slot 1, so
      // the two constants must stay adjacent and in this order.
      __atomic_store_n(&g_pause[command - SHARE_CTRL_PAUSE_DOWNLOAD],
                       deadline_after(va_arg(ap, uint32_t)), __ATOMIC_RELAXED);
      return 0;
    case SHARE_CTRL_WANT:
      return want(va_arg(ap, const char *));
    case SHARE_CTRL_SOURCE: {
      // The alias is taken in a statement of its own because C++ does not fix the order in which
      // call arguments are evaluated; two va_arg uses in one call could swap.
      const char *alias = va_arg(ap, const char *);
      return source_of(alias, va_arg(ap, uint32_t *));
    }
    case SHARE_CTRL_RESET:
      share_fscache_reset_all(va_arg(ap, int) != 0);
      share_fscache_pool_rebuild();
      return 0;
    case SHARE_CTRL_CONFIG_INFO: {
      share_config_info *info = va_arg(ap, share_config_info *);
      if (!info) return SHARE_ERR(SC_INVAL);
      fill_info(info);
      return 0;
    }
    case SHARE_CTRL_TOTAL_SIZE: {
      uint64_t *out = va_arg(ap, uint64_t *);
      if (!out) return SHARE_ERR(SC_INVAL);
      total t = {0};
      share_fscache_entry_each(add_size, &t);
      *out = t.bytes;
      return 0;
    }
    case SHARE_CTRL_SERVER_STATE: {
      int32_t *out = va_arg(ap, int32_t *);
      if (!out) return SHARE_ERR(SC_INVAL);
      *out = share_fscache_server_state();
      return 0;
    }
    default:
      return SHARE_ERR(SC_PERM);
  }
}

}  // namespace

void share_ctrl_shutdown(void *) {
  if (share_log_on(SHARE_LOG_MISC)) log_misc("share-ctrl", "share_ctrl_shutdown");
}

void share_ctrl_boot(void) {
  // These are plain stores, so this has to run before other threads use the pauses or the activity
  // hook.
  g_pause[0] = g_pause[1] = 0;
  g_last_hook = 0;
}

// Passes on at most one notification per interval, however often it is called. With the last one
// at 100, a call at 160 returns and a call at 161 goes through. The unsigned difference stays
// right when the clock wraps.
void share_activity_notify(void) {
  uint32_t now = share_clock_now();
  uint32_t last = __atomic_load_n(&g_last_hook, __ATOMIC_RELAXED);
  if (now - last <= kHookInterval) return;
  // Several threads may have read the same old value; the exchange lets one of them win, and the
  // others skip the notification.
  if (__atomic_compare_exchange_n(&g_last_hook, &last, now, false, __ATOMIC_RELAXED, __ATOMIC_RELAXED))
    wtrp_notify_activity(0);
}

// Returns 0 when not paused, 1 when paused and the caller does not want to wait, and -1 on
// shutdown. The argument which indexes g_pause, so it must be 0 or 1.
int32_t share_pause_query(bool wait, int which) {
  for (;;) {
    if (share_shutting_down()) return -1;
    uint32_t now = share_clock_now();
    // Reading the deadline again on each round lets a later command lengthen, shorten or end a
    // pause that someone is already waiting in. With deadline 530, clock 529 is still paused and
    // 530 is not.
    uint32_t deadline = __atomic_load_n(&g_pause[which], __ATOMIC_RELAXED);
    if (now >= deadline) return 0;
    share_activity_notify();
    if (!wait) return 1;
    kzm_thread_delay(kPauseStep);
  }
}

extern "C" int32_t share_ctrl(uint32_t command, ...) {
  OV3_API_TRY {
    va_list ap;
    va_start(ap, command);
    int32_t r = run(command, ap);
    va_end(ap);
    return r;
  }
  OV3_API_CATCH("ov3-share")
}
