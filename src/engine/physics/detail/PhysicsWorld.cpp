#include "engine/physics/detail/PhysicsWorld.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <LinearMath/btAabbUtil2.h>
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"

namespace gw {

namespace {

// What a Bullet object stands for (its user index).
constexpr int kMirror = 1;  // one collider, placed from its transform
constexpr int kBody = 2;    // one rigid body, made of its colliders' shapes

// A pair counts as touching down to this separation (metres).
constexpr float kTouch = 1e-4f;
constexpr float kMinExtent = 1e-4f;
// How much bigger than a collider its broadphase box is made, so that small moves stay inside
// it and cost the broadphase nothing. Every pair is tested exactly, so a bigger box only finds
// a candidate pair a little sooner.
constexpr float kBoxSlack = 0.2f;
// A dynamic body has a copy of the level's solids within this of its box (and of where its
// velocity takes it in two steps) in the dynamics world; copies no body came near for this
// many steps leave it.
constexpr float kStandInMargin = 0.5f;
constexpr unsigned long long kStandInSteps = 50;
// Shapes at least this far apart along an axis never meet in Bullet's casts and contact tests
// (its casts stop a thousandth of a unit short; its shapes are within a ten-thousandth of ours).
constexpr float kApart = 0.005f;
// Longest ray the broadphase is asked about.
constexpr float kMaxRay = 1e6f;

btVector3 Bt(const Vec3& v) {
    return {v.x, v.y, v.z};
}
Vec3 Gw(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
btQuaternion Bt(const Quat& q) {
    return {q.x, q.y, q.z, q.w};
}
Quat Gw(const btQuaternion& q) {
    return Quat{q.w(), q.x(), q.y(), q.z()};
}
btTransform Pose(const Vec3& p, const Quat& q) {
    return btTransform(Bt(q), Bt(p));
}

enum class PairKind { None, Trigger, Dynamic };

struct PairKey {
    unsigned a = 0, b = 0;  // collider ids, a < b
    auto operator<=>(const PairKey&) const = default;
};
PairKey MakeKey(unsigned x, unsigned y) {
    return x < y ? PairKey{x, y} : PairKey{y, x};
}

}  // namespace

struct BodyEntry;

struct ColliderEntry {
    Collider* collider = nullptr;
    unsigned id = 0;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;
    ColliderGeometry geom;
    unsigned long long version = 0;
    unsigned shapeVersion = 0;
    // The box the broadphase holds for the collider since it last moved it: its own, grown by
    // kBoxSlack (not yet: the collider's own box, as Bullet made it when it joined).
    bool slackBox = false;
    btVector3 boxMin, boxMax;
    BodyEntry* owner = nullptr;
    // Its copy in the dynamics world, while a dynamic body is near (level solids only), and
    // the last dynamics step that wanted it there.
    std::unique_ptr<btCollisionObject> standIn;
    unsigned long long standInWanted = 0;
    struct ColliderWatch* watch = nullptr;  // the watch on the collider's transform
    int layer = 0;                          // its object's layer at the last resync
    bool trigger = false;
    // No component that hears this collider takes stays, as found at this structure version of
    // the engine and with this body (0: not known).
    unsigned long long staysUnheardAt = 0;
    const BodyEntry* staysUnheardOwner = nullptr;
};

struct BodyEntry {
    Rigidbody* rb = nullptr;
    unsigned id = 0;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    std::vector<ColliderEntry*> members;  // compound child i is members[i]
    bool dirty = true;
    bool warned = false;
    unsigned long long writtenVersion = 0;
    // The poses the body's broadphase box was last made from.
    bool boxFresh = false;
    btTransform boxPose, boxInterpolated;
};

// One transform that colliders are on: it queues itself for the next resync when it (or an
// ancestor) moves, or its object's layer changes, so that a resync looks at what changed only.
struct ColliderWatch final : TransformWatch {
    Transform* transform = nullptr;
    size_t slot = 0;  // in the world's list of watches
    std::vector<ColliderEntry*> entries;
    std::vector<ColliderWatch*>* queue = nullptr;
    bool queued = false;
    void TransformChanged() override {
        if (queued) return;
        queued = true;
        queue->push_back(this);
    }
};

namespace {

ColliderEntry* MirrorOf(const btCollisionObject* o) {
    return o && o->getUserIndex() == kMirror ? static_cast<ColliderEntry*>(o->getUserPointer())
                                             : nullptr;
}
BodyEntry* BodyOf(const btCollisionObject* o) {
    return o && o->getUserIndex() == kBody ? static_cast<BodyEntry*>(o->getUserPointer()) : nullptr;
}
bool Dynamic(const BodyEntry& b) {
    return !b.rb->isKinematic();
}

int LayerOf(const btCollisionObject* o) {
    if (ColliderEntry* e = MirrorOf(o)) return e->collider->gameObject().layer();
    if (BodyEntry* b = BodyOf(o))
        return b->members.empty() ? b->rb->gameObject().layer()
                                  : b->members.front()->collider->gameObject().layer();
    return 0;
}

// Which pairs the world looks at: triggers meet every collider (solid or trigger, with or
// without a body, moving or not); solids meet when at least one is a dynamic body. A body's
// own colliders meet the level through the body, not one by one.
PairKind Classify(const btCollisionObject* a, const btCollisionObject* b) {
    ColliderEntry* ma = MirrorOf(a);
    ColliderEntry* mb = MirrorOf(b);
    BodyEntry* ba = BodyOf(a);
    BodyEntry* bb = BodyOf(b);
    if (ma && mb) {
        if (!ma->trigger && !mb->trigger) return PairKind::None;
        if (&ma->collider->gameObject() == &mb->collider->gameObject()) return PairKind::None;
        if (ma->owner && ma->owner == mb->owner) return PairKind::None;
        return PairKind::Trigger;
    }
    if (ba && bb)
        return ba != bb && (Dynamic(*ba) || Dynamic(*bb)) ? PairKind::Dynamic : PairKind::None;
    BodyEntry* body = ba ? ba : bb;
    ColliderEntry* mirror = ma ? ma : mb;
    if (!body || !mirror) return PairKind::None;
    if (mirror->trigger || mirror->owner || !Dynamic(*body)) return PairKind::None;
    return PairKind::Dynamic;
}

struct PairFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        return Classify(static_cast<btCollisionObject*>(p0->m_clientObject),
                        static_cast<btCollisionObject*>(p1->m_clientObject)) != PairKind::None;
    }
};

}  // namespace

struct PhysicsWorld::Impl {
    class Dispatcher final : public btCollisionDispatcher {
      public:
        Dispatcher(btCollisionConfiguration* config, Impl& impl)
            : btCollisionDispatcher(config), impl_(impl) {}
        bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
            return Classify(a, b) == PairKind::Trigger &&
                   impl_.LayersCollide(LayerOf(a), LayerOf(b));
        }

        // The trigger pass over the pairs of two colliders with a changed side (most trigger
        // pairs are a volume and the walls and floors around it, and neither has moved: what
        // overlapped then still does, and the world keeps that pair's state).
        void dispatchAllCollisionPairs(btOverlappingPairCache*, const btDispatcherInfo&,
                                       btDispatcher*) override {
            // A pair can only have joined the cache since the last pass by one side moving,
            // changing or joining, which marks that side.
            for (const unsigned id : impl_.changedIds) {
                ColliderEntry* a = id < impl_.entryById.size() ? impl_.entryById[id] : nullptr;
                if (!a || impl_.Unchanged(id)) continue;
                for (const unsigned other : impl_.PartnersOf(id)) {
                    // A pair of two changed colliders is tested from the lower id only.
                    if (other < id && !impl_.Unchanged(other)) continue;
                    ColliderEntry* b =
                        other < impl_.entryById.size() ? impl_.entryById[other] : nullptr;
                    if (!b) continue;
                    // Whether two colliders meet needs no contact points: the shapes' own
                    // exact test says it, where Bullet would run its general convex solver.
                    if (needsCollision(a->object.get(), b->object.get()) &&
                        a->geom.Touches(b->geom, kTouch))
                        impl_.triggerHits.push_back(MakeKey(a->id, b->id));
                }
            }
            impl_.changedIds.clear();
        }

