// The name entry window: the wheel's eleven slots around the current
// position, the marker gliding along a logistic curve after each knob
// turn, the name's eight slots and the effect at the next letter.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "entry-component.h"
#include "entry-name-entry.h"
#include "tl2d-movie-clip.h"

namespace {

constexpr int32_t kNamePackage = 48;
// These values index kNameLayers, so both lists must keep the same order.
enum { kNameWheelLayer, kNameEffectLayer, kNameCursorLayer };
const GraphicUtility::LayerDefinition kNameLayers[] = {
    {kNamePackage, "entry_09", 39, 1, true},
    {kNamePackage, "name_eff", 36, 0, false},
    {kNamePackage, "cursor", 37, 0, false},
};
constexpr int32_t kNameEffectAlign = 3;
constexpr int32_t kNameArrowPriority = 40;
constexpr int32_t kNameMarkerBaseX = 225, kNameMarkerBaseY = 610, kNameWheelWidth = 750;
constexpr int32_t kNameLayersShownFrame = 30;
constexpr int32_t kNameLetterVoice = 10, kNameCursorVoice = 11, kNameDeleteVoice = 12, kNameConfirmVoice = 13;

// One visible place on the wheel: its clip, its distance from the current position and its highest
// alpha. The alpha falls by 0.1 for each step away from the centre, so offset -3 has 0.7.
struct NameWheelSlot {
  const char *clip;
  int32_t offset;
  float alpha;
};
const NameWheelSlot kNameWheelSlots[] = {
    {"moji1_frame_select_usr", -5, 0.5f}, {"moji2_frame_select_usr", -4, 0.6f},
    {"moji3_frame_select_usr", -3, 0.7f}, {"moji4_frame_select_usr", -2, 0.8f},
    {"moji5_frame_select_usr", -1, 0.9f}, {"moji_frame_select_usr", 0, 1.0f},
    {"moji6_frame_select_usr", 1, 0.9f},  {"moji7_frame_select_usr", 2, 0.8f},
    {"moji8_frame_select_usr", 3, 0.7f},  {"moji9_frame_select_usr", 4, 0.6f},
    {"moji10_frame_select_usr", 5, 0.5f},
};

bool IsRefusedName(const char *name) { return IsBlankName(name) || IsTabooName(name); }

}  // namespace

using CardEntryComponent::PlaySystemSound;

bool CNameEntryWindow::Attach() {
  buffer_.Clear();
  bool created = layers_.Create(kNameLayers, 3, 0);
  TL2D::CLayer *wheel = layers_.GetLayer(kNameWheelLayer);
  if (TL2D::CLayer *effect = layers_.GetLayer(kNameEffectLayer)) effect->SetAlign(kNameEffectAlign, kNameEffectAlign);
  arrowLeft_.Create(wheel, "arrow_left_usr", kNamePackage, "arrow_left", kNameArrowPriority, 1, 0);
  arrowRight_.Create(wheel, "arrow_right_usr", kNamePackage, "arrow_right", kNameArrowPriority, 1, 0);
  int32_t width = 0, height = 0;
  if (TL2D::CLayer *cursor = layers_.GetLayer(kNameCursorLayer)) cursor->GetSize(&width, &height);
  // Half the cursor's size is taken off to centre it on the base point: a cursor 50 wide gives 225
  // - 25 = 200. Without a cursor layer the size stays 0.
  baseX_ = kNameMarkerBaseX - width / 2;
  baseY_ = kNameMarkerBaseY - height / 2;
  position_ = 0;
  std::memset(initialName_, 0, sizeof initialName_);
  // The window rests in StateDone until an intro is started.
  state_.Init(this, &CNameEntryWindow::StateDone);
  // Set even when a layer could not be created, so that Release still frees whatever was.
  attached_ = true;
  return created;
}

void CNameEntryWindow::Release() {
  if (!attached_) return;
  attached_ = false;
  arrowLeft_.Release();
  arrowRight_.Release();
  layers_.Release();
}

void CNameEntryWindow::SetName(const char *text) {
  // The length is measured only up to one character past the limit, which is enough to tell that a
  // name is too long. Such a name is replaced by the default, not cut.
  if (text == nullptr || strnlen(text, kNameMaxLetters + 1) > kNameMaxLetters) {
    buffer_.SetDefault();
    return;
  }
  std::snprintf(initialName_, sizeof initialName_, "%s", text);
  // As many deletes as there are slots empty any buffer. With eight letters the first delete only
  // clears the full mark and leaves the length at 7, and the other seven bring it to 0.
  for (int32_t i = 0; i < kNameMaxLetters; ++i) buffer_.DeleteLast();
  // The text is typed in again letter by letter so that the wheel positions are recorded too. A
  // character the wheel does not have, such as a lower-case letter, is dropped.
  for (const char *c = text; *c != '\0'; ++c)
    for (int32_t position = 0; position < kNameLetterCount; ++position)
      if (GetNameLetter(position) == *c) {
        buffer_.Append(position);
        break;
      }
}

