/*
 * Applies the singleton rule with one count for all PersistentObjects, whatever their names or
 * flags.
 */
#include "game/rooms/PersistentObject.h"

#include "engine/core/Fields.h"
#include "game/rooms/SetUpSingleton.h"

namespace game {

void PersistentObject::onCreate() { SetUpSingleton<PersistentObject>(*this, isPersistent); }

void PersistentObject::describe(engine::Fields<PersistentObject>& f) { f.field("isPersistent", &PersistentObject::isPersistent); }

}  // namespace game
