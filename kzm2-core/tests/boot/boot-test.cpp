// Library boot and shutdown: boot order, defaults, fatal paths, the carve of
// the host block, product mode and the two driver lists.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "kzm-boot.h"
#include "kzm-heap.h"
#include "kzm-net.h"
#include "kzm-desc.h"
#include "kzm-property.h"
#include "kzm-std.h"
#include "kzm-vfs.h"
#include "boot/boot-config.h"
#include "vfs/vfs-standin.h"
#include "thread/thread-boot.h"
#include "net/net.h"

namespace {

constexpr size_t kBlockSize = 8u << 20;

std::mutex g_log_lock;
std::string g_log;

// Keeps the lines for the test and passes them on to stderr, where death
// tests look for them.
void capture(const void *data, uint32_t size, void *) {
  {
    std::lock_guard<std::mutex> guard(g_log_lock);
    g_log.append(static_cast<const char *>(data), size);
  }
  std::fwrite(data, 1, size, stderr);
}

// Lines logged after the logger started reach the writer from its own
// thread: flush before reading them.
std::string logged() {
  log_ctl(nullptr, LOG_CTL_FLUSH);
  std::lock_guard<std::mutex> guard(g_log_lock);
  return g_log;
}

void clear_log() {
  std::lock_guard<std::mutex> guard(g_log_lock);
  g_log.clear();
}

bool has_line(const std::string &text) { return logged().find(text) != std::string::npos; }

// The texts appear in the log in this order.
::testing::AssertionResult in_order(const std::vector<std::string> &texts) {
  std::string log = logged();
  size_t at = 0;
  for (const std::string &text : texts) {
    size_t found = log.find(text, at);
    if (found == std::string::npos)
      return ::testing::AssertionFailure() << "'" << text << "' missing or out of order in:\n" << log;
    at = found + text.size();
  }
  return ::testing::AssertionSuccess();
}

class BootTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    clear_log();
  }

  void TearDown() override {
    if (kzm_get_boot_type()) kzm_shutdown();
    log_boot_early(nullptr, nullptr, LOG_LEVEL_ALL);
  }

  char *Block() { return memory_.get(); }

  // The block handed to the boot is exactly `size` bytes (at a 16-byte
  // boundary), so a write past its end is caught.
  void Boot(uint32_t type, int32_t size = (int32_t)kBlockSize, property_node config = nullptr) {
    size_t bytes = size > 0 ? (size_t)size : 16;
    memory_.reset(static_cast<char *>(::operator new[](bytes, std::align_val_t{16})));
    kzm_boot_common(type, config, Block(), size, nullptr, capture, nullptr);
  }

  // Bytes the module tables take before the heap, read from the heap line.
  uintptr_t TablesSize() {
    Boot(KZM_BOOT_TYPE_MINI);
    std::string log = logged();
    size_t at = log.find("kzm-gheap: type=GHEAP");
    EXPECT_NE(at, std::string::npos);
    unsigned heap_size = 0;
    std::sscanf(log.c_str() + log.find("sz=", at), "sz=%x", &heap_size);
    kzm_shutdown();
    return kBlockSize - heap_size;
  }

 private:
  struct aligned_delete {
    void operator()(char *p) const { ::operator delete[](p, std::align_val_t{16}); }
  };
  std::unique_ptr<char[], aligned_delete> memory_{
      static_cast<char *>(::operator new[](kBlockSize, std::align_val_t{16}))};
};

TEST_F(BootTest, FatalArgumentsStopTheBootWithTheirLine) {
  EXPECT_DEATH(kzm_boot(nullptr, nullptr, 1 << 20, nullptr, capture, nullptr), "heap is NULL");
  EXPECT_DEATH(kzm_boot_mini(nullptr, nullptr, 1 << 20, nullptr, capture, nullptr), "heap is NULL");
  EXPECT_DEATH(Boot(0), "invalid boot type: 00000000");
  EXPECT_DEATH(Boot(3), "invalid boot type: 00000003");
  // The descriptor table alone does not fit: refused before it is written.
  EXPECT_DEATH(Boot(KZM_BOOT_TYPE_FULL, 4096), "heap_kzm area overrun detected.");
  EXPECT_DEATH(Boot(KZM_BOOT_TYPE_FULL, -4096), "heap_kzm area overrun detected.");
}

