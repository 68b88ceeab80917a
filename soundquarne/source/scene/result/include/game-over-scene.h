// The game over scene (process 9): the farewell screen after a play has
// ended and the card is out. Three characters with their balloons, the
// thank-you banner and the information window, chosen from the service's
// weighted entries; outside the partner edition a QR code in the third
// balloon. Attaching queues the play-end request; the scene stays a
// minute (START after its first second ends it sooner), fades out and
// returns 0 to the main flow. A play-end request the server refuses or
// never answers changes no record: the scene ends all the same.
#ifndef GAME_OVER_SCENE_H
#define GAME_OVER_SCENE_H

#include <cstdint>

class CProcess;

enum { kGameOverSceneProcessId = 9 };

// The waits of the states, in frames counted from a state's first frame
// (count 0).
constexpr int32_t kGameOverShutterWait = 65;
constexpr int32_t kGameOverStartAfter = 60;
constexpr int32_t kGameOverCrewVoiceCount = 120;
constexpr int32_t kGameOverStay = 3600;
constexpr int32_t kGameOverPartnerStay = 330;

// The first state works once the shutter is open or after its wait.
bool IsGameOverShutterWaitOver(bool shutterOpen, int32_t count);
// The show leaves on START after its first second, or after its stay.
bool IsGameOverShowOver(bool startPressed, int32_t count, bool partner);

CProcess *CreateGameoverScene();

#endif