void CNameEntryWindow::CopyName(char *destination, int32_t size) const {
  if (destination == nullptr || size <= 0) return;
  // At most 12 bytes are written, terminator included, however large the destination is.
  std::snprintf(destination, static_cast<size_t>(size < 12 ? size : 12), "%s", buffer_.GetText());
}

// Keeps the frame's input for the state functions, steps them and then draws, so a press shows in
// the same frame.
void CNameEntryWindow::Feed(bool confirm, bool remove, int32_t knob) {
  confirmInput_ = confirm;
  deleteInput_ = remove;
  knobInput_ = knob;
  state_.Step();
  Draw();
}

// Ends the input from the button or from the countdown. StateInput has already turned away a
// refused name, so the default below serves the countdown, which must end with a usable name.
void CNameEntryWindow::Confirm() {
  if (!IsInInput()) return;
  if (IsRefusedName(buffer_.GetText())) buffer_.SetDefault();
  PlaySystemSound(kNameConfirmVoice);
  position_ = kNameConfirmPosition;
  state_.SetNextState(&CNameEntryWindow::StateOutro);
}

int32_t CNameEntryWindow::PositionX(int32_t position) const {
  // Multiplied before dividing so that the fraction is not lost at every step. On the wheel's 47
  // positions, position 10 lies 7500 / 47 = 159 to the right; dividing first would give 150.
  return baseX_ + position * kNameWheelWidth / kNameWheelPositions;
}

void CNameEntryWindow::StateIntro() {
  TL2D::CLayer *wheel = layers_.GetLayer(kNameWheelLayer);
  if (state_.IsFirstFrame()) {
    if (wheel != nullptr) {
      wheel->SetVisible(true);
      wheel->SetFrameLabel("in", true, true);
    }
    for (Move &move : moves_) move = Move();
    restX_ = targetX_ = markerX_ = PositionX(position_);
    restY_ = targetY_ = markerY_ = baseY_;
    // A name that is already there puts the wheel on the confirm position, so a single press
    // accepts it.
    if (buffer_.GetText()[0] != '\0') position_ = kNameConfirmPosition;
  }
  // Without a wheel layer there is no animation to wait for and the input starts at once.
  if (wheel != nullptr && wheel->GetCurrentFrame() < kNameLayersShownFrame) return;
  for (int32_t index : {kNameEffectLayer, kNameCursorLayer})
    if (TL2D::CLayer *layer = layers_.GetLayer(index)) layer->SetVisible(true);
  state_.SetNextState(&CNameEntryWindow::StateInput);
}

// Handles one input a frame: confirm comes before delete, and delete before the knob.
void CNameEntryWindow::StateInput() {
  if (confirmInput_) {
    if (position_ == kNameConfirmPosition) {
      if (!IsRefusedName(buffer_.GetText())) {
        Confirm();
        return;
      }
      // A blank or taboo name is replaced by the default and the input goes on, so the player sees
      // the new name and has to confirm once more.
      buffer_.SetDefault();
      PlaySystemSound(kNameLetterVoice);
    } else if (position_ == kNameDeletePosition) {
      buffer_.DeleteLast();
      PlaySystemSound(kNameDeleteVoice);
    } else {
      buffer_.Append(position_);
      PlaySystemSound(kNameLetterVoice);
      // Once the last slot is filled the wheel jumps to the confirm position, or another press
      // would overwrite the last letter.
      if (std::strlen(buffer_.GetText()) == kNameMaxLetters) position_ = kNameConfirmPosition;
    }
    return;
  }
  if (deleteInput_) {
    buffer_.DeleteLast();
    PlaySystemSound(kNameDeleteVoice);
    return;
  }
  if (knobInput_ != 0) Turn(knobInput_);
}

// The marker glides from the old target to the new one; with every move
// slot running the target changes without a glide.
void CNameEntryWindow::Turn(int32_t knob) {
  PlaySystemSound(kNameCursorVoice);
  // The second remainder brings a negative result back onto the wheel: from position 2 a knob of
  // -5 gives -3, then -3 + 47 = 44.
  position_ = ((position_ + knob) % kNameWheelPositions + kNameWheelPositions) % kNameWheelPositions;
  int32_t x = PositionX(position_), y = baseY_;
  for (Move &move : moves_) {
    if (move.running) continue;
    // The delta is measured from the last target and not from where the marker is now, so moves
    // that overlap add up to the final target.
    move = {x - targetX_, y - targetY_, 0, true};
    break;
  }
  targetX_ = x;
  targetY_ = y;
}

// Hides the effect and the cursor at once, then lets the wheel play out. StateDone is what
// CNameEntryScene waits for; a missing wheel layer leads there directly.
void CNameEntryWindow::StateOutro() {
  TL2D::CLayer *wheel = layers_.GetLayer(kNameWheelLayer);
  if (state_.IsFirstFrame()) {
    for (int32_t index : {kNameEffectLayer, kNameCursorLayer})
      if (TL2D::CLayer *layer = layers_.GetLayer(index)) layer->SetVisible(false);
    if (wheel != nullptr) wheel->SetFrameLabel("out", true, true);
  }
  if (wheel != nullptr && !CardEntryComponent::IsRootPastLabel(wheel, "out_end")) return;
  if (wheel != nullptr) wheel->SetVisible(false);
  state_.SetNextState(&CNameEntryWindow::StateDone);
}

