// The infection panels: their two shapes, creation, frame and showing
// sequence.
#include "ui-infection-panel.h"

#include <algorithm>

#include "device-input.h"
#include "gamedata-music-records.h"
#include "tl2d-graphic-utility.h"
#include "tl2d-movie-clip.h"
#include "tl2d-package-loader.h"
#include "tl2d-package-table.h"
#include "ui-window-sound.h"

namespace {

// Runs an infection panel from a table of shapes, each naming the package, the clips, the places
// of the numbers and the source of the counters. Creating a panel builds its layer, one number
// sprite and one scroll per place; StateShow then walks the steps in, pause, roll, hold, out and
// pause before going idle. Each update steps the state first, then moves the scrolls and copies
// their values to the sprites. The scrolls are the state in common: PrepareNumbers gives them
// their range, StateShow sets them running and GetHeldBackBlocks reads what they have yet to show.
constexpr int32_t kInfectionStage = 5;  // the scene's packages
constexpr int32_t kInfectionDigits = 8, kInfectionLeadingPercent = 100;
// Rolling up takes 30 frames, any other move 60.
constexpr int32_t kInfectionRiseFrames = 30, kInfectionOtherFrames = 60;
constexpr int32_t kInfectionPauseFrames = 30;

// An entry's position is the index n shared by numbers_, scrolls_ and the counter table's before
// and after, so the order of places must match the order of counters.
const InfectionNumberPlace kCloudPlaces[] = {{"qrne/packet", "qrne_as_", 13, true}, {"qrne/block", "qrne_as_", 13, true}};
const InfectionNumberPlace kCloudTwoPlaces[] = {{"qrne 2/packet", "qrne_cloud_as_", 13, true},
                                                {"qrne 2/block", "qrne_cloud_as_", 13, true}};
// The last place lies under "rb", the clip this shape hides.
const InfectionNumberPlace kRainbowPlaces[] = {
    {"qrne/packet", "qrne_as_", 13, true}, {"qrne/block", "qrne_as_", 13, true}, {"rb/rf", "rb_as_", 24, false}};

// These wrappers give the loaders the argument-free form that a shape's zeroCounters holds.
void ZeroPacketBlockCounters() { LoadPacketBlockCounters(nullptr); }
void ZeroInfectionCounters() { LoadInfectionCounters(nullptr); }

// Indexed by kind. Both use one package and movie but differ in clip, hold time and the count that
// decides: with 0 blocks before and 3 after, kind 0 stays away and kind 1 shows.
const InfectionPanelShape kPBShapes[2] = {
    {kPBInfectionPackage, "qrne_cloud_all", "qrne", nullptr, kCloudPlaces, kPacketBlockCounterCount,
     kPacketBlockCounterCount, 120, false, GetPacketBlockCounters, ZeroPacketBlockCounters},
    {kPBInfectionPackage, "qrne_cloud_all", "qrne 2", nullptr, kCloudTwoPlaces, kPacketBlockCounterCount,
     kPacketBlockCounterCount, 60, true, GetPacketBlockCounters, ZeroPacketBlockCounters}};
// More numbers than are shown: the ones past shownNumbers are still created, rolled and waited
// for.
const InfectionPanelShape kPBCShape = {kPBCInfectionPackage, "qrne_rb", "qrne", "rb", kRainbowPlaces,
                                       kInfectionCounterCount, kPacketBlockCounterCount, 120, false,
                                       GetInfectionCounters, ZeroInfectionCounters};

}  // namespace

// A kind outside 0 and 1 becomes 0, and that 0 is also what kind_ keeps.
bool CPBInfectionPanel::Create(int32_t kind, int32_t priority) {
  if (kind < 0 || kind > 1) kind = 0;
  return CreateShape(kPBShapes[kind], kind, priority);
}

bool CPBCInfectionPanel::Create(int32_t priority) { return CreateShape(kPBCShape, 0, priority); }

