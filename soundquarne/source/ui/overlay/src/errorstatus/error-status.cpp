// The status stays until another replaces it: nothing clears it, so the
// boot scene and the network check read the hints of what is shown.
#include "ui-error-status.h"

#include "errorstatus/status-table.h"
#include "gamehelper-cabinet.h"
#include "kzm-printf.h"
#include "tl2d-sprite.h"
#include "ui-partner-error.h"

namespace {

using ui_overlay::GetHintText;
using ui_overlay::GetStatusRow;
using ui_overlay::StatusRow;

constexpr int32_t kLineFont = 4;
constexpr int32_t kDetailLineStep = 22;
constexpr float kHomeX = 186, kHomeY = 581;

struct LineOffset {
  int32_t x, y;
};

// Per layout: title, code, first detail line, first hint, second hint
// (the second hint moves down a line below a first one).
const LineOffset kOffsets[2][5] = {
    {{81, 9}, {81, 34}, {9, 60}, {0, 200}, {0, 200}},
    {{9, 9}, {0, 0}, {9, 39}, {0, 0}, {0, 0}},
};

// Folds a line number into a column of kOffsets. Title and code keep their own number, and all
// detail lines share column 2, since Draw spaces them itself through extraY.
int32_t OffsetSlot(int32_t line) {
  if (line <= CErrorStatus::kCodeLine) return line;
  if (line < CErrorStatus::kFirstHintLine) return 2;
  return line == CErrorStatus::kFirstHintLine ? 3 : 4;
}

bool InJapanese() { return IsSoftRegionJ(); }

// Null when no status is shown, which the two hint getters turn into kHintNone. The region is read
// again at each call.
const StatusRow *ShownRow(int32_t status) {
  if (status <= kStatusNone || status > kLastStatus) return nullptr;
  return &GetStatusRow(InJapanese(), status);
}

}  // namespace

bool CErrorStatus::Create(int32_t priority) {
  CMenuComponentBase::Create(priority);
  for (CFontString &line : lines_) {
    line.Setup(kLineFont, 0, priority, "", 0, 0, {1, 1, 1, 1}, false);
    line.SetVisible(false);
  }
  SetPosition(kHomeX, kHomeY);
  return true;
}

void CErrorStatus::SetVisible(bool visible) {
  for (CFontString &line : lines_) line.SetVisible(visible);
  CMenuComponentBase::SetVisible(visible);
}

// False means the status is already set; nothing is then rewritten, not even the code when number
// differs, so a caller may repeat the call each frame without telling the partner again. A status
// outside 1..kLastStatus returns true and leaves the shown one in place.
bool CErrorStatus::SetStatus(int32_t status, int32_t number) {
  if (status == status_) return false;
  if (status < 1 || status > kLastStatus) return true;
  bool japanese = InJapanese();
  const StatusRow &row = GetStatusRow(japanese, status);
  lines_[kTitleLine].FormatFontText("%s", row.title.c_str());
  if (row.codeFormat) {
    char code[256];
    // The number fills the row's %04d: status 8 with number 5 gives "5-2002-0005". Only rows with
    // a code reach the partner.
    std_snprintf(code, sizeof code, row.codeFormat, (int)number);
    lines_[kCodeLine].FormatFontText("%s", code);
    TellPartnerOfError(code);
  } else {
    lines_[kCodeLine].FormatFontText("%s", "");
  }
  // Slots past the row's own lines are blanked so that no text of the previous status stays in
  // them.
  for (int32_t i = 0; i < kErrorStatusDetailLines; ++i)
    lines_[kFirstDetailLine + i].FormatFontText("%s", i < row.lineCount ? row.lines[i].c_str() : "");
  detailCount_ = row.lineCount;
  lines_[kFirstHintLine].FormatFontText("%s", GetHintText(japanese, row.firstHint).c_str());
  lines_[kSecondHintLine].FormatFontText("%s", GetHintText(japanese, row.secondHint).c_str());
  layout_ = row.layout;
  status_ = status;
  return true;
}

int32_t CErrorStatus::GetFirstHint() const {
  const StatusRow *row = ShownRow(status_);
  return row ? row->firstHint : kHintNone;
}

int32_t CErrorStatus::GetSecondHint() const {
  const StatusRow *row = ShownRow(status_);
  return row ? row->secondHint : kHintNone;
}

void CErrorStatus::DrawLine(int32_t line, int32_t extraY) {
  // Offsets count from the component's position, so the text follows it when it moves. At the home
  // position 186,581 the third detail line of the first layout lands at x 186 + 9 = 195 and y 581
  // + 60 + 2 * 22 = 685.
  const LineOffset &offset = kOffsets[layout_][OffsetSlot(line)];
  lines_[line].SetPosition(offset.x + (int32_t)GetX(), offset.y + (int32_t)GetY() + extraY);
  lines_[line].SetPriority(GetPriority());
  lines_[line].Draw();
}

void CErrorStatus::Draw() {
  if (!IsVisible() || status_ == kStatusNone) return;
  bool error_layout = layout_ == kErrorLayout;
  TL2D::DrawSprite(TL2D::GetSpritePools(), error_layout ? "error_line1" : "error_line2",
                   (int32_t)GetX(), (int32_t)GetY(), 1.0f, GetPriority() + 1, 0);
  DrawLine(kTitleLine, 0);
  if (error_layout) DrawLine(kCodeLine, 0);
  for (int32_t i = 0; i < detailCount_; ++i) DrawLine(kFirstDetailLine + i, kDetailLineStep * i);
  // The notice layout ends here: its rows have no code and no hints.
  if (!error_layout) return;
  bool first_hint = GetFirstHint() != kHintNone;
  if (first_hint) DrawLine(kFirstHintLine, 0);
  if (GetSecondHint() != kHintNone) DrawLine(kSecondHintLine, first_hint ? kDetailLineStep : 0);
}

CErrorStatus *GetErrorStatus() {
  static CErrorStatus status;
  return &status;
}