void CNameEntryWindow::Draw() {
  DrawWheel();
  DrawMarker();
  DrawName();
  DrawEffect();
  arrowLeft_.Draw();
  arrowRight_.Draw();
}

// A slot's alpha is only ever lowered to its value.
void CNameEntryWindow::DrawWheel() {
  TL2D::CLayer *wheel = layers_.GetLayer(kNameWheelLayer);
  if (wheel == nullptr) return;
  for (const NameWheelSlot &slot : kNameWheelSlots) {
    TL2D::CMovieClip *clip = TL2D::CreateMovieClip(wheel, slot.clip);
    if (clip == nullptr) continue;
    const char *picture = GetNamePositionPicture(SlotPosition(slot.offset));
    // The picture name " " stands for nothing to draw, so the clip is hidden and keeps its old
    // texture.
    if (std::strcmp(picture, " ") == 0) {
      clip->SetVisible(false);
      continue;
    }
    clip->SetTexture(picture);
    clip->SetVisible(true);
    float alpha = 1, red = 1, green = 1, blue = 1;
    clip->GetColor(&alpha, &red, &green, &blue);
    if (alpha > slot.alpha) clip->SetColor(slot.alpha, 1, 1, 1);
  }
}

// Each running move adds its share of the logistic curve; in the frame
// its counter reaches the length the whole delta joins the resting place.
void CNameEntryWindow::DrawMarker() {
  // The resting place plus the shares of all running moves gives this frame's position. The
  // resting place itself changes only when a move ends.
  int32_t x = restX_, y = restY_;
  for (Move &move : moves_) {
    if (!move.running) continue;
    if (move.frame == kMarkerMoveFrames) {
      restX_ += move.dx;
      restY_ += move.dy;
      x += move.dx;
      y += move.dy;
      move.running = false;
      continue;
    }
    // The curve runs from about 0.05 through 0.5 halfway to just under 1. A move of 100 starts
    // with 4 pixels and is at 50 in the middle; the branch above then supplies the exact
    // remainder.
    double f = 1.0 / (1.0 + std::exp(-3.0 * (2.0 * move.frame / kMarkerMoveFrames - 1.0)));
    x += static_cast<int32_t>(move.dx * f);
    y += static_cast<int32_t>(move.dy * f);
    ++move.frame;
  }
  markerX_ = x;
  markerY_ = y;
  if (TL2D::CLayer *cursor = layers_.GetLayer(kNameCursorLayer)) cursor->SetPosition(markerX_, markerY_);
}

void CNameEntryWindow::DrawName() {
  TL2D::CLayer *wheel = layers_.GetLayer(kNameWheelLayer);
  if (wheel == nullptr) return;
  const char *text = buffer_.GetText();
  size_t length = std::strlen(text);
  for (int32_t i = 1; i <= kNameMaxLetters; ++i) {
    char path[32];
    std::snprintf(path, sizeof path, "moji_%02d_usr", i);
    TL2D::CMovieClip *clip = TL2D::CreateMovieClip(wheel, path);
    if (clip == nullptr) continue;
    // Clip numbers start at 1 and text indices at 0. For "AB" clips 1 and 2 are shown with their
    // letters, and the others are hidden.
    bool shown = static_cast<size_t>(i) <= length;
    if (shown) clip->SetTexture(GetNameCharPicture(text[i - 1]));
    clip->SetVisible(shown);
  }
}

void CNameEntryWindow::DrawEffect() {
  TL2D::CLayer *wheel = layers_.GetLayer(kNameWheelLayer);
  TL2D::CLayer *effect = layers_.GetLayer(kNameEffectLayer);
  if (wheel == nullptr) return;
  char path[32];
  for (int32_t i = 1; i <= kNameMaxLetters; ++i) {
    std::snprintf(path, sizeof path, "name_eff_%02d_usr", i);
    // The numbered clips are kept hidden and serve only as place marks, one for each letter slot.
    if (TL2D::CMovieClip *clip = TL2D::CreateMovieClip(wheel, path)) clip->SetVisible(false);
  }
  // The place after the last letter: with three letters the effect moves to name_eff_04_usr. The
  // buffer's length stops one short of the maximum, so a full name keeps the effect on the last
  // slot.
  std::snprintf(path, sizeof path, "name_eff_%02d_usr", buffer_.GetLength() + 1);
  TL2D::CMovieClip *next = TL2D::CreateMovieClip(wheel, path);
  if (next == nullptr || effect == nullptr) return;
  float x = 0, y = 0;
  next->GetPosition(&x, &y);
  effect->SetPosition(static_cast<int32_t>(std::lround(x)), static_cast<int32_t>(std::lround(y)));
}
