/*
 * Builds boxes and balls, records the notices they receive and gives each test a freshly reset
 * engine. The fixture installs the physics server after both resets, and its Run steps the frames
 * in which the journals fill up.
 */
#pragma once
// Small scene builders and a notice journal shared by the physics tests.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsServer.h"
#include "engine/physics/Rigidbody.h"

namespace physics_test {

using namespace engine;

// Collisions are stored as copies, while trigger entries are plain pointers that are fit for
// comparison only as long as the collider lives.
struct Journal : Component {
    std::vector<Collision> enters, exits;
    std::vector<Collider*> triggerEnters, triggerExits;
    std::function<void(Journal&, const Collision&)> onEnter;
    void OnCollisionEnter(const Collision& c) override {
        // Recorded before the handler is called, since the handler may destroy this very journal.
        // Nothing here touches it afterwards.
        enters.push_back(c);
        if (onEnter) onEnter(*this, c);
    }
    void OnCollisionExit(const Collision& c) override { exits.push_back(c); }
    void OnTriggerEnter(Collider& c) override { triggerEnters.push_back(&c); }
    void OnTriggerExit(Collider& c) override { triggerExits.push_back(&c); }
};

// It gets no Rigidbody, so nothing in the simulation moves it.
inline GameObject* StaticBox(const std::string& name, Vector3 pos, Vector3 size, int layer = 0) {
    GameObject* go = GameObject::Create(name);
    go->setLayer(layer);
    go->transform()->setPosition(pos);
    go->AddComponent<BoxCollider>()->setSize(size);
    return go;
}

inline GameObject* Ball(const std::string& name, Vector3 pos, float radius, bool gravity = true) {
    GameObject* go = GameObject::Create(name);
    go->transform()->setPosition(pos);
    go->AddComponent<SphereCollider>()->setRadius(radius);
    go->AddComponent<Rigidbody>()->setUseGravity(gravity);
    return go;
}

struct PhysicsFixture : ::testing::Test {
    void SetUp() override {
        Engine::Get().Reset();
        Physics::Reset();
        PhysicsServer::Install();
    }
    void TearDown() override {
        Engine::Get().Reset();
        Physics::Reset();
    }
    // One second is 60 frames at the default length.
    static void Run(int frames, float dt = 1.0f / 60.0f) { Engine::Get().RunFrames(frames, dt); }
};

}  // namespace physics_test
