#pragma once
// The scene file's words for a look's shape and detail (scene/look.h), read into their enums: a word the
// front end would not know how to draw is refused when the file is read, as an unknown collider shape is.
#include <string_view>

#include "scene/json_read.h"
#include "scene/look.h"

namespace Pellmora {

// "rect" -> LookShape::Rect; an unknown name is refused, naming the known ones.
ReadError ReadLookShape(std::string_view name, LookShape& out);
// "wink body:ball trail:bubbles" -> its words and values, split at spaces and commas.
ReadError ReadLookDetail(std::string_view text, LookDetail& out);

// Found by argument-dependent lookup when a look's fields are read.
ReadError FromJson(const Json& j, LookShape& out);
ReadError FromJson(const Json& j, LookDetail& out);

}  // namespace Pellmora
