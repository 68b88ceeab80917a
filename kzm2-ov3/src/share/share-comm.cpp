// Peer announcements: each cabinet publishes, as the data block of one
// find-circle instance, the files it wants and how much it holds of the
// files others want; it reads every other node's block into the
// registries of the selection and re-evaluates the sources of its entries.
#include <cstring>

#include "kzm-log.h"
#include "kzm-net-ifinfo.h"
#include "kzm-property.h"
#include "kzm-std.h"
#include "kzm-thread.h"
#include "ov3-core.h"
#include "ov3-find-circle.h"
#include "share.h"

namespace {

// Item lengths count the type byte and the length byte. An interest is 2 + 16 = 18 bytes (the file
// id). A have is 2 + 16 + 8 = 26, the last eight being state, proto, a two-byte progress and a
// four-byte timestamp. query_entry writes this layout and read_block reads it, so the two must
// change together.
constexpr const char *kModule = "share-comm";
constexpr uint32_t kBlock = 464;
constexpr uint32_t kPassIds = 8;
constexpr uint8_t kVersion = 3;
constexpr uint8_t kEnd = 17, kInterest = 18, kHave = 19;
constexpr uint8_t kInterestLength = 18, kHaveLength = 26;
constexpr uint32_t kBitTerminate = 1, kBitRefresh = 2, kBitNodeChange = 4;
// An unchanged block is written again at every eighth refresh; see the sender.
constexpr int32_t kRepeat = 8;
constexpr uint32_t kDocBuffer = 2424;

const char kConfigText[] =
    "<?xml version=\"1.0\"?><config>  <filter __type=\"str\">%s</filter>  <log_enable "
    "__type=\"bool\">%u</log_enable>  <port __type=\"u16\">%u</port>  <nr_node "
    "__type=\"u32\">%d</nr_node>  <sz_data __type=\"u16\">%u</sz_data>  <expire_limit "
    "__type=\"u32\">%u</expire_limit>  <remove_oldest __type=\"bool\">%u</remove_oldest>  "
    "<syn_retry_interval __type=\"u32\">1000</syn_retry_interval>  <syn_retry_max "
    "__type=\"u8\">2</syn_retry_max>  <event_interval __type=\"u32\">%u</event_interval>  "
    "<event_interval_mask __type=\"str\">*</event_interval_mask>  <write_interval "
    "__type=\"u32\">%u</write_interval>  <event_discard_mask "
    "__type=\"str\">NODE_OVERFLOW,REJECT,SEND,TERMINATE</event_discard_mask>  "
    "<discard_old_version __type=\"bool\">0</discard_old_version></config>";

struct id_list {
  share_fid ids[kPassIds];
  uint32_t count;
};

// The mutex guards the two id lists and spans a whole pass. The current block is the exception: it
// is copied in and out under the selection mutex, so that share_comm_current needs no comm mutex.
// Where both are needed, the comm mutex is taken first.
struct comm_state {
  find_circle *fc;
  uint32_t capacity;
  int32_t thread;
  int32_t event;
  int32_t mutex;
  // Refreshes left before an unchanged block is written again; below 1 the sender writes.
  int32_t repeat;
  // The files that peers asked for in the last pass. The list stays until the next pass clears it,
  // so the sender can rebuild the have items between passes.
  id_list interest;
  // The files for which this pass brought a source that share_fid_status_offer accepted;
  // finish_pass re-evaluates just these.
  id_list updated;
  uint8_t current[kBlock];  // under the selection mutex
  uint32_t current_length;
};

comm_state g_comm;

// Keeps the list a set of at most kPassIds ids: a duplicate is ignored, and so is a new id once
// eight are held.
void add_id(id_list *list, const uint8_t *id) {
  for (uint32_t i = 0; i < list->count; ++i)
    if (std::memcmp(list->ids[i].b, id, 16) == 0) return;
  if (list->count < kPassIds) std::memcpy(list->ids[list->count++].b, id, 16);
}



// ---- Reading a block ----

bool valid_block(const uint8_t *data, uint32_t length) {
  // Accepts a block only if an end item is reached inside its length. The smallest valid block is
  // 3, 17, 2: at = 1, the type is kEnd, true. Bytes behind the end item are not looked at, and
  // unknown types are stepped over by their length byte.
  if (length < 1 || data[0] != kVersion) return false;
  for (uint32_t at = 1; at + 2 <= length;) {
    uint8_t type = data[at], item = data[at + 1];
    uint32_t left = length - at;
    // A length byte below 2 would not move the walk on.
    if (item < 2) return false;
    if (type == kEnd) return true;
    // The test is on the bytes left and not on the item's own length byte, because read_block
    // reads the fixed 18 or 26 bytes whatever that byte says.
    if ((type == kInterest && left < kInterestLength) || (type == kHave && left < kHaveLength))
      return false;
    at += item;
  }
  return false;
}

void bad_payload(const char *what, uint32_t from, const uint8_t *data, uint32_t length, bool warn) {
  if (warn) {
    log_warning(kModule, "internal error? bad payload from %{ip4}. %p:%d", from, data, (int)length);
  } else if (share_log_on(SHARE_LOG_DEBUG)) {
    log_misc(kModule, "%s", what);
    log_misc(kModule, "bad payload from %{ip4}. %p:%d", from, data, (int)length);
  } else {
    return;
  }
  log_logger_dump(nullptr, LOG_LEVEL_MISC, kModule, data, length);
}

void read_block(uint32_t from, const uint8_t *data, uint32_t length) {
  // A rejected block has no effect at all: no item of it is used and its sender's address is not
  // registered.
  if (!valid_block(data, length)) return bad_payload("bad payload, skip", from, data, length, false);
  // This loop has no length check of its own. It relies on valid_block having walked the same
  // steps and found the end item.
  for (uint32_t at = 1; data[at] != kEnd; at += data[at + 1]) {
    const uint8_t *item = data + at;
    if (item[0] == kInterest) {
      // Skips the type and length bytes; the 16-byte id follows.
      add_id(&g_comm.interest, item + 2);
    } else if (item[0] == kHave && item[18] != 0) {
      // The address is the one the node was read with, not something the block says. State goes
      // into the low four bits of state_kind and proto into the high four: state 3 with proto 2
      // gives 0x23. Progress is big-endian, so the bytes 1 and 44 give 300.
      share_fscache_src src = {from, share_be32(item + 22), (uint16_t)((item[20] << 8) | item[21]),
                               (uint8_t)((item[18] & 15) | (item[19] << 4)), 0};
      share_fid fid;
      std::memcpy(fid.b, item + 2, 16);
      if (share_fid_status_offer(&fid, &src)) add_id(&g_comm.updated, fid.b);
    }
  }
  share_addr_register(from);
}

// ---- Finishing a pass ----

share_fscache_entry *entry_for(const share_fid *fid) {
  // Finds the entry or creates it, so even a file known only from a peer's block gets one. The
  // result can be null; otherwise the caller ends with share_fscache_entry_release.
  share_fscache_entry *e = share_fscache_entry_find(fid, false);
  return e ? e : share_fscache_entry_create(fid, false);
}


// Moves an entry to the best source now known, if that source has more of the file than is held
// here. The caller holds a reference to the entry but not its lock.
void reevaluate(share_fscache_entry *e) {
  share_fscache_src best;
  if (!share_best_source(&e->fid, &best, -1)) return;
  share_entry_lock(e);
  if (e->progress >= share_progress_step(best.progress)) return share_entry_unlock(e);
  // Copied under the lock, since the log line below is written after the unlock and still needs
  // the former source.
  share_fscache_src old = e->source;
  // Must come before share_src_update, which works on the same source field.
  int32_t r = share_src_compare(&e->source, &best);
  // An entry with proto 2 gives way to any best source that is further on, whatever the comparison
  // said.
  bool http = e->proto == 2 && e->progress < best.progress;
  if (http) r = -1;
  if (r < 0) {
    // A transfer is told to suspend only in state 3. In other states the new source is simply put
    // in place.
    if (e->state == 3) e->suspend = 1;
    e->source.flags &= (uint8_t)~SHARE_SRC_PINNED;
  }
  if (share_src_update(&e->source, &best)) share_entry_touch(e);
  share_entry_unlock(e);
  if (r < 0 && share_log_on(SHARE_LOG_MISC))
    log_misc("share-selection",
             "suspend %s%p(%13{md5}), %{ip4}(%u:%04x:%08x) -> %{ip4}(%u:%04x:%08x)", http ? "http " : "",
             e, e->fid.b, old.address, (unsigned)(old.state_kind & 15), (unsigned)old.progress, old.timestamp,
             best.address, (unsigned)(best.state_kind & 15), (unsigned)best.progress, best.timestamp);
}

struct builder {
  uint8_t block[kBlock];
  // Bytes used so far, counting the version byte.
  uint32_t length;
  // Set by add_interest when an item no longer fits. Interest items are all of one size, so the
  // later visits can return at once.
  bool full;
};

// The two extra bytes are reserved for the end item, which build_announcement appends without a
// check. An interest therefore fits up to a length of 444: 444 + 18 + 2 = 464.
bool room_for(builder *b, uint32_t item) { return b->length + item + 2 <= kBlock; }

// State, proto, progress and timestamp of a file for a have item.
bool query_entry(const share_fid *fid, uint8_t item[kHaveLength]) {
  share_fscache_entry *e = entry_for(fid);
  if (!e) return false;
  share_entry_lock(e);
  bool unchecked = e->state == 2;
  // The entry is unlocked around share_fscache_entry_verify. The state may change meanwhile, so it
  // is tested again below under the lock before anything is copied.
  share_entry_unlock(e);
  // Only an entry seen in state 2 is verified; if that fails, the peers get no have item for it.
  bool usable = !unchecked || share_fscache_entry_verify(e);
  share_entry_lock(e);
  usable = usable && (e->state == 2 || e->state == 3 || e->state == 5);
  if (usable) {
    item[0] = kHave, item[1] = kHaveLength;
    std::memcpy(item + 2, fid->b, 16);
    item[18] = e->state, item[19] = e->proto;
    item[20] = (uint8_t)(e->progress >> 8), item[21] = (uint8_t)e->progress;
    share_put_be32(item + 22, e->timestamp);
  }
  share_entry_unlock(e);
  share_fscache_entry_release(e);
  return usable;
}

// Visitor for share_fscache_entry_each; arg is the builder. Entries in other states than these
// four are left out of the announcement.
void add_interest(share_fscache_entry *e, void *arg) {
  builder *b = static_cast<builder *>(arg);
  if (b->full || !(e->state == 1 || e->state == 2 || e->state == 3 || e->state == 5)) return;
  if (!room_for(b, kInterestLength)) {
    b->full = true;
    return;
  }
  b->block[b->length] = kInterest, b->block[b->length + 1] = kInterestLength;
  std::memcpy(b->block + b->length + 2, e->fid.b, 16);
  b->length += kInterestLength;
}

// The next announcement: have items for the last pass's interests, then
// interest items for the entries wanted here. The comm mutex is held.
void build_announcement() {
  // Have items come first and cannot be crowded out: eight of them end at 1 + 8 * 26 = 209. That
  // leaves room for 14 interests, ending at 461, and the end item makes it 463 of 464 bytes.
  builder b = {{kVersion}, 1, false};
  for (uint32_t i = 0; i < g_comm.interest.count; ++i) {
    uint8_t item[kHaveLength];
    if (!query_entry(&g_comm.interest.ids[i], item)) continue;
    if (!room_for(&b, kHaveLength)) break;
    std::memcpy(b.block + b.length, item, kHaveLength);
    b.length += kHaveLength;
  }
  share_fscache_entry_each(add_interest, &b);
  b.block[b.length] = kEnd, b.block[b.length + 1] = 2;
  b.length += 2;
  // The block is put together in a local buffer and copied in one go, so a reader under the
  // selection mutex sees the former block or the new one, never a half-built one.
  kzm_mutex_lock(share_selection_mutex());
  std::memcpy(g_comm.current, b.block, b.length);
  g_comm.current_length = b.length;
  kzm_mutex_unlock(share_selection_mutex());
}

void finish_pass() {
  // Sources are settled before the announcement is built. An entry that can be neither found nor
  // created is passed over.
  for (uint32_t i = 0; i < g_comm.updated.count; ++i) {
    share_fscache_entry *e = entry_for(&g_comm.updated.ids[i]);
    if (!e) continue;
    reevaluate(e);
    share_fscache_entry_release(e);
  }
  build_announcement();
}

uint8_t receiver(find_circle *fc, uint32_t events, void *, uint32_t) {
  if (share_log_on(SHARE_LOG_DEBUG))
    log_misc(kModule, "receiver event=%x,tick=%lu", events, (unsigned long)share_clock_now());
  // Other events skip the pass and only wake the sender.
  if (events & FIND_CIRCLE_EVENT_RECV) {
    find_circle_node_iter *it = find_circle_node_open(fc, "-");
    kzm_mutex_lock(g_comm.mutex);
    // Comes before the walk, in which read_block registers the address of each node with a valid
    // block.
    share_addr_new_generation();
    g_comm.interest.count = g_comm.updated.count = 0;
    // With no iterator the body never runs, yet the pass is still finished: both lists are empty
    // then, and the new announcement has no have items.
    for (bool on = it != nullptr; on; on = find_circle_node_next(it) == 1) {
      uint32_t address = 0;
      uint8_t data[kBlock];
      // A failed address read ends the walk, but what was gathered so far is still used. A node
      // without data is only skipped, as continue goes on to the next node.
      if (find_circle_node_read_addr(it, &address) != 1) break;
      int32_t n = find_circle_node_read_data(it, data, sizeof data, sizeof data, 0);
      if (n <= 0) continue;
      if (share_log_on(SHARE_LOG_FCIRCLE)) log_misc(kModule, "recv %p:%d %{ip4}", data, (int)n, address);
      read_block(address, data, (uint32_t)n);
    }
    finish_pass();
    kzm_mutex_unlock(g_comm.mutex);
    if (it) find_circle_node_close(it);
  }
  // Signalled after the comm mutex is released, because the sender's first step on a refresh is to
  // take it.
  kzm_event_signal(g_comm.event, kBitRefresh | (events & FIND_CIRCLE_EVENT_CHANGE_NODE ? kBitNodeChange : 0));
  return 1;
}

intptr_t sender(void *) {
  // The sender's own copy of the last distinct block. It is compared and written to the circle
  // with no mutex held.
  uint8_t kept[kBlock];
  uint32_t kept_length = 0;
  // Starts as if a refresh had come. The kept length is 0 and a block has at least 3 bytes, so the
  // first turn always publishes.
  uint32_t bits = kBitRefresh;
  for (;;) {
    if (bits & kBitRefresh) {
      uint8_t now[kBlock];
      kzm_mutex_lock(g_comm.mutex);
      // An entry that changed here (a new want, a finished download) is
      // announced without waiting for a peer's change.
      build_announcement();
      kzm_mutex_lock(share_selection_mutex());
      uint32_t length = g_comm.current_length;
      std::memcpy(now, g_comm.current, length);
      kzm_mutex_unlock(share_selection_mutex());
      kzm_mutex_unlock(g_comm.mutex);
      if (length != kept_length || std::memcmp(now, kept, length) != 0) {
        std::memcpy(kept, now, length);
        kept_length = length;
        g_comm.repeat = 0;
      } else {
        // After a write the count is 8, so seven unchanged refreshes pass silently and the eighth
        // brings it to 0 and writes again. A changed block sets it to 0 and goes out at once.
        --g_comm.repeat;
      }
    }
    if (g_comm.repeat < 1) {
      find_circle_write_data(g_comm.fc, kept, kept_length);
      g_comm.repeat = kRepeat;
      if (share_log_on(SHARE_LOG_DEBUG)) log_misc(kModule, "send %p:%d", kept, (int)kept_length);
      if (share_log_on(SHARE_LOG_FCIRCLE)) log_logger_dump(nullptr, LOG_LEVEL_MISC, kModule, kept, kept_length);
    }
    bits = 0;
    kzm_event_wait(g_comm.event, kBitTerminate | kBitRefresh | kBitNodeChange,
                   KZM_EVENT_WAIT_ANY | KZM_EVENT_WAIT_CLEAR, &bits, 0);
    if (bits & kBitTerminate) break;
  }
  if (share_log_on(SHARE_LOG_MISC)) log_misc(kModule, "exit sender thread");
  return 0;
}

void log_interfaces() {
  if (!share_log_on(SHARE_LOG_MISC)) return;
  kzm_net_ifinfo table[KZM_NET_IF_MAX];
  int32_t bytes = kzm_net_get_info(KZM_NET_INFO_IFINFO, table, sizeof table, nullptr);
  // The cast to a signed type matters: a negative error code must compare as smaller than one
  // table row, not as a huge unsigned size.
  if (bytes < (int32_t)sizeof table[0]) return log_misc(kModule, "cannot read iface(%d)", (int)bytes);
  for (uint32_t i = 0; i < (uint32_t)bytes / sizeof table[0]; ++i)
    log_misc(kModule, "%2u: addr=%{ip4} mask=%{ip4} bc=%{ip4} gw=%{ip4} mac=%{mac}", i, table[i].address,
             table[i].netmask, table[i].broadcast, table[i].gateway, table[i].mac);
}

find_circle *create_instance() {
  char text[1024];
  int n = std_snprintf(text, sizeof text, kConfigText, g_share.filter, (unsigned)share_log_on(SHARE_LOG_FCIRCLE),
                       (unsigned)g_share.port, (int)g_share.nr_node, kBlock, g_share.expire_limit,
                       (unsigned)g_share.remove_oldest, 200u, 200u);
  // A result of the buffer's size or more means the text was cut, and a cut document must not
  // reach the parser. The filter is the part of variable length.
  if (n >= (int)sizeof text) log_fatal(kModule, "conf_xml overflow.");
  // The parsed document lives in this stack buffer, so it is destroyed before the function
  // returns.
  alignas(8) uint8_t buffer[kDocBuffer];
  property doc = property_mem_read(text, (uint32_t)n, PROP_FLAG_READ, buffer, sizeof buffer);
  char soft_id[24] = {};
  std_getenv("/env/profile/soft_id_code", soft_id, sizeof soft_id);
  char tag[40];
  std_snprintf(tag, sizeof tag, "%s:GRP", soft_id);
  find_circle *fc =
      doc ? find_circle_create(g_share.iface, tag, property_search(doc, nullptr, "/config")) : nullptr;
  if (doc) property_destroy(doc);
  return fc;
}

}  // namespace

