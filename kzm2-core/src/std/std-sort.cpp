// Selection and partition sorts over arrays of fixed-size elements.
#include "kzm-sort.h"

#include <stddef.h>

#include "kzm-log.h"

namespace {

// Both call forms go through one comparer so each algorithm exists once.
struct comparer {
  sort_compare_fn plain;
  sort_compare_r_fn with_context;
  void *context;
};

int32_t compare_at(const comparer *c, const char *a, const char *b) {
  return c->plain ? c->plain(a, b) : c->with_context(c->context, a, b);
}

char *element(char *base, int32_t index, int32_t size) {
  return base + (ptrdiff_t)index * size;
}

void exchange(char *a, char *b, int32_t size) {
  for (int32_t k = 0; k < size; ++k) {
    char t = a[k];
    a[k] = b[k];
    b[k] = t;
  }
}

void selection_sort(char *base, int32_t count, int32_t size, const comparer *c) {
  for (int32_t i = 0; i < count - 1; ++i) {
    int32_t m = i;
    for (int32_t j = i + 1; j < count; ++j)
      if (compare_at(c, element(base, m, size), element(base, j, size)) > 0) m = j;
    if (m != i) exchange(element(base, i, size), element(base, m, size), size);
  }
}

// Puts a pivot at element 0 that has a strictly greater element somewhere in
// the range; false when every element equals element 0.
bool choose_pivot(char *base, int32_t n, int32_t size, const comparer *c) {
  for (int32_t i = 1; i < n; ++i) {
    int32_t r = compare_at(c, element(base, i, size), base);
    if (r < 0) {
      exchange(base, element(base, i, size), size);
      return true;
    }
    if (r > 0) return true;
  }
  return false;
}

// Returns the size of the left part (pivot and everything not above it).
int32_t partition(char *base, int32_t n, int32_t size, const comparer *c, const char *op) {
  int32_t left = 1;
  int32_t right = 0;
  while (left + right < n) {
    while (left + right < n && compare_at(c, element(base, left, size), base) <= 0) ++left;
    while (left + right < n && compare_at(c, element(base, n - right - 1, size), base) > 0)
      ++right;
    if (left + right < n) {
      exchange(element(base, left, size), element(base, n - right - 1, size), size);
      ++left;
      ++right;
    }
  }
  if (left + right != n) log_assert("kzm-sort", __LINE__, op);
  return left;
}

// The parts are disjoint, so sorting the smaller one first by recursion and
// the larger one in the loop gives the same order as left-then-right while
// keeping the stack depth logarithmic.
void partition_sort(char *base, int32_t n, int32_t size, const comparer *c, const char *op) {
  while (n >= 2) {
    if (!choose_pivot(base, n, size, c)) return;
    int32_t left = partition(base, n, size, c, op);
    int32_t right = n - left;
    if (left <= right) {
      partition_sort(base, left, size, c, op);
      base = element(base, left, size);
      n = right;
    } else {
      partition_sort(element(base, left, size), right, size, c, op);
      n = left;
    }
  }
}

}  // namespace

extern "C" {

void sort_select(void *base, int32_t count, int32_t size, sort_compare_fn compare) {
  comparer c = {compare, nullptr, nullptr};
  selection_sort(static_cast<char *>(base), count, size, &c);
}

void sort_select_r(void *base, int32_t count, int32_t size, sort_compare_r_fn compare,
                   void *context) {
  comparer c = {nullptr, compare, context};
  selection_sort(static_cast<char *>(base), count, size, &c);
}

void sort_insert(void *base, int32_t count, int32_t size, sort_compare_fn compare) {
  comparer c = {compare, nullptr, nullptr};
  partition_sort(static_cast<char *>(base), count, size, &c, "sort_insert");
}

void sort_insert_r(void *base, int32_t count, int32_t size, sort_compare_r_fn compare,
                   void *context) {
  comparer c = {nullptr, compare, context};
  partition_sort(static_cast<char *>(base), count, size, &c, "sort_insert_r");
}

}  // extern "C"