      private:
        Impl& impl_;
    };

    // The dynamics world's: only pairs with a dynamic body meet, on layers that collide.
    class DynamicsDispatcher final : public btCollisionDispatcher {
      public:
        DynamicsDispatcher(btCollisionConfiguration* config, Impl& impl)
            : btCollisionDispatcher(config), impl_(impl) {}
        bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
            return Classify(a, b) == PairKind::Dynamic &&
                   impl_.LayersCollide(LayerOf(a), LayerOf(b));
        }

      private:
        Impl& impl_;
    };

    // The world the queries and the trigger pass look at: every collider, placed by the sync
    // (which moves their boxes itself), and no bodies.
    class QueryWorld final : public btCollisionWorld {
      public:
        QueryWorld(btDispatcher* d, btBroadphaseInterface* b, btCollisionConfiguration* c)
            : btCollisionWorld(d, b, c) {}
        void updateAabbs() override {}
    };

    // The dynamics world: the bodies, and copies of the level's solids near the dynamic ones.
    // Bullet refreshes the box of every active object at each collision pass, and a box that
    // is refreshed, even unchanged, goes back to the broadphase's set of moving objects and
    // looks for new pairs again. Only bodies are active here (the copies are placed by the
    // sync, which moves their boxes itself); a body whose poses are as they were keeps its box.
    class World final : public btDiscreteDynamicsWorld {
      public:
        World(btDispatcher* d, btBroadphaseInterface* b, btConstraintSolver* s,
              btCollisionConfiguration* c, Impl& impl)
            : btDiscreteDynamicsWorld(d, b, s, c), impl_(impl) {}
        void updateAabbs() override {
            for (auto& bp : impl_.bodies) {
                BodyEntry& b = *bp;
                btRigidBody* body = b.body.get();
                if (!body || !body->isActive()) continue;
                const btTransform& pose = body->getWorldTransform();
                const btTransform& interpolated = body->getInterpolationWorldTransform();
                if (b.boxFresh && pose == b.boxPose && interpolated == b.boxInterpolated) continue;
                updateSingleAabb(body);
                b.boxPose = pose;
                b.boxInterpolated = interpolated;
                b.boxFresh = true;
            }
        }

        // Bullet looks through every object of the world for kinematic bodies; they are among
        // the bodies.
        void saveKinematicState(btScalar timeStep) override {
            for (auto& bp : impl_.bodies) {
                btRigidBody* body = bp->body.get();
                if (body && body->getActivationState() != ISLAND_SLEEPING &&
                    body->isKinematicObject())
                    body->saveKinematicState(timeStep);
            }
        }

      private:
        Impl& impl_;
    };

    explicit Impl(PhysicsWorld& owner) : self(owner) {
        config = std::make_unique<btDefaultCollisionConfiguration>();
        dispatcher = std::make_unique<Dispatcher>(config.get(), *this);
        broadphase = std::make_unique<btDbvtBroadphase>();
        broadphase->getOverlappingPairCache()->setOverlapFilterCallback(&filter);
        broadphase->getOverlappingPairCache()->setInternalGhostPairCallback(&pairWatch);
        world = std::make_unique<QueryWorld>(dispatcher.get(), broadphase.get(), config.get());
        world->setForceUpdateAllAabbs(false);
        dynDispatcher = std::make_unique<DynamicsDispatcher>(config.get(), *this);
        dynBroadphase = std::make_unique<btDbvtBroadphase>();
        dynBroadphase->getOverlappingPairCache()->setOverlapFilterCallback(&filter);
        solver = std::make_unique<btSequentialImpulseConstraintSolver>();
        dynWorld = std::make_unique<World>(dynDispatcher.get(), dynBroadphase.get(), solver.get(),
                                           config.get(), *this);
        dynWorld->setGravity(btVector3(0, -9.81f, 0));
        dynWorld->setForceUpdateAllAabbs(false);
        std::fill(std::begin(layerMatrix), std::end(layerMatrix), 0xffffffffu);
    }

    ~Impl() {
        for (auto& b : bodies) {
            if (b->body) dynWorld->removeRigidBody(b->body.get());
            b->rb->world_ = nullptr;
        }
        for (auto& e : entries) {
            DropStandIn(*e);
            world->removeCollisionObject(e->object.get());
            e->collider->world_ = nullptr;
        }
        for (auto& w : watches) w->transform->SetWatch(nullptr);
    }

    // The collider has neither moved nor changed since the last trigger pass (false for ids
    // not registered now).
    bool Unchanged(unsigned id) const {
        return id < changedPassById.size() && changedPassById[id] < triggerPass;
    }
    // The next trigger pass looks at every pair of the collider afresh.
    void MarkChanged(const ColliderEntry& e) {
        if (changedPassById.size() <= e.id) changedPassById.resize(e.id + 1, 0);
        if (changedPassById[e.id] == triggerPass + 1) return;
        changedPassById[e.id] = triggerPass + 1;
        changedIds.push_back(e.id);
    }

    // The query world's pairs as they come and go, by the colliders' ids.
    struct PairWatch final : btOverlappingPairCallback {
        explicit PairWatch(Impl& m) : impl(m) {}
        btBroadphasePair* addOverlappingPair(btBroadphaseProxy* p0,
                                             btBroadphaseProxy* p1) override {
            impl.PairAdded(p0, p1);
            return nullptr;
        }
        void* removeOverlappingPair(btBroadphaseProxy* p0, btBroadphaseProxy* p1,
                                    btDispatcher*) override {
            impl.PairRemoved(p0, p1);
            return nullptr;
        }
        void removeOverlappingPairsContainingProxy(btBroadphaseProxy* p, btDispatcher*) override {
            impl.ProxyRemoved(p);
        }
        Impl& impl;
    };

    static const btCollisionObject* ObjectOf(const btBroadphaseProxy* p) {
        return static_cast<const btCollisionObject*>(p->m_clientObject);
    }
    std::vector<unsigned>& PartnersOf(unsigned id) {
        if (partners.size() <= id) partners.resize(id + 1);
        return partners[id];
    }
    void PairAdded(btBroadphaseProxy* p0, btBroadphaseProxy* p1) {
        const ColliderEntry* a = MirrorOf(ObjectOf(p0));
        const ColliderEntry* b = MirrorOf(ObjectOf(p1));
        if (!a || !b) return;
        PartnersOf(a->id).push_back(b->id);
        PartnersOf(b->id).push_back(a->id);
    }
    void PairRemoved(btBroadphaseProxy* p0, btBroadphaseProxy* p1) {
        const ColliderEntry* a = MirrorOf(ObjectOf(p0));
        const ColliderEntry* b = MirrorOf(ObjectOf(p1));
        if (!a || !b) return;
        std::erase(PartnersOf(a->id), b->id);
        std::erase(PartnersOf(b->id), a->id);
    }
    void ProxyRemoved(btBroadphaseProxy* p) {
        if (const ColliderEntry* e = MirrorOf(ObjectOf(p))) {
            for (const unsigned other : PartnersOf(e->id)) std::erase(PartnersOf(other), e->id);
            PartnersOf(e->id).clear();
        }
    }

    bool LayersCollide(int a, int b) const {
        if (a < 0 || a >= 32 || b < 0 || b >= 32) return true;
        return (layerMatrix[a] >> static_cast<unsigned>(b)) & 1u;
    }

    static std::unique_ptr<btCollisionShape> MakeShape(const ColliderGeometry& g) {
        switch (g.type) {
            case ColliderShape::Box: {
                const Vec3 h = glm::max(g.halfExtents, Vec3{kMinExtent});
                auto box = std::make_unique<btBoxShape>(Bt(h));
                // Bullet keeps its margin inside the box; thin boxes need a thinner one.
                box->setMargin(std::min(0.04f, 0.25f * std::min({h.x, h.y, h.z})));
                return box;
            }
            case ColliderShape::Sphere:
                return std::make_unique<btSphereShape>(std::max(g.radius, kMinExtent));
            case ColliderShape::Capsule: {
                const float r = std::max(g.radius, kMinExtent);
                const float h = 2 * g.halfSegment;
                if (g.axis == 0) return std::make_unique<btCapsuleShapeX>(r, h);
                if (g.axis == 2) return std::make_unique<btCapsuleShapeZ>(r, h);
                return std::make_unique<btCapsuleShape>(r, h);
            }
        }
        return std::make_unique<btSphereShape>(kMinExtent);
    }

    void AddMirror(ColliderEntry& e) {
        int flags = btCollisionObject::CF_STATIC_OBJECT;
        if (e.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        e.object->setCollisionFlags(flags);
        // Mirrors are placed by us; Bullet need not refresh them on its own.
        e.object->setActivationState(ISLAND_SLEEPING);
        e.slackBox = false;
        MarkChanged(e);
        world->addCollisionObject(e.object.get(), btBroadphaseProxy::DefaultFilter,
                                  btBroadphaseProxy::AllFilter);
    }
    void ReAddMirror(ColliderEntry& e) {
        // A trigger now, or part of a body: a body meets it, if at all, through its own.
        DropStandIn(e);
        world->removeCollisionObject(e.object.get());
        AddMirror(e);
    }

    // The copy of a level solid in the dynamics world.
    void AddStandIn(ColliderEntry& e) {
        e.standIn = std::make_unique<btCollisionObject>();
        e.standIn->setCollisionShape(e.shape.get());
        e.standIn->setWorldTransform(e.object->getWorldTransform());
        e.standIn->setUserPointer(&e);
        e.standIn->setUserIndex(kMirror);
        e.standIn->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        e.standIn->setActivationState(ISLAND_SLEEPING);
        dynWorld->addCollisionObject(e.standIn.get(), btBroadphaseProxy::DefaultFilter,
                                     btBroadphaseProxy::AllFilter);
        standIns.push_back(&e);
    }
    void DropStandIn(ColliderEntry& e) {
        if (!e.standIn) return;
        dynWorld->removeCollisionObject(e.standIn.get());
        e.standIn.reset();
        std::erase(standIns, &e);
    }

    // Before a dynamics step: the level's solids that the dynamic bodies could reach in it
    // join the dynamics world; those no body came near for a second leave it.
    void GatherStandIns(float dt) {
        ++dynamicsStep;
        struct Collect final : btBroadphaseAabbCallback {
            bool process(const btBroadphaseProxy* proxy) override {
                ColliderEntry* e =
                    MirrorOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
                if (!e || e->trigger || e->owner) return true;
                if (!e->standIn) impl->AddStandIn(*e);
                e->standInWanted = impl->dynamicsStep;
                return true;
            }
            Impl* impl = nullptr;
        } cb;
        cb.impl = this;
        for (auto& bp : bodies) {
            const btRigidBody* body = bp->body.get();
            if (!body || body->isStaticOrKinematicObject()) continue;
            btVector3 lo, hi;
            body->getCollisionShape()->getAabb(body->getWorldTransform(), lo, hi);
            const btVector3 travel = body->getLinearVelocity().absolute() * (2 * dt);
            const btVector3 margin(kStandInMargin, kStandInMargin, kStandInMargin);
            broadphase->aabbTest(lo - travel - margin, hi + travel + margin, cb);
        }
        const auto unwanted = [this](const ColliderEntry* e) {
            return e->standInWanted + kStandInSteps < dynamicsStep;
        };
        for (size_t i = standIns.size(); i-- > 0;)
            if (unwanted(standIns[i])) DropStandIn(*standIns[i]);
    }

    // The world's record of a collider or a body registered with it (null for one that is not).
    ColliderEntry* EntryOf(const Collider& c) const {
        return c.world_ == &self && c.id_ < entryById.size() ? entryById[c.id_] : nullptr;
    }
    BodyEntry* EntryOf(const Rigidbody& rb) const {
        return rb.world_ == &self && rb.id_ < bodyById.size() ? bodyById[rb.id_] : nullptr;
    }

    // The innermost registered body above (or on) a collider's object.
    BodyEntry* FindOwner(const Collider& c) const {
        for (const Transform* t = &c.transform(); t; t = t->parent()) {
            const GameObject& obj = t->gameObject();
            // Most objects carry no body: the object's remembered lookup says so without a cast.
            if (!obj.GetComponent<Rigidbody>()) continue;
            for (const auto& comp : obj.components())
                if (auto* rb = ComponentCast<Rigidbody>(comp.get()))
                    if (BodyEntry* b = EntryOf(*rb)) return b;
        }
        return nullptr;
    }

    void DetachFromBody(ColliderEntry& e) {
        BodyEntry* b = e.owner;
        if (!b) return;
        if (b->compound) b->compound->removeChildShape(e.shape.get());
        std::erase(b->members, &e);
        b->dirty = true;
    }

    void RefreshOwner(ColliderEntry& e) {
        BodyEntry* owner = FindOwner(*e.collider);
        if (owner == e.owner) return;
        DetachFromBody(e);
        e.owner = owner;
        if (owner) owner->dirty = true;
        ReAddMirror(e);
    }

    // A body that joins can only become the owner of the colliders at or below its object.
    void RefreshOwnersBelow(const Transform& top) {
        for (auto& e : entries)
            for (const Transform* t = &e->collider->transform(); t; t = t->parent())
                if (t == &top) {
                    RefreshOwner(*e);
                    break;
                }
    }

    void SyncCollider(ColliderEntry& e) {
        Collider& c = *e.collider;
        const unsigned long long v = c.transform().version();
        if (v == e.version && c.shapeVersion_ == e.shapeVersion) return;
        const ColliderGeometry g = c.worldGeometry();
        // Written but not moved (a script setting the position it already has): its pairs
        // would test the same as they did, so they keep their state.
        const bool same =
            g.SameDimensions(e.geom) && g.center == e.geom.center && g.rotation == e.geom.rotation;
        if (!g.SameDimensions(e.geom)) {
            DetachFromBody(e);
            if (e.owner) e.owner->dirty = true;
            e.shape = MakeShape(g);
            e.object->setCollisionShape(e.shape.get());
            if (btBroadphaseProxy* p = e.object->getBroadphaseHandle())
                broadphase->getOverlappingPairCache()->cleanProxyFromPairs(p, dispatcher.get());
            if (e.standIn) {
                e.standIn->setCollisionShape(e.shape.get());
                if (btBroadphaseProxy* p = e.standIn->getBroadphaseHandle())
                    dynBroadphase->getOverlappingPairCache()->cleanProxyFromPairs(
                        p, dynDispatcher.get());
            }
        }
        e.geom = g;
        e.object->setWorldTransform(Pose(g.center, g.rotation));
        MoveBox(e);
        if (e.standIn && !same) {
            e.standIn->setWorldTransform(e.object->getWorldTransform());
            dynWorld->updateSingleAabb(e.standIn.get());
        }
        e.version = v;
        e.shapeVersion = c.shapeVersion_;
        if (!same) MarkChanged(e);
    }

    // The collider's box in the broadphase, as Bullet would make it (the shape's box and the
    // contact threshold), moved only when the collider leaves the slack around it.
    void MoveBox(ColliderEntry& e) {
        btBroadphaseProxy* proxy = e.object->getBroadphaseHandle();
        if (!proxy) return;
        btVector3 lo, hi;
        e.object->getCollisionShape()->getAabb(e.object->getWorldTransform(), lo, hi);
        const btVector3 touch(gContactBreakingThreshold, gContactBreakingThreshold,
                              gContactBreakingThreshold);
        lo -= touch;
        hi += touch;
        if (e.slackBox && lo.x() >= e.boxMin.x() && lo.y() >= e.boxMin.y() &&
            lo.z() >= e.boxMin.z() && hi.x() <= e.boxMax.x() && hi.y() <= e.boxMax.y() &&
            hi.z() <= e.boxMax.z())
            return;
        const btVector3 slack(kBoxSlack, kBoxSlack, kBoxSlack);
        e.boxMin = lo - slack;
        e.boxMax = hi + slack;
        e.slackBox = true;
        broadphase->setAabb(proxy, e.boxMin, e.boxMax, dispatcher.get());
    }

    // Resyncs what moved, changed shape or changed layer: the colliders of the transforms that
    // queued themselves since the last resync, in the order they did.
    void SyncAll() {
        for (size_t i = 0; i < dirtyWatches.size(); ++i) {
            ColliderWatch& w = *dirtyWatches[i];
            w.queued = false;
            for (ColliderEntry* e : w.entries) {
                SyncCollider(*e);
                // A layer change moves nothing, but the pairs that the layer matrix allows change.
                const int layer = e->collider->gameObject().layer();
                if (layer != e->layer) {
                    MarkChanged(*e);
                    e->layer = layer;
                }
            }
        }
        dirtyWatches.clear();
    }

    // A transform has one watch at most, and the physics world sets them all: one already on
    // the collider's transform is the world's.
    void WatchEntry(ColliderEntry& e) {
        Transform& t = e.collider->transform();
        auto* w = static_cast<ColliderWatch*>(t.watch());
        if (!w) {
            auto made = std::make_unique<ColliderWatch>();
            w = made.get();
            w->transform = &t;
            w->queue = &dirtyWatches;
            w->slot = watches.size();
            watches.push_back(std::move(made));
            t.SetWatch(w);
        }
        w->entries.push_back(&e);
        e.watch = w;
    }

    void UnwatchEntry(ColliderEntry& e) {
        ColliderWatch* w = e.watch;
        if (!w) return;
        e.watch = nullptr;
        std::erase(w->entries, &e);
        if (!w->entries.empty()) return;
        w->transform->SetWatch(nullptr);
        if (w->queued) std::erase(dirtyWatches, w);
        const size_t slot = w->slot;
        std::swap(watches[slot], watches.back());
        watches[slot]->slot = slot;
        watches.pop_back();
    }

    void SaveBodyState(BodyEntry& b) {
        if (!b.body) return;
        if (b.body->isKinematicObject()) {
            // Moved by its transform: it carries no motion into a dynamic life.
            b.rb->velocity_ = b.rb->angularVelocity_ = Vec3{0, 0, 0};
            return;
        }
        b.rb->velocity_ = Gw(b.body->getLinearVelocity());
        b.rb->angularVelocity_ = Gw(b.body->getAngularVelocity());
    }

    void RemoveBody(BodyEntry& b) {
        if (!b.body) return;
        SaveBodyState(b);
        dynWorld->removeRigidBody(b.body.get());
        b.body.reset();
    }

    void RebuildBody(BodyEntry& b) {
        RemoveBody(b);
        b.boxFresh = false;
        b.compound.reset();
        b.members.clear();
        b.dirty = false;
        for (auto& e : entries)
            if (e->owner == &b && !e->trigger) b.members.push_back(e.get());
        std::sort(b.members.begin(), b.members.end(),
                  [](const ColliderEntry* x, const ColliderEntry* y) { return x->id < y->id; });
        Rigidbody& rb = *b.rb;
        if (b.members.empty()) {
            if (!b.warned)
                Log::Warning("rigid body on '{}' has no solid collider: it is not simulated",
                             rb.gameObject().name());
            b.warned = true;
            return;
        }
        const Transform& t = rb.transform();
        const btTransform bodyPose = Pose(t.position(), t.rotation());
        const btTransform inv = bodyPose.inverse();
        b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.members.size()));
        for (ColliderEntry* m : b.members) {
            SyncCollider(*m);
            b.compound->addChildShape(inv * Pose(m->geom.center, m->geom.rotation), m->shape.get());
        }
        const bool kinematic = rb.isKinematic();
        const float mass = kinematic ? 0.0f : std::max(rb.mass(), 1e-4f);
        btVector3 inertia(0, 0, 0);
        if (!kinematic) b.compound->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, b.compound.get(), inertia);
        info.m_startWorldTransform = bodyPose;
        info.m_friction = 0.6f;
        info.m_restitution = 0;
        const float dt = self.engine_.time().fixedDeltaTime;
        info.m_linearDamping = DampingPerSecond(rb.drag(), dt);
        info.m_angularDamping = DampingPerSecond(rb.angularDrag(), dt);
        b.body = std::make_unique<btRigidBody>(info);
        b.body->setUserPointer(&b);
        b.body->setUserIndex(kBody);
        b.body->setActivationState(DISABLE_DEACTIVATION);
        if (kinematic)
            b.body->setCollisionFlags(b.body->getCollisionFlags() |
                                      btCollisionObject::CF_KINEMATIC_OBJECT);
        if (!rb.useGravity()) b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        dynWorld->addRigidBody(b.body.get(), btBroadphaseProxy::DefaultFilter,
                               btBroadphaseProxy::AllFilter);
        if (!rb.useGravity()) b.body->setGravity(btVector3(0, 0, 0));
        if (rb.freezeRotation()) b.body->setAngularFactor(0);
        if (!kinematic) {
            b.body->setLinearVelocity(Bt(rb.velocity_));
            b.body->setAngularVelocity(Bt(rb.angularVelocity_));
        }
        b.writtenVersion = t.version();
    }

    // Our drag slows a body by 1 / (1 + drag dt) each step; Bullet's damping is the fraction
    // of velocity lost per second.
    static float DampingPerSecond(float drag, float dt) {
        if (drag <= 0 || dt <= 0) return 0;
        const float perStep = 1.0f / (1.0f + drag * dt);
        return std::clamp(1.0f - std::pow(perStep, 1.0f / dt), 0.0f, 1.0f);
    }

    void PreStep() {
        for (auto& bp : bodies) {
            BodyEntry& b = *bp;
            if (b.dirty) RebuildBody(b);
            if (!b.body) continue;
            Rigidbody& rb = *b.rb;
            const Transform& t = rb.transform();
            if (rb.isKinematic()) {
                if (t.version() != b.writtenVersion) {
                    b.body->setWorldTransform(Pose(t.position(), t.rotation()));
                    b.writtenVersion = t.version();
                }
            } else {
                if (t.version() != b.writtenVersion) {
                    // Placed by the game: take the new place, keep the motion.
                    const btTransform pose = Pose(t.position(), t.rotation());
                    b.body->setWorldTransform(pose);
                    b.body->setInterpolationWorldTransform(pose);
                    dynWorld->updateSingleAabb(b.body.get());
                    b.writtenVersion = t.version();
                }
                b.body->applyCentralForce(Bt(rb.pendingForce_));
                b.body->applyCentralImpulse(Bt(rb.pendingImpulse_));
                b.body->applyTorque(Bt(rb.pendingTorque_));
                b.body->applyTorqueImpulse(Bt(rb.pendingAngularImpulse_));
                b.body->setAngularVelocity(b.body->getAngularVelocity() +
                                           Bt(rb.pendingAngularDelta_) *
                                               b.body->getAngularFactor());
            }
            rb.pendingForce_ = rb.pendingImpulse_ = Vec3{0, 0, 0};
            rb.pendingTorque_ = rb.pendingAngularImpulse_ = rb.pendingAngularDelta_ = Vec3{0, 0, 0};
        }
    }

    void WriteBack() {
        for (auto& bp : bodies) {
            BodyEntry& b = *bp;
            if (!b.body || b.rb->isKinematic()) continue;
            const btTransform& pose = b.body->getWorldTransform();
            Transform& t = b.rb->transform();
            t.SetPositionAndRotation(Gw(pose.getOrigin()), Gw(pose.getRotation()));
            b.writtenVersion = t.version();
        }
    }

    static bool Touching(const btPersistentManifold& m, int& firstPoint) {
        for (int i = 0; i < m.getNumContacts(); ++i)
            if (m.getContactPoint(i).getDistance() <= kTouch) {
                firstPoint = i;
                return true;
            }
        return false;
    }

    // The collider of one side of a contact: the mirror's, or the body's touched child.
    static Collider* SideCollider(const btCollisionObject* o, int childIndex) {
        if (ColliderEntry* e = MirrorOf(o)) return e->collider;
        if (BodyEntry* b = BodyOf(o)) {
            if (b->members.empty()) return nullptr;
            const size_t i = childIndex >= 0 && static_cast<size_t>(childIndex) < b->members.size()
                                 ? static_cast<size_t>(childIndex)
                                 : 0;
            return b->members[i]->collider;
        }
        return nullptr;
    }

    static Vec3 VelocityOf(const btCollisionObject* o) {
        if (BodyEntry* b = BodyOf(o)) return Gw(b->body->getLinearVelocity());
        return Vec3{0, 0, 0};
    }

    enum class EventType { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter };
    // Colliders by id: a collider that has left the world since is no longer found.
    struct Event {
        EventType type;
        unsigned a = 0, b = 0;
        int contact = -1;  // contacts: the index of what each side hears
    };
    struct Contact {
        Collision forA, forB;
    };

    void CollectContacts(std::vector<Event>& events) {
        std::vector<std::pair<PairKey, Contact>>& found = contactsFound;
        found.clear();
        const int n = dynDispatcher->getNumManifolds();
        for (int i = 0; i < n; ++i) {
            const btPersistentManifold* m = dynDispatcher->getManifoldByIndexInternal(i);
            const btCollisionObject* o0 = m->getBody0();
            const btCollisionObject* o1 = m->getBody1();
            // Most manifolds are triggers on the level: two mirrors never make a contact.
            if (MirrorOf(o0) && MirrorOf(o1)) continue;
            if (Classify(o0, o1) != PairKind::Dynamic) continue;
            if (!LayersCollide(LayerOf(o0), LayerOf(o1))) continue;
            int pi = 0;
            if (!Touching(*m, pi)) continue;
            const btManifoldPoint& p = m->getContactPoint(pi);
            Collider* c0 = SideCollider(o0, p.m_index0);
            Collider* c1 = SideCollider(o1, p.m_index1);
            if (!c0 || !c1) continue;
            Contact ct;
            const Vec3 v0 = VelocityOf(o0), v1 = VelocityOf(o1);
            const Vec3 normalOnB = Gw(p.m_normalWorldOnB);
            ct.forA = Collision{c1, c1->attachedRigidbody(), Gw(p.getPositionWorldOnB()), normalOnB,
                                v0 - v1};
            ct.forB = Collision{c0, c0->attachedRigidbody(), Gw(p.getPositionWorldOnA()),
                                -normalOnB, v1 - v0};
            // Which side is which follows the manifold; the key only orders the pair.
            found.emplace_back(PairKey{c0->id_, c1->id_}, ct);
        }
        const auto keyOf = [](const PairKey& k) { return MakeKey(k.a, k.b); };
        std::sort(found.begin(), found.end(),
                  [&](const auto& x, const auto& y) { return keyOf(x.first) < keyOf(y.first); });
        std::vector<PairKey>& now = contactsNow;
        now.clear();
        contactEvents.clear();
        for (auto& [sides, ct] : found) {
            const PairKey key = keyOf(sides);
            if (!now.empty() && now.back() == key) continue;
            now.push_back(key);
            if (!std::binary_search(contacts.begin(), contacts.end(), key)) {
                events.push_back(Event{EventType::CollisionEnter, sides.a, sides.b,
                                       static_cast<int>(contactEvents.size())});
                contactEvents.push_back(ct);
            }
        }
        std::swap(contacts, now);
    }

    // The pairs touching after this pass: those of the last pass whose colliders have not
    // changed since, and those that the pass found touching among the rest. One walk over the
    // last pass's pairs and the new hits, both sorted: new pairs enter, kept pairs stay, lost
    // pairs exit. Every collider of a pair, now or before, is registered (leaving forgets its
    // pairs).
    void CollectTriggers(std::vector<Event>& events) {
        std::vector<PairKey>& now = triggersNow;
        now.clear();
        std::sort(triggerHits.begin(), triggerHits.end());
        triggerHits.erase(std::unique(triggerHits.begin(), triggerHits.end()), triggerHits.end());
        const std::vector<PairKey>& hits = triggerHits;
        size_t i = 0, j = 0;
        while (i < hits.size() || j < triggers.size()) {
            if (j >= triggers.size() || (i < hits.size() && hits[i] < triggers[j])) {
                events.push_back(Event{EventType::TriggerEnter, hits[i].a, hits[i].b});
                now.push_back(hits[i]);
                ++i;
            } else if (i < hits.size() && hits[i] == triggers[j]) {
                events.push_back(Event{EventType::TriggerStay, hits[i].a, hits[i].b});
                now.push_back(hits[i]);
                ++i;
                ++j;
            } else {
                const PairKey& k = triggers[j];
                if (Unchanged(k.a) && Unchanged(k.b)) {
                    events.push_back(Event{EventType::TriggerStay, k.a, k.b});
                    now.push_back(k);
                } else {
                    events.push_back(Event{EventType::TriggerExit, k.a, k.b});
                }
                ++j;
            }
        }
        triggerHits.clear();
        std::swap(triggers, now);
    }

    // The objects whose components hear a collider's messages: its own and its body's.
    std::array<GameObject*, 2> Hearers(Collider& c) const {
        // The body the world has for the collider (kept by the registry, so no search up the
        // hierarchy for every message).
        const ColliderEntry* e = EntryOf(c);
        const Rigidbody* rb = e ? (e->owner ? e->owner->rb : nullptr) : c.attachedRigidbody();
        GameObject* body = rb && &rb->gameObject() != &c.gameObject() ? &rb->gameObject() : nullptr;
        return {&c.gameObject(), body};
    }

    static bool Hears(const Component& comp, EventType type) {
        return comp.receivesPhysicsMessages() &&
               (type != EventType::TriggerStay || comp.hearsTriggerStay());
    }

    // Whether a message to the collider reaches any component now. Most stays reach nobody (a
    // trigger resting on the walls around it), and they cost no more than this look.
    bool AnyHears(Collider& c, EventType type) const {
        for (GameObject* o : Hearers(c))
            if (o)
                for (const auto& comp : o->components())
                    if (Hears(*comp, type)) return true;
        return false;
    }

    // Every component of the collider's object and of its body's object that takes the message,
    // each called only while it is alive (a callback may destroy others). The lists are kept
    // between calls.
    template <class Fn>
    void ForEachReceiver(Collider& c, EventType type, Fn&& fn) {
        const std::array<GameObject*, 2> objects = Hearers(c);
        if (receiverDepth >= receiverLists.size()) receiverLists.emplace_back();
        const size_t depth = receiverDepth++;
        for (GameObject* o : objects) {
            if (!o) continue;
            // By index: a deeper call may grow the list of lists.
            receiverLists[depth].clear();
            for (const auto& comp : o->components())
                if (Hears(*comp, type)) receiverLists[depth].emplace_back(comp.get());
            for (size_t i = 0; i < receiverLists[depth].size(); ++i)
                if (Component* comp = receiverLists[depth][i].get()) fn(*comp);
        }
        --receiverDepth;
    }

    // Whether no component that hears the collider takes stays. The answer holds until the
    // components change (the engine's structure version moves) or the collider's body does:
    // whether a class takes stays is fixed with the class.
    bool StaysUnheard(ColliderEntry& e) {
        const unsigned long long version = self.engine_.structureVersion() + 1;
        if (e.staysUnheardAt == version && e.staysUnheardOwner == e.owner) return true;
        if (AnyHears(*e.collider, EventType::TriggerStay)) return false;
        e.staysUnheardAt = version;
        e.staysUnheardOwner = e.owner;
        return true;
    }

    void Deliver(const std::vector<Event>& events, const std::vector<Contact>& heard) {
        for (const Event& ev : events) {
            // An earlier callback may have switched either side off: it then meets nothing.
            ColliderEntry* ea = ev.a < entryById.size() ? entryById[ev.a] : nullptr;
            ColliderEntry* eb = ev.b < entryById.size() ? entryById[ev.b] : nullptr;
            if (!ea || !eb) continue;
            if (ev.type == EventType::TriggerStay && StaysUnheard(*ea) && StaysUnheard(*eb))
                continue;
            Collider* a = ea->collider;
            Collider* b = eb->collider;
            const Contact* contact =
                ev.contact >= 0 && static_cast<size_t>(ev.contact) < heard.size()
                    ? &heard[static_cast<size_t>(ev.contact)]
                    : nullptr;
            Ref<Collider> ra = a, rbr = b;
            auto send = [&](Collider& self, Collider& other, const Collision* col) {
                Ref<Collider> otherRef = &other;
                ForEachReceiver(self, ev.type, [&](Component& comp) {
                    Collider* o = otherRef.get();
                    if (!o) return;
                    switch (ev.type) {
                        case EventType::TriggerEnter:
                            comp.OnTriggerEnter(*o);
                            break;
                        case EventType::TriggerStay:
                            comp.OnTriggerStay(*o);
                            break;
                        case EventType::TriggerExit:
                            comp.OnTriggerExit(*o);
                            break;
                        case EventType::CollisionEnter:
                            if (col) comp.OnCollisionEnter(*col);
                            break;
                    }
                });
            };
            send(*a, *b, contact ? &contact->forA : nullptr);
            a = ra.get();
            b = rbr.get();
            if (!a || !b) continue;
            send(*b, *a, contact ? &contact->forB : nullptr);
        }
    }

    void ForgetPairs(unsigned id) {
        std::erase_if(triggers, [id](const PairKey& k) { return k.a == id || k.b == id; });
        std::erase_if(contacts, [id](const PairKey& k) { return k.a == id || k.b == id; });
    }

    // Query filtering: solid colliders in the world on the mask.
    static ColliderEntry* QueryCandidate(const btCollisionObject* o, LayerMask mask) {
        ColliderEntry* e = MirrorOf(o);
        if (!e || e->trigger || !mask.Contains(e->collider->gameObject().layer())) return nullptr;
        return e;
    }

    // The solids near a moving character controller, gathered once for its move.
    struct MoveArea {
        const ColliderEntry* self = nullptr;
        int layer = 0;
        btVector3 reach{0, 0, 0};  // how far beyond a query's box a fresh gathering looks
        btVector3 lo{0, 0, 0}, hi{0, 0, 0};
        std::vector<const btDbvtProxy*> near;  // in the broadphase's order
    };

    // Looks up the solids `me` can meet whose broadphase boxes touch lo..hi, in the order the
    // broadphase's own queries visit them.
    void Gather(const ColliderEntry& me, int layer, const btVector3& lo, const btVector3& hi) {
        struct Collect final : btBroadphaseAabbCallback {
            bool process(const btBroadphaseProxy* proxy) override {
                const ColliderEntry* e =
                    MirrorOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
                if (e && e != self && !e->trigger &&
                    impl->LayersCollide(layer, e->collider->gameObject().layer()))
                    out->push_back(static_cast<const btDbvtProxy*>(proxy));
                return true;
            }
            const ColliderEntry* self = nullptr;
            const Impl* impl = nullptr;
            int layer = 0;
            std::vector<const btDbvtProxy*>* out = nullptr;
        } cb;
        cb.self = &me;
        cb.impl = this;
        cb.layer = layer;
        cb.out = &move.near;
        move.near.clear();
        move.self = &me;
        move.layer = layer;
        move.lo = lo;
        move.hi = hi;
        broadphase->aabbTest(lo, hi, cb);
        ++lookups;
    }

    // The solids near `me` for a query reaching over lo..hi, or null when no move of `me` is
    // under way (the query then asks the broadphase itself).
    const std::vector<const btDbvtProxy*>* Near(const ColliderEntry& me, int layer,
                                                const btVector3& lo, const btVector3& hi) {
        if (!moving || move.self != &me || move.layer != layer) return nullptr;
        const bool inside = lo.x() >= move.lo.x() && lo.y() >= move.lo.y() &&
                            lo.z() >= move.lo.z() && hi.x() <= move.hi.x() &&
                            hi.y() <= move.hi.y() && hi.z() <= move.hi.z();
        if (!inside) Gather(me, layer, lo - move.reach, hi + move.reach);
        return &move.near;
    }

    PhysicsWorld& self;
    std::unique_ptr<btDefaultCollisionConfiguration> config;
    std::unique_ptr<Dispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btCollisionWorld> world;
    std::unique_ptr<DynamicsDispatcher> dynDispatcher;
    std::unique_ptr<btDbvtBroadphase> dynBroadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> dynWorld;
    // The level solids with a copy in the dynamics world, and the dynamics steps so far.
    std::vector<ColliderEntry*> standIns;
    unsigned long long dynamicsStep = 0;
    PairFilter filter;
    PairWatch pairWatch{*this};
    // The query world's pairs, by collider id.
    std::vector<std::vector<unsigned>> partners;
    // The colliders marked changed since the last trigger pass.
    std::vector<unsigned> changedIds;
    std::vector<std::unique_ptr<ColliderEntry>> entries;
    // The registered entries by collider id (null for ids not registered now).
    std::vector<ColliderEntry*> entryById;
    // The transforms colliders are on, and those changed since the last resync.
    std::vector<std::unique_ptr<ColliderWatch>> watches;
    std::vector<ColliderWatch*> dirtyWatches;
    // The trigger pairs of the pass being collected (kept to reuse its storage).
    std::vector<PairKey> triggersNow;
    // The pairs this trigger pass looked at afresh and found touching.
    std::vector<PairKey> triggerHits;
    // Trigger passes so far: a pair whose colliders both last changed before this one keeps its
    // overlap from the previous pass.
    unsigned long long triggerPass = 0;
    // By collider id: the first trigger pass that sees the collider as it is now.
    std::vector<unsigned long long> changedPassById;
    // Scratch of the step, kept for its storage.
    std::vector<Event> eventScratch;
    std::vector<Contact> contactEvents;
    std::vector<std::pair<PairKey, Contact>> contactsFound;
    std::vector<PairKey> contactsNow;
    // Scratch lists of ForEachReceiver, one per nesting depth.
    std::vector<std::vector<Ref<Component>>> receiverLists;
    size_t receiverDepth = 0;
    std::vector<std::unique_ptr<BodyEntry>> bodies;
    // The registered bodies by id (null for ids not registered now).
    std::vector<BodyEntry*> bodyById;
    unsigned nextBodyId = 1;
    std::vector<PairKey> triggers;  // sorted
    std::vector<PairKey> contacts;  // sorted
    unsigned nextId = 1;
    std::uint32_t layerMatrix[32];
    MoveArea move;
    bool moving = false;
    unsigned long long lookups = 0;
};

