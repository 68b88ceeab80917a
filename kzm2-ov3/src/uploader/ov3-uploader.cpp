// The uploader: boot, shutdown and the thread that takes the oldest item
// through its declaration, upload and commit, retrying and restarting it
// until it is done or given up.
#include <cstddef>
#include <cstring>

#include "kzm-std.h"
#include "kzm-thread.h"
#include "ov3-core.h"
#include "ov3-wtrp.h"
#include "ov3.h"
#include "uploader.h"

uploader_state g_uploader;

namespace {

constexpr const char *kBoot = "ov3_uploader_boot";
constexpr const char *kThread = "uploader_thread";
constexpr uint32_t kUrlPoll = 100;
// An item node costs far more than this in the document.
constexpr uint32_t kItemBytes = 64;

#define AT(field) (uint16_t) offsetof(uploader_config, field)
const psmap_row kConfigRows[] = {
    {PSMAP_TYPE_U8, 1, AT(enable), 1, "uploader/enable", {.value = 0}},
    {PSMAP_TYPE_U8, 1, AT(use_resume), 1, "uploader/use_resume", {.value = 0}},
    {PSMAP_TYPE_U32, 1, AT(sz_prop_buf), 4, "uploader/sz_prop_buf", {.value = 16384}},
    {PSMAP_TYPE_U32, 1, AT(sz_post_buf), 4, "uploader/sz_post_buf", {.value = 2097152}},
    {PSMAP_TYPE_U16, 1, AT(nr_apply_files), 2, "uploader/nr_apply_files", {.value = 4}},
    {PSMAP_TYPE_U16, 1, AT(retry_max_count), 2, "uploader/retry_max_count", {.value = 4}},
    {PSMAP_TYPE_U16, 1, AT(retry_ini_interval), 2, "uploader/retry_ini_interval", {.value = 3}},
    {PSMAP_TYPE_U16, 1, AT(retry_max_interval), 2, "uploader/retry_max_interval", {.value = 15}},
    {PSMAP_TYPE_U16, 1, AT(restart_max_count), 2, "uploader/restart_max_count", {.value = 2}},
    {PSMAP_TYPE_U16, 1, AT(restart_interval), 2, "uploader/restart_interval", {.value = 15}},
    {PSMAP_TYPE_END, 0, 0, 0, nullptr, {.value = 0}}};
#undef AT

struct step_calls {
  int32_t (*sender)(void);
  int32_t (*receiver)(void);
};

int32_t upload_received(void) { return 0; }

const step_calls kSteps[] = {{uploader_declare_sender, uploader_declare_receiver},
                             {uploader_upload_sender, upload_received},
                             {uploader_commit_sender, uploader_commit_receiver}};

struct retry_state {
  uint32_t restarts;
  uint32_t retries;
  uint32_t interval;
};

bool running() { return __atomic_load_n(&g_uploader.running, __ATOMIC_ACQUIRE) != 0; }

void *allocate(uint32_t size) {
  void *block = size ? ov3_malloc(size) : nullptr;
  if (!block) log_fatal(kUploaderLog, "%s: std_malloc() failed.", kBoot);
  std::memset(block, 0, size);
  return block;
}

// Waits for any of the bits; false when the uploader is stopping.
bool wait_bits(uint32_t bits, uint64_t msec) {
  if (!running()) return false;
  kzm_event_wait(g_uploader.event, bits | kUploaderStop, KZM_EVENT_WAIT_ANY | KZM_EVENT_WAIT_CLEAR, nullptr, msec);
  return running();
}

void reset_retries(retry_state *r) { *r = {0, 0, g_uploader.config.retry_ini_interval}; }

void finish_item(int32_t result, retry_state *r) {
  if (g_uploader.callback) {
    ov3_uploader_file files[64];
    int32_t count = g_uploader.nr_contents < 64 ? g_uploader.nr_contents : 64;
    for (int32_t i = 0; i < count; ++i) {
      const uploader_content &c = g_uploader.contents[i];
      files[i] = {c.file_path, c.upload_path, c.search_key, c.mime_type};
    }
    g_uploader.callback(g_uploader.uid, files, count, result);
  }
  uploader_remove_first_item();
  g_uploader.callback = nullptr;
  g_uploader.step = -1;
  reset_retries(r);
}

// A failed step: the wait before the next try, or -1 when the item was
// given up.
int32_t plan_retry(int32_t result, retry_state *r) {
  const uploader_config &c = g_uploader.config;
  if (result == -2 || (c.retry_max_count != 0 && r->retries + 1 >= c.retry_max_count)) {
    ++r->restarts;
    if (c.restart_max_count != 0 && r->restarts >= c.restart_max_count) {
      finish_item(-3, r);
      return -1;
    }
    g_uploader.step = 0;
    r->retries = 0;
    r->interval = c.retry_ini_interval;
    return c.restart_interval;
  }
  ++r->retries;
  uint32_t wait = r->interval;
  r->interval = r->interval * 2 < c.retry_max_interval ? r->interval * 2 : c.retry_max_interval;
  return (int32_t)wait;
}

// Runs one step of the current item under the mutex; false on a stop (the
// mutex then released).
bool run_step(retry_state *r) {
  int32_t step = g_uploader.step;
  std::memset(g_uploader.status, 0, sizeof g_uploader.status);
  g_uploader.status[0] = kUploaderNoAnswer;
  int32_t result = kSteps[step].sender();
  log_misc(kUploaderLog, "%s: %s sender returns %d.", kThread, uploader_step_name(), (int)result);
  if (result == 0) {
    uploader_unlock();
    if (!wait_bits(kUploaderAnswerOk | kUploaderAnswerError, 0)) return false;
    uploader_lock();
    result = kSteps[step].receiver();
    log_misc(kUploaderLog, "%s: receiver returns %d.", kThread, (int)result);
  }
  if (result == 0 && step < 2) {
    g_uploader.step = step + 1;
    return true;
  }
  if (result == 0 || result == -3) {
    finish_item(result, r);
    return true;
  }
  int32_t wait = plan_retry(result, r);
  if (wait < 0) return true;
  const uploader_config &c = g_uploader.config;
  log_misc(kUploaderLog, "%s: wait for retry: state=%d, restart=%d/%d, retry=%d/%d, interval=%d sec.", kThread,
           (int)g_uploader.step, (int)r->restarts, (int)c.restart_max_count, (int)r->retries, (int)c.retry_max_count,
           (int)wait);
  uploader_unlock();
  if (wait > 0 && !wait_bits(kUploaderStop, (uint64_t)wait * 1000)) return false;
  uploader_lock();
  return true;
}

// Waits for an item under the mutex; false on a stop (mutex released).
bool await_item() {
  while (!uploader_first_item()) {
    uploader_unlock();
    if (!wait_bits(kUploaderNewItem, 0)) return false;
    uploader_lock();
  }
  g_uploader.step = 0;
  return true;
}

intptr_t uploader_thread(void *) {
  while (running() && !ov3_servurl_exists("uploader")) wait_bits(kUploaderNewItem, kUrlPoll);
  retry_state retries;
  reset_retries(&retries);
  __atomic_store_n(&g_uploader.alive, 1, __ATOMIC_RELEASE);
  uploader_lock();
  bool held = true;
  while (held && running()) held = (g_uploader.step >= 0 || await_item()) && run_step(&retries);
  if (held) uploader_unlock();
  __atomic_store_n(&g_uploader.alive, 0, __ATOMIC_RELEASE);
  return 0;
}

void create_document() {
  if (!uploader_create_empty_prop()) log_fatal(kUploaderLog, "%s: ov3_uploader_create_prop() failed.", kBoot);
}

}  // namespace

