// Movie descriptions: a property document whose root "movie" node holds
// the header as attributes and the tables, timelines and tags as child
// nodes (see ixa-writer-main.cpp for the whole form).
#ifndef IXA_WRITER_DESCRIPTION_H
#define IXA_WRITER_DESCRIPTION_H

#include <stdexcept>
#include <string>

#include "ixa-writer.h"
#include "kzm-property.h"

namespace ixaw {

// A description that cannot be written: `where` is the node's path.
struct DescriptionError : std::runtime_error {
  DescriptionError(const std::string &where, const std::string &what)
      : std::runtime_error(what), where(where) {}
  std::string where;
};

// Fills the movie (and the strings its tags refer to) from the "movie"
// node; throws DescriptionError.
void read_description(property_node movie, Movie *out, Strings *strings);

}  // namespace ixaw

#endif
