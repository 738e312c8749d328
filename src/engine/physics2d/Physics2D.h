#pragma once
// Small 2D physics for flat widgets: bodies, box and circle colliders, a spring joint and
// point queries. The simulation library stays behind these headers.
#include <vector>

#include "engine/math/Vector2.h"

namespace engine {

class Collider2D;
class Rigidbody2D;
class GameObject;
class Transform;

enum class RigidbodyType2D { Dynamic, Kinematic, Static };
enum class ForceMode2D { Force, Impulse };

// What a 2D collision notice tells its receiver about the other side.
class Collision2D {
public:
    Collider2D* collider = nullptr;      // the other collider
    Rigidbody2D* rigidbody = nullptr;    // its body, if any
    GameObject* gameObject = nullptr;    // its object
    Vector2 relativeVelocity;            // other's velocity minus the receiver's
};

class Physics2D {
public:
    static constexpr int AllLayers = ~0;

    static Vector2 gravity();
    static void setGravity(Vector2 g);
    // The first collider at a point, or null.
    static Collider2D* OverlapPoint(Vector2 point, int layerMask = AllLayers);
    static std::vector<Collider2D*> OverlapPointAll(Vector2 point, int layerMask = AllLayers);
    // Gravity back to its default.
    static void Reset();
};

}  // namespace engine
