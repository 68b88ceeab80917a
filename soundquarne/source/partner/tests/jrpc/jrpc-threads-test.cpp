// Calls and endpoint changes from two threads while the worker posts the
// jobs, and the first lookups of the trusted set from eight threads.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "partner-jrpc.h"
#include "partner-trusted-certs.h"
#include "support/loopback-server.h"

namespace {

std::atomic<int> g_done{0};

bool Build(void *, property_node content) {
  return property_node_create(nullptr, content, PROP_TYPE_S32, "n", 1) != nullptr;
}
// Every post goes to a port nothing listens on.
void Done(void *, JrpcStatus status, void *) {
  if (status.result == kJrpcExchangeFailed) g_done.fetch_add(1);
}

TEST(JrpcThreads, CallsAndEndpointsFromTwoThreads) {
  static const JrpcMethodDescriptor kMethods[] = {{"qn5_threads", nullptr, Build, nullptr, {}},
                                                  {nullptr, nullptr, nullptr, nullptr, {}}};
  OvmServ::RegisterJrpcMethods(kMethods);
  void *handle = ovu_jrpc_new("utf-8");
  const std::string closed_url = "https://127.0.0.1:" + std::to_string(partner_test::ClosedPort()) + "/";
  ASSERT_EQ(ovu_jrpc_set_endpoint(handle, "Q-123", closed_url.c_str(), "token", "key"), 0);
  constexpr int kCalls = 40;
  std::thread caller([&] {
    for (int i = 0; i < kCalls; ++i) EXPECT_EQ(ovu_jrpc_call(handle, "game.qn5_threads", nullptr, Done, nullptr, nullptr), 0);
  });
  std::thread endpoints([&] {
    for (int i = 0; i < kCalls; ++i) {
      std::string token = "token-" + std::to_string(i);
      EXPECT_EQ(ovu_jrpc_set_endpoint(handle, "Q-123", closed_url.c_str(), token.c_str(), "key"), 0);
    }
  });
  caller.join();
  endpoints.join();
  ovu_jrpc_delete(handle);
  EXPECT_EQ(g_done.load(), kCalls);
}

TEST(JrpcThreads, FirstUseOfTheTrustedSet) {
  uint8_t sha1[20] = {1}, md5[16] = {2};
  std::atomic<int> waiting{8};
  std::vector<std::thread> threads;
  std::atomic<int> trusted{0};
  for (int i = 0; i < 8; ++i) {
    threads.emplace_back([&, i] {
      waiting.fetch_sub(1);
      while (waiting.load() > 0) std::this_thread::yield();
      if (i == 0) TrustedCertSet_Add(sha1, md5);
      if (TrustedCertSet_Contains(sha1, md5)) trusted.fetch_add(1);
      TrustedCertRange table = TrustedCertSet_Get();
      EXPECT_LE(table.first, table.last);
    });
  }
  for (std::thread &thread : threads) thread.join();
  EXPECT_TRUE(TrustedCertSet_Contains(sha1, md5));
}

}  // namespace
