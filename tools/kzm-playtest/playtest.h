// The headless play: one chart played from its start to its result without
// a window, on auto-play or from an input script. The session mounts the
// data folder at "/data", starts the sound library on the null back end's
// manual clock and the cabinet input on libpwio's script back end, loads
// the chart into note data and its sound into bank 2 as the play scene
// does (LoadPlaySound), and steps the play a
// frame at a time the way the shell does; the manual clock makes every run
// of one script give the same result on any machine. Needs a booted
// platform core; one session at a time, main thread only.
#ifndef KZM_PLAYTEST_H
#define KZM_PLAYTEST_H

#include <cstdint>
#include <string>

struct IDirect3DDevice9;
struct IDirect3DSurface9;
class cNoteData;
class cSGame2;
class cPlayHud;

namespace playtest {

constexpr int64_t kDefaultFrameLimit = 216000;  // an hour at 60 frames a second

struct Options {
  std::string chart, sound;  // platform paths
  std::string data;          // host folder mounted at "/data"; empty mounts nothing
  std::string input;         // host path of an input script; empty: no input
  bool autoplay = false;
  int32_t difficulty = 0;
  // The music the chart is of, whose record gives the play its background
  // as the music select's choice does; -1 none. A data folder without the
  // music list (the boot writes it) gets a record of the music that names
  // the background row.
  int32_t music = -1, background = -1;
  bool mirror = false, random = false;
  // The chart's effect voices rendered into bank 2 beside the music, as
  // the play scene loads it; false loads the music alone, for runs that
  // go by the play's clock (voice 0) and not by what is heard.
  bool effects = true;
  int64_t frames = kDefaultFrameLimit;
  // The GL executor over Mesa (headless) instead of the recording one.
  bool gl = false;
  // The whole screen drawn every frame into the 1080 x 1920 back buffer
  // (see DrawScreen), at this render scale (1, 0.5 or 0.25) of the GL executor.
  bool drawScreen = false;
  // With drawScreen: only the frames asked for with DrawNextFrame (and the
  // one --png-at names) are drawn; the others run their work as ever with
  // their drawing left out (the device's FrameDrawing::Asked).
  bool drawPicturedOnly = false;
  // The HUD's packages loaded too, so that the screen shows the HUD.
  bool hud = false;
  float renderScale = 1.0f;
  // After rendering frame png_frame (the count of frames stepped), the
  // lanes' target is written to png_path and the button and laser lanes'
  // targets beside it ("-button", "-laser" before the extension).
  int64_t png_frame = 0;
  std::string png_path;
};

enum { kLaneKindBt = 0, kLaneKindFx = 1, kLaneKindLaser = 2, kLaneKinds = 3 };

struct Tallies {
  int32_t critical[kLaneKinds] = {}, nearCount[kLaneKinds] = {}, error[kLaneKinds] = {};
  int32_t maxChain = 0, score = 0;
  int32_t normalGauge = 0, hardGauge = 0;
  int32_t clearMark = -1, chainMark = -1;
};

class Session {
 public:
  Session() = default;
  ~Session() { Close(); }
  Session(const Session &) = delete;
  Session &operator=(const Session &) = delete;

  // False with a message when a part cannot be started or loaded; what did
  // start is stopped again.
  bool Open(const Options &options, std::string *error);
  // After a failed Open: whether the input script was what failed.
  bool InputFailed() const { return inputFailed_; }
  // One frame; true once the play is over. A frame is the play's part
  // (devices, input, clock, play work, play frame with its HUD) and then
  // 1/60 s of sound; the two can be run apart to time the play alone.
  bool Step();
  bool StepPlay();
  void StepSound();
  // The 2D engine's 1/60 s: its layers' animation, which the HUD's
  // layers wait on to finish (Step runs it with the render pass).
  void StepEngine();
  // Frames until the play is over (true) or the limit runs out (false).
  bool Run(int64_t frames);
  // Stops what Open started; nothing once closed.
  void Close();

  Tallies GetTallies() const;
  cSGame2 *Frame() const { return frame_; }
  cPlayHud *Hud() const { return hud_; }
  cNoteData *NoteData() const;
  int64_t FramesStepped() const { return stepped_; }
  // The frame the music started in (counted as the input script counts),
  // -1 before it starts.
  int64_t MusicStartFrame() const { return musicFrame_; }
  // Whether the pictures --png-at asked for were written; the reason when
  // they were not.
  bool PicturesWritten() const { return pngWritten_; }
  // The frame as the shell draws it, into the 1080 x 1920 back buffer: the
  // play into its targets, then the screen's layers; it waits for the
  // drawing. SaveScreen writes the back buffer as a PNG file.
  void DrawScreen();
  // With drawPicturedOnly: the next frame stepped, or the next DrawScreen
  // called between frames, is drawn whole.
  void DrawNextFrame() { drawNext_ = true; }
  // Whether the back buffer holds the drawing of the frame stepped last.
  bool ScreenDrawn() const { return screenDrawn_; }
  bool SaveScreen(const std::string &path, std::string *error);
  const std::string &PictureError() const { return pngError_; }

 private:
  bool OpenInput(const Options &options, std::string *error);
  bool OpenSound(const Options &options, std::string *error);
  bool OpenChart(const Options &options, std::string *error);
  bool OpenGraphics(const Options &options, std::string *error);
  void CloseGraphics();
  void LoadFramePackage();
  // The engine's frame; the play's render pass and the pictures at the
  // frame --png-at names.
  void Render();
  bool WritePictures(std::string *error);

  bool opened_ = false;
  IDirect3DDevice9 *device_ = nullptr;
  bool engine_ = false;
  bool drawScreen_ = false;
  bool drawPicturedOnly_ = false;
  bool drawNext_ = false;
  bool screenDrawn_ = false;
  bool hudPackages_ = false;
  IDirect3DSurface9 *screenCopy_ = nullptr;
  int64_t pngFrame_ = 0;
  std::string pngPath_;
  bool pngWritten_ = false;
  std::string pngError_;
  bool mounted_ = false, input_ = false, sound_ = false, gameData_ = false;
  bool musicStarted_ = false, over_ = false, inputFailed_ = false;
  cSGame2 *frame_ = nullptr;
  cPlayHud *hud_ = nullptr;
  int64_t stepped_ = 0;
  int64_t musicFrame_ = -1;
};

// One line per tally, each ending in a newline.
std::string FormatTallies(const Tallies &tallies);

// The command line (without the program name). False with a message for
// an unknown option, a missing value or a bad number.
bool ParseOptions(int argc, const char *const *argv, Options *options, std::string *error);

}  // namespace playtest

#endif
