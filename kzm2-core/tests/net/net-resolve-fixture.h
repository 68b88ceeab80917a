// A scripted name system for the resolution and URL tests: names and
// addresses come from tables, lookups are counted, and the tick is set by
// the test. The thread family is booted because the cache waits on a
// cond_state.
#ifndef KZM_TESTS_NET_RESOLVE_FIXTURE_H
#define KZM_TESTS_NET_RESOLVE_FIXTURE_H

#include <arpa/inet.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <string>

#include "heap/global-heap.h"
#include "kzm-heap.h"
#include "net/net-addrinfo.h"
#include "thread/thread-fixture.h"

struct FakeNames {
  std::mutex lock;
  std::map<std::string, uint32_t> forward;
  std::map<uint32_t, std::string> reverse;
  std::atomic<int> forward_calls{0};
  std::atomic<int> reverse_calls{0};
  std::atomic<uint64_t> msec{0};
  std::atomic<int> booted{1};
  // Runs inside a forward lookup, before the answer (unlocked).
  std::function<void(const std::string &)> on_forward;
};

inline FakeNames *g_fake_names = nullptr;

inline uint32_t ip(const char *dotted) { return inet_addr(dotted); }

inline int32_t fake_gethostbyname(const char *name, uint32_t *address) {
  FakeNames *f = g_fake_names;
  f->forward_calls++;
  if (f->on_forward) f->on_forward(name);
  std::lock_guard<std::mutex> guard(f->lock);
  auto it = f->forward.find(name);
  if (it == f->forward.end()) return (int32_t)0x80080FFF;
  *address = it->second;
  return 0;
}

// Like the system call, copies what fits; an unterminated copy must be
// caught by the caller.
inline int32_t fake_gethostbyaddr(uint32_t address, char *name, uint32_t size) {
  FakeNames *f = g_fake_names;
  f->reverse_calls++;
  std::lock_guard<std::mutex> guard(f->lock);
  auto it = f->reverse.find(address);
  if (it == f->reverse.end()) return (int32_t)0x80080FFF;
  std::strncpy(name, it->second.c_str(), size);
  return 0;
}

inline uint64_t fake_msec() { return g_fake_names->msec.load(); }
inline int32_t fake_booted() { return g_fake_names->booted.load(); }

class ResolveFixture : public ThreadBootTest {
 protected:
  GlobalHeap heap_;

  void SetUp() override {
    ThreadBootTest::SetUp();
    Boot();
    names_.msec = 1000 * 1024;
    g_fake_names = &names_;
    static const addrinfo_system kFake = {fake_gethostbyname, fake_gethostbyaddr, fake_msec,
                                          fake_booted};
    addrinfo_set_system(&kFake);
  }

  void TearDown() override {
    addrinfo_set_system(nullptr);
    g_fake_names = nullptr;
    ThreadBootTest::TearDown();
  }

  void Name(const std::string &name, const char *dotted) {
    std::lock_guard<std::mutex> guard(names_.lock);
    names_.forward[name] = ip(dotted);
  }

  void Unname(const std::string &name) {
    std::lock_guard<std::mutex> guard(names_.lock);
    names_.forward.erase(name);
  }

  void Reverse(const char *dotted, const std::string &name) {
    std::lock_guard<std::mutex> guard(names_.lock);
    names_.reverse[ip(dotted)] = name;
  }

  void AdvanceTicks(uint32_t ticks) { names_.msec += (uint64_t)ticks * 1024; }

  FakeNames names_;
};

#endif
