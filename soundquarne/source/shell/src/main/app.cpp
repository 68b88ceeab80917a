// CApp: start-up, the frame and shutdown of the game module.
#include "app-main.h"

#include <SDL.h>
#include <sys/stat.h>

#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "MirtINTR.h"
#include "app-cabinet-input.h"
#include "app-component-life.h"
#include "app-debug-trace.h"
#include "app-ends.h"
#include "app-frame-pacing.h"
#include "app-input-script.h"
#include "app-partner-login-key.h"
#include "app-shell-table.h"
#include "app-shutter.h"
#include "app-virtual-keys.h"
#include "app-watchdog.h"
#include "d3d9lite/host_device.h"
#include "data-store.h"
#include "device-boot.h"
#include "device-card-printer.h"
#include "device-card-id.h"
#include "device-table.h"
#include "app-flow.h"
#include "floor-links.h"
#include "ovm-serv.h"
#include "app-rom-check.h"
#include "online-updater-front.h"
#include "ui-fontset.h"
#include "partner-board-requests.h"
#include "partner-service.h"
#include "start-request.h"
#include "frame-pictures.h"
#include "host-link.h"
#include "pwio-host.h"
#include "graphics-boot.h"
#include "gamehelper-cabinet.h"
#include "gamehelper-card-face.h"
#include "genmusic-system.h"
#include "kzm-log.h"
#include "kzmx-worker-pool.h"
#include "media-camera.h"
#include "media-character-model.h"
#include "media-movie-player.h"
#include "musicselect-scene.h"
#include "play-auto-play.h"
#include "memory-document.h"
#include "p2p-network.h"
#include "partner-trusted-certs.h"
#include "partner-web-request.h"
#include "play-clock.h"
#include "play-matching.h"
#include "play-pads.h"
#include "tl2d-bitmap-font.h"
#include "tl2d-texture-managers.h"
#include "gamehelper-jacket.h"
#include "gamehelper-appeal-message-font.h"
#include "gamehelper-music-font.h"
#include "tlsound-ctrl.h"
#include "tlsound-pcm.h"
#include "tlsound-test-clock.h"
#include "ui-default-font-set.h"
#include "ui-error-status.h"
#include "ui-font-system.h"
#include "ui-font.h"
#include "ui-holder-stars.h"
#include "ui-shop-closing.h"
#include "gamedata-music-db.h"
#include "ui-taboo.h"
#include "ui-text-line.h"
#include "ui-volume.h"
#include "window-events.h"

namespace {

// The online updater's status overlay, in the default font.
void DrawOnlineUpdaterOverlay(const char *text) {
  static const float kOverlayWhite[4] = {1, 1, 1, 1}, kOverlayNoAdd[4] = {0, 0, 0, 0};
  DrawFontSetText(GetDefaultFontSet(), 540, 1560, 20, text, nullptr, 1.0f, 1.0f, kOverlayWhite, kOverlayNoAdd, 0.0f,
                  kAnchorStart, kAnchorStart);
}

// Movie time of a headless run: the frames' length at the frame timing's
// rate, so that a run shows the same pictures at any speed. The movie's
// decode thread reads it too.
std::atomic<double> g_headlessMovieMs = 0;
double HeadlessMovieClock(void *) { return g_headlessMovieMs; }
// The sound of a headless run on the null output's manual clock moves one
// frame's samples a frame, for the same reason: a play follows its music,
// so its length in frames then holds however fast the frames run.
double g_headlessSoundFrames = 0;

const char kAppModule[] = "App";
const char *const kFolders[] = {"debug", "debug/log", "debug/dump", kCreditStateFolder};
// The input file in the I/O layer's form, which the layer reads itself.
const char kBoardScriptPath[] = "debug/input-script.txt";

std::atomic<bool> g_quit{false};
std::atomic<int32_t> g_quit_signal{0};
CApp *g_app = nullptr;
InputScript g_input_script;

bool HasDisplay() {
  return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY") || std::getenv("SDL_VIDEODRIVER");
}

bool MakeFolders() {
  for (const char *folder : kFolders) {
    if (mkdir(folder, 0755) != 0 && errno != EEXIST) {
      log_warning(kAppModule, "cannot make the folder %s: %s", folder, std::strerror(errno));
      return false;
    }
  }
  return true;
}

bool ReadInputScript(const std::string &path) {
  g_input_script = InputScript{};
  if (path.empty()) return true;
  std::string bytes, error;
  if (int rc = host_file_read(path.c_str(), HOST_CONFIG_MAX_SIZE, &bytes)) {
    log_warning(kAppModule, "cannot read the input file %s: %s", path.c_str(), std::strerror(rc));
    return false;
  }
  if (!ParseInputScript(bytes.data(), bytes.size(), &g_input_script, &error)) {
    log_warning(kAppModule, "input file %s: %s", path.c_str(), error.c_str());
    return false;
  }
  return true;
}

bool WriteBoardScript() {
  FILE *file = std::fopen(kBoardScriptPath, "w");
  if (!file) {
    log_warning(kAppModule, "cannot write %s: %s", kBoardScriptPath, std::strerror(errno));
    return false;
  }
  const std::string &text = g_input_script.board_script;
  bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  if (std::fclose(file) != 0) written = false;
  if (!written) log_warning(kAppModule, "cannot write %s", kBoardScriptPath);
  return written;
}

}  // namespace

