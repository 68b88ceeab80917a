// Host launcher: maps the library's memory block, boots the platform core
// with every setting at its default, reports what came up and shuts down,
// at once or, with --stay, on SIGINT or SIGTERM.
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "kzm-boot.h"
#include "kzm-std.h"

namespace {

constexpr unsigned long kDefaultHeapMiB = 256;
constexpr unsigned long kMaxHeapMiB = 2047;

struct options {
  unsigned long heap_mib = kDefaultHeapMiB;
  bool mini = false;
  bool stay = false;
};

void usage(FILE *out) {
  std::fprintf(out,
               "usage: kzm-launcher [--heap-size MIB] [--mini] [--stay]\n"
               "Boots the platform core library and shuts it down again.\n"
               "  --heap-size MIB  memory block for the library's tables and heap\n"
               "                   (1 to %lu, default %lu)\n"
               "  --mini           minimal boot: host and image file systems only,\n"
               "                   no network, time client or network log\n"
               "  --stay           stay up until SIGINT or SIGTERM\n"
               "  --help           show this text\n"
               "Every boot setting takes its default value; no configuration\n"
               "document is read.\n",
               kMaxHeapMiB, kDefaultHeapMiB);
}

bool parse_mib(const char *text, unsigned long *mib) {
  char *end = nullptr;
  unsigned long value = std::strtoul(text, &end, 10);
  if (!*text || *end || value == 0 || value > kMaxHeapMiB) return false;
  *mib = value;
  return true;
}

// 1 when the arguments are good, 0 after --help, -1 on an error.
int parse_options(int argc, char **argv, options *opt) {
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") return usage(stdout), 0;
    if (arg == "--mini") {
      opt->mini = true;
    } else if (arg == "--stay") {
      opt->stay = true;
    } else if (arg == "--heap-size" && i + 1 < argc) {
      if (!parse_mib(argv[++i], &opt->heap_mib)) return -1;
    } else if (arg.rfind("--heap-size=", 0) == 0) {
      if (!parse_mib(arg.c_str() + 12, &opt->heap_mib)) return -1;
    } else {
      return -1;
    }
  }
  return 1;
}

void write_to_stderr(const void *data, uint32_t size, void *) {
  const char *p = static_cast<const char *>(data);
  while (size > 0) {
    ssize_t n = write(STDERR_FILENO, p, size);
    if (n <= 0) return;
    p += n;
    size -= (uint32_t)n;
  }
}

void report_boot(bool mini, size_t heap_size) {
  char version[32] = "?", revision[32] = "?", build[64] = "?";
  std_getenv("/env/kzm2/version", version, sizeof version);
  std_getenv("/env/kzm2/revision", revision, sizeof revision);
  std_getenv("/env/kzm2/build", build, sizeof build);
  std::printf("kzm2 %s %s (%s) booted %s with %zu MiB\n", version, revision, build,
              mini ? "MINI" : "FULL", heap_size >> 20);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char **argv) {
  options opt;
  int parsed = parse_options(argc, argv, &opt);
  if (parsed <= 0) {
    if (parsed < 0) usage(stderr);
    return parsed < 0 ? 2 : 0;
  }

  // Signals wait for sigwait: every library thread inherits the mask.
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGINT);
  sigaddset(&stop_signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);

  size_t heap_size = opt.heap_mib << 20;
  void *heap = mmap(nullptr, heap_size, PROT_READ | PROT_WRITE,
                    MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (heap == MAP_FAILED) {
    std::fprintf(stderr, "kzm-launcher: cannot map %lu MiB: %s\n", opt.heap_mib,
                 std::strerror(errno));
    return 1;
  }

  if (opt.mini)
    kzm_boot_mini(nullptr, heap, (int32_t)heap_size, nullptr, write_to_stderr, nullptr);
  else
    kzm_boot(nullptr, heap, (int32_t)heap_size, nullptr, write_to_stderr, nullptr);
  report_boot(opt.mini, heap_size);

  if (opt.stay) {
    int signal = 0;
    sigwait(&stop_signals, &signal);
  }
  kzm_shutdown();
  munmap(heap, heap_size);
  return 0;
}
