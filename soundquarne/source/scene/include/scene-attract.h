// The attract loop's scenes: the warning with its logos and licence pages
// (13), the title (12), the shop closing notice (7), the two demo plays
// (19 the demo game, 20 the demo tutorial) and the store information (37).
// Each returns 0 (the loop goes on), INT_MAX (card entry) or 7 (the shop
// closes). Main thread only.
#ifndef SCENE_ATTRACT_H
#define SCENE_ATTRACT_H

#include <cstdint>

#include "app-process.h"

enum {
  kShopClosingSceneProcessId = 7,
  kTitleSceneProcessId = 12,
  kWarningSceneProcessId = 13,
  kDemoGameSceneProcessId = 19,
  kDemoTutorialSceneProcessId = 20,
  kInformationSceneProcessId = 37,
  kAttractReturnShopClosing = 7
};

CProcess *CreateWarningScene();
CProcess *CreateTitleScene();
CProcess *CreateShopClosingScene();
CProcess *CreateDemoGameScene();
CProcess *CreateDemoTutorialScene();
CProcess *CreateStoreInformationScene();

// The crash report's upload, once per start-up: "debug/dump/exception.txt"
// (the shell's fatal-signal report) goes out as an Exception request and
// is deleted once the server took it; three failed sends leave it for the
// next start-up. True once finished.
bool ExceptionReportStep();
// The same for the developer report "debug/dump/qrne.txt"; the warning
// scene resets it at every attach.
bool DebugExceptionReportStep();
void ResetDebugExceptionReport();

// How the reports reach the server (the request machine's Exception
// request unless a test sets others); null restores those.
struct ExceptionRequestHooks {
  bool (*start)(const char *text);
  int32_t (*state)();  // 0 done, 1 running, anything else failed
};
void SetExceptionRequestHooks(const ExceptionRequestHooks *hooks);
// Test support: both uploads as at start-up.
void ResetExceptionReportsForTest();

#endif
