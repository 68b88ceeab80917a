/* Network interfaces: the adapters' addresses and the DNS servers. */
#ifndef KZM_NET_IFINFO_H
#define KZM_NET_IFINFO_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define KZM_NET_IF_MAX 8

enum {
  KZM_NET_IF_KIND_NONE = 0,
  KZM_NET_IF_KIND_DHCP = 1,
  KZM_NET_IF_KIND_STATIC = 2,
  KZM_NET_IF_KIND_PRIVATE = 3 /* static, inside 192.168.0.0/16 */
};

/* Addresses in network byte order. */
typedef struct kzm_net_ifinfo {
  uint8_t has_address;
  uint8_t kind;
  uint8_t mac[6];
  uint32_t address;
  uint32_t broadcast;
  uint32_t netmask;
  uint32_t gateway;
  uint32_t dhcp_server;
} kzm_net_ifinfo;

/* Information types of kzm_net_get_info. */
enum {
  KZM_NET_INFO_ADDRESS = 0,
  KZM_NET_INFO_MAC = 1,
  KZM_NET_INFO_BROADCAST = 2,
  KZM_NET_INFO_NETMASK = 3,
  KZM_NET_INFO_GATEWAY = 4,
  KZM_NET_INFO_DHCP_SERVER = 5,
  KZM_NET_INFO_KIND = 6,
  KZM_NET_INFO_IFINFO = 7,
  KZM_NET_INFO_DNS1 = 8,
  KZM_NET_INFO_DNS2 = 9,
  KZM_NET_INFO_REFRESH = 10
};

/* Bytes written, the interface count for KZM_NET_INFO_REFRESH, or a
 * negative code. */
int32_t kzm_net_get_info(int32_t type, void *buffer, int32_t size, void *extra);

#ifdef __cplusplus
}
#endif

#endif
