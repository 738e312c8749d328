/*
 * Implements the type-to-object map and fills a component's marked fields from it.
 */
#include "framework/core/InjectService.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "framework/log/Log.h"

namespace org::quorvel::framework {

std::string DemangledTypeName(const std::type_info& t) {
    int status = 0;
    // __cxa_demangle allocates its result with malloc, so it must be released with std::free.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(t.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(t.name());
}

std::unordered_map<std::type_index, void*>& InjectService::map() {
    // Built on first use, so a bind made during static initialisation already finds it.
    static std::unordered_map<std::type_index, void*> m;
    return m;
}

void InjectService::BindFields(InjectTarget* component) {
    if (!component) return;
    for (InjectFieldBase* f : component->injectFields()) {
        auto it = map().find(f->type());
        if (it == map().end()) {
            Log::E("Fail bind fields for component = " + component->InjectTargetName() + " in field = " + f->typeName());
            continue;
        }
        // Assign casts the untyped pointer back to the field's type, which is the map's key.
        f->Assign(it->second);
    }
}

}  // namespace org::quorvel::framework
