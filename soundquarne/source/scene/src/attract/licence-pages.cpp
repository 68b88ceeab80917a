// The licence pages: layout once per scene, one page's lines at a time.
#include "attract/licence-pages.h"

#include "app-debug-trace.h"
#include "gamedata-manager.h"
#include "gamedata-music-info.h"
#include "gamehelper-cabinet.h"
#include "gamehelper-charts.h"
#include "tl2d-sprite.h"
#include "ui-print.h"

namespace {

constexpr int32_t kLineFont = 5;
constexpr int32_t kLineAlignment = 1;  // centred
constexpr int32_t kLinePriority = 50;
// One higher than the lines' priority, which puts the panel behind them.
constexpr int32_t kPanelPriority = 51;
constexpr int32_t kCentreX = 540;
constexpr int32_t kPanelY = 960;
constexpr int32_t kLinePitch = 22;
constexpr int32_t kLogoLine = 21;
constexpr int32_t kLogoDrop = 15;
constexpr int32_t kKitSong = 469;
const int32_t kAnySongs[] = {1132, 1338, 1341};

// A null text stands for the region's notice, which Build picks. The song is -1 where the kind
// does not ask for one.
struct Notice {
  int32_t kind;
  int32_t song;
  const char *text;
};

// Our own wording; every text ends in two empty lines.
const Notice kNotices[] = {
    {kLicenceAlways, -1, "This cabinet's software uses the font rasteriser of its text library.\n\n"},
    {kLicenceAlways, -1, "Sound decoding uses an open audio codec library.\n\n"},
    {kLicenceAlways, -1, "Image decoding uses an open picture compression library.\n\n"},
    {kLicenceAlways, -1, "Data compression uses a general-purpose deflate library.\n\n"},
    {kLicenceAlways, -1, nullptr},  // the region's own text
    {kLicenceAlways, -1, "Network transfers use a free transport security library.\n\n"},
    {kLicenceAlways, -1, "Character animation uses a licensed model toolkit.\n\n"},
    {kLicenceAlways, -1, "\n\n"},  // the gap under the kit's logo
    {2, 1330, "Song 1330 is used under licence.\nAll rights reserved by its owners.\n\n"},
    {2, 1350, "Song 1350 is used under licence.\nAll rights reserved by its owners.\n\n"},
    {2, 1351, "Song 1351 is used under licence.\nMusic and words by its authors.\nAll rights reserved.\n\n"},
    {2, 1358, "Song 1358 is used under licence.\nMusic and words by its authors.\nAll rights reserved.\n\n"},
    {2, 1353, "Song 1353 is used under licence.\nMusic and words by its authors.\nAll rights reserved.\n\n"},
    {2, 1354, "Song 1354 is used under licence.\nAll rights reserved by its owners.\n\n"},
    {2, 1356, "Song 1356 is used under licence.\nMusic and words by its authors.\nAll rights reserved.\n\n"},
    {2, 1352, "Song 1352 is used under licence.\nMusic and words by its authors.\nAll rights reserved.\n\n"},
    {2, 1357, "Song 1357 is used under licence.\nAll rights reserved by its owners.\n\n"},
    {2, 1355, "Song 1355 is used under licence.\nAll rights reserved by its owners.\n\n"},
    {2, 1359, "Song 1359 is used under licence.\nAll rights reserved by its owners.\n\n"},
    {2, 1469, "Song 1469 is used under licence.\nAll rights reserved by its owners.\n\n"},
};
const char kRegionJNotice[] = "Cabinet and network service operated in Japan by the operator.\n\n";
const char kRegionOtherNotice[] = "Cabinet and network service operated by the local distributor.\n\n";

// Counts the pieces between line breaks, so a text ending in two breaks has two empty lines at its
// end: "a\n\n" gives 3. An empty text gives 0, not 1.
int32_t CountLines(const std::string &text) {
  if (text.empty()) return 0;
  int32_t lines = 1;
  for (char c : text) lines += c == '\n';
  return lines;
}

// Missing music data or a missing song counts as not unlocked.
bool IsKitSongUnlocked() {
  CMusicInfoGameData *musics = GetMusicInfo();
  const MusicInfoData *music = musics ? musics->FindMusic(kKitSong) : nullptr;
  return music && music->GetLimited(0) != 0;
}

}  // namespace


// Must run before Layout. Setting pageCount_ back to 0 is what allows a new layout, as Layout
// refuses to run while it is above 0.
void LicencePages::Build() {
  panelVisible_ = false;
  entries_.clear();
  int32_t index = 0;
  for (const Notice &notice : kNotices) {
    const char *text = notice.text ? notice.text : IsSoftRegionJ() ? kRegionJNotice : kRegionOtherNotice;
    SetEntry(index++, notice.kind, notice.song, text);
  }
  for (Line &line : lines_) line = Line();
  pageCount_ = 0;
  linesOnPage_ = 0;
  currentPage_ = 0;
}

void LicencePages::Release() {
  panelVisible_ = false;
  entries_.clear();
}

// Stores or replaces one entry and answers its line count. The list grows as needed; entries
// skipped over are zeroed, and their kind 0 is never shown. The page and the shown flag are reset,
// so the entry takes part only after the next Layout.
int32_t LicencePages::SetEntry(int32_t entry, int32_t kind, int32_t param, const char *text) {
  if (entry < 0) return 0;
  if ((size_t)entry >= entries_.size()) entries_.resize((size_t)entry + 1);
  LicenceEntry &slot = entries_[(size_t)entry];
  slot = {kind, param, text ? text : "", 0, -1, false};
  slot.lineCount = CountLines(slot.text);
  return slot.lineCount;
}