PhysicsWorld::PhysicsWorld(Engine& engine)
    : engine_(engine), impl_(std::make_unique<Impl>(*this)) {}

PhysicsWorld::~PhysicsWorld() = default;

Vec3 PhysicsWorld::gravity() const {
    return Gw(impl_->dynWorld->getGravity());
}

void PhysicsWorld::SetGravity(const Vec3& g) {
    impl_->dynWorld->setGravity(Bt(g));
    for (auto& b : impl_->bodies)
        if (b->body && !b->rb->useGravity()) b->body->setGravity(btVector3(0, 0, 0));
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) {
        Log::Warning("IgnoreLayerCollision: layer {} or {} out of range", a, b);
        return;
    }
    const auto ua = static_cast<unsigned>(a), ub = static_cast<unsigned>(b);
    if (ignore) {
        impl_->layerMatrix[a] &= ~(1u << ub);
        impl_->layerMatrix[b] &= ~(1u << ua);
    } else {
        impl_->layerMatrix[a] |= 1u << ub;
        impl_->layerMatrix[b] |= 1u << ua;
    }
    // Which pairs may meet has changed: the next trigger pass looks at every pair again.
    for (const auto& e : impl_->entries) impl_->MarkChanged(*e);
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    return !impl_->LayersCollide(a, b);
}