void share_fscache_comm_boot(void) {
  std::memset(&g_comm, 0, sizeof g_comm);
  g_comm.mutex = kzm_mutex_create();
  if (g_comm.mutex <= 0) log_fatal(kModule, "can't create mutex");
  g_comm.fc = create_instance();
  uint32_t own = 0;
  if (g_comm.fc) {
    find_circle_info info = {};
    find_circle_ctrl(g_comm.fc, FIND_CIRCLE_CTRL_INFO, &info);
    own = info.address;
    g_comm.capacity = info.nr_node;
    // The receiver and the builder use fixed buffers of kBlock bytes. An instance with another
    // data size is dropped, and boot goes on as if none had been created.
    if (info.sz_data != kBlock) {
      log_warning(kModule, "internal error. sz_data=%u/%u", (unsigned)info.sz_data, kBlock);
      find_circle_destroy(g_comm.fc);
      g_comm.fc = nullptr;
    }
  }
  if (!g_comm.fc) {
    log_warning(kModule, "can't create find-circle.");
    // Without a circle the selection still needs an own address, so it gets the loopback address
    // and a capacity of 0.
    ov3_get_loopback_addr(&own);
    g_comm.capacity = 0;
    log_interfaces();
  }
  // Precedes the sender and the callback, since both use the selection mutex.
  share_selection_boot(own, g_comm.capacity);
  // The smallest valid block, so that share_comm_current has something well-formed to return
  // before the first build and when there is no circle.
  g_comm.current[0] = kVersion, g_comm.current[1] = kEnd, g_comm.current[2] = 2;
  g_comm.current_length = 3;
  // No event exists in this case, which turns share_comm_wake into a no-op.
  if (!g_comm.fc) return;
  g_comm.event = kzm_event_create();
  if (g_comm.event <= 0) log_fatal(kModule, "can't create event");
  g_comm.thread = kzm_thread_create(sender, nullptr, 4096, KZM_THREAD_PRIORITY_NORMAL);
  if (g_comm.thread <= 0) log_fatal(kModule, "can't create thread(sender)");
  // Registered last: the receiver needs the mutex, the selection and the event.
  find_circle_regist_callback(g_comm.fc, receiver, nullptr, FIND_CIRCLE_EVENT_RECV);
}

