/*
 * Hands both kinds of destruction request, null pointers included, to the engine singleton.
 */
#include "engine/core/Object.h"

#include "engine/core/Engine.h"

namespace engine {

void Object::Destroy(Object* obj, float delay) { Engine::Get().RequestDestroy(obj, delay); }

void Object::DestroyImmediate(Object* obj) { Engine::Get().DestroyImmediately(obj); }

}  // namespace engine
