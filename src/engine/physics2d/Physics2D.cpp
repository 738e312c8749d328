// The 2D world on Box2D and its components.
#include <box2d/box2d.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/PhysicsServer2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/physics2d/SpringJoint2D.h"

namespace engine {

struct Collider2DData;

// Lives from AddBody to RemoveBody. hasMove marks a target waiting for the next step; moved marks
// a kinematic body whose velocity was made up for the current step and has to be cleared after it.
struct Body2DData {
    Rigidbody2D* rb = nullptr;
    b2Body* body = nullptr;
    std::vector<Collider2DData*> colliders;
    unsigned version = 0;
    bool hasMove = false, moved = false;
    b2Vec2 move{0, 0};
};

// While attached, either owner is set and the fixture hangs on that body, or ownBody is set and
// the collider has a static body to itself. Both are null between Detach and Attach.
struct Collider2DData {
    Collider2D* c = nullptr;
    Body2DData* owner = nullptr;
    b2Body* ownBody = nullptr;  // static colliders
    b2Fixture* fixture = nullptr;
    unsigned version = 0;
};

struct Joint2DData {
    SpringJoint2D* j = nullptr;
    // Null while the joint waits for its bodies; SyncIn tries to build it when jointsDirty is set.
    b2Joint* joint = nullptr;
};

namespace {

constexpr float kDeg2Rad = 0.017453292f;

b2Vec2 Planar(Vector3 v) { return {v.x, v.y}; }
float AngleOf(const Transform* t) { return t->eulerAngles().z * kDeg2Rad; }

struct ContactRecord {
    Ref<Collider2D> a, b;
    bool trigger;
};

// Only records new touches. Box2D is locked during its step and bodies must not be created or
// destroyed then, so Step hands the records to components afterwards. The user data is the
// Collider2DData that BuildFixture stored.
struct Listener final : b2ContactListener {
    std::vector<ContactRecord>* out = nullptr;
    void BeginContact(b2Contact* contact) override {
        auto* a = reinterpret_cast<Collider2DData*>(contact->GetFixtureA()->GetUserData().pointer);
        auto* b = reinterpret_cast<Collider2DData*>(contact->GetFixtureB()->GetUserData().pointer);
        if (!a || !b) return;
        // One sensor is enough to make the touch a trigger event for both sides.
        out->push_back({a->c, b->c, contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor()});
    }
};

}  // namespace

struct Physics2DWorld {
    static Physics2DWorld& Get() {
        static Physics2DWorld* w = new Physics2DWorld();  // outlives every component at exit
        return *w;
    }

    b2World world{b2Vec2(0.0f, -9.81f)};
    std::vector<Body2DData*> bodies;
    std::vector<Collider2DData*> statics;
    std::vector<Joint2DData*> joints;
    std::vector<ContactRecord> contacts;
    Listener listener;
    bool jointsDirty = false;

    Physics2DWorld() {
        listener.out = &contacts;
        world.SetContactListener(&listener);
    }

    // Walks from the collider's object up to the root. except is a body on its way out that
    // GetComponent can still find; passing over it lets its colliders go to a body higher up. A
    // null result makes Attach build a static body.
    Body2DData* FindOwner(Collider2D* c, const Rigidbody2D* except) const {
        for (Transform* t = c->transform(); t; t = t->parent()) {
            Rigidbody2D* r = t->gameObject()->GetComponent<Rigidbody2D>();
            if (r && r != except) return r->body_;
        }
        return nullptr;
    }

    static b2BodyType TypeOf(RigidbodyType2D t) {
        return t == RigidbodyType2D::Dynamic ? b2_dynamicBody : t == RigidbodyType2D::Kinematic ? b2_kinematicBody : b2_staticBody;
    }

    // Gives the body exactly mass_ while its shapes decide the centre and the spread. Fixtures
    // have density 1, so a 2 by 1 box starts with mass 2 and inertia 0.833; for mass_ 6 both are
    // multiplied by 3, giving 6 and 2.5. Box2D recomputes mass from density whenever fixtures
    // change, so this must run again after each such change.
    void ApplyMass(Body2DData* b) {
        if (b->body->GetType() != b2_dynamicBody) return;
        b2MassData md;
        b->body->ResetMassData();
        b->body->GetMassData(&md);
        float m = std::max(b->rb->mass_, 1e-4f);
        // Without any shape mass there is nothing to scale, so a small inertia and a centre at the
        // body's origin stand in.
        if (md.mass > 0.0f) {
            md.I *= m / md.mass;
        } else {
            md.I = m * 0.1f;
            md.center.SetZero();
        }
        md.mass = m;
        if (b->rb->freezeRotation_) md.I = 0.0f;
        b->body->SetMassData(&md);
    }

