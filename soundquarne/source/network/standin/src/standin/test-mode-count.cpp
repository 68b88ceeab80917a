// The count of test-menu entries for the cabinet state report.
#include "ovm-serv.h"

namespace {

int32_t g_test_mode_entries;

}  // namespace

void CountTestModeEntry() { ++g_test_mode_entries; }
int32_t GetTestModeEntryCount() { return g_test_mode_entries; }
