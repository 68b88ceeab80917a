// Library status: the cabinet's boot status at the service, the apsmanager
// status and the status thread that retries.
#ifndef OV3_STATUS_H
#define OV3_STATUS_H

#include <cstdint>

struct ov3_client;

void status_init(ov3_client *main);
void ov3_status_finish(void *unused = nullptr);
// Commands 16 (boot), 17 (network), 18 (apsmanager): three int32 values.
int32_t ov3_status_query(int32_t command, const char *path, void *out, uint32_t size);
// Status words: state bits 0-15, code 16-31, sub-value 32-63.
uint64_t ov3_boot_status_word(void);

#endif
