/* The cabinet's credit and service library: start-up, the last error,
 * credits, the card manager, e-money, the event log, the online update,
 * the service clock, the software text and the shop network's links.
 * Calls return 0 on success and a negative WBQ_ERR_* code otherwise unless
 * said otherwise; every call is safe from any thread. Credit state, the
 * cards' reference ids and their e-money balances survive restarts: each
 * change is on disk before the call returns. */
#ifndef WBQ_H
#define WBQ_H

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum {
  WBQ_OK = 0,
  WBQ_ERR_INACTIVE = -1, /* not started, or still starting */
  WBQ_ERR_ARGUMENT = -2,
  WBQ_ERR_IO = -3,       /* the state or event log could not be written */
  WBQ_ERR_CREDIT = -4,   /* not enough credit for the play */
  WBQ_ERR_CONFIG = -5,   /* no state folder configured */
  WBQ_ERR_STATE = -6,    /* out of order: nothing pending, no card, no session, no link */
  WBQ_ERR_SIZE = -7,     /* a message larger than the buffer or than WBQ_NET_MESSAGE_MAX */
  WBQ_ERR_NET = -8       /* a socket call failed, or a bad link or buffer to a receive */
};

/* A start the library refuses: a request is already pending, or there
 * is nothing to act on. */
enum { WBQ_REFUSED = 1 };

/* Answers of wbq_init_wait. */
enum {
  WBQ_INIT_READY = 0,
  WBQ_INIT_STARTING = 1,
  WBQ_INIT_FAILED = 4 /* wbq_get_last_error tells why */
};

enum { WBQ_ERROR_NAME_SIZE = 16, WBQ_CREDIT_OPTIONS_SIZE = 64, WBQ_KIND_COUNT = 63 };

struct wbq_error {
  char name[WBQ_ERROR_NAME_SIZE]; /* a status name, "" when none */
  int32_t number;
};

/* The credit options, one byte a field: byte 0 free play (0/1), byte n
 * (1..62) the credits one play of kind n costs, byte 59 the coin slot
 * code; byte 63 is unused. */
struct wbq_credit_options {
  uint8_t bytes[WBQ_CREDIT_OPTIONS_SIZE];
};

/* The e-money options: byte 0 enabled, byte 1 basic rate, byte 3
 * reference mode, 16-bit prices at bytes 4 and 10..36; the rest the
 * service's own. Kept in the state file like the credit options. */
enum { WBQ_OVCOIN_OPTIONS_SIZE = 64 };
struct wbq_ovcoin_options {
  uint8_t bytes[WBQ_OVCOIN_OPTIONS_SIZE];
};

/* The cabinet's network as the service sees it, host order; 0 where
 * unknown: the own address, the second (the gateway's) address, the
 * subnet mask, and the ports that go with the two addresses. */
struct wbq_net_property {
  uint32_t address;
  uint32_t gateway;
  uint32_t mask;
  uint16_t port;
  uint16_t gateway_port;
};

struct wbq_credit_status {
  int32_t credits;     /* credits available */
  int32_t coins;       /* coins towards the next credit */
  int32_t services;    /* service credits given */
  int32_t coin_total;  /* coins ever thrown in */
};

int wbq_init(int mode);
int wbq_init_wait(void *reserved);
bool wbq_is_active(void);
void wbq_term(void);
int wbq_get_last_error(struct wbq_error *error);
void wbq_init_error(void);

int wbq_credit_reset(void);
int wbq_credit_get_option_blocking(struct wbq_credit_options *options);
int wbq_credit_update_option_blocking(const struct wbq_credit_options *options);
int wbq_credit_coin_throw(int kind, int coins);
int wbq_credit_service(void);
int wbq_credit_get_status(int kind, struct wbq_credit_status *status);
/* shortfall: the credits still missing for plays of the kind, 0 when
 * they are covered (always in free play). */
int wbq_credit_confirm(int kind, int plays, int *shortfall);
/* Takes one play of the kind; option and reserved are 0. */
int wbq_credit_consume(int kind, int option, int reserved);

int wbq_ovcoin_get_option(struct wbq_ovcoin_options *options);
int wbq_ovcoin_set_option(const struct wbq_ovcoin_options *options);
/* The e-money service's status as the host configured it. */
int wbq_ovcoin_get_status(int *status);
int wbq_net_property_get(struct wbq_net_property *property);
/* Asks for the abort of a pending e-money operation; the status query
 * answers 1 while the abort is still busy, then 0. */
