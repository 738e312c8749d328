// One physics step, its contact notices, and the world queries.
#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsServer.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {

// Runs one simulation step, turns the resulting contacts into enter and exit notices, and answers
// ray and overlap queries. A step pulls in transforms moved by code, simulates, writes poses back
// and then compares the touching pairs with those remembered in pairs, using stepIndex to tell
// fresh from stale. Notices are queued and sent last, because handlers may change the world.
// Queries first sync transforms and bounds, then collect hits through Bullet callbacks that filter
// by layer and trigger setting. The public statics forward to the single PhysicsWorld, and the
// server drives stepping and interpolation from the engine's loop.
enum class NoticeKind { CollisionEnter, CollisionExit, TriggerEnter, TriggerExit };

// Holds references instead of raw pointers because an earlier handler in the same batch may
// destroy either collider. The velocity and contacts are already seen from self.
struct Notice {
    NoticeKind kind;
    Ref<Collider> self, other;
    btVector3 relativeVelocity{0, 0, 0};
    std::vector<ContactPoint> contacts;
};

// A pair first seen in this step, with its contacts as seen from a.
struct Enter {
    // Raw pointers are enough here: entries are turned into notices before any handler runs.
    ColliderData* a;
    ColliderData* b;
    bool trigger;
    std::vector<ContactPoint> contacts;
};

// Gives the same key for either order: (3, 7) and (7, 3) both become 7 in the high half and 3 in
// the low half. The cast must come before the shift, since shifting a 32-bit value by 32 is
// undefined.
std::uint64_t PairKey(std::uint32_t x, std::uint32_t y) {
    if (x > y) std::swap(x, y);
    return (static_cast<std::uint64_t>(y) << 32) | x;
}

btVector3 VelocityOf(const ColliderData* cd) {
    const BodyData* b = cd->owner;
    if (!b || !b->body || b->rb->isKinematic()) return b && b->body ? b->body->getLinearVelocity() : btVector3(0, 0, 0);
    // The solver has already changed the live velocity by the time contacts are read, so the value
    // saved before the step is used. Kinematic bodies use their current velocity, and colliders
    // without a body count as still.
    return b->preVelocity;
}

void Send(GameObject* go, const std::function<void(Component*)>& call) {
    Ref<GameObject> life(go);
    // Goes by index and reads the size again on each pass, because a handler may add components
    // and move the array. The reference ends the loop once the object is gone. Component 0 is
    // skipped.
    for (std::size_t i = 1; life.getEvenIfDying() && i < go->components().size(); ++i) {
        Component* c = go->components()[i].get();
        if (c->destroyRequested()) continue;
        Engine::Guard(go->name().c_str(), [&] { call(c); });
    }
}

void Dispatch(const Notice& n) {
    Collider* self = n.self.getEvenIfDying();
    Collider* other = n.other.getEvenIfDying();
    // Only a receiver marked for destruction is skipped. The other side may be dying, so its
    // partner still hears the exit.
    if (!self || !other || self->destroyRequested()) return;
    GameObject* go = self->gameObject();
    Rigidbody* rb = self->attachedRigidbody();
    GameObject* rbGo = rb ? rb->gameObject() : nullptr;
    std::function<void(Component*)> call;
    // Declared outside the branch because the lambdas below capture it by reference and run after
    // the branch ends.
    Collision col;
    if (n.kind == NoticeKind::CollisionEnter || n.kind == NoticeKind::CollisionExit) {
        col.collider = other;
        col.rigidbody = other->attachedRigidbody();
        col.gameObject = other->gameObject();
        col.transform = col.rigidbody ? col.rigidbody->transform() : other->transform();
        col.relativeVelocity = FromBt(n.relativeVelocity);
        col.contacts = n.contacts;
        for (ContactPoint& p : col.contacts) {
            p.thisCollider = self;
            p.otherCollider = other;
        }
        if (n.kind == NoticeKind::CollisionEnter) call = [&col](Component* c) { c->OnCollisionEnter(col); };
        else call = [&col](Component* c) { c->OnCollisionExit(col); };
    } else if (n.kind == NoticeKind::TriggerEnter) {
        call = [other](Component* c) { c->OnTriggerEnter(*other); };
    } else {
        call = [other](Component* c) { c->OnTriggerExit(*other); };
    }
    // Chosen before the first Send, as a handler could detach the body. It stays empty when the
    // body is on the collider's own object, which would otherwise be told twice.
    Ref<GameObject> bodyObject(rbGo && rbGo != go ? rbGo : nullptr);
    Send(go, call);
    if (n.self.getEvenIfDying() && bodyObject.getEvenIfDying()) Send(bodyObject.getEvenIfDying(), call);
}

}  // namespace

