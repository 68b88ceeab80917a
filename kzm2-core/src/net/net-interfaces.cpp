// Network interfaces: the adapter table from the host (addresses, hardware
// addresses, gateways, DNS servers), kzm_net_get_info over it, and the
// extra addresses the network-interface document asks for at boot.
#include <ifaddrs.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <net/if.h>
#include <netinet/in.h>
#include <netpacket/packet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "kzm-log.h"
#include "kzm-printf.h"
#include "kzm-std.h"
#include "net/net-interfaces.h"
#include "net/net.h"

namespace {

constexpr const char *kModule = "net";
constexpr const char *kResolvConf = "/etc/resolv.conf";
constexpr const char *kRouteTable = "/proc/net/route";
constexpr int32_t kNotQueried = -1;

struct added_address {
  int32_t index;
  uint32_t address;
  uint8_t prefix;
};

struct interfaces_state {
  kzm_net_ifinfo table[KZM_NET_IF_MAX];
  uint32_t dns[2];
  int32_t count;
  added_address added[KZM_NET_IF_MAX];
  int32_t nr_added;
};

interfaces_state g_if = {{}, {}, kNotQueried, {}, 0};

bool same_adapter(const char *label, const char *name) {
  size_t n = std::strlen(name);
  return std::strncmp(label, name, n) == 0 && (label[n] == 0 || label[n] == ':');
}

uint32_t ip4_of(const sockaddr *sa) {
  return reinterpret_cast<const sockaddr_in *>(sa)->sin_addr.s_addr;
}

void take_addresses(kzm_net_ifinfo *record, const ifaddrs *list, const char *name) {
  bool have_ip4 = false;
  for (const ifaddrs *a = list; a; a = a->ifa_next) {
    if (!a->ifa_addr || !same_adapter(a->ifa_name, name)) continue;
    if (a->ifa_addr->sa_family == AF_PACKET) {
      const sockaddr_ll *ll = reinterpret_cast<const sockaddr_ll *>(a->ifa_addr);
      if (ll->sll_halen == 6) std::memcpy(record->mac, ll->sll_addr, 6);
    } else if (a->ifa_addr->sa_family == AF_INET && !have_ip4) {
      have_ip4 = true;
      record->address = ip4_of(a->ifa_addr);
      record->netmask = a->ifa_netmask ? ip4_of(a->ifa_netmask) : 0;
    }
  }
}

// First gateway of the adapter from the kernel's IPv4 routing table.
uint32_t gateway_of(const char *name) {
  FILE *f = std::fopen(kRouteTable, "r");
  if (!f) return 0;
  char line[256];
  uint32_t found = 0;
  while (!found && std::fgets(line, sizeof line, f)) {
    char iface[IF_NAMESIZE + 1] = {};
    unsigned destination = 0, gateway = 0, flags = 0;
    if (std::sscanf(line, "%16s %x %x %x", iface, &destination, &gateway, &flags) != 4) continue;
    if (std::strcmp(iface, name) == 0 && (flags & 0x2) && gateway) found = gateway;
  }
  std::fclose(f);
  return found;
}

void derive(kzm_net_ifinfo *record) {
  if (!record->address) {
    record->netmask = 0;
    record->gateway = 0;
    return;
  }
  record->has_address = 1;
  record->broadcast = record->address | ~record->netmask;
  const uint8_t *octets = reinterpret_cast<const uint8_t *>(&record->address);
  // The host reports no DHCP server, so every address counts as static.
  record->kind = (octets[0] == 192 && octets[1] == 168) ? KZM_NET_IF_KIND_PRIVATE
                                                        : KZM_NET_IF_KIND_STATIC;
}

int32_t query_adapters(kzm_net_ifinfo *records, int32_t capacity, int32_t *indexes) {
  std::memset(records, 0, sizeof(kzm_net_ifinfo) * (size_t)capacity);
  struct if_nameindex *names = if_nameindex();
  if (!names) return errno == ENOMEM ? NET_ERR(SC_NOMEM) : NET_ERR(SC_OTHER);
  ifaddrs *list = nullptr;
  if (getifaddrs(&list) != 0) {
    if_freenameindex(names);
    return NET_ERR(SC_OTHER);
  }
  int32_t count = 0;
  for (struct if_nameindex *n = names; n->if_index && count < capacity; ++n, ++count) {
    take_addresses(&records[count], list, n->if_name);
    if (records[count].address) records[count].gateway = gateway_of(n->if_name);
    derive(&records[count]);
    if (indexes) indexes[count] = (int32_t)n->if_index;
  }
  freeifaddrs(list);
  if_freenameindex(names);
  return count;
}

// "nameserver a.b.c.d" lines; IPv6 servers are not for this table.
void query_dns(uint32_t dns[2]) {
  dns[0] = dns[1] = 0;
  FILE *f = std::fopen(kResolvConf, "r");
  if (!f) return;
  char line[256];
  int found = 0;
  bool line_start = true;
  while (found < 2 && std::fgets(line, sizeof line, f)) {
    bool at_start = line_start;
    line_start = std::strchr(line, '\n') != nullptr;
    char server[64];
    if (!at_start || std::sscanf(line, "nameserver %63s", server) != 1) continue;
    uint32_t address = 0;
    int32_t port = 0;
    if (std_parse_ip4(&address, &port, server) == 1 && port < 0) dns[found++] = address;
  }
  std::fclose(f);
}

uint8_t prefix_of(uint32_t netmask) { return (uint8_t)__builtin_popcount(netmask); }

void put_attr(nlmsghdr *header, uint16_t type, const void *data, uint16_t length) {
  rtattr *attr = reinterpret_cast<rtattr *>(reinterpret_cast<char *>(header) +
                                            NLMSG_ALIGN(header->nlmsg_len));
  attr->rta_type = type;
  attr->rta_len = (uint16_t)RTA_LENGTH(length);
  std::memcpy(RTA_DATA(attr), data, length);
  header->nlmsg_len = NLMSG_ALIGN(header->nlmsg_len) + RTA_ALIGN(attr->rta_len);
}

// One address request with its acknowledgement: 0 or a negated errno.
int address_request(uint16_t type, const added_address &a, uint32_t netmask) {
  int fd = socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE);
  if (fd < 0) return -errno;
  struct {
    nlmsghdr header;
    ifaddrmsg message;
    char attrs[64];
  } request;
  std::memset(&request, 0, sizeof request);
  request.header.nlmsg_len = NLMSG_LENGTH(sizeof(ifaddrmsg));
  request.header.nlmsg_type = type;
  request.header.nlmsg_flags = NLM_F_REQUEST | NLM_F_ACK;
  if (type == RTM_NEWADDR) request.header.nlmsg_flags |= NLM_F_CREATE | NLM_F_EXCL;
  request.message.ifa_family = AF_INET;
  request.message.ifa_prefixlen = a.prefix;
  request.message.ifa_index = (uint32_t)a.index;
  put_attr(&request.header, IFA_LOCAL, &a.address, 4);
  put_attr(&request.header, IFA_ADDRESS, &a.address, 4);
  uint32_t broadcast = a.address | ~netmask;
  if (type == RTM_NEWADDR) put_attr(&request.header, IFA_BROADCAST, &broadcast, 4);
  int result = -EIO;
  if (send(fd, &request, request.header.nlmsg_len, 0) < 0) {
    result = -errno;
  } else {
    char answer[512];
    ssize_t n = recv(fd, answer, sizeof answer, 0);
    const nlmsghdr *h = reinterpret_cast<const nlmsghdr *>(answer);
    if (n < 0)
      result = -errno;
    else if (NLMSG_OK(h, (size_t)n) && h->nlmsg_type == NLMSG_ERROR &&
             h->nlmsg_len >= NLMSG_LENGTH(sizeof(nlmsgerr)))
      result = reinterpret_cast<const nlmsgerr *>(NLMSG_DATA(h))->error;
  }
  close(fd);
  return result;
}

