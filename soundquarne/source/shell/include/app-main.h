// CApp: the game module's application. Start brings up the data-store
// mounts, the device, the log folders, the input file, Init and the sound
// boot; Init sets up the I/O layer, begins the board link and creates the
// cabinet's device table, which the frame's "I/O" step updates; MainLoop
// runs frames until the quit flag; Term undoes Start. The 2D engine starts
// in Init with its resident packages; Start loads the shared ones.
#ifndef APP_MAIN_H
#define APP_MAIN_H

#include <cstdint>
#include <string>

#include "app-dispatcher.h"
#include "app-frame-timer.h"
#include "app-frame-timing.h"
#include "app-game-config.h"
#include "app-input-wait.h"
#include "d3d9lite/d3d9.h"

struct SDL_Window;

class CApp {
 public:
  // The game configuration must outlive the application.
  explicit CApp(const GameConfig *config);
  ~CApp();
  CApp(const CApp &) = delete;
  CApp &operator=(const CApp &) = delete;

  // The process table Start runs (the module's own by default), as the
  // process table filter hands it on.
  void SetProcessTable(const CProcessTable *table) { table_ = table; }
  // False after a logged reason. No display without headless is one.
  bool Start();
  // The cabinet's devices and the dispatcher over table, with its record
  // 0 as the first process.
  bool Init(const CProcessTable *table);
  void Term();
  void MainLoop();
  // Whether the run failed to do what it was asked (a picture not written).
  bool Failed() const { return failed_; }
  // One frame without pacing: the steps, Move and Render among them.
  void RunFrame();
  void Move();
  void Render();

  void SetClearColor(D3DCOLOR color) { clear_color_ = color; }
  D3DCOLOR GetClearColor() const { return clear_color_; }
  void SetInGame(bool in_game) { in_game_ = in_game; }
  bool IsInGame() const { return in_game_; }
  // Sleeping to each frame's deadline; off, frames run back to back.
  void SetPacing(bool on) { pacing_ = on; }

  IDirect3DDevice9 *GetD3DDevice() const { return device_; }
  SDL_Window *GetMainWindow() const;
  CDispatcher *GetDispatcher() const { return dispatcher_; }
  int32_t GetFrameCount() const { return frames_; }

 private:
  bool CreateDevice();
  void StepNetwork();
  void StepP2PNetwork();
  bool LoadInputScript();
  bool ArmInputWait();
  void StepInput();
  void StepPeriod();
  void StepSound();
  void StepJacketLoader();
  void LeaveOutKeepAliveWait(int32_t before);
  void PaceFrame(FrameTiming *timing);
  void HoldMaxFrameRate(int64_t began);
  void AskForDrawing();

  const GameConfig *config_;
  const CProcessTable *table_ = nullptr;
  IDirect3DDevice9 *device_ = nullptr;
  CDispatcher *dispatcher_ = nullptr;
  D3DCOLOR clear_color_ = 0xFF000000;
  bool in_game_ = false;
  bool pacing_ = true;
  bool window_ = false;
  bool sound_booted_ = false;
  bool failed_ = false;
  int32_t frames_ = 0;
  // The input file's clock, which its wait line can hold.
  InputWait input_wait_;
  // The I/O layer's script, or empty for its SDL back end.
  std::string board_script_path_;
};

// What Start hands Init in place of the process table it runs: the table
// itself unless test support installs a filter of its own (one that puts
// stand-ins in for some scenes); null restores the default. The table the
// filter returns must last until the next Start.
typedef const CProcessTable *(*ProcessTableFilter)(const CProcessTable *table, const GameConfig *config);
void SetProcessTableFilter(ProcessTableFilter filter);

// The application of the running module (null outside dll_entry_main).
CApp *GetApp();
void SetApp(CApp *app);
IDirect3DDevice9 *GetD3DDevice();
// SDL's current GL window (the graphics layer keeps it), or null headless.
SDL_Window *GetMainWindow();

// The quit flag: the stop signals, the window's close and the frame limit
// raise it; the loop ends at the next frame.
void RequestQuit();
// From the stop-signal waiter, which may not log: the loop logs the signal.
void RequestQuitBySignal(int32_t signal);
bool IsQuitRequested();
void ClearQuitRequest();

#endif
