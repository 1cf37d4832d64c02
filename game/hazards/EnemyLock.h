#pragma once
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/FieldsFwd.h"
#include "engine/core/Templates.h"

namespace engine {
class AudioSource;
}

namespace game {

// A barrier that stands while any object tagged "EnemyKey" is left, and opens on the first frame
// that finds none.
class EnemyLock : public engine::Component {
public:
    engine::TemplateRef myParticles;
    int count = 0;
    std::vector<engine::AudioClip> audioIndex;
    engine::AudioSource* a = nullptr;

    void onStart() override;
    void onFrame() override;
    static void describe(engine::Fields<EnemyLock>& f);

private:
    int countKeys() const;
};

}  // namespace game
