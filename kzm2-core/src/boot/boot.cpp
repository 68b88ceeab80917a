// Library boot and shutdown: reads the settings, carves every fixed table
// from the host's block in boot order, gives the rest to the global heap and
// brings up the file systems (and, in the full boot, the network side).
#include "kzm-boot.h"

#include <cstddef>
#include <cstdio>
#include <cstring>

#include "kzm-desc.h"
#include "kzm-log.h"
#include "kzm-net.h"
#include "kzm-property.h"
#include "kzm-std.h"
#include "kzm-sysdep.h"
#include "kzm-thread.h"
#include "kzm-time.h"
#include "kzm-vfs.h"
#include "boot/boot-settings.h"
#include "boot/boot-version.h"
#include "boot/boot-config.h"
#include "boot/desc-boot.h"
#include "heap/heap-boot.h"
#include "std/std-boot.h"
#include "thread/thread-boot.h"
#include "time/time-boot.h"
#include "vfs/vfs-boot.h"
#include "net/net.h"
#include "net/sntp.h"

extern "C" void log_logger_destroy_all(void);

namespace {

const char kBoot[] = "boot";
const char kShutdown[] = "shutdown";

const char kVersion[] = KZM_VERSION_TEXT;
const char kRevision[] = KZM_REVISION_TEXT;
const char kPlatform[] = KZM_PLATFORM_TEXT;
const char kArch[] = KZM_ARCH_TEXT;
const char kCompiler[] = KZM_COMPILER_TEXT;
const char kFlavour[] = KZM_FLAVOUR_TEXT;
const char kBuildTime[] = KZM_BUILD_TIME_TEXT;

constexpr uintptr_t kMinHeap = 0x10000;
const char kMountTablePath[] = "/config/fs/mounttable/vfs#*";

uint8_t g_boot_type;
uint8_t g_product_mode;
int32_t g_mounttable;

struct boot_driver {
  const char *name;
  const kzm_filesys *(*get)(void);
};

const boot_driver kFullDrivers[] = {
    {"default", kzm_sysdep_get_fs_driver}, {"nvram", kzm_fs_old_nvramfs_driver},
    {"imagefs", kzm_fs_imagefs_driver},    {"mirrorfs", kzm_fs_mirrorfs_driver},
    {"cryptfs", kzm_fs_cryptfs_driver},    {"nvram2", kzm_fs_nvram2fs_driver}};
const boot_driver kMiniDrivers[] = {{"default", kzm_sysdep_get_fs_driver},
                                    {"imagefs", kzm_fs_imagefs_driver}};

const char *const kFullDriverNames[] = {"vexlo",   "nvram2", "cryptfs", "mirrorfs",
                                        "imagefs", "nvram",  "ramfs",   "fs"};
const char *const kMiniDriverNames[] = {"imagefs", "fs"};

property_node child(property_node config, const char *path) {
  return config ? property_search(nullptr, config, path) : nullptr;
}

void load_settings(property_node config, kzm_boot_config *settings,
                   const kzm_heap_fallback *fallback) {
  if (config) {
    char name[32] = "";
    if (property_node_name(config, name, sizeof name) < 0) name[0] = 0;
    if (std::strcmp(name, "config") != 0) log_fatal(kBoot, "boot: bad node name '%s'", name);
  }
  std::memset(settings, 0, sizeof *settings);
  if (!property_psmap_import(nullptr, config, settings, kzm_boot_psmap)) {
    if (const psmap_row *refused = kzm_boot_settings_refused(config))
      log_warning(kBoot, "boot: /config/%s must be of type %s", refused->path,
                  kzm_boot_setting_type(refused));
    log_fatal(kBoot, "property_psmap_import() failed.");
  }
  property_psmap_dump(settings, kzm_boot_psmap, 0, nullptr, kBoot);
  settings->heap.nr_slot_base = settings->thread.nr_thread;
  settings->heap.alloc_clean = 1;
  settings->heap.fallback = fallback;
  g_product_mode = settings->product_mode;
}

template <typename T>
void fix_for_product(const char *path, T &value) {
  if (!value) return;
  log_warning(kBoot, "PRODUCT MODE: fix /config/%s (%d->%d)", path, (int)value, 0);
  value = 0;
}

uintptr_t round16(uintptr_t address) { return (address + 15) & ~(uintptr_t)15; }

[[noreturn]] void overrun() { log_fatal(kBoot, "heap_kzm area overrun detected."); }

// Every step is handed the room left and refuses (null) before writing
// when its tables don't fit; the next table starts at the 16-byte boundary
// after the previous one.
uintptr_t carve(void *next, uintptr_t end) {
  if (!next) overrun();
  uintptr_t cursor = round16((uintptr_t)next);
  if (cursor > end) overrun();
  return cursor;
}

uintptr_t boot_modules(kzm_boot_config *s, uintptr_t cursor, uintptr_t end) {
  log_info(kBoot, "boot sysdep");
  kzm_time_cpu_detect(s->time.debug_time_source);

  log_info(kBoot, "boot desc");
  // The table is built in place: refuse before writing past the block.
  if (cursor > end || kzm_desc_memsize(s->nr_desc) > end - cursor) overrun();
  cursor = carve(kzm_desc_boot((void *)cursor, s->nr_desc), end);

  log_info(kBoot, "boot time");
  kzm_time_source_boot(s->time.debug_time_source);

  log_info(kBoot, "boot thread");
  cursor = carve(kzm_thread_boot((void *)cursor, end - cursor, &s->thread), end);
  log_info(kBoot, "thread: nr_processor=%u", (unsigned)kzm_thread_attr(KZM_THREAD_ATTR_NR_CPU));
  const kzm_thread_config &t = s->thread;
  log_info(
      kBoot,
      "thread: nr_thread=%u, nr_mutex=%u, nr_cond=%u, nr_event=%u, nr_semaphore=%u, nr_alarm=%u",
      t.nr_thread, t.nr_mutex, t.nr_cond, t.nr_event, t.nr_semaphore, t.nr_alarm);

  log_info(kBoot, "starting desc");
  kzm_desc_start();
  log_info(kBoot, "starting thread. priority=%u", t.priority);
  kzm_thread_start(t.priority);
  log_info(kBoot, "starting time");
  kzm_time_boot(s->time.config_file, s->time.gmt_offset, s->time.local_offset,
                s->time.debug_local_offset);

  log_info(kBoot, "boot fs");
  cursor = carve(kzm_fs_boot((void *)cursor, end - cursor, &s->fs), end);
  log_info(kBoot, "boot net_private");
  cursor = carve(kzm_net_boot_private((void *)cursor, end - cursor, &s->net), end);
  return cursor;
}

void boot_heap(const kzm_boot_config *s, uintptr_t cursor, uintptr_t end) {
  uint32_t size = (uint32_t)(end - cursor);
  if (end - cursor <= kMinHeap) log_fatal(kBoot, "too few heap_kzm area. %08x(%u)", size, size);
  log_info(kBoot, "kzm-gheap: type=%s, heap=%p, sz=%08x(%u)",
           s->heap.type ? "GHEAP" : "CONVENTIONAL", (void *)cursor, size, size);
  kzm_heap_boot(&s->heap, (void *)cursor, size);
}

// Bytes 0 to 2 are the offsets, counted from byte 8, of the three texts.
void make_version_record(uint8_t (&record)[64]) {
  const char *const texts[] = {kRevision, kBuildTime, kPlatform};
  std::memset(record, 0, sizeof record);
  size_t at = 0;
  for (int i = 0; i < 3; ++i) {
    record[i] = (uint8_t)at;
    std::memcpy(record + 8 + at, texts[i], std::strlen(texts[i]) + 1);
    at += std::strlen(texts[i]) + 1;
  }
}

void boot_std() {
  log_info(kBoot, "boot stdio");
  kzm_fs_stdio_boot();
  log_info(kBoot, "boot std");
  uint8_t version[64];
  make_version_record(version);
  std_boot(version);
}

void add_drivers(const boot_driver *drivers, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    log_info(kBoot, "add filesys (%s)", drivers[i].name);
    int32_t r = kzm_fs_addfs(drivers[i].get());
    if (r > 0) continue;
    log_warning(kBoot, "addfs %s failed(%08x)", drivers[i].name, (unsigned)r);
    log_fatal(kBoot, "cannot add %s filesystem", drivers[i].name);
  }
}