    // ApplyMass comes last because SetType and SetFixedRotation can make Box2D recompute the mass
    // from the fixtures and discard the value set earlier.
    void ApplySettings(Body2DData* b) {
        Rigidbody2D* rb = b->rb;
        b->body->SetType(TypeOf(rb->type_));
        b->body->SetLinearDamping(rb->drag_);
        b->body->SetAngularDamping(rb->angularDrag_);
        b->body->SetGravityScale(rb->gravityScale_);
        b->body->SetFixedRotation(rb->freezeRotation_);
        ApplyMass(b);
        b->body->SetAwake(true);
    }

    // The target body must exist and have its pose before this runs, since the shape is expressed
    // in that body's frame.
    void BuildFixture(Collider2DData* cd) {
        Collider2D* c = cd->c;
        b2Body* body = cd->owner ? cd->owner->body : cd->ownBody;
        const Transform* ct = c->transform();
        Vector3 scale = ct->lossyScale();
        float sx = std::fabs(scale.x), sy = std::fabs(scale.y);
        // The shape's centre and turn in the body's frame.
        b2Vec2 center = Planar(ct->TransformPoint(Vector3(c->offset_)));
        float angle = AngleOf(ct);
        if (cd->owner) {
            // With the body at (2, 0) turned by 90 degrees, a shape centred at (2, 3) in the world
            // gets the local centre (3, 0). A collider turned by 120 degrees then has a local
            // angle of 30.
            center = b2MulT(body->GetTransform(), center);
            angle -= body->GetAngle();
        } else {
            center = b2MulT(body->GetTransform(), center);
            // A static collider's own body already carries its turn; adding it to the shape would
            // apply it twice.
            angle = 0.0f;
        }
        b2FixtureDef def;
        // Only the shapes' relative weight matters here, as ApplyMass scales the total to mass_.
        def.density = 1.0f;
        def.friction = 0.4f;
        def.isSensor = c->isTrigger_;
        def.userData.pointer = reinterpret_cast<uintptr_t>(cd);
        if (c->kind() == Collider2D::Kind::Box) {
            Vector2 size = static_cast<BoxCollider2D*>(c)->size();
            b2PolygonShape box;
            // SetAsBox takes half extents: size 2 at scale 3 gives 3. Absolute values accept
            // mirrored scales, and the lower bound keeps a size of zero from producing a
            // degenerate polygon.
            box.SetAsBox(std::max(std::fabs(size.x) * sx * 0.5f, 1e-3f), std::max(std::fabs(size.y) * sy * 0.5f, 1e-3f),
                         center, angle);
            def.shape = &box;
            cd->fixture = body->CreateFixture(&def);
        } else {
            b2CircleShape circle;
            circle.m_p = center;
            // A circle cannot become an ellipse, so the larger scale wins: radius 0.5 at scale (2,
            // 3) gives 1.5.
            circle.m_radius = std::max(std::fabs(static_cast<CircleCollider2D*>(c)->radius()) * std::max(sx, sy), 1e-3f);
            def.shape = &circle;
            cd->fixture = body->CreateFixture(&def);
        }
        cd->version = ct->version();
    }

    // Expects a collider that is not attached. The owner or ownBody has to be set before
    // BuildFixture, which picks its body from them, and mass follows the fixture because creating
    // it resets the body's mass.
    void Attach(Collider2DData* cd, Body2DData* owner) {
        cd->owner = owner;
        if (owner) {
            owner->colliders.push_back(cd);
            BuildFixture(cd);
            ApplyMass(owner);
            return;
        }
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position = Planar(cd->c->transform()->position());
        def.angle = AngleOf(cd->c->transform());
        cd->ownBody = world.CreateBody(&def);
        statics.push_back(cd);
        BuildFixture(cd);
    }