TEST_F(BootTest, HeapMustExceedSixtyFourKibibytes) {
  uintptr_t tables = TablesSize();
  ASSERT_GT(tables, 0u);
  // A block that ends inside the last module's tables.
  EXPECT_DEATH(Boot(KZM_BOOT_TYPE_MINI, (int32_t)(tables - 16)), "heap_kzm area overrun detected.");
  EXPECT_DEATH(Boot(KZM_BOOT_TYPE_MINI, (int32_t)(tables + 0x10000)),
               "too few heap_kzm area. 00010000\\(65536\\)");
  Boot(KZM_BOOT_TYPE_MINI, (int32_t)(tables + 0x10001));
  EXPECT_TRUE(kzm_get_boot_type());
  EXPECT_TRUE(has_line("sz=00010001(65537)"));
}

TEST_F(BootTest, BootTableDefaults) {
  kzm_boot_config config;
  std::memset(&config, 0xa5, sizeof config);
  ASSERT_EQ(property_psmap_import(nullptr, nullptr, &config, kzm_boot_psmap), 1);
  EXPECT_EQ(kzm_boot_psmap[KZM_BOOT_PSMAP_ROWS].type, PSMAP_TYPE_END);
  for (int i = 0; i < KZM_BOOT_PSMAP_ROWS; ++i) {
    EXPECT_NE(kzm_boot_psmap[i].type, PSMAP_TYPE_END) << i;
    EXPECT_TRUE(kzm_boot_psmap[i].optional) << kzm_boot_psmap[i].path;
  }
  EXPECT_EQ(config.product_mode, 0);
  EXPECT_EQ(config.vexlo_enable, 1);
  EXPECT_STREQ(config.vexlo_server, "127.0.0.1:42197");
  EXPECT_EQ(config.nr_desc, 824);
  const kzm_thread_config &t = config.thread;
  EXPECT_EQ(t.nr_thread, 32);
  EXPECT_EQ(t.nr_mutex, 80);
  EXPECT_EQ(t.nr_cond, 32);
  EXPECT_EQ(t.nr_event, 32);
  EXPECT_EQ(t.nr_semaphore, 16);
  EXPECT_EQ(t.nr_cond_state, 32);
  EXPECT_EQ(t.nr_alarm, 16);
  EXPECT_EQ(t.min_stack, 4096u);
  EXPECT_EQ(t.max_stack, 2097152u);
  EXPECT_EQ(t.mutex_delay, 0);
  EXPECT_EQ(t.priority, 2u);
  EXPECT_EQ(t.pool_affinity_mask, ~0ull);
  EXPECT_EQ(t.pool_stack_size, 65536u);
  EXPECT_EQ(t.pool_expire_count, 100u);
  EXPECT_EQ(t.pool_init_thread, 8);
  const kzm_fs_config &fs = config.fs;
  EXPECT_EQ(fs.nr_filesys, 8);
  EXPECT_EQ(fs.nr_mountpoint, 16);
  EXPECT_EQ(fs.nr_mounttable, 4);
  EXPECT_EQ(fs.nr_filedesc, 32);
  EXPECT_EQ(fs.link_limit, 4);
  EXPECT_STREQ(fs.root_fstype, "fs");
  EXPECT_STREQ(fs.root_device, ".");
  EXPECT_STREQ(fs.root_option, "posix=1");
  EXPECT_STREQ(fs.mounttable_selector, "boot");
  const kzm_net_config &net = config.net;
  EXPECT_EQ(net.nr_protocol, 16);
  EXPECT_EQ(net.nr_socket, 32);
  EXPECT_EQ(net.enable_raw, 0);
  EXPECT_EQ(net.lz77sock, 0);
  EXPECT_EQ(net.multisock, 0);
  EXPECT_EQ(net.ovudp, 1);
  EXPECT_STREQ(net.config_file, "");
  EXPECT_EQ(net.addrinfo_nr_cache, 8);
  EXPECT_EQ(net.addrinfo_expire, 5400);
  EXPECT_EQ(net.addrinfo_log, 0);
  EXPECT_EQ(config.time.gmt_offset, 2147483647);
  EXPECT_EQ(config.time.local_offset, 0);
  EXPECT_STREQ(config.time.config_file, "/dev/nvram/clock.xml");
  EXPECT_EQ(config.time.debug_local_offset, 0);
  EXPECT_EQ(config.time.debug_time_source, 0u);
  EXPECT_EQ(config.heap.enable_stat, 1);
  EXPECT_EQ(config.heap.free_clean, 0);
  EXPECT_EQ(config.heap.verbose, 0);
  EXPECT_EQ(config.heap.debug, 0);
  EXPECT_EQ(config.heap.type, 1);
  EXPECT_EQ(config.heap.force_exclusive, 0);
  EXPECT_STREQ(config.self_test_base_path, "");
  EXPECT_STREQ(config.self_test_random_seed, "");
}

