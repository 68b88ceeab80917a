// The two PIN panels. The sub-scene copies the PIN entry's length into the
// panel every frame; the panel shows the change at the next Draw. The
// mask chosen with FX-L holds for the whole log-in.
#include "app-debug-trace.h"
#include "device-buttons.h"
#include "device-input.h"
#include "entry-components.h"
#include "gamehelper-code-digits.h"
#include "network-entry.h"

namespace CardEntryComponent {

namespace {

// Serves both PIN panels with one class; a Shape holds what differs, such as movies, titles, the
// number of marks and the registration flag. Update steps the state, the keypad and the code mask.
// Draw then swaps the title if its kind changed, lights a mark per digit, lays the cursor layer on
// the next mark and shows the card code. All of that needs the keypad's layer, so Draw stops early
// without it.
constexpr PrintColor kShareUrlColor = {0.9098f, 0.2549f, 0.5020f, 1.0f};
constexpr int32_t kShareUrlFont = 5, kShareUrlAlignment = 5;
constexpr int32_t kMaxMarks = 8;
// Marks light in this order, the upper row first. A panel with 4 marks uses just the first four,
// and a Shape must not ask for more than kMaxMarks.
const char *const kMarkClips[kMaxMarks] = {"up_key_01_usr",   "up_key_02_usr",   "up_key_03_usr",   "up_key_04_usr",
                                           "down_key_01_usr", "down_key_02_usr", "down_key_03_usr", "down_key_04_usr"};
const char *const kAuthTitles[] = {"text_07", "text_07b", "text_07c"};
const char *const kRegistTitles[] = {"text_06", "text_06b", "text_07b", "text_06c"};

// The cursor movie stays first in both layer arrays, because DrawMarks takes layer 0 as the
// cursor.
const GraphicUtility::LayerDefinition kAuthLayers[] = {
    {kEntryPackage, "entry_05key_wait", 0, 0, false},
    {kEntryPackage, "entry_07", 2, 0, false},
};
const GraphicUtility::LayerDefinition kRegistLayers[] = {
    {kEntryPackage, "entry_05key_wait", 0, 0, false},
    {kEntryPackage, "entry_05", 2, 0, false},
};

}  // namespace

// The title count must match the title array, since DrawTitle checks its index against it: kinds 0
// to 2 here, 0 to 3 for registration.
const CCardEntryPasswordPanel::Shape kAuthPasswordShape = {"CCardEntryAuthPassword::Draw",
                                                           "entry_07",
                                                           "keyinput_usr",
                                                           "entry_07_keyinput",
                                                           "entry_07_title_usr",
                                                           kAuthTitles,
                                                           3,
                                                           4,
                                                           2,
                                                           false};
const CCardEntryPasswordPanel::Shape kRegistPasswordShape = {"CCardEntryRegistPassword::Draw",
                                                             "entry_05",
                                                             "keyinput_new_usr",
                                                             "entry_05_keyinput",
                                                             "entry03_usr",
                                                             kRegistTitles,
                                                             4,
                                                             8,
                                                             3,
                                                             true};

bool CCardEntryPasswordPanel::Create(int32_t priority) {
  bool created = CreateLayers(priority, shape_.registration ? kRegistLayers : kAuthLayers, 2);
  if (TL2D::CLayer *panel = GetMainLayer())
    keypad_.Create(panel, shape_.keypadClip, kEntryPackage, shape_.keypadMovie, priority + 1, 0, 0);
  // The URL sits on the keypad's layer, so the keypad is created first.
  shareUrl_.Setup(keypad_.GetLayer(), "pc_usr", kShareUrlFont, kShareUrlAlignment, priority, GetOvPassShareUrl(),
                  kShareUrlColor);
  SetVisible(false);
  return created;
}

void CCardEntryPasswordPanel::Release() {
  keypad_.Release();
  layers_.Release();
}

bool CCardEntryPasswordPanel::Update() {
  state_.Step();
  keypad_.Draw();
  shareUrl_.Update();
  if (IsButtonPressed(kInputFxL)) maskCode_ = !maskCode_;
  return IsActive();
}

int32_t CCardEntryPasswordPanel::SetTitleKind(int32_t kind) {
  int32_t previous = titleKind_;
  // Keeping the old kind as the shown one makes Draw notice the change: from 0 to 2, shown is 0
  // and wanted 2. The replaced kind is returned, so a caller can put it back later.
  shownTitleKind_ = titleKind_;
  titleKind_ = kind;
  return previous;
}

void CCardEntryPasswordPanel::Open() {
  SetTitleKind(0);
  CEntryComponent::Open();
}

void CCardEntryPasswordPanel::StartOpening() {
  CEntryComponent::StartOpening();
  if (!shape_.registration) return;
  // Only the registration panel is rewound, to frame 0, after the shared opening has run.
  if (TL2D::CLayer *panel = GetMainLayer()) panel->SetFrame(0, true, true);
}

void CCardEntryPasswordPanel::DrawTitle(TL2D::CLayerBase *keypad) {
  if (shownTitleKind_ == titleKind_) return;
  bool found = keypad != nullptr && TL2D::CreateMovieClip(keypad, shape_.titleClip) != nullptr;
  // A kind outside the title list gives an empty name instead of reading past the array.
  const char *movie = titleKind_ >= 0 && titleKind_ < shape_.titleCount ? shape_.titles[titleKind_] : "";
  if (found) GraphicUtility::AttachPackageMovieToClipChecked(keypad, shape_.titleClip, kEntryPackage, movie);
  // If the title clip is missing, the registration panel leaves the kind unshown and tries again
  // at the next Draw; the other panel counts it as shown.
  if (found || !shape_.registration) shownTitleKind_ = titleKind_;
}

// Marks below the count lit; the cursor on the next mark, or invisible
// once every mark is lit.
void CCardEntryPasswordPanel::DrawMarks(TL2D::CLayerBase *keypad) {
  // With an offset of 4 and 2 digits this is 6: marks 0 to 5 are lit and the cursor goes to index
  // 6, "down_key_03_usr".
  const int32_t lit = rowOffset_ + digitCount_;
  TL2D::CMovieClip *next = nullptr;
  for (int32_t i = 0; i < shape_.marks; ++i) {
    TL2D::CMovieClip *mark = TL2D::CreateMovieClip(keypad, kMarkClips[i]);
    // A missing clip is skipped; if it was the next mark, next stays null and the cursor
    // disappears.
    if (mark == nullptr) continue;
    if (shape_.registration) keypad->SetTextureOfPath(kMarkClips[i], "entry_03key_new03");
    mark->SetVisible(i < lit);
    // This mark itself is invisible at this point; only its place, scale and color serve the
    // cursor.
    if (i == lit) next = mark;
  }
  TL2D::CLayer *cursor = layers_.GetLayer(0);
  if (cursor == nullptr) return;
  if (lit < 0 || lit >= shape_.marks || next == nullptr) {
    // The first value is alpha, so 0 makes the cursor invisible without touching its visible flag.
    // PlaceLayerOnClip sets the alpha again when there is a next mark.
    cursor->SetMultiplyColor(0.0f, 1.0f, 1.0f, 1.0f);
    return;
  }
  PlaceLayerOnClip(cursor, next);
  cursor->SetAlign(3, 3);
}

void CCardEntryPasswordPanel::Draw() {
  SetLastMessage(shape_.drawMessage);
  TL2D::CLayerBase *keypad = keypad_.GetLayer();
  if (keypad == nullptr) return;
  DrawTitle(keypad);
  DrawMarks(keypad);
  ShowCodeString(keypad, GetCardCode(), maskCode_);
  // Only the URL depends on visibility; title, marks and code are kept up to date while the panel
  // is hidden.
  if (IsVisible()) shareUrl_.Draw();
}

}  // namespace CardEntryComponent