void RequestQuit() { g_quit.store(true); }
void RequestQuitBySignal(int32_t signal) {
  g_quit_signal.store(signal);
  g_quit.store(true);
}
bool IsQuitRequested() { return g_quit.load(); }
void ClearQuitRequest() {
  g_quit.store(false);
  g_quit_signal.store(0);
}

CApp *GetApp() { return g_app; }
void SetApp(CApp *app) { g_app = app; }
IDirect3DDevice9 *GetD3DDevice() { return g_app ? g_app->GetD3DDevice() : nullptr; }
SDL_Window *GetMainWindow() { return g_app ? g_app->GetMainWindow() : nullptr; }

CApp::CApp(const GameConfig *config) : config_(config) {}

CApp::~CApp() { Term(); }

SDL_Window *CApp::GetMainWindow() const { return window_ ? SDL_GL_GetCurrentWindow() : nullptr; }

bool CApp::CreateDevice() {
  d3d9lite::DeviceConfig device_config;
  window_ = !config_->headless && !config_->recording_executor;
  device_config.executor =
      config_->recording_executor ? d3d9lite::ExecutorKind::Recording : d3d9lite::ExecutorKind::Gl;
  device_config.provider = window_ ? d3d9lite::WindowProvider::Sdl : d3d9lite::WindowProvider::Surfaceless;
  device_config.render_scale = config_->render_scale;
  if (config_->draw_pictured_only && !window_) device_config.drawing = d3d9lite::FrameDrawing::Asked;
  device_config.trace = [](const std::string &line) {
    if (line.rfind("Refused", 0) == 0 || line.rfind("Drawing left out", 0) == 0)
      log_warning("Device", "%s", line.c_str());
  };
  device_config.trace_calls = false;
  HRESULT hr = d3d9lite::CreateDevice(device_config, &device_);
  if (FAILED(hr)) {
    log_warning(kAppModule, "cannot create the device (%08x)", (unsigned)hr);
    device_ = nullptr;
    return false;
  }
  return true;
}

namespace {

const CProcessTable *TheTableItself(const CProcessTable *table, const GameConfig *) { return table; }

ProcessTableFilter g_process_table_filter = TheTableItself;

}  // namespace

void SetProcessTableFilter(ProcessTableFilter filter) {
  g_process_table_filter = filter ? filter : TheTableItself;
}