bool adapter_has(const kzm_net_ifinfo *table, int32_t count, uint32_t address) {
  for (int32_t i = 0; i < count; ++i)
    if (table[i].has_address && table[i].address == address) return true;
  return false;
}

bool read_u8(property doc, const char *format, int n, uint8_t *value) {
  char path[64];
  std_snprintf(path, sizeof path, format, n);
  return property_node_refer(doc, nullptr, path, PROP_TYPE_U8, value, 1) >= 0;
}

bool read_ip4(property doc, const char *format, int n, uint32_t *value) {
  char path[64];
  std_snprintf(path, sizeof path, format, n);
  return property_node_refer(doc, nullptr, path, PROP_TYPE_IP4, value, 4) >= 0;
}

// The address an entry asks for; false when the entry adds nothing.
bool entry_address(property doc, int n, uint32_t *address, uint32_t *netmask) {
  char path[64], proto[16];
  std_snprintf(path, sizeof path, "/network/eth%d/proto", n);
  if (property_node_refer(doc, nullptr, path, PROP_TYPE_STR, proto, sizeof proto) < 0) {
    log_info(kModule, "boot: no proto of #%d.", n);
    return false;
  }
  if (std::strcmp(proto, "dhcp") == 0) return false;
  if (std::strcmp(proto, "static") == 0) {
    if (!read_ip4(doc, "/network/eth%d/ipaddr", n, address))
      log_fatal(kModule, "boot: no ipaddr of #%d.", n);
    if (!read_ip4(doc, "/network/eth%d/netmask", n, netmask))
      log_fatal(kModule, "boot: no netmask of #%d.", n);
    return true;
  }
  if (std::strcmp(proto, "id") == 0) {
    uint8_t group = 0, id = 0;
    if (!read_u8(doc, "/network/eth%d/group", n, &group))
      log_fatal(kModule, "boot: no group of #%d.", n);
    if (!read_u8(doc, "/network/eth%d/id", n, &id)) log_fatal(kModule, "boot: no id of #%d.", n);
    const uint8_t octets[4] = {192, 168, group, id};
    const uint8_t mask[4] = {255, 255, 255, 0};
    std::memcpy(address, octets, 4);
    std::memcpy(netmask, mask, 4);
    return true;
  }
  log_fatal(kModule, "boot: bad proto of #%d.", n);
  return false;
}

