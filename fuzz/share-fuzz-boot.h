// File-share fuzz targets boot the share once, with its pool on a host
// directory of their own that goes away with the share at exit.
#ifndef KZM_FUZZ_SHARE_BOOT_H
#define KZM_FUZZ_SHARE_BOOT_H

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz-support.h"
#include "kzm-std.h"
#include "kzm-vfs.h"
#include "ov3-fuzz-boot.h"
#include "share.h"

// name: the pool directory's prefix under /tmp.
inline void share_fuzz_boot(const char *name) {
  ov3_fuzz_boot();
  static bool booted = [name] {
    check(std_setenv("/env/profile/soft_id_code", "JRM:J:A:A:2026121700") >= 0);
    check(std_setenv("/env/profile/system_id", "0123456789ABCDEF") >= 0);
    static char dir[64];
    std::snprintf(dir, sizeof dir, "/tmp/%s-%d", name, (int)getpid());
    mkdir(dir, 0755);
    kzm_fs_mount("/dev/raw", dir, "fs", "posix=1");
    std::string config = std::string(dir) + "/share-config.xml";
    FILE *f = std::fopen(config.c_str(), "w");
    check(f != nullptr);
    std::fputs("<share><use_previous_cache __type=\"bool\">0</use_previous_cache></share>", f);
    std::fclose(f);
    share_boot(nullptr, "/dev/raw/share-config.xml", nullptr);
    // Stopped before the boot's heap goes away at exit.
    std::atexit([] {
      share_finalize(nullptr);
      unlink((std::string(dir) + "/share-config.xml").c_str());
      rmdir(dir);
    });
    return true;
  }();
  check(booted);
}

#endif
