// LAN file share: configuration, the cache entry table, cache files and
// the pool, the announcements between cabinets. Internal to the library.
#ifndef OV3_SHARE_H
#define OV3_SHARE_H

#include <stdint.h>

#include "kzm-error.h"
#include "kzm-log.h"
#include "kzm-property.h"
#include "ov3-share.h"
#include "share-boot.h"

#define SHARE_ERR(code) KZM_ERROR(KZM_EMOD_SHARE, KZM_##code)

// ---- Small helpers ----

inline bool share_is_zero(const uint8_t *p, int n) {
  for (int i = 0; i < n; ++i)
    if (p[i]) return false;
  return true;
}
inline uint32_t share_be32(const uint8_t *p) {
  return ((uint32_t)p[0] << 24) | ((uint32_t)p[1] << 16) | ((uint32_t)p[2] << 8) | p[3];
}
inline void share_put_be32(uint8_t *p, uint32_t v) {
  p[0] = (uint8_t)(v >> 24), p[1] = (uint8_t)(v >> 16), p[2] = (uint8_t)(v >> 8), p[3] = (uint8_t)v;
}
inline uint32_t share_le32(const uint8_t *p) {
  return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
}
inline void share_put_le32(uint8_t *p, uint32_t v) {
  p[0] = (uint8_t)v, p[1] = (uint8_t)(v >> 8), p[2] = (uint8_t)(v >> 16), p[3] = (uint8_t)(v >> 24);
}
// A source's progress plus the step a better one must reach, capped.
inline uint16_t share_progress_step(uint16_t progress) {
  uint32_t v = (uint32_t)progress + 0x1000;
  return (uint16_t)(v > 0xFFFF ? 0xFFFF : v);
}

// ---- Configuration (share-config.cpp) ----

struct share_config {
  uint64_t max_size;
  uint16_t nr_files;
  uint16_t nr_open;
  uint16_t nr_worker;
  uint32_t cache_valid;
  char pool_dir[64];
  char model[4];
  uint8_t verbose;
  uint8_t cache_full_check;
  uint8_t use_previous_cache;
  uint8_t fast_start;
  uint8_t fluctuate_period;
  uint8_t auto_download;
  uint32_t expire_limit;
  uint16_t nr_node;
  uint16_t port;
  uint8_t iface;
  uint8_t remove_oldest;
  char filter[64];
  uint32_t period;
  uint32_t min_force;
  uint16_t nr_desc;
  uint16_t nr_entry;
  uint32_t retry_time_server;
  uint32_t retry_time_direct;
  uint32_t max_bps_server;
  uint32_t effective_max_bps_direct;
  uint32_t max_bps_direct;
  uint16_t proxy_port;
  uint8_t enable_server;
  uint8_t quarter;
  uint8_t direct_workers;
  uint8_t peer_workers;
  uint16_t log_mask;
  uint8_t log[8];
};

enum { SHARE_LOG_MISC, SHARE_LOG_PACKET, SHARE_LOG_FCIRCLE, SHARE_LOG_API, SHARE_LOG_WORKER,
       SHARE_LOG_ENTRY, SHARE_LOG_DEBUG, SHARE_LOG_SELECT };

extern share_config g_share;

// Loads g_share from the file and the debug node; fatal on the failures
// the boot treats as fatal.
void share_config_load(const char *path, property_node debug);
void share_limit_direct_update(void);
void share_limit_server_clamp(void);
bool share_log_on(int flag);
// A detail line that one of the log flags gates.
#define SHARE_LOG(flag, module, ...)                     \
  do {                                                   \
    if (share_log_on(flag)) log_misc(module, __VA_ARGS__); \
  } while (0)
// Serialises multi-line dumps.
void share_dump_lock(void);
void share_dump_unlock(void);
int32_t share_dump_mutex_create(void);
void share_dump_mutex_destroy(void);
bool share_shutting_down(void);
// A batch runs between these; the shutdown waits for it to leave. False:
// shutting down, no batch may start.
bool share_batch_enter(void);
void share_batch_leave(void);
void share_ctrl_boot(void);
void share_ctrl_shutdown(void *unused);
enum { SHARE_PAUSE_DOWNLOAD = 0, SHARE_PAUSE_SERVE = 1 };
// -1 shutting down, 0 not paused, 1 paused; wait: sleep until it ends.
int32_t share_pause_query(bool wait, int which);

// ---- Entry clock and table (fscache-entry.cpp) ----

struct share_fid {
  uint8_t b[16];
};

