// The test-menu entries the cabinet state report carries.
#include "ovm-serv.h"

namespace {

int32_t g_test_mode_entries;

}  // namespace

void CountTestModeEntry() { ++g_test_mode_entries; }
int32_t GetTestModeEntryCount() { return g_test_mode_entries; }
