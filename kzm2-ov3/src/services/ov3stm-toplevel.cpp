// The client's event bits: each service owns a range, and a fired bit
// steps that service's machine with the bit's offset in the range.
#include "ov3-core.h"
#include "stm.h"

const stm_range kStmRanges[7] = {
    {0, 6, 2},    // cabinet events
    {6, 6, 1},    // cabinet tracker
    {12, 5, 0},   // services directory
    {17, 4, 3},   // message board
    {21, 4, 4},   // facility
    {25, 3, 5},   // access-point manager
    {28, 3, -1},  // service core: kick, no step, a user state changed
};

namespace {

stm_step g_steps[32];
stm_step g_core_step;
const stm_range *g_ranges;
size_t g_range_count;

void service_step(ov3_client *client, uint32_t bit) {
  for (size_t i = 0; i < g_range_count; ++i) {
    const stm_range &range = g_ranges[i];
    if (bit < range.first || bit >= range.first + range.count) continue;
    ov3_stm *stm = client->stm[range.slot];
    if (stm) stm_main(stm, (int32_t)(bit - range.first));
    return;
  }
}

void core_step(ov3_client *client, uint32_t bit) {
  if (g_core_step && (bit == kStmBitKick || bit == kStmBitUserState)) g_core_step(client, bit);
}

void claim(uint32_t bit, stm_step step) {
  if (g_steps[bit]) log_fatal("ov3-boot", "event flag overlapped %u", bit);
  g_steps[bit] = step;
}

}  // namespace

void stm_event_table_fill(const stm_range *ranges, size_t count, stm_step progress) {
  for (stm_step &step : g_steps) step = nullptr;
  g_core_step = progress;
  g_ranges = ranges;
  g_range_count = count;
  for (size_t i = 0; i < count; ++i)
    for (uint32_t bit = ranges[i].first; bit < ranges[i].first + ranges[i].count && bit < 32; ++bit)
      claim(bit, ranges[i].slot < 0 ? core_step : service_step);
}

void stm_event_table_build(stm_step progress) {
  stm_event_table_fill(kStmRanges, sizeof kStmRanges / sizeof kStmRanges[0], progress);
}

void stm_dispatch(ov3_client *client, uint32_t bits) {
  for (uint32_t bit = 0; bit < 32; ++bit)
    if ((bits & (1u << bit)) && g_steps[bit]) g_steps[bit](client, bit);
}