struct share_fscache_src {
  uint32_t address;
  uint32_t timestamp;
  uint16_t progress;
  uint8_t state_kind;  // low 4 bits state, high 4 bits protocol
  uint8_t flags;       // bit 0 pinned
};

enum { SHARE_SRC_PINNED = 1 };

struct share_fscache_entry {
  int32_t lock;
  uint32_t last_use;
  uint32_t timestamp;
  uint16_t refcount;
  uint8_t state;
  uint8_t suspend;
  share_fscache_src source;
  share_fid fid;
  uint8_t sum[16];
  int32_t size;
  int32_t downloaded;
  uint16_t progress;
  uint8_t compressed;
  uint8_t proto;
};

constexpr int32_t kShareSizeUnknown = 0x7FFFFFFF;

// MD5 of "ov3-share", the model code and the alias, each with its NUL.
void share_fid_from_alias(const char *alias, share_fid *fid);
uint32_t share_clock_now(void);
// Tests move the entry clock forward.
void share_clock_advance(uint32_t seconds);
void share_fscache_entry_boot(void);
void share_fscache_entry_shutdown(void *unused = nullptr);
share_fscache_entry *share_fscache_entry_find(const share_fid *fid, bool create);
share_fscache_entry *share_fscache_entry_create(const share_fid *fid, bool evict);
void share_fscache_entry_release(share_fscache_entry *e);
// One more reference on an entry the caller already holds or reaches under a lock.
void share_fscache_entry_hold(share_fscache_entry *e);
void share_entry_lock(share_fscache_entry *e);
void share_entry_unlock(share_fscache_entry *e);
// The following need the entry locked.
void share_entry_touch(share_fscache_entry *e);
bool share_entry_progress(share_fscache_entry *e);
void share_fscache_entry_reset(share_fscache_entry *e, bool keep_size);
struct share_fscache_info;
void share_entry_load_header(share_fscache_entry *e, const share_fscache_info *info);
// Unlocked calls.
bool share_fscache_entry_verify(share_fscache_entry *e);
uint32_t share_fscache_entry_eval(share_fscache_entry *e, const uint8_t md5[16]);
void share_fscache_reset_all(bool keep_size);
// Resets the entry of a file id when it exists.
void share_fscache_entry_reset_fid(const share_fid *fid, bool keep_size);
// Walks the table under its lock, one entry lock at a time.
void share_fscache_entry_each(void (*visit)(share_fscache_entry *e, void *arg), void *arg);
void share_fscache_entry_dump(const char *module);
// True (and the table's dirty flag cleared) when an entry changed.
bool share_fscache_take_dirty(void);
// Marks the table changed, so the next announcement is made anew.
void share_fscache_mark_dirty(void);
// The current wall-clock second.
uint32_t share_wall_now(void);
// The wall-clock second of an entry-clock value.
uint32_t share_clock_to_wall(uint32_t clock);

// ---- Cache files and the pool (fscache-file.cpp, fscache-pool.cpp) ----

constexpr uint32_t kShareHeaderSize = 48;
constexpr uint32_t kShareMagic = 0x8ADF327Au;

struct share_fscache_info {
  uint32_t timestamp;
  int32_t size;
  int32_t length;  // data on disk
  uint8_t compressed;
  uint8_t verified;
  uint8_t md5[16];
};

void share_header_encode(const share_fscache_info *info, uint8_t out[kShareHeaderSize]);
// 0, or SHARE_ERR(NODATA) with the reason logged.
int32_t share_header_decode(const uint8_t in[kShareHeaderSize], share_fscache_info *info);
// The host path of a file id's cache file (and the name the log shows).
void share_pool_path(const share_fid *fid, char *host, int32_t size);
// Checks a cache file: the data length, or a SHARE error.
int32_t share_fscache_check(const share_fid *fid, bool quick, share_fscache_info *info);
int32_t share_fscache_check_path(const char *path, bool quick, share_fscache_info *info);
// Opens for resuming; the descriptor or a SHARE error. expected may be null.
int32_t share_fscache_open_resume(const share_fid *fid, const share_fscache_info *expected);
int32_t share_pool_unlink(const char *path);
int32_t share_file_read_header(int fd, share_fscache_info *info);
struct stat;
// Scans one segment, removing what does not belong; the files visit took.
uint32_t share_pool_scan(int segment, bool (*visit)(const char *path, const char *name,
                                                     const struct stat *st));
