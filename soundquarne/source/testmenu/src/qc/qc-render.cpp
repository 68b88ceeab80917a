// CQCTestMenuScene: the board. Labels of items are red under the cursor,
// else green; a value is green at its reset value and red otherwise,
// unless a line says else.
#include <cstring>
#include <ctime>

#include "device-buttons.h"
#include "device-card-printer.h"
#include "device-input.h"
#include "device-jrma.h"
#include "device-rgb-camera.h"
#include "device-table.h"
#include "gamedata-boot-check.h"
#include "kzm-std.h"
#include "pwio.h"
#include "qc/qc-menu.h"
#include "ui-default-font-set.h"

namespace {

constexpr int32_t kFont = 5;
constexpr PrintColor kHelpColour = {0, 1, 1, 1};
const TL2D::PrimitiveColor kBackground = {0, 0, 0, 0.8157f};
const TL2D::PrimitiveColor kBarWhite = {1, 1, 1, 1};
const float kTextWhite[4] = {1, 1, 1, 1};
const float kNoAdd[4] = {0, 0, 0, 0};
constexpr int32_t kCameraTextPriority = 22;
constexpr float kCameraScale = 0.33f;
constexpr double kCameraLagLimitMs = 100.0;

const char *const kLedModeNames[kLedModeCount] = {"AUTO", "FLASH", "ON", "FREE", "ADJUST", "OFF"};
const char *const kColourNames[kColourCount] = {"WHITE", "RED", "GREEN", "BLUE", "OFF"};
// Indexed by item number, 0 to 16, so the order must match the kItem values: the five groups start
// at 1 and the eleven button lamps at 6.
const char *const kItemLabels[] = {
    "ALL",          "UPPER LED",    "LOWER LED",    "WOOFER LED", "CONTROL PANEL", "GENERATOR",
    "BUTTON 1",     "BUTTON 2",     "BUTTON 3",     "BUTTON 4",   "BUTTON L",      "BUTTON R",
    "BUTTON START", "BUTTON EX2",   "POP",          "TITLE L",    "TITLE R",
};
// Indexed by input number and passed to PrintTextEx as the format itself. Just the coin label
// takes the argument, the coin stock; a percent sign in another label would be read as a
// conversion.
const char *const kInputLabels[] = {
    "TEST",          "SERVICE",    "COIN(%d)",          "BUTTON START",       "BUTTON 1",
    "BUTTON 2",      "BUTTON 3",   "BUTTON 4",          "BUTTON L",           "BUTTON R",
    "HEAD PHONE SWITCH", "RECORDER DETECTION", "BUTTON EX 1", "BUTTON EX 2", "BUTTON EX 3",
    "BUTTON EX 4",   "COIN 2",
};
const char *const kKnobLabels[kQcKnobs] = {"VOLUME L", "VOLUME R", "VOLUME EX 1", "VOLUME EX 2"};
// Indexed by display_, in the same order as the movie table that ChangeDisplay uses.
const char *const kDisplayNames[] = {"NOMAL", "WHITE", "H PATTERN W", "H PATTERN B"};
const char *const kPrinterStates[] = {"NOT READY", "READY", "PRINTING", "MECHA INIT", "FEED AND CUT"};
// Four entries, matching the count that ChangeItem wraps the pending mode by.
const char *const kPrinterModes[] = {"SEQUENTIAL ACCESS", "REGULAR ACCESS", "SEQUENTIAL PRINT",
                                     "3MINUTES PRINT"};
const char kHelp[] =
    "EFFECT R + EFFECT L = EXIT\nLEFT + BUTTON 1 or BUTTON 2  = SELECT\nBUTTON 1 or BUTTON 2  = CHANGE\n"
    "TEST+SERVICE = COUNTER CLEAR\nEFFECT L+START = DEMO START\nEFFECT R+BUTTON 4 = ERASE THE WORDS\n";

// The text goes through "%s" and not as the format, because callers pass lines with a percent sign
// of their own, such as "ROUTER : 3 / 4(75%)".
void Text(int32_t x, int32_t y, PrintColor colour, const char *text) {
  PrintTextEx(x, y, colour, kFont, kTestMenuAlignLeft, "%s", text);
}

PrintColor OkColour(bool ok) { return ok ? kTestMenuGreen : kTestMenuRed; }

void DrawFontText(int32_t x, int32_t y, const char *text) {
  DrawFontSetText(GetDefaultFontSet(), (float)x, (float)y, kCameraTextPriority, text, nullptr, 1, 1,
                  kTextWhite, kNoAdd, 0, kAnchorStart, kAnchorStart);
}

}  // namespace

