/*
 * Exercises the player's system settings, commands, counters, log hooks and allocator through
 * direct calls. The fixture starts the player before each test and terminates it afterwards, so a
 * changed setting needs no restoring by hand. Expected messages are looked up in the reports the
 * host captured; clearing them first keeps an earlier line from satisfying the check. Tests that
 * call Term() themselves take over the player's lifetime, and must terminate again whatever they
 * start afterwards.
 */
#include <gtest/gtest.h>

#include <string>

#include "ixa-heap.h"
#include "ixa-log.h"
#include "ixa-sys.h"
#include "ixa-system.h"
#include "ixa-test-host.h"
#include "kzm-std.h"

using SystemTest = IxaPlayerTest;

// Later tests build on these values: the flag and verbosity tests derive their results from 0x1800
// and 0xC0.
TEST_F(SystemTest, DefaultsAfterInit) {
  EXPECT_EQ(ixa_system_get_flags(), 0x1800u);
  EXPECT_EQ(ixa_get_create_level(), 0);
  EXPECT_EQ(ixa_sys_curve_tolerance(), 0.5f);
  EXPECT_EQ(ixa_sys_update_counter(), 1);
  EXPECT_EQ(ixa_get_current_stream(), 0);
  EXPECT_EQ(ixa_get_current_layer(), 0);
  EXPECT_EQ(ixa_log_verbose(), 0xC0u);
}

TEST_F(SystemTest, FlagsTakeMaskedBits) {
  EXPECT_EQ(ixa_system_set_flags(0x10, 0x10), 0);
  EXPECT_EQ(ixa_system_get_flags(), 0x1810u);
  // The first argument selects bits and the second supplies their values. Bits 0 and 16 are
  // already clear here, so nothing changes.
  ixa_system_set_flags(0x10001, 0);
  EXPECT_EQ(ixa_system_get_flags(), 0x1810u);
  // Only the selected bit goes: 0x1810 without 0x1000 is 0x810.
  ixa_system_set_flags(0x1000, 0);
  EXPECT_EQ(ixa_system_get_flags(), 0x810u);
}

TEST_F(SystemTest, CreateLevelRange) {
  EXPECT_EQ(ixa_set_create_level(127), 0);
  EXPECT_EQ(ixa_get_create_level(), 127);
  host.clear();
  // 127 is the highest level accepted; a refused level leaves the earlier one in place.
  EXPECT_EQ(ixa_set_create_level(128), IXA_E_ARG);
  EXPECT_EQ(ixa_get_create_level(), 127);
  EXPECT_TRUE(host.logged(1, "ixa_set_create_level create level[128] is invalid."));
}

TEST_F(SystemTest, SettingsAreStored) {
  EXPECT_EQ(ixa_system_set_float_value(0.25f), 0.25f);
  EXPECT_EQ(ixa_sys_curve_tolerance(), 0.25f);
  ixa_system_set_value(1);
  EXPECT_TRUE(ixa_sys_tolerant_errors());
  EXPECT_EQ(ixa_system_get_frame_stats(nullptr), IXA_E_ARG);
  // Filled with nines so that the zeros below prove all four words were written.
  uint32_t stats[4] = {9, 9, 9, 9};
  EXPECT_EQ(ixa_system_get_frame_stats(stats), 0);
  for (uint32_t s : stats) EXPECT_EQ(s, 0u);
}

TEST_F(SystemTest, VersionTextAndEnvironment) {
  const char *version = nullptr;
  EXPECT_EQ(ixa_system_command(IXA_CMD_VERSION, &version), 0);
  EXPECT_STREQ(version, "2.14.18");
  char buffer[32];
  EXPECT_GT(std_getenv("/env/ixa/version", buffer, sizeof buffer), 0);
  EXPECT_STREQ(buffer, "2.14.18");
  EXPECT_GT(std_getenv("/env/ixa/revision", buffer, sizeof buffer), 0);
  EXPECT_STREQ(buffer, "r3496");
}

TEST_F(SystemTest, UnknownCommandsAndBadLayers) {
  host.clear();
  EXPECT_EQ(ixa_system_command(99), IXA_E_ARG);
  EXPECT_TRUE(host.logged(1, "ixa_system_command(99) unknown command"));
  host.clear();
  EXPECT_EQ(ixa_system_command(IXA_CMD_XML_CONTROLLER, 0, 1), IXA_E_ARG);
  EXPECT_EQ(host.at(1).size(), 1u);
  // No layer has been created in this test, so the count is 0.
  EXPECT_EQ(ixa_system_command(IXA_CMD_LAYER_COUNT), 0);
  EXPECT_EQ(ixa_system_command(1, nullptr), 0);
  EXPECT_EQ(ixa_system_command(2, nullptr), 0);
}

