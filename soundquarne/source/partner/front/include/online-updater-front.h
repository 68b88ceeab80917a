// The game's side of the online updater: the partner board's update
// messages become updater tasks, every change of the download state is
// reported back to the board, and the state can be shown as an overlay
// (keypad 11 held, keypad 8 toggles it).
#ifndef PARTNER_FRONT_ONLINE_UPDATER_FRONT_H
#define PARTNER_FRONT_ONLINE_UPDATER_FRONT_H

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "kzm-property.h"
#include "online-updater.h"

// The board's comm exchange, the keypad and the overlay's drawing. The
// default is the partner device and the card unit, drawing as the shell
// sets it.
struct OnlineUpdaterFrontHooks {
  // An unasked message's id (0 for none) and bytes.
  int64_t (*take_unasked)(uint8_t *buffer, int *length);
  // A request's id, or 0 or less when it was not sent.
  int64_t (*send)(const uint8_t *data, int length);
  bool (*is_answered)(int64_t id);
  // False for a failed reply.
  bool (*take_reply)(int64_t id, uint8_t *buffer, int *length);
  void (*clear)(int64_t id);
  bool (*key_held)(int32_t key);
  bool (*key_pressed)(int32_t key);
  void (*draw_text)(const char *text);
};

const OnlineUpdaterFrontHooks &OnlineUpdaterFront_DeviceHooks();

class OnlineUpdaterFront {
 public:
  static constexpr int kReportCodes = 10;

  OnlineUpdaterFront(const MirtOvOnlineUpdater::OnlineUpdaterSettings &settings, const OnlineUpdaterFrontHooks &hooks);
  OnlineUpdaterFront(const OnlineUpdaterFront &) = delete;
  OnlineUpdaterFront &operator=(const OnlineUpdaterFront &) = delete;

  // False when already started. The updater lives from the start to the
  // stop.
  bool Start();
  void Stop();
  void SetEnabled(bool enabled) { enabled_ = enabled; }
  // Once a frame: the overlay, one board message, the replies come in.
  void Update();
  // All zero while stopped.
  MirtOvOnlineUpdater::OnlineUpdaterStatus GetStatus();
  // The status callback (on the updater's delivery thread).
  static void OnStatus(void *front, const MirtOvOnlineUpdater::OnlineUpdaterStatus &status);
  // The overlay's text for a status.
  static std::string FormatStatusText(const MirtOvOnlineUpdater::OnlineUpdaterStatus &status);

 private:
  void ReportState(const MirtOvOnlineUpdater::OnlineUpdaterStatus &status);
  void TakeBoardMessage();
  void TakeReplies();
  void FormatStatus();

  OnlineUpdaterFrontHooks hooks_;
  const MirtOvOnlineUpdater::OnlineUpdaterSettings settings_;
  std::atomic<bool> started_{false};
  std::atomic<bool> enabled_{false};
  std::mutex mutex_;
  int64_t pending_[kReportCodes] = {};
  int32_t last_state_ = 0;
  bool overlay_on_ = false;
  std::shared_ptr<MirtOvOnlineUpdater::OnlineUpdater> updater_;
};

// The process's front, made on first use over the device hooks and the
// settings given before it (the defaults otherwise). The shell releases it
// at its shutdown.
void OnlineUpdater_Configure(const MirtOvOnlineUpdater::OnlineUpdaterSettings &settings);
// The overlay's drawing, before the first use (none: the overlay is kept
// but not drawn).
void OnlineUpdater_SetOverlayDraw(void (*draw_text)(const char *text));
OnlineUpdaterFront &OnlineUpdater_GetInstance();
void OnlineUpdater_Release();
bool OnlineUpdater_Start();
void OnlineUpdater_Stop();
void OnlineUpdater_Enable();
void OnlineUpdater_Update();
// All zero while no front exists.
void OnlineUpdater_GetStatus(MirtOvOnlineUpdater::OnlineUpdaterStatus *status);

// What the shell adds to the cabinet state report: whether the module's
// file was missing at start, and the ROM-check store's date reader (none
// installed: the module piece and the ROM check are left out).
struct OnlineUpdaterReportSources {
  bool (*module_file_missing)();
  int32_t (*read_rom_check_date)(property document, int32_t *value);
};
void OnlineUpdater_SetReportSources(const OnlineUpdaterReportSources &sources);
// One step of the cabinet state report: the attract loop's warning scene
// calls it once a frame.
void OnlineUpdater_BuildPcbStateReport();

#endif
