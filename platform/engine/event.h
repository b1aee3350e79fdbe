#pragma once
// Multicast notification. Subscribers run synchronously, in the order they subscribed. Unsubscribing
// during a raise is safe; a subscriber added during a raise is first called by the next raise.
#include <cstddef>
#include <vector>

namespace Pellmora {

template <class... Args>
class Event {
 public:
  using Handler = void (*)(void* target, Args...);

  template <auto Method, class T>
  void Subscribe(T* target) {
    Add(target, &Call<Method, T>);
  }
  template <auto Method, class T>
  void Unsubscribe(T* target) {
    Remove(target, &Call<Method, T>);
  }

  void Add(void* target, Handler handler) {
    subscribers.reserve(8);
    subscribers.push_back({target, handler});
  }
  void Remove(void* target, Handler handler) {
    for (auto& s : subscribers) {
      if (s.target == target && s.handler == handler) {
        s.handler = nullptr;
        ++removed;
        break;
      }
    }
    if (depth == 0) Compact();
  }

  bool HasSubscribers() const { return subscribers.size() > removed; }
  std::size_t Count() const { return subscribers.size() - removed; }
  void Clear() {
    subscribers.clear();
    removed = 0;
  }

  void Raise(Args... args) {
    ++depth;
    std::size_t n = subscribers.size();  // subscribers added during this raise wait for the next one
    for (std::size_t i = 0; i < n; ++i) {
      Subscriber s = subscribers[i];
      if (s.handler) s.handler(s.target, args...);
    }
    if (--depth == 0) Compact();
  }

 private:
  struct Subscriber {
    void* target;
    Handler handler;
  };

  template <auto Method, class T>
  static void Call(void* target, Args... args) {
    (static_cast<T*>(target)->*Method)(args...);
  }

  void Compact() {
    if (removed == 0) return;
    std::erase_if(subscribers, [](const Subscriber& s) { return s.handler == nullptr; });
    removed = 0;
  }

  std::vector<Subscriber> subscribers;
  std::size_t removed = 0;
  int depth = 0;
};

}  // namespace Pellmora
