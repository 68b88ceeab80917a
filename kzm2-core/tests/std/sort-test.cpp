/*
 * Checks two in-place sorts over raw elements, sort_insert and sort_select, each in a plain form
 * and in a form that hands a context pointer to the comparison. Small cases are written as text,
 * parsed into records, sorted and shown as text again, so the tags pin the exact place of equal
 * elements. The logging comparison also pins which elements are compared and in which order.
 * Random inputs are held against a recursive reference, and large integer inputs against
 * std::sort, run on a thread with a small stack.
 */
#include <gtest/gtest.h>
#include <pthread.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "kzm-sort.h"

namespace {

// Records of a key and a tag; only the key takes part in comparisons, so the
// tags show where equal elements end up.
struct rec {
  int32_t key;
  char tag;
};

int32_t compare_rec(const void *a, const void *b) {
  int32_t x = static_cast<const rec *>(a)->key;
  int32_t y = static_cast<const rec *>(b)->key;
  // Compares instead of subtracting, so keys far apart cannot overflow the result.
  return x < y ? -1 : x > y ? 1 : 0;
}

struct compare_log {
  std::vector<std::pair<int32_t, int32_t>> calls;
};

int32_t compare_rec_logged(void *context, const void *a, const void *b) {
  auto *log = static_cast<compare_log *>(context);
  // Keeps the argument order, so a test can tell comparing (1, 2) from comparing (2, 1).
  log->calls.emplace_back(static_cast<const rec *>(a)->key, static_cast<const rec *>(b)->key);
  return compare_rec(a, b);
}

std::vector<rec> parse(const std::string &text) {
  std::vector<rec> out;
  // A record takes three characters: one digit, one tag and a separator. "2a 1a " gives {2, 'a'}
  // and {1, 'a'}; keys are therefore limited to 0 to 9.
  for (size_t i = 0; i + 1 < text.size(); i += 3) out.push_back({text[i] - '0', text[i + 1]});
  return out;
}

// Undoes parse for one-digit keys. A space follows the last record too, which is why the expected
// strings end in one.
std::string show(const std::vector<rec> &v) {
  std::string s;
  for (const rec &r : v) s += std::string(1, (char)('0' + r.key)) + r.tag + " ";
  return s;
}

using sort_fn = void (*)(void *, int32_t, int32_t, sort_compare_fn);

struct order_case {
  const char *input;
  const char *expected;
};

// In "2a 2b 1a " the first element is the pivot. 2b equals it and is passed over, 1a is smaller
// and changes places with it, giving "1a 2b 2a ". The rest, 2b and 2a, are equal and stay, so 2b
// ends up before 2a: the sort is not stable, and callers may see that order.
TEST(Sort, PartitionSortPutsEqualElementsWhereItsPartitionLeavesThem) {
  const order_case cases[] = {
      {"2a 1a ", "1a 2a "},
      {"2a 1a 2b 1b 2c ", "1a 1b 2b 2a 2c "},
      {"3a 3b 3c 3d ", "3a 3b 3c 3d "},
      {"1a 1b 2a ", "1a 1b 2a "},
      {"2a 2b 1a ", "1a 2b 2a "},
      {"3a 1a 2a 1b 3b 2b ", "1a 1b 2a 2b 3b 3a "},
  };
  for (const order_case &c : cases) {
    std::vector<rec> v = parse(c.input);
    sort_insert(v.data(), (int32_t)v.size(), sizeof(rec), compare_rec);
    EXPECT_EQ(show(v), c.expected) << "input " << c.input;
    compare_log log;
    // The first sort worked in place, so the input is parsed again before the context form runs.
    v = parse(c.input);
    sort_insert_r(v.data(), (int32_t)v.size(), sizeof(rec), compare_rec_logged, &log);
    EXPECT_EQ(show(v), c.expected) << "input " << c.input << " (context form)";
  }
}

// In "2a 1a 1b 2b " the first smallest is 1a, which trades places with 2a; then 1b trades places
// with 2a again, giving "1a 1b 2a 2b ". In "2a 2b 1a " the swap carries 2a behind 2b, so equal
// keys can change order here as well.
TEST(Sort, SelectionSortTakesTheFirstSmallestAndSwapsItForward) {
  const order_case cases[] = {
      {"3a 1a 2a ", "1a 2a 3a "},
      {"2a 2b 1a ", "1a 2b 2a "},
      {"2a 1a 1b 2b ", "1a 1b 2a 2b "},
      {"1a ", "1a "},
  };
  for (const order_case &c : cases) {
    std::vector<rec> v = parse(c.input);
    sort_select(v.data(), (int32_t)v.size(), sizeof(rec), compare_rec);
    EXPECT_EQ(show(v), c.expected) << "input " << c.input;
    compare_log log;
    v = parse(c.input);
    sort_select_r(v.data(), (int32_t)v.size(), sizeof(rec), compare_rec_logged, &log);
    EXPECT_EQ(show(v), c.expected) << "input " << c.input << " (context form)";
  }
}

TEST(Sort, ComparisonSequencesOnSmallInputs) {
  compare_log log;
  std::vector<rec> v = parse("2a 1a ");
  sort_insert_r(v.data(), 2, sizeof(rec), compare_rec_logged, &log);
  ASSERT_FALSE(log.calls.empty());
  // The later element is passed first and the pivot second.
  EXPECT_EQ(log.calls[0], std::make_pair(1, 2));
  EXPECT_EQ(show(v), "1a 2a ");

  // All equal: only the pivot search runs, one comparison per other element.
  log.calls.clear();
  v = parse("5a 5b 5c 5d 5e ");
  sort_insert_r(v.data(), 5, sizeof(rec), compare_rec_logged, &log);
  EXPECT_EQ(log.calls.size(), 4u);
  EXPECT_EQ(show(v), "5a 5b 5c 5d 5e ");

  // Selection sort of three elements compares each pair once.
  log.calls.clear();
  v = parse("3a 1a 2a ");
  sort_select_r(v.data(), 3, sizeof(rec), compare_rec_logged, &log);
  // The smallest element so far is the first argument. 3 meets 1, 1 takes over and meets 2; after
  // the swap the array is 3, 2 from the second place on, which gives the last pair.
  std::vector<std::pair<int32_t, int32_t>> expected = {{3, 1}, {1, 2}, {3, 2}};
  EXPECT_EQ(log.calls, expected);
}

TEST(Sort, CountBelowTwoTouchesNothing) {
  int32_t calls = 0;
  auto counting = [](void *context, const void *, const void *) -> int32_t {
    ++*static_cast<int32_t *>(context);
    return 0;
  };
  rec one[1] = {{7, 'x'}};
  // The array holds a single element, so a sort that took -5 for a large unsigned count would read
  // outside it.
  for (int32_t n : {0, 1, -5}) {
    sort_insert_r(one, n, sizeof(rec), counting, &calls);
    sort_select_r(one, n, sizeof(rec), counting, &calls);
  }
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(one[0].key, 7);
}

TEST(Sort, ContextReachesEveryComparison) {
  struct ctx {
    int32_t calls;
    int32_t wrong;
  } c = {0, 0};
  // A lambda converts to a plain function pointer only without captures. A static variable can be
  // used in it uncaptured, so the expected address goes through one.
  static ctx *expected_ctx;
  expected_ctx = &c;
  auto check = [](void *context, const void *a, const void *b) -> int32_t {
    auto *x = static_cast<ctx *>(context);
    ++x->calls;
    if (x != expected_ctx) ++x->wrong;
    return compare_rec(a, b);
  };
  std::vector<rec> v = parse("4a 2a 9a 1a 4b 7a 2b ");
  sort_insert_r(v.data(), (int32_t)v.size(), sizeof(rec), check, &c);
  sort_select_r(v.data(), (int32_t)v.size(), sizeof(rec), check, &c);
  // Without this check, a sort that made no comparison would pass with wrong still at 0.
  EXPECT_GT(c.calls, 0);
  EXPECT_EQ(c.wrong, 0);
}

// The fully recursive form of the partition sort: the bounded-stack sort must
// leave every element exactly where this one does.
void reference_partition_sort(rec *base, int32_t n) {
  if (n < 2) return;
  // Finds the first element that differs from base[0] and leaves the smaller of the two as pivot.
  // At least one element is then larger than the pivot, so both parts of the later split are
  // non-empty and the recursion ends.
  int32_t i = 1;
  for (; i < n; ++i) {
    int32_t r = compare_rec(&base[i], &base[0]);
    if (r < 0) std::swap(base[0], base[i]);
    if (r != 0) break;
  }
  if (i == n) return;
  int32_t left = 1, right = 0;
  // The first left elements are at most the pivot and the last right elements are above it. The
  // pivot itself stays at index 0, since left starts at 1.
  while (left + right < n) {
    while (left + right < n && compare_rec(&base[left], &base[0]) <= 0) ++left;
    while (left + right < n && compare_rec(&base[n - right - 1], &base[0]) > 0) ++right;
    // Both scans stopped on misplaced elements, which must be two different ones, so one swap puts
    // both on their proper side.
    if (left + right < n) {
      std::swap(base[left], base[n - right - 1]);
      ++left;
      ++right;
    }
  }
  reference_partition_sort(base, left);
  reference_partition_sort(base + left, right);
}

TEST(Sort, PartitionSortMatchesTheRecursiveOrderOnRandomInputs) {
  std::mt19937 rng(1234);
  for (int round = 0; round < 300; ++round) {
    int32_t n = (int32_t)(rng() % 40);
    // One to six different keys among up to 39 records make equal elements frequent, while the
    // tags stay distinct.
    int32_t keys = 1 + (int32_t)(rng() % 6);
    std::vector<rec> v(n);
    for (int32_t i = 0; i < n; ++i) v[i] = {(int32_t)(rng() % keys), (char)('A' + i)};
    std::vector<rec> expected = v;
    reference_partition_sort(expected.data(), n);
    sort_insert(v.data(), n, sizeof(rec), compare_rec);
    ASSERT_EQ(show(v), show(expected)) << "round " << round;
  }
}

int32_t compare_int(const void *a, const void *b) {
  int32_t x = *static_cast<const int32_t *>(a);
  int32_t y = *static_cast<const int32_t *>(b);
  return x < y ? -1 : x > y ? 1 : 0;
}

struct big_case {
  const char *name;
  std::vector<int32_t> data;
};

std::vector<big_case> big_inputs(int32_t n) {
  std::vector<big_case> out;
  std::vector<int32_t> v(n);
  for (int32_t i = 0; i < n; ++i) v[i] = i;
  out.push_back({"ascending", v});
  std::reverse(v.begin(), v.end());
  out.push_back({"descending", v});
  for (int32_t i = 0; i < n; ++i) v[i] = i / 7;
  out.push_back({"ascending runs of equal keys", v});
  // Rises and falls again: for n = 8 it is 0 1 2 3 4 3 2 1.
  for (int32_t i = 0; i < n; ++i) v[i] = i < n / 2 ? i : n - i;
  out.push_back({"organ pipe", v});
  std::mt19937 rng(99);
  for (int32_t i = 0; i < n; ++i) v[i] = (int32_t)(rng() % 1000);
  out.push_back({"random", v});
  return out;
}

struct stack_job {
  sort_fn fn;
  std::vector<int32_t> *data;
};

void *run_sort(void *arg) {
  auto *job = static_cast<stack_job *>(arg);
  job->fn(job->data->data(), (int32_t)job->data->size(), sizeof(int32_t), compare_int);
  return nullptr;
}

// Runs the sort on a thread with a small stack, so sorted inputs that split
// off one element per level would overflow it if the depth followed them.
void sort_on_small_stack(sort_fn fn, std::vector<int32_t> *data) {
  pthread_attr_t attr;
  ASSERT_EQ(pthread_attr_init(&attr), 0);
  // With 8000 elements, one stack frame per element would leave less than 33 bytes for each.
  ASSERT_EQ(pthread_attr_setstacksize(&attr, 256 * 1024), 0);
  stack_job job = {fn, data};
  pthread_t thread;
  ASSERT_EQ(pthread_create(&thread, &attr, run_sort, &job), 0);
  // The job lives on this function's stack, so the thread has to finish before the function
  // returns.
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attr);
}