// Works in three passes: mark the pairs touching now and collect new ones, build enter notices,
// then build exit notices for pairs not marked and forget them.
void PhysicsWorld::GatherContacts() {
    std::vector<Enter> enters;
    std::unordered_map<std::uint64_t, std::size_t> enterIndex;
    const int count = dispatcher->getNumManifolds();
    for (int i = 0; i < count; ++i) {
        btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        const int np = m->getNumContacts();
        // A manifold can exist while only the bounding boxes overlap. Skipping it leaves the pair
        // unmarked, so shapes that have just parted get their exit.
        if (np == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        auto isCompound = [](const btCollisionObject* o) {
            return o->getUserIndex() == kBodyObject && static_cast<const BodyData*>(o->getUserPointer())->compound;
        };
        // In a compound body each point may belong to a different child collider, so colliders are
        // looked up per point using the child index.
        const bool perPoint = isCompound(o0) || isCompound(o1);
        for (int p = 0; p < np; ++p) {
            const btManifoldPoint& pt = m->getContactPoint(p);
            ColliderData* ca = ColliderFor(o0, perPoint ? pt.m_index0 : -1);
            ColliderData* cb = ColliderFor(o1, perPoint ? pt.m_index1 : -1);
            if (!ca || !cb || ca == cb) continue;
            std::uint64_t key = PairKey(ca->id, cb->id);
            auto [it, inserted] = pairs.try_emplace(key);
            Pair& pair = it->second;
            if (inserted) {
                pair.a = ca->c;
                pair.b = cb->c;
                // Fixed at first contact, so the exit notice is of the same kind as the enter
                // notice.
                pair.trigger = ca->c->isTrigger() || cb->c->isTrigger();
                // Lets later points and manifolds of the same pair add their contacts to this one
                // entry.
                enterIndex[key] = enters.size();
                enters.push_back({ca, cb, pair.trigger, {}});
            } else if (pair.seen == stepIndex && enterIndex.find(key) == enterIndex.end()) {
                continue;  // known pair, already marked this step
            }
            pair.seen = stepIndex;
            auto e = enterIndex.find(key);
            if (e == enterIndex.end()) {
                // A known pair needs no contacts, only its mark. Without compounds the remaining
                // points are the same pair, but with one they may belong to other colliders.
                if (!perPoint) break;
                continue;
            }
            Enter& en = enters[e->second];
            if (en.trigger) continue;
            // Bullet's normal points from B towards A. It is flipped when this manifold lists the
            // pair in the opposite order to the entry, so all contacts are seen from en.a.
            btVector3 n = en.a == ca ? pt.m_normalWorldOnB : -pt.m_normalWorldOnB;
            btVector3 point = (pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f;
            en.contacts.push_back({FromBt(point), FromBt(n), pt.getDistance(), nullptr, nullptr});
        }
    }

    std::vector<Notice> notices;
    for (Enter& e : enters) {
        if (e.trigger) {
            notices.push_back({NoticeKind::TriggerEnter, e.a->c, e.b->c, btVector3(0, 0, 0), {}});
            notices.push_back({NoticeKind::TriggerEnter, e.b->c, e.a->c, btVector3(0, 0, 0), {}});
            continue;
        }
        btVector3 va = VelocityOf(e.a), vb = VelocityOf(e.b);
        // The copy must be made before e.contacts is moved into the first notice below.
        std::vector<ContactPoint> flipped = e.contacts;
        for (ContactPoint& p : flipped) p.normal = -p.normal;
        // Each side gets the other's velocity minus its own: if a falls at (0, -5, 0) onto a still
        // b, a is told (0, 5, 0) and b is told (0, -5, 0).
        notices.push_back({NoticeKind::CollisionEnter, e.a->c, e.b->c, vb - va, std::move(e.contacts)});
        notices.push_back({NoticeKind::CollisionEnter, e.b->c, e.a->c, va - vb, std::move(flipped)});
    }
    for (auto it = pairs.begin(); it != pairs.end();) {
        if (it->second.seen == stepIndex) {
            ++it;
            continue;
        }
        Pair& pr = it->second;
        Collider* a = pr.a.getEvenIfDying();
        Collider* b = pr.b.getEvenIfDying();
        // If either collider no longer exists, neither side gets an exit, but the pair is still
        // erased.
        if (a && b) {
            NoticeKind k = pr.trigger ? NoticeKind::TriggerExit : NoticeKind::CollisionExit;
            btVector3 va = a->data_ ? VelocityOf(a->data_) : btVector3(0, 0, 0);
            btVector3 vb = b->data_ ? VelocityOf(b->data_) : btVector3(0, 0, 0);
            notices.push_back({k, pr.a, pr.b, vb - va, {}});
            notices.push_back({k, pr.b, pr.a, va - vb, {}});
        }
        it = pairs.erase(it);
    }
    // Handlers may add, move or destroy bodies: the world is not being walked any more.
    for (const Notice& n : notices) Dispatch(n);
}

void PhysicsWorld::Step(float dt) {
    if (dt <= 0.0f) return;
    // Advanced before contacts are gathered, so marks left by the previous step count as stale.
    ++stepIndex;
    // Body settings depend on the step length, so they are applied again only when it changes.
    if (dt != dampingStep) {
        dampingStep = dt;
        for (BodyData* b : bodies)
            if (b->body) ApplyBodySettings(b);
    }
    SyncIn();
    ParkUntouchable();
    // Saved after the sync and before the solver runs, for the relative velocity in enter notices.
    // Kinematic bodies are left out because VelocityOf reads theirs live.
    for (BodyData* b : bodies)
        if (!b->rb->isKinematic()) b->preVelocity = b->body->getLinearVelocity();
    // With zero substeps Bullet advances by exactly dt in one go and keeps no time of its own; the
    // engine already cuts time into fixed steps.
    world->stepSimulation(dt, 0, dt);
    WriteBack();
    GatherContacts();
}

// ---- queries ----

namespace {

bool Accepts(const ColliderData* cd, int mask, bool hitTriggers) {
    if (!cd) return false;
    if (cd->c->isTrigger() && !hitTriggers) return false;
    // The & 31 keeps the shift in range. With the mask ~4, layer 2 gives 0 and is refused, while
    // layer 3 gives 1.
    return (mask >> (cd->c->gameObject()->layer() & 31)) & 1;
}

struct RayCollector final : btCollisionWorld::RayResultCallback {
    const PhysicsWorld* w;
    int mask;
    bool triggers, all;
    btVector3 from, to;
    float length;
    std::vector<RaycastHit> hits;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!RayResultCallback::needsCollision(proxy)) return false;
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        // Drops trigger objects before their shapes are tested, which saves the exact ray test.
        return triggers || !w->IsTriggerObject(o);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // For a compound shape Bullet puts the child's index in m_triangleIndex; -1 means there is
        // no child to pick.
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderData* cd = w->ColliderFor(r.m_collisionObject, child);
        // Returning the fraction unchanged leaves the ray at its current length, so a refused
        // collider does not hide what lies behind it.
        if (!Accepts(cd, mask, triggers)) return m_closestHitFraction;
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        RaycastHit h;
        h.point = FromBt(from.lerp(to, r.m_hitFraction));
        h.normal = FromBt(n.normalized());
        // The fraction runs from 0 to 1 along the ray: 0.25 on a ray of length 20 is a distance of
        // 5.
        h.distance = r.m_hitFraction * length;
        h.collider = cd->c;
        h.rigidbody = cd->owner ? cd->owner->rb : nullptr;
        m_collisionObject = r.m_collisionObject;
        if (all) {
            hits.push_back(h);
            // The ray is not shortened, so colliders further away are still reported.
            return m_closestHitFraction;
        }
        // Shortening the ray makes Bullet skip anything beyond this hit, and assign replaces the
        // previous one, so at most one hit remains.
        m_closestHitFraction = r.m_hitFraction;
        hits.assign(1, h);
        return r.m_hitFraction;
    }
};

}  // namespace

