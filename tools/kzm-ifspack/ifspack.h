// Image package packing: a host folder becomes one image package file
// whose file tree is a binary property document. The platform core must be
// booted (the tree is built with its property documents).
#ifndef KZM_IFSPACK_H
#define KZM_IFSPACK_H

#include <cstddef>
#include <cstdint>
#include <string>

namespace ifspack {

// Packs the folder dir (files in name order, folders recursively) into
// outPath, stamping the header with `stamp` (seconds since 1970): the same
// folder and stamp give the same bytes. False with the reason in *error;
// a failed pack leaves no file behind.
bool PackFolder(const std::string &dir, const std::string &outPath, uint32_t stamp,
                std::string *error);

// Writes size bytes to a descriptor, retrying short writes.
bool WriteAll(int fd, const void *data, size_t size);

}  // namespace ifspack

#endif