    // Leaves the collider without fixture or body, ready for Attach or deletion. Calling it on a
    // collider that is already loose only forgets its contacts.
    void Detach(Collider2DData* cd) {
        if (cd->owner) {
            auto& list = cd->owner->colliders;
            list.erase(std::remove(list.begin(), list.end(), cd), list.end());
            if (cd->fixture) cd->owner->body->DestroyFixture(cd->fixture);
            ApplyMass(cd->owner);
        } else if (cd->ownBody) {
            DropJointsOn(cd->ownBody);
            world.DestroyBody(cd->ownBody);
            statics.erase(std::remove(statics.begin(), statics.end(), cd), statics.end());
        }
        cd->fixture = nullptr;
        cd->ownBody = nullptr;
        cd->owner = nullptr;
        ForgetContacts(cd->c);
    }

    // Drops pending records that name this collider, so none is delivered for a fixture that has
    // been taken down.
    void ForgetContacts(Collider2D* c) {
        contacts.erase(std::remove_if(contacts.begin(), contacts.end(),
                                      [c](const ContactRecord& r) { return r.a.getEvenIfDying() == c || r.b.getEvenIfDying() == c; }),
                       contacts.end());
    }

    // Must run before a body is destroyed: Box2D destroys attached joints along with it, which
    // would leave jd->joint dangling. The entries stay in the list, and jointsDirty lets SyncIn
    // try them again.
    void DropJointsOn(b2Body* body) {
        for (Joint2DData* jd : joints) {
            if (!jd->joint || (jd->joint->GetBodyA() != body && jd->joint->GetBodyB() != body)) continue;
            world.DestroyJoint(jd->joint);
            jd->joint = nullptr;
            jointsDirty = true;
        }
    }

    // Does nothing if the body is already in the world. body_ is set and the Box2D body created
    // before the colliders are gathered, because FindOwner and Attach depend on them.
    void AddBody(Rigidbody2D* rb) {
        if (rb->body_) return;
        auto* b = new Body2DData();
        b->rb = rb;
        rb->body_ = b;
        b2BodyDef def;
        def.type = TypeOf(rb->type_);
        def.position = Planar(rb->transform()->position());
        def.angle = AngleOf(rb->transform());
        def.linearVelocity = b2Vec2(rb->velocity_.x, rb->velocity_.y);
        def.angularVelocity = rb->angularVelocity_ * kDeg2Rad;
        b->body = world.CreateBody(&def);
        b->body->GetUserData().pointer = reinterpret_cast<uintptr_t>(b);
        b->version = rb->transform()->version();
        bodies.push_back(b);
        for (Collider2D* c : rb->gameObject()->GetComponentsInChildren<Collider2D>()) {
            Collider2DData* cd = c->data_;
            // Skips colliders that are not registered, already belong here, or have a nearer body
            // of their own.
            if (!cd || cd->owner == b || FindOwner(c, nullptr) != b) continue;
            Detach(cd);
            Attach(cd, b);
        }
        ApplySettings(b);
        // Joints that were waiting for this body can now be built.
        jointsDirty = true;
    }

    void RemoveBody(Rigidbody2D* rb) {
        Body2DData* b = rb->body_;
        if (!b) return;
        // Saved so that the motion carries on when AddBody creates the body again.
        rb->velocity_ = {b->body->GetLinearVelocity().x, b->body->GetLinearVelocity().y};
        rb->angularVelocity_ = b->body->GetAngularVelocity() / kDeg2Rad;
        // A copy is needed because b is deleted before its colliders find a new home.
        std::vector<Collider2DData*> orphans = b->colliders;
        for (Collider2DData* cd : orphans) {
            cd->fixture = nullptr;  // destroyed with the body
            cd->owner = nullptr;
            ForgetContacts(cd->c);
        }
        DropJointsOn(b->body);
        world.DestroyBody(b->body);
        bodies.erase(std::remove(bodies.begin(), bodies.end(), b), bodies.end());
        rb->body_ = nullptr;
        delete b;
        // By now body_ is null and rb is passed as except, so the colliders go to a body above or
        // become static. Those about to be destroyed are left loose.
        for (Collider2DData* cd : orphans)
            if (!cd->c->destroyRequested()) Attach(cd, FindOwner(cd->c, rb));
    }

    void AddCollider(Collider2D* c) {
        if (c->data_) return;
        auto* cd = new Collider2DData();
        cd->c = c;
        c->data_ = cd;
        Attach(cd, FindOwner(c, nullptr));
    }

    void RemoveCollider(Collider2D* c) {
        Collider2DData* cd = c->data_;
        if (!cd) return;
        Detach(cd);
        c->data_ = nullptr;
        delete cd;
    }