void boot_filesystems(uint32_t type, property_node config, const kzm_fs_config &fs) {
  if (!fs.root_device[0]) log_fatal(kBoot, "/config/fs/root/device is empty");
  if (type == KZM_BOOT_TYPE_FULL)
    add_drivers(kFullDrivers, sizeof kFullDrivers / sizeof kFullDrivers[0]);
  else
    add_drivers(kMiniDrivers, sizeof kMiniDrivers / sizeof kMiniDrivers[0]);

  log_info(kBoot, "mount (%s, %s)", "/", fs.root_device);
  int32_t r = kzm_fs_mount("/", fs.root_device, fs.root_fstype, fs.root_option);
  if (r <= 0) {
    log_warning(kBoot, "mount %s failed(%08x)", "/", (unsigned)r);
    log_fatal(kBoot, "cannot mount /");
  }

  property_node table_node = child(config, "fs/mounttable");
  if (!table_node) return;
  log_info(kBoot, "open mounttable by %s", kMountTablePath);
  int32_t table = kzm_fs_mounttable_open_node(nullptr, table_node);
  if (table <= 0) log_fatal(kBoot, "cannot open mounttable by %s", kMountTablePath);
  kzm_fs_mounttable_mount(table, fs.mounttable_selector);
  g_mounttable = table;
}

