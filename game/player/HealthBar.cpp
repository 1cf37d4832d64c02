/*
 * Copies the player's health and picks the picture for the amount lost. onStart fixes the number
 * of pictures and the width of one band of lost health; from then on onFrame refreshes picture,
 * colour and size, while Hit, called from the player's own Hit, changes the picture without
 * waiting for the next frame.
 */
#include "game/player/HealthBar.h"

#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "engine/ui/UIImage.h"
#include "game/player/Player.h"

namespace game {

void HealthBar::copyFrom(const Player& p) {
    hp = p.hp;
    hpMax = p.hpMax;
    lostHealth = hpMax - hp;
}

int HealthBar::spriteIndex() const {
    for (int i = 0; i < numberOfSprites; ++i) {
        // With 100 health and 5 pictures a band is 20 wide: a loss of 35 lies between 20 and 40
        // and gives picture 1.
        if (range * static_cast<float>(i) <= lostHealth && lostHealth < range * static_cast<float>(i + 1)) return i;
        // Bands leave out their upper end, so a loss of all 100 fits none of them and gets the
        // last picture here.
        if (lostHealth >= hpMax) return numberOfSprites - 1;
    }
    return -1;
}

void HealthBar::showSprite() {
    if (hp <= 0 && !noHealthSprite.empty()) {
        object().require<engine::UIImage>().sprite = noHealthSprite;
        return;
    }
    int i = spriteIndex();
    // No band fits, so the picture stays as it was.
    if (i < 0) return;
    object().require<engine::UIImage>().sprite = healthBarSprite[static_cast<std::size_t>(i)];
}

void HealthBar::onStart() {
    auto& p = world().requireFirst<Player>();
    player = &p.object();
    copyFrom(p);
    numberOfSprites = static_cast<int>(healthBarSprite.size());
    range = hpMax / static_cast<float>(numberOfSprites);
    showSprite();
}

void HealthBar::onFrame() {
    auto& p = world().requireFirst<Player>();
    player = &p.object();
    copyFrom(p);
    auto& image = object().require<engine::UIImage>();
    if (p.isHurt) {
        image.color = {0.7f, 0.3f, 0.25f, 1};
        object().localScale = {1.1f, 1.1f, 1};
    } else {
        image.color = {1, 1, 1, 1};
        object().localScale = {1, 1, 1};
    }
    showSprite();
}

void HealthBar::Hit() {
    if (!player) throw engine::MissingObject("the health bar's player");
    copyFrom(player->require<Player>());
    showSprite();
}

void HealthBar::describe(engine::Fields<HealthBar>& f) {
    f.field("hpMax", &HealthBar::hpMax)
        .field("hp", &HealthBar::hp)
        .field("lostHealth", &HealthBar::lostHealth)
        .field("range", &HealthBar::range)
        .field("healthBarSprite", &HealthBar::healthBarSprite)
        .field("noHealthSprite", &HealthBar::noHealthSprite)
        .field("numberOfSprites", &HealthBar::numberOfSprites)
        .field("player", &HealthBar::player);
}

}  // namespace game