void apply_entry(property doc, int n, kzm_net_ifinfo *table) {
  int32_t indexes[KZM_NET_IF_MAX] = {};
  int32_t count = query_adapters(table, KZM_NET_IF_MAX, indexes);
  if (count < 0) count = 0;
  uint32_t address = 0, netmask = 0;
  if (!entry_address(doc, n, &address, &netmask)) return;
  if (adapter_has(table, count, address)) {
    log_warning(kModule, "boot: already has that addr of #%d.", n);
    return;
  }
  // An entry without an adapter of its own is not given to another one.
  int32_t r = n < count ? net_interfaces_add_address(indexes[n], address, netmask)
                        : NET_ERR(SC_NODEV);
  if (r < 0) log_warning(kModule, "boot: can't add ip address on #%d.", n);
}

int32_t ensure_table(void) {
  if (g_if.count != kNotQueried) return g_if.count;
  const kzm_net_sys_ops *sys = net_sys();
  int32_t r = sys->getifconfig(g_if.table, KZM_NET_IF_MAX, g_if.dns);
  g_if.count = r < 0 ? kNotQueried : r;
  return r;
}

const uint8_t *field_of(const kzm_net_ifinfo &record, int32_t type, int32_t *size) {
  switch (type) {
    case KZM_NET_INFO_ADDRESS: *size = 4; return reinterpret_cast<const uint8_t *>(&record.address);
    case KZM_NET_INFO_MAC: *size = 6; return record.mac;
    case KZM_NET_INFO_BROADCAST: *size = 4; return reinterpret_cast<const uint8_t *>(&record.broadcast);
    case KZM_NET_INFO_NETMASK: *size = 4; return reinterpret_cast<const uint8_t *>(&record.netmask);
    case KZM_NET_INFO_GATEWAY: *size = 4; return reinterpret_cast<const uint8_t *>(&record.gateway);
    case KZM_NET_INFO_DHCP_SERVER: *size = 4; return reinterpret_cast<const uint8_t *>(&record.dhcp_server);
    case KZM_NET_INFO_KIND: *size = 1; return &record.kind;
    default: *size = (int32_t)sizeof record; return reinterpret_cast<const uint8_t *>(&record);
  }
}

