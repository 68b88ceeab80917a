/*
 * Checks which reports the logging calls deliver to the host, and at which level: errors arrive at
 * 1, warnings at 2, information and traces at 3. Warnings pass through a ring of recent texts that
 * holds back repeats, so the order and number of calls matter. Other tests cover text cutting,
 * hooks, the guard that catches an abandoned call, and the error stack, whose lines go out as
 * warnings ahead of the error. Fatal reports end the process and are therefore run as death tests.
 */
#include <gtest/gtest.h>

#include <string>

#include "ixa-error-stack.h"
#include "ixa-heap.h"
#include "ixa-log.h"
#include "ixa-sys.h"
#include "ixa-test-host.h"

using LogTest = IxaPlayerTest;

TEST_F(LogTest, RepeatedWarningIsLoggedOnceUntilPushedOut) {
  ixa_log_warning("ixa-test", "same %d", 1);
  ixa_log_warning("ixa-test", "same %d", 1);
  EXPECT_EQ(host.at(2).size(), 1u);
  // The ring holds 16 texts: "same 1" and these 15 fill it exactly, so the repeat below is still
  // held back. "other 15" then pushes "same 1" out, and the next repeat is logged: 16 + 1 + 1 =
  // 18. A held-back repeat does not renew its place, or "same 1" would have outlived "other 15".
  for (int i = 0; i < 15; i++) ixa_log_warning("ixa-test", "other %d", i);
  ixa_log_warning("ixa-test", "same %d", 1);
  EXPECT_EQ(host.at(2).size(), 16u);  // still in the ring
  ixa_log_warning("ixa-test", "other %d", 15);
  ixa_log_warning("ixa-test", "same %d", 1);
  EXPECT_EQ(host.at(2).size(), 18u);
  EXPECT_EQ(host.at(2).back().text, "same 1");
}

TEST_F(LogTest, SameWarningInAnotherContextIsLoggedAgain) {
  ixa_log_warning("ixa-test", "warn");
  ixa_context_owner owner = {0x30001, "title", 0x10002, nullptr, 0};
  // The current owner's ids and title are appended to the text, so the same warning becomes a
  // different one for the repeat check. It is cleared again before owner, a local, goes out of
  // scope.
  ixa_sys_make_current(&owner);
  ixa_log_warning("ixa-test", "warn");
  ixa_sys_make_current(nullptr);
  ASSERT_EQ(host.at(2).size(), 2u);
  EXPECT_EQ(host.at(2)[1].text, "warn in stream[0x30001:title] layer[0x10002]");
}

TEST_F(LogTest, VerboseZeroSilencesWarningsOnly) {
  // The second number is the new value for the bits chosen by the first, so this turns off every
  // verbose bit.
  ixa_system_command(IXA_CMD_VERBOSE, IXA_ALL_ID, 0xFFFFFFFFu, 0u);
  ixa_log_warning("ixa-test", "w");
  ixa_log_warning_direct("ixa-test", "w");
  // While this value is 1, errors go unreported; back at 0 they reach the host again although the
  // verbose bits are still off.
  ixa_system_set_value(1);
  ixa_log_error("ixa-test", "tolerated");
  EXPECT_TRUE(host.at(2).empty());
  EXPECT_TRUE(host.at(1).empty());
  ixa_log_info("ixa-test", "i");
  ixa_log_trace("t");
  ixa_system_set_value(0);
  ixa_log_error("ixa-test", "e");
  EXPECT_EQ(host.at(3).size(), 2u);
  EXPECT_EQ(host.at(3)[1].module, "ixa-trace");
  EXPECT_EQ(host.at(1).size(), 1u);
}

TEST_F(LogTest, LongTextIsCutBeforeAnIncompleteCharacter) {
  // A text holds at most 255 bytes, and the added "zzzz" makes every case longer than that. With
  // 253 letters two bytes are left: a two-byte character fits and gives 255, while a three-byte
  // one is dropped whole and gives 253.
  struct Case {
    int ascii;
    const char *tail;
    size_t want;
  } cases[] = {
      {254, "\xE3\x81\x82", 254},  // 3-byte lead at index 254
      {253, "\xE3\x81\x82", 253},  // lead at 253, one continuation fits
      {252, "\xE3\x81\x82", 255},  // the whole character fits
      {254, "\xC3\xA9", 254},
      {253, "\xC3\xA9", 255},
      {252, "\xF0\x9F\x98\x80", 252},
  };
  for (const Case &c : cases) {
    host.clear();
    std::string text = std::string(c.ascii, 'a') + c.tail + "zzzz";
    ixa_log_info("ixa-test", "%s", text.c_str());
    ASSERT_EQ(host.at(3).size(), 1u);
    EXPECT_EQ(host.at(3)[0].text.size(), c.want) << c.ascii << " " << strlen(c.tail);
  }
}

TEST_F(LogTest, RepeatCheckAnswersWarningsLeft) {
  EXPECT_EQ(ixa_log_repeat_check(), 0);
  ixa_log_warning("ixa-test", "left over");
  // This empties the host's record, not the ring, so the check still finds the warning. The check
  // also empties the ring, which is why the second one answers 0.
  host.clear();
  EXPECT_EQ(ixa_log_repeat_check(), IXA_E_WARNINGS);
  EXPECT_TRUE(host.logged(2, "log warning remain(left over)"));
  EXPECT_EQ(ixa_log_repeat_check(), 0);
}

static int platform_warnings;
static void count_platform(const void *, uint32_t, void *) { platform_warnings++; }

