#pragma once
// Multicast notification. Subscribers run synchronously, in the order they subscribed. Unsubscribing
// during a raise is safe; a subscriber added during a raise is first called by the next raise.
// Connect hands out a Connection, which ends the subscription when it goes; an event that goes first
// leaves its connections ended, so a listener and the owner of what it hears may go in either order.
#include <cstddef>
#include <vector>

namespace Pellmora {

class Connection;

// What a connection asks of its event, whatever the event's arguments.
class EventSource {
 protected:
  EventSource() = default;
  ~EventSource() = default;

 private:
  friend class Connection;
  virtual void Drop(const Connection& c) = 0;
  virtual void Moved(const Connection& from, Connection& to) = 0;
};

// One subscription, ended when it goes or is disconnected, or when its event goes.
class Connection {
 public:
  Connection() = default;
  ~Connection() { Disconnect(); }
  Connection(Connection&& o) noexcept { Take(o); }
  Connection& operator=(Connection&& o) noexcept {
    if (this != &o) {
      Disconnect();
      Take(o);
    }
    return *this;
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  void Disconnect() {
    if (EventSource* s = source) {
      source = nullptr;
      s->Drop(*this);
    }
  }
  bool Connected() const { return source != nullptr; }

 private:
  template <class... Args>
  friend class Event;
  void Take(Connection& o) {
    source = o.source;
    o.source = nullptr;
    if (source) source->Moved(o, *this);
  }
  EventSource* source = nullptr;
};

template <class... Args>
class Event final : private EventSource {
 public:
  using Handler = void (*)(void* target, Args...);

  Event() = default;
  ~Event() {
    for (auto& s : subscribers)
      if (s.link) s.link->source = nullptr;
  }
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  // The subscription lasts as long as the connection (keep it: dropped at once, it ends at once).
  template <auto Method, class T>
  [[nodiscard]] Connection Connect(T* target) {
    Connection c;
    c.source = this;
    subscribers.reserve(8);
    subscribers.push_back({target, &Call<Method, T>, &c});
    return c;
  }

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
    subscribers.push_back({target, handler, nullptr});
  }
  void Remove(void* target, Handler handler) {
    for (auto& s : subscribers) {
      if (s.target == target && s.handler == handler && !s.link) {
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
    for (auto& s : subscribers)
      if (s.link) s.link->source = nullptr;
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
    Connection* link;  // null: subscribed without a connection
  };

  void Drop(const Connection& c) override {
    for (auto& s : subscribers) {
      if (s.link == &c) {
        s.handler = nullptr;
        s.link = nullptr;
        ++removed;
        break;
      }
    }
    if (depth == 0) Compact();
  }
  void Moved(const Connection& from, Connection& to) override {
    for (auto& s : subscribers)
      if (s.link == &from) s.link = &to;
  }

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
