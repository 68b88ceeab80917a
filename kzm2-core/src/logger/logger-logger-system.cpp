// Process-wide logging state: the stages from early boot to shutdown, the
// default and named loggers, the fatal stop and the system log_ctl commands.
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <cstddef>
#include <mutex>
#include <thread>

#include "kzm-heap.h"
#include "kzm-printf.h"
#include "kzm-property.h"
#include "kzm-thread.h"
#include "kzm-time.h"
#include "kzm-vfs.h"
#include "logger/logger.h"
#include "thread/thread-boot.h"

// Moves the process through the logging stages. log_boot_early sets up direct console output,
// logger_boot an appender that keeps lines, and logger_start starts the writer thread, builds the
// configured appenders, replays the kept lines and switches over; logger_shutdown switches back,
// and logger_fatal_stop takes the logging down and calls the fatal handler. g_started_source tells
// which stage the default logger is in: before the switch its writers hold the stage lock, after
// it they are counted in g_writers. Changes to the list of named loggers are made under g_mutex.
struct log_logger_s logger_default;

namespace {

const char kLogger[] = "logger";
const char kBoot[] = "boot";
const uint64_t kDefaultName = 0x746c7561666564ull;  // "default"

// Fatal lets one thread run the fatal stop, writer tells a started logger from one only booted,
// and closed lets one caller take down the default appender.
enum { kStateFatal = 1, kStateWriter = 2, kStateClosed = 4 };

bool g_early_done;
bool g_booted;
std::atomic<bool> g_started_source;
// Writers inside the started default logger's appender (see close_appenders).
std::atomic<int32_t> g_writers;
// 0 means there is no mutex, before the start and after the shutdown; logger_lock and
// logger_unlock then do nothing.
int32_t g_mutex;
uint32_t g_state;
std::atomic<int32_t> g_fatal_thread;
log_fatal_handler g_fatal_handler;
log_netlog_factory g_factory;
log_writer g_writer;
void *g_writer_context;
void *g_node;
char g_prefix[LOG_PREFIX_SIZE];
uint8_t g_vexlo_allowed;
uint8_t g_file_allowed;
log_netlog_wtrp g_wtrp;
std::atomic<uint32_t> g_dropped;
// Until the logger starts, threads the boot already created (the time
// client) log beside the boot itself: they share the boot's buffer, and the
// switch to the configured appenders, and back at the shutdown, happens
// between two of their lines, never inside one.
std::mutex g_stage_lock;

void stop_now() { std::abort(); }

#define AT(field) (uint16_t) offsetof(log_system_config, field)
const psmap_row kSystemTable[] = {
    {PSMAP_TYPE_BOOL, 1, AT(vexlo_enable), 1, "vexlo/enable", {.value = 1}},
    {PSMAP_TYPE_BOOL, 1, AT(file_enable), 1, "file/enable", {.value = 1}},
    {PSMAP_TYPE_U32, 1, AT(nr_shutdown_hook), 4, "nr_shutdown_hook", {.value = 8}},
    {PSMAP_TYPE_STR, 1, AT(basename), LOG_PREFIX_SIZE, "basename", {.address = "/dev/raw/log/"}},
    {PSMAP_TYPE_U32, 1, AT(wtrp_szbuf), 4, "netlog_wtrp_szbuf", {.value = 0}},
    {PSMAP_TYPE_U16, 1, AT(wtrp_retry_count), 2, "netlog_wtrp_retry_count", {.value = 3}},
    {PSMAP_TYPE_U32, 1, AT(wtrp_retry_time), 4, "netlog_wtrp_retry_time", {.value = 1000}},
    {PSMAP_TYPE_END, 0, 0, 0, nullptr, {.value = 0}}};
#undef AT

int32_t read_bool(void *node, const char *path, uint8_t fallback) {
  if (!node) return fallback;
  property_node n = property_search(nullptr, static_cast<property_node>(node), path);
  if (!n) return fallback;
  uint8_t value = fallback;
  if (property_node_read(n, PROP_TYPE_BOOL, &value, 1) < 0) return fallback;
  return value;
}

// A negative level would become a huge unsigned value, so callers check for it before they get
// here.
void set_level(log_appender *appender, int32_t level) {
  uint32_t value = level > LOG_LEVEL_ALL ? (uint32_t)LOG_LEVEL_ALL : (uint32_t)level;
  appender->ctl(appender, LOG_APPENDER_CTL_SET_LEVEL, &value);
}

bool make_directories(const char *dir) {
  char path[LOG_PREFIX_SIZE];
  std_snprintf(path, sizeof path, "%s", dir);
  // Starts after the leading slash and cuts the path at each later one, so /a/b/c checks or
  // creates /a, /a/b and /a/b/c in turn; the ending zero marks the last. The caller passes a
  // non-empty path.
  for (char *p = path + 1;; ++p) {
    if (*p != '/' && *p != 0) continue;
    char saved = *p;
    *p = 0;
    kzm_stat st;
    if (!kzm_fs_lstat(path, &st) && kzm_fs_mkdir(path, 0755) < 0) return false;
    *p = saved;
    if (!saved) return true;
  }
}

bool check_directory() {
  char dir[LOG_PREFIX_SIZE];
  std_snprintf(dir, sizeof dir, "%s", g_prefix);
  // The prefix can end in the start of a file name, so the part after the last slash is cut:
  // /data/logs/app gives /data/logs. For /app nothing is left, and there is no directory to check.
  char *slash = std::strrchr(dir, '/');
  if (slash) *slash = 0;
  bool ok = true;
  kzm_stat st;
  std::memset(&st, 0, sizeof st);
  if (!dir[0]) {
    ok = true;
  } else if (kzm_fs_lstat(dir, &st)) {
    if (st.st_type == 1) {
      log_info(kBoot, "logger: %s exits", dir);
    } else {
      log_warning(kBoot, "logger: %s is not a directory", dir);
      ok = false;
    }
  } else {
    log_warning(kBoot, "logger: %s does not exist", dir);
    ok = make_directories(dir);
    if (ok) log_info(kBoot, "logger: %s has created", dir);
    else log_warning(kBoot, "logger: cannot create %s", dir);
  }
  if (ok) log_info(kBoot, "logger: create log file as %s*", g_prefix);
  else log_warning(kBoot, "logger: cannot create log file");
  return ok;
}

// Switches the default logger back to direct writing (with_switch) and
// destroys the appender it had; returns it for the caller to free.
log_appender *close_appenders(bool with_switch) {
  logger_lock();
  if (g_state & kStateClosed) {
    logger_unlock();
    return nullptr;
  }
  g_state |= kStateClosed;
  logger_unlock();
  log_appender *taken = logger_default.appender;
  // Read before the switch clears the flag; it decides below whether there is a started appender
  // to destroy and hand back.
  bool was_preboot = !g_started_source.load();
  if (with_switch) {
    // Later writers go through the stage lock; those already writing to the
    // started appender finish with it before it is swapped and destroyed.
    g_started_source = false;
    while (g_writers.load() != 0) std::this_thread::yield();
    // Writers arriving from now on use this lock, so stamp, header and appender change together
    // between two lines.
    std::lock_guard<std::mutex> stage(g_stage_lock);
    logger_stamp_dashes();
    logger_default.header = logger_header_plain;
    logger_default.appender = logger_preboot_go_direct();
  }
  if (was_preboot) return nullptr;
  // Destroyed but not freed: logger_shutdown frees what is returned, while the fatal stop leaves
  // the memory in place.
  taken->destroy(taken);
  return taken;
}

void destroy_listed(log_logger_s *list, bool free_memory) {
  for (log_logger_s *l = list; l; l = l->next) l->appender->destroy(l->appender);
  if (!free_memory) return;
  while (list) {
    log_logger_s *next = list->next;
    kzm_heap_free(list->appender);
    kzm_heap_free(list);
    list = next;
  }
}

void boot_fatal(const char *text) { log_fatal(kLogger, "%s", text); }

// The kept lines go to the new tree first and whole; no other thread
// reaches the tree before that. Other threads keep adding to the boot's
// buffer meanwhile, so copy until nothing new came and switch under the
// stage lock. The copy itself runs unlocked: a full ring waits for the
// writer thread, which may log too.
void replay_and_switch(log_appender *tree, uint32_t level) {
  const void *kept;
  uint32_t copied = 0;
  for (;;) {
    g_stage_lock.lock();
    uint32_t used = logger_preboot_used(&kept);
    // Leaves the loop with the stage lock still held, so nothing can be added between this check
    // and the switch. If 300 bytes are kept and 80 arrive during the copy, the second round writes
    // those 80 from offset 300 and the third finds nothing new.
    if (used == copied) break;
    g_stage_lock.unlock();
    tree->write(tree, 0, level, static_cast<const char *>(kept) + copied, used - copied);
    copied = used;
  }
  // Forgets the cached second, so that the first timed header replaces the dashes.
  logger_stamp_restart();
  // Header and appender are set before the flag, because logger_write_enter lets writers in on the
  // flag alone.
  logger_default.header = logger_header_timed;
  logger_default.appender = tree;
  g_started_source = true;
  g_stage_lock.unlock();
}

}  // namespace

