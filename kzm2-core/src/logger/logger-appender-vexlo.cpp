// Vexlo appender: lines to the logger's node of the vexlo device.
#include "kzm-heap.h"
#include "kzm-printf.h"
#include "kzm-property.h"
#include "kzm-vfs.h"
#include "logger/logger.h"

namespace {

// Writes a logger's lines to a device node that carries the logger's name. logger_vexlo_create
// checks permission, the enable key and the name, then logger_vexlo_open opens the node and keeps
// the descriptor for vexlo_write. A node that cannot be opened or written does not fail the
// logger: the appender stays in the tree with a negative descriptor and drops its lines.
constexpr int32_t kBadDescriptor = (int32_t)0x80070009;
constexpr int32_t kNotMounted = (int32_t)0x80070002;

struct vexlo_appender {
  log_appender ops;
  int32_t fd;
  uint32_t level;
  char path[24];
};

struct vexlo_keys {
  uint8_t enable;
};

const psmap_row kVexloTable[] = {
    {PSMAP_TYPE_BOOL, 1, 0, 1, "enable_vexlo", {.value = 0}},
    {PSMAP_TYPE_END, 0, 0, 0, nullptr, {.value = 0}}};

// kBadDescriptor is negative as an int32_t, so after one failed write vexlo_write returns early
// from then on, and a later destroy does not close the descriptor again.
void give_up(vexlo_appender *v) {
  if (v->fd > 0) kzm_fs_close(v->fd);
  v->fd = kBadDescriptor;
}

void vexlo_write(log_appender *self, uint32_t, uint32_t level, const void *data, uint32_t size) {
  vexlo_appender *v = reinterpret_cast<vexlo_appender *>(self);
  if (level > v->level || size == 0 || v->fd < 0) return;
  if (kzm_fs_write(v->fd, data, size) < 0) give_up(v);
}

int32_t vexlo_ctl(log_appender *self, int32_t command, void *arg) {
  vexlo_appender *v = reinterpret_cast<vexlo_appender *>(self);
  if (command == LOG_APPENDER_CTL_GET_LEVEL) return (int32_t)v->level;
  if (command == LOG_APPENDER_CTL_SET_LEVEL) return (int32_t)(v->level = *static_cast<uint32_t *>(arg));
  return 0;
}

void vexlo_destroy(log_appender *self) { give_up(reinterpret_cast<vexlo_appender *>(self)); }

}  // namespace

extern "C" {

log_appender *logger_vexlo_open(const char *name, int named) {
  vexlo_appender *v = static_cast<vexlo_appender *>(kzm_heap_alloc(nullptr, sizeof *v, 0));
  if (!v) return nullptr;
  v->ops.destroy = vexlo_destroy;
  v->ops.write = vexlo_write;
  v->ops.ctl = vexlo_ctl;
  // The prefix takes 11 characters; with an eight-character name and the terminator that makes 20
  // of the 24 bytes.
  std_snprintf(v->path, sizeof v->path, "/dev/vexlo/%s", name);
  v->fd = kzm_fs_open(v->path, 0x32, 0644);
  if (v->fd == kNotMounted)
    log_warning("logger", "%s: Vexlo is not enabled", named ? "create" : "boot");
  v->level = LOG_LEVEL_ALL;
  return &v->ops;
}

log_appender *logger_vexlo_create(void *node, void *own, int32_t *error) {
  *error = 0;
  if (!logger_vexlo_allowed()) return nullptr;
  vexlo_keys keys;
  if (logger_read_table(node, &keys, kVexloTable) < 0) {
    *error = LOG_ERROR_INVALID;
    return nullptr;
  }
  if (!keys.enable) return nullptr;
  char name[9];
  if (logger_own_name(own, name) < 0) {
    *error = LOG_ERROR_INVALID;
    return nullptr;
  }
  log_appender *v = logger_vexlo_open(name, own != nullptr);
  // Null means a failed allocation here, since a failed open still returns an appender.
  if (!v) *error = LOG_ERROR_NOMEM;
  return v;
}

}  // extern "C"
