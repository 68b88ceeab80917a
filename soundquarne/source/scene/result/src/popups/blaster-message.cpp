// The blaster message over the count: the first text's position prefix
// places the line; the second text's prefix is cut off and not used. The
// line keeps its own turn count so that a frame draws it once.
#include "result-blaster-popup.h"
#include "ui-text-line.h"

namespace {

constexpr int32_t kBlasterMessagePeriod = 10;

}  // namespace

BlasterMessageLine::BlasterMessageLine() = default;

BlasterMessageLine::~BlasterMessageLine() {
  if (line_) line_->Release();
}

void BlasterMessageLine::Init(int32_t priority, const std::string &first, const std::string &second) {
  BlasterMessageText a = SplitBlasterMessagePosition(first), b = SplitBlasterMessagePosition(second);
  x_ = a.x;
  y_ = a.y;
  texts_[0] = a.text;
  texts_[1] = b.text;
  line_ = std::make_unique<InlineTextLine>();
  line_->Create(nullptr, nullptr);
  line_->SetPriority(priority, 0);
  line_->SetPosition(x_, y_);
  line_->SetText(texts_[0].c_str());
  frames_ = 0;
  SetVisible(false);
}

void BlasterMessageLine::SetVisible(bool visible) {
  visible_ = visible;
  if (line_) line_->SetVisible(visible);
}

void BlasterMessageLine::Update() {
  if (!line_ || texts_[1].empty()) return;
  int32_t before = frames_ / kBlasterMessagePeriod % 2;
  frames_ = (frames_ + 1) % (2 * kBlasterMessagePeriod);
  int32_t now = frames_ / kBlasterMessagePeriod % 2;
  if (now != before) line_->SetText(texts_[now].c_str());
}

void BlasterMessageLine::Draw() {
  if (line_ && visible_) line_->Draw();
}
