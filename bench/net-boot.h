// Boots what the network benchmarks need: a quiet logger, the global heap,
// descriptors, platform threads and the network with 32 sockets.
#ifndef KZM_BENCH_NET_BOOT_H
#define KZM_BENCH_NET_BOOT_H

#include <cstdint>
#include <vector>

#include "kzm-desc.h"
#include "kzm-heap.h"
#include "kzm-log.h"
#include "kzm-net.h"
#include "kzm-thread.h"
#include "boot/desc-boot.h"
#include "heap/heap-boot.h"
#include "thread/thread-boot.h"
#include "net/net.h"
#include "bench-boot.h"

// heap_size: global heap bytes; net: protocols to enable besides TCP and UDP;
// nr_slot: platform threads that allocate (each gets a heap cache).
template <size_t heap_size, uint32_t nr_slot = 0>
void bench_boot_network(kzm_net_config net) {
  log_boot_early(bench_quiet_writer, nullptr, LOG_LEVEL_WARNING);
  alignas(16) static char heap[heap_size];
  static const kzm_heap_config heap_config = kzm_heap_plain_config(1, nr_slot);
  kzm_heap_boot(&heap_config, heap, sizeof heap);
  static std::vector<char> memory(4u << 20, 0);
  char *end = memory.data() + memory.size();
  char *cursor =
      bench_align16(static_cast<char *>(kzm_desc_boot(bench_align16(memory.data()), 256)));
  kzm_thread_config config;
  kzm_thread_config_default(&config);
  kzm_thread_boot(cursor, (size_t)(end - cursor), &config);
  kzm_desc_start();
  kzm_thread_start(config.priority);
  alignas(16) static char net_memory[16384];
  net.nr_socket = 32;
  kzm_net_boot_private(net_memory, sizeof net_memory, &net);
  kzm_net_boot(nullptr);
}

#endif
