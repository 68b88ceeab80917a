// Host files and folders the writer makes, and the checks on the names
// that become paths.
#ifndef KZM_NGPPACK_FILES_H
#define KZM_NGPPACK_FILES_H

#include <cstddef>
#include <string>

namespace ngppack {

// A single path component: not empty, ".", "..", no '/', '\\' or control
// bytes.
bool IsPlainName(const std::string &name);
// A relative path of plain components.
bool IsPlainPath(const std::string &path);

// Writes the file whole, creating the folders above it.
bool WriteHostFile(const std::string &path, const void *data, size_t size, std::string *error);
bool MakeFolders(const std::string &path, std::string *error);
// Removes a folder and everything in it; a missing folder is no error.
bool RemoveTree(const std::string &path, std::string *error);

}  // namespace ngppack

#endif
