// Picture checks for tests that run the game: a frame written by the
// launcher's --png-at is compared, region by region, with what the layout
// manifests of content/graphics place there. A region is named
// "MOVIE/NAME": the rectangle of the picture of image NAME, or of the
// placeholder of path NAME, in movie MOVIE; "MOVIE/CLIP/NAME" looks into
// the child movie placed as clip CLIP. The manifests are property
// documents: the platform core must be booted to read them.
#ifndef KZM_PICTURE_CHECK_H
#define KZM_PICTURE_CHECK_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "layoutgen.h"

namespace picture_check {

// 0xAARRGGBB words, top row first.
struct Picture {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
};

// False with the file and the reason in *error.
bool ReadPng(const std::string &path, Picture *out, std::string *error);

struct Rect {
  int x = 0, y = 0, width = 0, height = 0;
};

// The manifests of a folder (every *.xml but the package table) or one
// manifest file.
struct Layout {
  std::vector<layoutgen::Package> packages;
};
bool ReadLayout(const std::string &path, Layout *out, std::string *error);

// Where the region sits in its movie's own coordinates (a picture's scale
// included); false with the reason when the movie or the name is unknown.
bool FindRegion(const Layout &layout, const std::string &region, Rect *out, std::string *error);

// The mean colour of the region's image as the generator draws it, caption
// and border included; false for a placeholder or an unknown region.
bool ImageMean(const Layout &layout, const std::string &region, const std::string &font, uint32_t *argb,
               std::string *error);
// The same of a package image by its name alone, placed or not: a picture
// the game sets on a placeholder while it runs.
bool NamedImageMean(const Layout &layout, const std::string &name, const std::string &font, uint32_t *argb,
                    std::string *error);

// The mean colour inside the rectangle (clipped to the picture), alpha
// 0xFF; 0 for a rectangle outside it.
uint32_t MeanColour(const Picture &picture, const Rect &rect);
// The share of the rectangle's pixels (clipped to the picture) whose
// colour differs from `background` by more than `tolerance` in a channel.
double Coverage(const Picture &picture, const Rect &rect, uint32_t background, int tolerance);
// The halves of the rectangle ("left", "right", "top", "bottom") where
// less than `min_share` of the pixels differ from `background`: where a
// text centred in its box leaves no ink.
std::vector<std::string> InklessHalves(const Picture &picture, const Rect &rect, uint32_t background, int tolerance,
                                       double min_share);
// The first square, `side` pixels wide and high, whose every pixel is
// within `tolerance` of `colour` (row by row from the top): where a
// plain area of that colour lies, wider than any stroke of a text.
// False when there is none.
bool FindSolidSquare(const Picture &picture, uint32_t colour, int tolerance, int side, Rect *found);

enum class Measure { Mean, Coverage };

struct Check {
  std::string region;
  Measure measure = Measure::Mean;
  // Mean: the expected colour, none for the region's image as drawn.
  // Coverage: the background the region is measured against.
  std::optional<uint32_t> colour;
  int tolerance = 12;  // per channel, 0 to 255
  double min_share = 0, max_share = 1;  // Coverage: the share allowed
};

struct Options {
  // Where the scene puts the movie's top left corner in the frame.
  int origin_x = 0, origin_y = 0;
  std::string font = "/usr/share/fonts/truetype/vlgothic/VL-Gothic-Regular.ttf";
};

// The glyphs of the number set `set` (the generator's name of it, e.g.
// "score_n_#") shown in the cells of the frame, one character a cell
// (' ' where none of the set's glyphs is drawn there): a cell holds the
// glyph whose drawing lies nearest its top left corner.
bool ReadGlyphs(const Picture &picture, const Layout &layout, const std::string &set,
                const std::vector<Rect> &cells, const std::string &font, std::string *text, std::string *error);

// The same with the cells named as regions (placeholders, usually) of
// the layout, the movie placed at the options' origin.
bool ReadRegionGlyphs(const Picture &picture, const Layout &layout, const std::string &set,
                      const std::vector<std::string> &regions, const Options &options, std::string *text,
                      std::string *error);

// Which of the candidates the band of the frame shows as the game's
// prints draw them at run time: light text in `font` at `pixel_height`
// (the em), anywhere in the band; "" when none is found there.
bool ReadPrintedText(const Picture &picture, const Rect &band, const std::string &font, int pixel_height,
                     const std::vector<std::string> &candidates, std::string *shown, std::string *error);

// Which of the words the band of the frame shows at the size the
// generator fits the caption of the manifests' image `name` to: the word a
// picture of that image draws, or one of the others it could be; false
// with the reason for an unknown image.
bool ReadCaptionWord(const Picture &picture, const Layout &layout, const std::string &name, const Rect &band,
                     const std::vector<std::string> &words, const std::string &font, std::string *shown,
                     std::string *error);
// The same of an image at hand (one of a manifest the layout leaves out).
bool ReadCaptionWord(const Picture &picture, const layoutgen::Image &image, const Rect &band,
                     const std::vector<std::string> &words, const std::string &font, std::string *shown,
                     std::string *error);

// One line for each check that fails, naming the region, its rectangle in
// the frame, what was expected and what was found; empty when all pass.
std::vector<std::string> CheckRegions(const Picture &picture, const Layout &layout,
                                      const std::vector<Check> &checks, const Options &options = {});

}  // namespace picture_check

#endif
