// Movies of a manifest as the player's animation data: a timeline with
// the labels and their ends as frame actions, pictures as host shapes on
// package images, placeholders as named sprites around invisible shapes,
// and child movies as named sprites with their own timelines.
#ifndef KZM_LAYOUTGEN_MOVIE_H
#define KZM_LAYOUTGEN_MOVIE_H

#include <string>
#include <vector>

#include "ixa-writer.h"
#include "layoutgen.h"
#include "ngppack.h"

namespace layoutgen {

struct MovieData {
  std::vector<uint8_t> bytes;                 // the written animation data
  std::vector<ngppack::Geometry> geometries;  // "<movie>_shape<n>" of each shape
  std::vector<uint16_t> shapes;               // their numbers n
};

constexpr float kFrameRate = 60.0f;

bool BuildMovie(const Package &package, const Movie &movie, MovieData *out, std::string *error);

}  // namespace layoutgen

#endif
