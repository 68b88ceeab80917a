// The six periodic services a client runs, as the service core sees them:
// each makes its machine in the client's slot, enables its event bits and
// frees the machine again.
#ifndef OV3_SERVICES_H
#define OV3_SERVICES_H

#include <cstdint>

#include "kzm-property.h"
#include "stm.h"

struct ov3_client;

// Slots of ov3_client::stm.
enum {
  OV3_SLOT_SERVICES = 0,
  OV3_SLOT_PCBTRACKER = 1,
  OV3_SLOT_PCBEVENT = 2,
  OV3_SLOT_MESSAGE = 3,
  OV3_SLOT_FACILITY = 4,
  OV3_SLOT_APSMANAGER = 5
};

// The service core's callback every machine hands its actions to.
typedef void (*ov3_core_callback)(ov3_stm *stm, int32_t action);

// 0, or -1 when the machine cannot be made (logged).
int32_t ov3_services_init(ov3_client *client, ov3_core_callback core);
int32_t ov3_pcbtracker_init(ov3_client *client, ov3_core_callback core);
int32_t ov3_evt_init(ov3_client *client, ov3_core_callback core);
int32_t ov3_message_init(ov3_client *client, ov3_core_callback core);
int32_t ov3_fac_init(ov3_client *client, ov3_core_callback core);
int32_t ov3_apsmanager_init(ov3_client *client, ov3_core_callback core);

// Frees the machine of the slot (its timers leave the client's list).
void ov3_services_free(ov3_client *client);
void ov3_pcbtracker_free(ov3_client *client);
void ov3_evt_free(ov3_client *client);
void ov3_message_free(ov3_client *client);
void ov3_fac_free(ov3_client *client);
void ov3_apsmanager_free(ov3_client *client);

// The machine's fields under the status dump's node for it; -1 when a
// node cannot be made.
int32_t ov3_services_dump(ov3_client *client, property_node node);
int32_t ov3_pcbtracker_dump(ov3_client *client, property_node node);
int32_t ov3_evt_dump(ov3_client *client, property_node node);
int32_t ov3_message_dump(ov3_client *client, property_node node);
int32_t ov3_fac_dump(ov3_client *client, property_node node);
int32_t ov3_apsmanager_dump(ov3_client *client, property_node node);

// Forced-request windows the message board opens: nothing when code is
// the stored force code; otherwise the window is now + start_in to
// now + end_in seconds and the forced-request bit is raised on the main
// client.
void ov3_pcbtracker_set_force(uint32_t start_in, uint32_t end_in, int32_t code);
void ov3_services_set_force(uint32_t start_in, uint32_t end_in, int32_t code);

// The main client's tracker as the e-money client reads it: -15 while the
// tracker does not run well, -17 while its mainte is set, else ecenable.
int32_t ov3_pcbtracker_ec_status(void);
uint32_t ov3_pcbtracker_eclimit(void);
// The e-money flag the tracker sends as "ecflag@"; stored before it starts.
void ov3_pcbtracker_set_ecflag(int32_t ecflag);

// ---- The service core: starts the services of all clients in order ----
// Core states.
enum {
  OV3_CORE_WAITING = 1,   // directory failed or not started yet
  OV3_CORE_STARTED = 2,   // directory started
  OV3_CORE_RUNNING = 3,   // every client runs well
  OV3_CORE_FINISHED = 4   // every client finished, at least one failed
};
typedef void (*ov3_core_status_func)(ov3_client *main, int32_t state);

// Makes the client's machines; the main client also makes the core.
int32_t ov3_core_init(ov3_client *client, ov3_core_status_func status);
// Links a started client into the core and kicks it; -1 without a main
// client or when the client is linked already.
int32_t ov3_core_attach(ov3_client *client);
// Turns failed machines back into not-started ones (of every client for
// the main client) and kicks the core.
int32_t ov3_core_resume(ov3_client *client);
// Unlinks the client and frees its machines; -1 for a main client while
// other clients are linked.
int32_t core_finish(ov3_client *client);
// The progress step the event table runs for the core's bits.
void ov3_core_step(ov3_client *client, uint32_t bit);
int32_t ov3_core_state(void);
uint32_t ov3_core_clients(void);

// ---- Services directory ----
int32_t ov3_services_add(void);
int32_t ov3_services_boot(void);
void ov3_services_finish(void *unused = nullptr);
bool ov3_services_info_add(const char *name, const char *value);
int32_t ov3_services_query(uint32_t cmd, const char *path, void *out, int32_t size);
int32_t send_services_get_force(ov3_stm *stm);

// ---- Cabinet tracker ----
int32_t ov3_pcbtracker_add(void);
int32_t send_pcbtracker_alive_force(ov3_stm *stm);
// The tracker's result for the client's status thread without waiting:
// 4 while pending; -1 without a tracker.
int32_t ov3_stm_result_pcbtracker(ov3_client *client, int32_t *detail);

// ---- Cabinet events ----
// Registers the RPC module "pcbevent"; 0 or negative.
int32_t ov3_pcbevent_add(void);
// Registers an event name the client may put; 0 when registered or
// already there, -1 without client, machine or name, or out of memory.
int32_t ov3_evt_add_event(ov3_client *client, const char *name);
// Queues an event of a registered name while the machine runs well; 0 when
// queued (an empty name is accepted and ignored), -1 otherwise.
int32_t ov3_pcbevent_put(ov3_client *client, const char *name, int32_t value);
// 0, or 2008 once the machine has failed, waiting while it is pending; -1
// without a machine.
int32_t ov3_stm_result_pcbevent(ov3_client *client, int32_t *detail);
// The tracker's service time, from which the event sequence starts; -1
// when the client has no tracker answer to give it.
int32_t ov3_pcbtracker_svr_time(ov3_client *client, uint32_t *svr_time);

// ---- Message board, facility, access-point manager ----
int32_t ov3_message_add(void);
int32_t ov3_facility_add(void);
int32_t ov3_apsmanager_add(void);
// The facility state of the library: made at boot with the encoding sent
// in each request (the returned mutex), gone at shutdown.
int32_t ov3_facility_boot(const char *encoding);
void ov3_facility_shutdown(void);
// Reads a value of the last accepted facility answer (commands 4 to 10);
// bytes read, or -1 before the first answer, for a short buffer, a bad
// command or a missing node.
int32_t ov3_facility_query(uint32_t cmd, const char *path, void *out, int32_t size);
// Copies the facility answer under parent; always 0.
int32_t ov3_facility_dump(property_node parent);

#endif
