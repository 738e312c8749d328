// One physics step of the arena world (walled floor, four 11-part ragdolls, thirty bouncing balls),
// through the engine's components and, side by side, on a bare Bullet world built the same way.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "engine/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsServer.h"
#include "engine/physics/Rigidbody.h"

using namespace engine;

namespace {

constexpr float kStep = 1.0f / 60.0f;
// 1200 steps of 1/60 s are 20 s of simulated time. All three benchmarks use this count, so their
// medians cover the same stretch of the simulation.
constexpr int kSteps = 1200;
constexpr float kSwing = 0.7f, kTwist = 0.5f;  // radians

enum class Shape { Box, Sphere, Capsule };

struct Limb {
    // Index into the list from Limbs(), or -1 for the root. A parent has to come before its
    // children, because both builders look it up among the parts already made.
    int parent;
    Shape shape;
    Vector3 pos;   // relative to the feet
    Vector3 size;  // box size; sphere (r); capsule (r, length, axis)
    // The pivot shared with the parent, relative to the feet like pos; unused for the root.
    Vector3 joint;
    Vector3 axis;  // twist axis, along the limb
};

// Per side s: the arm limbs lie along x, the legs along y.
std::vector<Limb> Limbs() {
    // These three are addressed by index below: arms hang on 1, legs on 0. With four limbs for
    // each side the list comes to 3 + 2 * 4 = 11.
    std::vector<Limb> l = {
        {-1, Shape::Box, {0, 1.0f, 0}, {0.4f, 0.25f, 0.25f}, {}, {}},
        {0, Shape::Box, {0, 1.35f, 0}, {0.45f, 0.35f, 0.25f}, {0, 1.17f, 0}, {0, 1, 0}},
        {1, Shape::Sphere, {0, 1.7f, 0}, {0.15f, 0, 0}, {0, 1.55f, 0}, {0, 1, 0}},
    };
    for (float s : {-1.0f, 1.0f}) {
        // The index is taken before the push, so it is the upper arm's own. On the first side that
        // is 3, and the limb after it names 3 as its parent.
        int upperArm = static_cast<int>(l.size());
        l.push_back({1, Shape::Capsule, {0.35f * s, 1.35f, 0}, {0.06f, 0.3f, 0}, {0.25f * s, 1.45f, 0}, {s, 0, 0}});
        l.push_back({upperArm, Shape::Capsule, {0.65f * s, 1.35f, 0}, {0.05f, 0.3f, 0}, {0.5f * s, 1.35f, 0}, {s, 0, 0}});
        int upperLeg = static_cast<int>(l.size());
        l.push_back({0, Shape::Capsule, {0.12f * s, 0.6f, 0}, {0.08f, 0.4f, 1}, {0.12f * s, 0.87f, 0}, {0, -1, 0}});
        l.push_back({upperLeg, Shape::Capsule, {0.12f * s, 0.15f, 0}, {0.07f, 0.4f, 1}, {0.12f * s, 0.37f, 0}, {0, -1, 0}});
    }
    return l;
}

const Vector3 kFeet[] = {{3, 0, 3}, {-3, 0, 3}, {3, 0, -3}, {-3, 0, -3}};

struct BallStart {
    Vector3 pos, vel;
};

std::vector<BallStart> Balls() {
    // A fixed seed and a fresh generator in each call give the engine world and the bare world the
    // same thirty balls.
    std::mt19937 rng(20261223);
    std::uniform_real_distribution<float> coord(-8.0f, 8.0f), angle(0.0f, 6.2831853f);
    std::vector<BallStart> out;
    for (int i = 0; i < 30; ++i) {
        // The order of the draws is part of the layout: swapping two of them moves the balls.
        float x = coord(rng), z = coord(rng), a = angle(rng);
        // The height equals the radius of 0.3, so a ball starts just touching the floor. The
        // direction is random but the speed is 5: an angle of 0 gives (5, 0, 0).
        out.push_back({{x, 0.3f, z}, {5.0f * std::cos(a), 0, 5.0f * std::sin(a)}});
    }
    return out;
}

struct Wall {
    Vector3 pos, size;
};
// The floor is centred at -0.5 and 1 thick, so its top is at y = 0. The walls' inner faces stand
// at 9.5, outside the range of -8 to 8 where balls start.
const Wall kStatics[] = {{{0, -0.5f, 0}, {40, 1, 40}},
                         {{0, 1, 10}, {20, 2, 1}},
                         {{0, 1, -10}, {20, 2, 1}},
                         {{10, 1, 0}, {1, 2, 20}},
                         {{-10, 1, 0}, {1, 2, 20}}};

// Takes a copy, so the caller's samples keep their order. An even count gives the upper of the two
// middle values, and an empty list gives 0.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

// ---- through the engine ----

void BuildEngineArena() {
    Physics::setGravity({0, -9.8f, 0});
    for (const Wall& w : kStatics) {
        GameObject* go = GameObject::Create("static");
        go->transform()->setPosition(w.pos);
        go->AddComponent<BoxCollider>()->setSize(w.size);
    }
    const auto limbs = Limbs();
    for (Vector3 feet : kFeet) {
        std::vector<GameObject*> parts;
        for (const Limb& l : limbs) {
            GameObject* go = GameObject::Create("limb", l.parent >= 0 ? parts[l.parent]->transform() : nullptr);
            go->transform()->setPosition(feet + l.pos);
            if (l.shape == Shape::Box) {
                go->AddComponent<BoxCollider>()->setSize(l.size);
            } else if (l.shape == Shape::Sphere) {
                go->AddComponent<SphereCollider>()->setRadius(l.size.x);
            } else {
                auto* c = go->AddComponent<CapsuleCollider>();
                c->setRadius(l.size.x);
                c->setHeight(l.size.y);
                c->setDirection(static_cast<int>(l.size.z));
            }
            auto* rb = go->AddComponent<Rigidbody>();
            // Matches the bare bodies, which keep Bullet's default of no angular damping.
            rb->setAngularDrag(0.0f);
            if (l.parent >= 0) {
                auto* j = go->AddComponent<CharacterJoint>();
                j->setConnectedBody(parts[l.parent]->GetComponent<Rigidbody>());
                // The pivot is turned into the limb's own space, so the limb must already stand at
                // its place.
                j->setAnchor(go->transform()->InverseTransformPoint(feet + l.joint));
                j->setAxis(l.axis);
                // The swing axis has to be perpendicular to the twist axis: x for the upright
                // limbs, y for the arms. The bare world chooses the same way.
                j->setSwingAxis(std::fabs(l.axis.y) > 0.5f ? Vector3{1, 0, 0} : Vector3{0, 1, 0});
                // The limits are given here in degrees: 0.7 rad is about 40.1 and 0.5 rad about
                // 28.6. The bare world passes the radians unchanged.
                const float deg = 57.29578f;
                j->setLowTwistLimit({-kTwist * deg});
                j->setHighTwistLimit({kTwist * deg});
                j->setSwing1Limit({kSwing * deg});
                j->setSwing2Limit({kSwing * deg});
            }
            parts.push_back(go);
        }
    }
    PhysicMaterial bouncy;
    bouncy.bounciness = 1.0f;
    // With the larger value winning, a ball's bounciness of 1 holds whatever it hits.
    bouncy.bounceCombine = PhysicMaterialCombine::Maximum;
    for (const BallStart& b : Balls()) {
        GameObject* go = GameObject::Create("ball");
        go->transform()->setPosition(b.pos);
        auto* c = go->AddComponent<SphereCollider>();
        c->setRadius(0.3f);
        c->setMaterial(bouncy);
        auto* rb = go->AddComponent<Rigidbody>();
        rb->setUseGravity(false);
        rb->setAngularDrag(0.0f);
        rb->setVelocity(b.vel);
    }
}

// Left by BM_EngineStep for BM_RawBulletStep to compare with; 0 means the engine benchmark has not
// run.
double gEngineMedianUs = 0.0;

// The step is a template parameter, so no std::function call is added to the timed span. Storing
// the sample happens after the second clock reading.
template <class StepFn>
void Measure(benchmark::State& state, StepFn step, double* medianOut) {
    std::vector<double> samples;
    samples.reserve(kSteps);
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        step();
        auto t1 = std::chrono::steady_clock::now();
        double s = std::chrono::duration<double>(t1 - t0).count();
        state.SetIterationTime(s);
        samples.push_back(s * 1e6);
    }
    double m = Median(samples);
    state.counters["median_us"] = m;
    if (medianOut) *medianOut = m;
}

