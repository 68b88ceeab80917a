#include <string>

#include "net/net-fixture.h"
#include "net/net.h"

namespace {

struct fake_counts {
  int initialized;
  int finalized;
  int sockets;
};
fake_counts g_fake;

int32_t fake_init_protocol(void *) { return ++g_fake.initialized, 0; }
void fake_fini_protocol(void *) { ++g_fake.finalized; }
int32_t fake_zero(void *) { return 0; }
void fake_none(void *) {}
int32_t fake_init_socket(void *) { return ++g_fake.sockets, 1; }
int32_t fake_setsockopt(void *, uint32_t, const void *, uint32_t) { return 0; }
int32_t fake_getsockopt(void *, uint32_t, void *, uint32_t *) { return 0; }
int32_t fake_address(void *, uint32_t, uint16_t) { return 0; }
int32_t fake_listen(void *, int32_t) { return 0; }
int32_t fake_accept(void *, void *, uint32_t *, uint16_t *) { return 1; }
int32_t fake_shutdown(void *, int32_t) { return 0; }
int32_t fake_sendtov(void *, const kzm_net_iovec *, int32_t, uint32_t, uint16_t) { return 0; }
int32_t fake_recvfromv(void *, const kzm_net_iovec *, int32_t, uint32_t *, uint16_t *) { return 0; }
void fake_pollfds_add(void *, kzm_net_sys_pollfd *, int32_t, kzm_net_pollfd *) {}
void fake_pollfds_get(void *, kzm_net_pollfd *, const kzm_net_sys_pollfd *) {}
int32_t fake_sockpeer(void *, int32_t, uint32_t *, uint16_t *) { return 0; }

const kzm_net_protocol_ops kFakeOps = {
    fake_init_protocol, fake_fini_protocol, fake_zero,      fake_none,        fake_init_socket,
    fake_none,          fake_setsockopt,    fake_getsockopt, fake_address,    fake_address,
    fake_listen,        fake_accept,        fake_zero,      fake_shutdown,    fake_sendtov,
    fake_recvfromv,     fake_pollfds_add,   fake_pollfds_get, fake_sockpeer};

kzm_net_protocol fake_protocol(uint32_t id, const kzm_net_protocol_ops *ops = &kFakeOps) {
  return {ops, KZM_NET_PROTOCOL_MAGIC, id, 64, 16};
}

bool registered(uint32_t id) { return protocol_slot_of(id) && protocol_slot_of(id)->state >= 0; }

}  // namespace

TEST_F(NetTest, BootStateAndDefaultProtocols) {
  BootPrivate();
  EXPECT_EQ(kzm_net_is_booted(), 0);
  kzm_net_sys_pollfd entry = {0, KZM_NET_POLL_IN, 0, 0};
  EXPECT_EQ(net_sys_poll(&entry, 1, -1), kNetOther);
  EXPECT_EQ(kzm_net_socket(KZM_NET_PROTOCOL_TCP), kNetInval);

  kzm_net_boot(nullptr);
  EXPECT_EQ(kzm_net_is_booted(), 1);
  for (uint32_t id : {0x0u, 0x1u, 0x102u}) EXPECT_TRUE(registered(id)) << id;
  for (uint32_t id : {0x2u, 0x100u, 0x101u}) EXPECT_FALSE(registered(id)) << id;
  // The host record is installed once.
  EXPECT_EQ(net_sys_boot(net_sysdep_ops(), nullptr), kNetOther);
}

TEST_F(NetTest, RawProtocolOnlyWhenEnabled) {
  config_net_.enable_raw = 1;
  BootNet();
  EXPECT_TRUE(registered(KZM_NET_PROTOCOL_RAW));
}