bool CApp::Start() {
  if (!config_->headless && !HasDisplay()) {
    std::fprintf(stderr, "no display: run with --headless, or set DISPLAY\n");
    log_warning(kAppModule, "no display: run with --headless");
    return false;
  }
  if (!MountDataStore(config_)) return false;
  ReadCabinetModes(config_);
  if (!CreateDevice()) return false;
  if (!MakeFolders()) return false;
  if (!LoadInputScript()) return false;
  if (!Init(g_process_table_filter(table_ ? table_ : GetShellProcessTable(), config_))) return false;
  sound_booted_ = TLSoundLib2017::CtrlSound::Get().Boot(config_->sound);
  if (!sound_booted_) {
    log_warning(kAppModule, "the sound does not start");
    return false;
  }
  if (!LoadSharedGraphics()) return false;
  CreateVideoLibrary();
  if (config_->headless) GetMoviePlayer()->SetClock(&HeadlessMovieClock, nullptr);
  return true;
}

// A window without an input file plays on the keyboard, game controllers
// and mouse; an input file, or a run without a window, on the file (an
// empty one when there is none).
bool CApp::LoadInputScript() {
  board_script_path_.clear();
  if (!ReadInputScript(config_->input_file) || !ArmInputWait()) return false;
  if (window_ && config_->input_file.empty()) return true;
  if (!WriteBoardScript()) return false;
  board_script_path_ = kBoardScriptPath;
  return true;
}

// The launcher watches its log for the waits' lines from here on; a line
// the scenes write to their traces alone (a state, an attach) ends a wait
// as well. The I/O layer's lines after a wait join its script when that
// wait is over.
bool CApp::ArmInputWait() {
  const InputScript &script = g_input_script;
  input_wait_.Reset({});
  if (script.waits.empty()) return true;
  const kzm_host_interface *host = GetHostInterface();
  if (!host || !host->HostWatchLog || !host->HostLogWatchHit) {
    log_warning(kAppModule, "input file %s: a wait needs the launcher's log watch", config_->input_file.c_str());
    return false;
  }
  std::vector<InputWait::Wait> waits;
  for (const InputScript::Wait &wait : script.waits) {
    host->HostWatchLog(wait.text.c_str());
    const char *text = wait.text.c_str(), *held = wait.held_board_script.c_str();
    waits.push_back({wait.frame, [host, text] { return host->HostLogWatchHit(text) != 0 || TracesHold(text); }, [held] {
                       if (pwio_host_script_add(held) != PWIO_OK)
                         log_warning(kAppModule, "input: the I/O layer refused the lines after a wait");
                     }});
  }
  input_wait_.Reset(std::move(waits));
  return true;
}

namespace {

// The camera device holds the capture from now on; a file without a
// picture leaves the cabinet without a camera, as it ships.
void AttachCameraCapture(const std::string &capture) {
  if (capture.empty() || GetRgbCameraDevice() == nullptr) return;
  CaptureStandInConfig config;
  if (capture != "pattern") config.jpegFile = capture;
  CameraCapture *standIn = CreateCameraCaptureStandIn(config);
  if (standIn == nullptr) {
    log_warning(kAppModule, "camera capture %s holds no JPEG picture", capture.c_str());
    return;
  }
  GetRgbCameraDevice()->AttachCamera(standIn);
}

}  // namespace

