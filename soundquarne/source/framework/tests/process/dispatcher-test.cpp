// The dispatcher's passes and mails, and the sequence's change, call and
// return operations built on them.
#include "process/process-fixture.h"

namespace {

using app_test::DispatcherTest;
using app_test::ScriptedProcess;
using Lines = std::vector<std::string>;

// With two failures set, frame 1 only creates, frames 2 and 3 fail, and frame 4 attaches and ends
// in the running state. The first move and render come in frame 5.
TEST_F(DispatcherTest, AttachIsRetriedEachFrameAndLoggedOnce) {
  script_.attach_failures[1] = 2;
  ASSERT_TRUE(dispatcher_->PostCreate(1, 77));
  EXPECT_EQ(Frames(), Lines{});  // the create mail runs after the render pass
  EXPECT_EQ(Frames(), Lines{"1 attach failed"});
  EXPECT_EQ(Info(1)->state, kProcessAttaching);
  EXPECT_EQ(Frames(), Lines{"1 attach failed"});
  EXPECT_EQ(Frames(), Lines{"1 attach 77"});  // attached: moves from the next frame
  EXPECT_EQ(Info(1)->state, kProcessRunning);
  EXPECT_EQ(Frames(), (Lines{"1 move", "1 render"}));
  std::string logged = Logged();
  // The second search starts just past the first hit, so it finds a repeated warning and not the
  // same one again.
  size_t first = logged.find("attach of P1 (1) failed");
  ASSERT_NE(first, std::string::npos) << logged;
  EXPECT_EQ(logged.find("attach of P1 (1) failed", first + 1), std::string::npos);
  EXPECT_EQ(GetAttachedSequenceId(), 1);
}

// 20 is made after 30 and 2 yet comes first, so its list is lower; 30 is made first yet comes
// last, so its list is higher. 2 and 1 keep the order in which they were made.
TEST_F(DispatcherTest, PassesVisitListsInOrderThenCreationOrder) {
  for (int32_t id : {30, 2, 20, 1}) ASSERT_TRUE(dispatcher_->PostCreate(id, 0));
  Frames(2);
  EXPECT_EQ(dispatcher_->GetProcessIds(), (std::vector<int32_t>{20, 2, 1, 30}));
  // The first two frames create and attach. In this one the whole move pass ends before the first
  // render.
  EXPECT_EQ(Frames(), (Lines{"20 move", "2 move", "1 move", "30 move", "20 render", "2 render",
                             "1 render", "30 render"}));
}

// The dispose of 3 must run before the create of 3, which would otherwise find the old process and
// be refused. The new 3 then stands behind 5, as their mails were posted.
TEST_F(DispatcherTest, MailsRunAfterRenderInPostingOrder) {
  Start(1);
  Start(3);
  Queue(1, [this](ScriptedProcess *) {
    dispatcher_->PostDispose(3);
    dispatcher_->PostCreate(5, 50);
    dispatcher_->PostCreate(3, 30);  // made again once the old one is gone
    dispatcher_->PostCreate(4, 40);
  });
  EXPECT_EQ(Frames(), (Lines{"1 move", "3 move", "1 render", "3 render", "3 detach", "3 deleted"}));
  EXPECT_EQ(dispatcher_->GetProcessIds(), (std::vector<int32_t>{1, 5, 3, 4}));
  // The new processes attach but do not render: they count as attaching until the frame ends.
  EXPECT_EQ(Frames(), (Lines{"1 move", "5 attach 50", "3 attach 30", "4 attach 40", "1 render"}));
}

TEST_F(DispatcherTest, DisposedProcessRendersItsFrameAndGoesAfterIt) {
  Start(1);
  Queue(1, [this](ScriptedProcess *p) { dispatcher_->PostDispose(p->GetId()); });
  EXPECT_EQ(Frames(), (Lines{"1 move", "1 render", "1 detach", "1 deleted"}));
  EXPECT_EQ(dispatcher_->Find(1), nullptr);
  EXPECT_EQ(Frames(), Lines{});
}

// Disposes process 2 when it is detached itself.
struct Disposer : ScriptedProcess {
  // The dispatcher can still be reached here because a process is detached before it is deleted.
  // Its mail joins the end of the queue.
  void OnDetach() override {
    ScriptedProcess::OnDetach();
    GetDispatcher()->PostDispose(2);
  }
};
CProcess *MakeDisposer() { return new Disposer; }
const CProcessTable kDisposerTable[] = {
    {1, 1, MakeDisposer, "D1", app_test::kNoIds, app_test::kNoIds},
    {2, 1, app_test::MakeScriptedProcess, "P2", app_test::kNoIds, app_test::kNoIds},
    {3, 1, app_test::MakeScriptedProcess, "P3", app_test::kNoIds, app_test::kNoIds},
    {kProcessTableEnd, 0, nullptr, nullptr, nullptr, nullptr},
};

TEST_F(DispatcherTest, MailsOfADetachRunInTheSameFrame) {
  table_ = kDisposerTable;
  // A dispatcher keeps the table it was made with, so another table needs a new dispatcher.
  dispatcher_ = std::make_unique<CDispatcher>(table_);
  Start(1);
  Start(2);
  // A process that never attached is deleted without a detach.
  script_.attach_failures[3] = 100;
  Start(3);
  // The queue holds 3, then 1. Detaching 1 adds 2 while the mails are still being run, and the
  // loop goes on until none is left, so all three go in one frame.
  Queue(1, [this](ScriptedProcess *) {
    dispatcher_->PostDispose(3);
    dispatcher_->PostDispose(1);
  });
  Lines lines = Frames();
  // Only the last five lines matter; the moves, renders and failed attach of the same frame come
  // before them.
  Lines tail(lines.end() - 5, lines.end());
  EXPECT_EQ(tail, (Lines{"3 deleted", "1 detach", "1 deleted", "2 detach", "2 deleted"}));
  EXPECT_EQ(dispatcher_->GetProcessIds(), std::vector<int32_t>{});
}

TEST_F(DispatcherTest, CallSuspendsTheCallerPerKeepFlag) {
  struct Case {
    bool keep_draw, keep_move;
  } cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
  for (const Case &c : cases) {
    // Each case begins with a new dispatcher, so no suspended process or child link is left from
    // the case before.
    dispatcher_ = std::make_unique<CDispatcher>(table_);
    Start(1);
    bool called = false;
    Queue(1, [&](ScriptedProcess *p) { called = p->CallProcess(2, 9, c.keep_draw, c.keep_move); });
    Frames();
    ASSERT_TRUE(called);
    EXPECT_EQ(Info(1)->state, kProcessSuspended);
    EXPECT_EQ(dispatcher_->GetChildId(1), 2);
    EXPECT_EQ(dispatcher_->GetCallerId(2), 1);
    Frames();  // 2 attaches
    // 2 was created in the first frame and attached in the second, so this third frame is the
    // first in which it moves.
    Lines lines = Frames();
    EXPECT_EQ(Has(lines, "1 move"), c.keep_move) << c.keep_draw << c.keep_move;
    EXPECT_EQ(Has(lines, "1 render"), c.keep_draw) << c.keep_draw << c.keep_move;
    EXPECT_TRUE(Has(lines, "2 move"));
  }
}

// 0 must still arrive as a return, since a flag and not the value marks it. -5 goes to a caller
// that kept moving, and INTPTR_MAX shows that the full width gets through.
TEST_F(DispatcherTest, ReturnHandsTheDataToTheCallersNextMove) {
  struct Case {
    intptr_t data;
    bool keep_move;
  } cases[] = {{0, false}, {17, false}, {-5, true}, {INTPTR_MAX, false}};
  for (const Case &c : cases) {
    dispatcher_ = std::make_unique<CDispatcher>(table_);
    Start(1);
    Queue(1, [&](ScriptedProcess *p) { p->CallProcess(2, 0, false, c.keep_move); });
    // The call, the attach of 2 and its first move take one frame each.
    Frames(3);
    Queue(2, [&](ScriptedProcess *p) { p->ReturnProcess(c.data); });
    Lines lines = Frames();
    EXPECT_TRUE(Has(lines, "2 deleted"));
    // The resume is a mail, and mails run after the states are brought up to date, so the caller
    // stays in this state until the end of the next frame.
    EXPECT_EQ(Info(1)->state, kProcessResumed);
    EXPECT_EQ(Frames(), (Lines{"1 move returned " + std::to_string(c.data), "1 render"}));
    EXPECT_EQ(Info(1)->state, kProcessRunning);
    EXPECT_EQ(dispatcher_->GetChildId(1), kNoProcess);
    // The return was used up by the move before, so this one is plain.
    EXPECT_EQ(Frames(), (Lines{"1 move", "1 render"}));
  }
}

// A shutdown takes a chain of calls down from its end, as returns would:
// a caller's detach may free what its child still uses.
TEST_F(DispatcherTest, TheEndDetachesEachChildBeforeItsCaller) {
  Start(1);
  Queue(1, [](ScriptedProcess *p) { p->CallProcess(2, 0, false, false); });
  Frames(3);
  Queue(2, [](ScriptedProcess *p) { p->CallProcess(3, 0, false, false); });
  Frames(3);
  ASSERT_EQ(dispatcher_->GetChildId(2), 3);
  // Drops the lines of the calls, so that only the shutdown is read below.
  script_.journal.clear();
  dispatcher_.reset();
  Lines detaches;
  for (const std::string &line : script_.journal)
    if (line.find("detach") != std::string::npos) detaches.push_back(line);
  // The destructor takes a process whose child is no longer there: first 3, which called nothing,
  // then 2, then 1.
  EXPECT_EQ(detaches, (Lines{"3 detach", "2 detach", "1 detach"}));
}

// 3 takes the place of 2 under 1, which sleeps on through the change. When 3 returns 8, the data
// goes to 1, although 1 called 2.
TEST_F(DispatcherTest, ChangeKeepsTheCaller) {
  Start(1);
  Queue(1, [](ScriptedProcess *p) { p->CallProcess(2, 0, false, false); });
  Frames(3);
  bool changed = false;
  Queue(2, [&](ScriptedProcess *p) { changed = p->ChangeProcess(3, 33); });
  Lines lines = Frames();
  EXPECT_TRUE(changed);
  EXPECT_TRUE(Has(lines, "2 deleted"));
  EXPECT_EQ(dispatcher_->GetCallerId(3), 1);
  EXPECT_EQ(dispatcher_->GetChildId(1), 3);
  EXPECT_EQ(Info(1)->state, kProcessSuspended);
  EXPECT_EQ(Frames(), Lines{"3 attach 33"});
  Queue(3, [](ScriptedProcess *p) { p->ReturnProcess(8); });
  Frames();
  // The frame above runs the return's mails; the caller sees the data in this one.
  EXPECT_TRUE(Has(Frames(), "1 move returned 8"));
}

TEST_F(DispatcherTest, ReturnToProcessDisposesTheChainAbove) {
  // 1 calls 2 calls 3 calls 4.
  Start(1);
  for (int32_t id : {1, 2, 3}) {
    Queue(id, [id](ScriptedProcess *p) { p->CallProcess(id + 1, 0, false, false); });
    Frames(3);
  }
  ASSERT_EQ(dispatcher_->GetCallerId(4), 3);
  // The cases share one chain, so the one that shortens it comes last. 9 is not in the chain and 4
  // is the process itself, so both leave it whole; 2 takes away 4 and 3.
  struct Case {
    int32_t target;
    std::vector<int32_t> left;
  } cases[] = {{9, {1, 2, 3, 4}}, {4, {1, 2, 3, 4}}, {2, {1, 2}}};
  for (const Case &c : cases) {
    Queue(dispatcher_->GetProcessIds().back(),
          [&](ScriptedProcess *p) { p->ReturnToProcess(c.target); });
    Frames();
    EXPECT_EQ(dispatcher_->GetProcessIds(), c.left) << c.target;
  }
  EXPECT_TRUE(WaitLogged("4: process 9 is not in the call chain"));
  EXPECT_EQ(Info(2)->state, kProcessResumed);
  // Only the target wakes: 1 still waits for 2, which has not returned.
  EXPECT_EQ(Info(1)->state, kProcessSuspended);
  EXPECT_EQ(Frames(), (Lines{"2 move returned 0", "2 render"}));
}

TEST_F(DispatcherTest, UnknownIdsAreRefused) {
  Start(1);
  // The end mark is tried as an id too: the look-up stops at the end record before comparing, so
  // it must not be found.
  struct Case {
    int32_t target;
    bool change;
  } cases[] = {{99, false}, {99, true}, {40, false}, {40, true}, {kProcessTableEnd, false}};
  for (const Case &c : cases) {
    bool result = true;
    Queue(1, [&](ScriptedProcess *p) {
      result = c.change ? p->ChangeProcess(c.target, 0) : p->CallProcess(c.target, 0, false, false);
    });
    Frames();
    EXPECT_FALSE(result) << c.target;
    // A refused call must not suspend its caller, which would then wait for a child that never
    // comes.
    EXPECT_EQ(Info(1)->state, kProcessRunning) << c.target;
    EXPECT_EQ(dispatcher_->GetProcessIds(), std::vector<int32_t>{1});
  }
  EXPECT_FALSE(dispatcher_->PostCreate(99, 0));
}

// The call itself succeeds, as the record has a factory; the failure shows only when the mail runs
// and 1 is already suspended. The dispatcher then posts a resume with data 0, which runs in the
// same frame, so 1 moves again in the next.
TEST_F(DispatcherTest, CallerOfAProcessThatCannotBeMadeGetsItBack) {
  Start(1);
  Queue(1, [](ScriptedProcess *p) { EXPECT_TRUE(p->CallProcess(41, 0, false, false)); });
  Frames();
  EXPECT_TRUE(WaitLogged("factory of process 41 made nothing"));
  EXPECT_EQ(Frames(), (Lines{"1 move returned 0", "1 render"}));
}

}  // namespace
