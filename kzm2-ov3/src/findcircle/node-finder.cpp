// Node finder: the thread of a find-circle instance. Each pass receives
// one datagram, broadcasts when due, walks the node timers, publishes the
// node list and reports events to the registered callback.
#include <cstring>

#include "find-circle.h"
#include "kzm-log.h"
#include "kzm-net.h"
#include "kzm-thread.h"
#include "kzm-time.h"

namespace {

constexpr uint32_t kEndBit = 1;
constexpr int32_t kStopAttempts = 10;
constexpr uint64_t kStopWait = 500;
constexpr int64_t kMaxWait = 600000;
constexpr uint32_t kStackSize = 8192;

void lower(uint64_t *timer, uint64_t value) {
  if (value < *timer) *timer = value;
}

const char *yes_no(uint8_t flag) { return flag ? "YES" : "NO"; }

// ---- Processing of a SYN or ACK ----

struct walk_result {
  find_circle_node *found;
  find_circle_node *oldest;
};

walk_result find_node(find_circle *fc, uint64_t mac) {
  walk_result r = {nullptr, nullptr};
  uint32_t w = find_circle_working(fc);
  for (find_circle_node *n = fc->list.head[w]; n; n = n->next[w]) {
    if (n->mac == mac) {
      r.found = n;
      continue;
    }
    if (!r.oldest || n->expire < r.oldest->expire) r.oldest = n;
  }
  return r;
}

bool same_identity(const find_circle_node_data *a, const find_circle_node_data *b) {
  return std::memcmp(&a->tag, &b->tag, sizeof a->tag) == 0 && a->address == b->address;
}

// Stores the block into a known node; the events, or 0 with *kept false.
uint32_t update_known(find_circle *fc, find_circle_node *node, const find_circle_received *in,
                      bool *stored) {
  uint32_t w = find_circle_working(fc);
  const find_circle_node_data *old = node->data[w];
  const find_circle_node_data *b = in->block;
  if (!same_identity(old, b)) {
    find_circle_log(fc, "[%M] changed [%N]@%I -> [%N]@%I", node->mac, &old->tag, old->address,
                    &b->tag, b->address);
    node->seq = in->seq;
    find_circle_node_store(fc, node, in->block);
    ++fc->counters.changes;
    *stored = true;
    return FIND_CIRCLE_EVENT_CHANGE_NODE | FIND_CIRCLE_EVENT_RECV;
  }
  int32_t diff = (int32_t)(in->seq - node->seq);
  if (diff > 0) {
    node->seq = in->seq;
    find_circle_node_store(fc, node, in->block);
    *stored = true;
    return FIND_CIRCLE_EVENT_RECV;
  }
  if (diff < 0) {
    find_circle_log(fc, "disorder [%N|%M]@%I [%x:%x]", &b->tag, in->mac, b->address, node->seq,
                    in->seq);
    ++fc->counters.refused;
    ++fc->counters.out_of_order;
    return FIND_CIRCLE_EVENT_REJECT;
  }
  return 0;
}

find_circle_node *append(find_circle *fc, const find_circle_received *in) {
  find_circle_node *node = find_circle_node_take(fc);
  if (!node) return nullptr;
  const find_circle_node_data *b = in->block;
  find_circle_log(fc, "append [%N|%M]@%I", &b->tag, in->mac, b->address);
  node->mac = in->mac;
  node->seq = in->seq;
  find_circle_node_store(fc, node, in->block);
  ++fc->counters.changes;
  return node;
}

void remove_node(find_circle *fc, find_circle_node *node, const char *what) {
  const find_circle_node_data *b = node->data[find_circle_working(fc)];
  find_circle_log(fc, what, &b->tag, node->mac, b->address);
  find_circle_node_remove(fc, node);
  ++fc->counters.changes;
}

void refresh(find_circle *fc, find_circle_node *node) {
  node->expire = fc->now + fc->config.expire_limit;
  node->retry = 0;
  node->next_syn = fc->now + fc->config.syn_interval;
  node->ack_deadline = kFcNone;
  lower(&fc->earliest_expire, node->expire);
}

// Handles one accepted SYN or ACK; *stored tells whether the block is kept.
uint32_t process(find_circle *fc, const find_circle_received *in, bool *stored) {
  const find_circle_node_data *b = in->block;
  if (!find_circle_tag_match(&b->tag, &fc->cond)) {
    find_circle_log(fc, "reject %P from [%N|%M]@%I", in->kind, &b->tag, in->mac, b->address);
    ++fc->counters.refused;
    ++fc->counters.refused_by_filter;
    return FIND_CIRCLE_EVENT_REJECT;
  }
  find_circle_log(fc, "recv %P from [%N|%M]@%I", in->kind, &b->tag, in->mac, b->address);
  walk_result found = find_node(fc, in->mac);
  uint32_t events = 0;
  find_circle_node *node = found.found;
  if (node) {
    events = update_known(fc, node, in, stored);
  } else {
    if (!fc->list.nr_free) {
      ++fc->counters.overflows;
      events |= FIND_CIRCLE_EVENT_NODE_OVERFLOW;
      if (!fc->config.remove_oldest || !found.oldest) {
        find_circle_log(fc, "drop [%N|%M]@%I", &b->tag, in->mac, b->address);
        return events;
      }
      remove_node(fc, found.oldest, "remove [%N|%M]@%I");
      events |= FIND_CIRCLE_EVENT_CHANGE_NODE;
    }
    node = append(fc, in);
    if (!node) return events;
    *stored = true;
    events |= FIND_CIRCLE_EVENT_CHANGE_NODE | FIND_CIRCLE_EVENT_RECV;
  }
  if (in->kind == FC_SYN) {
    find_circle_log(fc, "reply ACK to [%N|%M]@%I", &b->tag, in->mac, b->address);
    find_circle_send(fc, FC_ACK, b->address, fc->seq, fc->sending);
  }
  refresh(fc, node);
  return events;
}

// ---- Steps of a pass ----

}  // namespace