PrintColor CQCTestMenuScene::ItemColour(int32_t item) const {
  return item == cursor_ ? kTestMenuRed : kTestMenuGreen;
}

void CQCTestMenuScene::DrawHeader() const {
  char soft_id[64] = "";
  // A failed read leaves the ID blank. The last byte is then set to zero whatever was read, so
  // printing stops inside the buffer even if a long value filled it.
  if (std_getenv("/env/profile/soft_id_code", soft_id, (int32_t)sizeof soft_id) < 0) soft_id[0] = '\0';
  soft_id[sizeof soft_id - 1] = '\0';
  char firmware[kVersionTextSize] = "";
  CJRMADevice *board = GetJRMADevice();
  if (!board || !board->GetFirmwareVersion(firmware)) firmware[0] = '\0';
  PrintTextEx(0, 0, kTestMenuWhite, kFont, kTestMenuAlignLeft,
              "ZARUD QC MODE Ver.2019.01.10\nSOFT ID: %s\nI/O Board: JRMA(F/W ver. %s)", soft_id, firmware);
  // Counted from the last ClearCounters, not from power-on. 3725 seconds show as 01:02:05; the
  // hours are not wrapped at a day, so they can grow past two digits.
  int64_t running = (int64_t)std::time(nullptr) - start_time_;
  PrintTextEx(540, 0, kTestMenuWhite, kFont, kTestMenuAlignLeft, "RUNNING TIME : %02d:%02d:%02d",
              (int)(running / 3600), (int)(running / 60 % 60), (int)(running % 60));
  time_t now = std::time(nullptr);
  char clock[32];
  std::strftime(clock, sizeof clock, "%Y/%m/%d %H:%M:%S", std::localtime(&now));
  PrintTextEx(540, 24, kTestMenuWhite, kFont, kTestMenuAlignLeft, "CLOCK : %s", clock);
}

void CQCTestMenuScene::DrawOutputs() const {
  Text(0, 96, kTestMenuWhite, "OUTPUT");
  Text(10, 120, kTestMenuGreen, "LED");
  Text(32, 144, ItemColour(kItemAll), "ALL");
  Text(160, 144, OkColour(led_mode_ == kLedAuto), kLedModeNames[led_mode_]);
  // Groups and lamps share one column of rows: item 6, the first lamp, lands at 168 + 24 * 5 =
  // 288, where the lamp states below start. Moving one loop means moving the other two.
  for (int32_t item = kItemFirstGroup; item < kItemCoinBlocker; ++item)
    Text(64, 168 + 24 * (item - 1), ItemColour(item), kItemLabels[item]);
  // Five of the seven LED groups have an item and a row. The other two cannot be changed from the
  // board and keep the white that ClearCounters gave them.
  for (int32_t group = 0; group < 5; ++group)
    Text(320, 168 + 24 * group, OkColour(group_colour_[group] == kColourWhite),
         kColourNames[group_colour_[group]]);
  for (int32_t lamp = 0; lamp < kQcLamps; ++lamp)
    Text(320, 288 + 24 * lamp, OkColour(lamp_on_[lamp]), lamp_on_[lamp] ? "ON" : "OFF");
  Text(32, 600, ItemColour(kItemCoinBlocker), "COIN BLOCKER");
  // Green stands for CLOSE here, so the value is red right after a counter clear, which opens the
  // blocker.
  Text(320, 600, OkColour(!blocker_open_), blocker_open_ ? "OPEN" : "CLOSE");
}