    // Takes the collider down and attaches it from scratch, so a new shape, trigger flag or owner
    // all go through one path. An unregistered collider is skipped and reads its settings on the
    // next AddCollider.
    void ColliderChanged(Collider2D* c) {
        Collider2DData* cd = c->data_;
        if (!cd) return;
        Detach(cd);
        Attach(cd, FindOwner(c, nullptr));
    }

    void BuildJoint(Joint2DData* jd) {
        SpringJoint2D* j = jd->j;
        Rigidbody2D* own = j->GetComponent<Rigidbody2D>();
        Rigidbody2D* other = j->connected_.get();
        // Returns without a joint until both bodies are in the world; the next time jointsDirty is
        // set, it is tried again.
        if (!own || !own->body_ || !other || !other->body_ || own == other) return;
        b2DistanceJointDef def;
        def.bodyA = own->body_->body;
        def.bodyB = other->body_->body;
        def.localAnchorA = b2Vec2(j->anchor_.x, j->anchor_.y);
        def.localAnchorB = b2Vec2(j->connectedAnchor_.x, j->connectedAnchor_.y);
        def.collideConnected = j->enableCollision_;
        // Takes the present gap between the anchors as the rest length, so the joint starts
        // unstretched: anchors at (0, 0) and (3, 4) give 5. Each rebuild measures again and
        // overwrites distance_.
        if (j->autoDistance_) {
            b2Vec2 d = def.bodyB->GetWorldPoint(def.localAnchorB) - def.bodyA->GetWorldPoint(def.localAnchorA);
            j->distance_ = std::max(d.Length(), 0.005f);
        }
        def.length = j->distance_;
        // Such wide limits leave just the spring; equal limits would make the joint a rigid rod.
        def.minLength = 0.0f;
        def.maxLength = FLT_MAX;
        // Turns frequency and damping ratio into stiffness and damping using both bodies' masses,
        // so those must be set by now.
        b2LinearStiffness(def.stiffness, def.damping, std::max(j->frequency_, 0.0f), std::max(j->dampingRatio_, 0.0f),
                          def.bodyA, def.bodyB);
        jd->joint = world.CreateJoint(&def);
        // Creating a joint wakes neither body.
        def.bodyB->SetAwake(true);
    }

    // Carries transform changes into Box2D. Queries pass moves as false, so a target from
    // MovePosition stays pending until a real step.
    void SyncIn(float dt, bool moves) {
        for (Body2DData* b : bodies) {
            Transform* t = b->rb->transform();
            // Step stores the version after its own write, so a difference here means something
            // else moved the transform. The body is placed there directly and keeps its velocity.
            if (t->version() != b->version) {
                b->version = t->version();
                b->body->SetTransform(Planar(t->position()), AngleOf(t));
                b->body->SetAwake(true);
            }
            if (moves && b->hasMove) {
                b->hasMove = false;
                if (b->body->GetType() == b2_kinematicBody && dt > 0.0f) {
                    // A kinematic body travels to the target during the step and pushes what it
                    // meets. Going from x 1 to 1.5 with dt 0.02 needs a velocity of 25.
                    b->body->SetLinearVelocity((1.0f / dt) * (b->move - b->body->GetPosition()));
                    b->moved = true;
                } else {
                    b->body->SetTransform(b->move, b->body->GetAngle());
                    b->body->SetAwake(true);
                }
            }
        }
        for (Collider2DData* cd : statics) {
            Transform* t = cd->c->transform();
            if (t->version() == cd->version) continue;
            cd->ownBody->SetTransform(Planar(t->position()), AngleOf(t));
            cd->version = t->version();
        }
        // Runs after the poses are updated, because BuildJoint may measure the distance between
        // anchors. Joints that still lack a body keep a null pointer.
        if (jointsDirty) {
            jointsDirty = false;
            for (Joint2DData* jd : joints)
                if (!jd->joint) BuildJoint(jd);
        }
    }