TEST_F(BootTest, FullBootWithoutConfigurationRunsEveryStepInOrder) {
  Boot(KZM_BOOT_TYPE_FULL);
  EXPECT_TRUE(in_order({
      "I:boot: KZM2 2.17.3 r8311, WIN7-X64-icc, release @ 2018-01-24 15:17:59+9",
      "I:boot: boot type = FULL",
      "desc/nr_desc",
      "I:boot: heap range: ",
      "I:boot: boot sysdep",
      "I:boot: boot desc",
      "I:desc: boot: nr_desc=824",
      "I:boot: boot time",
      "I:boot: boot thread",
      "I:boot: thread: nr_processor=",
      "I:boot: thread: nr_thread=32, nr_mutex=80, nr_cond=32, nr_event=32, nr_semaphore=16, "
      "nr_alarm=16",
      "I:boot: starting desc",
      "I:boot: starting thread. priority=2",
      "I:boot: starting time",
      "I:boot: boot fs",
      "I:fs: boot: nr_filesys=8, nr_mountpoint=16, nr_mounttable=4, nr_filedesc=32",
      "I:boot: boot net_private",
      "I:boot: kzm-gheap: type=GHEAP, heap=",
      "I:boot: boot stdio",
      "I:boot: boot std",
      "I:boot: add filesys (default)",
      "I:boot: add filesys (nvram)",
      "I:boot: add filesys (imagefs)",
      "I:boot: add filesys (mirrorfs)",
      "I:boot: add filesys (cryptfs)",
      "I:boot: add filesys (nvram2)",
      "I:boot: mount (/, .)",
      "I:boot: gmt_offset=",
      "I:boot: local_offset=",
      "I:boot: boot net",
      "I:boot: boot sntp",
      "I:boot: add filesys (vexlo)",
      "I:boot: finish",
  }));
  // Defaults shown by the settings dump, and no boot mount table.
  EXPECT_TRUE(in_order({"M:boot: desc/nr_desc", " : 824\n"}));
  EXPECT_TRUE(in_order({"M:boot: log/vexlo/server", " : \"127.0.0.1:42197\"\n"}));
  EXPECT_TRUE(in_order({"M:boot: time/gmt_offset", " : 2147483647\n"}));
  EXPECT_FALSE(has_line("PRODUCT MODE"));
  EXPECT_FALSE(has_line("open mounttable"));
  EXPECT_FALSE(has_line("() failed:"));
  // The standard streams sit on their reserved descriptors.
  EXPECT_EQ(kzm_fs_write((int32_t)KZM_DESC_STDERR, "\n", 1), 1);
  EXPECT_EQ(kzm_boot_mounttable(), 0);
  EXPECT_EQ(std_mount_by_name("boot"), (int32_t)0x80070006);
  EXPECT_FALSE(kzm_is_product_mode());
}

