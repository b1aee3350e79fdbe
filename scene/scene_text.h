#pragma once
// The scene file's text: JSON with // and /* */ comments and trailing commas (so two people adding
// entries to the end of one list never touch each other's lines). A key given twice in one object is an
// error: the second would silently win. Arrays and objects nest at most 64 levels deep.
#include <string_view>

#include "scene/json_read.h"

namespace Pellmora {

ReadError ParseSceneJson(std::string_view text, Json& out);

}  // namespace Pellmora
