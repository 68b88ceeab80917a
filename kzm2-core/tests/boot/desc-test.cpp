#include <gtest/gtest.h>

#include <atomic>
#include <deque>
#include <thread>
#include <vector>

#include "boot/desc-fixture.h"
#include "kzm-desc.h"
#include "boot/desc-boot.h"

namespace {

constexpr uint32_t kType = 9;

uint32_t make_id(uint32_t index, uint32_t type, uint32_t sequence) {
  return index | type << 17 | sequence << 23;
}

struct Recorder {
  std::vector<int> destroyed;
};
Recorder *g_recorder;

struct Tagged {
  int tag;
  int32_t result;
};

int32_t record_destroy(void *object) {
  auto *t = static_cast<Tagged *>(object);
  g_recorder->destroyed.push_back(t->tag);
  return t->result;
}

class DescTest : public ::testing::Test {
 protected:
  void SetUp() override { g_recorder = &recorder_; }
  void TearDown() override { g_recorder = nullptr; }

  LogCapture log_;
  Recorder recorder_;
};

TEST_F(DescTest, BootCarvesTableAndReservesFirstFourEntries) {
  DescTable table(824);
  EXPECT_EQ(table.end(), (char *)table.begin() + kzm_desc_memsize(824));
  EXPECT_EQ(log_.lines(), std::vector<std::string>{"I:desc: boot: nr_desc=824"});

  for (uint32_t id : {KZM_DESC_STDIN, KZM_DESC_STDOUT, KZM_DESC_STDERR, KZM_DESC_ALARM_THREAD}) {
    void *object = &log_;
    EXPECT_TRUE(kzm_desc_lookup(id, &object)) << std::hex << id;
    EXPECT_EQ(object, nullptr);
  }
  EXPECT_EQ(kzm_desc_alloc(kType, nullptr, nullptr), make_id(4, kType, 1));

  log_.clear();
  kzm_desc_list(KZM_DESC_OWNER_SYSTEM);
  EXPECT_EQ(log_.lines(), (std::vector<std::string>{
                              "I:desc: found 00040003", "I:desc: found 00920004",
                              "I:desc: found 00180002", "I:desc: found 00180001",
                              "I:desc: found 00180000", "I:desc: found 5 desc[s]"}));
}

TEST_F(DescTest, ReservedEntriesAreNeverHandedOut) {
  DescTable table(8);
  Tagged stdout_file{1, 7};
  ASSERT_TRUE(kzm_desc_call(KZM_DESC_STDOUT, record_destroy, &stdout_file));
  EXPECT_EQ(kzm_desc_free(KZM_DESC_STDOUT), 7);
  EXPECT_FALSE(kzm_desc_lookup(KZM_DESC_STDOUT, nullptr));
  kzm_desc_kill(KZM_DESC_OWNER_SYSTEM);

  std::vector<uint32_t> ids;
  while (uint32_t id = kzm_desc_alloc(kType, nullptr, nullptr)) ids.push_back(id);
  ASSERT_EQ(ids.size(), 8u);
  for (uint32_t id : ids) EXPECT_GE(KZM_DESC_INDEX(id), 4u) << std::hex << id;
}

TEST_F(DescTest, FullTableGivesZeroWithoutLogging) {
  DescTable table(3);
  log_.clear();
  for (uint32_t index = 4; index < 7; ++index)
    EXPECT_EQ(KZM_DESC_INDEX(kzm_desc_alloc(kType, nullptr, nullptr)), index);
  EXPECT_EQ(kzm_desc_alloc(kType, nullptr, nullptr), 0u);
  EXPECT_TRUE(log_.lines().empty());
}

TEST_F(DescTest, BadTypeIsRefused) {
  DescTable table(3);
  EXPECT_EQ(kzm_desc_alloc(0, nullptr, nullptr), 0u);
  EXPECT_EQ(kzm_desc_alloc(64, nullptr, nullptr), 0u);
  EXPECT_EQ(log_.count("W:desc: alloc: bad dtype 0."), 1u);
  EXPECT_EQ(log_.count("W:desc: alloc: bad dtype 64."), 1u);
  EXPECT_EQ(kzm_desc_alloc(63, nullptr, nullptr), make_id(4, 63, 1));
}

TEST_F(DescTest, SequenceRunsOneTo255AndSkipsZero) {
  DescTable table(4);
  std::vector<uint32_t> ids;
  for (int i = 0; i < 600; ++i) {
    uint32_t id = kzm_desc_alloc(kType, nullptr, nullptr);
    ASSERT_EQ(kzm_desc_free(id), 0);
    ids.push_back(id);
  }
  for (size_t i = 0; i < ids.size(); ++i)
    ASSERT_EQ(ids[i], make_id(4, kType, 1 + i % 255)) << i;
  // The same entry with the same counter value gives the same id again.
  EXPECT_EQ(ids[0], ids[255]);
}

TEST_F(DescTest, StaleAndForgedIdsAreInvalid) {
  DescTable table(4);
  Tagged a{1, 0}, b{2, 0};
  uint32_t old_id = kzm_desc_alloc(kType, record_destroy, &a);
  kzm_desc_free(old_id);
  uint32_t new_id = kzm_desc_alloc(kType, record_destroy, &b);
  ASSERT_EQ(KZM_DESC_INDEX(old_id), KZM_DESC_INDEX(new_id));
  log_.clear();

  struct Case {
    uint32_t id;
    const char *name;
  } cases[] = {
      {old_id, "older sequence"},
      {new_id ^ (1u << 17), "other type"},
      {KZM_DESC_INDEX(new_id) + 1, "bare index of a free entry"},
      {make_id(0x1ffff, kType, 2), "index beyond the table"},
      {new_id | 0x80000000u, "bit 31 set"},
      {0, "zero"},
  };
  for (const Case &c : cases) {
    void *object = &a;
    EXPECT_FALSE(kzm_desc_lookup(c.id, &object)) << c.name;
    EXPECT_EQ(object, &a) << c.name;
    EXPECT_FALSE(kzm_desc_call(c.id, nullptr, &a)) << c.name;
    EXPECT_EQ(kzm_desc_free(c.id), 0) << c.name;
    char line[64];
    snprintf(line, sizeof line, "W:desc: free: invalid desc %08x", c.id);
    EXPECT_EQ(log_.count(line), 1u) << c.name;
  }
  EXPECT_EQ(recorder_.destroyed, std::vector<int>{1});

  // Refusing the forged ids left the free list intact: two distinct entries.
  uint32_t x = kzm_desc_alloc(kType, nullptr, nullptr);
  uint32_t y = kzm_desc_alloc(kType, nullptr, nullptr);
  EXPECT_NE(KZM_DESC_INDEX(x), KZM_DESC_INDEX(y));
  void *object = nullptr;
  EXPECT_TRUE(kzm_desc_lookup(new_id, &object));
  EXPECT_EQ(object, &b);
}

TEST_F(DescTest, FreeListReusesLastFreedFirst) {
  DescTable table(8);
  uint32_t a = kzm_desc_alloc(kType, nullptr, nullptr);
  uint32_t b = kzm_desc_alloc(kType, nullptr, nullptr);
  uint32_t c = kzm_desc_alloc(kType, nullptr, nullptr);
  EXPECT_EQ(KZM_DESC_INDEX(c), 6u);
  kzm_desc_free(b);
  kzm_desc_free(a);
  EXPECT_EQ(KZM_DESC_INDEX(kzm_desc_alloc(kType, nullptr, nullptr)), KZM_DESC_INDEX(a));
  EXPECT_EQ(KZM_DESC_INDEX(kzm_desc_alloc(kType, nullptr, nullptr)), KZM_DESC_INDEX(b));
  EXPECT_EQ(KZM_DESC_INDEX(kzm_desc_alloc(kType, nullptr, nullptr)), 7u);
}

TEST_F(DescTest, FreeReturnsDestructorResultAndCallReplacesObject) {
  DescTable table(8);
  Tagged first{1, 11}, second{2, -5};
  uint32_t id = kzm_desc_alloc(kType, record_destroy, &first);
  ASSERT_TRUE(kzm_desc_call(id, record_destroy, &second));
  void *object = nullptr;
  ASSERT_TRUE(kzm_desc_lookup(id, &object));
  EXPECT_EQ(object, &second);
  EXPECT_TRUE(kzm_desc_lookup(id, nullptr));
  EXPECT_EQ(kzm_desc_free(id), -5);
  EXPECT_EQ(recorder_.destroyed, std::vector<int>{2});
  EXPECT_FALSE(kzm_desc_lookup(id, nullptr));

  uint32_t plain = kzm_desc_alloc(kType, record_destroy, &first);
  ASSERT_TRUE(kzm_desc_call(plain, nullptr, &second));
  EXPECT_EQ(kzm_desc_free(plain), 0);
  EXPECT_EQ(recorder_.destroyed, std::vector<int>{2});
}

uint32_t g_self_free_target;
int32_t free_other(void *) { return kzm_desc_free(g_self_free_target) + 1; }

TEST_F(DescTest, DestructorMayFreeDescriptors) {
  DescTable table(8);
  Tagged inner{1, 40};
  g_self_free_target = kzm_desc_alloc(kType, record_destroy, &inner);
  uint32_t outer = kzm_desc_alloc(kType, free_other, nullptr);
  EXPECT_EQ(kzm_desc_free(outer), 41);
  EXPECT_FALSE(kzm_desc_lookup(g_self_free_target, nullptr));
}

TEST_F(DescTest, OwnerSwitchAndKillOrder) {
  DescTable table(16);
  Tagged system{0, 0};
  uint32_t system_id = kzm_desc_alloc(KZM_DTYPE_MUTEX, record_destroy, &system);
  EXPECT_EQ(kzm_desc_pid(KZM_DESC_OWNER_APPLICATION), 0u);
  Tagged t1{1, 0}, t63a{2, 0}, t5{3, 0}, t63b{4, 0};
  std::vector<uint32_t> killed = {kzm_desc_alloc(1, record_destroy, &t1),
                                  kzm_desc_alloc(63, record_destroy, &t63a),
                                  kzm_desc_alloc(5, record_destroy, &t5),
                                  kzm_desc_alloc(63, record_destroy, &t63b)};
  EXPECT_EQ(kzm_desc_pid(2), 1u);
  uint32_t other_owner = kzm_desc_alloc(63, record_destroy, &system);
  EXPECT_EQ(kzm_desc_pid(KZM_DESC_OWNER_APPLICATION), 2u);

  kzm_desc_kill(KZM_DESC_OWNER_APPLICATION);
  EXPECT_EQ(recorder_.destroyed, (std::vector<int>{4, 2, 3, 1}));
  EXPECT_TRUE(kzm_desc_lookup(system_id, nullptr));
  EXPECT_TRUE(kzm_desc_lookup(other_owner, nullptr));

  log_.clear();
  for (uint32_t id : killed) {
    EXPECT_FALSE(kzm_desc_lookup(id, nullptr));
    EXPECT_FALSE(kzm_desc_call(id, nullptr, nullptr));
    EXPECT_EQ(kzm_desc_free(id), 0);
  }
  EXPECT_TRUE(log_.lines().empty()) << "freeing a killed id is silent";
  EXPECT_EQ(recorder_.destroyed.size(), 4u);

  // The killed entries are free again: the table holds 16 - 2 more.
  int more = 0;
  while (kzm_desc_alloc(kType, nullptr, nullptr)) ++more;
  EXPECT_EQ(more, 14);
}

struct KillProbe {
  uint32_t own_id;
  uint32_t earlier_id;
  bool own_found;
  bool earlier_found;
};

int32_t probe_lookups(void *object) {
  auto *p = static_cast<KillProbe *>(object);
  p->own_found = kzm_desc_lookup(p->own_id, nullptr);
  p->earlier_found = p->earlier_id && kzm_desc_lookup(p->earlier_id, nullptr);
  return 0;
}

// A lookup during or after a kill must not hand out an object whose
// destructor has run or is running.
TEST_F(DescTest, KilledIdsAreNotHandedOutWhileDestructorsRun) {
  DescTable table(8);
  kzm_desc_pid(KZM_DESC_OWNER_APPLICATION);
  KillProbe first{}, second{};
  second.own_id = kzm_desc_alloc(kType, probe_lookups, &second);
  first.own_id = kzm_desc_alloc(kType, probe_lookups, &first);
  second.earlier_id = first.own_id;  // the list runs newest first
  kzm_desc_kill(KZM_DESC_OWNER_APPLICATION);
  EXPECT_FALSE(first.own_found);
  EXPECT_FALSE(second.own_found);
  EXPECT_FALSE(second.earlier_found);
}

TEST_F(DescTest, FreedIdIsGoneBeforeItsDestructorRuns) {
  DescTable table(8);
  KillProbe probe{};
  probe.own_id = kzm_desc_alloc(kType, probe_lookups, &probe);
  kzm_desc_free(probe.own_id);
  EXPECT_FALSE(probe.own_found);
}

TEST_F(DescTest, FreeByDtypeDestroysOnlyCurrentOwnersType) {
  DescTable table(16);
  Tagged a{1, 0}, b{2, 0}, c{3, 0}, d{4, 0};
  kzm_desc_pid(2);
  uint32_t ids[] = {kzm_desc_alloc(30, record_destroy, &a), kzm_desc_alloc(31, record_destroy, &b),
                    kzm_desc_alloc(30, record_destroy, &c)};
  kzm_desc_pid(3);
  uint32_t other_owner = kzm_desc_alloc(30, record_destroy, &d);
  kzm_desc_pid(2);
  kzm_desc_free_by_dtype(30);
  EXPECT_EQ(recorder_.destroyed, (std::vector<int>{3, 1}));
  EXPECT_FALSE(kzm_desc_lookup(ids[0], nullptr));
  EXPECT_TRUE(kzm_desc_lookup(ids[1], nullptr));
  EXPECT_FALSE(kzm_desc_lookup(ids[2], nullptr));
  EXPECT_TRUE(kzm_desc_lookup(other_owner, nullptr));

  for (uint32_t bad : {0u, 64u}) kzm_desc_free_by_dtype(bad);
  EXPECT_EQ(log_.count("W:desc: desc_free_by_dtype: bad dtype 0."), 1u);
  EXPECT_EQ(log_.count("W:desc: desc_free_by_dtype: bad dtype 64."), 1u);
}

TEST_F(DescTest, DynamicTypes) {
  DescTable table(4);
  for (int32_t expected = 22; expected <= 62; ++expected)
    ASSERT_EQ(kzm_desc_dtype_alloc(), expected);
  EXPECT_EQ(kzm_desc_dtype_alloc(), -1);

  log_.clear();
  kzm_desc_dtype_free(40);
  kzm_desc_dtype_free(40);
  kzm_desc_dtype_free(5);
  kzm_desc_dtype_free(63);
  kzm_desc_dtype_free(70);
  EXPECT_EQ(log_.lines(), (std::vector<std::string>{"W:desc: dtype_free: already freed dtype 40.",
                                                    "W:desc: dtype_free: reserved dtype 5.",
                                                    "W:desc: dtype_free: reserved dtype 63.",
                                                    "W:desc: dtype_free: bad dtype 70."}));
  EXPECT_EQ(kzm_desc_dtype_alloc(), 40);
  EXPECT_EQ(kzm_desc_dtype_alloc(), -1);
}

TEST_F(DescTest, ListShowsOneOwner) {
  DescTable table(8);
  kzm_desc_pid(3);
  uint32_t a = kzm_desc_alloc(2, nullptr, nullptr);
  uint32_t b = kzm_desc_alloc(40, nullptr, nullptr);
  uint32_t c = kzm_desc_alloc(2, nullptr, nullptr);
  kzm_desc_free(a);
  log_.clear();
  kzm_desc_list(3);
  char line_c[40], line_b[40];
  snprintf(line_c, sizeof line_c, "I:desc: found %08x", c);
  snprintf(line_b, sizeof line_b, "I:desc: found %08x", b);
  EXPECT_EQ(log_.lines(), (std::vector<std::string>{line_c, line_b, "I:desc: found 2 desc[s]"}));
}

using DescDeathTest = DescTest;

TEST_F(DescDeathTest, BadOwnerIsFatal) {
  DescTable table(4);
  log_to_stderr();
  EXPECT_DEATH(kzm_desc_pid(4), "F:desc: pid: bad pid 4");
  EXPECT_DEATH(kzm_desc_list(4), "F:desc: list: bad pid 4");
  EXPECT_DEATH(kzm_desc_kill(5), "F:desc: kill: bad pid 5");
}

// Lookups racing frees, reuse and kills. Destroyed objects are kept (never
// deleted) so a fault shows as a wrong answer rather than a crash. A lookup
// that starts after a destructor began must not return that object; an id
// must never yield another id's object.
struct RaceObject {
  uint32_t id = 0;
  std::atomic<uint64_t> destroyed_at{0};
};

std::atomic<uint64_t> g_race_clock{1};

int32_t race_destroy(void *object) {
  uint64_t now = g_race_clock.fetch_add(1);
  static_cast<RaceObject *>(object)->destroyed_at.store(now);
  return 0;
}

class LookupRace {
 public:
  static constexpr int kSlots = 16;
  static constexpr int kReaders = 3;

