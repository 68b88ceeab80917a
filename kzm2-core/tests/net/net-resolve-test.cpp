#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "kzm-net-resolve.h"
#include "net/net-resolve-fixture.h"
#include "net/net.h"

namespace {

// ---- Dotted texts ----

struct Ip4Case {
  const char *text;
  int32_t result;
  uint8_t bytes[4];
};

TEST(AddrinfoParseIp4, ClassifiesTexts) {
  const Ip4Case cases[] = {
      {"192.168.0.1", 1, {0xC0, 0xA8, 0x00, 0x01}},
      {"0.0.0.0", 1, {0, 0, 0, 0}},
      {"255.255.255.255", 1, {255, 255, 255, 255}},
      {"1.2.3", 0, {}},
      {"1.2.3.4.5", 0, {}},
      {"256.1.1.1", 0, {}},
      {"1.2.3.256", 0, {}},
      {"1..2.3", 0, {}},
      {".1.2.3", 0, {}},
      {"1.2.3.", 0, {}},
      {"", 0, {}},
      {"10.0.0.1/8", 0, {}},
      {"1.2.3.4 ", 0, {}},
      {"99999999999", 0, {}},
      {"_host", 0, {}},
      {"1.2.3.4a", -1, {}},
      {"-x", -1, {}},
      {"host.example", -1, {}},
      {"localhost", -1, {}},
      {"12-34", -1, {}},
  };
  for (const Ip4Case &c : cases) {
    uint8_t out[4] = {0xEE, 0xEE, 0xEE, 0xEE};
    EXPECT_EQ(addrinfo_parse_ip4(c.text, out), c.result) << c.text;
    if (c.result == 1) {
      EXPECT_EQ(0, std::memcmp(out, c.bytes, 4)) << c.text;
    }
  }
}

// ---- Exports over a scripted name system ----

class AddrinfoResolve : public ResolveFixture {
 protected:
  void Init(uint16_t nr_cache, uint16_t expire = 5400, uint8_t log = 1) {
    ASSERT_EQ(addrinfo_cache_init(nr_cache, expire, log), 0);
  }

  bool ByName(const char *name, uint32_t *address, int32_t use_cache = 1) {
    return kzm_net_addrinfobyname(name, address, use_cache) == 1;
  }

