/*
 * Reduces a running game to four 64-bit figures. HashState feeds three separate hashers, one with
 * the object trees, one with the stored keys and one with the logged analytics events, then hashes
 * their results and the active scene's name into the total. The values pass through Hasher, which
 * gives them a fixed byte form, so a figure depends on the order and width of what is fed in.
 * Adding, dropping or reordering a field makes earlier figures incomparable with new ones.
 */
#include "headless/StateHash.h"

#include <bit>
#include <cmath>
#include <limits>
#include <string_view>
#include <type_traits>
#include <variant>

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/MemoryKeyStore.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/services/offline/OfflineAnalytics.h"
#include "scenes/Game.h"

namespace gw::play {

namespace {

// FNV-1a, 64 bits: simple, with no seed that could differ between runs.
class Hasher {
  public:
    // Each byte is mixed in by xor first and multiplication second, the order that makes this the
    // 1a variant. The product is meant to wrap at 64 bits.
    void Bytes(const void* data, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            h_ ^= p[i];
            h_ *= 0x100000001b3ULL;
        }
    }
    void U64(std::uint64_t v) {
        // Little-endian byte order whatever the machine, so the figure is the same everywhere.
        unsigned char b[8];
        for (int i = 0; i < 8; ++i) b[i] = static_cast<unsigned char>(v >> (8 * i));
        Bytes(b, sizeof b);
    }
    // Length-prefixed, so "ab"+"c" and "a"+"bc" differ.
    void Text(std::string_view s) {
        U64(s.size());
        Bytes(s.data(), s.size());
    }
    void Float(float f) {
        // -0 and 0 are one value, and every NaN is one NaN: neither difference is state.
        if (f == 0.0f) f = 0.0f;
        if (std::isnan(f)) f = std::numeric_limits<float>::quiet_NaN();
        // The 32 bits are widened to eight bytes: 1.0f has the bits 0x3f800000 and goes in as 00
        // 00 80 3f 00 00 00 00.
        U64(std::bit_cast<std::uint32_t>(f));
    }
    void Double(double d) {
        if (d == 0.0) d = 0.0;
        if (std::isnan(d)) d = std::numeric_limits<double>::quiet_NaN();
        U64(std::bit_cast<std::uint64_t>(d));
    }
    std::uint64_t value() const { return h_; }

  private:
    std::uint64_t h_ = 0xcbf29ce484222325ULL;
};

void HashObject(Hasher& h, const GameObject& obj, int depth) {
    // The depth stands in for the path: with the walk order fixed, names and depths determine
    // the tree.
    h.U64(static_cast<std::uint64_t>(depth));
    h.Text(obj.name());
    h.U64(obj.activeSelf() ? 1 : 0);
    const Transform& t = obj.transform();
    const Vec3 p = t.localPosition();
    const Quat r = t.localRotation();
    const Vec3 s = t.localScale();
    for (const float f : {p.x, p.y, p.z, r.w, r.x, r.y, r.z, s.x, s.y, s.z}) h.Float(f);
    h.U64(t.children().size());
    for (const Transform* child : t.children()) HashObject(h, child->gameObject(), depth + 1);
}

void HashScene(Hasher& h, const Scene& scene) {
    h.Text(scene.name());
    h.U64(scene.roots().size());
    for (const auto& root : scene.roots()) HashObject(h, *root, 0);
}

}  // namespace

std::string StateHash::ToString() const {
    return fmt::format("{:016x} objects={:016x} keys={:016x} events={:016x}", total, objects, keys,
                       events);
}

StateHash HashState(Game& game) {
    Engine& engine = game.engine();
    StateHash out;

    Hasher objects;
    const SceneManager& scenes = engine.scenes();
    // Without an active scene only the persistent one is hashed. A scene starts with its name and
    // root count, which marks where one scene's objects end and the next one's begin.
    if (const Scene* active = scenes.activeScene()) HashScene(objects, *active);
    HashScene(objects, scenes.persistentScene());
    out.objects = objects.value();

    Hasher keys;
    if (const auto* store = dynamic_cast<const MemoryKeyStore*>(&engine.prefs())) {
        keys.U64(store->All().size());
        for (const auto& [key, value] : store->All()) {
            keys.Text(key);
            // The variant's index tells the types apart: int 0, float 0 and an empty text would
            // otherwise all feed the same eight zero bytes.
            keys.U64(value.index());
            std::visit(
                [&](const auto& v) {
                    using T = std::decay_t<decltype(v)>;
                    // An int is sign-extended before it becomes unsigned, so -1 is fed as
                    // 0xffffffffffffffff.
                    if constexpr (std::is_same_v<T, int>)
                        keys.U64(static_cast<std::uint64_t>(static_cast<std::int64_t>(v)));
                    else if constexpr (std::is_same_v<T, float>)
                        keys.Float(v);
                    else
                        keys.Text(v);
                },
                value);
        }
    } else {
        // Every store of the game is a memory store underneath; anything else is noted, not
        // silently hashed as empty.
        keys.Text("unreadable store");
    }
    out.keys = keys.value();

    Hasher events;
    if (const OfflineAnalytics* a = game.services().offlineAnalytics()) {
        events.U64(a->events().size());
        // The order of the list counts: the same two events swapped give another figure.
        for (const LoggedEvent& e : a->events()) {
            events.Text(e.name);
            events.U64(e.parameters.size());
            for (const AnalyticsParameter& p : e.parameters) {
                events.Text(p.name);
                events.U64(p.value.index());
                std::visit(
                    [&](const auto& v) {
                        using T = std::decay_t<decltype(v)>;
                        if constexpr (std::is_same_v<T, std::int64_t>)
                            events.U64(static_cast<std::uint64_t>(v));
                        else if constexpr (std::is_same_v<T, double>)
                            events.Double(v);
                        else
                            events.Text(v);
                    },
                    p.value);
            }
        }
    } else {
        events.Text("no offline analytics");
    }
    out.events = events.value();

    // Hashing the parts in sequence, rather than adding them, ties a value to its part: swapping
    // the figures of keys and events changes what is fed in. With no active scene the name goes in
    // as an empty text, a length of 0 and no bytes.
    Hasher total;
    total.Text(scenes.activeScene() ? scenes.activeScene()->name() : std::string_view{});
    total.U64(out.objects);
    total.U64(out.keys);
    total.U64(out.events);
    out.total = total.value();
    return out;
}

}  // namespace gw::play
