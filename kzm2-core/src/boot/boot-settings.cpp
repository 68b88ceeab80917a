// The boot's settings table: every setting's path under the "config" node,
// its type, its place in the settings record and its default. The launcher
// builds this file too, so that it checks a configuration against the very
// table the boot reads it with.
#include "boot/boot-settings.h"

#include <cstddef>
#include <cstring>

#include "boot/boot-config.h"

namespace {

constexpr psmap_row value_row(uint8_t type, uint32_t size, const char *path, size_t offset,
                              uint64_t value) {
  return psmap_row{type, 1, (uint16_t)offset, size, path, {.value = value}};
}
constexpr psmap_row address_row(uint8_t type, uint32_t size, const char *path, size_t offset,
                                const void *value) {
  return psmap_row{type, 1, (uint16_t)offset, size, path, {.address = value}};
}
constexpr psmap_row u16_row(const char *path, size_t offset, uint16_t value) {
  return value_row(PSMAP_TYPE_U16, 2, path, offset, value);
}
constexpr psmap_row u32_row(const char *path, size_t offset, uint32_t value) {
  return value_row(PSMAP_TYPE_U32, 4, path, offset, value);
}
constexpr psmap_row s32_row(const char *path, size_t offset, int32_t value) {
  return value_row(PSMAP_TYPE_S32, 4, path, offset, (uint32_t)value);
}
constexpr psmap_row bool_row(const char *path, size_t offset, bool value) {
  return value_row(PSMAP_TYPE_BOOL, 1, path, offset, value);
}
constexpr psmap_row str_row(const char *path, size_t offset, uint32_t size, const char *value) {
  return address_row(PSMAP_TYPE_STR, size, path, offset, value);
}

const uint64_t kAllProcessors = ~0ull;

#define AT(field) offsetof(kzm_boot_config, field)

}  // namespace

extern "C" const psmap_row kzm_boot_psmap[KZM_BOOT_PSMAP_ROWS + 1] = {
    bool_row("mode/product", AT(product_mode), false),
    bool_row("log/vexlo/enable", AT(vexlo_enable), true),
    str_row("log/vexlo/server", AT(vexlo_server), 64, "127.0.0.1:42197"),
    u16_row("desc/nr_desc", AT(nr_desc), 824),
    u16_row("thread/nr_thread", AT(thread.nr_thread), 32),
    u16_row("thread/nr_mutex", AT(thread.nr_mutex), 80),
    u16_row("thread/nr_cond", AT(thread.nr_cond), 32),
    u16_row("thread/nr_event", AT(thread.nr_event), 32),
    u16_row("thread/nr_semaphore", AT(thread.nr_semaphore), 16),
    u16_row("thread/nr_cond_state", AT(thread.nr_cond_state), 32),
    u16_row("thread/nr_alarm", AT(thread.nr_alarm), 16),
    u32_row("thread/min_stack", AT(thread.min_stack), 4096),
    u32_row("thread/max_stack", AT(thread.max_stack), 2097152),
    u16_row("thread/mutex_delay", AT(thread.mutex_delay), 0),
    u32_row("thread/priority", AT(thread.priority), 2),
    u16_row("fs/nr_filesys", AT(fs.nr_filesys), 8),
    u16_row("fs/nr_mountpoint", AT(fs.nr_mountpoint), 16),
    u16_row("fs/nr_mounttable", AT(fs.nr_mounttable), 4),
    u16_row("fs/nr_filedesc", AT(fs.nr_filedesc), 32),
    u16_row("fs/link_limit", AT(fs.link_limit), 4),
    str_row("fs/root/fstype", AT(fs.root_fstype), 17, "fs"),
    str_row("fs/root/device", AT(fs.root_device), 257, "."),
    str_row("fs/root/option", AT(fs.root_option), 257, "posix=1"),
    str_row("fs/mounttable_selector", AT(fs.mounttable_selector), 16, "boot"),
    u16_row("net/nr_protocol", AT(net.nr_protocol), 16),
    u16_row("net/nr_socket", AT(net.nr_socket), 32),
    bool_row("net/enable_raw", AT(net.enable_raw), false),
    bool_row("net/lz77sock/enable", AT(net.lz77sock), false),
    bool_row("net/multisock/enable", AT(net.multisock), false),
    bool_row("net/ovudp/enable", AT(net.ovudp), true),
    str_row("net/config_file", AT(net.config_file), 256, ""),
    str_row("net/ssl/ca_file", AT(net.ssl_ca_file), 256, ""),
    u16_row("net/addrinfo_nr_cache", AT(net.addrinfo_nr_cache), 8),
    u16_row("net/addrinfo_expire", AT(net.addrinfo_expire), 5400),
    bool_row("net/addrinfo_log", AT(net.addrinfo_log), false),
    s32_row("time/gmt_offset", AT(time.gmt_offset), 2147483647),
    s32_row("time/local_offset", AT(time.local_offset), 0),
    str_row("time/config_file", AT(time.config_file), 256, "/dev/nvram/clock.xml"),
    s32_row("time/debug_local_offset", AT(time.debug_local_offset), 0),
    u32_row("time/debug_time_source", AT(time.debug_time_source), 0),
    address_row(PSMAP_TYPE_U64, 8, "thread/pool/affinity_mask", AT(thread.pool_affinity_mask),
                &kAllProcessors),
    u32_row("thread/pool/stack_size", AT(thread.pool_stack_size), 65536),
    u32_row("thread/pool/expire_count", AT(thread.pool_expire_count), 100),
    u16_row("thread/pool/init_thread", AT(thread.pool_init_thread), 8),
    bool_row("heap/enable_stat", AT(heap.enable_stat), true),
    bool_row("heap/free_clean", AT(heap.free_clean), false),
    bool_row("heap/verbose", AT(heap.verbose), false),
    bool_row("heap/debug", AT(heap.debug), false),
    value_row(PSMAP_TYPE_U8, 1, "heap/_type", AT(heap.type), 1),
    bool_row("heap/force_exclusive", AT(heap.force_exclusive), false),
    str_row("self_test/base_path", AT(self_test_base_path), 256, ""),
    str_row("self_test/random_seed", AT(self_test_random_seed), 256, ""),
    psmap_row{PSMAP_TYPE_END, 0, 0, 0, nullptr, {.value = 0}}};

#undef AT

extern "C" const psmap_row *kzm_boot_settings_refused(property_node config) {
  if (!config) return nullptr;
  for (const psmap_row *row = kzm_boot_psmap; row->type != PSMAP_TYPE_END; ++row) {
    const psmap_row one[] = {*row, kzm_boot_psmap[KZM_BOOT_PSMAP_ROWS]};
    kzm_boot_config scratch;
    std::memset(&scratch, 0, sizeof scratch);
    if (!property_psmap_import(nullptr, config, &scratch, one)) return row;
  }
  return nullptr;
}

extern "C" const char *kzm_boot_setting_type(const psmap_row *row) {
  switch (row->type) {
    case PSMAP_TYPE_U8: return "u8";
    case PSMAP_TYPE_U16: return "u16";
    case PSMAP_TYPE_S32: return "s32";
    case PSMAP_TYPE_U32: return "u32";
    case PSMAP_TYPE_U64: return "u64";
    case PSMAP_TYPE_STR: return "str";
    case PSMAP_TYPE_BOOL: return "bool";
    default: return "?";
  }
}