// A configuration document in memory whose top node has the given name.
struct config_document {
  std::vector<uint64_t> memory = std::vector<uint64_t>(8192);
  property prop = property_create(PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE,
                                  memory.data(), (uint32_t)(memory.size() * 8));
  property_node top;
  explicit config_document(const char *name) {
    top = property_node_create(prop, nullptr, PROP_TYPE_VOID, name);
    property_node_create(prop, top, PROP_TYPE_U16, "desc/nr_desc", 100);
    property_node_create(prop, top, PROP_TYPE_U32, "thread/priority", 1);
  }
};

TEST_F(BootTest, ConfigurationNodeSettingsReplaceTheDefaults) {
  config_document config("config");
  ASSERT_NE(config.top, nullptr);
  kzm_boot_common(KZM_BOOT_TYPE_MINI, config.top, Block(), (int32_t)kBlockSize, nullptr, capture,
                  nullptr);
  EXPECT_TRUE(in_order({"M:boot: desc/nr_desc", " : 100\n"}));
  EXPECT_TRUE(in_order({"M:boot: thread/priority", " : 1\n"}));
  EXPECT_TRUE(in_order({"M:boot: thread/nr_thread", " : 32\n"}));
  EXPECT_TRUE(has_line("I:desc: boot: nr_desc=100"));
  EXPECT_TRUE(has_line("I:boot: starting thread. priority=1"));
  kzm_shutdown();
}

TEST_F(BootTest, ConfigurationNodeMustBeNamedConfig) {
  config_document config("settings");
  ASSERT_NE(config.top, nullptr);
  EXPECT_DEATH(kzm_boot_common(KZM_BOOT_TYPE_MINI, config.top, Block(), (int32_t)kBlockSize,
                               nullptr, capture, nullptr),
               "boot: bad node name 'settings'");
}

TEST_F(BootTest, SettingOfTheWrongTypeIsNamedBeforeTheStop) {
  config_document config("config");
  ASSERT_NE(property_node_create(config.prop, config.top, PROP_TYPE_STR, "fs/nr_filedesc", "48"),
            nullptr);
  EXPECT_DEATH(Boot(KZM_BOOT_TYPE_MINI, (int32_t)kBlockSize, config.top),
               "W:boot: boot: /config/fs/nr_filedesc must be of type u16\n.*"
               "property_psmap_import\\(\\) failed.");
}

// A pool sized far beyond the block: the step that would carve it stops the
// boot with the overrun line before writing a byte past the block.
TEST_F(BootTest, TablesBeyondTheBlockStopTheBootBeforeTheyAreWritten) {
  uintptr_t tables = TablesSize();
  ASSERT_GT(tables, 0u);
  const char *const settings[] = {"fs/nr_mountpoint", "fs/nr_filedesc", "fs/nr_filesys",
                                  "net/nr_socket"};
  for (const char *setting : settings) {
    config_document config("config");
    ASSERT_NE(property_node_create(config.prop, config.top, PROP_TYPE_U16, setting, 65535),
              nullptr);
    EXPECT_DEATH(Boot(KZM_BOOT_TYPE_MINI, (int32_t)(tables + 0x20000), config.top),
                 "heap_kzm area overrun detected.")
        << setting;
  }
}

TEST_F(BootTest, EnvironmentNamesTheLibraryVersion) {
  Boot(KZM_BOOT_TYPE_MINI);
  struct {
    const char *path;
    const char *value;
  } const cases[] = {{"/env/kzm2/version", "2.17.3"},
                     {"/env/kzm2/revision", "r8311"},
                     {"/env/kzm2/build", "2018-01-24 15:17:59+9"},
                     {"/env/kzm2/platform", "WIN7"}};
  for (const auto &c : cases) {
    char value[64] = "";
    EXPECT_EQ(std_getenv(c.path, value, sizeof value), (int32_t)std::strlen(c.value) + 1);
    EXPECT_STREQ(value, c.value) << c.path;
  }
}