void load_time_offsets(const char *config_file) {
  if (kzm_time_ctrl(KZM_TIME_CTRL_LOAD) < 0) {
    log_info(kBoot, "cannot load %s, use /config/time/{gmt|local}_offset", config_file);
    kzm_time_ctrl(KZM_TIME_CTRL_RESET);
    kzm_time_ctrl(KZM_TIME_CTRL_SAVE);
  } else {
    log_info(kBoot, "load gmt/local offset from %s", config_file);
  }
  log_info(kBoot, "gmt_offset=%d", kzm_time_ctrl(KZM_TIME_CTRL_GET_GMT_OFFSET));
  log_info(kBoot, "local_offset=%d", kzm_time_ctrl(KZM_TIME_CTRL_GET_LOCAL_OFFSET));
}

struct net_document {
  int32_t fd;
  void *buffer;
  property prop;
};

void net_read_failed(const char *step, const char *path) {
  log_warning(kBoot, "%s() failed: \"%s\"", step, path);
}

// Reads the network configuration; on any failure the network boots
// without it.
void read_net_document(const char *path, net_document *doc) {
  doc->fd = kzm_fs_open_r(path);
  if (doc->fd <= 0) return net_read_failed("kzm_fs_open_r", path);
  int32_t size =
      property_read_query_memsize(kzm_boot_read_file, (uint32_t)doc->fd, nullptr, nullptr);
  if (size < 0) return net_read_failed("property_read_query_memsize", path);
  if (kzm_fs_lseek(doc->fd, 0, 0) < 0) return net_read_failed("kzm_fs_lseek", path);
  doc->buffer = kzm_heap_alloc(nullptr, (uint32_t)size, 0);
  if (!doc->buffer) return net_read_failed("p_malloc", path);
  property prop =
      property_create(PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE | PROP_FLAG_APPEND,
                      doc->buffer, (uint32_t)size);
  if (!prop) return net_read_failed("property_create", path);
  if (property_read(prop, nullptr, kzm_boot_read_file, (uint32_t)doc->fd) < 0) {
    property_destroy(prop);
    return net_read_failed("property_read", path);
  }
  doc->prop = prop;
}

void shutdown_filesystems(uint32_t type) {
  log_info(kShutdown, "umount /dev/vexlo");
  kzm_fs_umount("/dev/vexlo");
  if (g_mounttable) {
    kzm_fs_mounttable_umount(g_mounttable, "ALL");
    kzm_fs_mounttable_close(g_mounttable);
    g_mounttable = 0;
  }
  log_info(kShutdown, "umount %s", "/");
  kzm_fs_umount("/");
  bool full = type == KZM_BOOT_TYPE_FULL;
  const char *const *names = full ? kFullDriverNames : kMiniDriverNames;
  size_t count = full ? sizeof kFullDriverNames / sizeof *kFullDriverNames
                      : sizeof kMiniDriverNames / sizeof *kMiniDriverNames;
  for (size_t i = 0; i < count; ++i) {
    log_info(kShutdown, "delete filesys(%s)", names[i]);
    kzm_fs_delfs(names[i]);
  }
}

}  // namespace

