// The card-face packages a test writes: the layouts of packages 170..173
// with every clip the composers name, their symbols, package 232, the
// skill-rank symbols of package 72 and the card pictures. Every bitmap
// has a width of its own (1 pixel per place in BitmapNames()), so the
// width a clip shows tells which bitmap it wears.
#ifndef GAMEHELPER_TESTS_FACE_LAYOUTS_H
#define GAMEHELPER_TESTS_FACE_LAYOUTS_H

#include <string>
#include <vector>

#include "ngppack.h"

namespace face_test {

// Package file names by id, as the package table names them.
constexpr char kFaceTable[] =
    "<packages><language region=\"J\" suffix=\"jpn\"/>"
    "<row id=\"72\" path=\"skill_rank.ifs\" stage=\"5\" mode=\"1\"/>"
    "<row id=\"170\" path=\"face_170.ifs\" stage=\"5\" mode=\"1\"/>"
    "<row id=\"171\" path=\"face_171.ifs\" stage=\"5\" mode=\"1\"/>"
    "<row id=\"172\" path=\"face_172.ifs\" stage=\"5\" mode=\"1\"/>"
    "<row id=\"173\" path=\"face_173.ifs\" stage=\"5\" mode=\"1\"/>"
    "<row id=\"232\" path=\"face_232.ifs\" stage=\"5\" mode=\"1\"/></packages>";

const std::vector<std::string> &BitmapNames();
// Package 171 lacks "collection_frame3", the layout of frame value 15.
std::vector<ngppack::Package> FacePackages();
// A picture package of a card, its bitmap named after the card's texture.
ngppack::Package CardPicturePackage(const std::string &texture);

}  // namespace face_test

#endif
