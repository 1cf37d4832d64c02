#pragma once
#include <filesystem>

namespace engine {
class ContentCheck;
}

namespace game {

// Holds the enemy kinds' table and the content folder to each other: every row's template is
// there and makes an Enemy of the row's kind, leaving the row's corpse and carrying a key only
// when the row says so; and every template making an Enemy is its kind's row template, so that a
// remembered enemy comes back as the thing it was.
void checkEnemyKinds(const std::filesystem::path& contentRoot, engine::ContentCheck& check);

}  // namespace game
