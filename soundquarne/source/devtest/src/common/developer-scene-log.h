// One line a developer scene logs when it starts, so that a run's log
// shows which developer scenes it reached.
#ifndef DEVTEST_COMMON_DEVELOPER_SCENE_LOG_H
#define DEVTEST_COMMON_DEVELOPER_SCENE_LOG_H

#include "app-process.h"
#include "kzm-log.h"

inline void LogDeveloperSceneReached(CProcess *scene) {
  log_info("DevTest", "process %d %s", (int)scene->GetInfo()->id, scene->GetInfo()->name);
}

#endif
