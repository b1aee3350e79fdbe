/*
 * Looks up parts of a loaded scene by name with linear scans; the first match wins, and an unknown
 * name gives null or a count of 0.
 */
#include "scene/scene_file.h"

namespace Pellmora {

const Look* SceneFile::FindLook(std::string_view name) const {
  for (const Look& l : looks)
    if (l.name == name) return &l;
  return nullptr;
}

const ObjectDef* SceneFile::FindTemplate(std::string_view type) const {
  for (const ObjectDef& t : templates)
    if (t.name == type) return &t;
  return nullptr;
}

int SceneFile::Stock(std::string_view type) const {
  for (const ObjectPool::StockEntry& s : stock)
    if (s.type == type) return s.count;
  return 0;
}

}  // namespace Pellmora