extern "C" {

void kzm_boot_net(const kzm_net_config *net) {
  log_info(kBoot, "boot net");
  net_document doc = {0, nullptr, nullptr};
  if (net->config_file[0]) read_net_document(net->config_file, &doc);
  kzm_net_boot(doc.prop);
  if (doc.prop) property_destroy(doc.prop);
  if (doc.buffer) kzm_heap_free(doc.buffer);
  if (doc.fd > 0) kzm_fs_close(doc.fd);
}

void kzm_boot_network_log(const kzm_boot_config *s) {
  if (!s->vexlo_enable) return;
  if (!s->vexlo_server[0]) return log_warning(kBoot, "bad vexlo server address");
  log_info(kBoot, "add filesys (%s)", "vexlo");
  if (kzm_fs_addfs(kzm_fs_vexlo_driver()) <= 0)
    return log_warning(kBoot, "cannot add vexlo filesystem");
  if (kzm_fs_mount("/dev/vexlo", s->vexlo_server, "vexlo", "") <= 0)
    log_warning(kBoot, "cannot mount /dev/vexlo");
}

void kzm_boot_fix_product_mode(kzm_boot_config *s) {
  if (!s->product_mode) return;
  fix_for_product("log/vexlo/enable", s->vexlo_enable);
  fix_for_product("thread/mutex_delay", s->thread.mutex_delay);
  fix_for_product("time/debug_local_offset", s->time.debug_local_offset);
  fix_for_product("time/debug_time_source", s->time.debug_time_source);
  fix_for_product("heap/verbose", s->heap.verbose);
  fix_for_product("heap/debug", s->heap.debug);
}

void kzm_boot_common(uint32_t type, property_node config, void *heap, int32_t size,
                     const kzm_heap_fallback *fallback, log_writer writer, void *writer_context) {
  g_mounttable = 0;
  char log_buffer[8192];
  log_boot(child(config, "log"), writer, writer_context, log_buffer, sizeof log_buffer);
  char product[16];
  std::snprintf(product, sizeof product, "KZM2 %s", kVersion);
  log_info(kBoot, "%s %s, %s-%s-%s, %s @ %s", product, kRevision, kPlatform, kArch, kCompiler,
           kFlavour, kBuildTime);
  if (type != KZM_BOOT_TYPE_FULL && type != KZM_BOOT_TYPE_MINI)
    log_fatal(kBoot, "invalid boot type: %08x", type);
  log_info(kBoot, "boot type = %s", type == KZM_BOOT_TYPE_FULL ? "FULL" : "MINI");
  if (!heap) log_fatal(kBoot, "heap is NULL");

  kzm_boot_config settings;
  load_settings(config, &settings, fallback);
  kzm_boot_fix_product_mode(&settings);

  uintptr_t end = (uintptr_t)heap + (intptr_t)size;
  uintptr_t cursor = round16((uintptr_t)heap);
  log_info(kBoot, "heap range: %p %08x %p %p", heap, (unsigned)size, (void *)end, (void *)cursor);
  cursor = boot_modules(&settings, cursor, end);
  boot_heap(&settings, cursor, end);
  boot_std();
  boot_filesystems(type, config, settings.fs);
  load_time_offsets(settings.time.config_file);

  if (type == KZM_BOOT_TYPE_FULL) {
    kzm_boot_net(&settings.net);
    log_info(kBoot, "boot sntp");
    sntp_boot(child(config, "sntp"));
    kzm_boot_network_log(&settings);
  }
  log_start();
  kzm_desc_pid(KZM_DESC_OWNER_APPLICATION);
  log_info(kBoot, "finish");
  g_boot_type = (uint8_t)type;
}

void kzm_boot(property_node config, void *heap, int32_t size, const kzm_heap_fallback *fallback,
              log_writer writer, void *writer_context) {
  kzm_boot_common(KZM_BOOT_TYPE_FULL, config, heap, size, fallback, writer, writer_context);
}

void kzm_boot_mini(property_node config, void *heap, int32_t size,
                   const kzm_heap_fallback *fallback, log_writer writer, void *writer_context) {
  kzm_boot_common(KZM_BOOT_TYPE_MINI, config, heap, size, fallback, writer, writer_context);
}

void kzm_shutdown(void) {
  uint32_t type = g_boot_type;
  g_boot_type = KZM_BOOT_TYPE_NONE;
  log_info(kShutdown, "kill application");
  log_logger_destroy_all();
  kzm_desc_kill(KZM_DESC_OWNER_APPLICATION);
  kzm_desc_pid(KZM_DESC_OWNER_SYSTEM);
  log_info(kShutdown, "logger");
  log_shutdown();
  if (type == KZM_BOOT_TYPE_FULL) {
    log_info(kShutdown, "sntp");
    sntp_shutdown();
  }
  log_info(kShutdown, "net_private");
  kzm_net_shutdown();
  if (type != KZM_BOOT_TYPE_NONE) shutdown_filesystems(type);
  log_info(kShutdown, "time");
  kzm_time_shutdown();
  log_info(kShutdown, "std");
  std_shutdown();
  log_info(kShutdown, "stdio");
  kzm_fs_stdio_shutdown();
  log_info(kShutdown, "p");
  kzm_heap_shutdown();
  log_info(kShutdown, "fs");
  kzm_fs_shutdown();
  log_info(kShutdown, "desc");
  kzm_desc_shutdown();
  log_info(kShutdown, "thread");
  kzm_thread_shutdown();
  log_info(kShutdown, "sysdep time");
  log_info(kShutdown, "sysdep");
}

int32_t kzm_get_boot_type(void) { return g_boot_type != KZM_BOOT_TYPE_NONE; }

int32_t kzm_is_product_mode(void) { return g_product_mode; }

int32_t kzm_boot_mounttable(void) { return g_mounttable; }

}  // extern "C"
