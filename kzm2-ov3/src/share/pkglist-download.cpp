// Automatic download of every listed package ("thread_download_all"): a
// check every few seconds hands each package to the file cache's batch
// download, tells the service once per package that it is done, and a
// rarer report gives the share of bytes downloaded over the whole list.
#include <atomic>
#include <cstring>

#include "balancer.h"
#include "kzm-thread.h"
#include "kzm-url.h"
#include "ov3-client.h"
#include "ov3-core.h"
#include "ov3-wtrp.h"
#include "pkglist.h"
#include "serv.h"
#include "share.h"

namespace {

constexpr const char *kModule = "pkglist";
constexpr const char *kThread = "thread_download_all";
constexpr uint64_t kPoll = 100;
constexpr uint64_t kBeforeBatch = 2000;
constexpr int32_t kTouchDelay = 1000;
constexpr uint32_t kTouchLogEvery = 8;

// Shortened by tests only (pkglist_download_set_pauses).
std::atomic<uint32_t> g_before_batch{kBeforeBatch};
std::atomic<int32_t> g_touch_delay{kTouchDelay};

#define MISC_LOG(...) SHARE_LOG(SHARE_LOG_MISC, kModule, __VA_ARGS__)

struct download_record {
  uint8_t in_use;
  pkglist_entry entry;
  uint64_t downloaded;
  uint8_t done;
  uint8_t reported;
  uint8_t seen;
};

struct batch_context {
  uint32_t address;
  uint64_t max_size;
  char name[64];
  char url[177];
  uint8_t result;
  uint8_t given;
  const uint8_t *stop;
  uint32_t calls;
};

struct download_state {
  pkglist_mach *mach;
  download_record *records;
  uint16_t count;
};

int32_t batch_report_touch(void *user, share_batch_item *) {
  auto *c = static_cast<batch_context *>(user);
  if (c->calls++ % kTouchLogEvery == 0) {
    uint64_t used = 0;
    share_ctrl(SHARE_CTRL_TOTAL_SIZE, &used);
    log_misc(kModule, "myaddr=%{ip4}, cache %lu/%lu", c->address, (unsigned long)used,
             (unsigned long)c->max_size);
  }
  if (!__atomic_load_n(c->stop, __ATOMIC_SEQ_CST)) return g_touch_delay.load(std::memory_order_relaxed);
  log_misc(kModule, "%s: finish.", "batch_report_touch");
  return -1;
}

int32_t batch_report_download(void *user, const char *alias, int32_t, const share_fscache_stat *st) {
  auto *c = static_cast<batch_context *>(user);
  constexpr const char *kName = "batch_report_download";
  if (st->state == 5) {
    log_misc(kModule, "[%u/%u] %s complete", 1u, 1u, alias);
    log_misc(kModule, "%s: %s TRUE", kName, c->name);
    c->result = 1;
  } else {
    log_misc(kModule, "[%u/%u] %s ... loading %04x %u %u/%u : %{ip4} %{timestamp} %04x %u", 1u, 1u, alias,
             (unsigned)st->progress, (unsigned)st->state, (unsigned)st->downloaded, (unsigned)st->size,
             st->source_address, st->source_timestamp, (unsigned)st->source_progress, (unsigned)st->source_state);
    log_misc(kModule, "%s: %s FALSE", kName, c->name);
    c->result = 0;
  }
  return batch_report_touch(user, nullptr);
}

int32_t batch_report_fail(void *user, const char *, int32_t, share_batch_item *) {
  auto *c = static_cast<batch_context *>(user);
  log_misc(kModule, "%s: %s FALSE", "batch_report_fail", c->name);
  c->result = 0;
  return -1;
}

// Yields the one package once.
int32_t batch_fill(void *user, char *alias, char *path) {
  auto *c = static_cast<batch_context *>(user);
  if (c->given) return -1;
  c->given = 1;
  std::memcpy(alias, c->name, sizeof c->name);
  std::memcpy(path, c->url, sizeof c->url);
  return 0;
}

const share_batch_options kBatchOptions = {batch_report_download, batch_report_fail, batch_report_touch, 1000, 2};

// dlstatus bodies: "done" takes a whole entry, "progress" a percentage.
uint8_t done_initializer(void *user, void *init_arg) {
  std::memcpy(user, init_arg, sizeof(pkglist_entry));
  return 1;
}

uint8_t done_sender(void *user, property_node node) {
  auto *e = static_cast<const pkglist_entry *>(user);
  const char *path = "";
  if (e->url) url_get(e->url, URL_GET_PATH, &path);
  ov3serv_node_str(node, "url/param", path ? path : "");
  ov3serv_node_str(node, "name", e->name);
  property_node_create(nullptr, node, PROP_TYPE_S32, "size", (int)e->size);
  return 1;
}

uint8_t progress_initializer(void *user, void *init_arg) {
  std::memcpy(user, init_arg, sizeof(int32_t));
  return 1;
}

uint8_t progress_sender(void *user, property_node node) {
  property_node_create(nullptr, node, PROP_TYPE_S32, "progress", (int)*static_cast<const int32_t *>(user));
  return 1;
}

const wtrp_methods kDlstatus[] = {
    {"done", done_initializer, done_sender, ov3serv_no_answer, WTRP_METHOD_POST, 0, 0, 1, 0, 1, nullptr},
    {"progress", progress_initializer, progress_sender, ov3serv_no_answer, WTRP_METHOD_POST, 0, 0, 1, 0, 1,
     nullptr},
    {nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0, 0, 0, nullptr}};

// One dlstatus call on the owner's context; false when it failed.
bool report(pkglist_mach *m, const char *call, void *work, void *argument) {
  wtrp_status st = {};
  wtrp_context *ctx = m->owner ? m->owner->wtrp : nullptr;
  if (!ctx || wtrp_apply_wait(ctx, call, nullptr, work, &st, argument) < 0) {
    log_warning(kModule, "wtrp_call(%s) failed.", call);
    return false;
  }
  if (st.status != 0)
    log_warning(kModule, "%s: %d,%d,%d,%d.", kThread, (int)st.status, (int)st.subcode, (int)st.status_code,
                (int)st.fault_code);
  return true;
}

bool same_package(const pkglist_entry *a, const pkglist_entry *b) {
  bool same_url = (!a->url && !b->url) || (a->url && b->url && url_compare(a->url, b->url) == 0);
  return a->size == b->size && std::strcmp(a->sum, b->sum) == 0 && std::strcmp(a->name, b->name) == 0 &&
         std::strcmp(a->secondary, b->secondary) == 0 && same_url &&
         std::memcmp(a->url_text, b->url_text, sizeof a->url_text) == 0;
}

uint64_t downloaded_of(const char *name) {
  share_fscache_stat st;
  return share_fscache_lstat(name, &st) == 1 && st.downloaded > 0 ? (uint64_t)st.downloaded : 0;
}

void record_release(download_record *r) {
  pkglist_entry_release(&r->entry);
  std::memset(r, 0, sizeof *r);
}

void track(download_state *s, const pkglist_entry *e, bool ok) {
  download_record *free_record = nullptr;
  for (uint16_t i = 0; i < s->count; ++i) {
    download_record *r = &s->records[i];
    if (!r->in_use) {
      if (!free_record) free_record = r;
      continue;
    }
    if (!same_package(&r->entry, e)) continue;
    r->downloaded = downloaded_of(e->name);
    r->done = ok;
    r->seen = 1;
    return;
  }
  if (!free_record) return;
  free_record->in_use = 1;
  pkglist_entry_copy(&free_record->entry, e);
  free_record->downloaded = downloaded_of(e->name);
  free_record->done = ok;
  free_record->seen = 1;
  free_record->reported = 0;
}

// One package through a batch download of its own; true when complete.
bool download_one(pkglist_mach *m, const pkglist_entry *e) {
  share_config_info info;
  if (share_ctrl(SHARE_CTRL_CONFIG_INFO, &info) != 0) log_fatal(kModule, "cannot get config");
  batch_context c = {info.address, info.max_size, "", "", 0, 0, &m->stop, 0};
  std::memcpy(c.name, e->name, sizeof e->name);
  bool ok = false;
  if (pkglist_download_url(e, c.url, sizeof c.url)) {
    kzm_thread_delay(g_before_batch.load(std::memory_order_relaxed));
    bool ret = share_batch_download(&c, batch_fill, 1, &kBatchOptions);
    log_misc(kModule, "ret=%u", (unsigned)ret);
    ok = c.result != 0;
  }
  log_misc(kModule, "%s: %s %s.", kThread, e->name, ok ? "OK" : "NG");
  if (!ok) {
    // Linked for the cache's own downloader to fetch later.
    int32_t desc = pkglist_pkg_open_entry(m, e);
    if (desc > 0) ov3_pkg_close(desc);
  }
  return ok;
}

// Walks the list; false when it ended early (no list, list replaced,
// an entry that could not be read).
bool scan(download_state *s) {
  int32_t list = pkglist_open_on(s->mach);
  if (!list) {
    MISC_LOG("%s: no list.", kThread);
    return false;
  }
  bool complete = false;
  for (;;) {
    pkglist_entry e = {};
    int32_t step = pkglist_step_copy(list, &e);
    if (step == 0) {
      MISC_LOG("%s: list scan done.", kThread);
      complete = true;
      break;
    }
    if (step == -1) {
      MISC_LOG("%s: list changed.", kThread);
      break;
    }
    if (step < 0) {
      log_warning(kModule, "%s: overflow / list changed.", kThread);
      break;
    }
    track(s, &e, download_one(s->mach, &e));
    pkglist_entry_release(&e);
    if (pkglist_stopping(s->mach)) break;
  }
  ov3_pkglist_close(list);
  return complete;
}

void report_done(download_state *s) {
  uint32_t complete = 0, incomplete = 0;
  for (uint16_t i = 0; i < s->count; ++i) {
    download_record *r = &s->records[i];
    if (!r->in_use) continue;
    if (!r->seen) {
      record_release(r);
      continue;
    }
    if (!r->done) {
      ++incomplete;
      continue;
    }
    ++complete;
    if (r->reported) continue;
    log_misc(kModule, "%s: %s download done.", kThread, r->entry.name);
    pkglist_entry work;
    report(s->mach, "dlstatus.done", &work, &r->entry);
  }
  bool all = complete > 0 && incomplete == 0;
  if (all) log_misc(kModule, "all files downloaded.");
  __atomic_store_n(&s->mach->all_downloaded, (uint8_t)all, __ATOMIC_SEQ_CST);
}

void check(download_state *s) {
  for (uint16_t i = 0; i < s->count; ++i) {
    s->records[i].reported = s->records[i].done;
    s->records[i].seen = 0;
  }
  if (scan(s)) report_done(s);
}

void report_progress(download_state *s) {
  uint64_t downloaded = 0, sizes = 0;
  for (uint16_t i = 0; i < s->count; ++i) {
    if (!s->records[i].in_use) continue;
    downloaded += s->records[i].downloaded;
    sizes += (uint64_t)(uint32_t)s->records[i].entry.size;
  }
  int32_t percent = sizes ? (int32_t)(downloaded * 100 / sizes) : 0;
  int32_t work;
  report(s->mach, "dlstatus.progress", &work, &percent);
}

void run(download_state *s, ov3_balancer2 *checks, ov3_balancer2 *progress) {
  while (!pkglist_stopping(s->mach)) {
    kzm_thread_delay(kPoll);
    if (!__atomic_load_n(&g_share.auto_download, __ATOMIC_RELAXED)) continue;
    if (ov3_balancer2_is_due(checks)) {
      ov3_balancer2_notify_accessed(checks);
      check(s);
    }
    if (!pkglist_stopping(s->mach) && ov3_balancer2_is_due(progress)) {
      ov3_balancer2_notify_accessed(progress);
      report_progress(s);
    }
  }
}

}  // namespace