void PhysicsWorld::SyncTransforms() {
    impl_->SyncAll();
}

void PhysicsWorld::FixedStep(float dt) {
    Impl& m = *impl_;
    m.SyncAll();
    // Taken out of the world while the hooks run: one of them might step it again.
    std::vector<Impl::Event> events = std::move(m.eventScratch);
    events.clear();
    if (!m.bodies.empty()) {
        m.PreStep();
        m.GatherStandIns(dt);
        m.dynWorld->stepSimulation(dt, 0, dt);
        m.WriteBack();
        m.SyncAll();
        m.CollectContacts(events);
        // A body's contacts are decided afresh at each step: none carries over.
        for (int i = 0; i < m.dynDispatcher->getNumManifolds(); ++i)
            m.dynDispatcher->getManifoldByIndexInternal(i)->clearManifold();
    }
    ++m.triggerPass;
    m.world->performDiscreteCollisionDetection();
    m.CollectTriggers(events);
    const std::vector<Impl::Contact> heard = std::move(m.contactEvents);
    m.contactEvents.clear();
    m.Deliver(events, heard);
    m.eventScratch = std::move(events);
}

// --- registration ---

void PhysicsWorld::Register(Collider& c) {
    if (c.world_ == this) return;
    Impl& m = *impl_;
    if (c.id_ == 0) c.id_ = m.nextId++;
    auto e = std::make_unique<ColliderEntry>();
    e->collider = &c;
    e->id = c.id_;
    e->trigger = c.isTrigger();
    e->geom = c.worldGeometry();
    e->shape = Impl::MakeShape(e->geom);
    e->object = std::make_unique<btCollisionObject>();
    e->object->setCollisionShape(e->shape.get());
    e->object->setWorldTransform(Pose(e->geom.center, e->geom.rotation));
    e->object->setUserPointer(e.get());
    e->object->setUserIndex(kMirror);
    e->version = c.transform().version();
    e->shapeVersion = c.shapeVersion_;
    e->owner = m.FindOwner(c);
    if (e->owner) e->owner->dirty = true;
    m.AddMirror(*e);
    c.world_ = this;
    if (m.entryById.size() <= e->id) m.entryById.resize(e->id + 1, nullptr);
    m.entryById[e->id] = e.get();
    e->layer = c.gameObject().layer();
    m.WatchEntry(*e);
    m.entries.push_back(std::move(e));
}

