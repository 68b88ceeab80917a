// Graphics package generator: reads package manifests and the package
// table, draws every image from code (fills, borders, captions baked from
// one font), lays the images out on texture pages, writes the movies and
// packs each package into an image package file under DATA/graphics. Stubs
// stand in for every table row and path-loaded package that no manifest
// dresses. Nothing depends on the clock or on the order of a folder
// listing: the same manifests give the same bytes.
#ifndef KZM_LAYOUTGEN_H
#define KZM_LAYOUTGEN_H

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace layoutgen {

// ---- manifests ----

// A frame is its border alone, clear inside: it rings what lies under it.
// A clear picture has no ground: its caption stands on what lies under it.
enum class Fill { Solid, Gradient, Checker, Frame, Clear };

struct Image {
  std::string name;
  int width = 64, height = 32;
  Fill fill = Fill::Solid;
  int border = 0;       // pixels of a darker frame around the picture
  // Pixels kept free around the image on its page: a picture drawn into
  // the image's place at run time repeats its edges into a one-pixel frame.
  int margin = 0;
  std::string caption;  // empty: the image's name
  // A part left clear (x, y, width, height; width 0: none), caption and
  // all: a window that a text the game draws behind the picture shows
  // through.
  int window[4] = {};
  // The fill's two colours; unset, both come from the name's hash.
  bool has_colours = false;
  uint8_t colour[3] = {}, accent[3] = {};
  // The border's own colour (a cursor's ring bright); unset, it is a
  // darker shade of the fill's.
  bool has_edge = false;
  uint8_t edge[3] = {};
  // A picture shows its caption as a word filling the box, or, with none
  // (a role the layout does not make clear), its name. One glyph of a
  // number set (a digit or a sign, the caption) names its set: the name
  // with the digit as '#', "score_n_#".
  std::string glyph_set;
  // A glyph's strokes at full strength, for a set so small that the
  // font's strokes would come out as a faint blend with the ground.
  bool bold = false;
};

// How a label's last frame goes on: stop there, go back to the label's
// first frame, or run into the next label.
enum class End { Stop, Loop, Run };

struct Label {
  std::string name;
  int length = 1;
  End end = End::Run;
};

// An image placed for the whole movie; its alpha moves from alpha_from
// to alpha_to over the frames of the label `tween` (none: alpha_to
// throughout). One shown `during` a label is hidden in every other frame:
// the word of one state of the movie. One that grows over a label (a
// gauge's bar, whose frame the game sets to its value) widens from nothing
// at the label's first frame to its whole width at its last.
struct Picture {
  std::string image;
  float x = 0, y = 0, scale_x = 1, scale_y = 1;
  float alpha_from = 1, alpha_to = 1;
  std::string tween, during, grow;
};

// A clip path such as "a_usr/b_usr": each component a named sprite, the
// last one around an invisible rectangle of the given size. A scaled
// placeholder's clip is placed at that scale, so a bitmap set on it (a
// jacket of its own fixed size) shows at that share; the rectangle still
// covers the given size on screen. Placeholders under a scaled one are
// scaled with it. A centred one's clip has its origin in its box's middle,
// where the game centres a text it places there; otherwise the origin is
// the box's top left corner, where a bitmap set on the clip starts.
struct Placeholder {
  std::string path;
  float x = 0, y = 0;
  int width = 0, height = 0;
  float scale_x = 1, scale_y = 1;
  bool centred = false;
};

// Another movie of the same package placed inside, as a named clip.
struct Child {
  std::string movie, clip;
  float x = 0, y = 0;
};

struct Movie {
  std::string name;
  int width = 0, height = 0;
  std::vector<Label> labels;
  std::vector<Picture> pictures;
  std::vector<Placeholder> placeholders;
  std::vector<Child> children;
  int Frames() const;
  int LabelFrame(const std::string &label) const;  // first frame from 0; -1 when none
};

struct Package {
  std::string path;   // relative to DATA/graphics, e.g. "ver05/title.ifs"
  int id = -1;        // the table id a manifest names instead of a path
  std::string source; // the manifest file, for messages
  std::vector<Image> images;
  std::vector<Movie> movies;
};

// The package table's file in the manifests' folder.
constexpr char kTableFile[] = "packages.xml";

// Every manifest (*.xml but the table, in name order) of a folder. Needs the platform
// core booted (the documents are property documents).
bool ReadManifests(const std::string &folder, std::vector<Package> *out, std::string *error);
bool ReadManifest(const std::string &path, std::vector<Package> *out, std::string *error);
// Makes glyphs of the members of the package's number sets: ten images
// whose names differ in one digit, and the signs named like them.
void AssignGlyphs(Package *package);

// ---- the package table ----

// One row: a path or a pattern with "%s" for the language suffix; a
// localised row's files are the pattern with each suffix.
struct TableRow {
  int id = 0;
  std::string path;
  int stage = 5;
  int texture_mode = 1;
  bool localised = false;
};

struct Table {
  std::map<std::string, std::string> suffixes;  // region letter -> language suffix
  std::map<int, TableRow> rows;
  std::vector<std::string> loaded_by_path;       // packages named by path only
};

constexpr int kTableIds = 269;

// A relative path of ".ifs" file below the graphics folder: no empty, "."
// or ".." component, no leading "/", backslash or control byte.
bool IsPackagePath(const std::string &path);
// Whether the package at the platform path file mounts and every file in
// it lies within it; false with the reason.
bool PackageReadsWhole(const std::string &file, std::string *error);

bool ReadTable(const std::string &path, Table *out, std::string *error);
// Gives every id from 0 to 268 without a row "ver05/pkg_NNN.ifs", stage 5,
// texture mode 1.
void CompleteTable(Table *table);
std::string TableXml(const Table &table);
// The file a row names for a region; "" for an unknown region.
std::string ResolvePath(const Table &table, const TableRow &row, const std::string &region);
// Every package file the table names (each localised row once per
// distinct suffix) and the path-loaded ones, sorted, without repeats.
std::vector<std::string> TablePaths(const Table &table);

// ---- drawing ----

struct Rgba {
  std::vector<uint8_t> pixels;  // rows top first, 4 bytes a pixel
  int width = 0, height = 0;
};

uint32_t Fnv1a(const std::string &text);
// The picture of an image: its fill in palette colours chosen by the
// name's hash, the border, and the caption centred and shrunk to fit.
bool DrawImage(const Image &image, const std::string &font, Rgba *out, std::string *error);
// The caption's text baked at the pixel height it is drawn at, the largest
// that fits inside the border (the name's small one without a caption);
// *pixel_height 0 and nothing baked where the box leaves no room for it.
bool FitCaption(const Image &image, const std::string &font, Rgba *text, int *pixel_height, std::string *error);
// Bakes white text on transparent into `out` (cleared to its size) at the
// pixel height; false when the font cannot be read.
bool BakeCaption(const std::string &text, const std::string &font, int pixel_height, Rgba *out,
                 std::string *error);

// ---- texture pages ----

constexpr int kPageSize = 2048;

struct Placement {
  int page = 0, x = 0, y = 0;
};

struct Pages {
  std::vector<std::pair<int, int>> sizes;  // width, height of each page
  std::vector<Placement> at;               // by image index
};

// Shelves: images by height with their margins (tallest first), then
// name; a page is as small as its shelves allow, rounded up to powers of
// two.
bool PackPages(const std::vector<Image> &images, Pages *out, std::string *error);

// ---- writing ----

struct Options {
  std::string content;  // the folder of the manifests and the table
  std::string data;     // DATA: the tree goes to DATA/graphics
  std::string font;     // the caption face
  // The pages stored as they are instead of matched: a package the reader
  // takes the same, written and read in a fraction of the time, for the
  // tests that write their own.
  bool stored_pages = false;
};

// The stub of a file the table names: one 64 x 32 swatch captioned `tag`.
Package StubPackage(const std::string &path, const std::string &tag);

// Writes one package's image package file at DATA/graphics/{path}.
bool WritePackage(const Package &package, const Options &options, std::string *error);
// "jk_dummy.png", "jk_dummy_b.png", "jk_dummy_s.png" and "zerofill.bin".
bool WriteFixedFiles(const std::string &graphics, const std::string &font, std::string *error);
// The whole tree: the completed table (DATA/graphics/package_table.xml,
// from the content folder's packages.xml), every manifest's package, a
// stub for each other file the table names, and the fixed files.
bool WriteTree(const Options &options, std::string *error);

}  // namespace layoutgen

#endif
