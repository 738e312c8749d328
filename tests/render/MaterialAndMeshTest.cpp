/*
 * Checks how renderers share and copy materials, what shape the mesh generators produce, and how
 * cameras turn world points into screen points and back. The mesh tests work from the raw vertices
 * and indices: they compute triangle directions and areas and compare them with values from
 * geometry. The tests with objects in a scene use a fixture that resets the engine around each of
 * them, since cameras and other objects are found through shared state.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Engine.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"

using namespace engine;

namespace {

// Resetting on both sides keeps objects left by an earlier test out of this one and this one's out
// of the next. The main camera test needs it, as it begins by expecting no camera at all.
class Scene3D : public ::testing::Test {
protected:
    void SetUp() override { Engine::Get().Reset(); }
    void TearDown() override { Engine::Get().Reset(); }
};

// Builds a body the way a template factory would: every clone gets the template's shared materials.
GameObject* MakeBody(const std::vector<std::shared_ptr<Material>>& mats) {
    GameObject* go = GameObject::Create("Body");
    go->AddComponent<MeshFilter>(Mesh::Primitive(PrimitiveType::Capsule));
    go->AddComponent<MeshRenderer>()->setSharedMaterials(mats);
    return go;
}

TEST_F(Scene3D, RendererCopiesMaterialsOnFirstAccessOnly) {
    auto skin = Material::Create(Color::red());
    auto eyes = Material::Create(Color::black(), "Unlit/Color");
    auto* a = MakeBody({skin, eyes})->GetComponent<MeshRenderer>();
    auto* b = MakeBody({skin, eyes})->GetComponent<MeshRenderer>();
    // Until one of them asks for its own materials, both renderers hold the same Material object
    // and not just equal ones.
    EXPECT_EQ(a->sharedMaterial(), b->sharedMaterial());

    // Calling materials() is what makes the copies, for all slots at once; sharedMaterials() reads
    // without copying. The pointers must differ from the template's, while the shader and other
    // settings carry over.
    const auto& own = a->materials();
    ASSERT_EQ(own.size(), 2u);
    EXPECT_NE(own[0], skin);
    EXPECT_NE(own[1], eyes);
    EXPECT_EQ(own[1]->shader(), eyes->shader());  // a copy, not a reset
    std::shared_ptr<Material> first = own[0];
    EXPECT_EQ(a->materials()[0], first);  // the copy is made once
    EXPECT_EQ(a->sharedMaterials()[0], first);  // and is what the renderer now draws

    a->materials()[0]->setColor(Color::blue());
    EXPECT_EQ(skin->color(), Color::red());        // the template keeps its colour
    EXPECT_EQ(b->sharedMaterial()->color(), Color::red());
    b->material()->setColor(Color::green());       // a second clone gets its own copy too
    EXPECT_EQ(a->materials()[0]->color(), Color::blue());
    EXPECT_EQ(skin->color(), Color::red());
}

TEST_F(Scene3D, SharedMaterialEditReachesEveryUser) {
    auto skin = Material::Create(Color::red());
    auto* a = MakeBody({skin})->GetComponent<MeshRenderer>();
    auto* b = MakeBody({skin})->GetComponent<MeshRenderer>();
    a->sharedMaterial()->setColor(Color::yellow());
    EXPECT_EQ(b->sharedMaterial()->color(), Color::yellow());
    // Assigning new shared materials drops the renderer's own copies.
    a->material();
    a->setSharedMaterial(skin);
    EXPECT_FALSE(a->hasInstancedMaterials());
    EXPECT_EQ(a->sharedMaterial(), skin);
}

TEST(Material, PropertiesAndClone) {
    auto m = Material::Create(Color(0.2f, 0.4f, 0.6f, 1));
    m->SetFloat("_Steps", 2);
    m->SetColor("_ShnColor", Color::yellow());
    // "_Color" and color() are two ways to the same value, so writing through the name replaces
    // the colour given at creation.
    m->SetColor("_Color", Color::white());
    EXPECT_EQ(m->color(), Color::white());
    EXPECT_EQ(m->GetColor("_Color"), Color::white());
    EXPECT_TRUE(m->HasProperty("_Steps"));
    EXPECT_FALSE(m->HasProperty("_Nope"));
    // A property that was never set reads as 0, so HasProperty is the way to tell it from one set
    // to 0.
    EXPECT_EQ(m->GetFloat("_Nope"), 0.0f);
    auto c = m->Clone();
    c->SetFloat("_Steps", 4);
    c->SetColor("_ShnColor", Color::red());
    // The clone was edited after it was made; the original keeping 2 and yellow shows that the two
    // don't share storage for their properties.
    EXPECT_EQ(m->GetFloat("_Steps"), 2.0f);
    EXPECT_EQ(m->GetColor("_ShnColor"), Color::yellow());
    EXPECT_EQ(c->GetColor("_Color"), Color::white());
}

TEST(Material, ShadersByNameAndQueues) {
    struct Case { const char* name; bool found; bool transparent; } cases[] = {
        {"Toon", true, false}, {"Standard", true, false}, {"Toon/Transparent", true, true},
        {"Unlit/Color", true, false}, {"Unlit/Transparent", true, true}, {"Legacy/Bumped", false, false},
    };
    for (const auto& c : cases) {
        const Shader* s = Shader::Find(c.name);
        EXPECT_EQ(s != nullptr, c.found) << c.name;
        // Find gives null for an unknown name. A Material made from that null would quietly use
        // the default shader, so the check below would test the wrong one.
        if (!s) continue;
        Material m(s);
        EXPECT_EQ(m.transparent(), c.transparent) << c.name;
    }
    Material m(nullptr);  // no shader falls back to the default
    EXPECT_EQ(m.shader(), Shader::Default());
    m.setRenderQueue(3100);
    // The default shader is opaque, so this shows that a late queue is enough to make a material
    // transparent.
    EXPECT_TRUE(m.transparent());
}

TEST(Mesh, GeneratorsHaveSizeUnitNormalsAndOutwardFaces) {
    struct Case {
        const char* what;
        std::shared_ptr<Mesh> mesh;
        Vector3 size;
        // A flat sheet has no inside, and its centre lies in its own plane. For those shapes the
        // first vertex normal of each triangle serves as the outward direction instead.
        bool closed;  // faces must point away from the centre
    } cases[] = {
        {"box", Mesh::Box({2, 1, 3}), {2, 1, 3}, true},
        {"sphere", Mesh::Sphere(0.5f), {1, 1, 1}, true},
        {"capsule", Mesh::Capsule(0.5f, 2.0f), {1, 2, 1}, true},
        {"cylinder", Mesh::Cylinder(0.5f, 2.0f), {1, 2, 1}, true},
        {"cylinder open on top", Mesh::Cylinder(0.5f, 2.0f, 24, 0.3f), {1, 2, 1}, true},
        {"cone", Mesh::Cone(0.5f, 1.0f), {1, 1, 1}, true},
        {"rounded box", Mesh::RoundedBox({1, 2, 1}, 0.2f), {1, 2, 1}, true},
        {"plane", Mesh::Plane(10, 4, 3), {10, 0, 4}, false},
        {"plane with a hole", Mesh::PlaneWithHole(10, 4, 1.5f, 24), {10, 0, 4}, false},
        {"quad", Mesh::Quad(2, 1), {2, 1, 0}, false},
    };
    for (const auto& c : cases) {
        const Mesh& m = *c.mesh;
        Vector3 size = m.bounds().size();
        // Round shapes are made of flat pieces and may fall a little short of their nominal size,
        // hence the 0.02.
        EXPECT_NEAR(size.x, c.size.x, 0.02f) << c.what;
        EXPECT_NEAR(size.y, c.size.y, 0.02f) << c.what;
        EXPECT_NEAR(size.z, c.size.z, 0.02f) << c.what;
        ASSERT_EQ(m.normals.size(), m.vertices.size()) << c.what;
        ASSERT_EQ(m.subMeshCount(), 1) << c.what;
        for (const auto& n : m.normals) EXPECT_NEAR(n.magnitude(), 1.0f, 1e-3f) << c.what;
        const auto& idx = m.submeshes[0];
        ASSERT_EQ(idx.size() % 3, 0u) << c.what;
        ASSERT_GT(idx.size(), 0u) << c.what;
        int inward = 0;
        for (std::size_t i = 0; i < idx.size(); i += 3) {
            Vector3 a = m.vertices[idx[i]], b = m.vertices[idx[i + 1]], cc = m.vertices[idx[i + 2]];
            // The cross product of two edges points to the side from which the triangle is meant
            // to be seen, so its sign against the outward direction checks the winding.
            Vector3 geo = Vector3::Cross(b - a, cc - a);
            Vector3 centroid = (a + b + cc) / 3.0f;
            Vector3 out = c.closed ? centroid - m.bounds().center : m.normals[idx[i]];
            // A triangle with no area gives a product of 0 and is counted as well, so degenerate
            // triangles fail the test too.
            if (Vector3::Dot(geo, out) <= 0) ++inward;
        }
        EXPECT_EQ(inward, 0) << c.what;
    }
}

// Summed area of the triangles facing up at height y, and whether any of them reaches inside r.
struct TopCover {
    float area = 0;
    bool insideHole = false;
};
TopCover CoverAt(const Mesh& m, float y, float hole) {
    TopCover cover;
    const auto& idx = m.submeshes[0];
    for (std::size_t i = 0; i < idx.size(); i += 3) {
        Vector3 a = m.vertices[idx[i]], b = m.vertices[idx[i + 1]], c = m.vertices[idx[i + 2]];
        // All three corners must lie at the given height, which leaves out walls and slopes that
        // merely touch it.
        if (std::fabs(a.y - y) > 1e-4f || std::fabs(b.y - y) > 1e-4f || std::fabs(c.y - y) > 1e-4f) continue;
        Vector3 geo = Vector3::Cross(b - a, c - a);
        if (geo.y <= 0) continue;
        // The length of the cross product is twice the triangle's area.
        cover.area += geo.magnitude() * 0.5f;
        Vector3 mid = (a + b + c) / 3.0f;
        // The hole is a polygon with its corners on the circle, so its sides cut slightly inside
        // the radius. The 5% slack keeps triangles that rest on those sides from counting as
        // inside. With a hole of 0 the flag can't be set.
        if (Vector2(mid.x, mid.z).magnitude() < hole * 0.95f) cover.insideHole = true;
    }
    return cover;
}

// The area of a regular polygon, as a fan of equal triangles around the centre. For radius 2 and
// 32 sides it is 12.49, against 12.57 for the true circle; comparing with the circle would fail
// the tight tolerances below.
float PolygonArea(float radius, int sides) { return 0.5f * sides * radius * radius * std::sin(6.2831853f / sides); }

TEST(Mesh, OpenTopsCoverExactlyTheirShapeLessTheHole) {
    const struct {
        const char* what;
        float width, depth, hole;
        int segments;
    } planes[] = {
        {"square, corners on the hole's rays", 120, 120, 13.5f, 64},
        {"wide rectangle, corners between rays", 10, 4, 1.5f, 24},
        {"odd side count", 6, 6, 2.0f, 7},
        {"hole wider than the plane", 4, 2, 5.0f, 16},
    };
    for (const auto& c : planes) {
        auto m = Mesh::PlaneWithHole(c.width, c.depth, c.hole, c.segments);
        // A hole too wide for the plane is expected to shrink to just under half the shorter side:
        // 5.0 in a 4 x 2 plane becomes 2 * 0.5 * 0.999 = 0.999. The area left is then 8 - 3.06 =
        // 4.94.
        const float hole = std::min(c.hole, std::min(c.width, c.depth) * 0.5f * 0.999f);
        TopCover cover = CoverAt(*m, 0, hole);
        // Overlapping triangles would make the sum too large and gaps too small, so one number
        // checks for both. The tolerance grows with the plane: 0.004 for 10 x 4 and 1.44 for 120 x
        // 120.
        EXPECT_NEAR(cover.area, c.width * c.depth - PolygonArea(hole, c.segments), c.width * c.depth * 1e-4f) << c.what;
        EXPECT_FALSE(cover.insideHole) << c.what;
    }
    auto tube = Mesh::Cylinder(2.0f, 1.0f, 32, 1.5f);
    // The tube is 1 high and centred on its origin, so its top lies at 0.5. The ring there should
    // cover 12.49 - 7.02 = 5.46.
    TopCover top = CoverAt(*tube, 0.5f, 1.5f);
    EXPECT_NEAR(top.area, PolygonArea(2.0f, 32) - PolygonArea(1.5f, 32), 1e-3f);
    EXPECT_FALSE(top.insideHole);
    EXPECT_NEAR(CoverAt(*Mesh::Cylinder(2.0f, 1.0f, 32), 0.5f, 0).area, PolygonArea(2.0f, 32), 1e-3f);
}

// Round shapes have a coarse twin for when they are small on screen: the same size, fewer
// triangles, and gone once the mesh is edited (it would no longer match what was drawn).
TEST(Mesh, RoundShapesHaveACoarseTwinUntilEdited) {
    const struct {
        const char* what;
        std::shared_ptr<Mesh> mesh;
        bool twin;
    } cases[] = {
        {"sphere", Mesh::Sphere(0.5f, 24, 16), true},
        {"capsule", Mesh::Capsule(0.3f, 1.5f, 20, 6), true},
        {"cylinder", Mesh::Cylinder(0.5f, 0.2f, 32), true},
        {"cone", Mesh::Cone(0.4f, 1.0f, 24), true},
        {"rounded box", Mesh::RoundedBox({1, 0.5f, 0.7f}, 0.1f, 3), true},
        {"sphere at its fewest", Mesh::Sphere(0.5f, 8, 6), false},
        {"box", Mesh::Box({1, 2, 3}), false},
    };
    for (const auto& c : cases) {
        Mesh* twin = c.mesh->coarse();
        ASSERT_EQ(twin != nullptr, c.twin) << c.what;
        if (!twin) continue;
        EXPECT_LT(twin->indexCount(), c.mesh->indexCount()) << c.what;
        const Vector3 a = c.mesh->bounds().size(), b = twin->bounds().size();
        // Fewer sides make a round shape slightly narrower, so up to 6% is allowed on each axis,
        // or 0.06 on a length of 1.
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(a[i], b[i], 0.06f * a[i] + 1e-4f) << c.what;
        c.mesh->colors.assign(c.mesh->vertices.size(), Color32(10, 200, 30, 255));
        // The twin is compared before this point because the edit drops it. The vertices are
        // unchanged here: new colours alone are enough to make the twin out of date.
        c.mesh->MarkChanged();
        EXPECT_EQ(c.mesh->coarse(), nullptr) << c.what << ": edited";
    }
}

TEST(Mesh, CombineKeepsOrMergesSubmeshesAndFixesMirroredWinding) {
    auto box = Mesh::Box();
    Matrix4x4 left = Matrix4x4::Translate({-2, 0, 0});
    // A scale of -1 on x mirrors the box, which turns its triangles inside out unless Combine
    // reverses their order.
    Matrix4x4 mirrored = Matrix4x4::TRS({2, 0, 0}, Quaternion::identity(), {-1, 1, 1});
    auto kept = Mesh::Combine({{box, left}, {box, mirrored}}, true);
    EXPECT_EQ(kept->subMeshCount(), 2);
    // The boxes are 1 wide and centred on x = -2 and x = 2, so together they reach from -2.5 to
    // 2.5.
    EXPECT_NEAR(kept->bounds().size().x, 5.0f, 1e-4f);
    auto merged = Mesh::Combine({{box, left}, {box, mirrored}}, false);
    ASSERT_EQ(merged->subMeshCount(), 1);
    EXPECT_EQ(merged->indexCount(), box->indexCount() * 2);
    // The mirrored copy's faces still point out of its own centre.
    const auto& idx = merged->submeshes[0];
    // The parts are joined in the order given and have equally many indices, so the mirrored box
    // fills the second half.
    for (std::size_t i = idx.size() / 2; i < idx.size(); i += 3) {
        Vector3 a = merged->vertices[idx[i]], b = merged->vertices[idx[i + 1]], c = merged->vertices[idx[i + 2]];
        // Measured from the mirrored box's own centre. The centre of the merged mesh lies between
        // the two boxes, and the face turned towards it would seem to point inward.
        Vector3 out = (a + b + c) / 3.0f - Vector3{2, 0, 0};
        EXPECT_GT(Vector3::Dot(Vector3::Cross(b - a, c - a), out), 0.0f);
    }
}

class CameraMath : public Scene3D {
protected:
    // The position and angles are all uneven, so a swapped axis or a wrong sign can't cancel out.
    // At 800 x 400 the centre of the screen is (400, 200). The tests that call this put the
    // resolution back themselves.
    Camera* MakeCamera(bool ortho) {
        Screen::SetResolution(800, 400);
        GameObject* go = GameObject::Create("Cam");
        go->transform()->setPosition({1, 2, -10});
        go->transform()->setEulerAngles({10, 20, 0});
        auto* cam = go->AddComponent<Camera>();
        cam->orthographic = ortho;
        return cam;
    }
};

TEST_F(CameraMath, ScreenAndWorldPointsRoundTrip) {
    for (bool ortho : {false, true}) {
        Camera* cam = MakeCamera(ortho);
        Vector3 fwd = cam->transform()->forward();
        Vector3 world = cam->transform()->position() + fwd * 7.0f + cam->transform()->right() * 1.5f;
        Vector3 sp = cam->WorldToScreenPoint(world);
        // The z of a screen point is the distance along the view direction. The step of 1.5 to the
        // right is at a right angle to it and adds nothing, so 7 remains for both kinds of camera.
        EXPECT_NEAR(sp.z, 7.0f, 1e-3f);
        EXPECT_GT(sp.x, 400.0f);  // right of centre
        Vector3 back = cam->ScreenToWorldPoint(sp);
        EXPECT_NEAR(Vector3::Distance(back, world), 0.0f, 2e-3f) << (ortho ? "ortho" : "persp");
        // The centre of the screen is straight ahead.
        Vector3 centre = cam->ViewportToWorldPoint({0.5f, 0.5f, 3.0f});
        EXPECT_NEAR(Vector3::Distance(centre, cam->transform()->position() + fwd * 3.0f), 0.0f, 1e-3f);
        // A ray through a point's screen position passes through the point.
        Ray ray = cam->ScreenPointToRay(sp);
        Vector3 toWorld = world - ray.origin;
        // Projecting onto the direction gives the nearest point of the ray, provided the direction
        // has length 1. Starting from the ray's own origin matters for the orthographic camera,
        // whose rays don't all start at one point.
        float t = Vector3::Dot(toWorld, ray.direction);
        EXPECT_NEAR(Vector3::Distance(ray.GetPoint(t), world), 0.0f, 2e-3f);
        // Removed at once, so the second pass doesn't run with two cameras in the scene.
        Object::DestroyImmediate(cam->gameObject());
    }
    Screen::SetResolution(1280, 720);
}

TEST_F(CameraMath, ScreenYGoesUpAndViewportRectScales) {
    Camera* cam = MakeCamera(false);
    // With the tilt taken out, up in the world is straight up on the screen, and a point above the
    // axis must land above the middle row, 200.
    cam->transform()->setEulerAngles({0, 0, 0});
    Vector3 above = cam->WorldToScreenPoint(cam->transform()->position() + Vector3{0, 1, 5});
    EXPECT_GT(above.y, 200.0f);
    // The view now covers x from 400 to 800, so its centre is at 600 in screen pixels, not 200. It
    // is 400 x 400, which makes the aspect 1.
    cam->rect = Rect(0.5f, 0, 0.5f, 1);  // right half
    EXPECT_EQ(cam->pixelWidth(), 400);
    Vector3 centre = cam->WorldToScreenPoint(cam->transform()->position() + Vector3{0, 0, 5});
    EXPECT_NEAR(centre.x, 600.0f, 0.01f);
    EXPECT_NEAR(cam->aspect(), 1.0f, 1e-5f);
    Screen::SetResolution(1280, 720);
}

TEST_F(Scene3D, MainCameraPrefersTagThenFirstEnabled) {
    EXPECT_EQ(Camera::main(), nullptr);
    auto* a = GameObject::Create("A")->AddComponent<Camera>();
    GameObject* bgo = GameObject::Create("B");
    auto* b = bgo->AddComponent<Camera>();
    // Neither camera has the tag yet, so the one created first is chosen.
    EXPECT_EQ(Camera::main(), a);
    bgo->setTag("MainCamera");
    EXPECT_EQ(Camera::main(), b);
    b->setEnabled(false);
    // The tag doesn't help a camera that is disabled; the search falls back to the untagged one.
    // Below, switching off the whole object rules that one out too, although its component is
    // still enabled.
    EXPECT_EQ(Camera::main(), a);
    a->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace
