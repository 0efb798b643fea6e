#pragma once
// Base of everything a scene holds (objects and components). Every engine object, the engine
// itself and its tween module hold a life: a slot in one table of lives, named by an
// {index, generation} id. Destroying the holder ends its life (the slot's generation moves on),
// so every id and every `Ref` taken of it reads as dead from then on, however long they are kept;
// the slot is reused by a later holder under a new generation. The game's many "is it still
// there?" checks rely on it, and tweens and sequences die with their targets.
//
// Lives are made and ended on the game's thread (objects are built, run and destroyed there).

#include <cstdint>
#include <vector>

namespace gw {

namespace detail {
// The table of lives: each slot's current generation, and the slots free for reuse. A slot's
// generation is odd while a holder has it and even once it is free, so an id taken while the
// slot was held never matches after the holder went, even when the slot is held again.
struct LifeTable {
    std::vector<std::uint32_t> generation;
    std::vector<std::uint32_t> free;
};
inline LifeTable& Lives() {
    // Made when the first life is taken, so it is destroyed after every static that holds one.
    static LifeTable table;
    return table;
}
}  // namespace detail

struct LifeId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0: no life was ever taken

    // The holder has not been destroyed. An empty id is never alive.
    bool alive() const {
        const std::vector<std::uint32_t>& g = detail::Lives().generation;
        return generation != 0 && index < g.size() && g[index] == generation;
    }
    bool empty() const { return generation == 0; }
    bool operator==(const LifeId&) const = default;
};

// One life, held for as long as this lives; not copied (a copy would be another holder).
class Life {
  public:
    Life();
    ~Life();
    Life(const Life&) = delete;
    Life& operator=(const Life&) = delete;

    LifeId id() const { return id_; }

  private:
    LifeId id_;
};

class Object {
  public:
    Object() = default;
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    LifeId lifeId() const { return life_.id(); }

  private:
    Life life_;
};

// A non-owning reference that reads as null once its object has been destroyed.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p), id_(p ? p->lifeId() : LifeId{}) {}
    template <class U>
    Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.get())) {}

    T* get() const { return id_.alive() ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void reset() {
        ptr_ = nullptr;
        id_ = {};
    }

  private:
    T* ptr_ = nullptr;
    LifeId id_;
};

}  // namespace gw
