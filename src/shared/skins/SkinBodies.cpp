/*
 * Builds the base skins' bodies on top of the shared party figure. SkinBody looks a key up in the
 * Defs table and returns a template whose callback runs Build: it instantiates the figure, gives
 * it a SkinView with one entry per colour slot, and lets the body's own function paint limbs and
 * add shapes through a Kit. The slot number ties this together, indexing the Defs colours, the
 * shared materials and the view's _colors alike, so the three must keep the same order. Meshes,
 * definitions and materials are static, made on first use and reused by later builds.
 */
#include "shared/skins/SkinBodies.h"

#include <functional>
#include <map>
#include <memory>

#include "shared/party/BodyTemplate.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "framework/log/Log.h"
#include "skins/SkinView.h"
#include "shared/scenes/SceneKit.h"

using namespace engine;

namespace content::skins {
namespace {

// The figure's painted parts, found by the limb that carries each mesh.
enum class Part { Torso, UpperArms, LowerArms, Thighs, Shins, Head, Hands, Feet };

// The offsets in the Build functions are matched to these sizes, so change a size together with
// its position. For example, hatCone is 0.46 tall and centred at y 0.52, which puts its base at
// 0.29 before the tilt, level with the brim.
struct Shapes {
    std::shared_ptr<Mesh> hand = Mesh::Sphere(0.085f, 14, 10);
    std::shared_ptr<Mesh> foot = Mesh::RoundedBox({0.15f, 0.09f, 0.25f}, 0.04f, 2);
    std::shared_ptr<Mesh> capDome = Mesh::Sphere(0.19f, 20, 12);
    std::shared_ptr<Mesh> capBrim = Mesh::RoundedBox({0.26f, 0.03f, 0.18f}, 0.014f, 2);
    std::shared_ptr<Mesh> bunnyEar = Mesh::Capsule(0.05f, 0.34f, 12, 4);
    std::shared_ptr<Mesh> puffTail = Mesh::Sphere(0.09f, 14, 10);
    std::shared_ptr<Mesh> robotHead = Mesh::RoundedBox({0.38f, 0.34f, 0.34f}, 0.06f, 3);
    std::shared_ptr<Mesh> visor = Mesh::RoundedBox({0.3f, 0.09f, 0.05f}, 0.02f, 2);
    std::shared_ptr<Mesh> antennaRod = Mesh::Cylinder(0.015f, 0.14f, 8);
    std::shared_ptr<Mesh> antennaTip = Mesh::Sphere(0.04f, 10, 8);
    std::shared_ptr<Mesh> hatCone = Mesh::Cone(0.2f, 0.46f, 24);
    std::shared_ptr<Mesh> hatBrim = Mesh::Cylinder(0.3f, 0.025f, 28);
    std::shared_ptr<Mesh> beard = Mesh::Sphere(0.5f, 16, 10);
    std::shared_ptr<Mesh> catEar = Mesh::Cone(0.085f, 0.18f, 12);
    std::shared_ptr<Mesh> tailSegment = Mesh::Capsule(0.045f, 0.34f, 10, 4);
};

const Shapes& S() {
    static const Shapes shapes;
    return shapes;
}

// Helps one body build: paints figure parts and adds shapes, recording where each slot's colour goes.
class Kit {
public:
    // Sorts the figure's meshes before any shape is added, so Paint and HideHead reach only the
    // figure's own parts and never a hand, hat or box head added later.
    Kit(GameObject* root, const std::vector<std::shared_ptr<Material>>& materials, std::vector<SkinColorData>& slots)
        : root_(root), materials_(materials), slots_(slots) {
        Collect(root_->transform(), nullptr);
    }

    Transform* Limb(const char* path) const { return root_->transform()->Find(path); }

    // A part with no meshes paints nothing. Paint each part once: a second call would leave the
    // renderer listed under the old slot as well as the new one.
    void Paint(Part part, int slot) {
        for (MeshRenderer* r : parts_[part]) Assign(r, slot);
    }

    MeshRenderer* Add(Transform* parent, const char* name, const std::shared_ptr<Mesh>& mesh, int slot, Vector3 pos,
                      Vector3 euler = Vector3::zero(), Vector3 scale = Vector3::one()) {
        // A null parent skips just this shape, so a missing limb doesn't stop the rest of the
        // body.
        if (!parent) return nullptr;
        GameObject* go = GameObject::Create(name, parent);
        go->transform()->setLocalPosition(pos);
        go->transform()->setLocalEulerAngles(euler);
        go->transform()->setLocalScale(scale);
        go->AddComponent<MeshFilter>(mesh);
        auto* r = go->AddComponent<MeshRenderer>();
        Assign(r, slot);
        return r;
    }

