// File-share fuzz targets boot the share once, with its pool on a host
// directory of their own that goes away with the share at exit.
#ifndef KZM_FUZZ_SHARE_BOOT_H
#define KZM_FUZZ_SHARE_BOOT_H

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz-support.h"
#include "kzm-property.h"
#include "kzm-std.h"
#include "kzm-vfs.h"
#include "ov3-fuzz-boot.h"
#include "share.h"

// name: the pool directory's prefix under /tmp; server: a peer server,
// on a port the system picks (share_fscache_server_port), so that targets
// may run side by side.
inline void share_fuzz_boot(const char *name, bool server = false) {
  ov3_fuzz_boot();
  static bool booted = [name, server] {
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
    char debug_text[160];
    int n = std::snprintf(debug_text, sizeof debug_text,
                          "<fscache><proxy_port __type=\"u16\">0</proxy_port><enable_server "
                          "__type=\"bool\">%d</enable_server></fscache>",
                          server ? 1 : 0);
    static uint8_t debug_memory[4096];
    property debug = property_mem_read(debug_text, (uint32_t)n, PROP_FLAG_READ, debug_memory, sizeof debug_memory);
    share_boot(nullptr, "/dev/raw/share-config.xml", debug ? property_search(debug, nullptr, "/fscache") : nullptr);
    // Stopped at exit, its pool directory removed with it.
    std::atexit([] {
      share_finalize(nullptr);
      unlink((std::string(dir) + "/share-config.xml").c_str());
      rmdir(dir);
    });
    return true;
  }();
  check(booted);
}

// A listening TCP socket on the loopback address; its port goes to port.
inline int share_fuzz_listen(uint16_t port_wanted, uint16_t *port) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  int on = 1;
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in addr = {};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(port_wanted);
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof addr;
  check(fd >= 0 && bind(fd, (sockaddr *)&addr, sizeof addr) == 0 && listen(fd, 4) == 0 &&
        getsockname(fd, (sockaddr *)&addr, &length) == 0);
  *port = ntohs(addr.sin_port);
  return fd;
}

// Answers every connection on listener with the same bytes (after reading
// what the client sent first) until over is set.
inline void share_fuzz_answer(int listener, const uint8_t *data, size_t size, const std::atomic<bool> *over) {
  while (!over->load()) {
    pollfd p = {listener, POLLIN, 0};
    if (poll(&p, 1, 10) != 1) continue;
    int fd = accept(listener, nullptr, nullptr);
    if (fd < 0) return;
    char request[2048];
    recv(fd, request, sizeof request, 0);
    for (size_t at = 0; at < size;) {
      ssize_t n = send(fd, data + at, size - at, MSG_NOSIGNAL);
      if (n <= 0) break;
      at += (size_t)n;
    }
    close(fd);
  }
}

// The cached content of a complete entry: its length (at most size) read
// through a read operation.
inline int32_t share_fuzz_read_cached(share_fscache_entry *e, void *buffer, int32_t size) {
  int32_t error;
  share_fileop *op = share_fileop_open(SHARE_FILEOP_READ, e, &error);
  check(op != nullptr);
  int32_t n = share_fileop_io(op, buffer, size);
  share_fileop_close(op);
  return n;
}

#endif