void CQCTestMenuScene::DrawSound() const {
  static const char *const kTracks[] = {"TRACK1", "TRACK2", "TRACK3"};
  static const char *const kVolumes[] = {"SOUND VOLUME", "WOOFER VOLUME", "HEADPHONE VOLUME"};
  static const char *const kMutes[] = {"SOUND MUTE", "WOOFER MUTE", "HEADPHONE MUTE"};
  Text(0, 648, kTestMenuWhite, "SOUND");
  Text(32, 672, ItemColour(kItemSoundSelect), "SOUND SELECT");
  Text(320, 672, OkColour(track_ == 0), kTracks[track_]);
  for (int32_t c = 0; c < 3; ++c) {
    Text(32, 696 + 48 * c, ItemColour(kItemFirstVolume + c), kVolumes[c]);
    // The number sits below its label, at the right end of its slider, so its height has to match
    // the 723 + 50 * c used in DrawBars.
    PrintTextEx(190, 723 + 50 * c, OkColour(volume_[c] == 1), kFont, kTestMenuAlignLeft, "%d", volume_[c]);
    Text(32, 840 + 24 * c, ItemColour(kItemFirstMute + c), kMutes[c]);
    Text(320, 840 + 24 * c, OkColour(!muted_[c]), muted_[c] ? "OFF" : "ON");
  }
}

// The boxes are rebuilt on each draw, since a primitive keeps what was added until it is cleared.
// Clear and Update run even with the bars off; that is what removes the sliders. The three volumes
// and four knobs fill the seven lines that OnAttach creates, so another slider needs a larger
// count there.
void CQCTestMenuScene::DrawBars() {
  markers_->Clear();
  lines_->Clear();
  if (bars_on_) {
    for (int32_t c = 0; c < 3; ++c) {
      // Scales the value to the 140 wide line, multiplying first so the integer division keeps its
      // precision: volume 15 gives 15 * 140 / 30 + 50 = 120, the middle, and 30 gives 190, the
      // right end.
      markers_->AddBox(volume_[c] * 140 / kQcVolumeMax + 50, 723 + 50 * c, 5, 10, kBarWhite);
      lines_->AddBox(50, 727 + 50 * c, 140, 2, kBarWhite);
    }
    for (int32_t k = 0; k < kQcKnobs; ++k) {
      // The same scaling for the knob counters: 40 of 80 gives 70 + 832 = 902. StepKnobs keeps the
      // counter within 0 to 80, so the marker stays on its line.
      markers_->AddBox(knob_counter_[k] * 140 / kQcKnobMax + 832, 644 + 24 * k, 5, 10, kBarWhite);
      lines_->AddBox(832, 648 + 24 * k, 140, 2, kBarWhite);
    }
  }
  markers_->Update();
  lines_->Update();
  background_->Clear();
  background_->AddBox(0, 0, 1920, 1920, kBackground);
  background_->Update();
}

