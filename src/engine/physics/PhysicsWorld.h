#pragma once
// Inside of the 3D physics module: the Bullet world and the records that tie its objects to
// components. Included only by this module's sources.
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

inline btVector3 ToBt(Vector3 v) { return {v.x, v.y, v.z}; }
inline Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

// Six passes hold stacks and ragdolls well enough for the game and keep a step cheap.
constexpr int kDefaultSolverIterations = 6;

// Marks what a Bullet object's user pointer holds.
enum : int { kBodyObject = 1, kColliderObject = 2 };

struct ColliderData;
struct JointData;

// Kinematic bodies sweep to this pose during the step, so they push with a velocity.
struct KinematicMotion final : btMotionState {
    btTransform target = btTransform::getIdentity();
    void getWorldTransform(btTransform& t) const override { t = target; }
    void setWorldTransform(const btTransform&) override {}
};

struct BodyData {
    Rigidbody* rb = nullptr;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::vector<ColliderData*> solids;    // shape of the body, in compound child order
    std::vector<ColliderData*> triggers;  // own objects that follow the body
    btVector3 com{0, 0, 0};               // centre of mass in the object's frame
    btVector3 unitInertia{0.1f, 0.1f, 0.1f};  // inertia of the shape at mass 1
    long long interpolatedStep = -1;
    float interpolatedAlpha = -1.0f;
    btVector3 scale{1, 1, 1};
    btVector3 preVelocity{0, 0, 0};       // linear velocity before the current step
    float restLin = 0.0f, restAng = 0.0f;  // running means of the squared speeds, for sleeping
    btTransform prevPose = btTransform::getIdentity(), curPose = btTransform::getIdentity();  // object poses
    KinematicMotion motion;
    btVector3 moveP{0, 0, 0};
    btQuaternion moveR = btQuaternion::getIdentity();
    unsigned version = 0;
    int layer = 0;
    int depth = 0;
    bool inWorld = false, hasMoveP = false, hasMoveR = false, wasActive = true, childColliders = false;
    bool kinematicMoved = false;
    bool parked = false;  // kinematic and out of everything's reach: no bounds updates in the step
};

struct ColliderData {
    Collider* c = nullptr;
    std::uint32_t id = 0;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;  // static colliders and triggers
    BodyData* owner = nullptr;
    btTransform local = btTransform::getIdentity();  // pose in the owner's object frame, centre included
    btVector3 scale{1, 1, 1};
    unsigned version = 0;
    int layer = 0;
    bool inWorld = false;
};

struct JointData {
    Joint* joint = nullptr;
    std::unique_ptr<btTypedConstraint> constraint;
    BodyData* a = nullptr;
    BodyData* b = nullptr;
    btTransform frameA = btTransform::getIdentity(), frameB = btTransform::getIdentity();  // object frames
    bool framesSet = false, dirty = true;
};

struct PhysicsWorld {
    static PhysicsWorld& Get();
    PhysicsWorld();

    // Component hooks.
    void AddBody(Rigidbody* rb);
    void RemoveBody(Rigidbody* rb);
    void BodySettingsChanged(BodyData* b);
    void KinematicChanged(BodyData* b);
    void AddCollider(Collider* c);
    void RemoveCollider(Collider* c);
    void ReHome(Collider* c);
    void ColliderChanged(Collider* c);
    void AddJoint(Joint* j);
    void RemoveJoint(Joint* j);
    void JointChanged(Joint* j);

    // Stepping.
    void Step(float dt);
    void Interpolate(float alpha);
    void SyncIn();
    void SyncStatics();
    // Parks kinematic bodies that nothing can touch and wakes those that can be touched again.
    void ParkUntouchable();
    // Bounds for queries, parked bodies included.
    void UpdateBounds();
    void Reset();

    // Queries.
    bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, int mask, bool hitTriggers, RaycastHit* hit);
    std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int mask, bool hitTriggers);
    std::vector<Collider*> Overlap(btCollisionShape& shape, const btTransform& pose, int mask, bool hitTriggers);

    // What a Bullet object stands for.
    ColliderData* ColliderFor(const btCollisionObject* o, int childIndex) const;
    bool ShouldCollide(const btCollisionObject* a, const btCollisionObject* b) const;
    bool IsTriggerObject(const btCollisionObject* o) const;

    // Settings.
    btVector3 gravity{0.0f, -9.81f, 0.0f};
    bool queriesHitTriggers = true;
    std::array<std::string, 32> layerNames;
    std::array<std::uint32_t, 32> layerMask;  // bit j: layer i collides with layer j
    void DefaultLayers();

    // Bullet.
    std::unique_ptr<btDefaultCollisionConfiguration> config;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btBroadphaseInterface> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    std::unique_ptr<btOverlapFilterCallback> filter;
    std::unique_ptr<btSphereShape> emptyShape;

    std::vector<BodyData*> bodies;       // sorted by hierarchy depth when writing poses
    std::vector<ColliderData*> statics;  // colliders without a body, triggers included
    std::vector<JointData*> joints;
    bool orderDirty = false, jointsDirty = false, refilter = false;
    // Statics are walked only when one may have changed: a watched transform moved, a layer
    // changed, or one came (back) into the world.
    bool staticsDirty = true;
    unsigned long long seenStaticMoves = 0, seenLayerChanges = 0;
    bool bodyLayersDirty = true;  // a body came or changed its shape
    unsigned long long seenBodyLayerChanges = 0;
    std::uint32_t staticTriggerLayers = 0;  // layers of the statics' triggers in the world
    float dampingStep = 0.0f;
    std::uint32_t nextColliderId = 1;
    long long stepIndex = 0;

    struct Pair {
        Ref<Collider> a, b;
        long long seen = 0;
        bool trigger = false;
    };
    std::unordered_map<std::uint64_t, Pair> pairs;

private:
    BodyData* FindOwner(Collider* c, const Rigidbody* except) const;
    void Attach(ColliderData* cd, BodyData* owner);
    void Detach(ColliderData* cd);
    void BuildShape(ColliderData* cd);
    void RebuildBody(BodyData* b);
    void InsertBody(BodyData* b);
    void ExtractBody(BodyData* b);
    void InsertStatic(ColliderData* cd);
    void ExtractStatic(ColliderData* cd);
    void ApplyBodySettings(BodyData* b);
    void PlaceStatic(ColliderData* cd);
    void PlaceTrigger(ColliderData* cd, const btTransform& ownerPose);
    void ForgetPairs(std::uint32_t id);
    void DropJointsOf(BodyData* b);
    void BuildJoint(JointData* jd);
    void WriteBack();
    void GatherContacts();
    btTransform ObjectPose(const BodyData* b) const;
    btTransform LocalPose(const ColliderData* cd, const Transform* owner) const;
    void SortBodies();
};

// Pose of a transform in the world, without scale.
btTransform PoseOf(const Transform* t);

}  // namespace engine
