// The main flow's steps that are not choices: its start-up and shut-down,
// the reset between players and the hooks at each change of its child.
#ifndef APP_FLOW_MAIN_FLOW_INTERNAL_H
#define APP_FLOW_MAIN_FLOW_INTERNAL_H

#include <cstdint>

class CDispatcher;

namespace app_flow {

// The attach list, in order; the atlases are built once a run.
void StartMainFlowServices(CDispatcher *dispatcher);
// The overlays disposed (those that exist) and the game data destroyed.
void StopMainFlowServices(CDispatcher *dispatcher);
// The next player starts from nothing.
void ResetBetweenPlayers();
// A continue keeps the player but starts a credit of its own: the stages
// of the credit before are not counted in it.
void ResetForNextCredit();
// The first scene SetMainFlowFirstScene asked for, once; kNoProcess after.
int32_t TakeMainFlowFirstScene();
// What the overlays show for the child that starts now.
void ApplyChildChangeHooks(int32_t next);
// Devices into or out of the test mode, with their cabinet events.
void EnterTestModeServices();
void LeaveTestModeServices();

}  // namespace app_flow

#endif