void uploader_lock(void) { kzm_mutex_lock(g_uploader.mutex); }
void uploader_unlock(void) { kzm_mutex_unlock(g_uploader.mutex); }

void ov3_uploader_boot(ov3_client *owner, property_node config, const char *seed) {
  uploader_config read{};
  if (!config || property_psmap_import(nullptr, config, &read, kConfigRows) != 1)
    log_fatal(kUploaderLog, "%s: property_psmap_import() failed.", kBoot);
  std::memset(&g_uploader, 0, sizeof g_uploader);
  g_uploader.config = read;
  if (!read.enable) {
    log_misc(kUploaderLog, "%s: disable uploader.", kBoot);
    return;
  }
  log_misc(kUploaderLog, "%s: enable uploader.", kBoot);
  g_uploader.owner = owner;
  std_strlcpy(g_uploader.seed, seed ? seed : "", sizeof g_uploader.seed);
  g_uploader.step = -1;
  g_uploader.post_buffer = static_cast<uint8_t *>(allocate(read.sz_post_buf));
  g_uploader.prop_buffer = allocate(read.sz_prop_buf);
  g_uploader.contents = static_cast<uploader_content *>(allocate(read.nr_apply_files * sizeof(uploader_content)));
  g_uploader.max_callbacks = (int32_t)(read.sz_prop_buf / kItemBytes) + 1;
  g_uploader.callbacks =
      static_cast<ov3_uploader_callback *>(allocate(g_uploader.max_callbacks * sizeof(ov3_uploader_callback)));
  g_uploader.digest = mdigest_create(MDIGEST_SHA256);
  if (!g_uploader.digest) log_fatal(kUploaderLog, "%s: mdigest_create() failed.", kBoot);
  create_document();
  if (uploader_module_add() < 0) log_fatal(kUploaderLog, "%s: wtrp_module_add() failed.", kBoot);
  g_uploader.mutex = kzm_mutex_create();
  if (g_uploader.mutex <= 0) log_fatal(kUploaderLog, "failed to create mutex.");
  g_uploader.event = kzm_event_create();
  if (g_uploader.event <= 0) log_fatal(kUploaderLog, "failed to create event.");
  g_uploader.running = 1;
  g_uploader.thread = kzm_thread_create(uploader_thread, nullptr, 4096, 2);
  if (g_uploader.thread <= 0) log_fatal(kUploaderLog, "kzm_thread_create: %08x.", (unsigned)g_uploader.thread);
}

void ov3_uploader_shutdown(void *) {
  if (!g_uploader.config.enable) return;
  __atomic_store_n(&g_uploader.running, 0, __ATOMIC_RELEASE);
  kzm_event_signal(g_uploader.event, 0xffffffffu);
  kzm_thread_join(g_uploader.thread, nullptr);
  kzm_thread_destroy(g_uploader.thread);
  while (__atomic_load_n(&g_uploader.in_flight, __ATOMIC_ACQUIRE) ||
         __atomic_load_n(&g_uploader.answering, __ATOMIC_ACQUIRE))
    kzm_thread_delay(10);
  wtrp_module_remove("uploader");
  kzm_event_destroy(g_uploader.event);
  kzm_mutex_destroy(g_uploader.mutex);
  mdigest_destroy(g_uploader.digest);
  if (g_uploader.prop) property_destroy(g_uploader.prop);
  ov3_free(g_uploader.callbacks);
  ov3_free(g_uploader.contents);
  ov3_free(g_uploader.prop_buffer);
  ov3_free(g_uploader.post_buffer);
  std::memset(&g_uploader, 0, sizeof g_uploader);
}
