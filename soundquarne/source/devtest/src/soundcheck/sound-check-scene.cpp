// The system sound volume check scene. The banks are loaded anew on
// attach, over those the sound control loaded at start-up, so the file's
// own volumes can be told from the changed ones.
#include <algorithm>
#include <cmath>

#include "app-debug-config.h"
#include "common/developer-scene-log.h"
#include "device-buttons.h"
#include "device-input.h"
#include "devtest-sound-check.h"
#include "tl2d-guide-text.h"
#include "tl2d-primitive.h"
#include "tlsound-ctrl.h"
#include "tlsound-voice.h"
#include "ui-print.h"

namespace {

// Lists the voices of a fixed set of banks page by page, plays them and lets a knob change their
// volumes in the running sound control. OnAttach fills rows_ from the bank table, OnMove moves the
// cursor and edits or plays the row under it, and OnRender draws the page that holds the cursor. A
// row keeps file and live volumes side by side, and their difference drives the colours and the dB
// figure. The cursor value equal to row_count_ stands for the exit line, so rows_ may be indexed
// only below it.
struct SoundCheckBank {
  int32_t bank;
  const char *stem;
  const char *extension;
};
// The order here is the order of the rows on screen, not that of the bank numbers.
constexpr SoundCheckBank kSoundCheckBanks[] = {
    {8, "ver5/bgm_00", "t8p"},        {9, "ver5/general_sampler", "t8p"}, {10, "ver5/se_01_short", "t8p"},
    {11, "ver5/se_02_in", "t8p"},     {12, "ver5/se_03_out", "t8p"},      {13, "ver5/virtical_shot", "t8p"},
    {14, "ver5/voice_aoi_00", "t8p"}, {15, "ver5/voice_sora_00", "t8p"},  {3, "sys_sd", "q7w"},
    {4, "sys_sd_shotfx", "q7w"},      {1, "sys_sd_sram", "q7w"},          {0, "sys_sd_credit", "q7w"},
};
constexpr int32_t kSoundCheckPrimPriority = 30, kSoundCheckPrimBoxes = 1024;
constexpr int32_t kSoundCheckFastKey = 16;
constexpr int32_t kSoundCheckBarX = 620, kSoundCheckBarWidth = 192, kSoundCheckRowHeight = 24;
constexpr int32_t kSoundCheckFirstRowY = 104, kSoundCheckValueX = 844;
constexpr PrintColor kSoundCheckYellow = {1, 1, 0, 1}, kSoundCheckCyan = {0, 1, 1, 1};
constexpr TL2D::PrimitiveColor kSoundCheckBarSame = {0, 1, 0, 1}, kSoundCheckBarChanged = {1, 0, 0, 1};

TL2D::PrimitiveColor SoundCheckPrimColour(const PrintColor &colour) {
  return {colour.r, colour.g, colour.b, colour.a};
}

}  // namespace

CSystemSoundVolumeCheckScene::CSystemSoundVolumeCheckScene() = default;
CSystemSoundVolumeCheckScene::~CSystemSoundVolumeCheckScene() = default;

bool CSystemSoundVolumeCheckScene::OnAttach(intptr_t data) {
  CBaseTestMenuScene::OnAttach(data);
  LogDeveloperSceneReached(this);
  SetTitle("");
  outlines_ = std::make_unique<TL2D::CBoxPrim>();
  outlines_->Create(kSoundCheckPrimPriority, kSoundCheckPrimBoxes);
  bars_ = std::make_unique<TL2D::CBoxFillPrim>();
  bars_->Create(kSoundCheckPrimPriority, kSoundCheckPrimBoxes);
  cursor_ = 0;
  // The loader appends, so rows from an earlier attach must go first.
  rows_.clear();
  for (const SoundCheckBank &bank : kSoundCheckBanks) LoadSoundCheckBank(bank.bank, bank.stem, bank.extension, &rows_);
  // Taken after the last bank, since banks that give no voices add no rows.
  row_count_ = (int32_t)rows_.size();
  return true;
}