  std::string ByAddr(const char *dotted, int32_t size = 64, int32_t use_cache = 1) {
    char name[80];
    std::memset(name, 'X', sizeof name);
    if (kzm_net_addrinfobyaddr(ip(dotted), name, size, use_cache) != 1) return "<false>";
    return name;
  }
};

TEST_F(AddrinfoResolve, ByNameSendsOnlyHostNamesToTheResolver) {
  Init(8);
  Name("1.2.3.4a", "10.9.9.9");
  Name("-x", "10.8.8.8");
  Name("alpha", "10.0.0.1");
  struct Case {
    const char *text;
    bool result;
    const char *address;
    int resolver_calls;
  } cases[] = {
      {"192.168.0.1", true, "192.168.0.1", 0}, {"1.2.3", false, nullptr, 0},
      {"1.2.3.4.5", false, nullptr, 0},        {"256.1.1.1", false, nullptr, 0},
      {"1..2.3", false, nullptr, 0},           {"", false, nullptr, 0},
      {"10.0.0.1/8", false, nullptr, 0},       {"1.2.3.4a", true, "10.9.9.9", 1},
      {"-x", true, "10.8.8.8", 1},             {"alpha", true, "10.0.0.1", 1},
      {"unknown", false, nullptr, 1},
  };
  for (const auto &c : cases) {
    int before = names_.forward_calls;
    uint32_t address = 0xDEADBEEF;
    EXPECT_EQ(ByName(c.text, &address), c.result) << c.text;
    if (c.result) EXPECT_EQ(address, ip(c.address)) << c.text;
    else EXPECT_EQ(address, 0xDEADBEEFu) << c.text;
    EXPECT_EQ(names_.forward_calls - before, c.resolver_calls) << c.text;
  }
}

TEST_F(AddrinfoResolve, ResolverAnswerOfZeroIsAFailure) {
  Init(8);
  Name("zero", "0.0.0.0");
  uint32_t address = 7;
  EXPECT_FALSE(ByName("zero", &address));
  EXPECT_EQ(address, 7u);
}

TEST_F(AddrinfoResolve, BadArgumentsAndNoNetworkGiveFalse) {
  Init(8);
  Name("alpha", "10.0.0.1");
  uint32_t address = 0;
  EXPECT_EQ(kzm_net_addrinfobyname(nullptr, &address, 1), 0);
  EXPECT_TRUE(Logged("addrinfobyname: hostname==NULL"));
  EXPECT_EQ(kzm_net_addrinfobyname("alpha", nullptr, 1), 0);
  EXPECT_TRUE(Logged("addrinfobyname: addr==NULL"));
  EXPECT_EQ(kzm_net_addrinfobyaddr(ip("10.0.0.1"), nullptr, 64, 1), 0);
  EXPECT_TRUE(Logged("addrinfobyaddr: hostname==NULL"));
  char name[64];
  EXPECT_EQ(kzm_net_addrinfobyaddr(0, name, sizeof name, 1), 0);
  names_.booted = 0;
  EXPECT_FALSE(ByName("alpha", &address));
  EXPECT_FALSE(ByName("10.0.0.1", &address));
  EXPECT_EQ(ByAddr("10.0.0.1"), "<false>");
  EXPECT_EQ(names_.forward_calls + names_.reverse_calls, 0);
}

TEST_F(AddrinfoResolve, SecondLookupIsACacheHit) {
  Init(8);
  Name("alpha", "10.0.0.1");
  uint32_t first = 0, second = 0;
  ASSERT_TRUE(ByName("alpha", &first));
  ASSERT_TRUE(ByName("alpha", &second));
  EXPECT_EQ(first, ip("10.0.0.1"));
  EXPECT_EQ(second, first);
  EXPECT_EQ(names_.forward_calls, 1);
  EXPECT_TRUE(Logged("[01]: allocate free entry"));
  EXPECT_TRUE(Logged("[01]: validated(alpha,10.0.0.1)"));
  EXPECT_TRUE(Logged("[01]: cache hit(alpha,10.0.0.1)"));
}

TEST_F(AddrinfoResolve, FailedNameIsNotKept) {
  Init(8);
  uint32_t address = 0;
  EXPECT_FALSE(ByName("ghost", &address));
  Name("ghost", "10.0.0.9");
  EXPECT_TRUE(ByName("ghost", &address));
  EXPECT_EQ(address, ip("10.0.0.9"));
  EXPECT_EQ(names_.forward_calls, 2);
  // The failed entry went back to the free list and is taken again.
  EXPECT_EQ(LineIndex("[02]: allocate free entry"), SIZE_MAX);
}

TEST_F(AddrinfoResolve, WithoutCacheFlagResolvesAgainAndKeepsOneEntry) {
  Init(8);
  Name("alpha", "10.0.0.1");
  uint32_t address = 0;
  ASSERT_TRUE(ByName("alpha", &address));
  Name("alpha", "10.0.0.1");
  ASSERT_TRUE(ByName("alpha", &address, 0));
  EXPECT_EQ(names_.forward_calls, 2);
  EXPECT_TRUE(Logged("[02]: redundant [01](alpha,10.0.0.1), invalidated"));
  // The answer of the uncached lookup was stored: a cached lookup hits.
  ASSERT_TRUE(ByName("alpha", &address));
  EXPECT_EQ(names_.forward_calls, 2);
}

TEST_F(AddrinfoResolve, CapacityZeroResolvesEveryTime) {
  Init(0);
  Name("alpha", "10.0.0.1");
  uint32_t address = 0;
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(ByName("alpha", &address));
  EXPECT_EQ(names_.forward_calls, 3);
  EXPECT_TRUE(Logged("cache disabled"));
  EXPECT_TRUE(Logged("invoke_resolver(alpha)=10.0.0.1"));
}

TEST_F(AddrinfoResolve, CapacityTakesLowEightBitsUpToSixteen) {
  struct Case {
    uint16_t nr_cache;
    int entries;  // 0: disabled
  } cases[] = {{300, 16}, {256, 0}, {16, 16}, {17, 16}, {3, 3}};
  for (const auto &c : cases) {
    Init(c.nr_cache);
    ClearLog();
    for (int i = 0; i < 17; ++i) {
      std::string name = "h" + std::to_string(i);
      Name(name, ("10.1.0." + std::to_string(i + 1)).c_str());
      uint32_t address;
      ASSERT_TRUE(ByName(name.c_str(), &address));
    }
    if (c.entries == 0) {
      EXPECT_TRUE(Logged("cache disabled")) << c.nr_cache;
      continue;
    }
    char last[40];
    std::snprintf(last, sizeof last, "[%02d]: allocate free entry", c.entries);
    char beyond[40];
    std::snprintf(beyond, sizeof beyond, "[%02d]: allocate free entry", c.entries + 1);
    EXPECT_TRUE(Logged(last)) << c.nr_cache;
    EXPECT_FALSE(Logged(beyond)) << c.nr_cache;
    EXPECT_TRUE(Logged("[01]: reuse oldest entry")) << c.nr_cache;
  }
}

TEST_F(AddrinfoResolve, FullCacheReusesLeastRecentlyUsed) {
  Init(2);
  Name("a", "10.0.0.1");
  Name("b", "10.0.0.2");
  Name("c", "10.0.0.3");
  uint32_t address = 0;
  ASSERT_TRUE(ByName("a", &address));
  ASSERT_TRUE(ByName("b", &address));
  ASSERT_TRUE(ByName("c", &address));
  EXPECT_TRUE(Logged("[01]: reuse oldest entry"));
  EXPECT_EQ(names_.forward_calls, 3);
  ASSERT_TRUE(ByName("b", &address));  // still cached, now most recent
  EXPECT_EQ(names_.forward_calls, 3);
  ASSERT_TRUE(ByName("a", &address));  // was dropped: resolved again over c
  EXPECT_EQ(names_.forward_calls, 4);
  ASSERT_TRUE(ByName("b", &address));
  EXPECT_EQ(names_.forward_calls, 4);
  ASSERT_TRUE(ByName("c", &address));
  EXPECT_EQ(names_.forward_calls, 5);
}

TEST_F(AddrinfoResolve, ExpiredEntriesAreRecheckedAndDroppedOnChange) {
  // 1 s gives an expiry of one tick.
  Init(8, 1);
  Name("alpha", "10.0.0.1");
  uint32_t address = 0;
  ASSERT_TRUE(ByName("alpha", &address));

  AdvanceTicks(1);  // not below the limit yet
  ASSERT_TRUE(ByName("alpha", &address));
  EXPECT_EQ(names_.forward_calls, 1);

  AdvanceTicks(2);  // same address: revived
  ASSERT_TRUE(ByName("alpha", &address));
  EXPECT_EQ(names_.forward_calls, 2);
  EXPECT_TRUE(Logged("[01]: revived, resolve_test(alpha)=10.0.0.1/entry=10.0.0.1"));
  EXPECT_TRUE(Logged("[01]: cache hit(alpha,10.0.0.1)"));

  Name("alpha", "10.0.0.2");
  AdvanceTicks(3);  // another address: dropped and resolved afresh
  ASSERT_TRUE(ByName("alpha", &address));
  EXPECT_EQ(address, ip("10.0.0.2"));
  EXPECT_EQ(names_.forward_calls, 4);
  EXPECT_TRUE(Logged("[01]: expired, resolve_test(alpha)=10.0.0.2/entry=10.0.0.1"));

  Unname("alpha");
  AdvanceTicks(3);  // gone: dropped, and the fresh lookup fails
  EXPECT_FALSE(ByName("alpha", &address));
  EXPECT_TRUE(Logged("expired, resolve_test(alpha) FAILED"));
}

TEST_F(AddrinfoResolve, LookupsByAddressHaveTwiceTheExpiry) {
  Init(8, 1);
  Reverse("10.0.0.1", "alpha");
  Name("alpha", "10.0.0.1");
  EXPECT_EQ(ByAddr("10.0.0.1"), "alpha");
  AdvanceTicks(2);  // beyond one expiry, within two
  EXPECT_EQ(ByAddr("10.0.0.1"), "alpha");
  EXPECT_EQ(names_.forward_calls, 0);
  EXPECT_EQ(names_.reverse_calls, 1);
  AdvanceTicks(1);
  EXPECT_EQ(ByAddr("10.0.0.1"), "alpha");
  EXPECT_EQ(names_.forward_calls, 1);  // the re-check resolves the name
  EXPECT_TRUE(Logged("revived, resolve_test(alpha)"));
}

TEST_F(AddrinfoResolve, EntriesAnswerBothDirections) {
  Init(8);
  Reverse("10.0.0.1", "alpha");
  Name("beta", "10.0.0.2");
  EXPECT_EQ(ByAddr("10.0.0.1"), "alpha");
  uint32_t address = 0;
  ASSERT_TRUE(ByName("alpha", &address));  // from the entry made by address
  EXPECT_EQ(address, ip("10.0.0.1"));
  ASSERT_TRUE(ByName("beta", &address));
  EXPECT_EQ(ByAddr("10.0.0.2"), "beta");  // from the entry made by name
  EXPECT_EQ(names_.forward_calls, 1);
  EXPECT_EQ(names_.reverse_calls, 1);
  EXPECT_TRUE(Logged("invoke_resolver(10.0.0.1)=alpha"));
}

TEST_F(AddrinfoResolve, ReverseNamesMustFitAndBeHostNames) {
  Init(8);
  Reverse("10.0.0.1", "alpha");
  Reverse("10.0.0.2", "bad_name");
  Reverse("10.0.0.3", std::string(70, 'n'));
  Reverse("10.0.0.4", "abcdefgh");
  EXPECT_EQ(ByAddr("10.0.0.2"), "<false>");
  EXPECT_EQ(ByAddr("10.0.0.3"), "<false>");  // longer than any name buffer
  EXPECT_EQ(ByAddr("10.0.0.4", 8), "<false>");
  EXPECT_EQ(ByAddr("10.0.0.4", 9), "abcdefgh");
  // A cached name is cut to the caller's buffer.
  EXPECT_EQ(ByAddr("10.0.0.4", 4), "abc");
  EXPECT_EQ(ByAddr("10.0.0.1", 64, 0), "alpha");
}

TEST_F(AddrinfoResolve, NamesLongerThanAnEntryBypassTheCache) {
  Init(8);
  std::string longest(63, 'a');
  std::string too_long(64, 'b');
  Name(longest, "10.0.0.1");
  Name(too_long, "10.0.0.2");
  uint32_t address = 0;
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(ByName(longest.c_str(), &address));
    ASSERT_TRUE(ByName(too_long.c_str(), &address));
    EXPECT_EQ(address, ip("10.0.0.2"));
  }
  EXPECT_EQ(names_.forward_calls, 3);  // the 63-character name once
  // No entry holds a cut copy of the long name.
  Reverse("10.0.0.2", "short");
  EXPECT_EQ(ByAddr("10.0.0.2"), "short");
}