// Releases the old contents first, so a panel can be created again. Only the address of the shape
// is kept, so it must outlive the panel, as the constant tables do. The result tells whether the
// layer was made; the numbers and the idle state are set up either way.
bool CInfectionPanelBase::CreateShape(const InfectionPanelShape &shape, int32_t kind, int32_t priority) {
  Release();
  CMenuComponentBase::Create(priority);
  shape_ = &shape;
  kind_ = kind;
  // Both kinds of the packet and block panel name the same package, so it may be loaded already.
  if (FindLoadedGraphicPackage(shape.package) == nullptr)
    GraphicUtility::LoadPackage(shape.package, kInfectionStage, false, 0);
  const GraphicUtility::LayerDefinition layer = {shape.package, shape.movie, 1, 0, true};
  const bool created = layers_.Create(&layer, 1, priority);
  layers_.StopAll();
  for (int32_t n = 0; n < shape.numberCount; n++) {
    ULSpriteNumberSetup setup = {};
    setup.layer = GetLayer();
    setup.integerPath = shape.places[n].path;
    setup.priority = priority;
    setup.integerDigits = kInfectionDigits;
    setup.spacing = setup.oneSpacing = shape.places[n].spacing;
    setup.fixedWidth = shape.places[n].fixedWidth;
    setup.leadingPercent = kInfectionLeadingPercent;
    setup.digitSpriteBase = shape.places[n].digits;
    // Owned by the panel through a plain pointer; Release deletes it.
    numbers_[n] = new CULSpriteNumber();
    numbers_[n]->Setup(setup);
    // A roll from 0 to 0 leaves GetHeldBackBlocks at 0 until PrepareNumbers sets a real range.
    scrolls_[n].Set(0, 0, 1);
  }
  states_.Init(this, &CInfectionPanelBase::StateIdle);
  return created;
}

// The numbers were set up with the layer, so they go before it. Their pointers are nulled, which
// lets a second call pass harmlessly over them.
void CInfectionPanelBase::Release() {
  for (CULSpriteNumber *&number : numbers_) {
    delete number;
    number = nullptr;
  }
  for (CScrollNumber &scroll : scrolls_) scroll.Set(0, 0, 1);
  layers_.Release();
  states_.Init(this, &CInfectionPanelBase::StateIdle);
  kind_ = -1;
}

bool CInfectionPanelBase::IsIdle() const {
  // A pending state counts before the current one: a panel asked to show is busy at once, and one
  // told to go idle stops updating and drawing in that same frame.
  const auto state = states_.IsStatePending() ? states_.GetNextState() : states_.GetState();
  return state == &CInfectionPanelBase::StateIdle;
}

bool CInfectionPanelBase::Update() {
  states_.Step();
  if (IsIdle() || shape_ == nullptr) return IsActive();
  for (int32_t n = 0; n < shape_->numberCount; n++) {
    scrolls_[n].Update();
    if (numbers_[n] != nullptr) numbers_[n]->SetValue(static_cast<float>(scrolls_[n].GetValue()));
  }
  return IsActive();
}

void CInfectionPanelBase::Draw() {
  if (IsIdle()) return;
  for (CULSpriteNumber *number : numbers_)
    if (number != nullptr) number->Draw();
}

void CInfectionPanelBase::PrepareNumbers() {
  if (shape_ == nullptr) return;
  // Must come before counters() is read, so that the table holds the reset values when no player
  // has entered.
  if (!IsPlayerEntered()) shape_->zeroCounters();
  const InfectionCounterTable &table = shape_->counters();
  for (int32_t n = 0; n < shape_->numberCount; n++) {
    // From 2 to 5 takes 30 frames; from 5 to 2, or from 4 to 4, gets 60.
    const int32_t frames = table.before[n] < table.after[n] ? kInfectionRiseFrames : kInfectionOtherFrames;
    scrolls_[n].Start(table.before[n], table.after[n], frames);
  }
}

// The part of the block change not yet rolled in. From 3 to 8 it starts at 5 and reaches 0 as the
// roll ends; a falling count makes it negative.
int32_t CInfectionPanelBase::GetHeldBackBlocks() const {
  if (shape_ == nullptr) return 0;
  return scrolls_[kInfectionBlock].GetTarget() - scrolls_[kInfectionBlock].GetValue();
}