void share_fscache_comm_shutdown(void *) {
  if (g_comm.fc) {
    kzm_event_signal(g_comm.event, kBitTerminate);
    // The callback is withdrawn and the sender joined before the instance goes, because the sender
    // writes to it. The comm mutex, which both use, is destroyed only after that.
    find_circle_regist_callback(g_comm.fc, nullptr, nullptr, 0);
    kzm_thread_join(g_comm.thread, nullptr);
    kzm_thread_destroy(g_comm.thread);
    find_circle_destroy(g_comm.fc);
  }
  // The entry clock's alarm outlives this part and may still wake it: the
  // event is withdrawn before it goes and only ever written atomically.
  int32_t event = __atomic_exchange_n(&g_comm.event, 0, __ATOMIC_RELAXED);
  if (event > 0) kzm_event_destroy(event);
  kzm_mutex_destroy(g_comm.mutex);
  char *all = reinterpret_cast<char *>(&g_comm);
  // Clears the state in two pieces, before and behind the event field, so that no plain write
  // touches the field that share_comm_wake loads atomically.
  size_t at = offsetof(comm_state, event), after = at + sizeof g_comm.event;
  std::memset(all, 0, at);
  std::memset(all + after, 0, sizeof g_comm - after);
  share_selection_shutdown();
}

void share_comm_wake(void) {
  int32_t event = __atomic_load_n(&g_comm.event, __ATOMIC_RELAXED);
  if (event > 0) kzm_event_signal(event, kBitRefresh);
}

// Reads one announcement block as the receiver does (for tests and fuzzing).
void share_comm_read_block(uint32_t from, const uint8_t *data, uint32_t length) {
  // Runs a pass over a single block under the same mutex as the receiver. It starts no new address
  // generation and does not signal the sender.
  kzm_mutex_lock(g_comm.mutex);
  g_comm.interest.count = g_comm.updated.count = 0;
  read_block(from, data, length);
  finish_pass();
  kzm_mutex_unlock(g_comm.mutex);
}

// The announcement the sender publishes next.
uint32_t share_comm_current(uint8_t *out, uint32_t size) {
  kzm_mutex_lock(share_selection_mutex());
  // A short buffer gets the first size bytes, and the return value is the number copied, not the
  // full length.
  uint32_t n = g_comm.current_length < size ? g_comm.current_length : size;
  std::memcpy(out, g_comm.current, n);
  kzm_mutex_unlock(share_selection_mutex());
  return n;
}
