// Calls into modules that later work adds (service state machines, pcb
// events). Until they exist these answer "not there": machine status
// pending, results -1, events refused. Tests may script them.
#ifndef OV3_LATER_H
#define OV3_LATER_H

#include <cstdint>

#include "kzm-property.h"

struct ov3_client;

// The status code the state machines report before any answer.
constexpr int32_t kOv3StatusPending = 2002;

struct ov3_later_script {
  int32_t (*stm_status)(ov3_client *client, int32_t *sub);
  // Result of a client's pcbtracker machine (4: pending).
  int32_t (*stm_result_pcbtracker)(ov3_client *client, int32_t *detail);
  // The dump of service index (0 services .. 5 apsmanager) under "/ov3".
  int32_t (*service_dump)(ov3_client *client, int32_t index, property_node ov3, const char *rest);
  // The tracker's e-money status word and limit time (seconds).
  int32_t (*pcbtracker_ec_status)(void);
  uint32_t (*pcbtracker_eclimit)(void);
};

// null restores the answers above.
void ov3_later_set_script(const ov3_later_script *script);

int32_t ov3_core_init(ov3_client *client);
int32_t ov3_core_start(ov3_client *client);
int32_t ov3_core_finish(ov3_client *client);
int32_t ov3_stm_resume(ov3_client *client);
void ov3_core_dispatch(ov3_client *client, uint32_t bits);
int32_t ov3_stm_status(ov3_client *client, int32_t *sub);
int32_t ov3_stm_result_pcbtracker(ov3_client *client, int32_t *detail);
// Writes nothing for a machine that does not exist; -1 when its node
// cannot be made.
int32_t ov3_service_dump(ov3_client *client, int32_t index, property_node ov3, const char *rest);
int32_t ov3_services_query(uint32_t cmd, const char *path, void *out, int32_t size);
// The services information list comes with the services machine.
bool ov3_services_info_add(const char *name, const char *value);

// The forced-request windows the message board last opened (stand in until
// the tracker and the directory exist).
struct ov3_later_force {
  uint32_t start_in, end_in;
  int32_t code;
  int32_t calls;
};
ov3_later_force ov3_later_tracker_force(void);
ov3_later_force ov3_later_services_force(void);
void ov3_later_force_reset(void);

// The e-money flag last stored with ov3_pcbtracker_set_ecflag.
int32_t ov3_later_ecflag(void);

#endif