bool check_room(const void *buffer, int32_t size, int32_t needed) {
  if (!buffer) {
    log_warning(kModule, "ctrl: buf==NULL");
    return false;
  }
  if (size < needed) {
    log_warning(kModule, "ctrl: sz_buf(%d) < %d", size, needed);
    return false;
  }
  return true;
}

int32_t copy_fields(int32_t type, void *buffer, int32_t size) {
  if (!buffer) return check_room(buffer, size, 0) ? 0 : NET_ERR(SC_INVAL);
  int32_t count = ensure_table();
  if (count < 0) return count;
  kzm_net_ifinfo none = {};
  int32_t field = 0;
  field_of(none, type, &field);
  if (!check_room(buffer, size, count * field)) return NET_ERR(SC_INVAL);
  uint8_t *out = static_cast<uint8_t *>(buffer);
  for (int32_t i = 0; i < count; ++i) std::memcpy(out + i * field, field_of(g_if.table[i], type, &field), (size_t)field);
  return count * field;
}

int32_t copy_dns(int32_t which, void *buffer, int32_t size) {
  if (!check_room(buffer, size, 4)) return NET_ERR(SC_INVAL);
  int32_t count = ensure_table();
  if (count < 0) return count;
  std::memcpy(buffer, &g_if.dns[which], 4);
  return 4;
}

}  // namespace

static_assert(sizeof(kzm_net_ifinfo) == 28, "interface record");

extern "C" {

int32_t net_interfaces_query(kzm_net_ifinfo *records, int32_t capacity, uint32_t *dns,
                             int32_t *indexes) {
  int32_t count = 0;
  if (records && capacity > 0) {
    if (capacity > KZM_NET_IF_MAX) capacity = KZM_NET_IF_MAX;
    count = query_adapters(records, capacity, indexes);
    if (count < 0) return count;
  }
  if (dns) query_dns(dns);
  return count;
}

int32_t net_interfaces_add_address(int32_t index, uint32_t address, uint32_t netmask) {
  if (g_if.nr_added >= KZM_NET_IF_MAX) log_fatal(kModule, "boot: too many ntecon.");
  added_address a = {index, address, prefix_of(netmask)};
  int r = address_request(RTM_NEWADDR, a, netmask);
  if (r < 0) {
    log_warning(kModule, "add_ip_addr: err %d.", -r);
    return KZM_ERROR(KZM_EMOD_NET, -r);
  }
  g_if.added[g_if.nr_added++] = a;
  return 0;
}

void net_interfaces_boot(property document) {
  g_if.count = kNotQueried;
  if (!document) return;
  uint8_t nr_eth = 0;
  if (property_node_refer(document, nullptr, "/network/nr_eth", PROP_TYPE_U8, &nr_eth, 1) < 0)
    log_fatal(kModule, "boot: no nr_eth.");
  kzm_net_ifinfo table[KZM_NET_IF_MAX];
  for (int n = 0; n < nr_eth; ++n) apply_entry(document, n, table);
}

void net_interfaces_shutdown(void) {
  for (int32_t i = g_if.nr_added - 1; i >= 0; --i)
    address_request(RTM_DELADDR, g_if.added[i], 0);
  g_if.nr_added = 0;
  g_if.count = kNotQueried;
}

int32_t kzm_net_get_info(int32_t type, void *buffer, int32_t size, void *extra) {
  const kzm_net_sys_ops *sys = net_sys();
  if (!sys) return NET_ERR(SC_OTHER);
  if (type >= KZM_NET_INFO_ADDRESS && type <= KZM_NET_INFO_IFINFO)
    return copy_fields(type, buffer, size);
  if (type == KZM_NET_INFO_DNS1 || type == KZM_NET_INFO_DNS2)
    return copy_dns(type - KZM_NET_INFO_DNS1, buffer, size);
  if (type == KZM_NET_INFO_REFRESH) {
    g_if.count = kNotQueried;
    return ensure_table();
  }
  return sys->netctrl(type, buffer, size, extra);
}

}  // extern "C"