void CQCTestMenuScene::DrawNetwork() const {
  Text(0, 936, kTestMenuWhite, "TAIWAN");
  // One target without a connection turns the whole status to DISCONNECTED; the lines below show
  // which one it was.
  bool all = IsQcKeepAliveConnected(keepalive_);
  Text(32, 960, OkColour(all), all ? "STATUS : CONNECTED" : "STATUS : DISCONNECTED");
  for (int32_t t = 0; t < kQcKeepAliveTargets; ++t) {
    char line[kQcKeepAliveLineSize];
    FormatQcKeepAliveLine(keepalive_, t, line);
    Text(32, 984 + 24 * t, OkColour(ReadQcKeepAliveTarget(keepalive_, t).connected), line);
  }
  PrintTextEx(896, 1056, kTestMenuGreen, kFont, kTestMenuAlignLeft, "%d/%d", net_disconnected_,
              net_connected_);
  Text(0, 1080, kTestMenuWhite, "DISPLAY MODE");
  Text(32, 1104, ItemColour(kItemDisplay), "MODE");
  Text(320, 1104, OkColour(display_ == 0), kDisplayNames[display_]);
  Text(512, 96, kTestMenuWhite, "RS232C");
  Text(544, 120, kTestMenuGreen, "COM1(LCD)");
  PrintTextEx(832, 120, kTestMenuGreen, kFont, kTestMenuAlignLeft, "%d/%d(%d%%)", monitor_answers_,
              monitor_questions_, QcPercent(monitor_answers_, monitor_questions_));
  Text(544, 144, kTestMenuGreen, "COM2(PCB--IC CARD)");
  PrintTextEx(832, 144, kTestMenuGreen, kFont, kTestMenuAlignLeft, "%d/%d(%d%%)", card_ok_, card_sent_,
              QcPercent(card_ok_, card_sent_));
}

void CQCTestMenuScene::DrawInputs() const {
  Text(512, 192, kTestMenuWhite, "INPUT");
  int stock = 0;
  // A failed read shows a stock of 0 and not whatever the call left behind.
  if (!pw_io_jrma_current_coinstock(0, &stock)) stock = 0;
  for (int32_t k = 0; k < kInputCount; ++k) {
    int32_t y = 216 + 24 * k;
    PrintTextEx(544, y, kTestMenuGreen, kFont, kTestMenuAlignLeft, kInputLabels[k], stock);
    bool held = IsButtonHeld(k);
    Text(832, y, OkColour(held), held ? "ON" : "OFF");
  }
  for (int32_t j = 0; j < kQcKnobs; ++j) {
    int32_t y = 648 + 24 * j;
    Text(544, y, kTestMenuGreen, kKnobLabels[j]);
    PrintTextEx(736, y, kTestMenuGreen, kFont, kTestMenuAlignLeft, "%d", GetKnobPosition(j));
    PrintTextEx(800, y, kTestMenuGreen, kFont, kTestMenuAlignLeft, "%d", GetKnobMovement(j));
  }
  Text(544, 792, ItemColour(kItemCardUnit), "IC CARD UNIT READ");
  Text(832, 792, OkColour(card_unit_.IsReading()), QCTestSpace::CCardUnit::ModeName(card_unit_.GetMode()));
}

void CQCTestMenuScene::DrawPrinter() const {
  Text(0, 1152, kTestMenuWhite, "PRINTER");
  Text(32, 1176, kTestMenuGreen, "CHECK");
  PrintTextEx(320, 1176, kTestMenuGreen, kFont, kTestMenuAlignLeft, "%d/%d(%d%%)", printer_ok_,
              printer_done_, QcPercent(printer_ok_, printer_done_));
  Text(32, 1200, kTestMenuGreen, "RETRY");
  PrintTextEx(320, 1200, OkColour(printer_retry_ == 0), kFont, kTestMenuAlignLeft, "%d/%d", printer_retry_,
              (int)kQcPrinterRetries);
  Text(32, 1224, kTestMenuGreen, "ERR CODE");
  PrintTextEx(320, 1224, OkColour(printer_code_ == 0), kFont, kTestMenuAlignLeft, "%s(P%d)",
              GetPrinterErrorMessage(printer_code_), printer_code_);
  Text(32, 1272, kTestMenuGreen, "STATE");
  // The state becomes an array index, so a value outside 0 to 4 is shown as entry 0, NOT READY, in
  // red.
  int32_t state = printer_state_ >= 0 && printer_state_ <= 4 ? printer_state_ : 0;
  Text(320, 1272, OkColour(state != 0), kPrinterStates[state]);
  Text(32, 1296, ItemColour(kItemTestPrint), "TEST PRINT");
  // The pattern is stored from 0 and shown from 1.
  PrintTextEx(320, 1296, kTestMenuGreen, kFont, kTestMenuAlignLeft, "%d%s", print_pattern_ + 1,
              cursor_ == kItemTestPrint ? " (PRESS START TO PRINT)" : "");
  Text(32, 1320, ItemColour(kItemPrinterMode), "MODE");
  // The pending mode shows just while the cursor is on the item and the choice differs from the
  // mode in force. Moving away hides the choice without dropping it: it shows again when the
  // cursor comes back, and START there makes it the mode.
  if (cursor_ == kItemPrinterMode && pending_printer_mode_ != printer_mode_)
    PrintTextEx(320, 1320, kTestMenuRed, kFont, kTestMenuAlignLeft, "%s%s", kPrinterModes[pending_printer_mode_],
                " (PRESS START TO DECIDE)");
  else
    PrintTextEx(320, 1320, kTestMenuGreen, kFont, kTestMenuAlignLeft, "%s%s", kPrinterModes[printer_mode_], "");
}