// Reads shape_ without a check, so it relies on StateShow having turned a null shape away.
void CInfectionPanelBase::ShowIn() {
  TL2D::CLayer *layer = GetLayer();
  if (layer != nullptr) {
    layer->GetRootClip()->SetFrameLabel("in", false, true);
    layer->Play(true);
  }
  GraphicUtility::SetMovieClipVisible(layer, shape_->shownClip, true);
  if (shape_->hiddenClip != nullptr) GraphicUtility::SetMovieClipVisible(layer, shape_->hiddenClip, false);
  for (int32_t n = 0; n < shape_->numberCount; n++)
    if (numbers_[n] != nullptr) numbers_[n]->SetVisible(n < shape_->shownNumbers);
  PlayWindowVoice(kWindowVoicePanelIn, false);
}

// A pause that START ends early.
void CInfectionPanelBase::PauseStep(int32_t frames, int32_t next) {
  if (states_.GetFramesInStep() >= frames || IsStartPressed()) states_.SetStep(next);
}

// Hidden numbers count too, so one of them can prolong the roll.
bool CInfectionPanelBase::AllNumbersDone() const {
  return std::all_of(scrolls_, scrolls_ + shape_->numberCount, [](const CScrollNumber &s) { return s.IsDone(); });
}

void CInfectionPanelBase::StateShow() {
  if (shape_ == nullptr) {
    states_.SetNextState(&CInfectionPanelBase::StateIdle);
    return;
  }
  // True once per step: a step does its entry work on that frame and, in steps 0, 2 and 4, tests
  // for its end only from the next one.
  const bool first = states_.GetFramesInStep() == 0;
  TL2D::CLayer *layer = GetLayer();
  switch (states_.GetStep()) {
    case 0:
      if (first) {
        PrepareNumbers();
        const InfectionCounterTable &table = shape_->counters();
        // With the count before deciding, 0 blocks before and 4 after ends the sequence here,
        // without a voice.
        const int32_t block = shape_->blockAfterDecides ? table.after[kInfectionBlock] : table.before[kInfectionBlock];
        if (block < 1) {
          // Nothing shows, so nothing is held back either.
          for (CScrollNumber &scroll : scrolls_) scroll.SetTarget(scroll.GetTarget(), true);
          states_.SetNextState(&CInfectionPanelBase::StateIdle);
          return;
        }
        ShowIn();
      } else if (layer == nullptr || GraphicUtility::IsLayerPastLabel(layer, "loop", 1)) {
        if (layer != nullptr) layer->GetRootClip()->Pause(false);
        states_.SetStep(1);
      }
      break;
    case 1:
      PauseStep(kInfectionPauseFrames, 2);
      break;
    case 2:
      if (first) {
        for (CScrollNumber &scroll : scrolls_) scroll.SetRunning(true);
        // This voice loops, so any way out of the step has to stop it, as the branch below does.
        PlayWindowVoice(kWindowVoiceRoll, true);
      } else if (AllNumbersDone()) {
        StopWindowVoice(kWindowVoiceRoll);
        states_.SetStep(3);
      }
      break;
    case 3:
      PauseStep(shape_->holdFrames, 4);
      break;
    case 4:
      if (first) {
        if (layer != nullptr) layer->GetRootClip()->SetFrameLabel("out", false, true);
        PlayWindowVoice(kWindowVoiceClose, false);
      } else if (layer == nullptr || GraphicUtility::IsLayerPastLabel(layer, "out_end", 0)) {
        layers_.StopAll();
        states_.SetStep(5);
      }
      break;
    case 5:
      if (states_.GetFramesInStep() >= kInfectionPauseFrames || IsStartPressed())
        states_.SetNextState(&CInfectionPanelBase::StateIdle);
      break;
    // An unexpected step goes to the closing, so the panel still ends.
    default:
      states_.SetStep(4);
      break;
  }
}
