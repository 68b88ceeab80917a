// The store information board's pages and their slide: each page shows
// for its own time, the board eases from one page to the next over 1080
// pixels, and the whole board ends after the sum of the page times plus
// 31 frames a page, however the knobs hold it.
#ifndef SCENE_ATTRACT_INFORMATION_BOARD_H
#define SCENE_ATTRACT_INFORMATION_BOARD_H

#include <cstdint>
#include <string>
#include <vector>

struct ExtendData;

struct InformationPage {
  int32_t frames;  // how long it shows
  int32_t order;
  int32_t layout;  // 0 or 1
  std::string first, second, date;
};

// A page of an extend entry: its second number the layout, its third the
// seconds shown, its fourth the order; texts 0 and 1 and the date text 4.
InformationPage ReadInformationPage(const ExtendData &entry);

class InformationBoard {
 public:
  // The pages sorted by order.
  void SetPages(std::vector<InformationPage> pages);
  // A page before the first is the first; one past the last ends the board.
  void SetPage(int32_t page);
  int32_t GetPage() const { return (int32_t)(position_ + 0.5f); }
  int32_t GetCount() const { return (int32_t)pages_.size(); }
  bool IsFinished() const { return finished_; }
  void Update();
  // The two slots' pages and horizontal offsets (page -1: hidden).
  int32_t SlotPage(int32_t slot) const { return slots_[slot].page; }
  int32_t SlotOffset(int32_t slot) const { return slots_[slot].offset; }
  const InformationPage &Page(int32_t page) const { return pages_[(size_t)page]; }
  const std::vector<InformationPage> &Pages() const { return pages_; }

 private:
  struct Slot {
    int32_t page = -1;
    int32_t offset = 0;
  };
  void Show(int32_t page, int32_t offset);

  std::vector<InformationPage> pages_;
  float position_ = 0;
  int32_t target_ = 0;
  int32_t framesOnPage_ = 0;
  int32_t totalFrames_ = 0;
  int32_t totalTime_ = 0;
  bool finished_ = false;
  Slot slots_[2];
};

#endif