bool CApp::Init(const CProcessTable *table) {
  if (config_->first_scene > 0 && !FindProcessRecord(table, config_->first_scene)) {
    log_warning(kAppModule, "the first scene asked for, process %d, is not in the process table",
                config_->first_scene);
    return false;
  }
  SetMainFlowFirstScene(config_->first_scene > 0 ? config_->first_scene : kNoProcess);
  SetMainFlowStationAfterEntry(config_->station_after_entry);
  SetMusicSelectPreset(config_->play_music, config_->play_difficulty);
  // Held, so that the attract loop's demo plays leave it on for the run.
  SetAutoPlayMask(0);
  HoldAutoPlay(config_->autoplay ? kAutoPlayAll : 0);
  OvmServ::SetCampaignKey(config_->campaign_key.c_str());
  // The boot and the network check draw why the cabinet cannot run.
  GetErrorStatus()->Create(0);
  GetErrorStatus()->SetVisible(true);
  // Names are checked against what loads; a damaged list is logged.
  LoadTabooListAtStart();
  CheckMusicDbAtStart();
  VirtualKeysReset();
  // The main flow builds the knob-step pads; until it exists the shell
  // does, right after the table is emptied.
  ClearPadTable();
  InputReset();
  ResetWindowKeyboard();
  if (!ConfigureCabinetInput(config_, board_script_path_, kBoardTracePath)) return false;
  if (!ConfigureCreditLibrary(config_, board_script_path_.empty() ? "" : kCreditCallsTracePath)) return false;
  BeginBoardLink();
  // A refused key is logged by the card-ID code (never the key itself); the
  // built-in one stays in force.
  if (!config_->card_id_key.empty()) SetCardIdKey(config_->card_id_key.c_str());
  SetOvercoatMaskFolder(config_->overcoat_mask_folder.c_str());
  MirtOvOnlineUpdater::OnlineUpdaterSettings updater;
  updater.work_drive = config_->updater_work_drive;
  OnlineUpdater_Configure(updater);
  OnlineUpdater_SetReportSources({IsModuleFileMissing, ReadRomCheckDate});
  OnlineUpdater_SetOverlayDraw(DrawOnlineUpdaterOverlay);
  for (const GameConfig::TrustedCertRow &row : config_->trusted_certs) TrustedCertSet_Add(row.sha1, row.md5);
  ChinaOvWtrpLib::WebRequest::SetCertificateAuthorityFile(config_->partner_ca_file);
  SetPartnerLoginKey(config_->partner_login_key, config_->partner_board_input);
  // The partner device asks the game helpers for the configured version
  // when the boot links the board.
  SetPartnerSoftVersionMajor(config_->version_major);
  SetPartnerSoftVersionMinor(config_->version_minor);
  InstallFloorLinks();
  BootP2PNetwork(*config_);
  SetDeviceBootPassPause((uint32_t)config_->boot_pass_ms);
  CreateIODevices();
  AttachCameraCapture(config_->camera_capture);
  StartIODevices();
  if (device_ && !StartGraphics(device_)) return false;
  // The fonts are in place before any scene draws a text; a missing file
  // is logged and the game runs on with the fonts before it. The system
  // print rasterises its fonts into the engine's glyph textures, so this
  // comes once the engine has its device.
  if (!config_->font_aliases.empty()) {
    std::vector<FontAlias> aliases;
    for (const GameConfig::FontAliasRow &row : config_->font_aliases)
      aliases.push_back({row.name.c_str(), row.family.c_str()});
    SetFontAliases(aliases.data(), static_cast<int32_t>(aliases.size()));
  }
  InitFontSystem();
  // The models' draw hook joins the engine's hook list, live from here.
  if (device_) GetLive2DManager()->Init(device_);
  frames_ = 0;
  dispatcher_ = new CDispatcher(table);
  if (!dispatcher_->PostCreate(0, 0)) {
    log_warning(kAppModule, "the process table has no record 0");
    return false;
  }
  return true;
}

