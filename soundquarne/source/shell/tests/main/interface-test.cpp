// Every service of the shell, named the way its users name it: this file
// only has to compile and link.
#include <gtest/gtest.h>

#include "app-cabinet-input.h"
#include "app-ends.h"
#include "app-frame-pacing.h"
#include "app-frame-timer.h"
#include "app-input-script.h"
#include "app-main.h"
#include "app-rom-check.h"
#include "app-shell-table.h"
#include "app-watchdog.h"
#include "kzm-host.h"

// Pins the shell's interface at build time: a CApp member that changes its signature stops the
// compile, and a listed function without a definition stops the link. Nothing named here is
// called, so no app or window is started. The run-time expectations mostly just use the pointers,
// apart from the two checks of the host interface at the end.
extern "C" bool dll_entry_init(const char *model);
extern "C" void dll_entry_main();

namespace {

TEST(ShellInterface, EveryItemIsThere) {
  // Each declared pointer type spells out the parameters, the return type and const, so its
  // initialiser compiles only for a member that matches.
  bool (CApp::*start)() = &CApp::Start;
  bool (CApp::*init)(const CProcessTable *) = &CApp::Init;
  void (CApp::*steps[])() = {&CApp::Term, &CApp::MainLoop, &CApp::Move, &CApp::Render, &CApp::RunFrame};
  void (CApp::*set_clear)(D3DCOLOR) = &CApp::SetClearColor;
  void (CApp::*set_in_game)(bool) = &CApp::SetInGame;
  bool (CApp::*in_game)() const = &CApp::IsInGame;
  IDirect3DDevice9 *(CApp::*device)() const = &CApp::GetD3DDevice;
  SDL_Window *(CApp::*window)() const = &CApp::GetMainWindow;
  EXPECT_TRUE(start && init && steps[0] && set_clear && set_in_game && in_game && device && window);

  // A cast straight to void * accepts a function of whatever signature, so those entries check the
  // name and the link alone; the two with an inner cast also state their type.
  void *functions[] = {
      (void *)&dll_entry_init, (void *)&dll_entry_main, (void *)&GetApp, (void *)(IDirect3DDevice9 * (*)()) & GetD3DDevice,
      (void *)(SDL_Window * (*)()) & GetMainWindow, (void *)&RequestQuit, (void *)&IsQuitRequested,
      (void *)&GetFrameTimer, (void *)&NextFrameDeadline, (void *)&SleepUntilCounter, (void *)&StartWatchdog,
      (void *)&KickWatchdog, (void *)&StopWatchdog, (void *)&StartStopSignalWaiter,
      (void *)&InstallFatalSignalHandlers, (void *)&ParseInputScript, (void *)&PlayInputScript,
      (void *)&MakeBoardKeyMap, (void *)&ConfigureCabinetInput, (void *)&BeginBoardLink, (void *)&EndBoardLink,
      (void *)&GetShellProcessTable, (void *)&ReadGameConfig, (void *)&IsModuleFileMissing,
      (void *)&ReadRomCheckDate, (void *)&ParseDataList, (void *)&CheckDataFile};
  for (void *function : functions) EXPECT_NE(function, nullptr);

  CExtDrmFSChecker *store = nullptr;
  CRomFileChecker *files = nullptr;
  void (CExtDrmFSChecker::*store_ops[])() = {&CExtDrmFSChecker::Abort};
  void (CRomFileChecker::*file_ops[])() = {&CRomFileChecker::Step, &CRomFileChecker::Finish};
  EXPECT_TRUE(store_ops[0] && file_ops[0] && !store && !files);
  EXPECT_STREQ(KZM_HOST_INTERFACE_SYMBOL, "kzm_host_get_interface");
  // The empty braces value-initialise the struct; without them HostExit could be indeterminate.
  kzm_host_interface host{};
  EXPECT_EQ(host.HostExit, nullptr);
}

}  // namespace