namespace {

// One ray through the world; all = false keeps only the closest accepted hit.
std::vector<RaycastHit> CastRay(const PhysicsWorld* w, btCollisionWorld& world, Vector3 origin, Vector3 direction,
                                float length, int mask, bool hitTriggers, bool all) {
    RayCollector cb;
    cb.w = w;
    cb.mask = mask;
    cb.triggers = hitTriggers;
    cb.all = all;
    cb.from = ToBt(origin);
    cb.to = ToBt(origin + direction * length);
    cb.length = length;
    world.rayTest(cb.from, cb.to, cb);
    // A member is not moved out automatically on return; without std::move the vector would be
    // copied.
    return std::move(cb.hits);
}

}  // namespace

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int mask, bool hitTriggers,
                           RaycastHit* hit) {
    Vector3 d = direction.normalized();
    // Rejects a direction without length, and a distance that is zero, negative or NaN.
    if (d.sqrMagnitude() == 0.0f || !(maxDistance > 0.0f)) return false;
    SyncIn();
    UpdateBounds();
    // The cap turns the default infinite distance into a finite one. Infinity times a zero
    // direction component would be NaN and spoil the ray's end point.
    const auto hits = CastRay(this, *world, origin, d, std::min(maxDistance, 1e6f), mask, hitTriggers, false);
    if (hits.empty()) return false;
    if (hit) *hit = hits[0];
    return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int mask,
                                                 bool hitTriggers) {
    Vector3 d = direction.normalized();
    if (d.sqrMagnitude() == 0.0f || !(maxDistance > 0.0f)) return {};
    SyncIn();
    UpdateBounds();
    auto hits = CastRay(this, *world, origin, d, std::min(maxDistance, 1e6f), mask, hitTriggers, true);
    // Bullet reports hits in no order of distance. Hits at equal distance may come out in either
    // order.
    std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

namespace {
struct OverlapCollector final : btCollisionWorld::ContactResultCallback {
    const PhysicsWorld* w;
    const btCollisionObject* probe;
    int mask;
    bool triggers;
    std::vector<Collider*> found;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!ContactResultCallback::needsCollision(proxy)) return false;
        return triggers || !w->IsTriggerObject(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                             const btCollisionObjectWrapper* w1, int, int i1) override {
        // Bullet also reports points where shapes are merely close; a gap above 0.0001 does not
        // count as an overlap.
        if (cp.getDistance() > 1e-4f) return 0;
        const btCollisionObject* o = w1->getCollisionObject();
        int idx = i1;
        // The probe can arrive on either side, so the collider and its child index are taken from
        // the side that is not the probe.
        if (o == probe) {
            o = w0->getCollisionObject();
            idx = i0;
        }
        ColliderData* cd = w->ColliderFor(o, idx);
        if (!Accepts(cd, mask, triggers)) return 0;
        // Several contact points can name the same collider, but it is listed once.
        if (std::find(found.begin(), found.end(), cd->c) == found.end()) found.push_back(cd->c);
        return 0;
    }
};
}  // namespace