  LookupRace() {
    for (auto &slot : published_) slot.store(0);
    for (int i = 0; i < kReaders; ++i) readers_.emplace_back([this] { read_until_done(); });
  }

  // Allocates an object for the current owner and publishes its id.
  uint32_t add(int slot) {
    RaceObject &object = objects_.emplace_back();
    uint32_t id = kzm_desc_alloc(kType, race_destroy, nullptr);
    if (!id) return 0;
    object.id = id;
    kzm_desc_call(id, race_destroy, &object);
    published_[slot].store(id);
    return id;
  }

  uint32_t published(int slot) { return published_[slot].load(); }

  uint64_t finish() {
    done_.store(true);
    for (auto &t : readers_) t.join();
    return faults_.load();
  }

 private:
  void read_until_done() {
    for (uint32_t round = 0; !done_.load() || round < 1000; ++round) {
      uint32_t id = published_[round % kSlots].load();
      uint64_t started = g_race_clock.load();
      void *found = nullptr;
      if (!kzm_desc_lookup(id, &found) || !found) continue;
      auto *object = static_cast<RaceObject *>(found);
      uint64_t destroyed = object->destroyed_at.load();
      if (object->id != id || (destroyed && destroyed < started)) faults_.fetch_add(1);
    }
  }

  std::atomic<uint32_t> published_[kSlots];
  std::deque<RaceObject> objects_;
  std::vector<std::thread> readers_;
  std::atomic<bool> done_{false};
  std::atomic<uint64_t> faults_{0};
};

TEST_F(DescTest, LookupRacingFreeNeverHandsOutDestroyedObject) {
  DescTable table(LookupRace::kSlots);
  LookupRace race;
  for (int round = 0; round < 40000; ++round) {
    int slot = round % LookupRace::kSlots;
    if (uint32_t old = race.published(slot)) kzm_desc_free(old);
    ASSERT_NE(race.add(slot), 0u);
  }
  EXPECT_EQ(race.finish(), 0u);
}

TEST_F(DescTest, LookupRacingKillNeverHandsOutDestroyedObject) {
  DescTable table(LookupRace::kSlots);
  kzm_desc_pid(2);
  LookupRace race;
  for (int round = 0; round < 3000; ++round) {
    for (int slot = 0; slot < LookupRace::kSlots; ++slot) ASSERT_NE(race.add(slot), 0u);
    kzm_desc_kill(2);
  }
  EXPECT_EQ(race.finish(), 0u);
}

// Threads that are not registered with the thread layer allocate and free
// descriptors too; the table lock must serialise them.
TEST_F(DescTest, LockedTableServesConcurrentThreads) {
  constexpr int kThreads = 4, kRounds = 20000, kHeld = 8;
  DescTable table(kThreads * kHeld);
  kzm_desc_start();
  std::atomic<int> failures{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&failures, t] {
      uint32_t type = 40 + t;
      int tags[kHeld];
      uint32_t held[kHeld] = {};
      for (int round = 0; round < kRounds; ++round) {
        int k = round % kHeld;
        if (held[k]) {
          void *object = nullptr;
          if (!kzm_desc_lookup(held[k], &object) || object != &tags[k]) failures++;
          kzm_desc_free(held[k]);
        }
        held[k] = kzm_desc_alloc(type, nullptr, &tags[k]);
        if (!held[k]) failures++;
      }
      for (uint32_t id : held) kzm_desc_free(id);
    });
  }
  for (auto &t : threads) t.join();
  EXPECT_EQ(failures.load(), 0);
  int free_entries = 0;
  while (kzm_desc_alloc(kType, nullptr, nullptr)) ++free_entries;
  EXPECT_EQ(free_entries, kThreads * kHeld) << "every entry came back exactly once";
  EXPECT_TRUE(log_.lines().size() == 1) << "no warnings";
  kzm_desc_shutdown();
}

TEST_F(DescDeathTest, ShutdownWithoutStartIsAnAssertion) {
  DescTable table(4);
  log_to_stderr();
  EXPECT_DEATH(kzm_desc_shutdown(), "kzm-desc:[0-9]+: function `kzm_desc_shutdown'");
}

}  // namespace