// The physics server's step alone: sync, simulate, write poses back, notices.
void BM_EngineStep(benchmark::State& state) {
    Engine::Get().Reset();
    Physics::Reset();
    BuildEngineArena();
    // Not installed in the engine; the loop calls OnFixedStep by hand, so no other phase of a
    // frame is timed.
    PhysicsServer server;
    Measure(state, [&] { server.OnFixedStep(kStep); }, &gEngineMedianUs);
    Engine::Get().Reset();
    Physics::Reset();
}

// A whole engine frame of 1/60 s, which runs one physics step among the other phases.
void BM_EngineFrame(benchmark::State& state) {
    Engine::Get().Reset();
    Physics::Reset();
    PhysicsServer::Install();
    BuildEngineArena();
    Measure(state, [] { Engine::Get().Frame(kStep); }, nullptr);
    PhysicsServer::Shutdown();
    Engine::Get().Reset();
    Physics::Reset();
}

// ---- bare Bullet ----

struct RawWorld {
    // Order matters: the world uses the four members above it, so they are built first and
    // destroyed last. Joints, bodies and shapes go in that order, users before what they use.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btTypedConstraint>> joints;

    ~RawWorld() {
        // The world holds plain pointers, so everything is taken out before the members are freed,
        // joints first because they refer to bodies.
        for (auto& j : joints) world.removeConstraint(j.get());
        for (auto& b : bodies) world.removeRigidBody(b.get());
    }