TEST_F(BootTest, FullAndMiniRegisterTheirDriverLists) {
  struct {
    uint32_t type;
    std::vector<std::string> drivers;
  } const cases[] = {
      {KZM_BOOT_TYPE_FULL, {"fs", "nvram", "imagefs", "mirrorfs", "cryptfs", "nvram2", "vexlo"}},
      {KZM_BOOT_TYPE_MINI, {"fs", "imagefs"}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.type);
    Boot(c.type);
    std::vector<std::string> registered;
    for (uint32_t i = 0; const char *name = vfs_standin_filesys_name(i); ++i)
      registered.push_back(name);
    EXPECT_EQ(registered, c.drivers);
    ASSERT_NE(vfs_standin_mount_root("/"), nullptr);
    EXPECT_STREQ(vfs_standin_mount_root("/"), ".");
    bool full = c.type == KZM_BOOT_TYPE_FULL;
    EXPECT_EQ(has_line("I:boot: boot net\n"), full);
    EXPECT_EQ(has_line("I:boot: boot sntp"), full);
    EXPECT_EQ(has_line("add filesys (vexlo)"), full);
    kzm_shutdown();
    EXPECT_EQ(vfs_standin_filesys_name(0), nullptr);
    clear_log();
  }
}

TEST_F(BootTest, ShutdownStopsTheModulesInReverseOrder) {
  Boot(KZM_BOOT_TYPE_FULL);
  kzm_shutdown();
  EXPECT_TRUE(in_order({"I:shutdown: kill application",
                        "I:shutdown: logger",
                        "I:shutdown: sntp",
                        "I:shutdown: net_private",
                        "I:shutdown: umount /dev/vexlo",
                        "I:shutdown: umount /",
                        "I:shutdown: delete filesys(vexlo)",
                        "I:shutdown: delete filesys(nvram2)",
                        "I:shutdown: delete filesys(cryptfs)",
                        "I:shutdown: delete filesys(mirrorfs)",
                        "I:shutdown: delete filesys(imagefs)",
                        "I:shutdown: delete filesys(nvram)",
                        "I:shutdown: delete filesys(ramfs)",
                        "I:shutdown: delete filesys(fs)",
                        "I:shutdown: time",
                        "I:shutdown: std",
                        "I:shutdown: stdio",
                        "I:shutdown: p\n",
                        "I:shutdown: fs\n",
                        "I:shutdown: desc",
                        "I:shutdown: thread",
                        "I:shutdown: sysdep time",
                        "I:shutdown: sysdep\n"}));
}

// A shutdown leaves nothing behind: the second boot in the same process
// comes up like the first, with every module working again.
TEST_F(BootTest, BootsAgainAfterAShutdown) {
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    clear_log();
    Boot(KZM_BOOT_TYPE_FULL);
    ASSERT_TRUE(kzm_get_boot_type());
    EXPECT_TRUE(has_line("I:boot: finish"));
    void *block = kzm_heap_alloc(nullptr, 4096, 0);
    EXPECT_NE(block, nullptr);
    kzm_heap_free(block);
    EXPECT_EQ(kzm_net_is_booted(), 1);
    EXPECT_EQ(kzm_fs_write((int32_t)KZM_DESC_STDERR, "\n", 1), 1);
    log_info("again", "round %d", round);
    EXPECT_TRUE(has_line("I:again: round " + std::to_string(round)));
    kzm_shutdown();
    EXPECT_FALSE(kzm_get_boot_type());
    EXPECT_EQ(kzm_net_is_booted(), 0);
    EXPECT_EQ(kzm_heap_alloc(nullptr, 16, 0), nullptr);
  }
}

