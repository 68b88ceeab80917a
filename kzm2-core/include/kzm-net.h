/* Network layer and its time client. */
#ifndef KZM_NET_H
#define KZM_NET_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Network settings of the boot configuration. */
typedef struct kzm_net_config {
  uint16_t nr_protocol;
  uint16_t nr_socket;
  uint16_t addrinfo_expire;
  uint16_t addrinfo_nr_cache;
  uint8_t addrinfo_log;
  uint8_t enable_raw;
  uint8_t lz77sock;
  uint8_t multisock;
  uint8_t ovudp;
  char config_file[256];
  /* PEM trust store of the TLS protocol; empty: the system's store. */
  char ssl_ca_file[256];
} kzm_net_config;

/* ---- Protocols ---- */

#define KZM_NET_PROTOCOL_MAGIC 0x01B55FA1u

enum {
  KZM_NET_PROTOCOL_TCP = 0,
  KZM_NET_PROTOCOL_UDP = 1,
  KZM_NET_PROTOCOL_RAW = 2,
  KZM_NET_PROTOCOL_LZ77SOCK = 0x100,
  KZM_NET_PROTOCOL_MULTISOCK = 0x101,
  KZM_NET_PROTOCOL_SSL = 0x102,
  KZM_NET_PROTOCOL_OVUDP = 0x103
};

/* Socket options; the value size is the least the core accepts. */
enum {
  KZM_NET_SO_BROADCAST = 0,        /* 1 byte */
  KZM_NET_SO_KEEPALIVE = 1,        /* 1 byte */
  KZM_NET_SO_SNDTIMEO = 2,         /* uint64_t ms, at most 600000 */
  KZM_NET_SO_RCVTIMEO = 3,         /* uint64_t ms, at most 600000 */
  KZM_NET_SO_REUSEADDR = 4,        /* 1 byte */
  KZM_NET_SO_TYPE = 5,             /* uint32_t protocol id, read only */
  KZM_NET_SO_SNDBUF = 6,           /* uint32_t */
  KZM_NET_SO_RCVBUF = 7,           /* uint32_t */
  KZM_NET_SO_TCP_NODELAY = 8,      /* 1 byte */
  KZM_NET_SO_NONBLOCK = 9,         /* 1 byte */
  KZM_NET_SO_SSL_PROTOCOL = 10,    /* uint32_t least TLS version (0x0303, 0x0304) */
  KZM_NET_SO_SSL_SESSION = 11,     /* 1 byte: resume the last session to the same peer */
  KZM_NET_SO_TTL = 12,             /* uint32_t, set only */
  KZM_NET_SO_SSL_VERIFY_CN = 13,   /* 1 byte: check the peer's name (default on) */
  KZM_NET_SO_SSL_VERIFY_TIME = 14, /* 1 byte: check the validity dates (default on) */
  KZM_NET_SO_OVUDP_MCODE = 15,
  KZM_NET_SO_OVUDP_COPY_MCODE = 16,
  KZM_NET_SO_OVUDP_ENCRYPT = 17,
  KZM_NET_SO_COUNT = 18
};

enum {
  KZM_NET_POLL_IN = 0x1,
  KZM_NET_POLL_OUT = 0x2,
  KZM_NET_POLL_CONNECT = 0x4,
  KZM_NET_POLL_ACCEPT = 0x8
};

#define KZM_NET_POLL_MAX_FDS 16
#define KZM_NET_TIMEOUT_MAX 600000u
/* Destination of kzm_net_send / kzm_net_sendv: none. */
#define KZM_NET_NO_PORT 65535u

/* 16-byte element: data and the length (low 32 bits used). */
typedef struct kzm_net_iovec {
  void *base;
  uint32_t len;
  uint32_t reserved;
} kzm_net_iovec;

typedef struct kzm_net_pollfd {
  int32_t fd;
  uint16_t events;
  uint16_t revents;
  int32_t error;
} kzm_net_pollfd;

typedef struct kzm_net_sys_pollfd {
  uint64_t handle;
  uint16_t events;
  uint16_t revents;
  int32_t error;
} kzm_net_sys_pollfd;

/* Every operation is required; private is the socket's private area, work
 * the protocol's work area. Results: see the socket calls. */
