// The licence notice pages of the warning scene: 20 notices, a song's shown
// only while the song can be played, grouped into pages of at most 33
// lines (an entry never split), drawn as centred black lines on the
// "licence" panel, the character kit's logo over the blank gap of page 0.
#ifndef SCENE_ATTRACT_LICENCE_PAGES_H
#define SCENE_ATTRACT_LICENCE_PAGES_H

#include <cstdint>
#include <string>
#include <vector>

constexpr int32_t kLicenceAlways = 0x40000001;
constexpr int32_t kLicencePageLines = 33;
constexpr int32_t kLicenceLineObjects = 34;

struct LicenceEntry {
  int32_t kind;
  int32_t param;
  std::string text;
  int32_t lineCount;
  int32_t page;
  bool shown;
};

class LicencePages {
 public:
  // The panel sprite and the 20 notices; pages not laid out.
  void Build();
  void Release();
  int32_t SetEntry(int32_t entry, int32_t kind, int32_t param, const char *text);
  // The n-th line of an entry; "" past its last.
  std::string GetEntryLine(int32_t entry, int32_t n) const;
  // The page count; 0 when already laid out or nothing is shown.
  int32_t Layout();
  void ShowPage(int32_t page);
  void SetVisible(bool visible);
  void Draw() const;

  int32_t GetPageCount() const { return pageCount_; }
  int32_t GetCurrentPage() const { return currentPage_; }
  int32_t GetLinesOnPage() const { return linesOnPage_; }
  const std::string &GetLineText(int32_t line) const { return lines_[line].text; }
  int32_t GetLineY(int32_t line) const { return lines_[line].y; }
  const LicenceEntry &GetEntry(int32_t entry) const { return entries_[entry]; }

 private:
  struct Line {
    std::string text;
    int32_t y = 0;
    bool visible = false;
  };
  bool IsEntryShown(const LicenceEntry &entry) const;
  int32_t PageTop() const;

  Line lines_[kLicenceLineObjects];
  bool panelVisible_ = false;
  std::vector<LicenceEntry> entries_;
  int32_t pageCount_ = 0;
  int32_t linesOnPage_ = 0;
  int32_t currentPage_ = 0;
};

#endif
