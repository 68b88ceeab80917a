// The shape every card-entry component shares: a state runner and a set of
// one to three layers built from a table, hidden until opened. Opening
// plays the main layer from "in" and is open once it has reached "loop";
// closing plays "out" and hides everything at "out_end". Commands only set
// the next state, which runs from the next Update; queries compare the
// current state, so they turn true on the frame after a state was
// entered. A missing main layer never reaches a label: such a component
// stays opening or closing. Main thread only.
#ifndef ENTRY_COMPONENT_H
#define ENTRY_COMPONENT_H

#include <cstdint>

#include "app-menu-component.h"
#include "app-state-func.h"
#include "tl2d-graphic-utility.h"
#include "tl2d-layer-set.h"
#include "tl2d-movie-clip.h"
#include "ui-kazari-font.h"

namespace CardEntryComponent {

constexpr int32_t kEntryPackage = 48;
constexpr int32_t kSystemBank = 3;

// At or past the label of the layer's root clip; false without the layer
// or the label.
bool IsRootPastLabel(const TL2D::CLayerBase *layer, const char *label);
// The layer's root clip to the label, nested clips too, playing.
void PlayRootFrom(TL2D::CLayerBase *layer, const char *label);
void PlaySystemSound(int32_t voice);
// The layer takes the clip's position, scale and colour.
void PlaceLayerOnClip(TL2D::CLayerBase *layer, const TL2D::CMovieClip *clip);
// A markup text of the default font set at a placeholder clip of the
// layer, white under its markup's colours, its glyphs rendered now (the
// set draws only those it has). Left-aligned it starts at the clip's
// position, centred it is centred there, right-aligned it ends at the
// clip's box's right edge. Lower priorities draw in front.
void SetupMarkupText(CULKazariFont *text, TL2D::CLayerBase *layer, const char *clip, int32_t alignment,
                     int32_t priority, const char *markup);
// Another markup for such a text, its glyphs rendered now.
void SetMarkupText(CULKazariFont *text, const char *markup);

// Self names its main layer (kMainLayer) and whether closing restarts the
// layers first (kRestartOnClose); it may hide StartOpening to set more.
template <class Self>
class CEntryComponent : public CMenuComponentBase {
 public:
  bool Update() override {
    state_.Step();
    return IsActive();
  }
  void SetVisible(bool visible) override {
    CMenuComponentBase::SetVisible(visible);
    if (visible) {
      layers_.RestartAll(true);
    } else {
      layers_.StopAll();
    }
  }
  void Open() { state_.SetNextState(&Self::StateOpening); }
  void Close() { state_.SetNextState(&Self::StateClosing); }
  bool IsOpen() const { return state_.IsState(&Self::StateShown); }
  bool IsClosed() const { return state_.IsState(&Self::StateHidden); }
  TL2D::CLayer *GetLayer(int32_t index) const { return layers_.GetLayer(index); }
  TL2D::CLayer *GetMainLayer() const { return layers_.GetLayer(Self::kMainLayer); }

 protected:
  using Definition = GraphicUtility::LayerDefinition;

  bool CreateLayers(int32_t priority, const Definition *definitions, int32_t count) {
    CMenuComponentBase::Create(priority);
    bool created = layers_.Create(definitions, count, priority);
    state_.Init(static_cast<Self *>(this), &Self::StateHidden);
    return created;
  }
  void EnterHidden() {
    static_cast<Self *>(this)->SetVisible(false);
    state_.SetNextState(&Self::StateHidden);
  }

  // Two empty states that must stay distinct: the queries tell them apart.
  void StateHidden() {}
  void StateShown() {}
  void StateOpening() {
    if (state_.IsFirstFrame()) static_cast<Self *>(this)->StartOpening();
    if (IsRootPastLabel(GetMainLayer(), "loop")) static_cast<Self *>(this)->FinishOpening();
  }
  void StateClosing() {
    if (state_.IsFirstFrame()) static_cast<Self *>(this)->StartClosing();
    if (IsRootPastLabel(GetMainLayer(), "out_end")) EnterHidden();
  }
  void StartOpening() {
    static_cast<Self *>(this)->SetVisible(true);
    PlayRootFrom(GetMainLayer(), "in");
  }
  void FinishOpening() { state_.SetNextState(&Self::StateShown); }
  void StartClosing() {
    if (Self::kRestartOnClose) static_cast<Self *>(this)->SetVisible(true);
    PlayRootFrom(GetMainLayer(), "out");
  }

  CStateFuncHolder<Self> state_;
  GraphicUtility::CLayerSet layers_;
};

}  // namespace CardEntryComponent

#endif