void PhysicsWorld::Unregister(Collider& c) {
    if (c.world_ != this) return;
    Impl& m = *impl_;
    ColliderEntry* e = m.EntryOf(c);
    if (!e) return;
    m.DetachFromBody(*e);
    m.DropStandIn(*e);
    m.world->removeCollisionObject(e->object.get());
    m.ForgetPairs(e->id);
    c.world_ = nullptr;
    if (e->id < m.entryById.size()) m.entryById[e->id] = nullptr;
    m.UnwatchEntry(*e);
    const auto at = std::find_if(m.entries.begin(), m.entries.end(),
                                 [e](const auto& u) { return u.get() == e; });
    if (at == m.entries.end()) return;
    m.entries.erase(at);
}

void PhysicsWorld::ColliderShapeChanged(Collider& c) {
    if (c.world_ != this) return;
    // The next resync looks at the collider again, and sees its new size.
    const ColliderEntry* e = impl_->EntryOf(c);
    if (ColliderWatch* w = e ? e->watch : nullptr) w->TransformChanged();
}

void PhysicsWorld::ColliderKindChanged(Collider& c) {
    if (c.world_ != this) return;
    ColliderEntry* e = impl_->EntryOf(c);
    if (!e) return;
    impl_->DetachFromBody(*e);
    e->trigger = c.isTrigger();
    if (e->owner) e->owner->dirty = true;
    impl_->ReAddMirror(*e);
}

