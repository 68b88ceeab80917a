// The registration guides. The new card's guide masks the middle of the
// code until FX-L; the not-tied guide shows it whole beside the share URL
// and asks yes or no on a second page. A missing "confirmation_new" clip
// leaves the not-tied guide's choice waiting: the caller's countdown is
// then the way out.
#include "app-debug-trace.h"
#include "device-buttons.h"
#include "device-input.h"
#include "entry-components.h"
#include "gamehelper-code-digits.h"
#include "network-entry.h"

namespace CardEntryComponent {

namespace {

// Runs two guides that show the card code in a box attached to their page. The first is a single
// page with a switchable mask. The second has two pages, shown one at a time: StartOpening shows
// the guide page, OpenChoice switches to the yes/no page, SetChoice and Decide play its clip, and
// StateDecision waits for that clip before the page plays out. StateClosingPages then hides
// whatever still shows.
constexpr PrintColor kGuideUrlColor = {0.9098f, 0.2549f, 0.5020f, 1.0f};
constexpr int32_t kChoiceVoice = 11, kDecideVoice = 205;
constexpr int32_t kGuideUrlPriority = 1, kGuideCodePriority = 2;
// Indexes into kNotTiedLayers; keep both in the same order.
enum { kGuidePage, kYesNoPage };
enum { kGuideNoChoice = 0, kGuideYes = 1, kGuideNo = 2 };
const char kChoiceClip[] = "confirmation_new";

const GraphicUtility::LayerDefinition kNewRegistLayer = {kEntryPackage, "entry_06", 2, 0, false};
const GraphicUtility::LayerDefinition kNotTiedLayers[] = {
    {kEntryPackage, "entry_03_02", 2, 0, false},
    {kEntryPackage, "entry_03", 4, 0, false},
};

// At or past the label of a clip of the layer; false when either is missing.
bool IsClipPast(TL2D::CLayerBase *layer, const char *path, const char *label) {
  TL2D::CMovieClip *clip = layer ? TL2D::CreateMovieClip(layer, path) : nullptr;
  if (clip == nullptr) return false;
  int32_t frame = clip->GetLabelFrame(label);
  return frame >= 0 && clip->GetCurrentFrame() >= frame;
}

void PlayClipFrom(TL2D::CLayerBase *layer, const char *path, const char *label, bool deep) {
  if (TL2D::CMovieClip *clip = layer ? TL2D::CreateMovieClip(layer, path) : nullptr)
    clip->SetFrameLabel(label, deep, true);
}

bool IsPageVisible(const TL2D::CLayer *page) { return page != nullptr && page->IsVisible(); }

}  // namespace

bool CCardEntryNewRegistGuide::Create(int32_t priority) {
  bool created = CreateLayers(priority, &kNewRegistLayer, 1);
  if (TL2D::CLayer *page = GetMainLayer())
    codeBox_.Create(page, "entry06_code_usr", kEntryPackage, "entry06_code", priority + 1, 0, 0);
  SetVisible(false);
  return created;
}

void CCardEntryNewRegistGuide::Release() {
  // The box was made on a clip of the page, so it goes before the page's layer does.
  codeBox_.Release();
  layers_.Release();
}

bool CCardEntryNewRegistGuide::Update() {
  state_.Step();
  codeBox_.Draw();
  // Each press flips the flag; Draw hands it to ShowCodeString, so the change shows at the next
  // Draw.
  if (IsButtonPressed(kInputFxL)) maskCode_ = !maskCode_;
  return IsActive();
}

void CCardEntryNewRegistGuide::Draw() {
  SetLastMessage("CCardEntryNewRegistGuide::Draw");
  if (TL2D::CLayerBase *code = codeBox_.GetLayer()) ShowCodeString(code, GetCardCode(), maskCode_);
}

bool CCardEntryNotTiedOVPassGuide::Create(int32_t priority) {
  bool created = CreateLayers(priority, kNotTiedLayers, 2);
  if (TL2D::CLayer *page = layers_.GetLayer(kGuidePage))
    codeBox_.Create(page, "entry03_02_code_usr", kEntryPackage, "entry_03_02_code", kGuideCodePriority, 0, 0);
  // The URL sits on the code box's layer, so this must follow the box's Create.
  shareUrl_.Setup(codeBox_.GetLayer(), "pc_usr", 5, 5, kGuideUrlPriority, GetOvPassShareUrl(), kGuideUrlColor);
  SetVisible(false);
  return created;
}

void CCardEntryNotTiedOVPassGuide::Release() {
  codeBox_.Release();
  layers_.Release();
}

bool CCardEntryNotTiedOVPassGuide::Update() {
  state_.Step();
  codeBox_.Draw();
  shareUrl_.Update();
  return IsActive();
}

void CCardEntryNotTiedOVPassGuide::Draw() {
  // Hidden at every Draw, whichever page shows, because the choice here is played on
  // "confirmation_new" instead.
  if (TL2D::CLayer *yesNo = layers_.GetLayer(kYesNoPage)) yesNo->SetChildVisible("confirmation_usr", false);
  // The URL and the code belong to the guide page and are not drawn over the yes/no page.
  if (!IsPageVisible(layers_.GetLayer(kGuidePage))) return;
  shareUrl_.Draw();
  if (TL2D::CLayerBase *code = codeBox_.GetLayer()) ShowCodeString(code, GetCardCode(), false);
}

void CCardEntryNotTiedOVPassGuide::StartOpening() {
  SetVisible(true);
  if (TL2D::CLayer *yesNo = layers_.GetLayer(kYesNoPage)) yesNo->SetVisible(false);
  TL2D::CLayer *guide = layers_.GetLayer(kGuidePage);
  if (guide != nullptr) guide->SetVisible(true);
  PlayRootFrom(guide, "in");
}

void CCardEntryNotTiedOVPassGuide::OpenChoice() {
  // Clears the last answer; otherwise choosing the same side again would count as a repeat and
  // play nothing.
  SetChoice(kGuideNoChoice);
  state_.SetNextState(&CCardEntryNotTiedOVPassGuide::StateChoiceOpening);
}

void CCardEntryNotTiedOVPassGuide::StateChoiceOpening() {
  TL2D::CLayer *yesNo = layers_.GetLayer(kYesNoPage);
  if (state_.IsFirstFrame()) {
    SetVisible(true);
    if (yesNo != nullptr) yesNo->SetVisible(true);
    if (TL2D::CLayer *guide = layers_.GetLayer(kGuidePage)) guide->SetVisible(false);
    PlayRootFrom(yesNo, "in");
    PlayClipFrom(yesNo, kChoiceClip, "choice_in", false);
  }
  if (IsClipPast(yesNo, kChoiceClip, "notselect_loop"))
    state_.SetNextState(&CCardEntryNotTiedOVPassGuide::StateChoiceIdle);
}

void CCardEntryNotTiedOVPassGuide::SetChoice(int32_t choice) {
  if (choice == choice_) return;
  choice_ = choice;
  TL2D::CLayer *yesNo = layers_.GetLayer(kYesNoPage);
  // The clip's position decides the movie: at or past "no_loop" a yes plays the change "no_yes",
  // while from the unselected loop it plays plain "yes". The no side mirrors this with "yes_loop".
  if (choice == kGuideYes)
    PlayClipFrom(yesNo, kChoiceClip, IsClipPast(yesNo, kChoiceClip, "no_loop") ? "no_yes" : "yes", true);
  if (choice == kGuideNo)
    PlayClipFrom(yesNo, kChoiceClip, IsClipPast(yesNo, kChoiceClip, "yes_loop") ? "yes_no" : "no", true);
  PlaySystemSound(kChoiceVoice);
}

void CCardEntryNotTiedOVPassGuide::Decide() {
  // The decision clip starts here once, and StateDecision only watches it. With no choice made
  // nothing plays, and that state waits.
  if (choice_ == kGuideYes || choice_ == kGuideNo) {
    PlayClipFrom(layers_.GetLayer(kYesNoPage), kChoiceClip, choice_ == kGuideYes ? "decide_yes" : "decide_no", true);
    PlaySystemSound(kDecideVoice);
  }
  state_.SetNextState(&CCardEntryNotTiedOVPassGuide::StateDecision);
}

void CCardEntryNotTiedOVPassGuide::StateDecision() {
  if (choice_ != kGuideYes && choice_ != kGuideNo) return;
  TL2D::CLayer *yesNo = layers_.GetLayer(kYesNoPage);
  if (!IsClipPast(yesNo, kChoiceClip, choice_ == kGuideYes ? "end_decide_yes" : "end_decide_no")) return;
  // IsClipPast is false for a null layer, so yesNo is valid here. The choice clip is hidden before
  // the page starts its "out" movie.
  yesNo->SetChildVisible(kChoiceClip, false);
  PlayRootFrom(yesNo, "out");
  // The component does not close itself after a decision; it idles while IsChoiceOutDone tells the
  // caller when the page has left.
  state_.SetNextState(&CCardEntryNotTiedOVPassGuide::StateChoiceIdle);
}

bool CCardEntryNotTiedOVPassGuide::IsChoiceOutDone() const {
  return IsRootPastLabel(layers_.GetLayer(kYesNoPage), "out_end");
}

// One page a run: the guide page while it shows, then the yes/no page.
void CCardEntryNotTiedOVPassGuide::StateClosingPages() {
  TL2D::CLayer *guide = layers_.GetLayer(kGuidePage);
  // Chosen anew each run: once the guide page is hidden, the next run takes the yes/no page, and
  // if that is hidden or missing the whole component becomes hidden.
  TL2D::CLayer *page = IsPageVisible(guide) ? guide : layers_.GetLayer(kYesNoPage);
  if (!IsPageVisible(page)) {
    EnterHidden();
    return;
  }
  // The test keeps a page that is already leaving from being sent back to "out" at every run.
  if (!IsRootPastLabel(page, "out")) PlayRootFrom(page, "out");
  if (IsRootPastLabel(page, "out_end")) page->SetVisible(false);
}

}  // namespace CardEntryComponent
