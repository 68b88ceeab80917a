// Standard library boot and shutdown, the environment values, the standard
// random numbers, the whole-file reader, mounting by name and the timing
// report line.
#include <cstring>
#include <mutex>

#include "kzm-boot.h"
#include "kzm-error.h"
#include "kzm-heap.h"
#include "kzm-log.h"
#include "kzm-property.h"
#include "kzm-std.h"
#include "kzm-thread.h"
#include "kzm-vfs.h"
#include "boot/boot-version.h"
#include "crypto/prng-std.h"
#include "boot/boot-config.h"
#include "std/std-boot.h"

namespace {

const char kBootModule[] = "std_boot";
const char kVersion[] = KZM_VERSION_TEXT;

constexpr uint32_t kEnvSize = 3320;
constexpr uint32_t kEnvFlags = PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE;
constexpr int32_t kLineSize = 256;

const int32_t kNoMountTable = KZM_ERROR(KZM_EMOD_VFS, KZM_SC_NXIO);
const int32_t kNoDocument = KZM_ERROR(KZM_EMOD_PROPERTY, KZM_SC_BADF);

prng_std g_rand;
int32_t g_env_mutex;
void *g_env_memory;
property g_env;

// Callers that cannot take the lock (threads the thread layer does not
// know) are refused rather than let in unguarded.
class env_lock {
 public:
  env_lock() : status_(kzm_mutex_lock(g_env_mutex)) {}
  ~env_lock() {
    if (status_ == 0) kzm_mutex_unlock(g_env_mutex);
  }
  int32_t status() const { return status_; }
  env_lock(const env_lock &) = delete;
  env_lock &operator=(const env_lock &) = delete;

 private:
  int32_t status_;
};

void set_version_values(const uint8_t *version) {
  const char *texts = reinterpret_cast<const char *>(version) + 8;
  std_setenv("/env/kzm2/version", kVersion);
  std_setenv("/env/kzm2/revision", texts + version[0]);
  std_setenv("/env/kzm2/build", texts + version[1]);
  std_setenv("/env/kzm2/platform", texts + version[2]);
}

// Appends text to line[0..kLineSize); false once it no longer fits with its
// terminator.
bool append(char *line, int32_t &length, const char *text) {
  int32_t n = std_strlen(text);
  if (length + n >= kLineSize) return false;
  std::memcpy(line + length, text, (size_t)n + 1);
  length += n;
  return true;
}

bool append_decimal(char *line, int32_t &length, uint64_t value) {
  char digits[24];
  char *p = digits + sizeof digits;
  *--p = 0;
  do {
    *--p = (char)('0' + value % 10);
    value /= 10;
  } while (value);
  return append(line, length, p);
}

bool format_laps(char *line, const std_lap_list *laps, const char *title) {
  int32_t length = 0;
  line[0] = 0;
  if (!append(line, length, title) || !append(line, length, " result")) return false;
  for (uint32_t i = 1; i < laps->count; ++i)
    if (!append(line, length, i == 1 ? " " : "/") ||
        !append(line, length, laps->laps[i].name ? laps->laps[i].name : ""))
      return false;
  for (uint32_t i = 1; i < laps->count; ++i)
    if (!append(line, length, i == 1 ? "=" : "/") ||
        !append_decimal(line, length, laps->laps[i].time - laps->laps[i - 1].time))
      return false;
  return true;
}

}  // namespace

extern "C" {

void std_boot(const uint8_t *version) {
  g_env_mutex = kzm_mutex_create();
  if (g_env_mutex <= 0) log_fatal(kBootModule, "cannot allocate mutex for env");
  prng_std_seed(&g_rand, PRNG_STD_DEFAULT_SEED);
  g_env_memory = kzm_heap_alloc(nullptr, kEnvSize, 0);
  g_env = g_env_memory ? property_create(kEnvFlags, g_env_memory, kEnvSize) : nullptr;
  if (!g_env) log_fatal(kBootModule, "cannot create env");
  set_version_values(version);
}

void std_shutdown(void) {
  property_destroy(g_env);
  g_env = nullptr;
  kzm_heap_free(g_env_memory);
  g_env_memory = nullptr;
  kzm_mutex_destroy(g_env_mutex);
  g_env_mutex = 0;
}

int32_t std_setenv(const char *path, const char *text) {
  if (!path || !text || !g_env) return -1;
  env_lock lock;
  if (lock.status()) return -1;
  property_node node = property_node_create(g_env, nullptr, PROP_TYPE_STR, path, text);
  return node ? property_node_datasize(node) : -1;
}

int32_t std_getenv(const char *path, char *buffer, int32_t size) {
  if (!g_env) return kNoDocument;
  env_lock lock;
  if (lock.status()) return lock.status();
  return property_node_refer(g_env, nullptr, path, PROP_TYPE_STR, buffer,
                             size < 0 ? 0 : (uint32_t)size);
}

// Callers on many threads share the one generator: two of them must never
// draw from the same state.
namespace {
std::mutex g_rand_lock;
}

uint32_t std_srand(uint32_t seed) {
  std::lock_guard<std::mutex> guard(g_rand_lock);
  return prng_std_seed(&g_rand, seed);
}

int32_t std_rand(void) {
  std::lock_guard<std::mutex> guard(g_rand_lock);
  return (int32_t)prng_std_next(&g_rand);
}

// A file whose size cannot be had counts as unreadable.
int32_t std_file_read(const char *path, void *buffer, int32_t size) {
  if (!path || !buffer || size <= 0) return -1;
  int32_t fd = kzm_fs_open(path, KZM_O_RDONLY, 0644);
  if (fd <= 0) return -1;
  kzm_stat st;
  int32_t n = -1;
  if (kzm_fs_fstat(fd, &st)) {
    uint64_t file_size = st.st_size;
    n = kzm_fs_read(fd, buffer, file_size < (uint64_t)size ? (uint32_t)file_size : (uint32_t)size);
  }
  kzm_fs_close(fd);
  return n;
}

int32_t std_mount_by_name(const char *name) {
  int32_t table = kzm_boot_mounttable();
  return table ? kzm_fs_mounttable_mount(table, name) : kNoMountTable;
}

int32_t std_umount_by_name(const char *name) {
  int32_t table = kzm_boot_mounttable();
  return table ? kzm_fs_mounttable_umount(table, name) : kNoMountTable;
}

int32_t std_format_result(const std_lap_list *laps, const char *module, const char *title) {
  if (!laps || !module || !title) return 0;
  char line[kLineSize];
  if (!format_laps(line, laps, title)) return 0;
  log_misc(module, "%s", line);
  return 1;
}

}  // extern "C"