// Adds n written bytes (and a new file): n, or SHARE_ERR(NOMEM) when full.
int32_t share_pool_account(uint32_t n, bool new_file);
void share_fscache_pool_boot(void);
void share_fscache_pool_shutdown(void *unused = nullptr);
void share_fscache_pool_rebuild(void);
void share_fscache_load(void);
bool share_fscache_compaction(int32_t need);
void share_pool_usage(uint64_t *used, uint32_t *files);

// ---- File operations (fscache-fileop.cpp) ----

enum share_fileop_kind { SHARE_FILEOP_WRITE, SHARE_FILEOP_APPEND, SHARE_FILEOP_READ,
                         SHARE_FILEOP_SEEK_READ };
struct share_fileop;
share_fileop *share_fileop_open(share_fileop_kind kind, share_fscache_entry *e, int32_t *error);
int32_t share_fileop_io(share_fileop *op, void *buffer, int32_t length);
void share_fileop_digest(share_fileop *op, uint8_t md5[16]);
void share_fileop_close(share_fileop *op);

// ---- Announcements and selection (share-comm.cpp, share-selection.cpp) ----

void share_fscache_comm_boot(void);
void share_fscache_comm_shutdown(void *unused = nullptr);
uint32_t share_own_address(void);
int32_t share_src_compare(const share_fscache_src *s0, const share_fscache_src *s1);
bool share_src_update(share_fscache_src *record, const share_fscache_src *candidate);
bool share_src_from_self(share_fscache_entry *e);
void share_comm_wake(void);
// Reads one block as the receiver does, then finishes the pass.
void share_comm_read_block(uint32_t from, const uint8_t *data, uint32_t length);
uint32_t share_comm_current(uint8_t *out, uint32_t size);
void share_selection_boot(uint32_t own_address, uint32_t capacity);
void share_selection_shutdown(void);
int32_t share_selection_mutex(void);
// Offers a peer's have item; true when the registry took it.
bool share_fid_status_offer(const share_fid *fid, const share_fscache_src *src);
void share_addr_register(uint32_t address);
void share_addr_new_generation(void);
bool share_addr_allowed(uint32_t address, bool force);
void share_addr_failed(uint32_t address);
// The best live, allowed source; kind >= 0 asks for that protocol only.
bool share_best_source(const share_fid *fid, share_fscache_src *best, int kind);

// ---- Workers and transfers (share-worker.cpp, share-proto-*.cpp) ----

// What a transfer handler works on; the commander fills it per worker.
struct share_worker {
  share_fscache_entry *entry;
};

// Handler results and the reasons they give.
enum { SHARE_PROTO_DONE = 0, SHARE_PROTO_RETRY = 1, SHARE_PROTO_GIVE_UP = 2 };
enum {
  SHARE_REASON_DONE = 0,
  SHARE_REASON_SIZE_SMALLER = 1,
  SHARE_REASON_NO_CLIENT = 4,
  SHARE_REASON_STOPPED = 5,
  SHARE_REASON_REQUEST = 6,
  SHARE_REASON_UNAVAILABLE = 7,
  SHARE_REASON_STATUS = 8,
  SHARE_REASON_LOCAL_OPEN = 9,
  SHARE_REASON_CACHE_OPEN = 10,
  SHARE_REASON_LOCAL_READ = 11,
  SHARE_REASON_CACHE_WRITE = 12,
  SHARE_REASON_PEER = 13,
  SHARE_REASON_SUM = 14,
  SHARE_REASON_INCOMPLETE = 15
};

struct url_object;
int32_t share_proto_http(share_worker *w, url_object *url, int32_t *reason);
int32_t share_proto_file(share_worker *w, url_object *url, int32_t *reason);
int32_t share_proto_fscache(share_worker *w, url_object *url, int32_t *reason);
int32_t file_null(share_worker *w, int32_t *reason);

typedef intptr_t (*share_worker_entry)(void *arg);
void share_worker_boot(void);
void share_worker_shutdown(void *unused = nullptr);
// The worker's thread id, or SHARE_ERR(SC_NOSPC).
int32_t share_worker_start(share_worker_entry entry, void *arg, uint32_t stack);
// The worker's result byte.
int32_t share_worker_join(int32_t tid);
// -1 stop, 0 go on, 1 paused (never with wait).
int32_t share_worker_check(bool wait);
// One transfer of a download descriptor (the argument); 1 retry later, 0 finished.
intptr_t share_worker_body(void *desc);

// step: next bytes moved, 0 at the end or an error; go_on: false stops.
// limit: bytes per second, read anew every second (0 lifts it); total:
// kShareSizeUnknown when unknown. The final count (start included) or an error.
int32_t share_proto_copy(void *ctx, const char *log_name,
                         int32_t (*step)(void *ctx, uint8_t *buffer, int32_t size),
                         bool (*go_on)(void *ctx), const uint32_t *limit, int32_t count,
                         int32_t total);