// Stops playback and drops the boxes; OnRender checks bars_ and draws nothing more of its own once
// they are gone.
void CSystemSoundVolumeCheckScene::OnDetach() {
  TLSoundLib2017::CtrlSound::Get().StopAll();
  row_count_ = 0;
  outlines_.reset();
  bars_.reset();
}

// The row is changed and clamped first, then its result is written to the bank as fractions of
// 127. If the bank has no such voice the row still changes on screen but no sound does.
void CSystemSoundVolumeCheckScene::ChangeLiveVolumes(SoundCheckRow *row, int32_t delta) {
  AddSoundCheckVolume(row, delta);
  const SoundCheckVoices voices = TLSoundLib2017::CtrlSound::Get().GetBankVoices(row->bank);
  if (row->voice < (int32_t)voices.size() && voices[row->voice])
    voices[row->voice]->SetChannelVolumes(row->live_volumes[0] / 127.0f, row->live_volumes[1] / 127.0f,
                                          row->live_volumes[2] / 127.0f);
}

void CSystemSoundVolumeCheckScene::OnMove(bool returned, intptr_t data) {
  CBaseTestMenuScene::OnMove(returned, data);
  TLSoundLib2017::CtrlSound &sound = TLSoundLib2017::CtrlSound::Get();
  if ((IsButtonHeld(kInputTest) && IsButtonHeld(kInputService)) || returned) ResetCursor();
  const int32_t turn = GetKnobDelta(kKnobVolR, 0, false);
  // Key 16 makes each knob step count ten rows. WrapSoundCheckCursor carries the cursor past
  // either end, through the exit line.
  if (turn != 0)
    cursor_ = WrapSoundCheckCursor(cursor_, turn * (IsDebugKeyRepeat(kSoundCheckFastKey) ? 10 : 1), row_count_);
  if (IsButtonPressed(kInputFxR)) {
    // The exit line has no row behind it, so it must be handled before rows_ is indexed.
    if (cursor_ == row_count_) {
      ReturnProcess(0);
      return;
    }
    const SoundCheckRow &row = rows_[cursor_];
    // Stopped before playing, so a repeated press starts from a stopped voice. Key 16 also serves
    // as the last argument of PlayVoice here.
    sound.StopVoice(row.bank, row.voice);
    sound.PlayVoice(row.bank, row.voice, IsDebugKeyRepeat(kSoundCheckFastKey));
  }
  if (IsButtonPressed(kInputFxL)) sound.StopAll();
  // On the exit line the knob has nothing to change.
  if (cursor_ < row_count_) {
    const int32_t analog = GetKnobMovementQuarter(kKnobVolL);
    if (analog != 0) ChangeLiveVolumes(&rows_[cursor_], analog);
  }
  // The pair only moves the cursor to the exit line; leaving takes a later press of the right
  // button. Standing after the check above, the jump cannot itself trigger the exit in the same
  // frame.
  if (IsFxPairPressed()) cursor_ = row_count_;
}

