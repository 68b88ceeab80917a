#include "stand-ins/print-results.h"

#include <map>
#include <utility>

namespace {

// Main thread only.
std::map<int, std::pair<bool, int>> g_print_results;

}  // namespace

void OnRealGeneratorPrintFinished(int job, bool failed, int code) {
  g_print_results[job] = {failed, code};
}

bool GetRealGeneratorPrintResult(int job, bool *failed, int *code) {
  auto found = g_print_results.find(job);
  if (found == g_print_results.end()) return false;
  *failed = found->second.first;
  *code = found->second.second;
  return true;
}

void EnsurePrintPlaceholder() {}
void ResetRealGeneratorSlotsOf(int) {}
void MarkRealGeneratorSeen(int) {}
void UpdateRealGenerator() {}
