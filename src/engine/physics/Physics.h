#pragma once
// Rigid-body physics: shared records, named layers with their collision matrix, and world queries.
// The simulation itself lives behind these headers; game code never sees the physics library.
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };
enum class RigidbodyInterpolation { None, Interpolate };
enum class CollisionDetectionMode { Discrete, Continuous, ContinuousDynamic, ContinuousSpeculative };
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

// Frozen axes of a body, in world axes.
enum class RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) & static_cast<int>(b));
}
constexpr bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints f) { return (set & f) == f; }

struct ContactPoint {
    Vector3 point;
    Vector3 normal;          // points away from the other collider, towards the receiver
    float separation = 0.0f; // negative while the shapes overlap
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// What a collision notice tells its receiver about the other side of the contact.
class Collision {
public:
    Collider* collider = nullptr;      // the other collider
    Rigidbody* rigidbody = nullptr;    // the other collider's body, if it has one
    GameObject* gameObject = nullptr;  // the other collider's object
    Transform* transform = nullptr;    // the other body's transform (the collider's without a body)
    Vector3 relativeVelocity;          // other's velocity minus the receiver's, before the contact
    std::vector<ContactPoint> contacts;

    int contactCount() const { return static_cast<int>(contacts.size()); }
    ContactPoint GetContact(int index) const {
        return index >= 0 && index < contactCount() ? contacts[index] : ContactPoint{};
    }
};

struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0.0f;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    Transform* transform() const;
};

// 32 named layers; a GameObject's layer() is the index.
class LayerMask {
public:
    int value = 0;

    // -1 for a name no layer has.
    static int NameToLayer(std::string_view name);
    // Empty for an unnamed or out-of-range layer.
    static std::string LayerToName(int layer);
    static int GetMask(std::initializer_list<std::string_view> names);
    // Names a layer for the rest of the process (until Physics::Reset).
    static void SetLayerName(int layer, std::string name);
};

class Physics {
public:
    static constexpr int IgnoreRaycastLayer = 1 << 2;
    static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
    static constexpr int AllLayers = ~0;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    static Vector3 gravity();
    static void setGravity(Vector3 g);
    // Whether queries report trigger colliders when a query says UseGlobal.
    static bool queriesHitTriggers();
    static void setQueriesHitTriggers(bool value);

    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = Infinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = Infinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    // Every hit along the ray, nearest first.
    static std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance = Infinity,
                                              int layerMask = DefaultRaycastLayers,
                                              QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static std::vector<Collider*> OverlapSphere(Vector3 center, float radius, int layerMask = AllLayers,
                                                QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static std::vector<Collider*> OverlapBox(Vector3 center, Vector3 halfExtents,
                                             Quaternion orientation = Quaternion::identity(),
                                             int layerMask = AllLayers,
                                             QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static bool CheckSphere(Vector3 center, float radius, int layerMask = DefaultRaycastLayers,
                            QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);

    // Passes of the contact and joint solver per step.
    static int defaultSolverIterations();
    static void setDefaultSolverIterations(int n);

    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);
    // Bit i set when the layer collides with layer i.
    static int GetLayerCollisionMask(int layer);

    // Pushes transforms moved by code to their bodies now; queries do this themselves.
    static void SyncTransforms();
    // Layers, matrix, gravity and the query switch back to their defaults; forgets contacts.
    static void Reset();
};

}  // namespace engine