TEST_F(NetTest, RegistrationRefusesBadRecords) {
  BootNet();
  kzm_net_protocol bad_magic = fake_protocol(0x200);
  bad_magic.magic = 0x1234;
  EXPECT_EQ(kzm_net_add_protocol(&bad_magic), kNetInval);
  EXPECT_TRUE(Logged("add_protocol: invalid MAGIC"));
  EXPECT_EQ(kzm_net_add_protocol(nullptr), kNetInval);
  EXPECT_TRUE(Logged("add_protocol: protocol==NULL"));

  kzm_net_protocol_ops missing = kFakeOps;
  missing.listen = nullptr;
  missing.close = nullptr;
  kzm_net_protocol incomplete = fake_protocol(0x200, &missing);
  EXPECT_EQ(kzm_net_add_protocol(&incomplete), kNetInval);
  EXPECT_TRUE(Logged("add_protocol: protocol->listen=="));
  EXPECT_FALSE(Logged("add_protocol: protocol->close=="));
  EXPECT_FALSE(registered(0x200));

  for (uint32_t id : {8u, 0x10Eu, 0x300u}) {
    kzm_net_protocol out_of_range = fake_protocol(id);
    EXPECT_EQ(kzm_net_add_protocol(&out_of_range), kNetInval) << id;
  }
  EXPECT_TRUE(Logged("protocol_regist: invalid,ID=0000010e"));

  kzm_net_protocol tcp_again = fake_protocol(KZM_NET_PROTOCOL_TCP);
  EXPECT_EQ(kzm_net_add_protocol(&tcp_again), kNetInval);
  EXPECT_TRUE(Logged("refer_protocol: already registed,ID=00000000"));
}

TEST_F(NetTest, ProtocolWithSocketsCannotBeUnregistered) {
  BootNet();
  g_fake = {};
  kzm_net_protocol fake = fake_protocol(0x209);
  ASSERT_EQ(kzm_net_add_protocol(&fake), 0);
  EXPECT_EQ(g_fake.initialized, 1);
  int32_t fd = kzm_net_socket(0x209);
  ASSERT_GT(fd, 0);
  EXPECT_EQ(g_fake.sockets, 1);
  EXPECT_EQ(kzm_net_del_protocol(0x209), kNetBusy);
  EXPECT_TRUE(Logged("protocol_unregist: ref_count>0,ID=00000209"));
  EXPECT_EQ(kzm_net_close(fd), 0);
  EXPECT_EQ(kzm_net_del_protocol(0x209), 0);
  EXPECT_EQ(g_fake.finalized, 1);
  EXPECT_EQ(kzm_net_del_protocol(0x209), kNetInval);
  EXPECT_TRUE(Logged("protocol_unregist: unregisted,ID=00000209"));
  EXPECT_EQ(kzm_net_socket(0x209), kNetInval);
  EXPECT_TRUE(Logged("protocol_search: unregistered,ID=00000209"));
}

TEST_F(NetTest, SocketPoolExhaustion) {
  BootNet(2);
  int32_t a = kzm_net_socket(KZM_NET_PROTOCOL_UDP);
  int32_t b = kzm_net_socket(KZM_NET_PROTOCOL_TCP);
  ASSERT_GT(a, 0);
  ASSERT_GT(b, 0);
  EXPECT_EQ(kzm_net_socket(KZM_NET_PROTOCOL_UDP), kNetNomem);
  EXPECT_EQ(kzm_net_print_stat(), 0);
  EXPECT_TRUE(Logged("nr_sock = 2, total_sock = 2, max_used_sock = 2"));
  // The failed creation gave its protocol reference back.
  EXPECT_EQ(protocol_slot_of(KZM_NET_PROTOCOL_UDP)->state, 1);
  kzm_net_close(a);
  int32_t c = kzm_net_socket(KZM_NET_PROTOCOL_UDP);
  EXPECT_GT(c, 0);
  kzm_net_close(b);
  kzm_net_close(c);
}

TEST_F(NetTest, NoSocketPool) {
  BootNet(0);
  EXPECT_EQ(kzm_net_socket(KZM_NET_PROTOCOL_TCP), kNetNomem);
}

TEST_F(NetTest, CloseAllShutsTheLayer) {
  BootNet();
  int32_t client, server;
  Pair(&client, &server);
  kzm_net_close_all();
  EXPECT_EQ(kzm_net_socket(KZM_NET_PROTOCOL_TCP), kNetOther);
  // Descriptors stay until their owners close them, and then are gone.
  kzm_net_close(client);
  kzm_net_close(server);
  EXPECT_EQ(kzm_net_close(client), kNetBadf);
  EXPECT_EQ(protocol_slot_of(KZM_NET_PROTOCOL_TCP)->state, 0);
}