struct SharedLookup {
  const char *name;
  std::atomic<int> result{-1};
  uint32_t address = 0;
};

intptr_t second_lookup(void *arg) {
  auto *s = static_cast<SharedLookup *>(arg);
  while (g_fake_names->forward_calls == 0)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  s->result = kzm_net_addrinfobyname(s->name, &s->address, 1);
  return 0;
}

TEST_F(AddrinfoResolve, TwoThreadsShareOneResolution) {
  struct Case {
    bool resolves;
    const char *waiter_line;
  } cases[] = {{true, "[01]: another thread resolved(shared,10.0.0.7)"},
               {false, "[01]: another thread failed to resolve(shared)"}};
  for (const auto &c : cases) {
    Init(8);
    ClearLog();
    names_.forward_calls = 0;
    if (c.resolves) Name("shared", "10.0.0.7");
    else Unname("shared");
    // The first lookup holds the resolver until the second one waits.
    names_.on_forward = [this](const std::string &) {
      for (int i = 0; i < 30000 && !Logged("another thread is resolving(shared)"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
    SharedLookup second;
    second.name = "shared";
    int32_t tid = kzm_thread_create(second_lookup, &second, 0x40000, 2);
    ASSERT_GT(tid, 0);
    uint32_t address = 0;
    int32_t first = kzm_net_addrinfobyname("shared", &address, 1);
    kzm_thread_join(tid, nullptr);
    kzm_thread_destroy(tid);
    names_.on_forward = nullptr;

    EXPECT_EQ(names_.forward_calls, 1) << c.resolves;
    EXPECT_TRUE(Logged("[01]: another thread is resolving(shared)"));
    EXPECT_TRUE(Logged(c.waiter_line)) << c.waiter_line;
    EXPECT_EQ(first, c.resolves ? 1 : 0);
    EXPECT_EQ(second.result, c.resolves ? 1 : 0);
    if (c.resolves) {
      EXPECT_EQ(address, ip("10.0.0.7"));
      EXPECT_EQ(second.address, ip("10.0.0.7"));
      // The waiter filed the entry: the next lookup hits.
      ASSERT_TRUE(kzm_net_addrinfobyname("shared", &address, 1));
      EXPECT_EQ(names_.forward_calls, 1);
    } else {
      // Nothing kept: the next lookup asks again.
      EXPECT_FALSE(kzm_net_addrinfobyname("shared", &address, 1));
      EXPECT_EQ(names_.forward_calls, 2);
    }
  }
}

TEST_F(AddrinfoResolve, ThreadThatCannotWaitResolvesItself) {
  Init(8);
  Name("shared", "10.0.0.7");
  names_.on_forward = [this](const std::string &) {
    for (int i = 0; i < 30000 && !Logged("another thread is resolving(shared)"); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  };
  SharedLookup second;
  second.name = "shared";
  std::thread foreign([&second] { second_lookup(&second); });
  uint32_t address = 0;
  EXPECT_EQ(kzm_net_addrinfobyname("shared", &address, 1), 1);
  foreign.join();
  names_.on_forward = nullptr;
  EXPECT_EQ(second.result, 1);
  EXPECT_EQ(second.address, ip("10.0.0.7"));
  EXPECT_EQ(names_.forward_calls, 2);
  ASSERT_TRUE(kzm_net_addrinfobyname("shared", &address, 1));
  EXPECT_EQ(names_.forward_calls, 2);
}

TEST_F(AddrinfoResolve, LoggingOffWritesNothing) {
  Init(8, 5400, 0);
  Name("alpha", "10.0.0.1");
  uint32_t address = 0;
  ASSERT_TRUE(ByName("alpha", &address));
  ASSERT_TRUE(ByName("alpha", &address));
  EXPECT_FALSE(Logged("addrinfo-cache"));
}

// ---- The host's own lookups, on loopback names only ----

int32_t host_byname(const char *name, uint32_t *address) {
  return net_sysdep_ops()->gethostbyname(name, address);
}
int32_t host_byaddr(uint32_t address, char *name, uint32_t size) {
  return net_sysdep_ops()->gethostbyaddr(address, name, size);
}
uint64_t host_msec() { return 0; }
int32_t host_booted() { return 1; }

TEST_F(AddrinfoResolve, HostResolvesLocalhost) {
  static const addrinfo_system kHost = {host_byname, host_byaddr, host_msec, host_booted};
  addrinfo_set_system(&kHost);
  Init(8);
  uint32_t address = 0;
  ASSERT_TRUE(ByName("localhost", &address));
  EXPECT_EQ(address, ip("127.0.0.1"));
  std::string name = ByAddr("127.0.0.1");
  ASSERT_NE(name, "<false>");
  EXPECT_FALSE(name.empty());
}

}  // namespace