    // Order matters: transforms go in, Box2D steps, poses come back, and only then do components
    // hear about contacts, so their handlers see the new poses. A dt of zero or less leaves
    // pending moves untouched.
    void Step(float dt) {
        if (dt <= 0.0f) return;
        SyncIn(dt, true);
        contacts.clear();
        // 8 velocity and 3 position iterations.
        world.Step(dt, 8, 3);
        for (Body2DData* b : bodies) {
            // A sleeping body has not moved, so its transform is left alone; moved ones still need
            // their velocity cleared.
            if (b->body->GetType() == b2_staticBody || (!b->body->IsAwake() && !b->moved)) continue;
            if (b->moved) {
                // The velocity served this one step; left in place, the body would coast past its
                // target.
                b->body->SetLinearVelocity(b2Vec2(0, 0));
                b->moved = false;
            }
            Transform* t = b->rb->transform();
            b2Vec2 p = b->body->GetPosition();
            Vector3 e = t->eulerAngles();
            // Only x, y and the turn about z come from the simulation; depth and the other two
            // angles keep their values.
            t->SetPositionAndRotation({p.x, p.y, t->position().z}, Quaternion::Euler(e.x, e.y, b->body->GetAngle() / kDeg2Rad));
            b->version = t->version();
        }
        std::vector<ContactRecord> batch;
        // Handlers may remove colliders, which erases from contacts; looping over a separate batch
        // keeps the iteration valid.
        batch.swap(contacts);
        for (const ContactRecord& r : batch) {
            Dispatch(r.a, r.b, r.trigger);
            Dispatch(r.b, r.a, r.trigger);
        }
    }

    // Tells one side of a touch about the other; Step calls it twice with the roles swapped.
    // Earlier handlers may have destroyed either collider, so both references are resolved again.
    static void Dispatch(const Ref<Collider2D>& selfRef, const Ref<Collider2D>& otherRef, bool trigger) {
        Collider2D* self = selfRef.getEvenIfDying();
        Collider2D* other = otherRef.getEvenIfDying();
        if (!self || !other || self->destroyRequested()) return;
        Collision2D col;
        col.collider = other;
        col.rigidbody = other->attachedRigidbody();
        col.gameObject = other->gameObject();
        Rigidbody2D* mine = self->attachedRigidbody();
        Vector2 vo = col.rigidbody ? col.rigidbody->velocity() : Vector2{};
        Vector2 vs = mine ? mine->velocity() : Vector2{};
        // The other's velocity as seen from self, read after the step: (3, 0) against (1, 0) gives
        // (2, 0). A side without a body counts as still.
        col.relativeVelocity = {vo.x - vs.x, vo.y - vs.y};
        auto send = [&](GameObject* go) {
            Ref<GameObject> life(go);
            // The size and the object's reference are checked on each turn because a handler may
            // add or remove components or destroy the object.
            for (std::size_t i = 1; life.getEvenIfDying() && i < go->components().size(); ++i) {
                Component* c = go->components()[i].get();
                if (c->destroyRequested()) continue;
                Engine::Guard(go->name().c_str(), [&] {
                    if (trigger) c->OnTriggerEnter2D(*other);
                    else c->OnCollisionEnter2D(col);
                });
            }
        };
        GameObject* go = self->gameObject();
        // The body's object is told as well when the collider sits on a child, but not twice when
        // both are the same object.
        Ref<GameObject> bodyObject(mine && mine->gameObject() != go ? mine->gameObject() : nullptr);
        send(go);
        if (selfRef.getEvenIfDying() && bodyObject.getEvenIfDying()) send(bodyObject.getEvenIfDying());
    }