// Checks the written content against the entry and closes op: result 0 or 1.
int32_t share_proto_eval(share_fscache_entry *e, share_fileop *op, int32_t *reason);
// Calls the activity hook at most once a minute.
void share_activity_notify(void);

// ---- Peer transfers (fscache-sendrecv.cpp, fscache-server.cpp, fscache-client.cpp) ----

bool share_peer_send(int32_t fd, const char *model, const void *body, uint32_t length);
// The body's length, or -1 with the reason logged.
int32_t share_peer_recv(int32_t fd, const char *model, void *buffer, uint32_t size);
// True when the peer has closed the stream.
bool share_peer_ended(int32_t fd);
// Both the send and the receive time-out of a socket.
void share_peer_timeouts(int32_t fd, uint64_t msec);
void share_fscache_server_reset(void);
void share_fscache_server_boot(void);
// Tests shorten the accept time-out of a second, which is what the server's
// shutdown waits at most; 0 restores it. Read at boot.
void share_fscache_server_set_accept_timeout(uint64_t msec);
// Tests shorten the pause of a second between binds of a taken port; 0
// restores it.
void share_fscache_server_set_bind_pause(uint64_t msec);
// A SHARE_SERVER_ state (ov3-share.h).
int32_t share_fscache_server_state(void);
// The port the server listens on (the system's pick for proxy_port 0), or
// 0 while it is not bound.
uint16_t share_fscache_server_port(void);
void share_fscache_server_shutdown(void *unused = nullptr);
// One request for the entry over a connected socket: 1 data follows,
// 0 nothing to fetch, or an error.
int32_t share_peer_fetch(int32_t fd, share_fscache_entry *e);

// ---- Commander table (fscache-cmd.cpp) ----

enum { SHARE_PROTO_ID_NONE = 0, SHARE_PROTO_ID_FILE = 0, SHARE_PROTO_ID_HTTP = 2, SHARE_PROTO_ID_FSCACHE = 3 };
enum { SHARE_DESC_IDLE = 0, SHARE_DESC_WAITING = 1, SHARE_DESC_WORKING = 2, SHARE_DESC_FINISHED = 3 };
enum { SHARE_CLASS_DIRECT = 0, SHARE_CLASS_PEER = 1 };

struct share_proto_row {
  const char *scheme;
  int32_t (*handler)(share_worker *w, url_object *url, int32_t *reason);
  uint8_t id;
};

struct share_fscache_desc {
  int32_t id;  // the reader's descriptor id; 0 for a download
  share_fscache_entry *entry;
  share_fileop *reader;
  url_object *url;
  int32_t worker;
  uint32_t registered;
  uint32_t started;
  uint8_t state;
  uint8_t proto;
  uint8_t klass;
  uint8_t retries;
  uint32_t watch_time;
  uint16_t watch_progress;
};

const share_proto_row *share_proto_lookup(url_object *url);
// A location as a URL text: a path without ":" becomes a "file:" URL.
int32_t share_location_text(const char *path, char *out, int32_t size);
void share_fscache_commander_boot(void);
void share_fscache_commander_shutdown(void *unused = nullptr);
// Ends the commander's thread and joins its workers; the shutdown starts
// with it, before the parts they read from go.
void share_fscache_commander_stop(void);

// When direct downloads may start next: spread over period by the
// machine's coefficient so that the cabinets of a shop take turns.
struct share_schedule {
  uint32_t next_access;  // entry clock
  uint16_t coefficient;
};
uint32_t share_next_access(share_schedule *s, uint32_t period, uint32_t now, uint64_t wall_msec);
// Tests fix the wall clock the schedule starts from; null: the real one.
void share_commander_wall_clock(uint64_t (*clock)(void));
void share_desc_lock(void);
void share_desc_unlock(void);
void share_commander_wake(void);
// Gives the entry's download descriptor a location (none: the best peer).
bool share_fscache_link_url(share_fscache_entry *e, const char *text);
// Points a waiting download at the empty file and forgets the entry's size.
int32_t share_fscache_unlink_download(share_fscache_entry *e);
share_fscache_desc *share_fscache_reader_create(share_fscache_entry *e, share_fileop *reader);
void share_fscache_reader_destroy(share_fscache_desc *d);
// Left untouched when the entry has no download descriptor.
void share_fscache_download_status(const share_fscache_entry *e, uint32_t *started, uint8_t *klass,
                                   uint8_t *retries);

#endif
