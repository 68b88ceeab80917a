// The package's documents (version, depend, texture and layout lists,
// mount tables), built as property documents and written as XML, so they
// hold exactly the node types the reader asks for.
#ifndef KZM_NGPPACK_XML_H
#define KZM_NGPPACK_XML_H

#include <string>

#include "ngppack.h"

namespace ngppack {

bool WriteVersionXml(const Package &package, const std::string &path, std::string *error);
bool WriteDependXml(const Package &package, const std::string &path, std::string *error);
bool WriteTextureListXml(const TextureList &list, const std::string &path, std::string *error);
bool WriteLayoutListXml(const LayoutList &list, const std::string &path, std::string *error);
bool WriteMountTableXml(const MountTable &table, const std::string &path, std::string *error);

}  // namespace ngppack

#endif
