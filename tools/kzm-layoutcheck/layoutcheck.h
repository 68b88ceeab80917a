// Graphics tree checker: loads every package of a data folder's graphics
// through the 2D engine's package slots and places each manifest movie as
// a layer of the player, then compares what they hold with the package
// table and the manifests. Needs the platform core booted with the data
// folder mounted at "/data".
#ifndef KZM_LAYOUTCHECK_H
#define KZM_LAYOUTCHECK_H

#include <cstdint>
#include <string>
#include <vector>

#include "layoutgen.h"

namespace layoutcheck {

// The 2D engine, with the player and the utility library, on a recording
// device that draws nothing. One session at a time.
bool StartPlayer(std::string *error);
void StopPlayer();

// A package file under "/data/graphics/" loaded into a slot: its package
// id, or a negative status with the reason in *error. Release it before
// the 256 slots run out.
int32_t LoadPackage(const std::string &path, std::string *error);
void ReleasePackage(int32_t package);

// A layer placing the package's movie, stopped at its first frame; a
// negative status when the package has no such movie.
int32_t CreateMovieLayer(int32_t package, const std::string &movie);
void ReleaseLayers();
// Runs every layer `frames` frames of 1/60 s.
void Advance(int frames);
// The frame a clip stands at and a label's frame, as the player numbers
// them; negative when the clip or the label is not there.
int32_t ClipFrame(int32_t layer, const std::string &path);
int32_t LabelFrame(int32_t layer, const std::string &path, const std::string &label);
bool GotoLabel(int32_t layer, const std::string &path, const std::string &label);

// Every table file and path-loaded package loads, and each manifest
// movie, its labels and placeholders, and each manifest image is in the
// file the manifest describes; each file is loaded once, its faults named
// once.
void CheckPackages(const layoutgen::Table &table, const std::vector<layoutgen::Package> &manifests,
                   std::vector<std::string> *faults);
// CheckPackages for the tree at the host folder `data` (the one
// mounted at "/data") and the manifests in `manifests`. False when the
// table or the manifests cannot be read (the reason in the faults).
bool CheckTree(const std::string &data, const std::string &manifests, std::vector<std::string> *faults);

}  // namespace layoutcheck

#endif