typedef struct kzm_net_protocol_ops {
  int32_t (*initialize_protocol)(void *work);
  void (*finalize_protocol)(void *work);
  int32_t (*allocate_socket)(void *priv);
  void (*free_socket)(void *priv);
  int32_t (*initialize_socket)(void *priv);
  void (*finalize_socket)(void *priv);
  int32_t (*setsockopt)(void *priv, uint32_t option, const void *value, uint32_t size);
  int32_t (*getsockopt)(void *priv, uint32_t option, void *value, uint32_t *size);
  int32_t (*bind)(void *priv, uint32_t address, uint16_t port);
  int32_t (*connect)(void *priv, uint32_t address, uint16_t port);
  int32_t (*listen)(void *priv, int32_t backlog);
  int32_t (*accept)(void *priv, void *new_priv, uint32_t *address, uint16_t *port);
  int32_t (*close)(void *priv);
  int32_t (*shutdown)(void *priv, int32_t how);
  int32_t (*sendtov)(void *priv, const kzm_net_iovec *iov, int32_t count, uint32_t address,
                     uint16_t port);
  int32_t (*recvfromv)(void *priv, const kzm_net_iovec *iov, int32_t count, uint32_t *address,
                       uint16_t *port);
  void (*pollfds_add)(void *priv, kzm_net_sys_pollfd *fds, int32_t free, kzm_net_pollfd *record);
  void (*pollfds_get)(void *priv, kzm_net_pollfd *record, const kzm_net_sys_pollfd *fds);
  int32_t (*sockpeer)(void *priv, int32_t which, uint32_t *address, uint16_t *port);
} kzm_net_protocol_ops;

typedef struct kzm_net_protocol {
  const kzm_net_protocol_ops *ops;
  uint32_t magic;
  uint32_t id;
  uint32_t work_size;
  uint32_t socket_size;
} kzm_net_protocol;

/* ---- Exports ---- */

int32_t kzm_net_is_booted(void);
int32_t kzm_net_add_protocol(const kzm_net_protocol *protocol);
int32_t kzm_net_del_protocol(uint32_t id);

int32_t kzm_net_socket(uint32_t protocol);
int32_t kzm_net_setsockopt(int32_t fd, uint32_t option, const void *value, uint32_t size);
int32_t kzm_net_getsockopt(int32_t fd, uint32_t option, void *value, uint32_t *size);
int32_t kzm_net_bind(int32_t fd, uint32_t address, uint16_t port);
int32_t kzm_net_connect(int32_t fd, uint32_t address, uint16_t port);
int32_t kzm_net_listen(int32_t fd, int32_t backlog);
int32_t kzm_net_accept(int32_t fd, uint32_t *address, uint16_t *port);
int32_t kzm_net_close(int32_t fd);
int32_t kzm_net_shutdown_socket(int32_t fd, int32_t how);
int32_t kzm_net_send(int32_t fd, const void *buf, uint32_t len);
int32_t kzm_net_sendto(int32_t fd, const void *buf, uint32_t len, uint32_t address, uint16_t port);
int32_t kzm_net_sendv(int32_t fd, const kzm_net_iovec *iov, int32_t count);
int32_t kzm_net_sendtov(int32_t fd, const kzm_net_iovec *iov, int32_t count, uint32_t address,
                        uint16_t port);
int32_t kzm_net_recv(int32_t fd, void *buf, uint32_t len);
int32_t kzm_net_recvfrom(int32_t fd, void *buf, uint32_t len, uint32_t *address, uint16_t *port);
int32_t kzm_net_recvv(int32_t fd, const kzm_net_iovec *iov, int32_t count);
int32_t kzm_net_recvfromv(int32_t fd, const kzm_net_iovec *iov, int32_t count, uint32_t *address,
                          uint16_t *port);
int32_t kzm_net_sockname(int32_t fd, uint32_t *address, uint16_t *port);
int32_t kzm_net_peername(int32_t fd, uint32_t *address, uint16_t *port);
void kzm_net_pollfds_add(int32_t fd, kzm_net_sys_pollfd *fds, int32_t free, kzm_net_pollfd *record);
void kzm_net_pollfds_get(int32_t fd, kzm_net_pollfd *record, const kzm_net_sys_pollfd *fds);
void kzm_net_close_all(void);
int32_t kzm_net_print_stat(void);
/* Time-out in ms: positive a limit, 0 none, negative no wait. */
int32_t kzm_net_poll(kzm_net_pollfd *fds, uint32_t count, int32_t timeout);

/* The network time client (its boot and shutdown are the library's).
 * Without a booted client the calls give 0x80080FFF (sntp_get_state 0). */
uint32_t sntp_get_state(void);
int32_t sntp_set_server(uint32_t address, uint16_t port);
int32_t sntp_wait(void);
void sntp_stop(void);

#ifdef __cplusplus
}
#endif

#endif