TEST(Sort, LargeInputsComeOutSortedWithinABoundedStack) {
  for (big_case &c : big_inputs(8000)) {
    std::vector<int32_t> expected = c.data;
    std::sort(expected.begin(), expected.end());
    sort_on_small_stack(sort_insert, &c.data);
    EXPECT_EQ(c.data, expected) << c.name;
  }
}

TEST(Sort, SelectionSortOrdersMediumInputs) {
  // Smaller than the inputs above because selection compares every pair: 600 elements already take
  // 179,700 comparisons.
  for (big_case &c : big_inputs(600)) {
    std::vector<int32_t> expected = c.data;
    std::sort(expected.begin(), expected.end());
    sort_select(c.data.data(), (int32_t)c.data.size(), sizeof(int32_t), compare_int);
    EXPECT_EQ(c.data, expected) << c.name;
  }
}

TEST(Sort, WideElementsAreExchangedWhole) {
  struct wide {
    int32_t key;
    char body[37];
  };
  std::vector<wide> v(50);
  for (int i = 0; i < 50; ++i) {
    // 37 and 50 share no factor, so each key from 0 to 49 occurs once: 0, 37, 24 and so on.
    v[i].key = (i * 37) % 50;
    for (char &ch : v[i].body) ch = (char)(v[i].key + 1);
  }
  // compare_int can be used because key is the first member and so sits at the element's own
  // address.
  sort_insert(v.data(), 50, sizeof(wide), compare_int);
  for (int i = 0; i < 50; ++i) {
    ASSERT_EQ(v[i].key, i);
    for (char ch : v[i].body) ASSERT_EQ(ch, (char)(i + 1));
  }
}

}  // namespace
