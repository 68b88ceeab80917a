// Access-time balancer: gives each cabinet its own point inside the cycle
// of a periodic access, so that many cabinets do not ask the same server
// at the same moment. One thread uses a balancer; it holds no lock.
#ifndef OV3_BALANCER_H
#define OV3_BALANCER_H

#include <cstdint>

struct ov3_balancer2;

// The cabinet's seed, mixed into every balancer's name digest. The LAN
// share code stores it once at boot from the pcbid; 0 until then.
void ov3_balancer2_seed_store(uint16_t seed);
uint16_t ov3_balancer2_seed(void);
// Exclusive or of the eight little-endian 16-bit words of the MD5 of text.
uint16_t ov3_balancer2_digest_word(const char *text);

ov3_balancer2 *ov3_balancer2_new(const char *name, int32_t cycle, bool next_slot, bool start);
void ov3_balancer2_set_cycle(ov3_balancer2 *balancer, int32_t cycle);
void ov3_balancer2_calc_next_time(ov3_balancer2 *balancer);
void ov3_balancer2_notify_accessed(ov3_balancer2 *balancer);
bool ov3_balancer2_is_due(const ov3_balancer2 *balancer);
uint32_t ov3_balancer2_wait_ms(const ov3_balancer2 *balancer);
void ov3_balancer2_delete(ov3_balancer2 *balancer);

// Seconds of the schedule's clock and the balancer's schedule, for callers
// that show it and for tests.
uint32_t ov3_balancer2_now(void);
int32_t ov3_balancer2_offset(const ov3_balancer2 *balancer);
int32_t ov3_balancer2_cycle(const ov3_balancer2 *balancer);
uint32_t ov3_balancer2_next_time(const ov3_balancer2 *balancer);

#endif
