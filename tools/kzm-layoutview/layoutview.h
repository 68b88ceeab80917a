// Layout viewer: one movie of a graphics package played by the 2D engine
// on the graphics layer's GL executor, headless, and its last frame
// written as a PNG. Needs the platform core booted with the data folder
// mounted at "/data".
#ifndef KZM_LAYOUTVIEW_H
#define KZM_LAYOUTVIEW_H

#include <cstdint>
#include <string>
#include <vector>

namespace layoutview {

struct Request {
  std::string data;       // the host folder mounted at "/data"
  int id = -1;            // a package table id
  std::string movie;
  std::string label;      // empty: play from the first frame
  int frames = 1;
  bool outline = false;
  std::string png;
  std::string manifests;  // where the placeholders of --outline are read
};

// Reads the command line into *out; false with the reason in *error.
bool ParseArguments(int argc, char **argv, Request *out, std::string *error);

// The package file (below "/data/graphics/") of a table id, from the
// completed table of the data folder; a localised row in the suffix of
// region "J".
bool ResolvePackage(const std::string &data, int id, std::string *path, std::string *error);

// The placeholder paths the manifests give the movie of that package
// (by id or by path); none for a package no manifest dresses.
bool FindPlaceholders(const Request &request, const std::string &path, std::vector<std::string> *out,
                      std::string *error);

// A picture read back from the device: top row first, 0xAARRGGBB words.
struct Picture {
  std::vector<uint32_t> pixels;
  unsigned width = 0, height = 0;
};

// Plays the movie of the package at `path` and reads the last frame
// back, with the placeholders' bounds drawn over it when any are given.
bool Render(const Request &request, const std::string &path, const std::vector<std::string> &placeholders,
            Picture *out, std::string *error);

bool WritePng(const std::string &file, const Picture &picture, std::string *error);

}  // namespace layoutview

#endif
