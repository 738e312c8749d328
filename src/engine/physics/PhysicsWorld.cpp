/*
 * Mirrors engine components into a Bullet world and carries the simulated poses back to their
 * transforms. Component hooks create a record per rigidbody, collider or joint; a collider joins
 * the nearest body at or above it in the hierarchy, or stands alone as a static. Before a step,
 * SyncIn pushes outside changes of transforms, layers and scales into Bullet and builds pending
 * joints; after it, WriteBack stores the results, and Interpolate blends the last two poses for
 * display. Transform version numbers tell the world's own writes from outside ones, so whoever
 * writes a transform here must record its new version. Bullet places a body at its centre of mass
 * while a transform sits at the object's origin, so poses shift by com on the way in and out.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {

// Friction and bounce combine by the stronger of the two modes (Average < Minimum < Multiply < Maximum).
int CombineModes(const btCollisionObject* o) { return std::max(o->getUserIndex2(), 0); }

// For inputs 0.6 and 0.2, Multiply gives 0.12, Minimum 0.2, Maximum 0.6 and the default branch the
// average, 0.4.
btScalar Combine(int mode, btScalar a, btScalar b) {
    switch (static_cast<PhysicMaterialCombine>(mode)) {
        case PhysicMaterialCombine::Minimum: return std::min(a, b);
        case PhysicMaterialCombine::Multiply: return a * b;
        case PhysicMaterialCombine::Maximum: return std::max(a, b);
        default: return (a + b) * 0.5f;
    }
}

// The friction mode sits in the low four bits. The result is capped at 10, since Multiply or
// Maximum of large coefficients could otherwise grow without bound.
btScalar CombinedFriction(const btCollisionObject* a, const btCollisionObject* b) {
    int mode = std::max(CombineModes(a) & 15, CombineModes(b) & 15);
    return std::min(Combine(mode, a->getFriction(), b->getFriction()), btScalar(10));
}

// The bounce mode is whatever lies above the low four bits, so the shift alone isolates it.
btScalar CombinedRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    int mode = std::max(CombineModes(a) >> 4, CombineModes(b) >> 4);
    return Combine(mode, a->getRestitution(), b->getRestitution());
}

// Packs both modes into one int for user index 2. Friction mode 1 with bounce mode 2 gives 1 | 32
// = 33, which reads back as 33 & 15 = 1 and 33 >> 4 = 2. The friction mode must fit in four bits
// or it spills into the bounce part.
int MaterialModes(const PhysicMaterial& m) {
    return static_cast<int>(m.frictionCombine) | (static_cast<int>(m.bounceCombine) << 4);
}

// Drag as a per-step velocity factor 1 / (1 + dt * drag), in Bullet's (1 - d)^dt form.
btScalar ToDamping(float drag, float dt) {
    // Besides meaning no damping, this guard keeps a zero step out of the division by dt below.
    if (drag <= 0.0f || dt <= 0.0f) return 0.0f;
    double f = 1.0 / (1.0 + static_cast<double>(dt) * drag);
    // Raising to 1/dt undoes the power of dt that Bullet applies each step. With drag 2 and dt
    // 0.02, f is about 0.9615 and d about 0.859; Bullet then takes (1 - 0.859)^0.02, which is
    // 0.9615 again.
    double d = 1.0 - std::pow(f, 1.0 / dt);
    return static_cast<btScalar>(std::clamp(d, 0.0, 1.0));
}

// Bullet asks this when two bounding boxes start to overlap, not on every step. A changed layer or
// flag therefore reaches an existing pair only once one of its objects has been taken out of the
// world and put back.
struct LayerFilter final : btOverlapFilterCallback {
    const PhysicsWorld* w = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        // Group and mask must agree both ways. InsertBody gives a body without solids group 0 and
        // mask 0, so it fails here and forms no pairs.
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        return w->ShouldCollide(static_cast<const btCollisionObject*>(p0->m_clientObject),
                                static_cast<const btCollisionObject*>(p1->m_clientObject));
    }
};

// A quaternion and its negative are the same rotation, hence the absolute value. The dot product
// is the cosine of half the angle between them, so this tolerance is about 0.16 degrees.
bool SameRotation(const btQuaternion& a, const btQuaternion& b) { return std::fabs(a.dot(b)) > 1.0f - 1e-6f; }

// The position limit is on the squared distance, so 1e-10 means 0.00001 units.
bool SamePose(const btTransform& a, const btTransform& b) {
    return (a.getOrigin() - b.getOrigin()).length2() < 1e-10f && SameRotation(a.getRotation(), b.getRotation());
}

btVector3 AbsScale(Vector3 s) { return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}; }

// A kind other than box or sphere is cast to a capsule, so adding a collider kind requires a case
// here as well as in BuildShape.
Vector3 CenterOf(const Collider* c) {
    switch (c->kind()) {
        case Collider::Kind::Box: return static_cast<const BoxCollider*>(c)->center();
        case Collider::Kind::Sphere: return static_cast<const SphereCollider*>(c)->center();
        default: return static_cast<const CapsuleCollider*>(c)->center();
    }
}

// Measures the bounding box, not the true volume: a sphere of radius 1 counts as 8. It only weighs
// the parts of a body against each other, and the floor keeps the total in RebuildBody above zero
// for its division.
float Volume(const btCollisionShape* s) {
    btVector3 mn, mx;
    s->getAabb(btTransform::getIdentity(), mn, mx);
    btVector3 e = mx - mn;
    return std::max(e.x() * e.y() * e.z(), 1e-9f);
}

// A root has depth 0, its children 1, so sorting by this value puts parents ahead of their
// descendants.
int Depth(const Transform* t) {
    int d = 0;
    for (const Transform* p = t->parent(); p; p = p->parent()) ++d;
    return d;
}

// Bullet lets a body sleep once its speeds stayed under the limits on every step for a while; a
// single step of joint-limit or contact flicker on a light limb starts that wait again, so a fallen
// figure never sleeps. Rest is judged on a short running mean of the squared speeds instead.
struct RestingWorld final : btDiscreteDynamicsWorld {
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    // Replaces Bullet's own pass. The sleep timer grows while the averaged speeds stay under the
    // limits and restarts at zero when either one exceeds its limit.
    void updateActivationState(btScalar timeStep) override {
        // One spike of squared speed S lifts the mean by a tenth of S and then fades by a factor
        // of 0.9 per step, leaving about a third of that after ten steps.
        constexpr float kMix = 0.1f;  // about ten steps
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* body = m_nonStaticRigidBodies[i];
            if (!body) continue;
            const int state = body->getActivationState();
            // Bodies that are asleep or barred from sleeping keep their timer and running means as
            // they are.
            if (state != ISLAND_SLEEPING && state != DISABLE_DEACTIVATION) {
                float lin = body->getLinearVelocity().length2(), ang = body->getAngularVelocity().length2();
                // The running means live in BodyData, so an object without that user index is
                // judged by its raw speeds.
                if (body->getUserIndex() == kBodyObject) {
                    auto* b = static_cast<BodyData*>(body->getUserPointer());
                    b->restLin += (lin - b->restLin) * kMix;
                    b->restAng += (ang - b->restAng) * kMix;
                    lin = b->restLin;
                    ang = b->restAng;
                }
                const float tl = body->getLinearSleepingThreshold(), ta = body->getAngularSleepingThreshold();
                if (lin < tl * tl && ang < ta * ta) {
                    body->setDeactivationTime(body->getDeactivationTime() + timeStep);
                } else {
                    body->setDeactivationTime(0.0f);
                    body->setActivationState(ACTIVE_TAG);
                }
            }
            if (body->wantsSleeping()) {
                if (body->isStaticOrKinematicObject()) {
                    body->setActivationState(ISLAND_SLEEPING);
                } else {
                    // This is only a request: Bullet's island pass puts touching bodies to sleep
                    // together, once none of them still needs to stay awake.
                    if (body->getActivationState() == ACTIVE_TAG) body->setActivationState(WANTS_DEACTIVATION);
                    if (body->getActivationState() == ISLAND_SLEEPING) {
                        // Clears leftover speed so that the body doesn't resume an old drift when
                        // something wakes it.
                        body->setAngularVelocity(btVector3(0, 0, 0));
                        body->setLinearVelocity(btVector3(0, 0, 0));
                    }
                }
            } else if (body->getActivationState() != DISABLE_DEACTIVATION) {
                body->setActivationState(ACTIVE_TAG);
            }
        }
    }
};

}  // namespace

// Scale is left out because Bullet poses are rigid; shapes, centres and anchors get the scale
// multiplied in separately.
btTransform PoseOf(const Transform* t) { return btTransform(ToBt(t->rotation()), ToBt(t->position())); }

PhysicsWorld& PhysicsWorld::Get() {
    // Never freed: components may outlive every other static at exit.
    static PhysicsWorld* w = new PhysicsWorld();
    return *w;
}

PhysicsWorld::PhysicsWorld() {
    config = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
    broadphase = std::make_unique<btDbvtBroadphase>();
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    world = std::make_unique<RestingWorld>(dispatcher.get(), broadphase.get(), solver.get(), config.get());
    // Bullet keeps a plain pointer to the filter, so the world object holds ownership in a member
    // for as long as the pair cache may call it.
    auto f = std::make_unique<LayerFilter>();
    f->w = this;
    filter = std::move(f);
    world->getPairCache()->setOverlapFilterCallback(filter.get());
    // Bullet now refreshes bounds for active objects only. Whatever moves a sleeping object must
    // update its bounds itself, as PlaceStatic and UpdateBounds do.
    world->setForceUpdateAllAabbs(false);
    world->setGravity(gravity);
    world->getSolverInfo().m_restitutionVelocityThreshold = 2.0f;
    world->getSolverInfo().m_numIterations = kDefaultSolverIterations;
    // These hooks are global variables in Bullet, so they apply to every Bullet world in the
    // process.
    gCalculateCombinedFrictionCallback = &CombinedFriction;
    gCalculateCombinedRestitutionCallback = &CombinedRestitution;
    // A rigid body must have a shape, so bodies without solid colliders share this one; their zero
    // group and mask keep it from touching things.
    emptyShape = std::make_unique<btSphereShape>(0.01f);
    DefaultLayers();
}

// Restores the names and the collision matrix. Each row is a bit mask of the layers that layer
// meets.
void PhysicsWorld::DefaultLayers() {
    layerNames.fill({});
    layerNames[0] = "Default";
    layerNames[1] = "TransparentFX";
    layerNames[2] = "Ignore Raycast";
    layerNames[4] = "Water";
    layerNames[5] = "UI";
    layerNames[8] = "Ground";
    layerNames[9] = "OnlyGround";
    layerMask.fill(0xFFFFFFFFu);
    // Loose limbs and dropped items touch the ground and nothing else.
    for (int i = 0; i < 32; ++i) {
        bool collide = i == 8;
        if (collide) continue;
        // Both the row and the column are cleared because ShouldCollide reads only one of the two
        // rows. Afterwards row 9 holds just bit 8, or 0x100, so layer 9 doesn't even meet itself.
        layerMask[9] &= ~(1u << i);
        layerMask[i] &= ~(1u << 9);
    }
}

// Restores world-wide settings and leaves the existing bodies, colliders and joints in place.
void PhysicsWorld::Reset() {
    gravity = btVector3(0.0f, -9.81f, 0.0f);
    world->setGravity(gravity);
    // Bullet's setGravity passes the new value on to awake bodies only, so each body gets its
    // gravity again here, including the sleeping ones.
    for (BodyData* b : bodies)
        if (b->body) ApplyBodySettings(b);
    queriesHitTriggers = true;
    world->getSolverInfo().m_numIterations = kDefaultSolverIterations;
    DefaultLayers();
    pairs.clear();
    // The pairs Bullet already holds were accepted under the old matrix; this makes the next
    // SyncIn reinsert the objects so that they are filtered again.
    refilter = true;
    staticsDirty = bodyLayersDirty = true;
}

// ---- what Bullet objects stand for ----

ColliderData* PhysicsWorld::ColliderFor(const btCollisionObject* o, int childIndex) const {
    // Maps a hit on a Bullet object back to a collider. The user index tells which record type the
    // user pointer holds and must be checked before the cast.
    if (!o) return nullptr;
    if (o->getUserIndex() == kColliderObject) return static_cast<ColliderData*>(o->getUserPointer());
    if (o->getUserIndex() != kBodyObject) return nullptr;
    auto* b = static_cast<BodyData*>(o->getUserPointer());
    if (b->solids.empty()) return nullptr;
    // RebuildBody adds compound children in the order of solids, so a child index is also an index
    // into that list.
    if (b->compound && childIndex >= 0 && childIndex < static_cast<int>(b->solids.size())) return b->solids[childIndex];
    // Reached for a body with a single bare shape, or when the caller has no usable child index;
    // the first solid then stands for the whole body.
    return b->solids[0];
}

// Triggers below a body have their own collision object and are left out of its shape, so an
// object of the body kind is not a trigger.
bool PhysicsWorld::IsTriggerObject(const btCollisionObject* o) const {
    return o->getUserIndex() == kColliderObject && static_cast<ColliderData*>(o->getUserPointer())->c->isTrigger();
}

namespace {
// The defaults describe a plain static: no body, not dynamic, and open to collisions.
struct ObjInfo {
    int layer = 0;
    const BodyData* body = nullptr;
    bool trigger = false, dynamic = false, detect = true;
};

ObjInfo InfoOf(const btCollisionObject* o) {
    ObjInfo i;
    if (o->getUserIndex() == kBodyObject) {
        auto* b = static_cast<const BodyData*>(o->getUserPointer());
        i.layer = b->layer;
        i.body = b;
    } else if (o->getUserIndex() == kColliderObject) {
        auto* cd = static_cast<const ColliderData*>(o->getUserPointer());
        i.layer = cd->layer;
        i.body = cd->owner;
        i.trigger = cd->c->isTrigger();
    }
    // Runs for a body and for a trigger that belongs to one, so a trigger follows its owner's
    // kinematic and detection settings.
    if (i.body) {
        i.dynamic = !i.body->rb->isKinematic();
        i.detect = i.body->rb->detectCollisions();
    }
    return i;
}
}  // namespace

// Final word on whether two objects may form a pair. The tests read flags held outside Bullet, so
// a change to one of them needs the object reinserted before it takes effect.
bool PhysicsWorld::ShouldCollide(const btCollisionObject* a, const btCollisionObject* b) const {
    ObjInfo ia = InfoOf(a), ib = InfoOf(b);
    // Keeps a body from meeting its own triggers. The null test matters: two statics both have no
    // body and must not count as the same one here.
    if (ia.body && ia.body == ib.body) return false;
    if (!ia.detect || !ib.detect) return false;
    // Only the row of a's layer is read, so the matrix has to stay symmetric or the answer would
    // depend on the order of the pair. Masking with 31 keeps the shifts within 32 bits.
    if (!((layerMask[ia.layer & 31] >> (ib.layer & 31)) & 1u)) return false;
    // Triggers need a body on one side; solid contacts need a dynamic one.
    if (ia.trigger || ib.trigger) return ia.body || ib.body;
    return ia.dynamic || ib.dynamic;
}

// ---- shapes and bodies ----

BodyData* PhysicsWorld::FindOwner(Collider* c, const Rigidbody* except) const {
    // Starts at the collider's own object and climbs, so the nearest Rigidbody wins over one
    // further up.
    for (Transform* t = c->transform(); t; t = t->parent()) {
        Rigidbody* r = t->gameObject()->GetComponent<Rigidbody>();
        // The climb stops at the first Rigidbody even if it has no record yet. The result is then
        // null, the collider stands as a static, and AddBody adopts it later.
        if (r && r != except) return r->body_;
    }
    return nullptr;
}

// Makes a shape in world units from the collider's size and scale. The centre offset isn't part of
// it; LocalPose adds that.
void PhysicsWorld::BuildShape(ColliderData* cd) {
    Collider* c = cd->c;
    btVector3 s = AbsScale(c->transform()->lossyScale());
    // Kept so that later syncs can tell a scale change, which needs a new shape, from a plain
    // move.
    cd->scale = s;
    std::unique_ptr<btCollisionShape> shape;
    switch (c->kind()) {
        case Collider::Kind::Box: {
            Vector3 size = static_cast<BoxCollider*>(c)->size();
            // Bullet takes half extents: size 2 at scale 3 gives 3. The floor keeps a flat or
            // zero-sized box from collapsing.
            btVector3 half(std::max(std::fabs(size.x) * s.x() * 0.5f, 1e-4f), std::max(std::fabs(size.y) * s.y() * 0.5f, 1e-4f),
                           std::max(std::fabs(size.z) * s.z() * 0.5f, 1e-4f));
            auto box = std::make_unique<btBoxShape>(half);
            // Bullet carves the margin out of the box, so a thin box needs a smaller one. A
            // thinnest half extent of 0.02 gives a margin of 0.005 in place of 0.04.
            box->setMargin(std::min(0.04f, 0.25f * std::min({half.x(), half.y(), half.z()})));
            shape = std::move(box);
            break;
        }
        case Collider::Kind::Sphere: {
            // A sphere can't be stretched, so the largest axis scale decides its radius.
            float r = std::fabs(static_cast<SphereCollider*>(c)->radius()) * std::max({s.x(), s.y(), s.z()});
            shape = std::make_unique<btSphereShape>(std::max(r, 1e-4f));
            break;
        }
        case Collider::Kind::Capsule: {
            auto* cap = static_cast<CapsuleCollider*>(c);
            // The direction indexes the scale vector, 0 for x, 1 for y and 2 for z, and must stay
            // in that range.
            int dir = cap->direction();
            float axisScale = s[dir];
            // The two axes across the capsule, found by wrapping round: direction 2 yields axes 0
            // and 1.
            float radial = std::max(s[(dir + 1) % 3], s[(dir + 2) % 3]);
            float r = std::max(std::fabs(cap->radius()) * radial, 1e-4f);
            // Bullet wants the distance between the cap centres, not the full height: height 2
            // with radius 0.5 gives 1. A capsule shorter than its diameter ends up at 0, which is
            // a sphere.
            float h = std::max(std::fabs(cap->height()) * axisScale - 2.0f * r, 0.0f);
            if (dir == 0) shape = std::make_unique<btCapsuleShapeX>(r, h);
            else if (dir == 2) shape = std::make_unique<btCapsuleShapeZ>(r, h);
            else shape = std::make_unique<btCapsuleShape>(r, h);
            break;
        }
    }
    // This frees the previous shape, so a Bullet object still in the world with the old one has to
    // be taken out first and given the new pointer afterwards.
    cd->shape = std::move(shape);
}

// Gives the collider's pose relative to owner, or its world pose when owner is null.
btTransform PhysicsWorld::LocalPose(const ColliderData* cd, const Transform* owner) const {
    const Transform* t = cd->c->transform();
    // The signed scale is used here, unlike for sizes, so a mirrored object has its offset on the
    // mirrored side.
    Vector3 center = Vector3::Scale(CenterOf(cd->c), t->lossyScale());
    btTransform world = PoseOf(t) * btTransform(btQuaternion::getIdentity(), ToBt(center));
    if (!owner) return world;
    return PoseOf(owner).inverseTimes(world);
}

// Gives the pose of the object's origin, not of the centre of mass. With com (0,1,0) and an
// unrotated body at height 5, the object is at height 4. A dynamic body must already have its
// Bullet body; a kinematic one is read from its motion target.
btTransform PhysicsWorld::ObjectPose(const BodyData* b) const {
    const btTransform& w = b->rb->isKinematic() ? b->motion.target : b->body->getWorldTransform();
    btTransform pose = w;
    pose.setOrigin(w.getOrigin() - w.getBasis() * b->com);
    return pose;
}

// Pushes the component's settings to Bullet in full, so it can run again after a change. It reads
// solids, unitInertia and the collision shape, which RebuildBody therefore sets beforehand.
void PhysicsWorld::ApplyBodySettings(BodyData* b) {
    Rigidbody* rb = b->rb;
    btRigidBody* body = b->body.get();
    bool kin = rb->isKinematic_;
    int flags = body->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (kin) {
        body->setMassProps(0.0f, btVector3(0, 0, 0));
        body->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
        // Bullet reads the pose from a motion state as soon as it is attached, so the target has
        // to hold the current pose first or the body would jump.
        b->motion.target = body->getWorldTransform();
        body->setMotionState(&b->motion);
        body->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        body->setCollisionFlags(flags);
        body->setMotionState(nullptr);
        // Bullet takes zero mass to mean static, so a dynamic body keeps a tiny positive mass.
        float m = std::max(rb->mass_, 1e-7f);
        // unitInertia was worked out for a mass of 1, and inertia grows in proportion to mass.
        body->setMassProps(m, b->unitInertia * m);
        // Only the state left from being kinematic is replaced; a dynamic body that is asleep
        // isn't woken by a settings change.
        if (body->getActivationState() == DISABLE_DEACTIVATION) body->forceActivationState(ACTIVE_TAG);
        body->setDeactivationTime(0.0f);
    }
    body->updateInertiaTensor();
    if (rb->useGravity_ && !kin) {
        // The flag decides whether Bullet may overwrite this body's gravity when it is added or
        // when the world's gravity changes.
        body->setFlags(body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body->setGravity(gravity);
    } else {
        body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body->setGravity(btVector3(0, 0, 0));
    }
    // A set dampingStep takes precedence, because the damping value is only right for the step
    // length it was computed with.
    float dt = dampingStep > 0.0f ? dampingStep : Time::fixedDeltaTime();
    body->setDamping(ToDamping(rb->drag_, dt), ToDamping(rb->angularDrag_, dt));
    RigidbodyConstraints c = rb->constraints_;
    body->setLinearFactor(btVector3(HasFlag(c, RigidbodyConstraints::FreezePositionX) ? 0.0f : 1.0f,
                                    HasFlag(c, RigidbodyConstraints::FreezePositionY) ? 0.0f : 1.0f,
                                    HasFlag(c, RigidbodyConstraints::FreezePositionZ) ? 0.0f : 1.0f));
    body->setAngularFactor(btVector3(HasFlag(c, RigidbodyConstraints::FreezeRotationX) ? 0.0f : 1.0f,
                                     HasFlag(c, RigidbodyConstraints::FreezeRotationY) ? 0.0f : 1.0f,
                                     HasFlag(c, RigidbodyConstraints::FreezeRotationZ) ? 0.0f : 1.0f));
    if (rb->detection_ != CollisionDetectionMode::Discrete && !b->solids.empty()) {
        btVector3 center;
        btScalar radius;
        body->getCollisionShape()->getBoundingSphere(center, radius);
        // The inner sphere of the smallest part keeps thin limbs from tunnelling.
        btScalar inner = radius;
        for (ColliderData* cd : b->solids) {
            btVector3 mn, mx;
            cd->shape->getAabb(btTransform::getIdentity(), mn, mx);
            btVector3 e = (mx - mn) * 0.5f;
            inner = std::min(inner, std::min({e.x(), e.y(), e.z()}));
        }
        // With a smallest half extent of 0.1, the swept test starts once a step moves the body
        // more than 0.05 and uses a sphere of radius 0.08, small enough to fit inside the part.
        body->setCcdMotionThreshold(inner * 0.5f);
        body->setCcdSweptSphereRadius(inner * 0.8f);
    } else {
        body->setCcdMotionThreshold(0.0f);
        body->setCcdSweptSphereRadius(0.0f);
    }
    if (!b->solids.empty()) {
        // A Bullet body has one surface, so the first solid's material stands for all the others
        // on the same body.
        const PhysicMaterial& m = b->solids[0]->c->material();
        body->setFriction(m.dynamicFriction);
        body->setRestitution(m.bounciness);
        body->setRollingFriction(m.rollingFriction);
        body->setSpinningFriction(m.rollingFriction);
        body->setUserIndex2(MaterialModes(m));
    } else {
        body->setUserIndex2(0);
    }
    // Sleep by kinetic energy per unit mass (0.5 v^2 + 0.5 w.I.w / m). Bullet compares speeds, so
    // the turning limit comes from the largest moment: at that rate no axis holds more energy.
    const float e = rb->sleepThreshold_;
    const btVector3& u = b->unitInertia;
    const float widest = std::max({u.x(), u.y(), u.z(), 1e-6f});
    // For a threshold of 0.005 the linear limit is sqrt(0.01) = 0.1; with a largest unit moment of
    // 0.4 the turning limit is sqrt(0.01 / 0.4), about 0.158.
    body->setSleepingThresholds(std::sqrt(2.0f * e), std::sqrt(2.0f * e / widest));
}

void PhysicsWorld::InsertBody(BodyData* b) {
    if (b->inWorld) return;
    // Without solids the placeholder shape must not collide, so group and mask are both zero; the
    // body still moves and can hold joints.
    int group = b->solids.empty() ? 0 : 1;
    world->addRigidBody(b->body.get(), group, group ? -1 : 0);
    // Adding a body can hand it the world's gravity, so zero is set again afterwards where gravity
    // doesn't apply.
    if (!b->rb->useGravity_ || b->rb->isKinematic_) b->body->setGravity(btVector3(0, 0, 0));
    b->inWorld = true;
}

void PhysicsWorld::ExtractBody(BodyData* b) {
    if (!b->inWorld) return;
    world->removeRigidBody(b->body.get());
    b->inWorld = false;
}

// Recomputes shape, centre of mass and inertia from the current colliders while keeping the object
// where it is. It also creates the Bullet body on the first call, and runs whenever a collider
// joins, leaves or changes relative to the body.
void PhysicsWorld::RebuildBody(BodyData* b) {
    bodyLayersDirty = true;
    Rigidbody* rb = b->rb;
    Transform* t = rb->transform();
    // Must be read before com changes below, since ObjectPose uses the old centre of mass to find
    // the object's origin.
    btTransform objPose = b->body ? ObjectPose(b) : PoseOf(t);
    // Marks the transform as already seen, so the next SyncIn doesn't take the starting pose for a
    // teleport.
    if (!b->body) b->version = t->version();
    bool wasIn = b->inWorld;
    ExtractBody(b);
    // Constraint frames are stored relative to the centre of mass, which may be about to move. The
    // joints keep their own frames and are built again in the next SyncIn.
    DropJointsOf(b);
    b->scale = AbsScale(t->lossyScale());
    b->childColliders = false;
    auto refresh = [&](ColliderData* cd) {
        // An existing shape is reused unless the scale has changed since it was built.
        if (cd->shape == nullptr || !(cd->scale - AbsScale(cd->c->transform()->lossyScale())).fuzzyZero()) {
            // A trigger's own collision object stays in the world: it lets go of the old shape first.
            const bool reinsert = cd->object && cd->inWorld;
            if (reinsert) ExtractStatic(cd);
            BuildShape(cd);
            if (cd->object) cd->object->setCollisionShape(cd->shape.get());
            if (reinsert) InsertStatic(cd);
        }
        cd->local = LocalPose(cd, t);
        cd->version = cd->c->transform()->version();
        // SyncIn watches single colliders only when this is set, because one on the body's own
        // object can't shift against it.
        if (cd->c->gameObject() != rb->gameObject()) b->childColliders = true;
    };
    for (ColliderData* cd : b->solids) refresh(cd);
    for (ColliderData* cd : b->triggers) refresh(cd);

    btCollisionShape* shape = nullptr;
    btVector3 inertia(0.1f, 0.1f, 0.1f);
    b->compound.reset();
    if (b->solids.empty()) {
        shape = emptyShape.get();
        b->com.setZero();
    } else if (b->solids.size() == 1 && SameRotation(b->solids[0]->local.getRotation(), btQuaternion::getIdentity())) {
        // A lone unrotated solid needs no compound: the body uses its shape directly and the
        // centre of mass moves to the collider's centre.
        shape = b->solids[0]->shape.get();
        b->com = b->solids[0]->local.getOrigin();
        shape->calculateLocalInertia(1.0f, inertia);
    } else {
        // Mass spreads by volume; the centre of mass is where the volumes balance.
        float total = 0.0f;
        btVector3 com(0, 0, 0);
        for (ColliderData* cd : b->solids) {
            float v = Volume(cd->shape.get());
            total += v;
            com += cd->local.getOrigin() * v;
        }
        // Volume 1 at x = 0 and volume 3 at x = 4 balance at 12 / 4 = 3.
        com /= total;
        b->com = com;
        b->compound = std::make_unique<btCompoundShape>(false, static_cast<int>(b->solids.size()));
        inertia.setZero();
        for (ColliderData* cd : b->solids) {
            btTransform child = cd->local;
            // Children are placed around the centre of mass because that is the origin of the
            // Bullet body.
            child.setOrigin(cd->local.getOrigin() - com);
            b->compound->addChildShape(child, cd->shape.get());
            float m = Volume(cd->shape.get()) / total;
            btVector3 li;
            cd->shape->calculateLocalInertia(m, li);
            btVector3 d = child.getOrigin();
            // Parallel axis rule: a part of mass m at distance d adds m times d squared to each
            // axis across the offset. In the example above the parts sit at -3 and +1 with masses
            // 0.25 and 0.75, adding 2.25 + 0.75 = 3 about y and z.
            inertia += li + btVector3(d.y() * d.y() + d.z() * d.z(), d.x() * d.x() + d.z() * d.z(),
                                      d.x() * d.x() + d.y() * d.y()) * m;
        }
        shape = b->compound.get();
    }
    b->unitInertia = inertia;

    btTransform bodyPose = objPose * btTransform(btQuaternion::getIdentity(), b->com);
    if (!b->body) {
        // The mass of 1 is provisional; ApplyBodySettings sets the real mass and inertia further
        // down.
        btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, shape, inertia);
        info.m_startWorldTransform = bodyPose;
        b->body = std::make_unique<btRigidBody>(info);
        b->body->setUserPointer(b);
        b->body->setUserIndex(kBodyObject);
        // The component holds the velocities while no Bullet body exists, so motion resumes where
        // RemoveBody left it.
        b->body->setLinearVelocity(ToBt(rb->velocity_));
        b->body->setAngularVelocity(ToBt(rb->angularVelocity_));
        b->prevPose = b->curPose = objPose;
    } else {
        b->body->setCollisionShape(shape);
        b->body->setWorldTransform(bodyPose);
        // Moving the interpolation pose along keeps a shift of the centre of mass from looking
        // like movement.
        b->body->setInterpolationWorldTransform(bodyPose);
    }
    b->motion.target = bodyPose;
    ApplyBodySettings(b);
    if (rb->isKinematic_) b->motion.target = bodyPose;
    if (wasIn || !b->inWorld) InsertBody(b);
    // Runs after the pose is settled. A trigger in this list must already have its own collision
    // object, which Attach sees to.
    for (ColliderData* cd : b->triggers) PlaceTrigger(cd, objPose);
    jointsDirty = true;
}

// Serves lone statics and also the trigger objects of bodies. The layer is refreshed before adding
// because the pair filter reads it from the record.
void PhysicsWorld::InsertStatic(ColliderData* cd) {
    if (cd->inWorld) return;
    cd->layer = cd->c->gameObject()->layer();
    world->addCollisionObject(cd->object.get(), 1, -1);
    cd->inWorld = true;
    staticsDirty = true;
}

void PhysicsWorld::ExtractStatic(ColliderData* cd) {
    if (!cd->inWorld) return;
    world->removeCollisionObject(cd->object.get());
    cd->inWorld = false;
    staticsDirty = true;
}

// Moves a static to its transform's pose. It also works before insertion, in which case it only
// sets the pose and version.
void PhysicsWorld::PlaceStatic(ColliderData* cd) {
    btTransform pose = LocalPose(cd, nullptr);
    // Compared before the pose is overwritten, so a version change without real movement wakes
    // nothing.
    bool moved = cd->inWorld && !SamePose(pose, cd->object->getWorldTransform());
    cd->object->setWorldTransform(pose);
    cd->object->setInterpolationWorldTransform(pose);
    cd->version = cd->c->transform()->version();
    if (!cd->inWorld) return;
    // The object is asleep as far as Bullet is concerned, so its bounds would otherwise stay at
    // the old place.
    world->updateSingleAabb(cd->object.get());
    if (!moved) return;
    // Bodies resting on a moved static would otherwise sleep on in the air.
    for (int i = 0, n = dispatcher->getNumManifolds(); i < n; ++i) {
        btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        const btCollisionObject* other = m->getBody0() == cd->object.get()   ? m->getBody1()
                                         : m->getBody1() == cd->object.get() ? m->getBody0()
                                                                             : nullptr;
        if (other) const_cast<btCollisionObject*>(other)->activate(true);
    }
}

// No bounds update is needed here: a body's trigger is barred from sleeping, so Bullet refreshes
// its bounds along with the active objects.
void PhysicsWorld::PlaceTrigger(ColliderData* cd, const btTransform& ownerPose) {
    btTransform pose = ownerPose * cd->local;
    cd->object->setWorldTransform(pose);
    cd->object->setInterpolationWorldTransform(pose);
}

// Puts a collider record in the world under owner, or as a static when owner is null. The record
// must not be attached already, or it would be listed twice.
void PhysicsWorld::Attach(ColliderData* cd, BodyData* owner) {
    cd->owner = owner;
    Collider* c = cd->c;
    if (!cd->shape) BuildShape(cd);
    // A solid under a body is just part of that body's shape; a static or a trigger needs a
    // collision object of its own.
    bool ownObject = !owner || c->isTrigger_;
    if (ownObject) {
        if (!cd->object) {
            cd->object = std::make_unique<btCollisionObject>();
            cd->object->setUserPointer(cd);
            cd->object->setUserIndex(kColliderObject);
        }
        cd->object->setCollisionShape(cd->shape.get());
        int flags = c->isTrigger_ ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
        flags |= owner ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
        cd->object->setCollisionFlags(flags);
        // Statics never wake by themselves; moving one wakes what touches it.
        cd->object->forceActivationState(owner ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
        cd->object->setFriction(c->material_.dynamicFriction);
        cd->object->setRestitution(c->material_.bounciness);
        cd->object->setRollingFriction(c->material_.rollingFriction);
        cd->object->setSpinningFriction(c->material_.rollingFriction);
        cd->object->setUserIndex2(MaterialModes(c->material_));
    }
    if (!owner) {
        statics.push_back(cd);
        // Moves of watched transforms raise a shared counter, which lets SyncIn skip the scan of
        // statics while none has moved.
        c->transform()->Watch();
        // Placed before insertion so that the broadphase sees the right bounds from the start.
        PlaceStatic(cd);
        InsertStatic(cd);
        return;
    }
    if (c->isTrigger_) owner->triggers.push_back(cd);
    else owner->solids.push_back(cd);
    RebuildBody(owner);
    // Inserted only now, because RebuildBody has just worked out the trigger's local pose and
    // placed its object.
    if (c->isTrigger_) InsertStatic(cd);
}

// Undoes Attach but keeps the shape and collision object for reuse; the former owner is rebuilt
// without this collider.
void PhysicsWorld::Detach(ColliderData* cd) {
    BodyData* owner = cd->owner;
    if (cd->object) ExtractStatic(cd);
    if (!owner) {
        statics.erase(std::remove(statics.begin(), statics.end(), cd), statics.end());
        return;
    }
    // Both lists are searched because the trigger flag may have changed since the collider was
    // attached.
    owner->solids.erase(std::remove(owner->solids.begin(), owner->solids.end(), cd), owner->solids.end());
    owner->triggers.erase(std::remove(owner->triggers.begin(), owner->triggers.end(), cd), owner->triggers.end());
    cd->owner = nullptr;
    RebuildBody(owner);
}

// ---- component hooks ----

void PhysicsWorld::AddBody(Rigidbody* rb) {
    if (rb->body_) return;
    auto* b = new BodyData();
    b->rb = rb;
    // Must be set before the search below, since FindOwner returns this pointer and the new body
    // would otherwise find no colliders to adopt.
    rb->body_ = b;
    b->layer = rb->gameObject()->layer();
    bodies.push_back(b);
    bodyLayersDirty = true;
    orderDirty = true;
    // Colliders below that now belong to this body move over from their static or parent body.
    std::vector<ColliderData*> adopt;
    for (Collider* c : rb->gameObject()->GetComponentsInChildren<Collider>()) {
        ColliderData* cd = c->data_;
        // Skips colliders without a record, those already here, and those with a nearer Rigidbody
        // between them and this one.
        if (!cd || cd->owner == b || FindOwner(c, nullptr) != b) continue;
        Detach(cd);
        adopt.push_back(cd);
    }
    for (ColliderData* cd : adopt) {
        // Solids join the lists directly and share one rebuild. Triggers wait for Attach, which
        // also sets their object's flags and puts it in the world.
        if (cd->c->isTrigger_) continue;
        cd->owner = b;
        b->solids.push_back(cd);
    }
    if (!b->solids.empty()) b->layer = b->solids[0]->c->gameObject()->layer();
    RebuildBody(b);
    for (ColliderData* cd : adopt)
        if (cd->c->isTrigger_) Attach(cd, b);
    if (rb->sleepRequested_) {
        b->body->setActivationState(ISLAND_SLEEPING);
        rb->sleepRequested_ = false;
    }
}

void PhysicsWorld::RemoveBody(Rigidbody* rb) {
    BodyData* b = rb->body_;
    if (!b) return;
    // Constraints point at the Bullet body, which is destroyed with the record at the end.
    DropJointsOf(b);
    if (b->body && !rb->isKinematic_) {
        // Saved on the component so that a later AddBody can start the new body with the same
        // motion.
        rb->velocity_ = FromBt(b->body->getLinearVelocity());
        rb->angularVelocity_ = FromBt(b->body->getAngularVelocity());
    }
    ExtractBody(b);
    // A copy, because the body's own lists are cleared before the colliders are attached
    // elsewhere.
    std::vector<ColliderData*> orphans = b->solids;
    orphans.insert(orphans.end(), b->triggers.begin(), b->triggers.end());
    for (ColliderData* cd : orphans) {
        if (cd->object) ExtractStatic(cd);
        cd->owner = nullptr;
    }
    b->solids.clear();
    b->triggers.clear();
    bodies.erase(std::remove(bodies.begin(), bodies.end(), b), bodies.end());
    rb->body_ = nullptr;
    for (ColliderData* cd : orphans) {
        if (cd->c->destroyRequested()) {
            // Going away with its object: keep it out of the world until its own removal.
            statics.push_back(cd);
            continue;
        }
        // Skipping rb lets the search climb past it to a body further up; without that it would
        // stop at rb and make the collider a static.
        Attach(cd, FindOwner(cd->c, rb));
    }
    delete b;
}

void PhysicsWorld::BodySettingsChanged(BodyData* b) {
    if (b && b->body) ApplyBodySettings(b);
}

void PhysicsWorld::KinematicChanged(BodyData* b) {
    if (!b || !b->body) return;
    // The flag has already flipped by now, so the pose comes from the side that was in charge
    // before: Bullet for a body just made kinematic, the motion target for one just released.
    btTransform pose = b->rb->isKinematic_ ? b->body->getWorldTransform() : b->motion.target;
    bool wasIn = b->inWorld;
    // The pair filter and Bullet's own lists depend on whether a body is dynamic, so it is taken
    // out before the settings change and added again after.
    ExtractBody(b);
    if (!b->rb->isKinematic_) {
        b->body->setWorldTransform(pose);
        b->body->setInterpolationWorldTransform(pose);
        b->prevPose = b->curPose = ObjectPose(b);
        // Makes WriteBack handle the body at least once, even if it falls asleep in the very next
        // step.
        b->wasActive = true;
    }
    ApplyBodySettings(b);
    if (wasIn) InsertBody(b);
    b->body->activate(true);
}

void PhysicsWorld::AddCollider(Collider* c) {
    if (c->data_) return;
    auto* cd = new ColliderData();
    cd->c = c;
    // The id, not the pointer, goes into the pair keys that ForgetPairs searches.
    cd->id = nextColliderId++;
    cd->layer = c->gameObject()->layer();
    c->data_ = cd;
    Attach(cd, FindOwner(c, nullptr));
}

void PhysicsWorld::RemoveCollider(Collider* c) {
    ColliderData* cd = c->data_;
    if (!cd) return;
    Detach(cd);
    ForgetPairs(cd->id);
    c->data_ = nullptr;
    delete cd;
}

// Finds the owner again after a hierarchy change and moves the collider only if the owner differs.
void PhysicsWorld::ReHome(Collider* c) {
    ColliderData* cd = c->data_;
    if (!cd) return;
    BodyData* owner = FindOwner(c, nullptr);
    if (owner == cd->owner) {
        // With the same owner a collider on a child object may still sit elsewhere relative to the
        // body; one on the body's own object can't.
        if (owner && c->gameObject() != owner->rb->gameObject()) RebuildBody(owner);
        else if (!owner) PlaceStatic(cd);
        return;
    }
    Detach(cd);
    Attach(cd, owner);
}

void PhysicsWorld::ColliderChanged(Collider* c) {
    ColliderData* cd = c->data_;
    if (!cd) return;
    Detach(cd);
    // Dropped only after Detach, because until then the owner's shape still refers to it.
    cd->shape.reset();
    Attach(cd, FindOwner(c, nullptr));
}

void PhysicsWorld::ForgetPairs(std::uint32_t id) {
    for (auto it = pairs.begin(); it != pairs.end();) {
        // A key holds two collider ids, one in each 32-bit half, and either may match.
        std::uint32_t lo = static_cast<std::uint32_t>(it->first), hi = static_cast<std::uint32_t>(it->first >> 32);
        if (lo == id || hi == id) it = pairs.erase(it);
        else ++it;
    }
}

// ---- joints ----

void PhysicsWorld::AddJoint(Joint* j) {
    // Only records the joint. The constraint is made in SyncIn, because the bodies may not exist
    // or be in the world yet.
    if (j->data_) return;
    auto* jd = new JointData();
    jd->joint = j;
    j->data_ = jd;
    joints.push_back(jd);
    jointsDirty = true;
}

void PhysicsWorld::RemoveJoint(Joint* j) {
    JointData* jd = j->data_;
    if (!jd) return;
    // The world holds a plain pointer to the constraint, so it must let go before the record is
    // deleted.
    if (jd->constraint) world->removeConstraint(jd->constraint.get());
    joints.erase(std::remove(joints.begin(), joints.end(), jd), joints.end());
    j->data_ = nullptr;
    delete jd;
}

void PhysicsWorld::JointChanged(Joint* j) {
    JointData* jd = j->data_;
    if (!jd) return;
    if (jd->constraint) world->removeConstraint(jd->constraint.get());
    jd->constraint.reset();
    jd->a = jd->b = nullptr;
    // The frames are measured anew from the current poses, unlike in DropJointsOf, which keeps
    // them so that a rebuilt body retains the joint's rest pose.
    jd->framesSet = false;
    jointsDirty = true;
}

// Removes the constraints that use this body and marks them for rebuilding. Clearing a and b also
// prevents stale pointers when the body record is about to be deleted.
void PhysicsWorld::DropJointsOf(BodyData* b) {
    for (JointData* jd : joints) {
        if (jd->a != b && jd->b != b) continue;
        if (jd->constraint) world->removeConstraint(jd->constraint.get());
        jd->constraint.reset();
        jd->a = jd->b = nullptr;
        jointsDirty = true;
    }
}

void PhysicsWorld::BuildJoint(JointData* jd) {
    Joint* j = jd->joint;
    Rigidbody* ra = j->GetComponent<Rigidbody>();
    // The joint just stays without a constraint. RebuildBody sets jointsDirty, so it is tried
    // again once the body is there.
    if (!ra || !ra->body_ || !ra->body_->inWorld) return;
    Rigidbody* rbB = j->connected_.get();
    // A connected body that was set but isn't ready must be waited for; going on would pin the
    // joint to the world instead.
    if (j->hasConnected_ && (!rbB || !rbB->body_ || !rbB->body_->inWorld)) return;
    if (rbB == ra) return;
    BodyData* a = ra->body_;
    BodyData* b = rbB ? rbB->body_ : nullptr;
    btTransform poseA = ObjectPose(a);
    if (!jd->framesSet) {
        btVector3 x = ToBt(j->axis_);
        if (x.length2() < 1e-12f) x = btVector3(1, 0, 0);
        x.normalize();
        btVector3 y = j->kind() == Joint::Kind::Character ? ToBt(static_cast<CharacterJoint*>(j)->swingAxis_) : btVector3(0, 1, 0);
        // Removes the part of y that runs along x so the two are perpendicular: x (1,0,0) and y
        // (1,1,0) leave (0,1,0).
        y -= x * x.dot(y);
        // The swing axis was parallel to the main axis and nothing is left of it, so any
        // perpendicular direction is taken.
        if (y.length2() < 1e-8f) {
            btVector3 q;
            btPlaneSpace1(x, y, q);
        }
        y.normalize();
        btVector3 z = x.cross(y);
        // Bullet's constructor takes rows, so listing the components this way puts the three axes
        // in the columns.
        btMatrix3x3 basis(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
        btVector3 sa = AbsScale(ra->transform()->lossyScale());
        jd->frameA = btTransform(basis, ToBt(j->anchor_) * sa);
        btTransform worldFrame = poseA * jd->frameA;
        if (b) {
            // Expresses the same world frame in the other body's space, which makes the present
            // relative pose the joint's rest pose.
            jd->frameB = ObjectPose(b).inverseTimes(worldFrame);
            btVector3 sb = AbsScale(rbB->transform()->lossyScale());
            if (j->autoConfigure_) {
                btVector3 o = jd->frameB.getOrigin();
                // The anchor is stored without scale, so the offset is divided by it: 3 units at
                // scale 2 become 1.5. A scale of almost zero leaves the value undivided.
                j->connectedAnchor_ = {sb.x() > 1e-8f ? o.x() / sb.x() : o.x(), sb.y() > 1e-8f ? o.y() / sb.y() : o.y(),
                                       sb.z() > 1e-8f ? o.z() / sb.z() : o.z()};
            } else {
                jd->frameB.setOrigin(ToBt(j->connectedAnchor_) * sb);
            }
        } else {
            jd->frameB = worldFrame;
            if (j->autoConfigure_) j->connectedAnchor_ = FromBt(worldFrame.getOrigin());
            else jd->frameB.setOrigin(ToBt(j->connectedAnchor_));
        }
        jd->framesSet = true;
    }
    btTransform fa = jd->frameA, fb = jd->frameB;
    // The stored frames are relative to the objects' origins, Bullet's to the centres of mass.
    // Shifting copies lets the stored ones survive a change of com.
    fa.setOrigin(fa.getOrigin() - a->com);
    if (b) fb.setOrigin(fb.getOrigin() - b->com);
    btRigidBody& bodyB = b ? *b->body : btTypedConstraint::getFixedBody();
    if (j->kind() == Joint::Kind::Character) {
        auto* cj = static_cast<CharacterJoint*>(j);
        const float rad = SIMD_RADS_PER_DEG;
        float low = std::clamp(cj->lowTwist_.limit, -180.0f, 180.0f), high = std::clamp(cj->highTwist_.limit, -180.0f, 180.0f);
        if (low > high) std::swap(low, high);
        // Bullet's twist limit is symmetric: turn the frame to the middle of the range instead.
        fb = fb * btTransform(btQuaternion(btVector3(1, 0, 0), 0.5f * (low + high) * rad));
        auto c = std::make_unique<btConeTwistConstraint>(*a->body, bodyB, fa, fb);
        // Bullet's first span is the swing about the frame's z axis and the second about y, which
        // was built from the swing axis, so swing2_ comes first.
        c->setLimit(std::fabs(cj->swing2_.limit) * rad, std::fabs(cj->swing1_.limit) * rad, 0.5f * (high - low) * rad);
        jd->constraint = std::move(c);
    } else {
        jd->constraint = std::make_unique<btFixedConstraint>(*a->body, bodyB, fa, fb);
    }
    // The second argument tells Bullet to disable collisions between the joined bodies, hence the
    // negation.
    world->addConstraint(jd->constraint.get(), !j->enableCollision_);
    jd->a = a;
    jd->b = b;
    a->body->activate(true);
    if (b) b->body->activate(true);
}

// ---- stepping ----

void PhysicsWorld::SortBodies() {
    // Parents must come first: writing a parent's transform carries its children along, and each
    // child is then set to its own simulated pose.
    for (BodyData* b : bodies) b->depth = Depth(b->rb->transform());
    std::stable_sort(bodies.begin(), bodies.end(), [](const BodyData* x, const BodyData* y) { return x->depth < y->depth; });
    orderDirty = false;
}

// Brings Bullet up to date with the components before a step. Bodies go first, then statics, then
// joints, because a joint needs the final poses and centres of mass of its bodies.
void PhysicsWorld::SyncIn() {
    if (orderDirty) SortBodies();
    if (refilter) {
        // The collision matrix changed: let the broadphase ask again.
        refilter = false;
        for (BodyData* b : bodies)
            if (b->inWorld) { ExtractBody(b); InsertBody(b); }
        for (BodyData* b : bodies)
            for (ColliderData* cd : b->triggers)
                if (cd->inWorld) { ExtractStatic(cd); InsertStatic(cd); }
        for (ColliderData* cd : statics)
            if (cd->inWorld) { ExtractStatic(cd); InsertStatic(cd); }
    }
    // A body's layer is its first solid's: look again only when a layer or a body's shape changed.
    const unsigned long long layerChanges = GameObject::LayerChanges();
    const bool checkLayers = bodyLayersDirty || layerChanges != seenBodyLayerChanges;
    bodyLayersDirty = false;
    seenBodyLayerChanges = layerChanges;
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        BodyData* b = bodies[i];
        Rigidbody* rb = b->rb;
        Transform* t = rb->transform();
        if (checkLayers) {
            int layer = (b->solids.empty() ? rb->gameObject() : b->solids[0]->c->gameObject())->layer();
            if (layer != b->layer) {
                b->layer = layer;
                if (b->inWorld) { ExtractBody(b); InsertBody(b); }
            }
            for (ColliderData* cd : b->triggers) {
                int l = cd->c->gameObject()->layer();
                if (l != cd->layer) {
                    ExtractStatic(cd);
                    InsertStatic(cd);
                }
            }
        }
        bool kin = rb->isKinematic_;
        // WriteBack and Interpolate record the version after their own writes, so a difference
        // means that something else moved the transform.
        if (t->version() != b->version) {
            b->version = t->version();
            if (!(b->scale - AbsScale(t->lossyScale())).fuzzyZero()) {
                // RebuildBody takes the pose from Bullet and not from the transform, so the new
                // pose has to be there first.
                b->body->setWorldTransform(PoseOf(t) * btTransform(btQuaternion::getIdentity(), b->com));
                b->motion.target = b->body->getWorldTransform();
                RebuildBody(b);
            }
            btTransform pose = PoseOf(t);
            btTransform bodyPose = pose * btTransform(btQuaternion::getIdentity(), b->com);
            if (kin) {
                b->motion.target = bodyPose;
                // The interpolation pose is left behind on purpose: Bullet derives a kinematic
                // body's velocity from the difference, which lets it push what it meets.
                b->body->setWorldTransform(bodyPose);
            } else {
                b->body->setWorldTransform(bodyPose);
                b->body->setInterpolationWorldTransform(bodyPose);
                b->body->activate(true);
                // Both poses are set so that Interpolate doesn't draw a slide across the teleport.
                b->prevPose = b->curPose = pose;
            }
        }
        if (b->childColliders) {
            bool rebuild = false;
            for (ColliderData* cd : b->solids) {
                unsigned v = cd->c->transform()->version();
                if (v == cd->version) continue;
                cd->version = v;
                // A new version doesn't prove that the collider moved against its body, so only a
                // different local pose or scale costs a rebuild.
                if (!SamePose(LocalPose(cd, t), cd->local) ||
                    !(cd->scale - AbsScale(cd->c->transform()->lossyScale())).fuzzyZero())
                    rebuild = true;
            }
            for (ColliderData* cd : b->triggers) {
                unsigned v = cd->c->transform()->version();
                if (v == cd->version) continue;
                cd->version = v;
                // A trigger isn't part of the body's shape, so a new local pose is enough; its
                // object is placed further down.
                cd->local = LocalPose(cd, t);
            }
            if (rebuild) RebuildBody(b);
        }
        if (b->hasMoveP || b->hasMoveR) {
            // Starting from the current pose keeps the rotation when only a position was
            // requested, and the other way round.
            btTransform pose = ObjectPose(b);
            if (b->hasMoveP) pose.setOrigin(b->moveP);
            if (b->hasMoveR) pose.setRotation(b->moveR);
            b->hasMoveP = b->hasMoveR = false;
            btTransform bodyPose = pose * btTransform(btQuaternion::getIdentity(), b->com);
            if (kin) {
                b->motion.target = bodyPose;
                b->body->setWorldTransform(bodyPose);
                // Here the request came from the body and not from its transform, so WriteBack has
                // to copy the pose out.
                b->kinematicMoved = true;
            } else {
                b->body->setWorldTransform(bodyPose);
                b->body->activate(true);
            }
        }
        if (!b->triggers.empty()) {
            btTransform pose = ObjectPose(b);
            for (ColliderData* cd : b->triggers) PlaceTrigger(cd, pose);
        }
    }
    const unsigned long long staticMoves = Transform::WatchedChanges();
    if (staticsDirty || staticMoves != seenStaticMoves || layerChanges != seenLayerChanges) {
        // Cleared before the call, because SyncStatics may set it again by reinserting objects;
        // that costs one more scan in the next sync.
        staticsDirty = false;
        seenStaticMoves = staticMoves;
        seenLayerChanges = layerChanges;
        SyncStatics();
    }
    if (jointsDirty) {
        jointsDirty = false;
        for (JointData* jd : joints)
            if (!jd->constraint) BuildJoint(jd);
    }
}

void PhysicsWorld::SyncStatics() {
    for (ColliderData* cd : statics) {
        // Skips colliders that RemoveBody keeps listed but out of the world while they await
        // destruction.
        if (!cd->inWorld) continue;
        Transform* t = cd->c->transform();
        int l = cd->c->gameObject()->layer();
        if (l != cd->layer) {
            ExtractStatic(cd);
            InsertStatic(cd);
        }
        if (t->version() == cd->version) continue;
        // The object leaves the world while its shape is replaced, since BuildShape frees the old
        // one.
        if (!(cd->scale - AbsScale(t->lossyScale())).fuzzyZero()) {
            ExtractStatic(cd);
            BuildShape(cd);
            cd->object->setCollisionShape(cd->shape.get());
            InsertStatic(cd);
        }
        PlaceStatic(cd);
    }
    // Collected for ParkUntouchable as one bit per layer that holds a static trigger.
    staticTriggerLayers = 0;
    for (ColliderData* cd : statics)
        if (cd->inWorld && cd->c->isTrigger()) staticTriggerLayers |= 1u << (cd->layer & 31);
}

void PhysicsWorld::ParkUntouchable() {
    // A kinematic body only meets dynamic bodies and triggers. Animated limbs of standing figures
    // (layer "OnlyGround") meet neither, yet moved their bounds through the broadphase every step.
    std::uint32_t touchable = staticTriggerLayers;
    for (BodyData* b : bodies) {
        // A body that has become dynamic again must not keep the mark from its kinematic time.
        if (!b->rb->isKinematic_) b->parked = false;
        if (!b->inWorld) continue;
        if (!b->rb->isKinematic_) touchable |= 1u << (b->layer & 31);
        for (ColliderData* cd : b->triggers) touchable |= 1u << (cd->layer & 31);
    }
    for (BodyData* b : bodies) {
        if (!b->inWorld || !b->rb->isKinematic_) continue;
        btRigidBody* body = b->body.get();
        // With the default matrix, layer 9 meets only layer 8, so a kinematic body there is parked
        // while no dynamic body or trigger is on layer 8.
        const bool park = (layerMask[b->layer & 31] & touchable) == 0;
        // The activation state is compared as well because ApplyBodySettings makes a kinematic
        // body active again without touching the parked flag.
        if (park == b->parked && body->getActivationState() == (park ? ISLAND_SLEEPING : DISABLE_DEACTIVATION)) continue;
        b->parked = park;
        if (park) {
            body->forceActivationState(ISLAND_SLEEPING);
        } else {
            // No sweep from where it was parked: that would push with a made-up velocity.
            body->setInterpolationWorldTransform(body->getWorldTransform());
            body->forceActivationState(DISABLE_DEACTIVATION);
            world->updateSingleAabb(body);
        }
    }
}

// Bullet's own pass skips sleeping objects, and parked bodies count as such even though their
// transforms still move them, so they are updated one by one.
void PhysicsWorld::UpdateBounds() {
    world->updateAabbs();
    for (BodyData* b : bodies)
        if (b->parked && b->inWorld) world->updateSingleAabb(b->body.get());
}

// Copies the simulated poses to the transforms after a step, parents before children.
void PhysicsWorld::WriteBack() {
    for (BodyData* b : bodies) {
        if (!b->inWorld) continue;
        Rigidbody* rb = b->rb;
        Transform* t = rb->transform();
        if (rb->isKinematic_) {
            // Other kinematic bodies follow their transform, so there is nothing to copy back.
            if (!b->kinematicMoved) continue;
            b->kinematicMoved = false;
            btTransform pose = ObjectPose(b);
            t->SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
        } else {
            btRigidBody* body = b->body.get();
            bool active = body->isActive();
            // A body that has just fallen asleep is handled once more, so that its previous and
            // current poses can meet.
            if (!active && !b->wasActive) continue;
            b->wasActive = active;
            btVector3 w = body->getAngularVelocity();
            float maxW = rb->maxAngularVelocity_;
            // Scales the whole vector, which limits the rate of turn and keeps its axis.
            if (w.length2() > maxW * maxW) body->setAngularVelocity(w * (maxW / w.length()));
            btTransform pose = ObjectPose(b);
            // An active body shifts its last pose into prevPose; for a sleeping one both are equal
            // and blending stands still.
            b->prevPose = active ? b->curPose : pose;
            b->curPose = pose;
            // Interpolated bodies get their transform from Interpolate instead, which also records
            // the version.
            if (rb->interpolation_ != RigidbodyInterpolation::None) continue;
            t->SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
        }
        b->version = t->version();
        if (b->childColliders) {
            // The write may also have changed the versions of child transforms; recording them
            // spares SyncIn a needless check.
            for (ColliderData* cd : b->solids) cd->version = cd->c->transform()->version();
            for (ColliderData* cd : b->triggers) cd->version = cd->c->transform()->version();
        }
    }
}

// Writes blended poses to the transforms only; the poses in Bullet stay as simulated. Alpha runs
// from 0 at the previous pose to 1 at the current one.
void PhysicsWorld::Interpolate(float alpha) {
    std::vector<const Transform*> written;
    auto movedByWrite = [&written](const Transform* t) {
        // Climbs the parents to see whether an earlier write in this call carried the transform
        // along. This relies on bodies being sorted by depth.
        for (const Transform* p = t->parent(); p; p = p->parent())
            if (std::find(written.begin(), written.end(), p) != written.end()) return true;
        return false;
    };
    auto record = [](BodyData* b, Transform* t) {
        b->version = t->version();
        if (b->childColliders) {
            for (ColliderData* cd : b->solids) cd->version = cd->c->transform()->version();
            for (ColliderData* cd : b->triggers) cd->version = cd->c->transform()->version();
        }
    };
    for (BodyData* b : bodies) {
        Rigidbody* rb = b->rb;
        if (!b->inWorld || rb->isKinematic_) continue;
        Transform* t = rb->transform();
        if (rb->interpolation_ == RigidbodyInterpolation::None) {
            // A plain body below an interpolated one was carried off its pose by that write.
            if (written.empty() || t->version() == b->version || !movedByWrite(t)) continue;
            t->SetPositionAndRotation(FromBt(b->curPose.getOrigin()), FromBt(b->curPose.getRotation()));
            record(b, t);
            written.push_back(t);
            continue;
        }
        // Nothing new to write if this step was already handled with the same alpha, or if the
        // body is at rest and alpha makes no difference.
        bool settled = b->interpolatedStep == stepIndex && (b->interpolatedAlpha == alpha || !b->wasActive);
        if (settled && (written.empty() || !movedByWrite(t))) continue;
        b->interpolatedStep = stepIndex;
        b->interpolatedAlpha = alpha;
        // From x = 2 to x = 4 with alpha 0.25 the body is shown at 2.5.
        btVector3 p = b->prevPose.getOrigin().lerp(b->curPose.getOrigin(), alpha);
        btQuaternion q = b->prevPose.getRotation().slerp(b->curPose.getRotation(), alpha);
        t->SetPositionAndRotation(FromBt(p), FromBt(q));
        record(b, t);
        written.push_back(t);
    }
}

}  // namespace engine
