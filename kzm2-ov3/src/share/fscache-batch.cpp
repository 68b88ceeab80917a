// Batch downloads: a caller's fill callback names aliases and locations;
// up to count of them are linked and watched until complete, with retries,
// and the caller's callbacks pace the loop.
#include <cstring>

#include "kzm-thread.h"
#include "kzm-time.h"
#include "ov3-core.h"
#include "share.h"

namespace {

constexpr const char *kModule = "fscache";
constexpr int32_t kDefaultDelay = 1000;
constexpr uint32_t kDefaultRetryInterval = 30000;
constexpr uint8_t kDefaultRetryLimit = 1;
constexpr int32_t kLocalItems = 2;
constexpr int32_t kNoDelay = 0x7FFFFFFF;
constexpr int32_t kWaitStep = 100;

struct batch {
  void *user;
  share_batch_options options;
  share_batch_item *items;
  int32_t count;
  int32_t delay;  // kNoDelay until a callback set one in this pass
  share_batch_item *pending;
  share_fscache_stat last;
};

share_batch_options options_of(const share_batch_options *given) {
  share_batch_options o = {nullptr, nullptr, nullptr, kDefaultRetryInterval, kDefaultRetryLimit};
  if (given) o = *given;
  return o;
}

void free_item(share_batch_item *item) { std::memset(item, 0, sizeof *item); }

void retry(batch *b, share_batch_item *item, uint64_t now) {
  if (now - item->time < b->options.retry_interval) return;
  if (++item->retries > b->options.retry_limit) {
    b->delay = b->options.fail ? b->options.fail(b->user, item->alias, item->result, item)
                               : kDefaultDelay;
    share_fscache_link(item->alias, nullptr);
    free_item(item);
    return;
  }
  item->time = now;
  item->linked = 0;
}

void watch(batch *b, share_batch_item *item, uint64_t now) {
  if (!item->linked) {
    int32_t r = share_fscache_link(item->alias, item->path);
    if (r == 0 || r == SHARE_ERR(SC_ALREADY)) {
      item->linked = 1;
      item->time = now;
    } else {
      retry(b, item, now);
    }
    return;
  }
  share_fscache_stat st;
  if (!share_fscache_lstat(item->alias, &st)) std::memset(&st, 0, sizeof st);
  b->last = st;
  if (st.state == 5) {
    b->delay = b->options.done ? b->options.done(b->user, item->alias, item->result, &st)
                               : kDefaultDelay;
    free_item(item);
  } else if (st.state != 0) {
    b->pending = item;
  } else {
    retry(b, item, now);
  }
}

// Fills free items until the callback runs dry; false once it has.
bool fill(batch *b, share_batch_fill callback, bool dry) {
  for (int32_t i = 0; !dry && i < b->count; ++i) {
    share_batch_item *item = &b->items[i];
    if (item->in_use) continue;
    free_item(item);
    item->in_use = 1;
    item->result = callback(b->user, item->alias, item->path);
    item->alias[sizeof item->alias - 1] = 0;
    item->path[sizeof item->path - 1] = 0;
    if (item->result < 0) {
      free_item(item);
      dry = true;
    }
  }
  return dry;
}

bool any_in_use(const batch *b) {
  for (int32_t i = 0; i < b->count; ++i)
    if (b->items[i].in_use) return true;
  return false;
}

// A callback's delay, cut short by the shutdown.
void wait_unless_shutting_down(int32_t delay) {
  for (int32_t left = delay; left > 0 && !share_shutting_down(); left -= kWaitStep)
    kzm_thread_delay((uint64_t)(left < kWaitStep ? left : kWaitStep));
}

}  // namespace

extern "C" bool share_batch_download(void *user, share_batch_fill fill_callback, int32_t count,
                                     const share_batch_options *options) {
  OV3_API_TRY {
    if (!fill_callback || count < 1 || !share_batch_enter()) return false;
    share_batch_item local[kLocalItems];
    share_batch_item *items = count <= kLocalItems
                                  ? local
                                  : static_cast<share_batch_item *>(
                                        ov3_malloc((uint32_t)count * (uint32_t)sizeof(share_batch_item)));
    if (!items) {
      log_warning(kModule, "batch: no memory for %d items", (int)count);
      share_batch_leave();
      return false;
    }
    std::memset(items, 0, (size_t)count * sizeof(share_batch_item));
    batch b = {user, options_of(options), items, count, kNoDelay, nullptr, {}};
    bool dry = false;
    for (;;) {
      if (share_shutting_down()) {
        dry = false;
        break;
      }
      dry = fill(&b, fill_callback, dry);
      uint64_t now = kzm_time_get_msec();
      b.delay = kNoDelay;
      b.pending = nullptr;
      // A callback's negative delay ends the pass at once.
      for (int32_t i = 0; i < count && (b.delay == kNoDelay || b.delay >= 0); ++i)
        if (items[i].in_use) watch(&b, &items[i], now);
      // Items all ended while the callback still has more: fill again now.
      if (!any_in_use(&b) && dry) break;
      if (!any_in_use(&b) && (b.delay == kNoDelay || b.delay >= 0)) continue;
      if (b.delay == kNoDelay) {
        if (b.pending)
          b.delay = b.options.done ? b.options.done(user, b.pending->alias, b.pending->result, &b.last)
                                   : kDefaultDelay;
        else
          b.delay = b.options.idle ? b.options.idle(user, items) : kDefaultDelay;
      }
      if (b.delay < 0) break;
      wait_unless_shutting_down(b.delay);
    }
    if (items != local) ov3_free(items);
    share_batch_leave();
    return dry;
  }
  OV3_API_CATCH(kModule)
}
