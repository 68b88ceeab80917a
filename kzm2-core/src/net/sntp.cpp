// Time client: follows a network time server and drives wall clocks 1
// (adjusted, never jumps after the first synchronisation) and 2 (network
// time), with the offsets kept in a backup file across restarts.
#include <atomic>
#include <cstring>

#include "kzm-error.h"
#include "kzm-heap.h"
#include "kzm-log.h"
#include "kzm-net-resolve.h"
#include "kzm-net.h"
#include "kzm-property.h"
#include "kzm-thread.h"
#include "kzm-time.h"
#include "net/sntp.h"
#include "time/time-boot.h"

namespace {

constexpr const char *kModule = "sntp";
constexpr uint32_t kPacketSize = 48;
constexpr uint32_t kReceiveSize = 64;
constexpr uint32_t kMaxServers = 3;
constexpr uint32_t kServerNameSize = 80;
constexpr uint32_t kDocumentSize = 872;
constexpr int kRequestsPerSync = 4;
constexpr int kReadsPerRequest = 4;
constexpr uint64_t kNtpEraOffset = 2208988800ull;
constexpr uint64_t kPauseStep = 100;
constexpr uint8_t kRequestHeader = 0x23;  // leap 0, version 4, client
constexpr uint8_t kLeapUnsynchronised = 3;
constexpr int32_t kNotBooted = KZM_ERROR(KZM_EMOD_NET, KZM_SC_OTHER);
constexpr uint32_t kDocumentFlags =
    PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE | PROP_FLAG_APPEND;
constexpr const char *kAdjustedPath = "sntp/diff/adj_rtc";
constexpr const char *kNetworkPath = "sntp/diff/ntp_rtc";
// The online service's time server, then a public one.
constexpr const char *kDefaultServers[] = {"ntp.ov3-service.net", "time.nist.gov"};

struct sntp_client {
  int32_t thread;
  int32_t socket;
  int32_t mutex_writing;
  void *document;
  uint32_t servers[kMaxServers];
  uint32_t nr_server;
  uint16_t initial_port;
  uint64_t tick_base;
  uint64_t network_base;
  uint64_t adjusted_base;
  int64_t saved_adjusted;
  int64_t saved_network;
  uint32_t set_address;
  uint16_t set_port;
  uint32_t current_server;
  bool ov_on;
  bool adjust;
  uint64_t recv_timeout;
  uint64_t retry_interval1;
  uint64_t retry_interval2;
  uint64_t interval;
};

sntp_client g_client;
// Read without a lock by callers on other threads.
std::atomic<int32_t> g_mutex{0};
std::atomic<uint8_t> g_dont_write{0};
std::atomic<uint8_t> g_synchronised{0};
std::atomic<uint8_t> g_stop{0};
// A second of the settings and of the client's own pauses; shortened by
// tests only (sntp_set_test_second).
std::atomic<uint32_t> g_second{1000};

struct sntp_answer {
  uint64_t t1, t4, k1, k4;
  uint64_t receive_ms, transmit_ms;
  uint64_t adjusted;
};

uint64_t system_time() {
  uint64_t ms = 0;
  kzm_time_ctrl(KZM_TIME_CTRL_GET_RTC, &ms);
  return ms;
}

void put_be64(uint8_t *p, uint64_t v) {
  for (int i = 7; i >= 0; i--, v >>= 8) p[i] = (uint8_t)v;
}

uint64_t get_be64(const uint8_t *p) {
  uint64_t v = 0;
  for (int i = 0; i < 8; i++) v = v << 8 | p[i];
  return v;
}

void lock_state() { kzm_mutex_lock(g_mutex.load()); }
void unlock_state() { kzm_mutex_unlock(g_mutex.load()); }

uint64_t network_time_locked() {
  return g_client.network_base + (kzm_time_get_msec() - g_client.tick_base);
}

uint64_t adjusted_time_locked() {
  return sntp_adjusted_time(g_client.network_base, g_client.adjusted_base,
                            kzm_time_get_msec() - g_client.tick_base);
}

uint64_t clock_network() {
  lock_state();
  uint64_t value = network_time_locked();
  unlock_state();
  return value;
}

uint64_t clock_adjusted() {
  lock_state();
  uint64_t value = adjusted_time_locked();
  unlock_state();
  return value;
}

// Sleeps ms in short steps; false when the client is stopping.
bool pause_unless_stopped(uint64_t ms) {
  while (ms > 0 && !g_stop.load()) {
    uint64_t step = ms < kPauseStep ? ms : kPauseStep;
    kzm_thread_delay(step);
    ms -= step;
  }
  return !g_stop.load();
}

// ---- Backup file ----

bool refer_offset(property prop, const char *path, int64_t *value) {
  if (property_node_refer(prop, nullptr, path, PROP_TYPE_S64, value, sizeof *value) >= 0)
    return true;
  log_info(kModule, "%s get failed", path);
  log_misc(kModule, "backup read failed");
  return false;
}

bool read_backup() {
  property prop = property_file_read(SNTP_BACKUP_PATH, PROP_FLAG_READ, g_client.document,
                                     kDocumentSize);
  if (!prop) {
    log_info(kModule, "backup read failed.");
    return false;
  }
  int64_t adjusted = 0, network = 0;
  bool ok = refer_offset(prop, kAdjustedPath, &adjusted) &&
            refer_offset(prop, kNetworkPath, &network);
  property_destroy(prop);
  if (!ok) return false;
  g_client.saved_adjusted = adjusted;
  g_client.saved_network = network;
  log_info(kModule, "difference is settled. diff=%dsec", (int)(network / 1000));
  g_client.tick_base = kzm_time_get_msec();
  g_client.network_base = g_client.adjusted_base = system_time() + (uint64_t)network;
  log_misc(kModule, "backup read success");
  return true;
}

bool store_backup(int64_t adjusted, int64_t network) {
  property prop = property_create(kDocumentFlags, g_client.document, kDocumentSize);
  if (!prop) return false;
  bool ok = property_node_create(prop, nullptr, PROP_TYPE_S64, kAdjustedPath, adjusted) &&
            property_node_create(prop, nullptr, PROP_TYPE_S64, kNetworkPath, network) &&
            property_file_write(prop, SNTP_BACKUP_PATH) >= 0;
  property_destroy(prop);
  return ok;
}

void write_backup() {
  lock_state();
  uint64_t adjusted = adjusted_time_locked();
  uint64_t network = network_time_locked();
  uint64_t system = system_time();
  unlock_state();
  int64_t adjusted_offset = (int64_t)(adjusted - system);
  int64_t network_offset = (int64_t)(network - system);
  long adjusted_moved = (long)(g_client.saved_adjusted - adjusted_offset);
  long network_moved = (long)(g_client.saved_network - network_offset);
  if (!sntp_backup_due(g_client.saved_adjusted, g_client.saved_network, adjusted_offset,
                       network_offset)) {
    log_misc(kModule, "write skip. %ld,%ld, differ=%ld", adjusted_moved, network_moved,
             (long)SNTP_BACKUP_THRESHOLD);
    return;
  }
  kzm_mutex_lock(g_client.mutex_writing);
  if (store_backup(adjusted_offset, network_offset))
    log_info(kModule, "'%s' wrote. %ld,%ld", SNTP_BACKUP_PATH, adjusted_moved, network_moved);
  else
    log_warning(kModule, "'%s' create failed.", SNTP_BACKUP_PATH);
  // A failed write waits for the next real change rather than retrying.
  g_client.saved_adjusted = adjusted_offset;
  g_client.saved_network = network_offset;
  kzm_mutex_unlock(g_client.mutex_writing);
}

// ---- Exchange ----

// 1: answer in packet; 0: nothing usable; -1: the server is unsynchronised.
int32_t receive_answer(uint64_t transmit, uint32_t address, uint16_t port, uint8_t *packet) {
  for (int read = 0; read < kReadsPerRequest && !g_stop.load(); read++) {
    uint8_t datagram[kReceiveSize];
    uint32_t from = 0;
    uint16_t from_port = 0;
    int32_t n = kzm_net_recvfrom(g_client.socket, datagram, sizeof datagram, &from, &from_port);
    if (n < (int32_t)kPacketSize) continue;
    // Only the peer asked may answer: anyone else could set our clocks.
    if (from != address || from_port != port) continue;
    if (get_be64(datagram + 24) != transmit) continue;
    if ((datagram[0] >> 6) == kLeapUnsynchronised) return -1;
    std::memcpy(packet, datagram, kPacketSize);
    return 1;
  }
  return 0;
}

bool request_time(uint32_t address, uint16_t port, sntp_answer *answer) {
  answer->t1 = system_time();
  answer->k1 = kzm_time_get_msec();
  uint8_t packet[kPacketSize] = {kRequestHeader};
  uint64_t transmit = sntp_ms_to_ntp(answer->t1);
  put_be64(packet + 40, transmit);
  if (kzm_net_sendto(g_client.socket, packet, kPacketSize, address, port) != (int32_t)kPacketSize)
    return false;
  if (receive_answer(transmit, address, port, packet) != 1) return false;
  answer->t4 = system_time();
  answer->k4 = kzm_time_get_msec();
  answer->adjusted = clock_adjusted();
  answer->receive_ms = sntp_ntp_to_ms(get_be64(packet + 32));
  answer->transmit_ms = sntp_ntp_to_ms(get_be64(packet + 40));
  return true;
}

void apply_answer(const sntp_answer *a) {
  int64_t round_trip = (int64_t)(a->t4 - a->t1);
  lock_state();
  g_client.tick_base = (a->k1 + a->k4) / 2;
  g_client.network_base = (a->receive_ms + a->transmit_ms) / 2 + (uint64_t)(round_trip / 2);
  g_client.adjusted_base = a->adjusted;
  unlock_state();
}

bool synchronise(uint32_t address, uint16_t port, uint64_t pause_after_failure) {
  for (int attempt = 0; attempt < kRequestsPerSync && !g_stop.load(); attempt++) {
    sntp_answer answer;
    if (request_time(address, port, &answer)) {
      apply_answer(&answer);
      if (g_dont_write.load())
        log_misc(kModule, "dont_write enabled.");
      else
        write_backup();
      return true;
    }
    if (attempt + 1 < kRequestsPerSync) pause_unless_stopped(pause_after_failure);
  }
  return false;
}

// ---- Thread ----

void adjust_at_once(uint32_t server) {
  log_info(kModule, "adjust to %{ip4}", server);
  lock_state();
  g_client.network_base = network_time_locked();
  g_client.tick_base = kzm_time_get_msec();
  g_client.adjusted_base = g_client.network_base;
  unlock_state();
}

void initial_phase() {
  for (uint32_t i = 0; i < g_client.nr_server && !g_stop.load(); i++) {
    if (!synchronise(g_client.servers[i], g_client.initial_port, g_client.retry_interval2))
      continue;
    if (g_client.adjust) adjust_at_once(g_client.servers[i]);
    return;
  }
}

void periodic_step() {
  lock_state();
  uint32_t address = g_client.set_address;
  uint16_t port = g_client.set_port;
  if (address) g_client.current_server = address;
  unlock_state();
  if (!address) {
    pause_unless_stopped(g_second.load());
    return;
  }
  synchronise(address, port, g_client.retry_interval1);
  pause_unless_stopped(g_client.interval);
}

intptr_t sntp_thread(void *) {
  initial_phase();
  log_misc(kModule, "end of adjust.");
  g_synchronised.store(1);
  while (!g_stop.load()) periodic_step();
  return 0;
}

// ---- Boot ----

bool read_bool(property_node node, const char *key, bool fallback) {
  uint8_t value = 0;
  if (!node || property_node_refer(nullptr, node, key, PROP_TYPE_BOOL, &value, 1) < 0)
    return fallback;
  return value != 0;
}

uint64_t read_seconds(property_node node, const char *key, uint32_t fallback) {
  uint32_t value = fallback;
  if (node) property_node_refer(nullptr, node, key, PROP_TYPE_U32, &value, sizeof value);
  return (uint64_t)value * g_second.load();
}

void add_server(const char *name) {
  uint32_t address = 0;
  if (kzm_net_addrinfobyname(name, &address, 1) == 1)
    g_client.servers[g_client.nr_server++] = address;
  else
    log_warning(kModule, "unknown host: %s", name);
}

void load_configured_servers(property_node node) {
  property_node n = node ? property_search(nullptr, node, "servers/addr") : nullptr;
  for (; n && g_client.nr_server < kMaxServers;
       n = property_node_traversal(n, PROP_TRAVERSE_NEXT_SAME)) {
    char name[kServerNameSize];
    if (property_node_read(n, PROP_TYPE_STR, name, sizeof name) < 0)
      log_fatal(kModule, "property_node_get_string() failed.");
    if (property_node_datasize(n) > (int32_t)sizeof name) {
      log_warning(kModule, "unknown host: %s", name);
      continue;
    }
    add_server(name);
  }
}

void load_servers(property_node node) {
  load_configured_servers(node);
  if (g_client.nr_server) return;
  log_info(kModule, "No server specified.");
  for (const char *name : kDefaultServers) {
    if (g_client.nr_server >= kMaxServers) break;
    log_info(kModule, "default: %s.", name);
    add_server(name);
  }
}

void read_settings(property_node node) {
  g_client.ov_on = read_bool(node, "ov_on", true);
  if (g_client.ov_on) load_servers(node);
  g_client.adjust = read_bool(node, "adjust", true);
  g_client.recv_timeout = read_seconds(node, "recv_timeout", 1);
  g_client.retry_interval1 = read_seconds(node, "retry_interval1", 180);
  g_client.retry_interval2 = read_seconds(node, "retry_interval2", 5);
  g_client.interval = read_seconds(node, "interval", 3600);
  log_misc(kModule, "values: %u,%u,%ld,%ld,%ld,%ld.", (unsigned)g_client.ov_on,
           (unsigned)g_client.adjust, (long)g_client.recv_timeout,
           (long)g_client.retry_interval1, (long)g_client.retry_interval2,
           (long)g_client.interval);
}

void open_socket() {
  g_client.socket = kzm_net_socket(KZM_NET_PROTOCOL_UDP);
  if (g_client.socket <= 0 || kzm_net_bind(g_client.socket, 0, 0) < 0)
    log_fatal(kModule, "can't create socket.");
  uint64_t timeout = g_client.recv_timeout;
  if (timeout > KZM_NET_TIMEOUT_MAX) timeout = KZM_NET_TIMEOUT_MAX;
  kzm_net_setsockopt(g_client.socket, KZM_NET_SO_SNDTIMEO, &timeout, sizeof timeout);
  kzm_net_setsockopt(g_client.socket, KZM_NET_SO_RCVTIMEO, &timeout, sizeof timeout);
}

void create_resources() {
  g_client.document = kzm_heap_alloc(nullptr, kDocumentSize, 16);
  if (!g_client.document) log_fatal(kModule, "cannot create property.");
  open_socket();
  int32_t mutex = kzm_mutex_create();
  if (mutex <= 0) log_fatal(kModule, "can't create mutex.");
  g_mutex.store(mutex);
  g_client.mutex_writing = kzm_mutex_create();
  if (g_client.mutex_writing <= 0) log_fatal(kModule, "can't create mutex_writing.");
}

void start_from_backup_or_system_time() {
  if (read_backup()) return;
  log_info(kModule, "can't read backup.");
  g_client.tick_base = kzm_time_get_msec();
  g_client.network_base = g_client.adjusted_base = system_time();
  g_client.saved_adjusted = g_client.saved_network = 0;
}

void reset_client(uint16_t port) {
  g_client = sntp_client{};
  g_client.initial_port = port;
  g_dont_write.store(0);
  g_synchronised.store(0);
  g_stop.store(0);
}

bool booted() { return g_mutex.load() > 0; }

}  // namespace

