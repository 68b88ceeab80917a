// Eight threads make their first call at once: the reader's undefined
// value and the identifiers' random source come into being under them.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "nanojson.h"
#include "partner-uuid.h"

namespace {

TEST(FirstUseThreads, ReaderAndIdentifiers) {
  constexpr int kThreads = 8;
  std::atomic<int> waiting{kThreads};
  std::vector<std::string> ids(kThreads);
  std::vector<int> undefined(kThreads);  // not vector<bool>: its elements share words
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([&, i] {
      waiting.fetch_sub(1);
      while (waiting.load() > 0) std::this_thread::yield();
      undefined[i] = JsonValue_IsUndefined(JsonText_ToValue("[1,"));
      ids[i] = Uuid_GenerateV4();
    });
  }
  for (std::thread &thread : threads) thread.join();
  for (int i = 0; i < kThreads; ++i) {
    EXPECT_TRUE(undefined[i]);
    EXPECT_EQ(ids[i].size(), 36u);
    for (int j = 0; j < i; ++j) EXPECT_NE(ids[i], ids[j]);
  }
}

}  // namespace