uint32_t find_circle_process(find_circle *fc, const find_circle_received *in) {
  uint32_t events = 0;
  bool stored = false;
  if (in->kind == FC_SYN || in->kind == FC_ACK) {
    events = process(fc, in, &stored);
  } else if (in->kind == FC_CMD_BROADCAST_SYN) {
    uint64_t earliest = fc->last_command_broadcast + fc->config.write_interval;
    bool reserve = fc->now < earliest;
    fc->command_broadcast = reserve ? earliest : fc->now;
    find_circle_log(fc, "recv %P (%s)", in->kind, reserve ? "Reserve" : "Accept");
  } else if (in->kind == FC_CMD_TERMINATE) {
    find_circle_log(fc, "recv %P", in->kind);
    events = FIND_CIRCLE_EVENT_TERMINATE;
  }
  if (in->block && !stored) find_circle_block_give(fc, in->block);
  return events;
}

namespace {

uint32_t broadcast_step(find_circle *fc) {
  bool periodic = fc->now >= fc->next_broadcast;
  bool command = fc->now >= fc->command_broadcast;
  if (!periodic && !command) return 0;
  find_circle_log(fc, "broadcast SYN (%s)", command ? "Command" : "Periodic");
  find_circle_send(fc, FC_SYN, fc->sock.broadcast, fc->seq, fc->sending);
  if (periodic) fc->next_broadcast = fc->now + fc->config.broadcast_interval;
  if (command) {
    fc->command_broadcast = kFcNone;
    fc->last_command_broadcast = fc->now;
  }
  fc->broadcast_sent = 1;
  return FIND_CIRCLE_EVENT_SEND;
}

void send_syn(find_circle *fc, find_circle_node *node, uint64_t next_syn) {
  node->next_syn = next_syn;
  node->ack_deadline = fc->now + fc->config.ack_limit;
  find_circle_send(fc, FC_SYN, node->data[find_circle_working(fc)]->address, fc->seq, fc->sending);
}

uint32_t timer_step(find_circle *fc) {
  uint32_t events = 0;
  uint32_t w = find_circle_working(fc);
  find_circle_node *next = nullptr;
  for (find_circle_node *n = fc->list.head[w]; n; n = next) {
    next = n->next[w];
    const find_circle_node_data *b = n->data[w];
    if (fc->now >= n->expire) {
      remove_node(fc, n, "expire [%N|%M]@%I");
      events |= FIND_CIRCLE_EVENT_CHANGE_NODE;
      continue;
    }
    if (fc->now >= n->ack_deadline) {
      if (++n->retry > fc->config.syn_retry_max) {
        remove_node(fc, n, "die [%N|%M]@%I");
        events |= FIND_CIRCLE_EVENT_CHANGE_NODE;
        continue;
      }
      find_circle_log(fc, "retry(%u) SYN to [%N|%M]@%I", n->retry, &b->tag, n->mac, b->address);
      ++fc->counters.syn_retries;
      send_syn(fc, n, fc->now + fc->config.syn_retry_interval);
      events |= FIND_CIRCLE_EVENT_SEND;
    } else if (fc->broadcast_sent) {
      n->next_syn = fc->now + fc->config.syn_interval;
      n->ack_deadline = fc->now + fc->config.ack_limit;
    } else if (fc->now >= n->next_syn) {
      find_circle_log(fc, "send SYN to [%N|%M]@%I", &b->tag, n->mac, b->address);
      send_syn(fc, n, fc->now + fc->config.syn_interval);
      events |= FIND_CIRCLE_EVENT_SEND;
    }
    lower(&fc->earliest_syn, n->next_syn);
    lower(&fc->earliest_ack, n->ack_deadline);
    lower(&fc->earliest_expire, n->expire);
  }
  return events;
}

// True when the statistics are to be reset at the end of this pass.
bool take_caller_state(find_circle *fc) {
  kzm_mutex_lock(fc->mutex);
  fc->seq = fc->caller_seq;
  std::memcpy(fc->sending, fc->staging, sizeof *fc->staging + fc->staging->length);
  fc->callback = fc->caller_callback;
  bool reset = fc->reset_request;
  fc->reset_request = 0;
  kzm_mutex_unlock(fc->mutex);
  return reset;
}

void reset_counters(find_circle *fc) {
  std::memset(&fc->sock.counters, 0, sizeof fc->sock.counters);
  __atomic_store_n(&fc->sock.commands, 0u, __ATOMIC_RELAXED);
  std::memset(&fc->counters, 0, sizeof fc->counters);
}

void build_stat(find_circle *fc) {
  const find_circle_socket_counters &s = fc->sock.counters;
  const find_circle_finder_counters &f = fc->counters;
  find_circle_stat st = {};
  st.bytes_sent = s.bytes_sent;
  st.bytes_received = s.bytes_received;
  st.syn_sent = s.broadcast_syn + s.unicast_syn;
  st.packets_received = s.syn_accepted + s.ack_accepted + f.refused;
  st.node_changes = f.changes;
  st.node_overflows = f.overflows;
  st.syn_retries = f.syn_retries;
  st.packets_dropped = s.discarded + f.refused;
  st.foreign = s.foreign;
  st.malformed = s.malformed;
  st.size_mismatches = s.size_mismatch;
  st.refused_by_filter = f.refused_by_filter;
  st.out_of_order = f.out_of_order;
  kzm_mutex_lock(fc->mutex);
  fc->stat = st;
  kzm_mutex_unlock(fc->mutex);
}

// The events to report now; holds interval events back as configured.
uint32_t filter_events(find_circle *fc, uint32_t events) {
  uint32_t discard = fc->discard_mask, interval = fc->interval_mask;
  fc->pending_events |= events & interval & ~discard;
  uint32_t report = events & ~discard & ~interval;
  if (!fc->pending_events) return report;
  uint64_t earliest = fc->last_interval_report + fc->config.event_interval;
  if (fc->now < earliest) {
    fc->pending_report = earliest;
    return report;
  }
  report |= fc->pending_events;
  fc->last_interval_report = fc->now;
  fc->pending_report = kFcNone;
  fc->pending_events = 0;
  return report;
}

void call_back(find_circle *fc, uint32_t events) {
  find_circle_callback_triple cb = fc->callback;
  if (!cb.func || !(events & cb.mask)) return;
  if (cb.func(fc, events & cb.mask, cb.user, cb.mask)) return;
  kzm_mutex_lock(fc->mutex);
  if (fc->caller_callback.func == cb.func) fc->caller_callback = {nullptr, nullptr, 0};
  kzm_mutex_unlock(fc->mutex);
}

int64_t next_wait(find_circle *fc) {
  uint64_t at = fc->earliest_syn;
  lower(&at, fc->next_broadcast);
  lower(&at, fc->command_broadcast);
  lower(&at, fc->earliest_expire);
  lower(&at, fc->earliest_ack);
  lower(&at, fc->pending_report);
  uint64_t now = kzm_time_get_msec();
  if (at <= now + 1) return 1;
  uint64_t distance = at - now;
  return distance > (uint64_t)kMaxWait ? kMaxWait : (int64_t)distance;
}

void clear_due_timers(find_circle *fc) {
  if (fc->earliest_syn <= fc->now) fc->earliest_syn = kFcNone;
  if (fc->earliest_expire <= fc->now) fc->earliest_expire = kFcNone;
  if (fc->earliest_ack <= fc->now) fc->earliest_ack = kFcNone;
}

void log_start(find_circle *fc) {
  const find_circle_config &c = fc->config;
  uint64_t mac = 0;
  for (int i = 0; i < 6; ++i) mac = (mac << 8) | fc->own_mac[i];
  find_circle_log(fc, "activated [%N|%M]", &fc->own_tag, mac);
  find_circle_log(fc, "config.filter=%s", c.filter);
  find_circle_log(fc, "config.nr_node=%u", c.nr_node);
  find_circle_log(fc, "config.expire_limit=%u", c.expire_limit);
  find_circle_log(fc, "config.ack_limit=%u", c.ack_limit);
  find_circle_log(fc, "config.syn_interval=%u", c.syn_interval);
  find_circle_log(fc, "config.syn_retry_interval=%u", c.syn_retry_interval);
  find_circle_log(fc, "config.syn_retry_max=%u", (uint32_t)c.syn_retry_max);
  find_circle_log(fc, "config.broadcast_interval=%u", c.broadcast_interval);
  find_circle_log(fc, "config.remove_oldest=%s", yes_no(c.remove_oldest));
  find_circle_log(fc, "config.event_discard_mask=%s", c.event_discard_mask);
  find_circle_log(fc, "config.event_interval_mask=%s", c.event_interval_mask);
  find_circle_log(fc, "config.event_interval=%u", c.event_interval);
  find_circle_log(fc, "config.write_interval=%u", c.write_interval);
  find_circle_log(fc, "config.discard_old_version=%s", yes_no(c.discard_old_version));
}

intptr_t finder_thread(void *arg) {
  find_circle *fc = static_cast<find_circle *>(arg);
  log_start(fc);
  for (;;) {
    find_circle_received in;
    find_circle_receive(fc, &in);
    fc->now = kzm_time_get_msec();
    bool reset = take_caller_state(fc);
    uint32_t events = find_circle_process(fc, &in);
    clear_due_timers(fc);
    fc->broadcast_sent = 0;
    events |= broadcast_step(fc);
    events |= timer_step(fc);
    find_circle_list_publish(fc);
    if (reset) reset_counters(fc);
    build_stat(fc);
    call_back(fc, filter_events(fc, events));
    if (events & FIND_CIRCLE_EVENT_TERMINATE) break;
    fc->wait = next_wait(fc);
  }
  uint64_t mac = 0;
  for (int i = 0; i < 6; ++i) mac = (mac << 8) | fc->own_mac[i];
  find_circle_log(fc, "terminated [%N|%M]", &fc->own_tag, mac);
  kzm_event_signal(fc->end_event, kEndBit);
  return 0;
}

}  // namespace