void CApp::Term() {
  OvmServ::Shutdown();
  delete dispatcher_;
  dispatcher_ = nullptr;
  // After the scenes: the models they released on their way out are
  // deleted with the kit, not left to a draw that no longer comes.
  GetLive2DManager()->Term();
  // A run that ends while the cabinet boots must not wait for the boot's
  // slow steps, nor leave its thread running on after the shutdown.
  TermDeviceBoot();
  // The boot starts the printer's work thread and the partner board's
  // link threads, which outlive the table.
  CCardPrinterDevice::GetInstance()->Term();
  ReleaseInstance();
  ThreadedTextureLoader::ReleaseTextureManagers();
  // The loader's table holds a reference on every jacket a scene left in
  // it (a play quit mid-way among them), textures of the device.
  GetIndividualJacketLoader().ReleaseAll();
  ReleaseSharedComponents();
  // The network ticker's line and the footer's default set hold textures
  // of the device.
  ReleaseSharedInlineText();
  ReleaseDefaultFontSet();
  ReleaseHudFontSet();
  // The music font set stays preloaded from the first window that asked
  // for it (the total result's unlock window) to the end: its chip texture
  // and shaders belong to the device.
  ReleaseMusicFontSet();
  ReleaseAcmFont();
  TermFontSystem();
  InputShutdown();
  // The movie's texture and quad belong to the device and the 2D engine.
  GetMoviePlayer()->Release();
  GetMoviePlayer()->SetClock(nullptr, nullptr);
  StopGraphics();
  KzmX::ReleaseBackgroundJobPool();
  // The MIX built for the last play keeps its wave and chart mounted as
  // memory files: they go while the platform's file system is still up,
  // not with the generated-music system's static at exit.
  VavodovevoZizeruzu::GetVavodovevoZizeruzuSystem()->Clear();
  OnlineUpdater_Release();
  ThreadedTextureLoader::ReleaseTextureLoaderPool();
  DestroyIODevices();
  ShutdownP2PNetwork();
  // Before SDL_Quit: the layer closes the game controllers it opened.
  EndBoardLink();
  if (sound_booted_) TLSoundLib2017::CtrlSound::Get().Shutdown();
  sound_booted_ = false;
  GetFrameTimer().GetDebugText().ReleaseFont();
  if (device_) {
    device_->Release();
    device_ = nullptr;
    log_info(kAppModule, "shutdown: graphics objects alive: %ld", d3d9lite::LiveObjectCount());
  }
  // SDL frees what its helpers (the session bus among them) hold only in
  // SDL_Quit.
  if (window_) SDL_Quit();
  window_ = false;
  UnmountDataStore();
}

void CApp::StepInput() {
  input_wait_.BeginFrame(frames_);
  if (!input_wait_.IsHolding()) PlayInputScript(g_input_script.keys, input_wait_.Clock(frames_));
  StepPartnerLogin(CNetServ_StartPlay::GetInstance()->State() == kNetServStateRunning);
  VirtualKeysUpdate();
  StepCardUnitEnable();
  UpdateIODevices();
  UpdateHeadphoneMute();
}

void CApp::StepSound() {
  TLSoundLib2017::CtrlSound &sound = TLSoundLib2017::CtrlSound::Get();
  sound.UpdateSound();
  if (config_->sound.backend != "null" || config_->sound.nullClock != "manual") return;
  g_headlessSoundFrames += TLSoundLib2017::kSampleRate / GetFrameTiming()->rate;
  const double whole = std::floor(g_headlessSoundFrames);
  g_headlessSoundFrames -= whole;
  TLSoundLib2017::AdvanceFrames(sound.GetSoundManager(), (uint64_t)whole);
}

void CApp::StepNetwork() {
  OvmServ::Update();
  PartnerService_Update();
  OnlineUpdater_Update();
  StepStartRequest(config_->start_request);
}

void CApp::StepPeriod() { StepGraphicsPeriod(); }

void CApp::Move() {
  InputUpdate();
  StepShopClosingWatch();
  dispatcher_->Move();
  GetLive2DManager()->Update();
  // The scene change under way sees the shutter where its scene left it.
  UpdateShutter();
}

// The frame the render pictures, or every frame, is drawn (a device that
// draws every frame has nothing to do): asked before the frame's first
// draw, and again before the render's for a picture the move asked for.
void CApp::AskForDrawing() {
  if (!config_->draw_pictured_only || FramePictured(input_wait_.Clock(frames_) + 1, config_->png_at))
    d3d9lite::DrawFrame(device_);
}