    // The shape stays the caller's and must outlive the body. Mass 0 makes a static body with zero
    // inertia. The returned pointer stays valid when the vector grows, because only the owning
    // pointers move.
    btRigidBody* Add(btCollisionShape* shape, float mass, const btTransform& pose) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0.0f) shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_startWorldTransform = pose;
        auto body = std::make_unique<btRigidBody>(info);
        body->setFriction(0.6f);
        body->setSleepingThresholds(0.1f, 0.1f);
        world.addRigidBody(body.get());
        bodies.push_back(std::move(body));
        return bodies.back().get();
    }
};

btVector3 Bt(Vector3 v) { return {v.x, v.y, v.z}; }

void BuildRawArena(RawWorld& w) {
    // The engine installs its friction and bounce combine rule for the whole process; the bare
    // world uses it too, so both simulate the same contacts.
    (void)Physics::gravity();
    w.world.setGravity(btVector3(0, -9.8f, 0));
    // In Bullet, contacts slower than this do not bounce.
    w.world.getSolverInfo().m_restitutionVelocityThreshold = 2.0f;
    w.world.getSolverInfo().m_numIterations = Physics::defaultSolverIterations();
    for (const Wall& s : kStatics) {
        // Bullet takes half extents: the floor's {40, 1, 40} becomes (20, 0.5, 20).
        w.shapes.push_back(std::make_unique<btBoxShape>(Bt(s.size) * 0.5f));
        w.Add(w.shapes.back().get(), 0.0f, btTransform(btQuaternion::getIdentity(), Bt(s.pos)));
    }
    const auto limbs = Limbs();
    for (Vector3 feet : kFeet) {
        std::vector<btRigidBody*> parts;
        for (const Limb& l : limbs) {
            if (l.shape == Shape::Box) {
                auto box = std::make_unique<btBoxShape>(Bt(l.size) * 0.5f);
                // The margin is an eighth of the shortest side, at most 0.04. Both ragdoll boxes
                // have a shortest side of 0.25, which gives 0.03125.
                box->setMargin(std::min(0.04f, 0.25f * 0.5f * std::min({l.size.x, l.size.y, l.size.z})));
                w.shapes.push_back(std::move(box));
            } else if (l.shape == Shape::Sphere) {
                w.shapes.push_back(std::make_unique<btSphereShape>(l.size.x));
            } else if (l.size.z == 0) {
                // Bullet's capsule height leaves out the round ends, while size.y includes them:
                // 0.3 - 2 * 0.06 = 0.18 for an upper arm.
                w.shapes.push_back(std::make_unique<btCapsuleShapeX>(l.size.x, l.size.y - 2 * l.size.x));
            } else {
                w.shapes.push_back(std::make_unique<btCapsuleShape>(l.size.x, l.size.y - 2 * l.size.x));
            }
            btRigidBody* b = w.Add(w.shapes.back().get(), 1.0f, btTransform(btQuaternion::getIdentity(), Bt(feet + l.pos)));
            b->setActivationState(ACTIVE_TAG);
            parts.push_back(b);
            if (l.parent < 0) continue;
            btRigidBody* parent = parts[l.parent];
            btVector3 x = Bt(l.axis).normalized();
            btVector3 y = std::fabs(l.axis.y) > 0.5f ? btVector3(1, 0, 0) : btVector3(0, 1, 0);
            btVector3 z = x.cross(y);
            // The constructor takes rows, so the axes are laid out as columns. A cone-twist joint
            // twists about its frame's x axis, hence the limb's axis comes first.
            btMatrix3x3 basis(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
            btTransform worldFrame(basis, Bt(feet + l.joint));
            // Both local frames come from one world frame, so the joint starts with no error to
            // correct.
            btTransform fa = b->getWorldTransform().inverseTimes(worldFrame);
            btTransform fb = parent->getWorldTransform().inverseTimes(worldFrame);
            auto c = std::make_unique<btConeTwistConstraint>(*b, *parent, fa, fb);
            c->setLimit(kSwing, kSwing, kTwist);
            // True turns off collisions between the two linked bodies, which overlap or touch at
            // the joint.
            w.world.addConstraint(c.get(), true);
            w.joints.push_back(std::move(c));
        }
    }
    // One shape serves all thirty balls.
    w.shapes.push_back(std::make_unique<btSphereShape>(0.3f));
    btCollisionShape* ball = w.shapes.back().get();
    for (const BallStart& s : Balls()) {
        btRigidBody* b = w.Add(ball, 1.0f, btTransform(btQuaternion::getIdentity(), Bt(s.pos)));
        // Adding the body has already given it the world's gravity, so that is zeroed as well; the
        // flag keeps the world from setting it again.
        b->setFlags(b->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        b->setGravity(btVector3(0, 0, 0));
        b->setRestitution(1.0f);
        b->setUserIndex2(static_cast<int>(PhysicMaterialCombine::Maximum) << 4);  // bounce: the larger wins
        b->setLinearVelocity(Bt(s.vel));
    }
}

void BM_RawBulletStep(benchmark::State& state) {
    auto w = std::make_unique<RawWorld>();
    BuildRawArena(*w);
    double raw = 0.0;
    // With 0 substeps Bullet advances once by exactly the time given and carries no remainder over
    // to the next call.
    Measure(state, [&] { w->world.stepSimulation(kStep, 0, kStep); }, &raw);
    if (gEngineMedianUs > 0.0 && raw > 0.0) state.counters["engine_over_raw"] = gEngineMedianUs / raw;
}

}  // namespace

// Registered before the bare benchmark so that its median is there for the ratio; filtering this
// one out drops engine_over_raw.
BENCHMARK(BM_EngineStep)->Iterations(kSteps)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawBulletStep)->Iterations(kSteps)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EngineFrame)->Iterations(kSteps)->UseManualTime()->Unit(benchmark::kMicrosecond);
