/* The cabinet's I/O library: the board link (begin, active nodes, end),
 * the game I/O board "jrma" (node 14), the card unit "vrdq" (node 1), the
 * tower LED board "wkpz" (node 8) and the second I/O board's lamps
 * "rz3b". Calls on a node that is not active do nothing and answer false
 * (0 for the status buffer update). Every call is safe from any thread.
 *
 * Begin status words: 1 begin, 2 node initialise, 6 finished ok (the board
 * is active); 3 to 7 still starting or updating; 8 and above failures. */
#ifndef PWIO_H
#define PWIO_H

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum {
  PW_IO_STATUS_FINISHED_OK = 6,
  PW_IO_NODE_VRDQ = 1,
  PW_IO_NODE_WKPZ = 8,
  PW_IO_NODE_JRMA = 14,
  /* Bytes of the jrma control status buffer. Inputs: byte 5 (0x20 TEST,
   * 0x10 SERVICE, 0x04 COIN MECH, 0x02 spare), byte 13 (0x08 START,
   * 0x04 BT-A, 0x02 BT-B, 0x01 BT-C, 0x20 HEADPHONE, 0x10 RECORDER),
   * byte 15 (0x20 BT-D, 0x10 FX-L, 0x08 FX-R, 0x04 EX 1, 0x02 EX 2);
   * four knob words at byte 20 (position << 6); EX 3 and EX 4 as the
   * analogue words at bytes 32 and 34 (0x7FFF up, 0 down). Words are
   * little-endian. */
  PW_IO_JRMA_STATUS_SIZE = 64,
  /* Bytes of the card unit's status record; the key word (16 bits) sits at
   * byte 18. */
  PW_IO_VRDQ_STATUS_SIZE = 32,
  /* Results of pw_io_vrdq_req_uid_isfinished. */
  PW_IO_VRDQ_NO_CARD = 0,
  PW_IO_VRDQ_CARD = 9,
  PW_IO_VRDQ_CARD_UNSUPPORTED = 10,
  PW_IO_VRDQ_KEEP_ALIVE_SIZE = 16,
  PW_IO_WKPZ_STATUS_SIZE = 16,
  PW_IO_RS232C_STATUS_COUNT = 11
};

struct pw_io_vrdq_uid {
  uint8_t uid[8];
  uint8_t felica; /* non-zero for a FeliCa card */
};

/* Link. */
bool pw_io_begin(int mode, const char *version, int *status, int flags, int reserved, int baud,
                 int options);
bool pw_io_is_active2(int node, int *status, int reserved);
bool pw_io_is_active_device(int node, int reserved);
bool pw_io_begin_get_status(int flags, int reserved);
bool pw_io_end_get_status(int reserved);
bool pw_io_end(int reserved);
/* One call a frame: output written, script frame counted. */
bool pw_io_update(int reserved);
bool pw_io_set_soft_watch_dog(int enable, int reserved);
/* major, minor, build */
bool pw_io_get_version(int node, uint8_t version[3]);
bool pw_io_get_rs232c_status(int node, int32_t values[PW_IO_RS232C_STATUS_COUNT]);

/* Game I/O board. */
bool pw_io_jrma_set_watchdog_time(int milliseconds);
/* 1: a new status buffer was taken; 0: none this frame. */
int pw_io_jrma_update_control_status_buffer(void);
/* Copies PW_IO_JRMA_STATUS_SIZE bytes. */
bool pw_io_jrma_get_control_status_buffer(uint8_t *buffer);
/* An 8-bit counter of coins taken. */
bool pw_io_jrma_current_coinstock(int mechanism, int *stock);
bool pw_io_jrma_control_led_bright(uint32_t bits, int value);
bool pw_io_jrma_control_button_led(int lamp, int on);
bool pw_io_jrma_req_volume_control(int first, int second, int third, int fourth);
bool pw_io_jrma_control_coin_blocker_open(int mechanism);
bool pw_io_jrma_control_coin_blocker_close(int mechanism);
bool pw_io_jrma_lock_coincounter(int counter);
bool pw_io_jrma_unlock_coincounter(int counter);

/* Second I/O board's lamps. */
bool pw_io_rz3b_control_led_bright(int lamp, int value);

/* Card unit. */
bool pw_io_vrdq_cardunit_init(int unit);
bool pw_io_vrdq_cardunit_init_isfinished(int unit, int *result);
bool pw_io_vrdq_workflow(int mode, int unit);
bool pw_io_vrdq_crypt_init(int unit);
/* Copies PW_IO_VRDQ_STATUS_SIZE bytes. */
bool pw_io_vrdq_get_status(uint8_t *record, int unit);
bool pw_io_vrdq_req_uid(int unit);
/* True once the request is answered; result: a PW_IO_VRDQ_* value. */
bool pw_io_vrdq_req_uid_isfinished(int unit, int *result);
bool pw_io_vrdq_get_uid_felica(int unit, struct pw_io_vrdq_uid *uid);
/* The card field's power supply. */
bool pw_io_vrdq_control_power_supply(int unit, int on);
bool pw_io_vrdq_control_power_supply_isfinished(int unit);
bool pw_io_vrdq_send_keep_alive_packet(int unit, int timeout_ms);
/* True when the unit reports a keep-alive error; copies
 * PW_IO_VRDQ_KEEP_ALIVE_SIZE bytes of detail. */
bool pw_io_vrdq_get_keep_alive_error(int unit, uint8_t *buffer, int frame);

/* Tower LED board. */
bool pw_io_wkpz_update_control_status_buffer(int node);
bool pw_io_wkpz_led_set_pattern(int node, int red, int green, int blue, uint64_t pattern);
/* Copies PW_IO_WKPZ_STATUS_SIZE bytes. */
bool pw_io_wkpz_get_control_status_buffer(int node, uint8_t *buffer);

#ifdef __cplusplus
}
#endif

#endif
