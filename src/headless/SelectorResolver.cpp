/*
 * Turns a selector into one game object, or into a message saying why there is none or more than
 * one. Resolve keeps its work per selector text and reuses it while the engine's structure stamp
 * is unchanged. For paths and types the whole answer is kept. For items and tags just the list of
 * qualifying objects is kept, and the nearest is picked anew on each call, because the player
 * moves and an item's kind may change.
 */
#include "headless/SelectorResolver.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include <fmt/format.h>

#include "boot/Tag.h"
#include "mechanisms/Items.h"

namespace gw::play {

namespace {

// Nearest-object selectors treat distances closer than this as a tie.
constexpr float kTieDistance = 1e-4f;

// Filters nothing itself: callers sort out inactive objects and those about to be destroyed.
void ForEachLoadedObject(const Engine& engine, const std::function<void(GameObject&)>& fn) {
    engine.ForEachScene([&](Scene& s) { s.ForEachObject(fn); });
}

// Every descendant of `root` named `name`, with its depth below `root`.
void CollectDescendants(const GameObject& root, const std::string& name, int depth,
                        std::vector<std::pair<GameObject*, int>>& out) {
    for (Transform* ch : root.transform().children()) {
        GameObject& g = ch->gameObject();
        if (g.name() == name) out.emplace_back(&g, depth + 1);
        // Goes on below a match as well, so a "Row" inside a "Row" under `root` is collected too,
        // at depths 1 and 2.
        CollectDescendants(g, name, depth + 1, out);
    }
}

bool EndsWith(const std::string& s, const std::string& suffix) {
    // The size test has to come first: with a longer suffix the subtraction would wrap around. For
    // "Lamp_12" and "_12" the comparison starts at 7 - 3 = 4.
    return s.size() >= suffix.size() &&
           s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Compares just the fields that the kind uses, so leftovers in the others do not cause a new
// search.
bool Same(const Selector& a, const Selector& b) {
    if (a.kind != b.kind) return false;
    switch (a.kind) {
        case Selector::Kind::Path:
            return a.path == b.path;
        case Selector::Kind::Item:
            return a.item == b.item;
        case Selector::Kind::Tag:
            return a.tag == b.tag && a.suffix == b.suffix;
        case Selector::Kind::Type:
            return a.typeName == b.typeName;
    }
    return false;
}

}  // namespace

bool SelectorResolver::MeasuresFromPlayer(const Selector& sel) {
    return sel.kind == Selector::Kind::Item || sel.kind == Selector::Kind::Tag;
}

// `from` matters to item and tag selectors alone and is not part of what is remembered, so a
// moving player costs no new search of the scenes.
Resolution SelectorResolver::Resolve(const Engine& engine, const Selector& sel,
                                     std::optional<Vec3> from) {
    auto [it, fresh] = remembered_.try_emplace(sel.text);
    Remembered& r = it->second;
    // The kept answers hold object pointers filtered by name, tag, component, active state and
    // pending destruction, so they rely on the stamp changing along with those. `fresh` is tested
    // first because a new entry has no meaningful stamp yet.
    if (fresh || !Same(r.selector, sel) || !engine.StructureUnchanged(r.stamp)) {
        r.selector = sel;
        // Resolving changes nothing in the scenes, so the stamp holds for the answer.
        r.stamp = engine.structureStamp();
        // Both results are cleared because the entry may have belonged to a selector of another
        // kind.
        r.qualified.clear();
        r.resolution = {};
        switch (sel.kind) {
            case Selector::Kind::Path:
                r.resolution = ResolvePath(engine, sel);
                break;
            case Selector::Kind::Item:
            case Selector::Kind::Tag:
                r.qualified = Qualified(engine, sel);
                break;
            case Selector::Kind::Type:
                r.resolution = ResolveType(engine, sel);
                break;
        }
    }
    if (MeasuresFromPlayer(sel)) return ResolveNearest(r.qualified, sel, from);
    return r.resolution;
}

// The first name may be any object; each later one any descendant of the one before. Among the
// chains that match, active objects beat inactive ones and shorter chains beat longer ones; two
// best chains ending on different objects are ambiguous.
Resolution SelectorResolver::ResolvePath(const Engine& engine, const Selector& sel) {
    struct Match {
        GameObject* obj;
        // Levels between the object matching the first name and this one, summed along the chain.
        int depth;
    };
    std::vector<Match> matches;
    ForEachLoadedObject(engine, [&](GameObject& g) {
        if (g.name() == sel.path.front() && !g.destroyPending()) matches.push_back({&g, 0});
    });
    // Each round replaces the matches with those for the next name. For the names Menu and Play, a
    // Play directly under Menu has depth 1 and one inside a panel has depth 2, so the direct one
    // wins.
    for (size_t i = 1; i < sel.path.size() && !matches.empty(); ++i) {
        std::vector<Match> next;
        for (const Match& m : matches) {
            std::vector<std::pair<GameObject*, int>> found;
            CollectDescendants(*m.obj, sel.path[i], 0, found);
            for (const auto& [g, d] : found)
                if (!g->destroyPending()) next.push_back({g, m.depth + d});
        }
        matches = std::move(next);
    }
    Resolution r;
    if (matches.empty()) {
        r.message = fmt::format("no object {}", sel.text);
        return r;
    }
    // Pairs compare by their first part, then the second: an active object at depth 3 (0, 3) beats
    // an inactive one at depth 0 (1, 0).
    auto rank = [](const Match& m) {
        return std::pair(m.obj->activeInHierarchy() ? 0 : 1, m.depth);
    };
    const auto best =
        std::min_element(matches.begin(), matches.end(),
                         [&](const Match& a, const Match& b) { return rank(a) < rank(b); });
    // Objects are compared, not chains, since one object can be reached twice. For the names A, B,
    // C in the tree A > B > B > C, both chains end on the same C at depth 3, which is no
    // ambiguity.
    int equals = 0;
    for (const Match& m : matches)
        if (rank(m) == rank(*best) && m.obj != best->obj) ++equals;
    if (equals > 0) {
        r.status = Resolution::Status::Ambiguous;
        // Set even though the answer is ambiguous: the rivals share its rank and so its active
        // state, which lets the runner's ActiveCheck decide that none of them is active.
        r.object = best->obj;
        r.message = fmt::format("{} is ambiguous: {} {} objects match it", sel.text, equals + 1,
                                best->obj->activeInHierarchy() ? "active" : "inactive");
        return r;
    }
    r.status = Resolution::Status::Found;
    r.object = best->obj;
    return r;
}

std::vector<GameObject*> SelectorResolver::Qualified(const Engine& engine, const Selector& sel) {
    std::vector<GameObject*> out;
    ForEachLoadedObject(engine, [&](GameObject& g) {
        if (!g.activeInHierarchy() || g.destroyPending()) return;
        if (sel.kind == Selector::Kind::Item) {
            // An item needs the Items component and one of the three tags below. Its kind is left
            // to ResolveNearest, which reads the current value.
            if (!g.GetComponent<Items>()) return;
            if (!::HasTag(g, ::Tag::Item) && !::HasTag(g, ::Tag::DroneMove) &&
                !::HasTag(g, ::Tag::DroneOpen2))
                return;
        } else {
            if (!g.CompareTag(sel.tag)) return;
            // An empty suffix accepts every name that has the tag.
            if (!sel.suffix.empty() && !EndsWith(g.name(), sel.suffix)) return;
        }
        out.push_back(&g);
    });
    return out;
}

Resolution SelectorResolver::ResolveNearest(const std::vector<GameObject*>& qualified,
                                            const Selector& sel, std::optional<Vec3> from) {
    std::vector<GameObject*> candidates;
    candidates.reserve(qualified.size());
    for (GameObject* g : qualified) {
        // An item's kind is a value the game may change; it is read anew.
        if (sel.kind == Selector::Kind::Item) {
            const Items* it = g->GetComponent<Items>();
            if (!it || it->IdItem != sel.item) continue;
        }
        candidates.push_back(g);
    }
    Resolution r;
    if (candidates.empty()) {
        r.message = fmt::format("no active object matches {}", sel.text);
        return r;
    }
    // A single candidate wins without measuring, so it is found even when there is no player.
    if (candidates.size() == 1) {
        r.status = Resolution::Status::Found;
        r.object = candidates.front();
        return r;
    }
    // No object is set here, so ActiveCheck reports this case as Broken.
    if (!from) {
        r.status = Resolution::Status::Ambiguous;
        r.message = fmt::format(
            "{} is ambiguous: {} active objects match it and there is no "
            "player to measure from",
            sel.text, candidates.size());
        return r;
    }
    std::vector<std::pair<float, GameObject*>> byDistance;
    for (GameObject* g : candidates)
        byDistance.emplace_back(glm::distance(g->transform().position(), *from), g);
    std::sort(byDistance.begin(), byDistance.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    // There are at least two entries at this point. Comparing the nearest two is enough, as the
    // rest are no nearer: 2.00000 and 2.00005 tie, 2.0 and 2.5 do not, and a tie farther out does
    // not matter.
    if (byDistance[1].first - byDistance[0].first < kTieDistance) {
        r.status = Resolution::Status::Ambiguous;
        r.message = fmt::format("{} is ambiguous: {} and {} are equally near the player", sel.text,
                                byDistance[0].second->name(), byDistance[1].second->name());
        return r;
    }
    r.status = Resolution::Status::Found;
    r.object = byDistance.front().second;
    return r;
}

// Takes the first match in the order the scenes are visited, so several objects carrying the type
// are not reported as ambiguous.
Resolution SelectorResolver::ResolveType(const Engine& engine, const Selector& sel) {
    Resolution r;
    engine.ForEachScene([&](Scene& s) {
        s.ForEachObject([&](GameObject& g) {
            // Returning ends just this object's visit, so once a match is set the remaining
            // objects are passed over here.
            if (r.object || !g.activeInHierarchy() || g.destroyPending()) return;
            for (const auto& c : g.components())
                if (ClassName(*c) == sel.typeName) {
                    r.object = &g;
                    return;
                }
        });
    });
    if (r.object) {
        r.status = Resolution::Status::Found;
    } else {
        r.message = fmt::format("no active object carries a {}", sel.typeName);
    }
    return r;
}

}  // namespace gw::play
