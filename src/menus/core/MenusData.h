#pragma once
// A scene's menu catalogue: the start menu, the ordinary menus and the link menus, each a template
// tagged with the menu class its root carries.
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Prefab.h"
#include "framework/core/InjectService.h"

class MenuTemplate {
public:
    MenuTemplate() = default;
    // T is the BaseMenu subclass on the template's root object.
    template <class T>
    static MenuTemplate Of(engine::Prefab prefab) {
        MenuTemplate t;
        t._type = typeid(T);
        t._className = org::quorvel::framework::DemangledTypeName(typeid(T));
        t._prefab = std::move(prefab);
        return t;
    }

    std::type_index type() const { return _type; }
    const std::string& className() const { return _className; }
    const engine::Prefab& prefab() const { return _prefab; }
    explicit operator bool() const { return static_cast<bool>(_prefab); }

private:
    std::type_index _type = typeid(void);
    std::string _className;
    engine::Prefab _prefab;
};

struct MenusData {
    MenuTemplate StartMenu;
    std::vector<MenuTemplate> MenusPrefabs;
    std::vector<MenuTemplate> LinkMenusPrefabs;
};
