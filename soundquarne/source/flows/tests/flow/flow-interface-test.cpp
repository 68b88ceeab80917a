// Every public name of the flows, taken by the compiler.
#include <gtest/gtest.h>

#include "app-flow.h"
#include "app-process-table.h"

namespace {

// The test runs without a dispatcher, so it covers names, signatures and id values but no flow
// behaviour.
TEST(FlowInterfaceTest, EveryItemCompiles) {
  ProcessFactory factories[] = {CreateAppMainFlow, CreateTestModeFlow, CreateTitleDemoFlow,
                                CreateTotalResultFlow};
  EXPECT_EQ(sizeof(factories) / sizeof(factories[0]), 4u);
  // Each typed pointer compiles only while the member is accessible and its parameters, return
  // type and constness fit, so a changed signature stops the build here and not in a caller.
  int32_t (CBaseFlow::*next)(int32_t, intptr_t) = &CBaseFlow::GetNextProcessId;
  int32_t (CBaseFlow::*current)() const = &CBaseFlow::GetCurrentProcessId;
  bool (CAppMainFlow::*attach)(intptr_t) = &CAppMainFlow::OnAttach;
  void (CAppMainFlow::*detach)() = &CAppMainFlow::OnDetach;
  int32_t (CTitleDemoFlow::*demo_next)(int32_t, intptr_t) = &CTitleDemoFlow::GetNextProcessId;
  int32_t (CTotalResultFlow::*result_next)(int32_t, intptr_t) = &CTotalResultFlow::GetNextProcessId;
  int32_t (CTestModeFlow::*test_next)(int32_t, intptr_t) = &CTestModeFlow::GetNextProcessId;
  bool (*tutorial)() = IsMainFlowTutorialRequested;
  void (*set_tutorial)(bool) = SetMainFlowTutorialRequested;
  bool (*in_test)() = IsMainFlowInTestMode;
  void (*set_in_game)(void (*)(bool)) = SetMainFlowInGameSetter;
  EXPECT_TRUE(next && current && attach && detach && demo_next && result_next && test_next &&
              tutorial && set_tutorial && in_test && set_in_game);
  EXPECT_EQ(kMainFlowId, 2);
  EXPECT_EQ(kTestModeFlowId, 3);
  EXPECT_EQ(kTitleDemoFlowId, 4);
  EXPECT_EQ(kTotalResultFlowId, 5);
  EXPECT_EQ(kFlowProcessList, 1);
  EXPECT_EQ(kFlowReturn, INT_MAX);
  // The flow is built and destroyed without this test attaching it to a dispatcher, so
  // construction must not depend on one. Deleting through CProcess needs a virtual destructor
  // there.
  CProcess *flow = CreateAppMainFlow();
  delete flow;  // the destructor through the base
}

}  // namespace