uint8_t g_type_seen_by_destructor = 0xff;

int32_t note_boot_type(void *) {
  g_type_seen_by_destructor = (uint8_t)kzm_get_boot_type();
  return 0;
}

TEST_F(BootTest, BootTypeIsTrueOnlyBetweenBootAndShutdown) {
  EXPECT_FALSE(kzm_get_boot_type());
  for (uint32_t type : {KZM_BOOT_TYPE_FULL, KZM_BOOT_TYPE_MINI}) {
    Boot(type);
    EXPECT_TRUE(kzm_get_boot_type());
    // Made after the boot, so it belongs to the application and is
    // destroyed by the shutdown's first step.
    ASSERT_GT(kzm_desc_alloc(KZM_DTYPE_GAME, note_boot_type, nullptr), 0u);
    g_type_seen_by_destructor = 0xff;
    kzm_shutdown();
    EXPECT_EQ(g_type_seen_by_destructor, 0);
    EXPECT_FALSE(kzm_get_boot_type());
  }
}

TEST_F(BootTest, ProductModeClearsTheDebugSettings) {
  kzm_boot_config base;
  ASSERT_EQ(property_psmap_import(nullptr, nullptr, &base, kzm_boot_psmap), 1);
  base.vexlo_enable = 0;

  kzm_boot_config off = base;
  off.heap.verbose = 1;
  kzm_boot_fix_product_mode(&off);
  EXPECT_EQ(off.heap.verbose, 1);

  kzm_boot_config quiet = base;
  quiet.product_mode = 1;
  kzm_boot_fix_product_mode(&quiet);

  kzm_boot_config verbose = base;
  verbose.product_mode = 1;
  verbose.heap.verbose = 1;
  log_boot_early(capture, nullptr, LOG_LEVEL_ALL);
  kzm_boot_fix_product_mode(&off);
  kzm_boot_fix_product_mode(&quiet);
  EXPECT_FALSE(has_line("PRODUCT MODE"));
  kzm_boot_fix_product_mode(&verbose);
  EXPECT_EQ(logged(),
            "[----/--/-- --:--:--] W:boot: PRODUCT MODE: fix /config/heap/verbose (1->0)\n");
  EXPECT_EQ(verbose.heap.verbose, 0);

  kzm_boot_config all = base;
  all.product_mode = 1;
  all.vexlo_enable = 1;
  all.thread.mutex_delay = 7;
  all.time.debug_local_offset = -3600;
  all.time.debug_time_source = 2;
  all.heap.verbose = 1;
  all.heap.debug = 1;
  kzm_boot_fix_product_mode(&all);
  EXPECT_TRUE(
      in_order({"fix /config/log/vexlo/enable (1->0)", "fix /config/thread/mutex_delay (7->0)",
                "fix /config/time/debug_local_offset (-3600->0)",
                "fix /config/time/debug_time_source (2->0)", "fix /config/heap/verbose (1->0)",
                "fix /config/heap/debug (1->0)"}));
  EXPECT_EQ(all.vexlo_enable, 0);
  EXPECT_EQ(all.thread.mutex_delay, 0);
  EXPECT_EQ(all.time.debug_local_offset, 0);
  EXPECT_EQ(all.time.debug_time_source, 0u);
  EXPECT_EQ(all.heap.debug, 0);
  EXPECT_EQ(all.product_mode, 1);
}

// A file in the root mount (the working folder) that no document format
// recognises, removed again.
struct scratch_file {
  std::string name = "boot-test-" + std::to_string(getpid()) + ".xml";
  std::string path = "/" + name;
  explicit scratch_file(bool create, const char *content = "config\n") {
    if (!create) return;
    FILE *file = std::fopen(name.c_str(), "w");
    if (file) std::fputs(content, file), std::fclose(file);
  }
  ~scratch_file() { std::remove(name.c_str()); }
};

