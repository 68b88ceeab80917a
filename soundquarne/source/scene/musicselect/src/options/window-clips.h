// The children of the detail window an item is drawn into; without a
// window every operation does nothing.
#ifndef MUSICSELECT_OPTIONS_WINDOW_CLIPS_H
#define MUSICSELECT_OPTIONS_WINDOW_CLIPS_H

#include <string>
#include <vector>

#include "musicselect-options.h"

// Addresses the children of one window by putting the window's clip path before their names and
// passing the call on to the clips. The operations test Has first, so callers can draw without
// checking for a window. The clips are held as a bare pointer and not deleted here, so they must
// outlive this object.
class WindowClips {
 public:
  WindowClips(OptionClips *clips, const std::string &window) : clips_(clips), window_(window) {}
  bool Has() const { return !window_.empty(); }
  std::string At(const std::string &child) const { return window_ + "/" + child; }
  void Texture(const std::string &child, const std::string &name) const {
    if (Has()) clips_->SetTexture(At(child), name);
  }
  void Movie(const std::string &child, const char *movie) const {
    if (Has()) clips_->AttachMovie(At(child), movie);
  }
  void Loop(const std::string &child, bool selected) const {
    if (Has()) clips_->GotoLabel(kOptionLayer, At(child), selected ? "loop" : "loop1", true, true);
  }
  void Frame(const std::string &child, int32_t frame) const {
    if (Has()) clips_->GotoFrame(At(child), frame);
  }
  void Show(const std::string &child, bool visible) const {
    if (Has()) clips_->SetVisible(At(child), visible);
  }
  void Digits(int32_t value, const std::vector<std::string> &children, const char *prefix,
              const char *suffix = "") const {
    if (!Has()) return;
    std::vector<std::string> paths;
    // Children are listed from the highest digit down, because SetDigitTextures puts the ones into
    // the last path.
    for (const std::string &c : children) paths.push_back(At(c));
    SetDigitTextures(clips_, value, paths, prefix, suffix);
  }

 private:
  OptionClips *clips_;
  std::string window_;
};

#endif
