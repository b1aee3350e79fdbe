#pragma once
// What a run keeps beside its engine and hands to the engine's behaviours: its services, the state that
// survives a scene reload, the scene's one game controller. One of each type: a run provides what it owns
// elsewhere, or the context makes one and owns it until the engine goes (after the scene's last hooks).
// An engine holds a handful, so a look-up is a short walk and allocates nothing.
#include <vector>

namespace Pellmora {

class WorldContext {
 public:
  WorldContext() = default;
  ~WorldContext() {
    for (auto e = entries.rbegin(); e != entries.rend(); ++e)
      if (e->destroy) e->destroy(e->object);
  }
  WorldContext(const WorldContext&) = delete;
  WorldContext& operator=(const WorldContext&) = delete;

  // The one held, or null.
  template <class T>
  T* Find() const {
    const Entry* e = Look(Key<T>());
    return e ? static_cast<T*>(e->object) : nullptr;
  }
  // The one held, or a new one this context owns.
  template <class T>
  T& Emplace() {
    if (T* t = Find<T>()) return *t;
    T* made = new T();
    entries.push_back({Key<T>(), made, [](void* p) { delete static_cast<T*>(p); }});
    return *made;
  }
  // Holds `t` (the caller's: it must outlive the engine, or be withdrawn first) in place of any held one.
  template <class T>
  void Provide(T& t) {
    Withdraw<T>();
    entries.push_back({Key<T>(), &t, nullptr});
  }
  // Holds `t` no more, if it is the one held (a newer one may have taken its place).
  template <class T>
  void Withdraw(const T& t) {
    if (Find<T>() == &t) Withdraw<T>();
  }

 private:
  struct Entry {
    const void* key;
    void* object;
    void (*destroy)(void*);  // null: provided, not owned
  };
  template <class T>
  static const void* Key() {
    static const char key = 0;
    return &key;
  }
  const Entry* Look(const void* key) const {
    for (const Entry& e : entries)
      if (e.key == key) return &e;
    return nullptr;
  }
  template <class T>
  void Withdraw() {
    for (auto e = entries.begin(); e != entries.end(); ++e)
      if (e->key == Key<T>()) {
        if (e->destroy) e->destroy(e->object);
        entries.erase(e);
        return;
      }
  }

  std::vector<Entry> entries;
};

}  // namespace Pellmora
