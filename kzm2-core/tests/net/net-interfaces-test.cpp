// Interface table of the host through kzm_net_get_info, and the interface
// set-up from the network-interface document.
#include <gtest/gtest.h>
#include <ifaddrs.h>
#include <linux/capability.h>
#include <net/if.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "kzm-net-ifinfo.h"
#include "kzm-thread.h"
#include "net/net-fixture.h"
#include "net/net-interfaces.h"

namespace {

uint32_t ip4(uint8_t a, uint8_t b, uint8_t c, uint8_t d) {
  // The octets are copied in memory order, which gives network byte order on either kind of host,
  // as in s_addr.
  const uint8_t octets[4] = {a, b, c, d};
  uint32_t value;
  std::memcpy(&value, octets, 4);
  return value;
}

// The first IPv4 name server of the resolver configuration, or 0.
uint32_t first_name_server() {
  FILE *f = std::fopen("/etc/resolv.conf", "r");
  if (!f) return 0;
  char line[256], text[64];
  uint32_t found = 0;
  // Stops at the first address that converts. An IPv6 entry does not, leaves found at 0 and lets
  // the search go on. The 63 in the format leaves room in text for the terminating zero.
  while (!found && std::fgets(line, sizeof line, f))
    if (std::sscanf(line, "nameserver %63s", text) == 1) inet_pton(AF_INET, text, &found);
  std::fclose(f);
  return found;
}

// Any adapter of the host has the address, aliases included.
bool host_has(uint32_t address) {
  ifaddrs *list = nullptr;
  // A failed query counts as "not there".
  if (getifaddrs(&list) != 0) return false;
  bool found = false;
  // The list has an entry per address, so aliases appear by themselves. An entry may have no
  // address at all, hence the null test before the family is read.
  for (ifaddrs *a = list; a; a = a->ifa_next)
    if (a->ifa_addr && a->ifa_addr->sa_family == AF_INET &&
        reinterpret_cast<sockaddr_in *>(a->ifa_addr)->sin_addr.s_addr == address)
      found = true;
  freeifaddrs(list);
  return found;
}

// Takes every capability from the calling thread only.
bool drop_capabilities() {
  // The 0 selects the calling thread. Version 3 splits the 64-bit sets over two structures, and
  // leaving both zeroed empties the effective, permitted and inheritable sets.
  __user_cap_header_struct header = {_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[2] = {};
  return syscall(SYS_capset, &header, data) == 0;
}

// Runs on a thread of its own without capabilities: one direct address
// change and the set-up of the document.
struct unprivileged_work {
  // The first two fields are input; the thread fills in the others, which the test reads after the
  // join.
  int32_t index;
  property doc;
  bool dropped;
  int32_t direct;
};

intptr_t run_unprivileged(void *arg) {
  unprivileged_work *work = static_cast<unprivileged_work *>(arg);
  work->dropped = drop_capabilities();
  // Without this return, a thread that kept its privileges would really change the host's
  // addresses.
  if (!work->dropped) return 0;
  work->direct = net_interfaces_add_address(work->index, ip4(192, 168, 213, 78),
                                            ip4(255, 255, 255, 0));
  net_interfaces_boot(work->doc);
  return 0;
}

struct interface_document {
  // Elements of 64 bits keep the storage aligned to 8 bytes; 4096 of them make 32768 bytes. The
  // member must stay ahead of prop, whose initializer uses it.
  std::vector<uint64_t> memory = std::vector<uint64_t>(4096);
  property prop = property_create(PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE,
                                  memory.data(), (uint32_t)(memory.size() * 8));
  ~interface_document() { property_destroy(prop); }
  void Count(int n) { property_node_create(prop, nullptr, PROP_TYPE_U8, "/network/nr_eth", n); }
  void Text(int n, const char *key, const char *value) {
    property_node_create(prop, nullptr, PROP_TYPE_STR, Path(n, key).c_str(), value);
  }
  void Byte(int n, const char *key, int value) {
    property_node_create(prop, nullptr, PROP_TYPE_U8, Path(n, key).c_str(), value);
  }
  void Address(int n, const char *key, uint32_t value) {
    // An address is passed by pointer, while the U8 and string nodes take the value itself.
    property_node_create(prop, nullptr, PROP_TYPE_IP4, Path(n, key).c_str(), &value);
  }
  static std::string Path(int n, const char *key) {
    // Path(1, "proto") gives "/network/eth1/proto".
    return "/network/eth" + std::to_string(n) + "/" + key;
  }
};

class NetInterfacesTest : public NetTest {
 protected:
  std::vector<kzm_net_ifinfo> Table() {
    // The refresh returns the number of records, which sizes the table; the second call returns
    // bytes and must fill it exactly.
    int32_t count = kzm_net_get_info(KZM_NET_INFO_REFRESH, nullptr, 0, nullptr);
    EXPECT_GE(count, 1);
    std::vector<kzm_net_ifinfo> table(count > 0 ? (size_t)count : 0);
    int32_t bytes = (int32_t)(table.size() * sizeof(kzm_net_ifinfo));
    EXPECT_EQ(kzm_net_get_info(KZM_NET_INFO_IFINFO, table.data(), bytes, nullptr), bytes);
    return table;
  }
};

TEST_F(NetInterfacesTest, EveryTypeFailsBeforeBoot) {
  BootPrivate();
  uint8_t buffer[256];
  // The range includes 11, which is an illegal tag once booted. Here it fails like the others, so
  // the state is checked before the type.
  for (int32_t type = 0; type <= 11; ++type)
    EXPECT_EQ(kzm_net_get_info(type, buffer, sizeof buffer, nullptr), kNetOther) << type;
}

TEST_F(NetInterfacesTest, LoopbackRecordAndItsFields) {
  BootNet();
  std::vector<kzm_net_ifinfo> table = Table();
  ASSERT_FALSE(table.empty());
  const kzm_net_ifinfo *lo = nullptr;
  for (const kzm_net_ifinfo &r : table)
    if (r.address == loopback()) lo = &r;
  ASSERT_NE(lo, nullptr);
  EXPECT_EQ(lo->has_address, 1);
  EXPECT_EQ(lo->kind, KZM_NET_IF_KIND_STATIC);
  EXPECT_EQ(lo->netmask, ip4(255, 0, 0, 0));
  EXPECT_EQ(lo->broadcast, ip4(127, 255, 255, 255));
  EXPECT_EQ(lo->dhcp_server, 0u);
  for (const kzm_net_ifinfo &r : table) {
    if (r.has_address) {
      EXPECT_EQ(r.broadcast, r.address | ~r.netmask);
      EXPECT_NE(r.kind, KZM_NET_IF_KIND_NONE);
    } else {
      EXPECT_EQ(r.kind, KZM_NET_IF_KIND_NONE);
      // The OR is 0 just when the four fields are all 0.
      EXPECT_EQ(r.broadcast | r.netmask | r.gateway | r.dhcp_server, 0u);
    }
  }

  // Each single field lists every interface in table order.
  struct Field {
    // Ties an info type to the place and size of the same field in the full record, so the loop
    // can compare both answers byte by byte.
    int32_t type;
    size_t offset;
    int32_t size;
  };
  const Field fields[] = {
      {KZM_NET_INFO_ADDRESS, offsetof(kzm_net_ifinfo, address), 4},
      {KZM_NET_INFO_MAC, offsetof(kzm_net_ifinfo, mac), 6},
      {KZM_NET_INFO_BROADCAST, offsetof(kzm_net_ifinfo, broadcast), 4},
      {KZM_NET_INFO_NETMASK, offsetof(kzm_net_ifinfo, netmask), 4},
      {KZM_NET_INFO_GATEWAY, offsetof(kzm_net_ifinfo, gateway), 4},
      {KZM_NET_INFO_DHCP_SERVER, offsetof(kzm_net_ifinfo, dhcp_server), 4},
      {KZM_NET_INFO_KIND, offsetof(kzm_net_ifinfo, kind), 1},
  };
  const int32_t count = (int32_t)table.size();
  for (const Field &f : fields) {
    // The filler shows where writing stopped. With two interfaces the MAC query must write 12
    // bytes and leave byte 12 at 0xEE.
    std::vector<uint8_t> out(256, 0xEE);
    ASSERT_EQ(kzm_net_get_info(f.type, out.data(), (int32_t)out.size(), nullptr), count * f.size);
    for (int32_t i = 0; i < count; ++i)
      EXPECT_EQ(0, std::memcmp(out.data() + i * f.size,
                               reinterpret_cast<const uint8_t *>(&table[i]) + f.offset, f.size))
          << f.type << " #" << i;
    EXPECT_EQ(out[count * f.size], 0xEE) << f.type;
    // Cleared so that the message found below comes from the call that is one byte short.
    ClearLog();
    EXPECT_EQ(kzm_net_get_info(f.type, out.data(), count * f.size - 1, nullptr), kNetInval);
    EXPECT_TRUE(Logged("ctrl: sz_buf(" + std::to_string(count * f.size - 1) + ") < " +
                       std::to_string(count * f.size)));
  }

  // Starts at 1 so that a stored 0, the answer without a name server, can be told from an
  // untouched value.
  uint32_t dns[2] = {1, 1};
  EXPECT_EQ(kzm_net_get_info(KZM_NET_INFO_DNS1, &dns[0], 4, nullptr), 4);
  EXPECT_EQ(kzm_net_get_info(KZM_NET_INFO_DNS2, &dns[1], 4, nullptr), 4);
  EXPECT_EQ(dns[0], first_name_server());
  EXPECT_EQ(kzm_net_get_info(KZM_NET_INFO_DNS1, dns, 3, nullptr), kNetInval);

  ClearLog();
  EXPECT_EQ(kzm_net_get_info(KZM_NET_INFO_ADDRESS, nullptr, 64, nullptr), kNetInval);
  EXPECT_TRUE(Logged("ctrl: buf==NULL"));
  EXPECT_EQ(kzm_net_get_info(11, dns, 8, nullptr), kNetInval);
  EXPECT_TRUE(Logged("ctrl: illegal tag=11"));
}

TEST_F(NetInterfacesTest, DocumentEntriesThatAddNothing) {
  BootNet();
  interface_document doc;
  // Announces entries 0 to 9, of which just 0, 1 and 9 get any content; the gap yields the "no
  // proto" message checked for #2.
  doc.Count(10);
  doc.Text(0, "proto", "static");  // the loopback adapter's own address
  doc.Address(0, "ipaddr", loopback());
  doc.Address(0, "netmask", ip4(255, 0, 0, 0));
  doc.Text(1, "proto", "dhcp");
  doc.Text(9, "proto", "id");  // beyond every adapter the table can hold
  doc.Byte(9, "group", 213);
  doc.Byte(9, "id", 77);
  ClearLog();
  net_interfaces_boot(doc.prop);
  EXPECT_TRUE(Logged("boot: already has that addr of #0."));
  // A dhcp entry is passed over without a message.
  EXPECT_FALSE(Logged("#1."));
  EXPECT_TRUE(Logged("boot: no proto of #2."));
  EXPECT_TRUE(Logged("boot: can't add ip address on #9."));
  // Entry 9 fails before an address change is even tried.
  EXPECT_FALSE(Logged("add_ip_addr"));
  // The kept table was forgotten and is queried again.
  EXPECT_FALSE(Table().empty());
}

TEST_F(NetInterfacesTest, UnprivilegedAddressChangesAreErrors) {
  BootNet();
  int32_t lo = (int32_t)if_nametoindex("lo");
  ASSERT_GT(lo, 0);
  interface_document doc;
  doc.Count(1);
  doc.Text(0, "proto", "id");
  // Group and id form the last two octets, here 192.168.213.77.
  doc.Byte(0, "group", 213);
  doc.Byte(0, "id", 77);
  // An address that is already present would make the final checks meaningless.
  if (host_has(ip4(192, 168, 213, 77))) GTEST_SKIP() << "the host has 192.168.213.77";

  unprivileged_work work = {lo, doc.prop, false, 0};
  ClearLog();
  int32_t tid = kzm_thread_create(run_unprivileged, &work, 0x40000, 2);
  ASSERT_GT(tid, 0);
  // The thread works on a local of this function, so it must have ended before the results are
  // read or the function returns.
  kzm_thread_join(tid, nullptr);
  kzm_thread_destroy(tid);
  bool dropped = work.dropped;
  int32_t direct = work.direct;
  ASSERT_TRUE(dropped);
  EXPECT_LT(direct, 0);
  // The error code also carries the module it came from.
  EXPECT_EQ(KZM_ERROR_MODULE(direct), (uint32_t)KZM_EMOD_NET);
  // The failed change leaves this message, and net_interfaces_boot, whose result is not looked at,
  // adds its own for entry 0.
  EXPECT_TRUE(Logged("add_ip_addr: err "));
  EXPECT_TRUE(Logged("boot: can't add ip address on #0."));
  // Neither the document's address nor the direct one, which ends in 78, may have reached an
  // adapter.
  EXPECT_FALSE(host_has(ip4(192, 168, 213, 77)));
  EXPECT_FALSE(host_has(ip4(192, 168, 213, 78)));
  net_interfaces_shutdown();
}

}  // namespace