void CApp::Render() {
  // The play's next step reads the music where this frame's move left it.
  ReadMusicChannelPosition();
  AskForDrawing();
  device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, clear_color_, 1.0f, 0);
  device_->BeginScene();
  // The layers' priorities draw the bitmap font's lists as they pass;
  // what no layer reached is drawn over everything.
  TL2D::BitmapFont::ResetDrawMark();
  dispatcher_->Render();
  RenderGraphics();
  TL2D::BitmapFont::DrawRest();
  device_->EndScene();
  // A run asked for a picture it cannot give has failed: it ends there.
  if (!input_wait_.IsHolding() && !WriteFramePictures(device_, input_wait_.Clock(frames_) + 1, config_->png_at)) {
    failed_ = true;
    RequestQuit();
  }
  device_->Present(nullptr, nullptr, nullptr, nullptr);
  dispatcher_->EndFrame();
}

void CApp::StepJacketLoader() { ThreadedTextureLoader::UpdateTextureManagers(); }

// A play that was matched this frame has waited in its move for the other
// cabinets; a new figure of that wait is no time the frame worked. Two
// waits of the same length in a row read as one, and the second stays in.
void CApp::LeaveOutKeepAliveWait(int32_t before) {
  const int32_t elapsed = GetKeepAliveElapsed();
  if (elapsed > 0 && elapsed != before) GetFrameTimer().LeaveOut(elapsed * GetPerformanceFrequency() / 1000);
}

void CApp::RunFrame() {
  CFrameTimer &timer = GetFrameTimer();
  KickWatchdog();
  const int64_t began = GetPerformanceCounter();
  timer.BeginFrame(began);
  AskForDrawing();
  if (window_) DrainWindowEvents();
  timer.EndStep(kFrameStepEvents, GetPerformanceCounter());
  StepNetwork();
  timer.EndStep(kFrameStepNetwork, GetPerformanceCounter());
  StepP2PNetwork();
  timer.EndStep(kFrameStepP2PNetwork, GetPerformanceCounter());
  StepInput();
  timer.EndStep(kFrameStepInput, GetPerformanceCounter());
  StepPeriod();
  timer.EndStep(kFrameStepPeriod, GetPerformanceCounter());
  // Texts are queued afresh by every frame's move and render passes.
  TL2D::BitmapFont::ResetDisplayBuffer();
  const int32_t keepAliveBefore = GetKeepAliveElapsed();
  Move();
  LeaveOutKeepAliveWait(keepAliveBefore);
  timer.EndStep(kFrameStepMove, GetPerformanceCounter());
  StepSound();
  timer.EndStep(kFrameStepSound, GetPerformanceCounter());
  Render();
  timer.EndStep(kFrameStepRender, GetPerformanceCounter());
  StepJacketLoader();
  timer.EndStep(kFrameStepJacketLoader, GetPerformanceCounter());
  timer.EndFrame(GetPerformanceCounter());
  ++frames_;
  input_wait_.EndFrame();
  g_headlessMovieMs += 1000.0 / GetFrameTiming()->rate;
  SetCrashFrame(frames_);
  SetDebugTraceFrame(frames_);
  if (config_->frames > 0 && input_wait_.Clock(frames_) >= config_->frames) RequestQuit();
  HoldMaxFrameRate(began);
}

// The cap holds whichever loop runs the frames, paced or not: a frame that
// finished early gives its time to the loader and decoder threads, so a run
// counted in frames never outruns the work those threads do on the clock.
void CApp::HoldMaxFrameRate(int64_t began) {
  if (config_->max_fps <= 0) return;
  SleepUntilCounter(began + GetPerformanceFrequency() / config_->max_fps);
}

void CApp::PaceFrame(FrameTiming *timing) { SleepUntilCounter(NextFrameDeadline(timing, GetPerformanceCounter())); }

void CApp::MainLoop() {
  FrameTiming *timing = GetFrameTiming();
  SetFrameTimingMode(timing, timing->mode);
  while (!IsQuitRequested()) {
    RunFrame();
    if (pacing_) PaceFrame(timing);
  }
  if (int32_t signal = g_quit_signal.load()) log_info(kAppModule, "signal %d: quitting", signal);
  log_info(kAppModule, "main loop ended after %d frames", frames_);
}
