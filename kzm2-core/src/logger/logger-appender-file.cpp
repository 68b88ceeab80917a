// File appender: a logger's own log file with numbered older generations
// and an optional size limit.
#include <cstring>

#include "kzm-heap.h"
#include "kzm-printf.h"
#include "kzm-property.h"
#include "kzm-vfs.h"
#include "logger/logger.h"

namespace {

constexpr uint32_t kOpenAppend = 0x52;
constexpr uint32_t kOpenTruncate = 0x32;
constexpr uint32_t kMode = 0644;
constexpr uint16_t kMaxGenerations = 1000;

struct file_appender {
  log_appender ops;
  int32_t fd;
  uint32_t written;
  uint32_t max_size;
  uint16_t generations;
  char name[9];
  uint8_t level;
  // A reopen after rotation failed: retried at each write, reported once.
  uint8_t reopen_failed;
  uint8_t reporting;
};

#define AT(field) (uint16_t) offsetof(log_file_keys, field)
const psmap_row kFileTable[] = {
    {PSMAP_TYPE_BOOL, 1, AT(enable), 1, "enable_file", {.value = 0}},
    {PSMAP_TYPE_BOOL, 1, AT(rotate), 1, "rotate", {.value = 1}},
    {PSMAP_TYPE_BOOL, 1, AT(append), 1, "append", {.value = 1}},
    {PSMAP_TYPE_U16, 1, AT(gen), 2, "gen", {.value = 10}},
    {PSMAP_TYPE_U32, 1, AT(max_file_size), 4, "max_file_size", {.value = 0}},
    {PSMAP_TYPE_END, 0, 0, 0, nullptr, {.value = 0}}};
#undef AT

void rotate(const char *name, uint16_t generations) {
  char older[LOG_PREFIX_SIZE], newer[LOG_PREFIX_SIZE];
  for (uint32_t k = generations; k >= 1; --k) {
    logger_file_name(older, name, k);
    logger_file_name(newer, name, k - 1);
    kzm_fs_unlink(older);
    kzm_fs_move(newer, older, 0);
  }
}

bool reopen(file_appender *f, uint32_t flags) {
  char path[LOG_PREFIX_SIZE];
  logger_file_name(path, f->name, 0);
  f->fd = kzm_fs_open(path, flags, kMode);
  if (f->fd > 0) {
    if (f->reopen_failed) {
      f->reporting = 1;
      log_info("logger", "rotate: %s reopened", path);
      f->reporting = 0;
    }
    f->reopen_failed = 0;
    return true;
  }
  if (!f->reopen_failed) {
    f->reopen_failed = 1;
    f->reporting = 1;
    log_warning("logger", "rotate: cannot open %s (%08x), retrying at the next line", path,
                (uint32_t)f->fd);
    f->reporting = 0;
  }
  return false;
}

void file_write(log_appender *self, uint32_t, uint32_t level, const void *data, uint32_t size) {
  file_appender *f = reinterpret_cast<file_appender *>(self);
  if (level > f->level || f->reporting) return;
  if (f->fd <= 0 && !(f->reopen_failed && reopen(f, kOpenAppend))) return;
  if (f->max_size && f->written + size > f->max_size) {
    kzm_fs_close(f->fd);
    rotate(f->name, f->generations);
    f->written = 0;
    if (!reopen(f, kOpenTruncate)) return;
  }
  int32_t n = kzm_fs_write(f->fd, data, size);
  kzm_fs_fflush(f->fd);
  if (n > 0) f->written += (uint32_t)n;
}

int32_t file_ctl(log_appender *self, int32_t command, void *arg) {
  file_appender *f = reinterpret_cast<file_appender *>(self);
  if (command == LOG_APPENDER_CTL_GET_LEVEL) return f->level;
  if (command == LOG_APPENDER_CTL_SET_LEVEL) return f->level = (uint8_t)*static_cast<uint32_t *>(arg);
  if (command == LOG_APPENDER_CTL_FLUSH && f->fd > 0) kzm_fs_fflush(f->fd);
  return 0;
}

void file_destroy(log_appender *self) {
  file_appender *f = reinterpret_cast<file_appender *>(self);
  if (f->fd > 0) kzm_fs_close(f->fd);
  f->fd = 0;
  f->reopen_failed = 0;
}

}  // namespace

extern "C" {

void logger_file_name(char *out, const char *name, uint32_t generation) {
  if (generation == 0) std_snprintf(out, LOG_PREFIX_SIZE, "%s%s.log", logger_prefix(), name);
  else std_snprintf(out, LOG_PREFIX_SIZE, "%s%s.log.%u", logger_prefix(), name, generation);
}

log_appender *logger_file_open(const log_file_keys *keys, const char *name, int named,
                               int32_t *error) {
  bool rotating = keys->gen != 0 && keys->rotate;
  bool append = keys->gen != 0 && keys->append;
  file_appender *f = static_cast<file_appender *>(kzm_heap_alloc(nullptr, sizeof *f, 0));
  if (!f) {
    *error = LOG_ERROR_NOMEM;
    return nullptr;
  }
  f->ops.destroy = file_destroy;
  f->ops.write = file_write;
  f->ops.ctl = file_ctl;
  f->written = 0;
  f->max_size = rotating ? keys->max_file_size : 0;
  f->generations = keys->gen > kMaxGenerations ? kMaxGenerations : keys->gen;
  std::memset(f->name, 0, sizeof f->name);
  std::memcpy(f->name, name, std::strlen(name) < 8 ? std::strlen(name) : 8);
  f->reopen_failed = f->reporting = 0;
  if (rotating) rotate(f->name, f->generations);
  char path[LOG_PREFIX_SIZE];
  logger_file_name(path, f->name, 0);
  f->fd = kzm_fs_open(path, append ? kOpenAppend : kOpenTruncate, kMode);
  if (f->fd < 1) {
    log_warning("logger", "%s: cannot open %s", named ? "create" : "boot", path);
    *error = f->fd;
    kzm_heap_free(f);
    return nullptr;
  }
  f->level = LOG_LEVEL_ALL;
  *error = 0;
  return &f->ops;
}

log_appender *logger_file_create(void *node, void *own, int32_t *error) {
  *error = 0;
  if (!logger_file_allowed()) return nullptr;
  log_file_keys keys;
  if (logger_read_table(node, &keys, kFileTable) < 0) {
    *error = LOG_ERROR_INVALID;
    return nullptr;
  }
  if (!keys.enable) return nullptr;
  char name[9];
  if (logger_own_name(own, name) < 0) {
    *error = LOG_ERROR_INVALID;
    return nullptr;
  }
  return logger_file_open(&keys, name, own != nullptr, error);
}

}  // extern "C"
