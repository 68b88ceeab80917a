// Writes update packages: a QAR archive of named members wrapped in a CPK
// package file (per-block MD5s and a header MD5). Names are written as
// given, so tests can build packages the updater must refuse.
#ifndef KZM_CPKPACK_CPK_PACK_H
#define KZM_CPKPACK_CPK_PACK_H

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace cpkpack {

// Name bytes (at most 136; 136 leaves no NUL) and content.
using Member = std::pair<std::string, std::string>;

std::string BuildQar(const std::vector<Member> &members);
// A QAR archive with a count field of its own choosing.
std::string BuildQarWithCount(const std::vector<Member> &members, int32_t count);
// The package file around data, blocks of 2^shift bytes.
std::string BuildCpk(const std::string &data, uint8_t shift);
// Every regular file below the folder, named by its relative path with
// "\" between folders, in name order, added to members; false naming
// what could not be read (a missing folder, a file, an unreadable entry).
bool FolderMembers(const std::string &folder, std::vector<Member> *members, std::string *error);
std::string Md5(const std::string &bytes);

}  // namespace cpkpack

#endif