    // A shape standing along its local y, placed from one point to another.
    MeshRenderer* Segment(Transform* parent, const char* name, const std::shared_ptr<Mesh>& mesh, int slot, Vector3 from, Vector3 to) {
        // The mesh is centred between the points and turned, but not stretched, so pick points
        // about as far apart as it is long. The first piece of the cat's tail spans about 0.34,
        // the length tailSegment is made with.
        MeshRenderer* r = Add(parent, name, mesh, slot, (from + to) * 0.5f);
        if (r) r->transform()->setLocalRotation(Quaternion::FromToRotation(Vector3::up(), to - from));
        return r;
    }

    // Hides the figure's own head sphere and eyes, for bodies that bring another head.
    void HideHead() {
        // The meshes are switched off, not destroyed, and the Head limb itself stays active, so
        // shapes added under it still show.
        for (MeshRenderer* r : parts_[Part::Head]) r->gameObject()->SetActive(false);
        for (MeshRenderer* r : eyes_) r->gameObject()->SetActive(false);
    }

private:
    // Does both halves of painting: the material gives the look from the start, and the Renderers
    // entry records that this mesh belongs to the slot. Both use the same index, which must be
    // below the body's slot count.
    void Assign(MeshRenderer* r, int slot) {
        r->setSharedMaterial(materials_[slot]);
        slots_[slot].Renderers.push_back({r, {0}});
    }

    // Walks the whole tree, carrying the nearest ancestor without a renderer as limb, so a mesh
    // nested below another mesh still counts for the same limb. Apart from eyes, meshes with no
    // limb, or with one not named here, stay out of the lists and Paint can't reach them.
    void Collect(Transform* t, Transform* limb) {
        for (Transform* child : t->children()) {
            const std::string& name = child->gameObject()->name();
            if (auto* r = child->gameObject()->GetComponent<MeshRenderer>()) {
                // Eyes are taken out first, or those under Head would be painted along with it.
                if (name.rfind("Eye", 0) == 0) {
                    eyes_.push_back(r);
                } else if (limb) {
                    const std::string& l = limb->gameObject()->name();
                    if (l == "Hips" || l == "Torso") parts_[Part::Torso].push_back(r);
                    else if (l == "Head") parts_[Part::Head].push_back(r);
                    else if (l.rfind("ArmUpper", 0) == 0) parts_[Part::UpperArms].push_back(r);
                    else if (l.rfind("ArmLower", 0) == 0) parts_[Part::LowerArms].push_back(r);
                    else if (l.rfind("LegUpper", 0) == 0) parts_[Part::Thighs].push_back(r);
                    else if (l.rfind("LegLower", 0) == 0) parts_[Part::Shins].push_back(r);
                }
            }
            // A limb is an object without a renderer of its own; meshes hang below it.
            Collect(child, child->gameObject()->GetComponent<MeshRenderer>() ? limb : child);
        }
    }

