// The package's documents (version, depend, texture and layout lists,
// mount tables), built as property documents and written as XML, so they
// hold exactly the node types the reader asks for.
#ifndef KZM_NGPPACK_XML_H
#define KZM_NGPPACK_XML_H

#include <string>

#include "ngppack.h"

namespace ngppack {

// Each gives the document's XML text in *out; false when it cannot be
// built or written.
bool VersionXml(const Package &package, std::string *out);
bool DependXml(const Package &package, std::string *out);
bool TextureListXml(const TextureList &list, std::string *out);
bool LayoutListXml(const LayoutList &list, std::string *out);
bool MountTableXml(const MountTable &table, std::string *out);
bool AnimationListXml(const std::vector<Animation> &animations, std::string *out);
// The font list, with the texture list inside unless it has its own file.
bool FontListXml(const FontList &list, std::string *out);
bool FontTextureListXml(const FontList &list, std::string *out);

}  // namespace ngppack

#endif
