// CPackageDownLoadScene, process 1 "ONLINEUPDATE": the first scene after
// the boot. While the credit library's update service downloads an
// online update it shows the progress in system-print lines for at most
// 20 seconds (and its outcome 3 more), with the download's bandwidth
// limit lifted; then it waits for the common game data, at most 1800
// frames from its start, and returns 0. It shows the download only once
// in a program run.
#ifndef SCENE_DOWNLOAD_H
#define SCENE_DOWNLOAD_H

#include <cstdint>
#include <string>
#include <vector>

class CProcess;

CProcess *CreatePackageDownLoadScene();
// Set once the scene has left, cleared while it runs.
bool IsUpdateSceneFinished();
// The milliseconds the scene's deadlines are measured on (test support;
// null restores the platform's clock).
void SetPackageDownloadClock(uint32_t (*clock)());

// What the scene shows, as the scene's record holds it.
enum { kDownloadChecking = 0, kDownloadRunning = 1, kDownloadOutcome = 2, kDownloadFinished = 5 };
struct DownloadView {
  int32_t state = kDownloadChecking;
  bool deferred = false;
  float progress = 0;
  int32_t dotCounter = 0;      // after this frame's step
  int32_t remainingMs = 0;     // to the deadline
  bool commonLoaded = false;
};
struct DownloadLine {
  int32_t x, y;
  std::string text;
};
std::vector<DownloadLine> DownloadStatusLines(const DownloadView &view);

#endif
