// A 2D component's parts (named layers and texts) and its life: reset,
// restart and the per-frame update and draw.
#include <cstdarg>

#include "app-2d-component.h"
#include "tl2d-package-loader.h"

// Keeps a component's layers and texts in two maps keyed by name, and drives its sequence through
// a trigger runner. A text is bound to a layer that is looked up by name, so layers have to be
// added before their texts. Each Update steps the armed trigger, and a trigger that is met calls
// Setup, which can build the next stage and arm another trigger. Restart takes the same path from
// the beginning, with the parts dropped and the step counter at 0.
C2DComponent::C2DComponent() {
  trigger_.Init(this, &C2DComponent::StateIdle);
  armed_ = &C2DComponent::StateIdle;
}

// Texts point at layers: they go first.
C2DComponent::~C2DComponent() { ClearAll(); }

// An existing layer of this name is dropped before the new one is made, so a failure leaves the
// name empty. Texts made on the old layer are not bound to its replacement and have to be added
// again. The new layer starts hidden.
bool C2DComponent::AddLayerComponent(const char *name, const char *packagePath, const char *movie, int32_t priority,
                                     uint32_t flags, const char *startLabel) {
  if (name == nullptr) return false;
  layers_.erase(name);
  auto layer = std::make_unique<CLayerComponent>();
  if (!layer->Create(packagePath, movie, priority, true, flags)) return false;
  // The result is not checked: a layer without this label is still added and reported as a
  // success.
  if (startLabel != nullptr) layer->GotoLabel("/", startLabel, true, true);
  layers_[name] = std::move(layer);
  return true;
}

// Same steps as the path version, but the package's stage comes from the package table, not the
// fixed first-scene stage.
bool C2DComponent::AddLayerComponent(const char *name, int32_t packageId, const char *movie, int32_t priority,
                                     uint32_t flags, const char *startLabel) {
  if (name == nullptr) return false;
  layers_.erase(name);
  auto layer = std::make_unique<CLayerComponent>();
  if (!layer->Create(packageId, movie, priority, true, flags)) return false;
  if (startLabel != nullptr) layer->GotoLabel("/", startLabel, true, true);
  layers_[name] = std::move(layer);
  return true;
}

// Both public overloads end here with their arguments already started. The old text of this name
// goes first, so an unknown layer returns false and leaves no text. A null format makes the text
// but sets no content.
bool C2DComponent::AddFont(const char *name, int32_t priority, const char *layerName, const char *clipPath,
                           const float color[4], bool fit, int32_t alignment, const char *format, va_list args) {
  if (name == nullptr) return false;
  fonts_.erase(name);
  CLayerComponent *layer = GetLayerComponent(layerName);
  if (layer == nullptr) return false;
  auto font = std::make_unique<CFontComponent>();
  font->Create(priority, layer, clipPath, color, fit, alignment);
  if (format != nullptr) font->SetTextV(format, args);
  fonts_[name] = std::move(font);
  return true;
}

bool C2DComponent::AddFontComponent(const char *name, int32_t priority, const char *layerName, const char *clipPath,
                                    const float color[4], bool fit, int32_t alignment, const char *format, ...) {
  va_list args;
  va_start(args, format);
  bool added = AddFont(name, priority, layerName, clipPath, color, fit, alignment, format, args);
  va_end(args);
  return added;
}

bool C2DComponent::AddFontComponent(const char *name, int32_t priority, const char *layerName, const char *clipPath,
                                    const float color[4], bool fit, const char *format, ...) {
  va_list args;
  va_start(args, format);
  bool added = AddFont(name, priority, layerName, clipPath, color, fit, kFontAlignDefault, format, args);
  va_end(args);
  return added;
}

// The map keeps ownership: the pointer holds until the name is added again or the parts are
// cleared.
CLayerComponent *C2DComponent::GetLayerComponent(const char *name) {
  if (name == nullptr) return nullptr;
  auto found = layers_.find(name);
  return found == layers_.end() ? nullptr : found->second.get();
}

CFontComponent *C2DComponent::GetFontComponent(const char *name) {
  if (name == nullptr) return nullptr;
  auto found = fonts_.find(name);
  return found == fonts_.end() ? nullptr : found->second.get();
}

TL2D::PackageSlot *C2DComponent::FindPackage(const char *path, int32_t level) {
  return FindComponentPackage(path, level);
}

TL2D::PackageSlot *C2DComponent::FindPackage(int32_t id, int32_t level) { return FindComponentPackage(id, level); }

// The trigger goes first, so texts that Setup adds or changes are refreshed in the same update.
void C2DComponent::Update() {
  trigger_.Step();
  UpdateFonts();
}

void C2DComponent::UpdateFonts() {
  for (auto &font : fonts_) font.second->Update();
}

void C2DComponent::DrawFonts() {
  for (auto &font : fonts_) font.second->Draw();
}

void C2DComponent::SetFontsVisible(bool visible) {
  for (auto &font : fonts_) font.second->SetVisible(visible);
}

bool C2DComponent::Reset() {
  ClearAll();
  SetIdleState();
  return true;
}

// Step -1 marks a component that is reset but not started; Restart moves it on to 0.
void C2DComponent::ResetState() {
  Reset();
  step_ = -1;
}

void C2DComponent::Restart() {
  ResetState();
  // Set before Setup runs, so that Setup sees step 0 and not -1.
  step_ = 0;
  Setup();
}

void C2DComponent::ClearAll() {
  fonts_.clear();
  layers_.clear();
}
