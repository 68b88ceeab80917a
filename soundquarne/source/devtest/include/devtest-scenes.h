// The developer scenes of the process table. Apart from the notes check,
// the shell lists them only in a run with the developer configuration.
#ifndef DEVTEST_SCENES_H
#define DEVTEST_SCENES_H

#include <cstdint>

class CProcess;

constexpr int32_t kImpossibleNotesCheckId = 38;
// Start data of the check: a pointer to its 32-bit mode, 1 the strict
// check ("NOTES CHECK HARD"), anything else (or null) the normal one.
enum { kNotesCheckNormal = 0, kNotesCheckHard = 1 };

CProcess *CreateCheckImpossibleNotes();

constexpr int32_t kTestTitleSceneId = 80;
constexpr int32_t kTestWarningSceneId = 81;
constexpr int32_t kDebugSceneCheckId = 83;
constexpr int32_t kWtrpTestSceneId = 84;
constexpr int32_t kWtrpToServerSceneId = 85;
constexpr int32_t kWtrpPcbEventSceneId = 86;
constexpr int32_t kSceneCheckMenuId = 88;
constexpr int32_t kNetworkSystemTestSceneId = 89;
constexpr int32_t kTeldaneTestSceneId = 90;
constexpr int32_t kAutomaParadiseTestSceneId = 91;
constexpr int32_t kStoryTestSceneId = 95;

CProcess *CreateDrebTestTitle();
CProcess *CreateDrebTestWarning();
CProcess *CreateDebugMenuSceneCheckScene();
CProcess *CreateSceneCheckMenuScene();
CProcess *CreateTeldaneTestScene();
// The test scene's fixed form over the generated-music test's row.
CProcess *CreateAutomaParadiseTestScene();
CProcess *CreateStoryTestScene();
CProcess *CreateWtrpTestScene();
CProcess *CreateWtrpTestToServer();
CProcess *CreateWtrpTestPcbEvent();
CProcess *CreateVonneryTestScene();

// The draw test and the empty host of the single drawing experiments.
constexpr int32_t kPirskTest3SceneId = 87;
constexpr int32_t kDebugDrawTestSceneId = 96;
CProcess *CreatePirskTest3Scene();
CProcess *CreateDebugDrawTestScene();

// The animation package viewer, a record of the table in every run.
constexpr int32_t kIxaViewerSceneId = 39;
CProcess *CreateIxaViewerScene();

#endif