extern "C" {

uint32_t logger_time(void) {
  if (!g_started_source.load(std::memory_order_relaxed)) return 0;
  return (uint32_t)(kzm_time_clock_get(2) / 1000);
}

int logger_preboot_source(void) { return !g_started_source.load(std::memory_order_relaxed); }
int logger_gate_open(void) { return !g_started_source.load(std::memory_order_relaxed); }

// True, holding the stage lock, while the default logger is still in its
// boot stage; the caller then writes and calls logger_stage_release.
int logger_stage_hold(void) {
  if (g_started_source.load()) return 0;
  g_stage_lock.lock();
  // The switch may have happened while this thread waited for the lock, so the flag is read again.
  if (!g_started_source.load()) return 1;
  g_stage_lock.unlock();
  return 0;
}

void logger_stage_release(void) { g_stage_lock.unlock(); }

int logger_write_enter(void) {
  // Counted before the flag is read: close_appenders clears the flag and then waits for the count
  // to reach 0, so a writer either sees the flag cleared or is waited for. The other order could
  // let one in after the wait.
  g_writers.fetch_add(1);
  if (g_started_source.load()) return 1;
  g_writers.fetch_sub(1);
  return 0;
}

void logger_write_leave(void) { g_writers.fetch_sub(1); }
int32_t logger_fatal_thread(void) { return g_fatal_thread.load(std::memory_order_relaxed); }
void logger_note_dropped(void) { g_dropped.fetch_add(1, std::memory_order_relaxed); }
uint32_t logger_dropped_count(void) { return g_dropped.load(); }
int32_t logger_mutex(void) { return g_mutex; }
void logger_lock(void) {
  if (g_mutex) kzm_mutex_lock(g_mutex);
}
void logger_unlock(void) {
  if (g_mutex) kzm_mutex_unlock(g_mutex);
}
const char *logger_prefix(void) { return g_prefix; }
int logger_vexlo_allowed(void) { return g_vexlo_allowed; }
int logger_file_allowed(void) { return g_file_allowed; }
void logger_set_outputs(int vexlo, int file) {
  g_vexlo_allowed = (uint8_t)(vexlo != 0);
  g_file_allowed = (uint8_t)(file != 0);
}
log_netlog_factory logger_netlog_factory(void) { return g_factory; }

log_writer logger_host_writer(void **context) {
  *context = g_writer_context;
  return g_writer;
}

int32_t logger_read_table(void *node, void *structure, const void *table) {
  property_node n = static_cast<property_node>(node);
  property prop = n ? property_node_get_desc(n) : nullptr;
  int32_t ok = property_psmap_import(prop, n, structure, static_cast<const psmap_row *>(table));
  return ok == 1 ? 0 : LOG_ERROR_INVALID;
}

int32_t logger_set_prefix(const char *basename) {
  if (!basename || !basename[0]) return (int32_t)0x80070016;
  int32_t n = kzm_fs_normalize_path(basename, g_prefix, LOG_PREFIX_SIZE, 0);
  if (n < 0) return n;
  size_t len = std::strlen(g_prefix);
  // Puts back a closing slash that normalizing dropped, because it matters: /data/log/ puts files
  // inside that directory, /data/log makes log the start of their names.
  if (basename[std::strlen(basename) - 1] == '/' && (len == 0 || g_prefix[len - 1] != '/')) {
    if (len >= LOG_PREFIX_SIZE - 1) return (int32_t)0x80070024;
    g_prefix[len++] = '/';
    g_prefix[len] = 0;
  }
  char probe[16];
  // Leaves room for the file suffix: .log.1000 is 9 characters and must be less than 248 minus the
  // length, so a prefix may have up to 238.
  if (std_snprintf(probe, sizeof probe, ".log.%u", 1000u) >= (int32_t)(248 - len) || len >= 248)
    return (int32_t)0x80070024;
  return 0;
}

void log_boot_early(log_writer writer, void *context, uint32_t level) {
  if (!g_early_done) {
    g_mutex = 0;
    // logger_shutdown leaves the state bits set; without this reset a second run would find
    // kStateClosed and skip its own teardown.
    g_state = 0;
    g_fatal_thread = 0;
    logger_hooks_forget();
    g_vexlo_allowed = g_file_allowed = 0;
    g_fatal_handler = stop_now;
    g_factory = nullptr;
    g_started_source = false;
    logger_stamp_dashes();
    logger_console_set_writer(logger_console_early(), writer, context);
    logger_default.name = kDefaultName;
    logger_default.header = logger_header_plain;
    logger_default.appender = logger_console_early();
    g_early_done = true;
  } else if (logger_default.appender == logger_console_early()) {
    // Still in the early stage: a new host writer replaces the old one.
    logger_console_set_writer(logger_console_early(), writer, context);
  }
  set_level(logger_default.appender, (int32_t)(level > LOG_LEVEL_ALL ? (uint32_t)LOG_LEVEL_ALL : level));
}

void *logger_boot(void *node, log_writer writer, void *context, void *buffer, uint32_t size) {
  log_boot_early(writer, context, LOG_LEVEL_FATAL);
  g_writer = writer;
  g_writer_context = context;
  g_node = node;
  g_booted = true;
  bool console = read_bool(node, "enable_console", 1) != 0;
  log_appender *preboot = logger_preboot_init(console ? writer : nullptr, context, buffer, size);
  logger_default.name = kDefaultName;
  logger_default.header = logger_header_plain;
  logger_default.appender = preboot;
  // The level is read only after the boot appender is in place, so a fatal message about a bad one
  // goes through it.
  int32_t level = logger_level_read(node);
  if (level < 0) boot_fatal("preboot:invalid default logger configuration");
  set_level(preboot, level);
  return node;
}

void *logger_start(void) {
  if (logger_manager_start() < 0) boot_fatal("boot:cannot invoke log buffer dispatcher");
  g_state |= kStateWriter;
  int32_t mutex = kzm_mutex_create();
  if (mutex <= 0) boot_fatal("boot:cannot create mutex");
  g_mutex = mutex;
  logger_list_reset();
  void *node = g_node;
  log_system_config config;
  std::memset(&config, 0, sizeof config);
  if (logger_read_table(node, &config, kSystemTable) < 0 || logger_set_prefix(config.basename) < 0)
    boot_fatal("boot:invalid default logger configuration");
  // The result is not used: a directory that cannot be made is logged and the start goes on.
  if (config.file_enable) check_directory();
  if (logger_hooks_create(config.nr_shutdown_hook) < 0)
    boot_fatal("boot:cannot initialize shutdown hook");
  if (config.nr_shutdown_hook == 0)
    log_warning(kLogger, "boot:cannot use netlog, because nr_shutdown_hook is 0");
  logger_set_outputs(config.vexlo_enable, config.file_enable);
  g_wtrp.szbuf = config.wtrp_szbuf;
  g_wtrp.retry_time = config.wtrp_retry_time;
  g_wtrp.retry_count = config.wtrp_retry_count;
  g_wtrp.padding = 0;
  int32_t level = logger_level_read(node);
  if (level < 0) boot_fatal("boot:invalid default logger configuration");
  int32_t error = 0;
  log_appender *tree = logger_root_configure(node, nullptr, &error);
  if (!tree) {
    boot_fatal(error == LOG_ERROR_INVALID ? "boot:invalid default logger configuration"
                                          : "boot:cannot create default logger");
  }
  set_level(tree, level);
  replay_and_switch(tree, (uint32_t)level);
  tree->ctl(tree, LOG_APPENDER_CTL_FLUSH, nullptr);
  return node;
}

// Booted but never started: the kept lines stay in the boot's buffer, so
// only the switch back to the early stage is needed.
static void forget_preboot(void) {
  logger_default.appender = logger_preboot_go_direct();
  g_early_done = false;
  g_booted = false;
}

int32_t logger_shutdown(void) {
  if (!g_booted) return 0;
  if (!(g_state & kStateWriter)) return forget_preboot(), 0;
  // After this the default logger writes directly again, so the warning at the end can still be
  // logged.
  log_appender *old = close_appenders(true);
  if (!old) return 0;
  kzm_heap_free(old);
  logger_manager_stop(1);
  logger_hooks_free();
  int32_t mutex = g_mutex;
  // Cleared before the mutex is destroyed, so later logger_lock calls skip it instead of using a
  // dead handle.
  g_mutex = 0;
  int32_t result = kzm_mutex_destroy(mutex);
  g_early_done = false;
  g_booted = false;
  // Read and reset in one step, so the next run counts from 0.
  uint32_t dropped = g_dropped.exchange(0);
  if (dropped)
    log_warning(kLogger, "shutdown: %u records from unattached threads were dropped", dropped);
  return result;
}

void logger_fatal_stop(void) {
  // In the boot stage the appender is told to dump its kept lines; hooks, list and writer thread
  // are left alone.
  if (logger_stage_hold()) {
    log_appender *a = logger_default.appender;
    if (a) a->ctl(a, LOG_APPENDER_CTL_DUMP_KEPT, nullptr);
    logger_stage_release();
  } else {
    logger_lock();
    // A second thread that gets here parks while the first goes on with the stop.
    if (g_state & kStateFatal) {
      logger_unlock();
      logger_park();
    }
    g_state |= kStateFatal;
    logger_unlock();
    logger_hooks_run();
    g_fatal_thread = kzm_thread_caller_id();
    logger_lock();
    // The list is detached under the lock and destroyed outside it, so no appender is destroyed
    // with the mutex held.
    log_logger_s *list = logger_list_take();
    logger_unlock();
    destroy_listed(list, false);
    close_appenders(false);
    if (g_state & kStateWriter) logger_manager_stop(0);
  }
  log_fatal_handler handler = g_fatal_handler ? g_fatal_handler : stop_now;
  handler();
  logger_park();
}

log_logger logger_create(void *node) {
  if (!node) return nullptr;
  char name[9];
  if (logger_own_name(node, name) < 0) return nullptr;
  uint64_t packed = logger_name_pack(name);
  // This name belongs to logger_default, which is not in the list and so would not be found as a
  // duplicate.
  if (packed == kDefaultName) return nullptr;
  int32_t level = logger_level_read(node);
  if (level < 0) return nullptr;
  int32_t error = 0;
  log_appender *tree = logger_root_configure(node, node, &error);
  if (!tree) return nullptr;
  log_logger_s *logger = static_cast<log_logger_s *>(kzm_heap_alloc(nullptr, sizeof *logger, 0));
  if (!logger) {
    logger_appender_release(tree);
    return nullptr;
  }
  logger->name = packed;
  logger->header = logger_header_timed;
  logger->appender = tree;
  set_level(tree, level);
  // Listing the logger and giving it the factory happen under one lock, so a factory set at the
  // same moment reaches it either here or through logger_list_netlog.
  logger_lock();
  bool appended = logger_list_append(logger);
  if (appended) tree->ctl(tree, LOG_APPENDER_CTL_NETLOG, (void *)g_factory);
  logger_unlock();
  if (appended) return logger;
  logger_appender_release(tree);
  kzm_heap_free(logger);
  return nullptr;
}

log_logger logger_find(const char *name) {
  uint64_t packed = logger_name_pack(name);
  if (!packed) return nullptr;
  logger_lock();
  log_logger_s *found = logger_list_find(packed);
  // Only the search is locked; the pointer is valid until someone destroys that logger, which the
  // caller has to rule out.
  logger_unlock();
  return found;
}

void logger_destroy(log_logger logger) {
  if (!logger) return;
  logger_lock();
  // Unlinking decides who frees: of two calls racing for one logger, the first succeeds and the
  // other stops below.
  bool listed = logger_list_unlink(logger);
  logger_unlock();
  if (!listed) return;
  logger_appender_release(logger->appender);
  kzm_heap_free(logger);
}

void logger_destroy_all(void) {
  // Once the shutdown has switched back this does nothing, so named loggers have to be destroyed
  // before it.
  if (!g_started_source.load()) return;
  logger_lock();
  log_logger_s *list = logger_list_take();
  logger_unlock();
  destroy_listed(list, true);
}

int32_t logger_system_ctl(int32_t command, va_list ap) {
  switch (command) {
    case LOG_CTL_SET_FATAL_HANDLER: {
      log_fatal_handler handler = va_arg(ap, log_fatal_handler);
      logger_lock();
      g_fatal_handler = handler ? handler : stop_now;
      logger_unlock();
      return 0;
    }
    case LOG_CTL_ADD_SHUTDOWN_HOOK: {
      // Both arguments are read in statements of their own, as the order of evaluation inside one
      // call is not fixed.
      log_shutdown_hook hook = va_arg(ap, log_shutdown_hook);
      void *arg = va_arg(ap, void *);
      return logger_hooks_add(hook, arg);
    }
    case LOG_CTL_DEL_SHUTDOWN_HOOK:
      return logger_hooks_remove(va_arg(ap, int32_t));
    case LOG_CTL_NETLOG_ATTACH:
      logger_lock();
      logger_list_netlog(g_factory);
      logger_unlock();
      return 0;
    case LOG_CTL_NETLOG_DETACH:
      logger_lock();
      // g_factory itself is kept, so a later attach can hand the same one out again.
      logger_list_netlog(nullptr);
      logger_unlock();
      return 0;
    case LOG_CTL_GET_NETLOG_WTRP: {
      void *out = va_arg(ap, void *);
      if (out) std::memcpy(out, &g_wtrp, sizeof g_wtrp);
      return 0;
    }
    case LOG_CTL_SET_NETLOG_FACTORY: {
      log_netlog_factory factory = va_arg(ap, log_netlog_factory);
      logger_lock();
      g_factory = factory;
      // Reaches the loggers that already exist; later ones get the factory in logger_create.
      logger_list_netlog(factory);
      logger_unlock();
      return 0;
    }
    default:
      return -1;
  }
}

}  // extern "C"