std::vector<Collider*> PhysicsWorld::Overlap(btCollisionShape& shape, const btTransform& pose, int mask, bool hitTriggers) {
    SyncIn();
    UpdateBounds();
    // Lives on the stack and is never added to the world, so the test leaves the simulation
    // unchanged.
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(pose);
    OverlapCollector cb;
    cb.w = this;
    cb.probe = &probe;
    cb.mask = mask;
    cb.triggers = hitTriggers;
    world->contactTest(&probe, cb);
    return cb.found;
}

// ---- public statics ----

namespace {
PhysicsWorld& W() { return PhysicsWorld::Get(); }
bool HitTriggers(QueryTriggerInteraction q) {
    // Only UseGlobal consults the world's switch; Collide gives true and Ignore gives false
    // whatever it says.
    return q == QueryTriggerInteraction::UseGlobal ? W().queriesHitTriggers : q == QueryTriggerInteraction::Collide;
}
bool ValidLayer(int l) { return l >= 0 && l < 32; }
}  // namespace

Transform* RaycastHit::transform() const {
    if (rigidbody) return rigidbody->transform();
    return collider ? collider->transform() : nullptr;
}

int LayerMask::NameToLayer(std::string_view name) {
    // Unnamed layers read as empty strings, so an empty name would otherwise match the first of
    // them.
    if (name.empty()) return -1;
    for (int i = 0; i < 32; ++i)
        if (W().layerNames[i] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) { return ValidLayer(layer) ? W().layerNames[layer] : std::string(); }

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    int mask = 0;
    for (std::string_view n : names) {
        int l = NameToLayer(n);
        // Unknown names are skipped silently. Names on layers 3 and 5 give 8 | 32 = 40; if no name
        // is known the mask is 0 and matches nothing.
        if (l >= 0) mask |= 1 << l;
    }
    return mask;
}