TEST_F(BootTest, UnreadableNetworkConfigurationStillBootsTheNetwork) {
  Boot(KZM_BOOT_TYPE_MINI);
  struct {
    bool exists;
    const char *failed_step;
  } const cases[] = {{false, "kzm_fs_open_r"}, {true, "property_read_query_memsize"}};
  for (const auto &c : cases) {
    scratch_file file(c.exists);
    kzm_net_config net{};
    std::snprintf(net.config_file, sizeof net.config_file, "%s", file.path.c_str());
    // A fresh network state for each case: the network boots only once.
    static char net_memory[4096];
    kzm_net_shutdown();
    ASSERT_NE(kzm_net_boot_private(net_memory, sizeof net_memory, &net), nullptr);
    clear_log();
    kzm_boot_net(&net);
    EXPECT_TRUE(
        in_order({"I:boot: boot net\n",
                  "W:boot: " + std::string(c.failed_step) + "() failed: \"" + file.path + "\""}));
    EXPECT_EQ(logged().find("() failed"), logged().rfind("() failed"));
    EXPECT_EQ(kzm_net_is_booted(), 1);
  }
}

TEST_F(BootTest, NetworkLogDeviceFailuresOnlyWarn) {
  Boot(KZM_BOOT_TYPE_MINI);
  kzm_boot_config config;
  ASSERT_EQ(property_psmap_import(nullptr, nullptr, &config, kzm_boot_psmap), 1);
  config.vexlo_enable = 0;
  clear_log();
  kzm_boot_network_log(&config);
  EXPECT_FALSE(has_line("vexlo"));
  config.vexlo_enable = 1;
  config.vexlo_server[0] = 0;
  kzm_boot_network_log(&config);
  EXPECT_TRUE(has_line("W:boot: bad vexlo server address"));
  EXPECT_FALSE(has_line("add filesys (vexlo)"));
}

TEST_F(BootTest, LoadPropertyFailuresAreLoggedUnderTheCallersModule) {
  Boot(KZM_BOOT_TYPE_MINI);
  {
    scratch_file missing(false);
    EXPECT_EQ(kzm_load_property(missing.path.c_str(), 1, "config", "caller"), nullptr);
    EXPECT_TRUE(has_line("W:property: cannot open '" + missing.path + "'"));
    EXPECT_TRUE(has_line("W:caller: cannot open '" + missing.path + "'"));
  }
  // The file opens but cannot be read as a document: only the caller's line.
  scratch_file file(true);
  clear_log();
  EXPECT_EQ(kzm_load_property(file.path.c_str(), 1, "config", "caller"), nullptr);
  EXPECT_TRUE(has_line("W:caller: cannot open '" + file.path + "'"));
  EXPECT_FALSE(has_line("W:property:"));
  // Quiet without a module, apart from the open failure.
  clear_log();
  EXPECT_EQ(kzm_load_property(file.path.c_str(), 1, "config", nullptr), nullptr);
  EXPECT_EQ(logged(), "");
  EXPECT_EQ(kzm_load_property(nullptr, 1, "config", nullptr), nullptr);
  EXPECT_TRUE(has_line("W:property: cannot open '(null)'"));
}

// A document of a node or two needs less memory than the reader's smallest
// buffer; it must load all the same, in either name mode.
TEST_F(BootTest, LoadPropertyReadsTinyDocuments) {
  Boot(KZM_BOOT_TYPE_MINI);
  scratch_file file(true, "<config><a __type=\"u8\">7</a></config>");
  for (uint32_t flags : {0u, (uint32_t)PROP_FLAG_MODE_EXTEND}) {
    property_node node = kzm_load_property(file.path.c_str(), flags, "config/a", "caller");
    ASSERT_NE(node, nullptr) << flags;
    uint8_t value = 0;
    EXPECT_EQ(property_node_read(node, PROP_TYPE_U8, &value, 1), 1);
    EXPECT_EQ(value, 7);
    kzm_heap_free(property_get_buffer(property_node_get_desc(node)));
  }
}

}  // namespace
