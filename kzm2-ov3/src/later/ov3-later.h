// Calls into modules that later work adds (service state machines, pcb
// events). Until they exist these answer "not there": machine status
// pending, results -1, events refused. Tests may script them.
#ifndef OV3_LATER_H
#define OV3_LATER_H

#include <cstdint>

struct ov3_client;

// The status code the state machines report before any answer.
constexpr int32_t kOv3StatusPending = 2002;

struct ov3_later_script {
  int32_t (*stm_status)(ov3_client *client, int32_t *sub);
};

// null restores the answers above.
void ov3_later_set_script(const ov3_later_script *script);

int32_t ov3_core_init(ov3_client *client);
int32_t ov3_core_start(ov3_client *client);
int32_t ov3_core_finish(ov3_client *client);
int32_t ov3_stm_resume(ov3_client *client);
void ov3_core_dispatch(ov3_client *client, uint32_t bits);
int32_t ov3_stm_status(ov3_client *client, int32_t *sub);
int32_t ov3_pcbevent_put(ov3_client *client, const char *name, int32_t value);

#endif
