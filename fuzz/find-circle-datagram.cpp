// Datagrams from the LAN: each one goes through the node finder's
// validation and, when accepted, its node processing; the node list stays
// within its capacity and every block goes back to the pool.
#include <cstring>

#include "find-circle.h"
#include "fuzz-support.h"
#include "kzm-std.h"
#include "ov3-fuzz-boot.h"

namespace {

// The bits of control choose the setup without overlapping: the low two give 1 to 4 nodes, 0x10
// the larger block, 0x20 and 0x40 the two flags, 0x80 the filter text. With 0x32 that is three
// nodes (50 % 4 = 2, plus 1), 464-byte blocks, remove_oldest on and the filter "-".
find_circle *make_instance(uint8_t control) {
  find_circle_setup setup;
  std::memset(&setup, 0, sizeof setup);
  find_circle_config &c = setup.config;
  c.port = 5854;
  c.nr_node = 1 + control % 4;
  c.sz_data = (control & 0x10) ? 464 : 256;
  c.broadcast_interval = 180000;
  c.syn_interval = 10000;
  c.ack_limit = 2000;
  c.syn_retry_interval = 2000;
  c.syn_retry_max = 3;
  c.expire_limit = 160000;
  c.remove_oldest = (control & 0x20) != 0;
  c.event_interval = 10;
  c.write_interval = 20;
  c.discard_old_version = (control & 0x40) != 0;
  check(find_circle_tag_parse("JRM:J:A:A:2026121700:GRP", &setup.tag) == 0);
  check(find_circle_condition_parse((control & 0x80) ? "*:*:*:*:*:PEER" : "-", &setup.filter) == 0);
  find_circle *fc = find_circle_build(&setup);
  check(fc != nullptr);
  // A datagram with octet 1 and port 5854 later carries this same address and the configured port,
  // so input that seems to come from the instance itself is covered too.
  const uint8_t own[4] = {10, 0, 0, 1};
  std::memcpy(&fc->sock.address, own, 4);
  fc->sock.kind_mask = c.discard_old_version ? 255 : 127;
  return fc;
}

uint32_t count_nodes(find_circle *fc) {
  uint32_t n = 0;
  uint32_t w = find_circle_working(fc);
  for (find_circle_node *node = fc->list.head[w]; node; node = node->next[w]) ++n;
  return n;
}

}  // namespace

// Control byte, then datagrams: [length][source octet][port flag][bytes].
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 1) return 0;
  ov3_fuzz_boot();
  find_circle *fc = make_instance(data[0]);
  size_t at = 1;
  while (at + 3 <= size) {
    size_t length = data[at];
    uint8_t octet = data[at + 1];
    uint16_t port = (data[at + 2] & 1) ? 5855 : 5854;
    at += 3;
    // With 10 bytes of input and at = 4, a stated length of 200 becomes 6. The loop condition
    // guarantees the three prefix bytes, so size - at cannot wrap.
    if (length > size - at) length = size - at;
    find_circle_node_data *block = find_circle_block_take(fc);
    check(block != nullptr);
    // Zeros stand in for what a datagram shorter than kFcHeader lacks; accept still gets the true
    // length.
    uint8_t header[kFcHeader] = {};
    std::memcpy(header, data + at, length < kFcHeader ? length : kFcHeader);
    if (length > kFcHeader) {
      size_t body = length - kFcHeader;
      std::memcpy(block->data, data + at + kFcHeader, body < fc->config.sz_data ? body : fc->config.sz_data);
    }
    at += length;
    const uint8_t from[4] = {10, 0, 0, octet};
    uint32_t address;
    std::memcpy(&address, from, 4);
    find_circle_received in;
    std::memset(&in, 0, sizeof in);
    find_circle_accept(fc, header, (int32_t)length, address, port, block, &in);
    // A block not handed over in in.block still belongs to this loop and must go back, or refused
    // datagrams would drain the pool.
    if (!in.block) find_circle_block_give(fc, block);
    if (in.kind) find_circle_process(fc, &in);
    check(count_nodes(fc) <= fc->config.nr_node);
    if (octet & 1) find_circle_list_publish(fc);
  }
  find_circle_node_iter *it = find_circle_node_open(fc, nullptr);
  uint8_t buffer[464];
  // The first read comes before any step, so it runs on the position the open leaves, even if
  // nothing was published.
  for (bool on = it != nullptr; on; on = find_circle_node_next(it) == 1)
    check(find_circle_node_read_data(it, buffer, sizeof buffer, sizeof buffer, 0) <= (int32_t)fc->config.sz_data);
  if (it) find_circle_node_close(it);
  find_circle_release(fc);
  return 0;
}
