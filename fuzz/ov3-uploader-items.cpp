// Any stored item list through the uploader's reload and its declaration:
// every item read back is well formed (texts ended, no more files than an
// item takes), its request builds, and the list always ends empty.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "kzm-vfs.h"
#include "ov3-file.h"
#include "ov3-fuzz-boot.h"
#include "uploader.h"
#include "wtrp.h"

namespace {

void stored_item_done(const char *, const ov3_uploader_file *, int32_t, int32_t) {}

bool ended(const char *text, size_t size) { return std::memchr(text, 0, size) != nullptr; }

void boot_uploader() {
  ov3_fuzz_boot();
  static bool booted = [] {
    static char dir[64];
    std::snprintf(dir, sizeof dir, "/tmp/ov3-uploader-items-%d", (int)getpid());
    mkdir(dir, 0755);
    check(kzm_fs_mount("/dev/nvram", dir, "fs", "posix=1") >= 0);
    wtrp_module_boot(nullptr);
    static const char kConfig[] =
        "<cfg><uploader><enable __type=\"u8\">1</enable><use_resume __type=\"u8\">1</use_resume></uploader></cfg>";
    static uint8_t memory[4096];
    property config = property_mem_read(kConfig, sizeof kConfig - 1, PROP_FLAG_READ, memory, sizeof memory);
    check(config != nullptr);
    // No service URL comes here, so the thread keeps waiting for one; the
    // reload and the declaration run on this thread instead.
    ov3_uploader_boot(nullptr, property_search(config, nullptr, "/cfg"), "FUZZ");
    __atomic_store_n(&g_uploader.alive, 1, __ATOMIC_RELEASE);
    std::atexit([] {
      ov3_uploader_shutdown(nullptr);
      unlink((std::string(dir) + "/uploader.xml").c_str());
      rmdir(dir);
    });
    return true;
  }();
  check(booted);
}

void store(const uint8_t *data, size_t size) {
  int32_t fd = ov3_file_create(kUploaderFile);
  check(fd > 0);
  check(kzm_fs_write(fd, data, (uint32_t)size) == (int32_t)size);
  kzm_fs_close(fd);
}

void check_item() {
  check(g_uploader.nr_contents >= 0 && g_uploader.nr_contents <= g_uploader.config.nr_apply_files);
  check(ended(g_uploader.uid, sizeof g_uploader.uid));
  for (int32_t i = 0; i < g_uploader.nr_contents; ++i) {
    const uploader_content &c = g_uploader.contents[i];
    check(ended(c.file_path, sizeof c.file_path) && ended(c.upload_path, sizeof c.upload_path) &&
          ended(c.search_key, sizeof c.search_key) && ended(c.mime_type, sizeof c.mime_type));
  }
  static uint8_t memory[1 << 16];
  property request = property_create(PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE | PROP_FLAG_APPEND, memory,
                                     sizeof memory);
  property_node node = property_node_create(request, nullptr, PROP_TYPE_VOID, "uploader");
  check(node != nullptr && uploader_declare_request(nullptr, node) == 1);
  property_destroy(request);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  boot_uploader();
  store(data, size);
  int32_t reloaded = ov3_uploader_create_prop(stored_item_done);
  check(reloaded == 0 || reloaded == 1);
  uploader_lock();
  while (uploader_take_first_item()) {
    check_item();
    uploader_remove_first_item();
  }
  check(uploader_first_item() == nullptr);
  uploader_unlock();
  return 0;
}