void PhysicsWorld::Register(Rigidbody& rb) {
    if (rb.world_ == this) return;
    Impl& m = *impl_;
    auto b = std::make_unique<BodyEntry>();
    b->rb = &rb;
    if (rb.id_ == 0) rb.id_ = m.nextBodyId++;
    b->id = rb.id_;
    if (m.bodyById.size() <= b->id) m.bodyById.resize(b->id + 1, nullptr);
    m.bodyById[b->id] = b.get();
    rb.world_ = this;
    m.bodies.push_back(std::move(b));
    m.RefreshOwnersBelow(rb.transform());
}

void PhysicsWorld::Unregister(Rigidbody& rb) {
    if (rb.world_ != this) return;
    Impl& m = *impl_;
    BodyEntry* b = m.EntryOf(rb);
    if (!b) return;
    m.RemoveBody(*b);
    rb.world_ = nullptr;
    m.bodyById[b->id] = nullptr;
    std::vector<ColliderEntry*> freed;
    for (auto& e : m.entries)
        if (e->owner == b) {
            e->owner = nullptr;
            freed.push_back(e.get());
        }
    b->members.clear();
    b->compound.reset();
    std::erase_if(m.bodies, [b](const auto& u) { return u.get() == b; });
    // Only the colliders it held can change hands: to a body further up, or to none (level
    // colliders now, which the broadphase must see as such).
    for (ColliderEntry* e : freed) {
        m.RefreshOwner(*e);
        if (!e->owner) m.ReAddMirror(*e);
    }
}