int wbq_ovcoin_abort(void);
int wbq_ovcoin_query_abort_status(void);

int wbq_eventlog_request_game_start(void);
int wbq_eventlog_request_game_end(void);
int wbq_eventlog_request_otdemo(void);
int wbq_ov3_send_pp_event(int kind, int count);
/* The partner application's status; the second output is non-zero while
 * an online update is pending. Any output may be NULL. */
int wbq_get_pp_application_status(int *status, int *update_pending, int *reserved1,
                                  int *reserved2, int *reserved3);
/* The pending online update: its number, its state (3 complete) and its
 * download progress in percent. */
int wbq_ov3_get_online_update_status(int *update, int *state, float *percent);
/* 1 lifts the background download's bandwidth limit, 0 restores it. */
int wbq_ov3_download_unlimit(int unlimit);

/* The card manager, one request at a time. A start answers 0 (accepted)
 * or WBQ_REFUSED; its wait answers WBQ_WAIT_BUSY while the request runs
 * and WBQ_WAIT_DONE when it ended, the status then giving the outcome, and
 * WBQ_ERR_STATE when no request of its kind is pending. Card ids are 16
 * letters and digits, card types 1 or 2, PINs 4 digits; a PIN is never
 * logged nor stored. */
enum { WBQ_WAIT_DONE = 0, WBQ_WAIT_BUSY = 2 };
enum {
  WBQ_CARD_OK = 0,
  WBQ_CARD_REFUSED = 2,  /* activation of a known or unusable card; a wrong PIN */
  WBQ_CARD_NEW = 3,      /* inquiry: a card not registered yet */
  WBQ_CARD_UNUSABLE = 4, /* inquiry: 4 and 5, cards that cannot play */
  WBQ_CARD_BLOCKED = 5
};
enum { WBQ_REFID_SIZE = 33, WBQ_CARD_SLOT = 1 };

/* What an inquiry learns: 1 for a registered card, the card type, and 1
 * when the card may check in to e-money (registered, service usable). */
struct wbq_card_info {
  int32_t registered;
  int32_t card_type;
  int32_t ovcoin_state;
};

/* The inquired card stays in the slot for the log-in and the reference
 * id until the log-out; flags are the caller's own. */
int wbq_cardmng_inquire(const char *card_id, int card_type, int flags);
int wbq_cardmng_inquire_wait(int *status, struct wbq_card_info *info);
/* Registers a new card with its PIN; reserved is 0. */
int wbq_cardmng_cardactivate(const char *card_id, int card_type, int reserved, const char *pin);
int wbq_cardmng_cardactivate_wait(int *status);
/* Logs in the registered card in the slot. */
int wbq_cardmng_playerlogin(const char *pin);
int wbq_cardmng_playerlogin_wait(int *status);
int wbq_cardmng_playerlogout(void);
int wbq_cardmng_playerlogout_wait(int *status);
/* Binds the logged-in player to this game; model is 0. */
int wbq_cardmng_bindmodel(int model);
int wbq_cardmng_bindmodel_wait(int *status);
/* The reference id (32 characters) of the registered card in the slot
 * (only WBQ_CARD_SLOT) into refid, WBQ_REFID_SIZE bytes; "" and
 * WBQ_ERR_STATE when the slot holds none. */
int wbq_cardmng_get_refid(int slot, char *refid);

/* E-money sessions of a registered card. wbq_ovcoin_query_checkin_status
 * answers 1 while the check-in runs, 0 once checked in (out, when not
 * NULL, then holds the balance), WBQ_OVCOIN_MAINTENANCE while the service
 * is in maintenance and WBQ_OVCOIN_DENIED for an unknown card, a wrong PIN
 * or an unusable service. Charges count towards notches: once the
 * session's charged total passes the next notch amount the PIN is asked
 * for again (wbq_ovcoin_query_reauth_need 1), and once it passes (notch
 * count + 1) notch amounts the session is over its limit
 * (wbq_ovcoin_query_consume_excess 1). */
enum { WBQ_OVCOIN_MAINTENANCE = -17, WBQ_OVCOIN_DENIED = -10 };
enum { WBQ_SESSION_NONE = 0, WBQ_SESSION_CHECKING_IN = 1, WBQ_SESSION_ACTIVE = 2 };
int wbq_ovcoin_checkin(const char *card_id, int card_type, const char *pin);
int wbq_ovcoin_query_checkin_status(int *out);
int wbq_ovcoin_checkout(void);
/* Charges the price of kind (1..15) to the session's card;
 * WBQ_ERR_CREDIT when the balance does not cover it. */
