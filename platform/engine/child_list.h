#pragma once
// An object's children as the gameplay sees them: in the order they joined, without the holes that
// children who left may still leave in the parent's own list (see GameObject: leaving costs no search and
// no shifting, and the list closes up later).
#include <cstddef>
#include <vector>

namespace Pellmora {

class GameObject;

class ChildList {
 public:
  class Iterator {
   public:
    Iterator(GameObject* const* at, GameObject* const* end) : at(at), end(end) { SkipHoles(); }
    GameObject* operator*() const { return *at; }
    Iterator& operator++() {
      ++at;
      SkipHoles();
      return *this;
    }
    bool operator==(const Iterator& o) const { return at == o.at; }

   private:
    void SkipHoles() {
      while (at != end && !*at) ++at;
    }
    GameObject* const* at;
    GameObject* const* end;
  };

  ChildList(const std::vector<GameObject*>& slots, std::size_t count) : slots(&slots), count(count) {}
  Iterator begin() const { return {slots->data(), slots->data() + slots->size()}; }
  Iterator end() const { return {slots->data() + slots->size(), slots->data() + slots->size()}; }
  std::size_t size() const { return count; }
  bool empty() const { return count == 0; }
  // The i-th child (a walk past the holes: for tests and the few callers that index).
  GameObject* operator[](std::size_t i) const {
    Iterator it = begin();
    for (; i > 0; --i) ++it;
    return *it;
  }
  operator std::vector<GameObject*>() const {
    std::vector<GameObject*> out;
    out.reserve(count);
    for (GameObject* c : *this) out.push_back(c);
    return out;
  }

 private:
  const std::vector<GameObject*>* slots;
  std::size_t count;
};

}  // namespace Pellmora
