// Runs the scripted RPC peer on its own: boots the platform core quietly,
// prints the port and answers every call with status 0 until stdin ends.
#include <cstdio>
#include <vector>

#include "kzm-boot.h"
#include "test-peer.h"

namespace {
void quiet(const void *, uint32_t, void *) {}
}

int main() {
  std::vector<char> heap(64u << 20);
  kzm_boot_mini(nullptr, heap.data(), (int32_t)heap.size(), nullptr, quiet, nullptr);
  {
    ov3test::TestPeer peer;
    std::printf("%u\n", (unsigned)peer.port());
    std::fflush(stdout);
    while (std::getchar() != EOF) {
    }
  }
  kzm_shutdown();
  return 0;
}
