/*
 * Looks up parts of a loaded scene by name or index, front to back, so the first match wins. The
 * pointers returned lead into the scene's own vectors and hold only while those stay unchanged.
 */
#include "scene/scene_file.h"

namespace Pellmora {

const Look* SceneFile::FindLook(std::string_view name) const {
  for (const Look& l : looks)
    if (l.name == name) return &l;
  return nullptr;
}

LookId SceneFile::LookIdOf(std::string_view name) const {
  for (std::size_t i = 0; i < looks.size(); ++i)
    if (looks[i].name == name) return {static_cast<int>(i)};
  return {};
}

const Look* SceneFile::LookAt(LookId id) const {
  // The sign is tested first, since -1 cast to size_t would become a huge number.
  return id.index >= 0 && static_cast<std::size_t>(id.index) < looks.size() ? &looks[static_cast<std::size_t>(id.index)]
                                                                            : nullptr;
}

const ObjectDef* SceneFile::FindTemplate(std::string_view type) const {
  for (const ObjectDef& t : templates)
    if (t.name == type) return &t;
  return nullptr;
}

int SceneFile::Stock(std::string_view type) const {
  for (const ObjectPool::StockEntry& s : stock)
    if (s.type == type) return s.count;
  // An unlisted type and one listed with 0 look the same to the caller.
  return 0;
}

}  // namespace Pellmora
