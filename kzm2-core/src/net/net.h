/* Network core inside the library: protocol table, socket records, poll
 * engine and the host system record. */
#ifndef KZM_PRIVATE_NET_H
#define KZM_PRIVATE_NET_H

#include <stddef.h>
#include <stdint.h>

#include "kzm-error.h"
#include "kzm-net.h"
#include "kzm-property.h"

#define NET_ERR(code) KZM_ERROR(KZM_EMOD_NET, KZM_##code)

enum { NET_PROTOCOL_SLOTS = 32 };

typedef struct kzm_net_protocol_slot {
  kzm_net_protocol protocol;
  void *work;
  int32_t state; /* -1 free, -2 registering, -3 unregistering, n >= 0 references */
} kzm_net_protocol_slot;

typedef struct net_socket {
  kzm_net_protocol_slot *protocol;
  void *priv;
  int32_t nr_pollfds;
} net_socket;

/* Host network stack. */
typedef struct kzm_net_sys_ops {
  void (*boot)(const kzm_net_config *config, property document);
  int32_t (*shutdown)(void);
  int32_t (*status)(void);
  int32_t (*gethostbyname)(const char *name, uint32_t *address);
  int32_t (*gethostbyaddr)(uint32_t address, char *name, uint32_t size);
  int32_t (*netctrl)(int32_t type, void *buf, int32_t size, void *extra);
  int32_t (*poll)(kzm_net_sys_pollfd *fds, int32_t count, int32_t timeout);
  int32_t (*getifconfig)(void *records, int32_t capacity, uint32_t *dns);
} kzm_net_sys_ops;

#ifdef __cplusplus
extern "C" {
#endif

/* net-system */
const kzm_net_config *net_config(void);
const kzm_net_sys_ops *net_sys(void);
kzm_net_protocol_slot *protocol_slot_of(uint32_t id);
kzm_net_protocol_slot *protocol_search(uint32_t id);
int32_t protocol_release(kzm_net_protocol_slot *slot);
int32_t protocol_regist(const kzm_net_protocol *protocol);
int32_t protocol_unregist(uint32_t id);
/* Returns 0 or 0x80080FFF; kzm_net_boot stops the process on failure. */
int32_t net_sys_boot(const kzm_net_sys_ops *ops, property document);

/* net-socket */
/* Bytes the socket pool takes from a 16-aligned start. */
size_t socket_memsize(uint32_t nr_socket);
void *boot_socket(void *memory, uint32_t nr_socket);
void shutdown_socket_layer(void);
/* The socket record of a descriptor, or null (warns "%s: desc ..." on a wrong type). */
net_socket *net_socket_lookup(const char *name, int32_t fd);
net_socket *net_socket_alloc(uint32_t protocol, int32_t *error);
net_socket *net_socket_alloc_like(net_socket *like, int32_t *error);
int32_t net_socket_initialize(net_socket *sock);
void net_socket_release(net_socket *sock);
int32_t net_socket_setsockopt(net_socket *sock, uint32_t option, const void *value, uint32_t size);
int32_t net_socket_getsockopt(net_socket *sock, uint32_t option, void *value, uint32_t *size);
int32_t net_socket_bind(net_socket *sock, uint32_t address, uint16_t port);
int32_t net_socket_connect(net_socket *sock, uint32_t address, uint16_t port);
int32_t net_socket_listen(net_socket *sock, int32_t backlog);
int32_t net_socket_accept(net_socket *sock, net_socket *new_sock, uint32_t *address,
                          uint16_t *port);
int32_t net_socket_close(net_socket *sock);
void net_socket_finalize(net_socket *sock);
int32_t net_socket_shutdown(net_socket *sock, int32_t how);
int32_t net_socket_sendtov(net_socket *sock, const kzm_net_iovec *iov, int32_t count,
                           uint32_t address, uint16_t port);
int32_t net_socket_recvfromv(net_socket *sock, const kzm_net_iovec *iov, int32_t count,
                             uint32_t *address, uint16_t *port);
/* Transfer at most limit bytes, then drop what went from the front of iov;
 * *rest is the first element not fully done, or null. */
int32_t net_socket_sendtov_part(net_socket *sock, kzm_net_iovec *iov, int32_t count,
                                uint32_t limit, uint32_t address, uint16_t port,
                                kzm_net_iovec **rest);
int32_t net_socket_recvfromv_part(net_socket *sock, kzm_net_iovec *iov, int32_t count,
                                  uint32_t limit, uint32_t *address, uint16_t *port,
                                  kzm_net_iovec **rest);
int32_t net_socket_pollfds_add(net_socket *sock, kzm_net_sys_pollfd *fds, int32_t free,
                               kzm_net_pollfd *record);
void net_socket_pollfds_get(net_socket *sock, kzm_net_pollfd *record,
                            const kzm_net_sys_pollfd *fds);
int32_t net_socket_sockpeer(net_socket *sock, int32_t which, uint32_t *address, uint16_t *port);

/* net-poll */
int32_t net_poll_sockets(net_socket **socks, kzm_net_pollfd *records, int32_t count,
                         int32_t timeout, int32_t wait_all);
int32_t net_sys_poll(kzm_net_sys_pollfd *fds, int32_t count, int32_t timeout);

/* net-sysdep-socket */
typedef struct kzm_net_sys_socket {
  int64_t handle;
  uint32_t send_word;
  uint32_t recv_word;
} kzm_net_sys_socket;

#define NET_SYS_NONBLOCK 0x80000000u
#define NET_SYS_TIMEOUT_MASK 0x7fffffffu

const kzm_net_sys_ops *net_sysdep_ops(void);
const kzm_net_protocol *net_sysdep_protocol(uint32_t id);
/* Converts a negated host error to a module-8 code (would-block and timed
 * out become NET_TIMEOUT). */
int32_t net_error_from_os(int32_t negated_error);
/* Waits on one handle for the given poll events: >0 ready (its pending
 * error in *error), 0 time-out, or a code. */
int32_t net_sys_wait(int64_t handle, uint16_t events, int32_t timeout, int32_t *error);

/* net-ssl */
const kzm_net_protocol *net_ssl_protocol(void);

/* Boot and shutdown, called by the library boot. kzm_net_boot_private
 * builds the network tables in the size bytes at memory and returns the
 * first byte after them, or null, with nothing written, when they don't fit. */
void *kzm_net_boot_private(void *memory, size_t size, const kzm_net_config *config);
void kzm_net_boot(property config);
void kzm_net_shutdown(void);

/* TLS sockets (KZM_NET_PROTOCOL_SSL): the name the peer's certificate must
 * carry; without one the connected address is checked instead. */
int32_t kzm_net_ssl_set_hostname(int32_t fd, const char *hostname);

#ifdef __cplusplus
}
#endif

#endif
