#pragma once
// A process-wide map from a type to one object, and fields that ask to be filled from it.
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace org::quorvel::framework {

class InjectFieldBase;

// A class whose fields may carry the InjectField mark derives from this.
class InjectTarget {
public:
    virtual ~InjectTarget() = default;
    virtual std::string InjectTargetName() const { return "component"; }
    const std::vector<InjectFieldBase*>& injectFields() const { return _injectFields; }

private:
    friend class InjectFieldBase;
    std::vector<InjectFieldBase*> _injectFields;
};

class InjectFieldBase {
public:
    InjectFieldBase(InjectTarget* owner, std::type_index type, std::string typeName)
        : type_(type), typeName_(std::move(typeName)) {
        owner->_injectFields.push_back(this);
    }
    virtual ~InjectFieldBase() = default;
    InjectFieldBase(const InjectFieldBase&) = delete;
    InjectFieldBase& operator=(const InjectFieldBase&) = delete;
    std::type_index type() const { return type_; }
    const std::string& typeName() const { return typeName_; }
    virtual void Assign(void* object) = 0;

private:
    std::type_index type_;
    std::string typeName_;
};

std::string DemangledTypeName(const std::type_info& t);

// A field marked for injection: InjectField<MenusController> _menus{this};
template <class T>
class InjectField : public InjectFieldBase {
public:
    explicit InjectField(InjectTarget* owner) : InjectFieldBase(owner, typeid(T), DemangledTypeName(typeid(T))) {}
    void Assign(void* object) override { value_ = static_cast<T*>(object); }
    T* get() const { return value_; }
    T* operator->() const { return value_; }
    explicit operator bool() const { return value_ != nullptr; }

private:
    T* value_ = nullptr;
};

class InjectService {
public:
    // A later bind of the same type replaces the earlier one.
    static void Bind(std::type_index type, void* object) { map()[type] = object; }
    template <class T>
    static void Bind(T* object) { Bind(typeid(T), static_cast<void*>(object)); }
    template <class T>
    static T* Get() {
        auto it = map().find(typeid(T));
        return it == map().end() ? nullptr : static_cast<T*>(it->second);
    }
    // Fills every marked field from the map; a type without a binding is logged and left alone.
    static void BindFields(InjectTarget* component);
    static void Clear() { map().clear(); }

private:
    static std::unordered_map<std::type_index, void*>& map();
};

}  // namespace org::quorvel::framework