    // Collects colliders whose shape contains the point and whose layer is in the mask; mask 5
    // admits layers 0 and 2. With firstOnly it ends at the first hit, in whatever order the tree
    // reports them.
    std::vector<Collider2D*> Query(Vector2 point, int mask, bool firstOnly) {
        SyncIn(0.0f, false);
        struct Cb final : b2QueryCallback {
            b2Vec2 p;
            int mask;
            bool first;
            std::vector<Collider2D*> found;
            bool ReportFixture(b2Fixture* f) override {
                auto* cd = reinterpret_cast<Collider2DData*>(f->GetUserData().pointer);
                // The tree works with enlarged bounds, so a reported fixture need not contain the
                // point. Returning true continues the search.
                if (!cd || !f->TestPoint(p)) return true;
                if (!((mask >> (cd->c->gameObject()->layer() & 31)) & 1)) return true;
                found.push_back(cd->c);
                return !first;
            }
        } cb;
        cb.p = b2Vec2(point.x, point.y);
        cb.mask = mask;
        cb.first = firstOnly;
        b2AABB box;
        box.lowerBound = cb.p - b2Vec2(1e-4f, 1e-4f);
        box.upperBound = cb.p + b2Vec2(1e-4f, 1e-4f);
        world.QueryAABB(&cb, box);
        return cb.found;
    }
};

namespace {
Physics2DWorld& W2() { return Physics2DWorld::Get(); }
// True for a body of any type, not just a dynamic one.
bool Dyn(const Body2DData* b) { return b && b->body; }
}  // namespace

// ---- Physics2D ----

Vector2 Physics2D::gravity() {
    b2Vec2 g = W2().world.GetGravity();
    return {g.x, g.y};
}

void Physics2D::setGravity(Vector2 g) {
    W2().world.SetGravity(b2Vec2(g.x, g.y));
    // Sleeping bodies are not integrated and would ignore the new gravity.
    for (Body2DData* b : W2().bodies) b->body->SetAwake(true);
}

Collider2D* Physics2D::OverlapPoint(Vector2 point, int layerMask) {
    auto found = W2().Query(point, layerMask, true);
    return found.empty() ? nullptr : found[0];
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vector2 point, int layerMask) {
    return W2().Query(point, layerMask, false);
}

// Restores the starting gravity and drops undelivered contacts. Bodies, colliders and joints stay,
// since their components own them.
void Physics2D::Reset() {
    W2().world.SetGravity(b2Vec2(0.0f, -9.81f));
    W2().contacts.clear();
}

// ---- Rigidbody2D ----

Rigidbody2D::~Rigidbody2D() {
    if (body_) W2().RemoveBody(this);
}

void Rigidbody2D::OnEnable() { W2().AddBody(this); }
void Rigidbody2D::OnDisable() { W2().RemoveBody(this); }

void Rigidbody2D::setBodyType(RigidbodyType2D t) {
    type_ = t;
    if (body_) W2().ApplySettings(body_);
}

void Rigidbody2D::setMass(float m) {
    // Written as a negation so that NaN is refused too.
    if (!(m > 0.0f)) {
        Debug::LogError("Rigidbody2D.mass must be positive on '" + name() + "'");
        return;
    }
    mass_ = m;
    if (body_) W2().ApplyMass(body_);
}

void Rigidbody2D::setDrag(float d) {
    drag_ = std::max(d, 0.0f);
    if (body_) body_->body->SetLinearDamping(drag_);
}

void Rigidbody2D::setAngularDrag(float d) {
    angularDrag_ = std::max(d, 0.0f);
    if (body_) body_->body->SetAngularDamping(angularDrag_);
}

void Rigidbody2D::setGravityScale(float g) {
    gravityScale_ = g;
    if (body_) {
        body_->body->SetGravityScale(g);
        body_->body->SetAwake(true);
    }
}

void Rigidbody2D::setFreezeRotation(bool v) {
    freezeRotation_ = v;
    // Goes through ApplySettings because the inertia has to be zeroed or computed again along with
    // the flag.
    if (body_) W2().ApplySettings(body_);
}

Vector2 Rigidbody2D::velocity() const {
    if (!Dyn(body_)) return velocity_;
    b2Vec2 v = body_->body->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody2D::setVelocity(Vector2 v) {
    // Kept as well as passed on, so the value holds until OnEnable creates the body.
    velocity_ = v;
    if (!Dyn(body_)) return;
    body_->body->SetLinearVelocity(b2Vec2(v.x, v.y));
    body_->body->SetAwake(true);
}

float Rigidbody2D::angularVelocity() const {
    return Dyn(body_) ? body_->body->GetAngularVelocity() / kDeg2Rad : angularVelocity_;
}

void Rigidbody2D::setAngularVelocity(float w) {
    angularVelocity_ = w;
    if (!Dyn(body_)) return;
    // Box2D works in radians while this class uses degrees: 90 becomes about 1.571.
    body_->body->SetAngularVelocity(w * kDeg2Rad);
    body_->body->SetAwake(true);
}

Vector2 Rigidbody2D::position() const {
    if (!Dyn(body_)) return Vector2(transform()->position());
    b2Vec2 p = body_->body->GetPosition();
    return {p.x, p.y};
}

float Rigidbody2D::rotation() const {
    return Dyn(body_) ? body_->body->GetAngle() / kDeg2Rad : transform()->eulerAngles().z;
}

// With a body, the target is only stored and a later call before the step replaces it. Without
// one, the transform moves at once and keeps its z.
void Rigidbody2D::MovePosition(Vector2 p) {
    if (!Dyn(body_)) {
        Vector3 cur = transform()->position();
        transform()->setPosition({p.x, p.y, cur.z});
        return;
    }
    body_->move = b2Vec2(p.x, p.y);
    body_->hasMove = true;
}

void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
    if (!Dyn(body_)) return;
    b2Vec2 f(force.x, force.y);
    // A force acts over the step, an impulse at once. On mass 2, an impulse of 4 adds 2 to the
    // speed, while a force of 4 over 0.02 seconds adds 0.04.
    if (mode == ForceMode2D::Force) body_->body->ApplyForceToCenter(f, true);
    else body_->body->ApplyLinearImpulseToCenter(f, true);
}

Vector2 Rigidbody2D::GetPoint(Vector2 worldPoint) const {
    if (!Dyn(body_)) return Vector2(transform()->InverseTransformPoint(Vector3(worldPoint)));
    b2Vec2 p = body_->body->GetLocalPoint(b2Vec2(worldPoint.x, worldPoint.y));
    return {p.x, p.y};
}

Vector2 Rigidbody2D::GetRelativePoint(Vector2 localPoint) const {
    if (!Dyn(body_)) return Vector2(transform()->TransformPoint(Vector3(localPoint)));
    b2Vec2 p = body_->body->GetWorldPoint(b2Vec2(localPoint.x, localPoint.y));
    return {p.x, p.y};
}

// ---- Collider2D ----

Collider2D::~Collider2D() {
    if (data_) W2().RemoveCollider(this);
}

void Collider2D::OnEnable() { W2().AddCollider(this); }
void Collider2D::OnDisable() { W2().RemoveCollider(this); }
void Collider2D::Changed() { W2().ColliderChanged(this); }

Rigidbody2D* Collider2D::attachedRigidbody() const { return data_ && data_->owner ? data_->owner->rb : nullptr; }

bool Collider2D::OverlapPoint(Vector2 point) const {
    if (!data_ || !data_->fixture) return false;
    // Brings moved transforms in first, so the test uses current poses. This does not rebuild
    // fixtures, so the check above still holds.
    W2().SyncIn(0.0f, false);
    return data_->fixture->TestPoint(b2Vec2(point.x, point.y));
}

// ---- SpringJoint2D ----

SpringJoint2D::~SpringJoint2D() {
    if (data_) OnDisable();
}

Rigidbody2D* SpringJoint2D::connectedBody() const { return connected_.get(); }

void SpringJoint2D::setConnectedBody(Rigidbody2D* b) {
    connected_ = b;
    Changed();
}

bool SpringJoint2D::isHolding() const { return data_ && data_->joint; }

// Only registers the joint; SyncIn builds it at the next step or query. It is registered even
// after the error, and isHolding stays false until both bodies exist.
void SpringJoint2D::OnEnable() {
    if (data_) return;
    if (!GetComponent<Rigidbody2D>()) Debug::LogError("SpringJoint2D on '" + name() + "' needs a Rigidbody2D on the same object");
    data_ = new Joint2DData();
    data_->j = this;
    W2().joints.push_back(data_);
    W2().jointsDirty = true;
}

void SpringJoint2D::OnDisable() {
    if (!data_) return;
    Physics2DWorld& w = W2();
    // The pointer is null if a body's removal already took the joint, so it is not destroyed
    // twice.
    if (data_->joint) w.world.DestroyJoint(data_->joint);
    w.joints.erase(std::remove(w.joints.begin(), w.joints.end(), data_), w.joints.end());
    delete data_;
    data_ = nullptr;
}

// Discards the joint but keeps its entry, so several changes in a row cost one rebuild in the next
// SyncIn.
void SpringJoint2D::Changed() {
    if (!data_) return;
    Physics2DWorld& w = W2();
    if (data_->joint) w.world.DestroyJoint(data_->joint);
    data_->joint = nullptr;
    w.jointsDirty = true;
}

// ---- server ----

namespace {
PhysicsServer2D* gServer2D = nullptr;
}

void PhysicsServer2D::Install() {
    if (gServer2D) return;
    gServer2D = new PhysicsServer2D();
    Engine::Get().AddServer(gServer2D);
}

void PhysicsServer2D::Shutdown() {
    if (!gServer2D) return;
    // The engine must let go of the server before it is deleted.
    Engine::Get().RemoveServer(gServer2D);
    delete gServer2D;
    gServer2D = nullptr;
}

void PhysicsServer2D::OnFixedStep(float dt) { W2().Step(dt); }

}  // namespace engine
