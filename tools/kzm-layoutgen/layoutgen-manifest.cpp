// Manifests: <graphics> documents of packages, each naming its table id or
// its path, its images and its movies.
#include <dirent.h>

#include <algorithm>
#include <set>

#include "layoutgen-xml.h"
#include "layoutgen.h"

namespace layoutgen {

namespace {

// Bounds both sides of images, movies and placeholders. The error texts of read_size and
// read_placeholder spell the number out, so they must change with it.
constexpr int kMaxSide = 4096;
// Limits one label's length as well as a movie's total. A label's start frame is later stored in
// 16 bits, which this keeps in range.
constexpr int kMaxFrames = 65535;

// Without a size attribute an optional size leaves *width and *height untouched, so the caller's
// values stand; a required one fails. Both sides must be at least 1, unlike a placeholder's, which
// may be 0.
bool read_size(const AttrReader &r, int *width, int *height, bool required) {
  float size[2] = {0, 0};
  if (!r.node.Attr("size")) return required ? r.Fail("no size") : true;
  if (!r.Floats("size", size, 2)) return false;
  if (size[0] < 1 || size[1] < 1 || size[0] > kMaxSide || size[1] > kMaxSide)
    return r.Fail("size is two whole numbers from 1 to 4096");
  *width = (int)size[0], *height = (int)size[1];
  return true;
}

// "RRGGBB" into three bytes.
bool read_colour(const AttrReader &r, const char *key, uint8_t rgb[3]) {
  std::string text;
  if (!r.Text(key, &text, true)) return false;
  // Checking length and digits first means std::stoi below gets two valid hexadecimal digits at a
  // time and cannot throw. "ff8000" becomes 255, 128, 0.
  if (text.size() != 6 || text.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
    return r.Fail(std::string(key) + " is six hexadecimal digits RRGGBB");
  for (int c = 0; c < 3; c++) rgb[c] = (uint8_t)std::stoi(text.substr(2 * c, 2), nullptr, 16);
  return true;
}

// colour alone paints both colours of the fill; accent the second one.
bool read_colours(const AttrReader &r, Image *out) {
  // The edge colour is independent of the fill colours, so it is read before the early return for
  // a missing colour. has_edge takes the result of the read, so it is true just when edge holds
  // three valid bytes.
  if (r.node.Attr("edge") && !(out->has_edge = read_colour(r, "edge", out->edge))) return false;
  if (!r.node.Attr("colour")) return r.node.Attr("accent") ? r.Fail("accent without colour") : true;
  if (!read_colour(r, "colour", out->colour)) return false;
  // The copy comes before accent is read: without an accent both colours stay equal, and with one
  // the last line overwrites the copy.
  std::copy(out->colour, out->colour + 3, out->accent);
  out->has_colours = true;
  return !r.node.Attr("accent") || read_colour(r, "accent", out->accent);
}

bool read_window(const AttrReader &r, Image *out) {
  float window[4] = {0, 0, 0, 0};
  if (!r.node.Attr("window")) return true;
  if (!r.Floats("window", window, 4)) return false;
  // Compares against the image's width and height, so read_image has to read the size first. In an
  // image 64 wide, a window with x 10 and width 60 fails because 70 is past the right edge.
  if (window[0] < 0 || window[1] < 0 || window[2] < 1 || window[3] < 1 || window[0] + window[2] > out->width ||
      window[1] + window[3] > out->height)
    return r.Fail("window is x, y, width and height inside the image");
  for (int i = 0; i < 4; i++) out->window[i] = (int)window[i];
  return true;
}

bool read_image(const AttrReader &r, Image *out) {
  // The size is settled here, ahead of the window check at the end of the function that depends on
  // it.
  if (!r.Text("name", &out->name, true) || !read_size(r, &out->width, &out->height, false)) return false;
  std::string fill = "solid";
  if (!r.Text("fill", &fill, false) || !r.Int("border", &out->border, 0, 64) || !r.Int("margin", &out->margin, 0, 1))
    return false;
  if (fill == "solid") out->fill = Fill::Solid;
  else if (fill == "gradient") out->fill = Fill::Gradient;
  else if (fill == "checker") out->fill = Fill::Checker;
  else if (fill == "frame") out->fill = Fill::Frame;
  else if (fill == "clear") out->fill = Fill::Clear;
  else return r.Fail("fill is solid, gradient, checker, frame or clear");
  std::string weight = "normal";
  if (!r.Text("weight", &weight, false)) return false;
  if (weight != "normal" && weight != "bold") return r.Fail("weight is normal or bold");
  out->bold = weight == "bold";
  // Runs left to right and stops at the first failure, so *error holds the message of the
  // attribute that failed first.
  return read_colours(r, out) && read_window(r, out) && r.Text("caption", &out->caption, false);
}

// A length of at least 1 gives every label a last frame, the one build_timeline hangs the stop or
// loop action on. A label without an end attribute just runs on into the next.
bool read_label(const AttrReader &r, Label *out) {
  std::string end = "run";
  if (!r.Text("name", &out->name, true) || !r.Int("length", &out->length, 1, kMaxFrames) ||
      !r.Text("end", &end, false))
    return false;
  if (end == "stop") out->end = End::Stop;
  else if (end == "loop") out->end = End::Loop;
  else if (end == "run") out->end = End::Run;
  else return r.Fail("end is stop, loop or run");
  return true;
}

// tween, during and grow are names of labels in the same movie and stay empty when not given. They
// are not looked up here, since a label may follow the picture in the document; check_package does
// that once the whole package is read.
bool read_picture(const AttrReader &r, Picture *out) {
  float at[2] = {0, 0}, scale[2] = {1, 1}, alpha[2] = {1, 1};
  if (!r.Text("image", &out->image, true) || !r.Floats("at", at, 2) || !r.Text("tween", &out->tween, false) ||
      !r.Text("during", &out->during, false) || !r.Text("grow", &out->grow, false))
    return false;
  if (r.node.Attr("scale") && !r.Floats("scale", scale, 2)) return false;
  // The two values are the alpha before and after the tween. Without a tween label alpha_at uses
  // the second one for the whole movie.
  if (r.node.Attr("alpha") && !r.Floats("alpha", alpha, 2)) return false;
  out->x = at[0], out->y = at[1], out->scale_x = scale[0], out->scale_y = scale[1];
  out->alpha_from = alpha[0], out->alpha_to = alpha[1];
  return true;
}

bool read_placeholder(const AttrReader &r, Placeholder *out) {
  float at[2] = {0, 0};
  if (!r.Text("path", &out->path, true) || !r.Floats("at", at, 2)) return false;
  if (!r.node.Attr("size")) return r.Fail("no size");
  float size[2] = {0, 0};
  if (!r.Floats("size", size, 2)) return false;
  // Zero is accepted here, so a placeholder may be a mere point; that is why read_size does not
  // serve for it.
  if (size[0] < 0 || size[1] < 0 || size[0] > kMaxSide || size[1] > kMaxSide)
    return r.Fail("size is two whole numbers from 0 to 4096");
  out->x = at[0], out->y = at[1], out->width = (int)size[0], out->height = (int)size[1];
  float scale[2] = {1, 1};
  if (r.node.Attr("scale") && !r.Floats("scale", scale, 2)) return false;
  // The movie builder divides the box and the pivot by the scale, so zero has to be refused here.
  if (scale[0] <= 0 || scale[1] <= 0) return r.Fail("scale is two numbers above 0");
  out->scale_x = scale[0], out->scale_y = scale[1];
  std::string origin = "corner";
  if (!r.Text("origin", &origin, false)) return false;
  if (origin != "corner" && origin != "centre") return r.Fail("origin is corner or centre");
  out->centred = origin == "centre";
  const std::string &p = out->path;
  // add_path splits the path at '/' and takes each piece as a clip name. Refusing "/a", "a/" and
  // "a//b" ensures that no piece is empty.
  if (p.empty() || p.front() == '/' || p.back() == '/' || p.find("//") != std::string::npos)
    return r.Fail("path '" + p + "' is clip names between '/'");
  return true;
}

bool read_child(const AttrReader &r, Child *out) {
  float at[2] = {0, 0};
  if (!r.Text("movie", &out->movie, true) || !r.Text("clip", &out->clip, true) || !r.Floats("at", at, 2))
    return false;
  out->x = at[0], out->y = at[1];
  return true;
}

// Children are appended first and filled in place, so a failure leaves a half-read element in
// *out. That does no harm in ReadManifest, which drops the package it was reading.
bool read_movie(const std::string &file, const Node &node, Movie *out, std::string *error) {
  AttrReader r{file, node, error};
  if (!r.Text("name", &out->name, true) || !read_size(r, &out->width, &out->height, true)) return false;
  for (const Node &c : node.children) {
    AttrReader cr{file, c, error};
    bool ok = true;
    if (c.name == "label") out->labels.emplace_back(), ok = read_label(cr, &out->labels.back());
    else if (c.name == "picture") out->pictures.emplace_back(), ok = read_picture(cr, &out->pictures.back());
    else if (c.name == "placeholder")
      out->placeholders.emplace_back(), ok = read_placeholder(cr, &out->placeholders.back());
    else if (c.name == "child") out->children.emplace_back(), ok = read_child(cr, &out->children.back());
    else ok = cr.Fail("unknown element");
    if (!ok) return false;
  }
  // With one label or more, each at least one frame long, the movie has a frame 0, where
  // place_content puts its first placements.
  if (out->labels.empty()) return r.Fail("no label");
  if (out->Frames() > kMaxFrames) return r.Fail("more than 65535 frames");
  return true;
}

// Names that refer to each other must exist, and nothing is given twice.
bool check_package(const Package &p, std::string *error) {
  std::string where = p.source + ": package " + (p.path.empty() ? std::to_string(p.id) : p.path) + ": ";
  std::set<std::string> images, movies;
  // Both name sets are filled before any reference is looked up, so a movie may name an image or a
  // movie that comes later in the document.
  for (const Image &i : p.images)
    if (!images.insert(i.name).second) return *error = where + "image '" + i.name + "' given twice", false;
  for (const Movie &m : p.movies)
    if (!movies.insert(m.name).second) return *error = where + "movie '" + m.name + "' given twice", false;
  for (const Movie &m : p.movies) {
    std::set<std::string> labels;
    for (const Label &l : m.labels)
      if (!labels.insert(l.name).second)
        return *error = where + "movie '" + m.name + "': label '" + l.name + "' given twice", false;
    for (const Picture &pic : m.pictures) {
      if (!images.count(pic.image))
        return *error = where + "movie '" + m.name + "': no image '" + pic.image + "'", false;
      // An empty name means the effect is not used. An unknown one must stop here, because
      // LabelFrame would answer -1 and label_length 0, and the frame arithmetic in alpha_at and
      // scale_x_at relies on a real label.
      for (const std::string &label : {pic.tween, pic.during, pic.grow})
        if (!label.empty() && !labels.count(label))
          return *error = where + "movie '" + m.name + "': no label '" + label + "'", false;
    }
    // Refuses a movie that holds itself directly. A longer circle, such as a in b and b in a,
    // passes here and is ended by the nesting limit in place_content.
    for (const Child &c : m.children)
      if (!movies.count(c.movie) || c.movie == m.name)
        return *error = where + "movie '" + m.name + "': no other movie '" + c.movie + "'", false;
  }
  return true;
}

// A swatch a movie draws enlarged (a backdrop stored small) shows no
// name: enlarged with it, the name would be the picture.
constexpr float kEnlarged = 2;

// Has to run after AssignGlyphs: a glyph has its character as caption by then and keeps it, as
// does an image with a caption of its own. One enlarged use is enough to blank an image for all
// its uses, and enlargement in one direction counts, so a scale of 2 by 1 qualifies.
void plain_enlarged_swatches(Package *p) {
  std::set<std::string> enlarged;
  for (const Movie &m : p->movies)
    for (const Picture &pic : m.pictures)
      if (pic.scale_x >= kEnlarged || pic.scale_y >= kEnlarged) enlarged.insert(pic.image);
  for (Image &image : p->images)
    if (image.caption.empty() && enlarged.count(image.name)) image.caption = " ";
}

}  // namespace

int Movie::Frames() const {
  int n = 0;
  for (const Label &l : labels) n += l.length;
  return n;
}

// Frames count from 0, and a label starts where the lengths before it end: after labels of 10 and
// 5 frames the third starts at 15. An unknown label gives -1.
int Movie::LabelFrame(const std::string &label) const {
  int at = 0;
  for (const Label &l : labels) {
    if (l.name == label) return at;
    at += l.length;
  }
  return -1;
}

// Appends to *out package by package, so after a failure the packages before the bad one are still
// in it.
bool ReadManifest(const std::string &path, std::vector<Package> *out, std::string *error) {
  Node root;
  if (!ReadDocument(path, "graphics", &root, error)) return false;
  for (const Node &pn : root.children) {
    AttrReader r{path, pn, error};
    if (pn.name != "package") return r.Fail("unknown element");
    Package p;
    p.source = path;
    if (!r.Text("path", &p.path, false) || !r.Int("id", &p.id, 0, kTableIds - 1)) return false;
    // Both sides are equal when neither or both are given, and either case is an error. This
    // counts on the id being negative until it is read.
    if (p.path.empty() == (p.id < 0)) return r.Fail("a package names either its id or its path");
    if (!p.path.empty() && !IsPackagePath(p.path)) return r.Fail("'" + p.path + "' is not a relative .ifs path");
    for (const Node &c : pn.children) {
      AttrReader cr{path, c, error};
      bool ok = true;
      if (c.name == "image") p.images.emplace_back(), ok = read_image(cr, &p.images.back());
      else if (c.name == "movie") p.movies.emplace_back(), ok = read_movie(path, c, &p.movies.back(), error);
      else ok = cr.Fail("unknown element");
      if (!ok) return false;
    }
    // The order matters: AssignGlyphs finds images by name, so duplicates must be ruled out first,
    // and the swatches are blanked last so that glyph captions are already in place.
    if (!check_package(p, error)) return false;
    AssignGlyphs(&p);
    plain_enlarged_swatches(&p);
    out->push_back(p);
  }
  return true;
}

bool ReadManifests(const std::string &folder, std::vector<Package> *out, std::string *error) {
  DIR *dir = opendir(folder.c_str());
  if (!dir) return *error = folder + ": cannot open the folder", false;
  std::vector<std::string> names;
  while (dirent *e = readdir(dir)) {
    std::string name = e->d_name;
    // The table file lies in the same folder but is no manifest, so it is left out by name. A file
    // called just ".xml" is skipped too.
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".xml") == 0 && name != kTableFile)
      names.push_back(name);
  }
  closedir(dir);
  // readdir gives names in no fixed order; sorting makes the packages, and the first error met,
  // the same on every run.
  std::sort(names.begin(), names.end());
  for (const std::string &name : names)
    if (!ReadManifest(folder + "/" + name, out, error)) return false;
  return true;
}

}  // namespace layoutgen
