/* Time client internals shared with its tests. */
#ifndef KZM_PRIVATE_SNTP_H
#define KZM_PRIVATE_SNTP_H

#include <stdint.h>

#include "kzm-property.h"

#ifdef __cplusplus
extern "C" {
#endif

#define SNTP_PORT 123
#define SNTP_BACKUP_PATH "/dev/nvram/sntp.xml"
/* Offsets closer than this to the saved ones are not written again. */
#define SNTP_BACKUP_THRESHOLD 15000

/* sntp_boot with the servers of the initial phase asked on port. */
void sntp_boot_on_port(property_node node, uint16_t port);

/* Adjusted time elapsed ms after bases that were taken together. */
uint64_t sntp_adjusted_time(uint64_t network_base, uint64_t adjusted_base, uint64_t elapsed);

/* True when either offset moved by the threshold or more. */
int32_t sntp_backup_due(int64_t saved_adjusted, int64_t saved_network, int64_t adjusted,
                        int64_t network);

/* System milliseconds to the 64-bit NTP timestamp and back. */
uint64_t sntp_ms_to_ntp(uint64_t ms);
uint64_t sntp_ntp_to_ms(uint64_t ntp);

/* For tests only: how many milliseconds a second of the settings lasts,
 * and with it the idle pause of a second without a server and the
 * half-second poll of sntp_wait; 0 restores 1000. Set before sntp_boot. */
void sntp_set_test_second(uint32_t ms);

/* node: the "sntp" settings or null for the defaults. */
void sntp_boot(property_node node);
void sntp_shutdown(void);

#ifdef __cplusplus
}
#endif

#endif