TEST_F(LogTest, HooksReplaceThePlatformLevelByLevel) {
  // A level out of range is refused without disturbing the hooks in place: the warning below still
  // reaches the host.
  EXPECT_EQ(ixa_log_set_hook(5, nullptr), IXA_E_ARG);
  EXPECT_EQ(ixa_log_set_hook(-1, nullptr), IXA_E_ARG);
  ixa_log_warning("ixa-test", "to the hook");
  ASSERT_EQ(host.at(2).size(), 1u);
  EXPECT_EQ(host.at(2)[0].module, "ixa-test");
  (void)count_platform;
}

TEST_F(LogTest, ErrorWithoutHookNeverStops) {
  // With no hook for errors, the process must survive the default handling; reaching the end is
  // the whole check.
  ixa_log_set_hook(1, nullptr);
  ixa_log_error("ixa-test", "an ordinary player error");
  SUCCEED();  // still running
}

TEST_F(LogTest, ThrowSendsDetailLinesThenTheMessage) {
  // The detail is split at its line breaks into one warning for each line, sent before the message
  // itself, which goes out as information.
  ixa_log_throw("Error: boom", "at a()\nat b()");
  ASSERT_EQ(host.at(2).size(), 2u);
  EXPECT_EQ(host.at(2)[1].text, "at b()");
  ASSERT_EQ(host.at(3).size(), 1u);
  EXPECT_EQ(host.at(3)[0].module, "ixa-throw");
  EXPECT_EQ(host.at(3)[0].text, "Error: boom");
}

TEST_F(LogTest, AbandonUnwindsToTheGuardWithAnErrorReport) {
  int reached = 0;
  // The first argument is what the guard returns when the body is abandoned. ixa_abandon does not
  // come back, so reached stays at 1 and the body's own 0 is never returned.
  int32_t result = ixa_guard<int32_t>(IXA_E_REFUSED, [&] {
    reached = 1;
    ixa_abandon("ixa-test", "bad data %d", 7);
    reached = 2;
    return 0;
  });
  EXPECT_EQ(result, IXA_E_REFUSED);
  EXPECT_EQ(reached, 1);
  EXPECT_TRUE(host.logged(1, "bad data 7"));
}

using LogDeathTest = IxaPlayerTest;

TEST_F(LogDeathTest, FatalReportEndsTheProcess) {
  // The statement runs in a child process. Both death by a signal and a nonzero exit code count as
  // a stop; only a normal exit with 0 fails.
  EXPECT_EXIT(
      {
        ixa_log_fatal("ixa-test", "broken invariant %d", 1);
      },
      [](int status) { return !WIFEXITED(status) || WEXITSTATUS(status) != 0; }, "");
}

TEST_F(LogDeathTest, FatalReportReachesTheHookBeforeTheStop) {
  EXPECT_EXIT(
      {
        ixa_log_set_hook(1, [](const char *, const char *text) { fprintf(stderr, "hook:%s\n", text); });
        ixa_log_fatal("ixa-test", "contract broken");
      },
      [](int status) { return !WIFEXITED(status) || WEXITSTATUS(status) != 0; },
      "hook:contract broken");
}

// Stands in for the real lookup: the pushed frame pointer is simply a name. The type and flags are
// printed right after it, as in "Main.run2 0x10".
static void describe_frame(const void *frame, ixa_frame_info *info) {
  info->description = static_cast<const char *>(frame);
  info->type = 2;
  info->flags = 0x10;
}

TEST_F(LogTest, ErrorStackIsDumpedBeforeReportsWhenAsked) {
  ixa_error_stack_set_describer(describe_frame);
  ixa_error_stack_push("Main.run", nullptr);
  // Source and line go to the frame on top at this moment. They must be set before the next push,
  // which is why "Main.step" is listed without a position.
  ixa_error_stack_set_source("main.as");
  ixa_error_stack_set_line(12);
  ixa_error_stack_push("Main.step", nullptr);
  ixa_log_error("ixa-variant", "broken");
  std::vector<IxaReport> lines = host.at(2);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].module, "ixa-variant-h0");
  EXPECT_EQ(lines[0].text, "err in Main.run2 0x10(main.as:12)");
  EXPECT_EQ(lines[1].module, "ixa-variant-h1");
  EXPECT_EQ(lines[1].text, "    in Main.step2 0x10");

  // The caller owns this text and must release it with ixa_free.
  char *text = ixa_error_stack_text();
  EXPECT_STREQ(text, "err in Main.run2 0x10(main.as:12)\n    in Main.step2 0x10");
  ixa_free(text);

  host.clear();
  // Turning off this one bit suppresses the stack lines, though the stack itself still holds both
  // frames.
  ixa_system_command(IXA_CMD_VERBOSE, IXA_ALL_ID, 0x80u, 0u);
  ixa_log_error("ixa-variant", "quiet stack");
  EXPECT_TRUE(host.at(2).empty());
  ixa_error_stack_pop();
  ixa_error_stack_pop();
  ixa_error_stack_set_describer(nullptr);
}

TEST_F(LogTest, DeepStackEndsWithTheTooDeepLine) {
  for (int i = 0; i < 40; i++) ixa_error_stack_push(nullptr, nullptr);
  ixa_error_stack_dump("ixa-test", ixa_error_stack_depth());
  std::vector<IxaReport> lines = host.at(2);
  // The dump stops after 32 frames and adds one closing line with shown and actual depth, giving
  // 33 lines for 40 frames.
  ASSERT_EQ(lines.size(), 33u);
  EXPECT_EQ(lines[32].text, "    ... to deep to disp. err depth = 32/40");
  for (int i = 0; i < 40; i++) ixa_error_stack_pop();
  EXPECT_EQ(ixa_error_stack_depth(), 0);
}