void PhysicsWorld::BodyChanged(Rigidbody& rb) {
    if (rb.world_ != this) return;
    if (BodyEntry* b = impl_->EntryOf(rb)) b->dirty = true;
}

Vec3 PhysicsWorld::BodyVelocity(const Rigidbody& rb) const {
    BodyEntry* b = impl_->EntryOf(rb);
    return b && b->body ? Gw(b->body->getLinearVelocity()) : rb.velocity_;
}

void PhysicsWorld::SetBodyVelocity(Rigidbody& rb, const Vec3& v) {
    rb.velocity_ = v;
    BodyEntry* b = impl_->EntryOf(rb);
    if (b && b->body && !rb.isKinematic()) b->body->setLinearVelocity(Bt(v));
}

Vec3 PhysicsWorld::BodyAngularVelocity(const Rigidbody& rb) const {
    BodyEntry* b = impl_->EntryOf(rb);
    return b && b->body ? Gw(b->body->getAngularVelocity()) : rb.angularVelocity_;
}

void PhysicsWorld::SetBodyAngularVelocity(Rigidbody& rb, const Vec3& w) {
    rb.angularVelocity_ = w;
    BodyEntry* b = impl_->EntryOf(rb);
    if (b && b->body && !rb.isKinematic()) b->body->setAngularVelocity(Bt(w));
}

bool PhysicsWorld::BodySimulated(const Rigidbody& rb) const {
    BodyEntry* b = impl_->EntryOf(rb);
    return b && (b->body || (b->dirty && [&] {
                     for (auto& e : impl_->entries)
                         if (e->owner == b && !e->trigger) return true;
                     return false;
                 }()));
}

int PhysicsWorld::colliderCount() const {
    return static_cast<int>(impl_->entries.size());
}

int PhysicsWorld::triggerPairCount() const {
    return static_cast<int>(impl_->triggers.size());
}

// --- queries ---

void PhysicsWorld::BeginMove(const Collider& self, const Vec3& from, float reach) {
    Impl& m = *impl_;
    m.moving = false;
    const ColliderEntry* me = m.EntryOf(self);
    if (!me) return;
    btVector3 lo, hi;
    me->shape->getAabb(Pose(from, me->geom.rotation), lo, hi);
    const float r = std::max(reach, 0.0f);
    m.move.reach = btVector3(r, r, r);
    m.Gather(*me, self.gameObject().layer(), lo - m.move.reach, hi + m.move.reach);
    m.moving = true;
}

void PhysicsWorld::EndMove() {
    impl_->moving = false;
    impl_->move.self = nullptr;
}

unsigned long long PhysicsWorld::broadphaseLookups() const {
    return impl_->lookups;
}

namespace {

struct RayCollect final : btBroadphaseRayCallback {
    RayCollect(const Vec3& o, const Vec3& d, float len, LayerMask m)
        : origin(o), dir(d), length(len), mask(m) {
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = d[i] == 0.0f ? BT_LARGE_FLOAT : 1.0f / d[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0.0f;
        }
        m_lambda_max = len;
    }
    bool process(const btBroadphaseProxy* proxy) override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        ColliderEntry* e = PhysicsWorld::Impl::QueryCandidate(o, mask);
        if (!e) return true;
        float dist = 0;
        Vec3 n{0, 0, 0};
        if (e->geom.Raycast(origin, dir, length, dist, n))
            hits.push_back({e->collider, origin + dir * dist, n, dist});
        return true;
    }
    Vec3 origin, dir;
    float length;
    LayerMask mask;
    std::vector<RaycastHit> hits;
};

struct AabbCollect final : btBroadphaseAabbCallback {
    explicit AabbCollect(LayerMask m) : mask(m) {}
    bool process(const btBroadphaseProxy* proxy) override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (ColliderEntry* e = PhysicsWorld::Impl::QueryCandidate(o, mask)) found.push_back(e);
        return true;
    }
    LayerMask mask;
    std::vector<ColliderEntry*> found;
};

// Closest solid hit of a swept convex shape, ignoring one collider, contacts the motion leaves,
// and (for spheres cast from a point) what the shape overlaps at the start.
struct SweepCollect final : btCollisionWorld::ClosestConvexResultCallback {
    using Filter = std::function<bool(const ColliderEntry&)>;
    SweepCollect(const btVector3& from, const btVector3& to, Filter f)
        : ClosestConvexResultCallback(from, to), accept(std::move(f)), motion(to - from) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const ColliderEntry* e =
            MirrorOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return e && !e->trigger && accept(*e);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        const btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                          : r.m_hitCollisionObject->getWorldTransform().getBasis() *
                                                r.m_hitNormalLocal;
        if (n.dot(motion) >= 0) return m_closestHitFraction;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorld);
    }
    Filter accept;
    btVector3 motion;
};

}  // namespace

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                           LayerMask mask, RaycastHit& hit) {
    std::vector<RaycastHit> all = RaycastAll(origin, direction, maxDistance, mask);
    if (all.empty()) return false;
    hit = all.front();
    return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vec3& origin, const Vec3& direction,
                                                 float maxDistance, LayerMask mask) {
    const float len = glm::length(direction);
    if (!(len > 1e-12f) || !(maxDistance > 0) || !std::isfinite(len)) return {};
    impl_->SyncAll();
    const Vec3 dir = direction / len;
    const float dist = std::min(maxDistance, kMaxRay);
    RayCollect cb(origin, dir, dist, mask);
    ++impl_->lookups;
    impl_->broadphase->rayTest(Bt(origin), Bt(origin + dir * dist), cb);
    std::sort(cb.hits.begin(), cb.hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
        return a.distance != b.distance ? a.distance < b.distance
                                        : a.collider->id_ < b.collider->id_;
    });
    return std::move(cb.hits);
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vec3& center, float radius,
                                                   LayerMask mask) {
    if (!(radius >= 0)) return {};
    impl_->SyncAll();
    AabbCollect cb(mask);
    ++impl_->lookups;
    impl_->broadphase->aabbTest(Bt(center - Vec3{radius}), Bt(center + Vec3{radius}), cb);
    std::vector<ColliderEntry*> hits;
    for (ColliderEntry* e : cb.found)
        if (e->geom.OverlapsSphere(center, radius)) hits.push_back(e);
    std::sort(hits.begin(), hits.end(),
              [](const ColliderEntry* a, const ColliderEntry* b) { return a->id < b->id; });
    std::vector<Collider*> out;
    out.reserve(hits.size());
    for (ColliderEntry* e : hits) out.push_back(e->collider);
    return out;
}

bool PhysicsWorld::CheckSphere(const Vec3& center, float radius, LayerMask mask) {
    if (!(radius >= 0)) return false;
    impl_->SyncAll();
    // Whether anything overlaps, with nothing gathered: the camera's clearance probes and the
    // ground checks ask this several times a frame.
    struct Any final : btBroadphaseAabbCallback {
        Any(const Vec3& c, float r, LayerMask m) : center(c), radius(r), mask(m) {}
        bool process(const btBroadphaseProxy* proxy) override {
            if (found) return false;
            const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            if (const ColliderEntry* e = PhysicsWorld::Impl::QueryCandidate(o, mask))
                found = e->geom.OverlapsSphere(center, radius);
            return !found;
        }
        Vec3 center;
        float radius;
        LayerMask mask;
        bool found = false;
    } cb(center, radius, mask);
    ++impl_->lookups;
    impl_->broadphase->aabbTest(Bt(center - Vec3{radius}), Bt(center + Vec3{radius}), cb);
    return cb.found;
}

