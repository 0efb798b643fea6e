#pragma once
// The component classes the engine knows: each one registers with `GW_COMPONENT(Class, Base);`
// in its body (any place, any access section) and so has a type record: a number of its own,
// its name, its base and what the frame must do for it. Lookups (GetComponent and the like)
// compare the records instead of casting, the headless tools read the names from them, and an
// object asks its record whether its class takes frame hooks or physics messages at all.
//
//   class Door : public Behaviour {
//       GW_COMPONENT(Door, Behaviour);
//     public:
//       void Update() override;
//   };
//
// A class that does not register cannot be added to an object nor looked up: the compiler
// refuses it (a class deriving from a registered one without registering itself is refused
// too, since it would pass for its base).

#include <string_view>
#include <type_traits>
#include <vector>

namespace gw {

class Component;
class Collider;
struct Collision;

struct ComponentType {
    int id = -1;                          // in the order the classes are first used; never stored
    std::string_view name;                // the class's name as written, without its namespace
    const ComponentType* base = nullptr;  // null for Component itself
    int depth = 0;                        // steps from Component
    // Whether the class (or a base between it and Component) overrides FixedUpdate, Update or
    // LateUpdate: the frame calls only the components whose class does.
    bool frameHooks = false;
    // Whether it overrides a trigger or contact message; the physics step skips the rest.
    bool physicsMessages = false;
    // Whether it overrides OnTriggerStay, which most classes that take triggers leave alone.
    bool triggerStays = false;

    // Whether this class is `other` or derives from it.
    bool IsA(const ComponentType& other) const noexcept {
        const ComponentType* t = this;
        for (int d = depth; d > other.depth && t; --d) t = t->base;
        return t && t->id == other.id;
    }
};

// Every record made so far, by id.
class ComponentRegistry {
  public:
    static const std::vector<const ComponentType*>& All();
    // The first class registered under `name` (names are not unique across namespaces), or null.
    static const ComponentType* Find(std::string_view name);
    // Gives `type` its id and lists it; called once per class by ComponentTypeOf.
    static void Register(ComponentType& type);
};

namespace detail {

// The registering macro befriends this, so a class's registration and its hooks can be read
// whatever access section they stand in.
struct ComponentTypeAccess {
    template <class Sig>
    using HookOf = Sig Component::*;

    template <class T>
    static constexpr bool Registered() {
        if constexpr (requires { typename T::GwComponentSelf; })
            return std::is_same_v<typename T::GwComponentSelf, T>;
        else
            return false;
    }
    template <class T>
    static constexpr std::string_view Name() {
        return T::GwComponentName();
    }

    // Whether `T` declares (or inherits from a class other than Component) the hook: the
    // address of the member then has another class's type than Component's. An overload or a
    // hidden name makes the address ambiguous or different, which counts as declaring it. (`Sig`
    // is a function type, which parentheses would break.)
    // NOLINTBEGIN(bugprone-macro-parentheses)
#define GW_DECLARES_HOOK(Hook, Sig)                                   \
    template <class T>                                                \
    static constexpr bool Declares##Hook() {                          \
        return !requires {                                            \
            requires std::is_same_v<decltype(&T::Hook), HookOf<Sig>>; \
        };                                                            \
    }
    // NOLINTEND(bugprone-macro-parentheses)
    GW_DECLARES_HOOK(FixedUpdate, void())
    GW_DECLARES_HOOK(Update, void())
    GW_DECLARES_HOOK(LateUpdate, void())
    GW_DECLARES_HOOK(OnTriggerEnter, void(Collider&))
    GW_DECLARES_HOOK(OnTriggerStay, void(Collider&))
    GW_DECLARES_HOOK(OnTriggerExit, void(Collider&))
    GW_DECLARES_HOOK(OnCollisionEnter, void(const Collision&))
#undef GW_DECLARES_HOOK

    template <class T>
    static ComponentType Make(const ComponentType* base) {
        ComponentType t;
        t.name = Name<T>();
        t.base = base;
        t.depth = base ? base->depth + 1 : 0;
        t.frameHooks = DeclaresFixedUpdate<T>() || DeclaresUpdate<T>() || DeclaresLateUpdate<T>();
        t.triggerStays = DeclaresOnTriggerStay<T>();
        t.physicsMessages = DeclaresOnTriggerEnter<T>() || t.triggerStays ||
                            DeclaresOnTriggerExit<T>() || DeclaresOnCollisionEnter<T>();
        return t;
    }

    // The class's record, made and listed on first use (after its base's).
    template <class T>
    static const ComponentType& Record() {
        const ComponentType* base = nullptr;
        if constexpr (!std::is_same_v<T, Component>) {
            using B = typename T::GwComponentBase;
            static_assert(std::is_base_of_v<B, T>, "GW_COMPONENT names a base the class lacks");
            static_assert(Registered<std::remove_cv_t<B>>(),
                          "the base of a component must register too");
            base = &Record<std::remove_cv_t<B>>();
        }
        static ComponentType made = Make<T>(base);
        static const bool listed = (ComponentRegistry::Register(made), true);
        (void)listed;
        return made;
    }
};

}  // namespace detail

// A class that registered itself (Component is the root of them all).
template <class T>
concept RegisteredComponent = detail::ComponentTypeAccess::Registered<std::remove_cv_t<T>>();

template <RegisteredComponent T>
const ComponentType& ComponentTypeOf() noexcept {
    static const ComponentType& type = detail::ComponentTypeAccess::Record<std::remove_cv_t<T>>();
    return type;
}

}  // namespace gw

// Registers a component class; write it in the class body, followed by a semicolon.
#define GW_COMPONENT(Class, BaseClass)                                   \
    friend struct ::gw::detail::ComponentTypeAccess;                     \
    using GwComponentSelf [[maybe_unused]] = Class;                      \
    using GwComponentBase [[maybe_unused]] = BaseClass;                  \
    static constexpr std::string_view GwComponentName() {                \
        return #Class;                                                   \
    }                                                                    \
    const ::gw::ComponentType& componentType() const noexcept override { \
        return ::gw::ComponentTypeOf<Class>();                           \
    }                                                                    \
    static_assert(true)