int32_t pkglist_dlstatus_add(void) { return wtrp_module_add("dlstatus", "dlstatus", nullptr, kDlstatus); }

void pkglist_download_set_pauses(uint32_t before_batch, uint32_t between_looks) {
  g_before_batch.store(before_batch ? before_batch : kBeforeBatch, std::memory_order_relaxed);
  g_touch_delay.store(between_looks ? (int32_t)between_looks : kTouchDelay, std::memory_order_relaxed);
}

void pkglist_download_schedule(pkglist_mach *m) {
  m->download_checks = ov3_balancer2_new("pkglist-download-all-check", 10, true, false);
  m->download_progress = ov3_balancer2_new("pkglist-download-all-progress", 1800, true, false);
}

void pkglist_download_unschedule(pkglist_mach *m) {
  ov3_balancer2_delete(m->download_checks);
  ov3_balancer2_delete(m->download_progress);
  m->download_checks = m->download_progress = nullptr;
}

intptr_t pkglist_download_all(void *mach) {
  pkglist_mach *m = static_cast<pkglist_mach *>(mach);
  download_state s = {m, nullptr, g_share.nr_entry};
  uint32_t bytes = (uint32_t)s.count * (uint32_t)sizeof(download_record);
  s.records = static_cast<download_record *>(ov3_malloc(bytes ? bytes : 1));
  if (!s.records) {
    log_warning(kModule, "%s: no more memory.1.", kThread);
    pkglist_download_unschedule(m);
    return 0;
  }
  std::memset(static_cast<void *>(s.records), 0, bytes);
  if (m->download_checks && m->download_progress)
    run(&s, m->download_checks, m->download_progress);
  else
    log_warning(kModule, "cannot create balancer");
  pkglist_download_unschedule(m);
  for (uint16_t i = 0; i < s.count; ++i) record_release(&s.records[i]);
  ov3_free(s.records);
  return 0;
}