bool PhysicsWorld::SphereCast(const Vec3& origin, float radius, const Vec3& direction,
                              float maxDistance, LayerMask mask, RaycastHit& hit) {
    const float len = glm::length(direction);
    if (!(len > 1e-12f) || !(maxDistance > 0) || !(radius > 0)) return false;
    impl_->SyncAll();
    const Vec3 dir = direction / len;
    const float dist = std::min(maxDistance, kMaxRay);
    btSphereShape sphere(radius);
    const btVector3 from = Bt(origin), to = Bt(origin + dir * dist);
    SweepCollect cb(from, to, [&](const ColliderEntry& e) {
        return mask.Contains(e.collider->gameObject().layer()) &&
               !e.geom.OverlapsSphere(origin, radius);
    });
    ++impl_->lookups;
    impl_->world->convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), from),
                                  btTransform(btQuaternion::getIdentity(), to), cb);
    if (!cb.hasHit()) return false;
    const ColliderEntry* e = MirrorOf(cb.m_hitCollisionObject);
    if (!e) return false;
    hit.collider = e->collider;
    hit.point = Gw(cb.m_hitPointWorld);
    hit.normal = glm::normalize(Gw(cb.m_hitNormalWorld));
    hit.distance = cb.m_closestHitFraction * dist;
    return true;
}

bool PhysicsWorld::SweepCollider(const Collider& self, const Vec3& from, const Vec3& delta,
                                 RaycastHit& hit, float& fraction) {
    if (self.world_ != this) return false;
    const float len = glm::length(delta);
    if (!(len > 1e-7f)) return false;
    const ColliderEntry* me = impl_->EntryOf(self);
    if (!me) return false;
    auto* shape = dynamic_cast<btConvexShape*>(me->shape.get());
    if (!shape) return false;
    const int layer = self.gameObject().layer();
    const btQuaternion rot = Bt(me->geom.rotation);
    const btVector3 a = Bt(from), b = Bt(from + delta);
    SweepCollect cb(a, b, [&](const ColliderEntry& e) {
        return &e != me && impl_->LayersCollide(layer, e.collider->gameObject().layer());
    });
    const btTransform fromPose(rot, a), toPose(rot, b);
    // The cast shape's box about its centre, as Bullet's own sweep makes it.
    btVector3 linVel, angVel;
    btTransformUtil::calculateVelocity(fromPose, toPose, 1.0f, linVel, angVel);
    btTransform turn;
    turn.setIdentity();
    turn.setRotation(fromPose.getRotation());
    btVector3 shapeMin, shapeMax;
    shape->calculateTemporalAabb(turn, btVector3(0, 0, 0), angVel, 1.0f, shapeMin, shapeMax);
    btVector3 sweptMin = a, sweptMax = a;
    sweptMin.setMin(b);
    sweptMax.setMax(b);
    sweptMin += shapeMin;
    sweptMax += shapeMax;
    if (const auto* near = impl_->Near(*me, layer, sweptMin, sweptMax)) {
        // What Bullet's sweep does, over the solids gathered for the move: each one whose
        // broadphase box the cast shape's box meets along the way is cast against, in the
        // broadphase's order, until a hit at the very start.
        const btVector3 path = b - a;
        const btVector3 dir = path.fuzzyZero() ? btVector3(0, 0, 0) : path.normalized();
        btVector3 inverse;
        unsigned signs[3];
        for (int i = 0; i < 3; ++i) {
            inverse[i] = dir[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir[i];
            signs[i] = inverse[i] < 0;
        }
        const btScalar lambdaMax = dir.dot(path);
        ColliderGeometry moved = me->geom;
        moved.center = from;
        const Vec3 motion = Gw(path);
        const bool round = moved.type != ColliderShape::Box;
        for (const btDbvtProxy* proxy : *near) {
            if (cb.m_closestHitFraction == 0) break;
            const btVector3 bounds[2] = {proxy->leaf->volume.Mins() - shapeMax,
                                         proxy->leaf->volume.Maxs() - shapeMin};
            btScalar tmin = 1;
            if (!btRayAabb2(a, inverse, signs, bounds, tmin, 0, lambdaMax)) continue;
            auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
            // Bullet's cast finds a hit only where the shapes come within a thousandth of a
            // unit; one that stays clearly apart the whole way (the floor under a lifted or
            // walking capsule, the wall it walks along: a skin's width away) is not asked.
            const ColliderEntry* other = MirrorOf(o);
            if (other && moved.SweepStaysApart(motion, other->geom, kApart)) continue;
            // A capsule coming down on a floor or against a wall meets the flat of a face,
            // found exactly; Bullet's rounded box (its margin inside the faces) has the same
            // flat there, and its cast converges on the same fraction and normal.
            if (other && other->geom.type == ColliderShape::Box && round) {
                float t = 1;
                Vec3 n{0, 0, 0}, point{0, 0, 0};
                const float inset = other->shape->getMargin() + kApart;
                if (moved.SweepOntoFace(motion, other->geom, inset, t, n, point)) {
                    if (t < cb.m_closestHitFraction) {
                        btCollisionWorld::LocalConvexResult r(o, nullptr, Bt(n), Bt(point), t);
                        cb.addSingleResult(r, true);
                    }
                    continue;
                }
            }
            btCollisionWorld::objectQuerySingle(shape, fromPose, toPose, o, o->getCollisionShape(),
                                                o->getWorldTransform(), cb, 0);
        }
    } else {
        ++impl_->lookups;
        impl_->world->convexSweepTest(shape, fromPose, toPose, cb);
    }
    if (!cb.hasHit()) return false;
    const ColliderEntry* e = MirrorOf(cb.m_hitCollisionObject);
    if (!e) return false;
    fraction = cb.m_closestHitFraction;
    hit.collider = e->collider;
    hit.point = Gw(cb.m_hitPointWorld);
    hit.normal = glm::normalize(Gw(cb.m_hitNormalWorld));
    hit.distance = fraction * len;
    return true;
}

Vec3 PhysicsWorld::ComputePenetration(const Collider& self, const Vec3& at) {
    if (self.world_ != this) return Vec3{0, 0, 0};
    const ColliderEntry* me = impl_->EntryOf(self);
    if (!me) return Vec3{0, 0, 0};
    const int layer = self.gameObject().layer();
    btCollisionObject probe;
    probe.setCollisionShape(me->shape.get());
    probe.setWorldTransform(Pose(at, me->geom.rotation));

    struct Contacts final : btCollisionWorld::ContactResultCallback {
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            const ColliderEntry* e =
                MirrorOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
            return e && e != self && !e->trigger &&
                   impl->LayersCollide(layer, e->collider->gameObject().layer());
        }
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                                 const btCollisionObjectWrapper* w1, int, int) override {
            const float d = cp.getDistance();
            if (d >= -kTouch) return 0;
            const bool probeIsA = w0->getCollisionObject() == probeObject;
            const btCollisionObject* other =
                probeIsA ? w1->getCollisionObject() : w0->getCollisionObject();
            const Vec3 n = Gw(cp.m_normalWorldOnB) * (probeIsA ? 1.0f : -1.0f);
            Vec3& deepest = perObject[MirrorOf(other) ? MirrorOf(other)->id : 0];
            if (-d > glm::length(deepest)) deepest = n * -d;
            return 0;
        }
        const ColliderEntry* self = nullptr;
        const btCollisionObject* probeObject = nullptr;
        const Impl* impl = nullptr;
        int layer = 0;
        std::map<unsigned, Vec3> perObject;
    } cb;
    cb.self = me;
    cb.probeObject = &probe;
    cb.impl = impl_.get();
    cb.layer = layer;
    btVector3 lo, hi;
    me->shape->getAabb(probe.getWorldTransform(), lo, hi);
    if (const auto* near = impl_->Near(*me, layer, lo, hi)) {
        // What Bullet's contact test does, over the solids gathered for the move.
        // Only a solid that the capsule overlaps can push it out; one clearly apart is not
        // asked.
        const btDbvtVolume box = btDbvtVolume::FromMM(lo, hi);
        ColliderGeometry placed = me->geom;
        placed.center = at;
        for (const btDbvtProxy* proxy : *near) {
            if (!Intersect(proxy->leaf->volume, box)) continue;
            auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
            const ColliderEntry* other = MirrorOf(o);
            if (other && placed.SweepStaysApart(Vec3{0, 0, 0}, other->geom, kApart)) continue;
            impl_->world->contactPairTest(&probe, o, cb);
        }
    } else {
        ++impl_->lookups;
        impl_->world->contactTest(&probe, cb);
    }
    Vec3 push{0, 0, 0};
    for (const auto& [id, v] : cb.perObject) push += v;
    return push;
}

}  // namespace gw