int wbq_ovcoin_consume(int kind);
/* 0 when the PIN is the card's (the need then clears until the next
 * notch), WBQ_OVCOIN_DENIED otherwise. */
int wbq_ovcoin_reauth(const char *pin);
/* The price of kind from the e-money options (kind 1 at byte 4, kind n at
 * byte 8 + 2n, 16-bit little-endian). */
int wbq_ovcoin_query_price(int kind);
int wbq_ovcoin_query_balance(void);
int wbq_ovcoin_query_session_state(void);
int wbq_ovcoin_query_reauth_need(void);
int wbq_ovcoin_query_consume_excess(void);
/* The largest multiple of the notch amount below the session's charged
 * total (0 for none). */
int wbq_ovcoin_query_last_notch(void);

/* The extra value the e-money service supplies to players (slot 1 only;
 * the value stays within 0 .. the supply limit the host configured). */
int wbq_ovcoin_query_extra(int slot);
int wbq_ovcoin_query_supply_limit(void);
int wbq_ovcoin_supply_extra(int slot, int value);

/* The shop's and a player's e-money logs. A request starts at once; its
 * wait answers 1 while the configured busy polls last, then the outcome
 * (0 with the record filled, WBQ_OVCOIN_MAINTENANCE, WBQ_OVCOIN_UNUSABLE
 * while the e-money is not available, WBQ_OVCOIN_UNKNOWN_CARD,
 * WBQ_OVCOIN_WRONG_SECRET for a wrong operator password or PIN) and
 * ends the request; WBQ_ERR_STATE without one. The records are byte
 * images, little-endian. A log row (136 bytes): +0 date and time text
 * "YYYY/MM/DD hh:mm" (24 bytes), +24 consumed, +28 supplied (int32,
 * negative: none), +36 card text (17 bytes). A section starts with its
 * aggregating flag (byte) and its aggregated-at, period-from and period-to
 * texts (23 bytes each).
 * Income log (3768 bytes): +0 the 7-day section, its ten values at +72
 * (today, 7-day average, 7-day total, yesterday, 2 to 7 days ago); +112
 * the weekly section, 52 values at +184; +392 the weekday section, 7
 * values (Monday first) at +464; +492 the hourly section, 24 values at
 * +564; +660 the detail section's flag and aggregated-at text, +688 the
 * table lines, +692 the filled rows (at most 20), +696 20 rows; +3416 the
 * monthly section, +3492 the months (0 to 2), +3496 2 month blocks of 136
 * bytes (year, month, days, 31 day values; int32 each).
 * Player log (2756 bytes): +0 the flag, +1 the aggregated-at text, +24
 * the balance, +28 the table lines, +32 the filled rows, +36 20 rows. */
enum { WBQ_OVCOIN_INCOMELOG_SIZE = 3768, WBQ_OVCOIN_PLAYERLOG_SIZE = 2756 };
enum { WBQ_OVCOIN_UNUSABLE = -21, WBQ_OVCOIN_UNKNOWN_CARD = -7, WBQ_OVCOIN_WRONG_SECRET = -6 };
struct wbq_ovcoin_incomelog_record {
  uint8_t bytes[WBQ_OVCOIN_INCOMELOG_SIZE];
};
struct wbq_ovcoin_playerlog_record {
  uint8_t bytes[WBQ_OVCOIN_PLAYERLOG_SIZE];
};
/* The operator password is 8 digits. */
int wbq_ovcoin_incomelog(const char *password);
int wbq_ovcoin_incomelog_wait(struct wbq_ovcoin_incomelog_record *log);
int wbq_ovcoin_playerlog(const char *card_id, int card_type, const char *pin);
int wbq_ovcoin_playerlog_wait(struct wbq_ovcoin_playerlog_record *log);
/* Changes the operator password; the outcome comes from
 * wbq_ovcoin_query_general_status. */
int wbq_ovcoin_opchpass(const char *old_password, const char *new_password);
int wbq_ovcoin_query_general_status(void);

/* The online-update service: its state, whether an update is pending,
 * and the service status; answers 1 when the service does not answer. */