void CQCTestMenuScene::DrawCamera() {
  Text(0, 1368, kTestMenuWhite, "RGB CAMERA");
  if (camera_sprite_.IsValid()) {
    camera_sprite_.SetPosition(0, 1392);
    camera_sprite_.SetScale(kCameraScale);
    // Needed on each draw because OnRender hides the sprite while the words are erased, and
    // nothing else makes it visible again.
    camera_sprite_.SetVisible(true);
  }
  CRgbCameraDevice *camera = GetRgbCameraDevice();
  char text[96];
  std::snprintf(text, sizeof text, "[sz:22][ol:3][olc:0]DEVICE: %s",
                camera && camera->IsAvailable() ? "[c:0f0]ACTIVE" : "[c:f00]NOT ACTIVE");
  DrawFontText(32, 1392, text);
  // With no camera chain the lag is 0.0 and so prints green. The limit itself already counts as
  // late: 99.9 is green, 100.0 is red.
  double lag = camera_ ? -camera_->GetFrameAgeMs() : 0.0;
  std::snprintf(text, sizeof text, "[sz:22][ol:3][olc:0]%sTIME LAG: %3.1fms.",
                lag < kCameraLagLimitMs ? "[c:0f0]" : "[c:f00]", lag);
  DrawFontText(32, 1416, text);
  std::snprintf(text, sizeof text, "[sz:22][ol:3][olc:0]%sFRAME OK: %d", "[c:0f0]",
                camera_ ? (int)camera_->GetFrameStats().shownFrames : 0);
  DrawFontText(32, 1440, text);
}

// While the demo runs and the dispatcher has not moved the board, the move is made from here, so
// checks, counters and LEDs keep going. It passes returned as false, so the demo's return is acted
// on just in a move that the dispatcher makes.
void CQCTestMenuScene::OnRender() {
  CBaseTestMenuScene::OnRender();
  if (demo_running_ && !moved_) OnMove(false, 0);
  // This has to follow the call above, because OnMove sets the flag itself. Cleared earlier, it
  // would still be set at the next render, and a board behind the demo would move in every second
  // frame only.
  moved_ = false;
  // Text disappears simply by not being drawn, but the sprite and the boxes persist, so they are
  // hidden and emptied by hand. The move has already run by now, so the checks go on behind the
  // erased board, and a chosen display pattern stays up.
  if (words_hidden_) {
    if (camera_sprite_.IsValid()) camera_sprite_.SetVisible(false);
    background_->Clear();
    background_->Update();
    markers_->Clear();
    markers_->Update();
    lines_->Clear();
    lines_->Update();
    return;
  }
  DrawHeader();
  DrawOutputs();
  DrawSound();
  DrawBars();
  DrawNetwork();
  DrawInputs();
  storage_.Draw();
  card_unit_.DrawBlock(card_sent_, card_ok_, card_errors_);
  DrawPrinter();
  DrawCamera();
  PrintTextEx(512, 1368, kHelpColour, kFont, kTestMenuAlignLeft, "%s", kHelp);
}