    GameObject* root_;
    const std::vector<std::shared_ptr<Material>>& materials_;
    // The SkinView's own list, not a copy, so what Assign records outlasts the Kit.
    std::vector<SkinColorData>& slots_;
    std::map<Part, std::vector<MeshRenderer*>> parts_;
    std::vector<MeshRenderer*> eyes_;
};

namespace limbs = content::party::limbs;

// Rounded hands and feet that every body shares.
void HandsAndFeet(Kit& kit, int handSlot, int footSlot) {
    // Each shape is a child of its lower limb and so follows its motion; the offsets put it 0.36
    // down the arm or 0.44 down the leg.
    kit.Add(kit.Limb(limbs::ArmLowerL), "Hand.L", S().hand, handSlot, {0, -0.36f, 0});
    kit.Add(kit.Limb(limbs::ArmLowerR), "Hand.R", S().hand, handSlot, {0, -0.36f, 0});
    kit.Add(kit.Limb(limbs::LegLowerL), "Foot.L", S().foot, footSlot, {0, -0.44f, 0.04f});
    kit.Add(kit.Limb(limbs::LegLowerR), "Foot.R", S().foot, footSlot, {0, -0.44f, 0.04f});
}

void BuildBuddy(Kit& kit) {  // Body, Head, Hands, Feet, Cap
    kit.Paint(Part::Torso, 0);
    kit.Paint(Part::UpperArms, 0);
    kit.Paint(Part::Thighs, 0);
    kit.Paint(Part::Head, 1);
    // Lower arms share a slot with the hands and shins with the feet, so one colour covers both.
    kit.Paint(Part::LowerArms, 2);
    kit.Paint(Part::Shins, 3);
    HandsAndFeet(kit, 2, 3);
    Transform* head = kit.Limb(limbs::Head);
    // A flattened dome over the top of the head, clear of the eyes, and a peak over them.
    kit.Add(head, "Cap", S().capDome, 4, {0, 0.26f, -0.02f}, Vector3::zero(), {1.0f, 0.55f, 1.0f});
    kit.Add(head, "CapPeak", S().capBrim, 4, {0, 0.27f, 0.19f}, {-10, 0, 0});
}

void BuildBunny(Kit& kit) {  // Fur, Ears, Tail, Paws
    for (Part p : {Part::Torso, Part::UpperArms, Part::Thighs, Part::Head}) kit.Paint(p, 0);
    kit.Paint(Part::LowerArms, 3);
    kit.Paint(Part::Shins, 3);
    HandsAndFeet(kit, 3, 3);
    Transform* head = kit.Limb(limbs::Head);
    // The ears mirror each other: x and the z tilt change sign, while the x tilt and the flattened
    // depth stay the same.
    kit.Add(head, "Ear.L", S().bunnyEar, 1, {-0.07f, 0.46f, -0.02f}, {-8, 0, 12}, {1.0f, 1.0f, 0.6f});
    kit.Add(head, "Ear.R", S().bunnyEar, 1, {0.07f, 0.46f, -0.02f}, {-8, 0, -12}, {1.0f, 1.0f, 0.6f});
    kit.Add(kit.Limb(limbs::Hips), "Tail", S().puffTail, 2, {0, 0.0f, -0.19f});
}

void BuildRobot(Kit& kit) {  // Chassis, Head, Visor, Antenna, Joints
    kit.Paint(Part::Torso, 0);
    kit.Paint(Part::UpperArms, 0);
    kit.Paint(Part::Thighs, 0);
    kit.Paint(Part::LowerArms, 4);
    kit.Paint(Part::Shins, 4);
    HandsAndFeet(kit, 4, 0);
    kit.HideHead();
    Transform* head = kit.Limb(limbs::Head);
    // The visor's z of 0.17 is half the box's depth of 0.34, which sets it in the front face;
    // resize the box and the visor has to move too.
    kit.Add(head, "BoxHead", S().robotHead, 1, {0, 0.16f, 0});
    kit.Add(head, "Visor", S().visor, 2, {0, 0.19f, 0.17f});
    kit.Add(head, "AntennaRod", S().antennaRod, 3, {0, 0.39f, 0});
    kit.Add(head, "AntennaTip", S().antennaTip, 3, {0, 0.47f, 0});
}

void BuildWizard(Kit& kit) {  // Robe, Head, Hat, Beard
    for (Part p : {Part::Torso, Part::UpperArms, Part::Thighs, Part::Shins}) kit.Paint(p, 0);
    kit.Paint(Part::Head, 1);
    // Lower arms and hands take the head's slot, so the skin tone is set in one place.
    kit.Paint(Part::LowerArms, 1);
    HandsAndFeet(kit, 1, 0);
    Transform* head = kit.Limb(limbs::Head);
    kit.Add(head, "HatBrim", S().hatBrim, 2, {0, 0.29f, 0});
    kit.Add(head, "HatCone", S().hatCone, 2, {0, 0.52f, -0.02f}, {-10, 0, 0});
    kit.Add(head, "Beard", S().beard, 3, {0, 0.05f, 0.12f}, {15, 0, 0}, {0.26f, 0.26f, 0.16f});
}

void BuildCat(Kit& kit) {  // Fur, Ears, Tail, Paws
    for (Part p : {Part::Torso, Part::UpperArms, Part::Thighs, Part::Head}) kit.Paint(p, 0);
    kit.Paint(Part::LowerArms, 3);
    kit.Paint(Part::Shins, 3);
    HandsAndFeet(kit, 3, 3);
    Transform* head = kit.Limb(limbs::Head);
    kit.Add(head, "Ear.L", S().catEar, 1, {-0.1f, 0.32f, 0}, {0, 0, 20});
    kit.Add(head, "Ear.R", S().catEar, 1, {0.1f, 0.32f, 0}, {0, 0, -20});
    // Out behind one hip and up, so it shows beside the body from the front too.
    Transform* hips = kit.Limb(limbs::Hips);
    kit.Segment(hips, "Tail", S().tailSegment, 2, {0.05f, -0.02f, -0.15f}, {0.36f, 0.02f, -0.28f});
    // Both pieces share the point (0.36, 0.02, -0.28); move it in both or the tail comes apart.
    kit.Segment(hips, "TailTip", S().tailSegment, 2, {0.36f, 0.02f, -0.28f}, {0.52f, 0.3f, -0.3f});
}

// The slots and the build function form a pair: build names slots by plain number, so inserting or
// reordering one here means renumbering there. For buddy, Cap is fifth in the list and therefore
// slot 4.
struct BodyDef {
    std::string key;
    std::string name;  // the body's root object name
    std::vector<ColorSkinData> slots;
    void (*build)(Kit&);
};

using scenekit::Hex;

const std::vector<BodyDef>& Defs() {
    static const std::vector<BodyDef> defs = {
        {"buddy", "Buddy",
         {{"Body", Hex("#FF8A3D")}, {"Head", Hex("#F6DCC8")}, {"Hands", Hex("#F6DCC8")}, {"Feet", Hex("#2B2A5C")}, {"Cap", Hex("#7B61FF")}},
         BuildBuddy},
        {"bunny", "Bunny", {{"Fur", Hex("#F4F1FA")}, {"Ears", Hex("#FFB3C7")}, {"Tail", Hex("#FFFFFF")}, {"Paws", Hex("#FFB3C7")}}, BuildBunny},
        {"robot", "Robot",
         {{"Chassis", Hex("#9AA7BF")}, {"Head", Hex("#C9D2E3")}, {"Visor", Hex("#3DE0E0")}, {"Antenna", Hex("#FF5A4E")}, {"Joints", Hex("#4A4F63")}},
         BuildRobot},
        {"wizard", "Wizard", {{"Robe", Hex("#5B3F9E")}, {"Head", Hex("#F6DCC8")}, {"Hat", Hex("#2B2A5C")}, {"Beard", Hex("#F4F4F4")}}, BuildWizard},
        {"cat", "Cat", {{"Fur", Hex("#FFA94D")}, {"Ears", Hex("#E8833A")}, {"Tail", Hex("#E8833A")}, {"Paws", Hex("#FFF1E0")}}, BuildCat},
    };
    return defs;
}

// One shared material per slot and body, as an authored template would hold; clones recolour
// their own copies.
const std::vector<std::shared_ptr<Material>>& SlotMaterials(const BodyDef& def) {
    // Map entries don't move when others are added, so a returned reference stays good while
    // further bodies are cached.
    static std::map<std::string, std::vector<std::shared_ptr<Material>>> cache;
    auto& materials = cache[def.key];
    if (materials.empty()) {
        for (const auto& slot : def.slots) {
            auto m = Material::Create(slot.Color);
            m->setName(def.name + "_" + slot.Name);
            materials.push_back(std::move(m));
        }
    }
    return materials;
}

GameObject* Build(const BodyDef& def, Transform* parent) {
    GameObject* root = content::party::FigureTemplate().Instantiate(parent);
    if (!root) return nullptr;
    root->setName(def.name);
    auto* view = root->AddComponent<SkinView>();
    // The view's slots must be filled before build runs, since Assign indexes into them; each
    // starts with an empty renderer list.
    for (const auto& slot : def.slots) view->_colors.push_back({slot.Name, slot.Color, {}});
    view->_defaultMaterial = SlotMaterials(def)[0];
    Kit kit(root, SlotMaterials(def), view->_colors);
    def.build(kit);
    return root;
}

}  // namespace

// Nothing is instantiated until the template is used. The callback keeps a reference to its row,
// which is sound because Defs is static. Keys match exactly, so "Buddy" with a capital finds
// nothing.
SkinPrefab SkinBody(std::string_view key) {
    for (const auto& def : Defs()) {
        if (def.key == key) return SkinPrefab(def.name, def.slots, [&def](Transform* parent) { return Build(def, parent); });
    }
    return {};
}

const std::vector<std::string>& SkinBodyKeys() {
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> k;
        for (const auto& def : Defs()) k.push_back(def.key);
        return k;
    }();
    return keys;
}

}  // namespace content::skins