int wbq_ov3_get_status(int *state, int *update_pending, int *service_status);
/* Pauses the background download for so many milliseconds. */
int wbq_ov3_download_pause(int milliseconds);

/* Reads the cabinet's network anew. */
int wbq_reget_net_property(void);

/* The shop network. Addresses and ports are in host order. A TCP link
 * carries whole messages of 1 to WBQ_NET_MESSAGE_MAX bytes: each receive
 * gives one message as it was sent, 0 when none is whole yet, and
 * WBQ_NET_CLOSED once the peer closed the link (or sent bytes that are
 * no message); a message larger than the buffer stays for a larger one
 * and answers WBQ_ERR_SIZE. Server links are numbered 0 to
 * WBQ_NET_LINKS - 1, the client link is -1. Listening and UDP sockets
 * bind to the cabinet's own address, the loopback address when it is
 * unknown; port 0 binds an ephemeral port, and bound (when not NULL)
 * receives the port. A receive waits at most wait_ms for data (0: not at
 * all), holding the network calls meanwhile. */
enum { WBQ_NET_MESSAGE_MAX = 4096, WBQ_NET_LINKS = 16, WBQ_NET_CLIENT_LINK = -1 };
enum { WBQ_NET_CLOSED = -2 /* the receive calls never answer WBQ_ERR_ARGUMENT */ };
int wbq_net_tcp_initialize(void);
int wbq_net_tcp_finalize(void);
int wbq_net_tcp_server_listen(uint16_t port, uint16_t *bound);
/* 1 when a waiting peer was accepted as link slot, 0 when none waits;
 * address and port may be NULL. */
int wbq_net_tcp_server_accept(int slot, uint32_t *address, uint16_t *port);
int wbq_net_tcp_server_close_dstsocket(int link);
/* Closes every server link and stops listening. */
int wbq_net_tcp_server_close_dstsocket_all(void);
/* 0 when the connect started, WBQ_REFUSED when it could not. */
int wbq_net_tcp_client_connect_request(uint32_t address, uint16_t port);
/* WBQ_WAIT_BUSY while connecting, 0 once linked; a failed connect
 * answers WBQ_ERR_NET with the socket error in output. */
int wbq_net_tcp_client_connect_wait(int *output);
int wbq_net_tcp_client_disconnect(void);
int wbq_net_tcp_sendto(int link, const void *data, int size);
int wbq_net_tcp_recvfrom(int link, void *buffer, int size, int wait_ms);
int wbq_net_udp_initialize(void);
int wbq_net_udp_finalize(void);
int wbq_net_udp_open(uint16_t port, uint16_t *bound);
int wbq_net_udp_close(void);
int wbq_net_udp_sendto(const void *data, int size, uint32_t address, uint16_t port);
/* The datagram's length, 0 when none waits; a datagram larger than the
 * buffer is dropped with WBQ_ERR_SIZE. */
int wbq_net_udp_recvfrom(void *buffer, int size, uint32_t *address, uint16_t *port, int wait_ms);

/* The keep-alive test of the shop's network: a TCP connect to each of the
 * three targets the host configured (ROUTER, CENTER, SERVER), a probe sent
 * on each link and its answer awaited, on a thread of the library's own.
 * The request starts a test (restart non-zero counts from zero, else the
 * counts go on from the last test) and answers WBQ_ERR_STATE while one is
 * under way. The wait answers WBQ_WAIT_BUSY while the test runs,
 * WBQ_KEEPALIVE_NONE when none was requested, and WBQ_WAIT_DONE with the
 * result: a record of WBQ_KEEPALIVE_RECORD_SIZE bytes per target, the
 * connected byte at 0, the probes sent at 24 and the answers received at
 * 28 (32-bit counts), the other bytes zero. */
enum {
  WBQ_KEEPALIVE_TARGETS = 3,
  WBQ_KEEPALIVE_RECORD_SIZE = 40,
  WBQ_KEEPALIVE_RESULT_SIZE = 120,
  WBQ_KEEPALIVE_NONE = 1
};
int wbq_keepalive_test_request(int restart);
int wbq_keepalive_test_request_wait(uint8_t result[WBQ_KEEPALIVE_RESULT_SIZE]);

/* Clock 0: monotonic, 1: calendar time (UTC); milliseconds. */
int wbq_time_get_clock(int clock, uint64_t *milliseconds);
int wbq_soft_info_get(int device, char *buffer, int size);

#ifdef __cplusplus
}
#endif

#endif