// The entry number is not checked, only n. For "a\nb\n\n", n = 1 gives "b", and 2 and 3 give empty
// lines.
std::string LicencePages::GetEntryLine(int32_t entry, int32_t n) const {
  const LicenceEntry &slot = entries_[(size_t)entry];
  if (n < 0 || n >= slot.lineCount) return "";
  size_t at = 0;
  // Each search succeeds because n is below lineCount, so at least n line breaks exist.
  for (int32_t i = 0; i < n; ++i) at = slot.text.find('\n', at) + 1;
  size_t end = slot.text.find('\n', at);
  return slot.text.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

// Kind 2 asks for the entry's own song and kind 1 for any one of kAnySongs; an unknown kind stays
// hidden.
bool LicencePages::IsEntryShown(const LicenceEntry &entry) const {
  if (entry.kind == kLicenceAlways) return true;
  if (entry.kind == 2) return IsAnyDifficultyPlayable(entry.param);
  if (entry.kind != 1) return false;
  for (int32_t song : kAnySongs)
    if (IsAnyDifficultyPlayable(song)) return true;
  return false;
}

// Fills pages in entry order and starts a new one when the next entry would pass the limit. With
// every notice shown, the first ten take 32 lines; the next has 5, and 37 is over 33, so it opens
// page 1 with a sum of 5.
int32_t LicencePages::Layout() {
  if (entries_.empty() || pageCount_ > 0) return 0;
  bool any = false;
  // The assignment runs for every entry, whatever any already holds, so no shown flag is left
  // stale.
  for (LicenceEntry &entry : entries_) any |= entry.shown = IsEntryShown(entry);
  if (!any) return 0;
  int32_t sum = 0;
  for (LicenceEntry &entry : entries_) {
    entry.page = -1;
    if (!entry.shown) continue;
    sum += entry.lineCount;
    if (sum > kLicencePageLines) {
      ++pageCount_;
      sum = entry.lineCount;
    }
    entry.page = pageCount_;
  }
  // Until here pageCount_ was the index of the page being filled; one more makes it the count,
  // which ShowPage checks against.
  ++pageCount_;
  ShowPage(0);
  // Page 0 is filled in but stays hidden until SetVisible(true).
  SetVisible(false);
  return pageCount_;
}

int32_t LicencePages::PageTop() const {
  // The halving comes first and drops a remainder. With 24 lines and the song locked, 26 / 2 * 11
  // + 415 gives 558; with 33 lines, 17 / 2 is 8 and the top is 503.
  return (50 - linesOnPage_) / 2 * 11 + (IsKitSongUnlocked() ? 400 : 415);
}

void LicencePages::ShowPage(int32_t page) {
  linesOnPage_ = 0;
  if (page >= pageCount_) return;
  if (page < 0) {
    SetVisible(false);
    return;
  }
  for (size_t e = 0; e < entries_.size(); ++e) {
    const LicenceEntry &entry = entries_[e];
    if (!entry.shown || entry.page != page) continue;
    // The bound guards the fixed array of line objects. Layout keeps a page to 33 lines unless a
    // single entry is longer than that.
    for (int32_t n = 0; n < entry.lineCount && linesOnPage_ < kLicenceLineObjects; ++n) {
      SetLastMessageF("gop%di%dj%d", page, (int)e, n);
      lines_[linesOnPage_++].text = GetEntryLine((int32_t)e, n);
    }
  }
  // Needs the final linesOnPage_, so the lines are filled first.
  int32_t top = PageTop();
  for (int32_t i = 0; i < kLicenceLineObjects; ++i) {
    lines_[i].y = top + kLinePitch * i;
    // Also hides what a longer page left behind; the old text stays in the object but is not
    // drawn.
    lines_[i].visible = i < linesOnPage_;
  }
  currentPage_ = page;
}

void LicencePages::SetVisible(bool visible) {
  for (int32_t i = 0; i < linesOnPage_; ++i) lines_[i].visible = visible;
  if (linesOnPage_ == 0) lines_[0].visible = false;
  panelVisible_ = visible;
}

void LicencePages::Draw() const {
  TL2D::SpritePools *pools = TL2D::GetSpritePools();
  if (panelVisible_) {
    if (TL2D::CSprite *panel = TL2D::DrawSprite(pools, "licence", kCentreX, kPanelY, 1.0f, kPanelPriority, 0)) {
      int32_t width = 0, height = 0;
      panel->GetSize(&width, &height);
      // The origin moves to the middle so that the panel is centred on the given point.
      panel->SetOrigin(width / 2, height / 2);
    }
  }
  for (const Line &line : lines_) {
    // An empty line prints nothing but keeps its place, which makes the gaps between notices.
    if (line.visible && !line.text.empty())
      PrintTextExPriority(kCentreX, line.y, {0, 0, 0, 1}, kLineFont, kLineAlignment, kLinePriority, "%s",
                          line.text.c_str());
  }
  // The logo follows the visibility of its line, so hiding the page hides it too. With a page top
  // of 558 the line is at 558 + 21 * 22 = 1020 and the logo at 1035.
  if (currentPage_ != 0 || !lines_[kLogoLine].visible) return;
  if (TL2D::CSprite *logo = TL2D::DrawSprite(pools, "live2d", kCentreX,
                                             lines_[kLogoLine].y + kLogoDrop, 1.0f, kLinePriority, 0)) {
    int32_t width = 0, height = 0;
    logo->GetSize(&width, &height);
    logo->SetOrigin(width / 2, height / 2);
  }
}