TEST_F(SystemTest, ValidDataVersionTable) {
  int32_t v = -1;
  ixa_system_command(IXA_CMD_GET_DATA_VERSION, 0x1101u, 0x1301u, &v);
  EXPECT_EQ(v, 0x10CFF);
  ixa_system_command(IXA_CMD_SET_DATA_VERSION, 0x1101u, 0x1301u, 0x20000);
  ixa_system_command(IXA_CMD_GET_DATA_VERSION, 0x1101u, 0x1301u, &v);
  EXPECT_EQ(v, 0x20000);
  host.clear();
  // An unknown pair still returns 0; the failure shows only in the log and in the value, which
  // drops from 0x20000 to 0.
  EXPECT_EQ(ixa_system_command(IXA_CMD_GET_DATA_VERSION, 0x1102u, 0x1300u, &v), 0);
  EXPECT_EQ(v, 0);
  EXPECT_TRUE(host.logged(1, "ixa_do_get_valid_data_version unknown dtype=0x1102, vtype=0x1300"));
  // This set also returns 0, yet the entry for 0x1300 reads 0x10000 afterwards, not 5.
  EXPECT_EQ(ixa_system_command(IXA_CMD_SET_DATA_VERSION, 0x1100u, 0x1302u, 5), 0);
  ixa_system_command(IXA_CMD_GET_DATA_VERSION, 0x1100u, 0x1300u, &v);
  EXPECT_EQ(v, 0x10000);
}

TEST_F(SystemTest, VerboseCommandTakesTheAllId) {
  // From the default 0xC0, selecting 0x40 with value 0 leaves 0x80.
  EXPECT_EQ(ixa_system_command(IXA_CMD_VERBOSE, IXA_ALL_ID, 0x40u, 0u), 0);
  EXPECT_EQ(ixa_log_verbose(), 0x80u);
  EXPECT_EQ(ixa_system_command(IXA_CMD_VERBOSE, 0x10001, 0x40u, 0x40u), IXA_E_ARG);
  EXPECT_TRUE(host.logged(1, "\"ixa_layer_set_verbose_state\" layer ID 0x10001 is not layer ID."));
}

TEST_F(SystemTest, LogHookCommandRejectsLevelsOutsideTheTable) {
  EXPECT_EQ(ixa_system_command(IXA_CMD_LOG_HOOK, 5, nullptr), IXA_E_ARG);
  // Level 5 was refused with a null hook; this line shows that the level 3 hook survived.
  ixa_log_info("ixa-test", "still hooked");
  EXPECT_TRUE(host.logged(3, "still hooked"));
}

TEST_F(SystemTest, UpdateCounterNeverReadsZero) {
  // The counter runs from 1 to 0xFFFF. Starting at 1, 65534 steps reach 0xFFFF and the last one
  // wraps to 1, skipping 0.
  for (int i = 0; i < 0xFFFF; i++) ixa_sys_update_counter_advance();
  EXPECT_EQ(ixa_sys_update_counter(), 1);
  EXPECT_EQ(ixa_sys_update_counter_advance(), 2);
}

TEST_F(SystemTest, IdGenerationKeepsElevenBits) {
  uint32_t first = ixa_sys_next_generation();
  // With the first call and these 2047, all 2048 values of 11 bits have been handed out, so the
  // next call repeats the first.
  for (int i = 0; i < 2047; i++) ixa_sys_next_generation();
  EXPECT_EQ(ixa_sys_next_generation(), first);
}

TEST_F(SystemTest, MemoryDebuggingThroughCommandsLeavesNothingAtTerm) {
  EXPECT_EQ(ixa_system_command(IXA_CMD_MEMORY_DEBUG, 1), 0);
  void *big = ixa_alloc(4000);
  void *small = ixa_alloc(24);
  ixa_free(big);
  // Compaction runs while the small block is still live, and that block must remain freeable
  // afterwards.
  EXPECT_EQ(ixa_system_command(IXA_CMD_MEMORY_COMPACT), 0);
  ixa_free(small);
  // Term runs in TearDown with the tracker still on and checks every host
  // block came back.
}

TEST_F(SystemTest, TermReportsRecordsLeftInTheAllocatorsAndFreesThem) {
  // Left allocated on purpose. Term still returns 0 and only warns, and TearDown then checks that
  // the host memory behind it came back.
  ixa_alloc(16);
  EXPECT_EQ(Term(), 0);  // reported after the warning check
  EXPECT_TRUE(host.logged(2, "c_16: found used memory"));
}

TEST_F(SystemTest, InitAgainAfterTerm) {
  EXPECT_EQ(Term(), 0);
  // The player keeps the address of its parameter block, so this local must stay in scope until
  // the ixa_system_term call below.
  ixa_render_params p = host.params();
  EXPECT_GT(ixa_system_init(&p, nullptr), 0);
  EXPECT_EQ(ixa_system_get_flags(), 0x1800u);
  EXPECT_EQ(ixa_system_term(), 0);
}

TEST_F(SystemTest, InitWithoutParametersRunsWithoutHostMemory) {
  EXPECT_EQ(Term(), 0);
  // Zeroes the allocation count left by the fixture's own start, so the final check covers only
  // the run without parameters.
  host.reset();
  ixa_system_init(nullptr, nullptr);
  EXPECT_EQ(ixa_alloc(16), nullptr);
  EXPECT_EQ(ixa_system_get_flags(), 0x1800u);
  EXPECT_EQ(ixa_system_term(), 0);
  EXPECT_EQ(host.host_allocations(), 0u);
}