int32_t find_circle_finder_start(find_circle *fc) {
  fc->end_event = kzm_event_create();
  if (fc->end_event <= 0) return -1;
  fc->thread = kzm_thread_create(finder_thread, fc, kStackSize, fc->priority);
  if (fc->thread <= 0) {
    kzm_event_destroy(fc->end_event);
    fc->end_event = 0;
    return -1;
  }
  return 0;
}

void find_circle_finder_stop(find_circle *fc) {
  if (fc->thread <= 0) return;
  bool ended = false;
  for (int32_t i = 0; i < kStopAttempts && !ended; ++i) {
    kzm_cond_state_lock(fc->sock.cond_state);
    find_circle_set_terminate(fc);
    kzm_cond_state_signal(fc->sock.cond_state);
    kzm_cond_state_unlock(fc->sock.cond_state);
    find_circle_send_command(fc, FC_CMD_TERMINATE);
    uint32_t taken = 0;
    ended = kzm_event_wait(fc->end_event, kEndBit, KZM_EVENT_WAIT_ANY, &taken, kStopWait) >= 0;
  }
  if (ended) kzm_thread_join(fc->thread, nullptr);
  else log_warning("find-circle", "cannot terminate node-finder thread");
  kzm_thread_destroy(fc->thread);
  fc->thread = 0;
  kzm_event_destroy(fc->end_event);
  fc->end_event = 0;
}
