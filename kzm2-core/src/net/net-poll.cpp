// Poll: waits on socket records through their protocols' system entries.
#include <cstring>

#include "kzm-heap.h"
#include "kzm-log.h"
#include "kzm-time.h"
#include "net/net.h"

namespace {

constexpr const char *kModule = "net";
constexpr int32_t kInlineEntries = 4;

struct poll_run {
  net_socket **socks;
  kzm_net_pollfd *records;
  int32_t count;
  uint32_t marks;
  int32_t offsets[KZM_NET_POLL_MAX_FDS];
  int32_t pending;
  int32_t reported;
};

bool has_report(const kzm_net_pollfd &record) { return record.revents || record.error; }

void note_report(poll_run *run, int32_t index) {
  run->reported++;
  run->pending--;
  if (run->records[index].error) run->pending = 0;
  run->marks &= ~(1u << index);
}

// Places every active record's entries; a report made at once is counted.
int32_t add_all(poll_run *run, kzm_net_sys_pollfd *fds, int32_t total, int32_t *used) {
  int32_t next = 0;
  for (int32_t i = 0; i < run->count; ++i) {
    if (!(run->marks & (1u << i))) continue;
    run->offsets[i] = next;
    int32_t r = net_socket_pollfds_add(run->socks[i], fds + next, total - next, &run->records[i]);
    if (r < 0) return r;
    next += run->socks[i]->nr_pollfds;
    if (has_report(run->records[i])) note_report(run, i);
  }
  *used = next;
  return 0;
}

void collect(poll_run *run, kzm_net_sys_pollfd *fds, uint32_t active, int32_t total) {
  for (int32_t i = 0; i < run->count; ++i) {
    if (!(active & (1u << i)) || !(run->marks & (1u << i))) continue;
    kzm_net_sys_pollfd *entries = fds + run->offsets[i];
    net_socket_pollfds_get(run->socks[i], &run->records[i], entries);
    if (!has_report(run->records[i])) continue;
    note_report(run, i);
    net_socket_pollfds_add(run->socks[i], entries, total - run->offsets[i], nullptr);
  }
}

int32_t wait_loop(poll_run *run, kzm_net_sys_pollfd *fds, int32_t used, int32_t timeout) {
  uint32_t active = run->marks;
  uint64_t last = kzm_time_get_msec();
  for (;;) {
    int32_t r = net_sys_poll(fds, used, timeout);
    if (r <= 0) return r;
    collect(run, fds, active, used);
    if (run->pending <= 0) return run->reported;
    if (timeout > 0) {
      uint64_t now = kzm_time_get_msec();
      uint64_t passed = now - last;
      if (passed >= (uint64_t)timeout) return 0;
      timeout -= (int32_t)passed;
      last = now;
    }
  }
}

int32_t poll_with(poll_run *run, kzm_net_sys_pollfd *fds, int32_t total, int32_t timeout) {
  int32_t used = 0;
  int32_t r = add_all(run, fds, total, &used);
  if (r < 0) return r;
  if (run->pending <= 0) return run->reported;
  return wait_loop(run, fds, used, timeout);
}

}  // namespace

extern "C" {

int32_t net_sys_poll(kzm_net_sys_pollfd *fds, int32_t count, int32_t timeout) {
  const kzm_net_sys_ops *sys = net_sys();
  if (!sys) return NET_ERR(SC_OTHER);
  return sys->poll(fds, count, timeout);
}

int32_t net_poll_sockets(net_socket **socks, kzm_net_pollfd *records, int32_t count,
                         int32_t timeout, int32_t wait_all) {
  if (count > KZM_NET_POLL_MAX_FDS) return NET_ERR(SC_INVAL);
  poll_run run = {socks, records, count, 0, {}, 0, 0};
  int32_t total = 0;
  for (int32_t i = 0; i < count; ++i) {
    records[i].revents = 0;
    records[i].error = 0;
    if (!records[i].events || !socks[i]) continue;
    run.pending++;
    run.marks |= 1u << i;
    total += socks[i]->nr_pollfds;
  }
  if (!run.pending) return 0;
  if (!wait_all) run.pending = 1;

  kzm_net_sys_pollfd inline_fds[kInlineEntries];
  kzm_net_sys_pollfd *fds = inline_fds;
  if (total > kInlineEntries) {
    fds = static_cast<kzm_net_sys_pollfd *>(
        kzm_heap_alloc(nullptr, (uint32_t)(total * sizeof(kzm_net_sys_pollfd)), 0));
    if (!fds) return NET_ERR(SC_NOMEM);
  }
  std::memset(fds, 0, sizeof(kzm_net_sys_pollfd) * (size_t)(total > 0 ? total : 1));
  int32_t r = poll_with(&run, fds, total, timeout);
  if (fds != inline_fds) kzm_heap_free(fds);
  return r;
}

int32_t kzm_net_poll(kzm_net_pollfd *fds, uint32_t count, int32_t timeout) {
  if (!fds) {
    log_warning(kModule, "poll: fds==NULL");
    return NET_ERR(SC_BADF);
  }
  if (count > KZM_NET_POLL_MAX_FDS) {
    log_warning(kModule, "poll: nr_fds(%u) exceeds KZM_NET_POLL_MAX_FDS", count);
    return NET_ERR(SC_INVAL);
  }
  if (timeout > (int32_t)KZM_NET_TIMEOUT_MAX) {
    log_warning(kModule, "poll: timeout(%u) exceeds 10 minutes", (uint32_t)timeout);
    return NET_ERR(SC_INVAL);
  }
  net_socket *socks[KZM_NET_POLL_MAX_FDS] = {};
  int32_t first = -1;
  int32_t last = -1;
  for (int32_t i = 0; i < (int32_t)count; ++i) {
    fds[i].revents = 0;
    fds[i].error = 0;
    if (fds[i].fd <= 0 || !fds[i].events) continue;
    socks[i] = net_socket_lookup("poll", fds[i].fd);
    if (!socks[i]) return NET_ERR(SC_BADF);
    if (first < 0) first = i;
    last = i;
  }
  if (first < 0) return 0;
  return net_poll_sockets(socks + first, fds + first, last - first + 1, timeout, 0);
}

}  // extern "C"
