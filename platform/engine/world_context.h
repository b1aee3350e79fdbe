#pragma once
// What a run keeps beside its engine and hands to the engine's behaviours: its services, the state that
// survives a scene reload, the scene's one game controller. One of each type: a run provides what it owns
// elsewhere, or the context makes one and owns it until the engine goes (after the scene's last hooks).
// A look-up is one read of the type's slot (the behaviours ask every frame: the camera for the game
// controller, the cube for the run's mode), and allocates nothing.
#include <array>
#include <atomic>
#include <cstddef>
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
    if (const std::size_t slot = Slot<T>(); slot < kSlots) return static_cast<T*>(slots[slot]);
    const Entry* e = Look(Key<T>());
    return e ? static_cast<T*>(e->object) : nullptr;
  }
  // The one held, or a new one this context owns. The look-up is inline; the making, done once, is not.
  template <class T>
  T& Emplace() {
    if (T* t = Find<T>()) return *t;
    return Make<T>();
  }
  // Holds `t` (the caller's: it must outlive the engine, or be withdrawn first) in place of any held one.
  template <class T>
  void Provide(T& t) {
    Withdraw<T>();
    entries.push_back({Key<T>(), &t, nullptr});
    SetSlot<T>(&t);
  }
  // Holds `t` no more, if it is the one held (a newer one may have taken its place).
  template <class T>
  void Withdraw(const T& t) {
    if (Find<T>() == &t) Withdraw<T>();
  }

 private:
  template <class T>
  [[gnu::noinline]] T& Make() {
    T* made = new T();
    entries.push_back({Key<T>(), made, [](void* p) { delete static_cast<T*>(p); }});
    SetSlot<T>(made);
    return *made;
  }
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
  // Each type asked for gets a number the first time, the same in every context; the first kSlots types
  // have a slot of their own, any more are found by the walk.
  static constexpr std::size_t kSlots = 16;
  static inline std::atomic<std::size_t> typesNumbered{0};
  template <class T>
  static std::size_t Slot() {
    static const std::size_t slot = typesNumbered++;
    return slot;
  }
  template <class T>
  void SetSlot(T* t) {
    if (const std::size_t slot = Slot<T>(); slot < kSlots) slots[slot] = t;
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
        SetSlot<T>(nullptr);
        if (e->destroy) e->destroy(e->object);
        entries.erase(e);
        return;
      }
  }

  std::vector<Entry> entries;
  std::array<void*, kSlots> slots{};
};

}  // namespace Pellmora