void LayerMask::SetLayerName(int layer, std::string name) {
    if (!ValidLayer(layer)) {
        Debug::LogError("LayerMask.SetLayerName: layer " + std::to_string(layer) + " is out of range");
        return;
    }
    W().layerNames[layer] = std::move(name);
}

Vector3 Physics::gravity() { return FromBt(W().gravity); }

void Physics::setGravity(Vector3 g) {
    PhysicsWorld& w = W();
    w.gravity = ToBt(g);
    w.world->setGravity(w.gravity);
    // Bodies are updated one by one so that those with gravity off keep theirs, and woken because
    // a sleeping body would not react to the change.
    for (BodyData* b : w.bodies) {
        if (!b->body || !b->rb->useGravity() || b->rb->isKinematic()) continue;
        b->body->setGravity(w.gravity);
        b->body->activate(true);
    }
}

int Physics::defaultSolverIterations() { return W().world->getSolverInfo().m_numIterations; }

void Physics::setDefaultSolverIterations(int n) {
    if (n < 1) {
        Debug::LogError("Physics.defaultSolverIterations must be at least 1");
        return;
    }
    W().world->getSolverInfo().m_numIterations = n;
}

bool Physics::queriesHitTriggers() { return W().queriesHitTriggers; }
void Physics::setQueriesHitTriggers(bool value) { W().queriesHitTriggers = value; }

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask, QueryTriggerInteraction q) {
    return W().Raycast(origin, direction, maxDistance, layerMask, HitTriggers(q), nullptr);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction q) {
    return W().Raycast(origin, direction, maxDistance, layerMask, HitTriggers(q), &hit);
}

