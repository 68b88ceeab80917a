// A tool that writes many files into a folder writes them first into a
// staging folder beside it, then moves each into its place: a failed run
// leaves neither part of its new output nor a damaged old one, and the
// files of the target it does not write (another tool's) stay.
#pragma once

#include <string>

namespace staged {

// Makes an empty staging folder beside TARGET (its parents made as
// needed): TARGET's name, ".part-" and six letters.
bool Begin(const std::string &target, std::string *staging, std::string *error);

// Moves every file of STAGING to the same place under TARGET, making the
// folders it needs, and removes STAGING.
bool Commit(const std::string &staging, const std::string &target, std::string *error);

// MESSAGE with STAGING's name replaced by TARGET's, so that it names the
// file the user asked for.
std::string Unstaged(std::string message, const std::string &staging, const std::string &target);

// Removes STAGING and all it holds.
void Drop(const std::string &staging);

}  // namespace staged
