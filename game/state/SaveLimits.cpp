/*
 * Walks a save from the player's position through the checkpoint, if there is one, to the rooms,
 * and throws at the first value out of bounds. Checkpoints and rooms share one pass over their six
 * lists: it checks a list's length, then hands each record to the check for its type. Numeric
 * fields end in one range test, which builds the message. The path to a value travels down with
 * it, so that the error can say where it stands.
 */
#include "game/state/SaveLimits.h"

#include <cstdio>
#include <string>

#include "engine/core/Errors.h"

namespace game {
namespace {

// %g keeps six significant digits, so a value just past a bound can print the same as the bound:
// the next float above 1000 shows as "1000".
std::string shown(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// Where a value stands: a list and an index in it, or a record alone. Spelt out only for a value
// that fails, so a good file costs no strings per record.
struct At {
    // Held by reference, so an At must not outlive the string it was made from. Here each one is
    // used up within the call it is passed to.
    const std::string& path;
    std::size_t index = std::string::npos;
    std::string str() const { return index == std::string::npos ? path : path + "[" + std::to_string(index) + "]"; }
};

class LimitCheck {
public:
    explicit LimitCheck(const TemplateKinds& kinds) : kinds_(kinds) {}

    void checkpoint(const Checkpoint& c, const std::string& at) {
        position(c.psa.pos, At{at}, "psa.pos");
        lists(c, at);
    }
    void room(const roomSaveData& r, const std::string& at) { lists(r, at); }
    void position(engine::Vec2 p, const At& at, std::string_view name) {
        within(p.x, -MaxSavedCoordinate, MaxSavedCoordinate, at, name, "x");
        within(p.y, -MaxSavedCoordinate, MaxSavedCoordinate, at, name, "y");
    }
    // The limit itself passes: with 100, a list of 100 is accepted and one of 101 throws.
    void count(std::size_t n, std::size_t limit, const std::string& at) {
        if (n > limit) throw engine::DataError(at + ": " + std::to_string(n) + " records, more than " + std::to_string(limit));
    }

private:
    // A template because Checkpoint and roomSaveData are unrelated types that only share these
    // member names. The order of the calls decides which of several bad values is reported.
    template <class Lists>
    void lists(const Lists& r, const std::string& at) {
        each(r.esa_list, at + ".esa_list", &LimitCheck::enemy);
        each(r.rock_list, at + ".rock_list", &LimitCheck::rock);
        each(r.healthItemSaveDatas, at + ".healthItemSaveDatas", &LimitCheck::heart);
        each(r.spikeBall_list, at + ".spikeBall_list", &LimitCheck::spikeBall);
        each(r.idsd_list, at + ".idsd_list", &LimitCheck::dropper);
        each(r.cpsd_list, at + ".cpsd_list", &LimitCheck::statue);
    }
    template <class T>
    void each(const std::vector<T>& list, const std::string& at, void (LimitCheck::*one)(const T&, const At&)) {
        // Comes before the loop so that an overlong list is refused without visiting its records.
        count(list.size(), MaxRecordsPerList, at);
        for (std::size_t i = 0; i < list.size(); ++i) (this->*one)(list[i], At{at, i});
    }

    void enemy(const enemySaveData& e, const At& at) {
        position(e.pos, at, "pos");
        // The first entry spells out std::pair to fix the element type for the bare braces after
        // it. A new float stat needs its own entry here to be checked.
        for (auto [name, v] : {std::pair{"health", e.health}, {"knockback", e.knockback}, {"deathTimer", e.deathTimer},
                               {"speed", e.speed}, {"evadeDist", e.evadeDist}, {"attDist", e.attDist},
                               {"dashRandCD", e.dashRandCD}, {"dashCD", e.dashCD}, {"dashSpeed", e.dashSpeed},
                               {"dashTimer", e.dashTimer}, {"shootRandCD", e.shootRandCD}, {"shootCD", e.shootCD},
                               {"shootSpeed", e.shootSpeed}, {"shootTimer", e.shootTimer}, {"shootDelay", e.shootDelay},
                               {"isHitCD", e.isHitCD}, {"isHitTimer", e.isHitTimer}, {"dist", e.dist}, {"dmg", e.dmg}})
            stat(v, at, name);
        // Each is bounded alone, so 4 and 4 pass together.
        within(e.randPLimit, 0, MaxSavedProjectiles, at, "randPLimit");
        within(e.pBase, 0, MaxSavedProjectiles, at, "pBase");
        within(e.mass, 0.0f, MaxSavedMass, at, "mass");
        within(e.lineardrag, 0.0f, MaxSavedMass, at, "lineardrag");
        color(e.color, at, "color");
        scale(e.scalex, at, "scalex");
        scale(e.scaley, at, "scaley");
        scale(e.scalez, at, "scalez");
    }
    void rock(const rockSaveData& r, const At& at) {
        stat(r.hp, at, "hp");
        stat(r.hpMax, at, "hpMax");
        stat(r.losthp, at, "losthp");
        position(r.pos, at, "pos");
    }
    void heart(const healthItemSaveData& h, const At& at) {
        // The casts are needed because the range test takes one type for the value and both
        // bounds, and Health is an int.
        within(h.Health, -static_cast<int>(MaxSavedStat), static_cast<int>(MaxSavedStat), at, "Health");
        position(h.pos, at, "pos");
    }
    void spikeBall(const SpikeBallSaveData& s, const At& at) {
        stat(s.dmg, at, "dmg");
        stat(s.kb, at, "kb");
        stat(s.dist, at, "dist");
        position(s.pos, at, "pos");
        color(s.color, at, "color");
        scale(s.scale.x, at, "scale.x");
        scale(s.scale.y, at, "scale.y");
        scale(s.scale.z, at, "scale.z");
    }
    void dropper(const ItemDropperSaveData& d, const At& at) {
        // An empty reference means no drop and passes. A named one is refused when the predicate
        // is unset, since calling an empty std::function would throw std::bad_function_call
        // instead of a DataError.
        if (!d.drop.empty() && !(kinds_.isPickup && kinds_.isPickup(d.drop.path)))
            throw engine::DataError(at.str() + ".drop: '" + d.drop.path + "' is not a pickup");
        if (!d.particles.empty() && !(kinds_.isParticleEffect && kinds_.isParticleEffect(d.particles.path)))
            throw engine::DataError(at.str() + ".particles: '" + d.particles.path + "' is not a particle effect");
        position(d.pos, at, "pos");
    }
    void statue(const CheckPointSaveData& s, const At& at) { position(s.pos, at, "pos"); }

    void color(engine::Color c, const At& at, std::string_view name) {
        within(c.r, 0.0f, 1.0f, at, name, "r");
        within(c.g, 0.0f, 1.0f, at, name, "g");
        within(c.b, 0.0f, 1.0f, at, name, "b");
        within(c.a, 0.0f, 1.0f, at, name, "a");
    }
    // Negative scales are allowed: -48 passes, 65 throws.
    void scale(float v, const At& at, std::string_view name) { within(v, -MaxSavedScale, MaxSavedScale, at, name); }
    void stat(float v, const At& at, std::string_view name) { within(v, -MaxSavedStat, MaxSavedStat, at, name); }
    template <class N>
    static void within(N v, N lo, N hi, const At& at, std::string_view name, std::string_view part = {}) {
        // Both bounds are inclusive. Keep the test in this form: NaN fails both comparisons and so
        // throws, whereas "v < lo || v > hi" would let it through.
        if (v >= lo && v <= hi) return;
        std::string where = at.str() + "." + std::string(name);
        if (!part.empty()) where += "." + std::string(part);
        throw engine::DataError(where + ": " + shown(static_cast<double>(v)) + " is outside " +
                                shown(static_cast<double>(lo)) + " to " + shown(static_cast<double>(hi)));
    }

    // Not a copy: the caller's TemplateKinds must outlive the check.
    const TemplateKinds& kinds_;
};

}  // namespace

void checkSaveLimits(const SaveFile& save, const TemplateKinds& kinds) {
    LimitCheck check(kinds);
    const std::string player = "playerData";
    check.position(save.playerData.pos, At{player}, "pos");
    // A null checkpoint is valid and is skipped.
    if (save.playerData.checkpoint) check.checkpoint(*save.playerData.checkpoint, "playerData.checkpoint");
    for (std::size_t i = 0; i < save.rooms.size(); ++i) check.room(save.rooms[i], "rooms[" + std::to_string(i) + "]");
}

}  // namespace game