std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                                            QueryTriggerInteraction q) {
    return W().RaycastAll(origin, direction, maxDistance, layerMask, HitTriggers(q));
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 center, float radius, int layerMask, QueryTriggerInteraction q) {
    if (!(radius > 0.0f)) return {};
    btSphereShape s(radius);
    return W().Overlap(s, btTransform(btQuaternion::getIdentity(), ToBt(center)), layerMask, HitTriggers(q));
}

std::vector<Collider*> Physics::OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation, int layerMask,
                                           QueryTriggerInteraction q) {
    // Signs are dropped, so (-1, 2, 1) is the same box as (1, 2, 1). A flat box with any zero
    // extent finds nothing.
    btVector3 h(std::fabs(halfExtents.x), std::fabs(halfExtents.y), std::fabs(halfExtents.z));
    if (h.x() <= 0.0f || h.y() <= 0.0f || h.z() <= 0.0f) return {};
    btBoxShape s(h);
    // Keeps the collision margin small against a thin box: a smallest half extent of 0.08 gives
    // 0.02, while from 0.16 upwards it stays at 0.04.
    s.setMargin(std::min(0.04f, 0.25f * std::min({h.x(), h.y(), h.z()})));
    return W().Overlap(s, btTransform(ToBt(orientation.normalized()), ToBt(center)), layerMask, HitTriggers(q));
}

bool Physics::CheckSphere(Vector3 center, float radius, int layerMask, QueryTriggerInteraction q) {
    return !OverlapSphere(center, radius, layerMask, q).empty();
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    if (!ValidLayer(layer1) || !ValidLayer(layer2)) {
        Debug::LogError("Physics.IgnoreLayerCollision: layer numbers must be between 0 and 31");
        return;
    }
    PhysicsWorld& w = W();
    if (ignore) {
        // Both rows change together so the matrix stays symmetric: ignoring 3 and 5 clears bit 5
        // in row 3 and bit 3 in row 5.
        w.layerMask[layer1] &= ~(1u << layer2);
        w.layerMask[layer2] &= ~(1u << layer1);
    } else {
        w.layerMask[layer1] |= 1u << layer2;
        w.layerMask[layer2] |= 1u << layer1;
    }
    w.refilter = true;
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    // An invalid layer number answers false, the same as a pair that does collide.
    if (!ValidLayer(layer1) || !ValidLayer(layer2)) return false;
    return !((W().layerMask[layer1] >> layer2) & 1u);
}

int Physics::GetLayerCollisionMask(int layer) {
    return ValidLayer(layer) ? static_cast<int>(W().layerMask[layer]) : 0;
}

void Physics::SyncTransforms() {
    W().SyncIn();
    // Bounds are refreshed after the sync so that they cover the new poses.
    W().UpdateBounds();
}

void Physics::Reset() { W().Reset(); }

// ---- server ----

namespace {
PhysicsServer* gServer = nullptr;
}

void PhysicsServer::Install() {
    if (gServer) return;
    PhysicsWorld::Get();
    gServer = new PhysicsServer();
    Engine::Get().AddServer(gServer);
}

void PhysicsServer::Shutdown() {
    if (!gServer) return;
    // Unregistered before it is deleted, so the engine is not left with a dangling pointer.
    Engine::Get().RemoveServer(gServer);
    delete gServer;
    gServer = nullptr;
}

bool PhysicsServer::installed() { return gServer != nullptr; }

void PhysicsServer::OnFixedStep(float dt) { W().Step(dt); }

void PhysicsServer::OnAfterFixedSteps() {
    float step = Time::fixedDeltaTime();
    // The share of a step not yet simulated: 0.005 s left over from a 0.02 s step gives 0.25. A
    // step of zero gives 1 instead of a division by zero, and the clamp holds a remainder longer
    // than one step at 1.
    float alpha = step > 0.0f ? Engine::Get().fixedStepRemainder() / step : 1.0f;
    W().Interpolate(std::clamp(alpha, 0.0f, 1.0f));
}

}  // namespace engine
