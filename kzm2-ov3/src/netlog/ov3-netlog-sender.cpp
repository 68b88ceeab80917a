// The network log's sender thread: collects the queued blocks of every
// channel as one batch and uploads them with "ins.netlog", retrying a
// failed batch a few times before dropping it.
#include <cstring>

#include "kzm-std-number.h"
#include "kzm-time.h"
#include "netlog.h"
#include "ov3-core.h"
#include "ov3-wtrp.h"

namespace {

constexpr uint32_t kStackBuffer = 512;

struct Netlog {
  netlog_channel *head = nullptr;
  netlog_channel *tail = nullptr;
  int32_t cs = 0;
  int32_t thread = 0;
  wtrp_context *ctx = nullptr;
  uint32_t retry_time = 0;
  uint16_t retry_count = 0;
  bool stop = false;
  bool pausing = false;  // between retries: only the stop flag ends the pause
};
Netlog g_log;

// One request: from the first batch channel on; where it stopped when the
// document was full.
struct Call {
  netlog_channel *first;
  uint32_t time;
  bool written;
  bool complete;
  netlog_channel *stop_channel;
  const netlog_block *stop_block;
  uint32_t stop_offset;
};

const char *letter(uint32_t level) {
  static const char *const kLetters[] = {"D", "F", "W", "I", "M", "A"};
  return level < 6 ? kLetters[level] : "?";
}

bool add_record(property_node event, const netlog_block *b, const netlog_record *r) {
  uint8_t stack[kStackBuffer];
  uint8_t *text = stack;
  uint32_t length = r->length;
  if (length > kStackBuffer) {
    text = static_cast<uint8_t *>(ov3_malloc(length));
    if (!text) {
      text = stack;
      length = kStackBuffer;
    }
  }
  netlog_record_text(b, r, text, length);
  property_node m = property_node_create(nullptr, event, PROP_TYPE_BIN, "m", text, (int)length);
  if (text != stack) ov3_free(text);
  if (!m) return false;
  if (!property_node_create(nullptr, m, PROP_TYPE_TIME, "timestamp", r->time) ||
      !property_node_create(nullptr, m, PROP_TYPE_U8, "level", (int)r->level)) {
    property_node_remove(m);
    return false;
  }
  return true;
}

// The channel's records into one "event"; false when the document filled.
bool add_channel(Call *call, property_node node, netlog_channel *ch) {
  property_node event = property_node_create(nullptr, node, PROP_TYPE_VOID, "event");
  bool ok = event &&
            property_node_create(nullptr, event, PROP_TYPE_ATTR, "logger@", ch->name) &&
            property_node_create(nullptr, event, PROP_TYPE_ATTR, "type@", letter(ch->batch->level));
  bool any = false;
  for (const netlog_block *b = ch->batch; ok && b; b = b->next) {
    netlog_record r;
    for (uint32_t at = b->read; netlog_record_at(b, at, &r); at = netlog_record_next(b, &r)) {
      if (!add_record(event, b, &r)) {
        call->stop_channel = ch;
        call->stop_block = b;
        call->stop_offset = at;
        if (!any) property_node_remove(event);
        return false;
      }
      any = call->written = true;
    }
  }
  if (ok) return true;
  if (event) property_node_remove(event);
  call->stop_channel = ch;
  call->stop_block = ch->batch;
  call->stop_offset = ch->batch->read;
  return false;
}

void add_records(Call *call, property_node node) {
  for (netlog_channel *ch = call->first; ch; ch = ch->batch_next)
    if (!add_channel(call, node, ch)) return;
  call->complete = true;
}

// Always succeeds: what did not fit goes in the next request.
uint8_t send_batch(void *user, property_node node) {
  auto *call = static_cast<Call *>(user);
  call->written = false;
  call->complete = false;
  property doc = property_node_get_desc(node);
  property_node root = property_search(doc, nullptr, "call");
  char stamp[40];
  if (root && std_format_timestamp(stamp, sizeof stamp, call->time))
    property_node_create(nullptr, root, PROP_TYPE_ATTR, "timestamp@", stamp);
  add_records(call, node);
  property_clear_error(doc);
  return 1;
}

uint8_t accept_any(void *, void *) { return 1; }
uint8_t accept_answer(void *, property_node) { return 1; }

const wtrp_methods kMethods[] = {
    {"netlog", accept_any, send_batch, accept_answer, WTRP_METHOD_POST, 1, 1, 1, 0, 1, nullptr},
    {nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0, 0, 0, nullptr}};

// Chains the channels that have something queued; closed channels with
// nothing left leave the list. Under the network log's cond state.
netlog_channel *collect() {
  netlog_channel *first = nullptr, **link = &first;
  for (netlog_channel **at = &g_log.head; *at;) {
    netlog_channel *ch = *at;
    if (netlog_batch_take(ch)) {
      ch->batch_next = nullptr;
      *link = ch;
      link = &ch->batch_next;
    } else {
      netlog_batch_drop(ch);
      if (netlog_channel_finished(ch)) {
        *at = ch->next;
        g_log.tail = nullptr;
        for (netlog_channel *t = g_log.head; t; t = t->next) g_log.tail = t;
        if (ch->orphan) netlog_channel_free(ch);
        continue;
      }
    }
    at = &ch->next;
  }
  return first;
}

void release_sent(Call *call) {
  for (netlog_channel *ch = call->first; ch; ch = ch->batch_next) {
    if (!call->complete && ch == call->stop_channel) {
      netlog_batch_release(ch, call->stop_block, call->stop_offset);
      call->first = ch;
      return;
    }
    netlog_batch_release(ch, nullptr, 0);
  }
  call->first = nullptr;
}

void drop(netlog_channel *first) {
  for (netlog_channel *ch = first; ch; ch = ch->batch_next) netlog_batch_drop(ch);
}

// Waits the retry time unless stopping; true when a retry should follow.
bool wait_retry() {
  netlog_locked hold(g_log.cs);
  g_log.pausing = true;
  if (!g_log.stop && g_log.retry_time) kzm_cond_state_wait(g_log.cs, g_log.retry_time);
  g_log.pausing = false;
  return true;
}

// Under the network log's cond state. A queued block or a closed channel
// waits for the next collect; waking a pause would cut the retry time short.
void wake_sender() {
  if (!g_log.pausing) kzm_cond_state_broadcast(g_log.cs);
}

void upload(netlog_channel *first) {
  Call call{first, (uint32_t)(kzm_time_clock_get(2) / 1000), false, false, nullptr, nullptr, 0};
  uint32_t retries = g_log.retry_count;
  while (call.first) {
    wtrp_status st{};
    int32_t rc = wtrp_apply_wait(g_log.ctx, "ins.netlog", nullptr, &call, &st, nullptr);
    if (rc >= 0 && st.status == 0 && call.written) {
      release_sent(&call);
      retries = g_log.retry_count;
      continue;
    }
    if (call.written && retries > 0 && wait_retry()) {
      --retries;
      continue;
    }
    drop(call.first);
    return;
  }
}

intptr_t sender_thread(void *) {
  for (;;) {
    netlog_channel *batch;
    {
      netlog_locked hold(g_log.cs);
      while (!(batch = collect())) {
        if (g_log.stop) return 0;
        kzm_cond_state_wait(g_log.cs, 0);
      }
    }
    upload(batch);
  }
}

}  // namespace