void CSystemSoundVolumeCheckScene::RenderRow(const SoundCheckRow &row, int32_t index) {
  // Position within the page: the third row sits at 2 * 24 + 104 = 152.
  const int32_t y = (index % kSoundCheckRowsPerPage) * kSoundCheckRowHeight + kSoundCheckFirstRowY;
  const bool on = index == cursor_;
  const PrintColor &colour = on ? kSoundCheckYellow : kTestMenuWhite;
  PrintTextEx(30, y, colour, kTestMenuFontPlain, kTestMenuAlignLeft, "%s %s/%03d-%s", on ? "=>" : "  ",
              row.pack.c_str(), (int)row.voice, row.name.c_str());
  // Three bars of 8 fill the row height of 24, one per channel. A live volume of 64 gives 64 * 192
  // / 127 = 96 wide, and the colour is decided channel by channel.
  for (int32_t c = 0; c < 3; ++c)
    bars_->AddBox(kSoundCheckBarX, y + 8 * c, row.live_volumes[c] * kSoundCheckBarWidth / 127, 8,
                  row.live_volumes[c] == row.file_volumes[c] ? kSoundCheckBarSame : kSoundCheckBarChanged);
  outlines_->AddBox(kSoundCheckBarX, y, kSoundCheckBarWidth, kSoundCheckRowHeight, SoundCheckPrimColour(colour));
  // The figures show the first channel only, so a difference in the other two is visible just in
  // the bars.
  const bool same = row.live_volumes[0] == row.file_volumes[0];
  // The change in dB is 20 * log10(live / file): 127 to 64 gives about -5.95. The cast makes the
  // division a floating one, so a live volume of 0 against a nonzero one prints as minus infinity.
  PrintTextEx(kSoundCheckValueX, y, same ? kTestMenuGreen : kSoundCheckYellow, kTestMenuFontJapanese,
              kTestMenuAlignLeft, "%3d->%3d (%+2.2f)", (int)row.file_volumes[0], (int)row.live_volumes[0],
              20.0 * std::log10((double)row.live_volumes[0] / row.file_volumes[0]));
}

void CSystemSoundVolumeCheckScene::OnRender() {
  CBaseTestMenuScene::OnRender();
  if (!bars_) return;
  PrintTextEx(540, 0, kSoundCheckYellow, kTestMenuFontPlain, kTestMenuAlignCentre, "SYSTEM SOUND VOLUME CHECK Q7W+");
  PrintTextEx(844, 64, kTestMenuWhite, kTestMenuFontPlain, kTestMenuAlignLeft, "TOP     dB");
  // The boxes are rebuilt every frame: cleared here, added by RenderRow, then handed on by Update.
  bars_->Clear();
  outlines_->Clear();
  // Integer division rounds down to the page's first row. With the cursor on the exit line and the
  // last page exactly full, this equals row_count_ and no rows are drawn.
  const int32_t first = cursor_ / kSoundCheckRowsPerPage * kSoundCheckRowsPerPage;
  for (int32_t i = first; i < std::min(first + kSoundCheckRowsPerPage, row_count_); ++i) RenderRow(rows_[i], i);
  bars_->Update();
  outlines_->Update();
  // The exit line shows on the last page only, right below its last row. With 50 rows and 20 a
  // page, it appears from cursor 40 on, in the eleventh slot.
  if (cursor_ >= row_count_ - row_count_ % kSoundCheckRowsPerPage)
    PrintTextEx(10, (row_count_ % kSoundCheckRowsPerPage) * kSoundCheckRowHeight + kSoundCheckFirstRowY,
                cursor_ == row_count_ ? kSoundCheckYellow : kTestMenuWhite, kTestMenuFontPlain, kTestMenuAlignLeft,
                "%s EXIT", cursor_ == row_count_ ? "=>" : "  ");
  std::string semitones;
  GraphicUtility::MakeCodePageText(semitones, GraphicUtility::kLanguageJapanese, u"\u534a\u97f3");
  for (int32_t band = 0; band < 6; ++band)
    PrintTextEx(1200, band * 24 + 80, band == band_ ? kSoundCheckCyan : kTestMenuWhite, kTestMenuFontJapanese,
                kTestMenuAlignLeft, "EQ CenterFreq:%5dHz bandwidth:%2.1f%s gain:%+2.1fdB", (int)bands_[band].centre,
                bands_[band].bandwidth, semitones.c_str(), bands_[band].gain);
  PrintTextEx(540, 1800, kSoundCheckCyan, kTestMenuFontPlain, kTestMenuAlignLeft, "EFFECT L = ALL STOP\n\tEFFECT R = PLAY\n");
}

CProcess *CreateSystemSoundVolumeCheckScene() { return new CSystemSoundVolumeCheckScene; }