extern "C" {

uint64_t sntp_adjusted_time(uint64_t network_base, uint64_t adjusted_base, uint64_t elapsed) {
  uint64_t network = network_base + elapsed;
  if (network_base < adjusted_base) {
    uint64_t slow = adjusted_base + 2 * elapsed / 3;
    return network > slow ? network : slow;
  }
  if (network_base > adjusted_base) {
    uint64_t fast = adjusted_base + 4 * elapsed / 3;
    return network < fast ? network : fast;
  }
  return network;
}

int32_t sntp_backup_due(int64_t saved_adjusted, int64_t saved_network, int64_t adjusted,
                        int64_t network) {
  auto moved = [](int64_t a, int64_t b) {
    int64_t d = a - b;
    return d >= SNTP_BACKUP_THRESHOLD || d <= -SNTP_BACKUP_THRESHOLD;
  };
  return moved(saved_adjusted, adjusted) || moved(saved_network, network);
}

uint64_t sntp_ms_to_ntp(uint64_t ms) {
  uint64_t seconds = (ms / 1000 + kNtpEraOffset) & 0xffffffffull;
  uint64_t fraction = ((ms % 1000) << 32) / 1000;
  return seconds << 32 | fraction;
}

uint64_t sntp_ntp_to_ms(uint64_t ntp) {
  uint64_t seconds = ((ntp >> 32) - kNtpEraOffset) & 0xffffffffull;
  uint64_t fraction = ntp & 0xffffffffull;
  return seconds * 1000 + (fraction * 1000 >> 32);
}

void sntp_boot_on_port(property_node node, uint16_t port) {
  // Boots without a network keep running on the system clocks.
  if (!kzm_net_is_booted()) {
    log_warning(kModule, "network not booted; time client off.");
    return;
  }
  reset_client(port);
  read_settings(node);
  create_resources();
  start_from_backup_or_system_time();
  g_client.thread = kzm_thread_create(sntp_thread, nullptr, 4096, 1);
  if (g_client.thread <= 0) log_fatal(kModule, "can't create thread.");
  kzm_time_set_clock_func(1, clock_adjusted);
  kzm_time_set_clock_func(2, clock_network);
}

void sntp_boot(property_node node) { sntp_boot_on_port(node, SNTP_PORT); }

void sntp_stop(void) {
  if (!booted()) return;
  kzm_time_set_clock_func(1, nullptr);
  kzm_time_set_clock_func(2, nullptr);
  g_stop.store(1);
  if (g_client.thread > 0) {
    kzm_thread_join(g_client.thread, nullptr);
    kzm_thread_destroy(g_client.thread);
    g_client.thread = 0;
  }
  if (g_client.socket > 0) kzm_net_close(g_client.socket);
  g_client.socket = 0;
  if (g_client.document) kzm_heap_free(g_client.document);
  g_client.document = nullptr;
  if (g_client.mutex_writing > 0) kzm_mutex_destroy(g_client.mutex_writing);
  g_client.mutex_writing = 0;
}

void sntp_shutdown(void) {
  sntp_stop();
  int32_t mutex = g_mutex.exchange(0);
  if (mutex > 0) kzm_mutex_destroy(mutex);
}

uint32_t sntp_get_state(void) {
  if (!booted()) return 0;
  lock_state();
  uint32_t server = g_client.current_server;
  unlock_state();
  return server;
}

int32_t sntp_set_server(uint32_t address, uint16_t port) {
  if (!booted()) return kNotBooted;
  lock_state();
  g_client.set_address = address;
  g_client.set_port = port ? port : SNTP_PORT;
  g_dont_write.store(address == 0);
  unlock_state();
  return 1;
}

int32_t sntp_wait(void) {
  // Without a client neither flag would ever be set.
  if (!booted()) return kNotBooted;
  while (!g_synchronised.load() && !g_stop.load()) kzm_thread_delay(g_second.load() / 2);
  return 1;
}

void sntp_set_test_second(uint32_t ms) { g_second.store(ms ? ms : 1000); }

}  // extern "C"