int32_t netlog_module_add(void) { return wtrp_module_add("ins", "netlog", nullptr, kMethods); }

int32_t netlog_start(wtrp_context *ctx, uint32_t retry_time, uint16_t retry_count) {
  g_log = Netlog{};
  g_log.ctx = ctx;
  g_log.retry_time = retry_time;
  g_log.retry_count = retry_count;
  g_log.cs = kzm_cond_state_create();
  if (g_log.cs <= 0) return -1;
  g_log.thread = kzm_thread_create(sender_thread, nullptr, 4096, KZM_THREAD_PRIORITY_HIGH);
  if (g_log.thread <= 0) {
    kzm_cond_state_destroy(g_log.cs);
    g_log.cs = 0;
    return -1;
  }
  return 0;
}

int32_t netlog_channel_add(netlog_channel *ch) {
  netlog_locked hold(g_log.cs);
  if (g_log.stop) return -1;
  ch->next = nullptr;
  if (g_log.tail) g_log.tail->next = ch;
  else g_log.head = ch;
  g_log.tail = ch;
  return 0;
}

void netlog_wake(void) {
  if (g_log.cs <= 0) return;
  netlog_locked hold(g_log.cs);
  wake_sender();
}

// Waiting here for the sender could deadlock: the owner destroys
// appenders under the logger's lock, which the sender's own lines need.
void netlog_channel_retire(netlog_channel *ch) {
  netlog_close(ch);
  if (g_log.cs > 0) {
    netlog_locked hold(g_log.cs);
    bool listed = false;
    for (netlog_channel *t = g_log.head; t; t = t->next) listed = listed || t == ch;
    if (listed && g_log.thread > 0) {
      ch->orphan = 1;
      wake_sender();
      return;
    }
  }
  netlog_channel_free(ch);
}

void netlog_stop(void) {
  if (g_log.cs <= 0) return;
  {
    netlog_locked hold(g_log.cs);
    g_log.stop = true;
    for (netlog_channel *ch = g_log.head; ch; ch = ch->next) netlog_close(ch);
    kzm_cond_state_broadcast(g_log.cs);
  }
  kzm_thread_join(g_log.thread, nullptr);
  kzm_thread_destroy(g_log.thread);
  g_log.thread = 0;
  kzm_cond_state_destroy(g_log.cs);
  g_log.cs = 0;
}
