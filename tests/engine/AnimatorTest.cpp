// Animation controllers from data: state lengths, bool-driven transitions, exit times, the enabled
// flag, and the errors a broken controller file produces.
#include <gtest/gtest.h>

#include "engine/EngineComponents.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UIText.h"

using namespace engine;

namespace {

constexpr float frame = 1.0f / 60.0f;

class AnimatorTest : public ::testing::Test {
protected:
    // The content root makes the controller name "hero" resolve to animations/hero.json in the
    // fixtures. The registration lets the data test at the end of this group build components from
    // their type names.
    void SetUp() override {
        registerEngineComponents();
        world.templates().setContentRoot(DEEPCAVE_FIXTURE_DIR "/render");
    }

    // A hero whose controller (animations/hero.json) has Idle 0-1 @4, Walk 2-5 @8, Attack 6-7 @5
    // once, Dead 7 @1 once; dead from any state, walk between Idle and Walk, Attack leaves on exit time.
    Animator& hero() {
        // The renderer is added before the animator, because tests expect the first frame on the
        // sprite as soon as this returns. The controller is named in the callback for the same
        // reason: the animator has to know it when it starts. The renderer is also kept in sprite
        // for shown().
        auto& o = world.create("Hero");
        sprite = &o.add<SpriteRenderer>();
        return o.add<Animator>([](Animator& a) { a.controller.name = "hero"; });
    }
    // Reads through sprite, which is null until hero() or the test itself has set it, so set it
    // before calling this.
    int shown() const { return sprite->sprite.frame; }

    World world;
    SpriteRenderer* sprite = nullptr;
};

TEST_F(AnimatorTest, StateLengthIsItsFramesOverItsRate) {
    Animator& a = hero();
    // Length is frames / (rate * speed): Idle 2 / 4 = 0.5, Walk 4 / 8 = 0.5, Attack 2 / 5 = 0.4,
    // Dead 1 / 1 = 1, and Walk at speed 2 is 4 / 16 = 0.25.
    struct Case { const char* state; float speed; float length; };
    for (auto [state, speed, length] :
         {Case{"Idle", 1, 0.5f}, {"Walk", 1, 0.5f}, {"Attack", 1, 0.4f}, {"Dead", 1, 1.0f}, {"Walk", 2, 0.25f}}) {
        // The same animator serves all the rows and keeps its speed, so each row sets its own
        // before play().
        a.speed = speed;
        a.play(state);
        EXPECT_EQ(a.currentStateName(), state);
        EXPECT_FLOAT_EQ(a.currentStateLength(), length) << state << " at speed " << speed;
    }
}

TEST_F(AnimatorTest, BoolParametersChooseTheState) {
    Animator& a = hero();
    EXPECT_EQ(a.currentStateName(), "Idle");
    EXPECT_EQ(shown(), 0) << "the first frame is shown as soon as the animator exists";

    a.setBool("walk", true);
    // setBool only stores the value; the transition is taken in the next step, which leaves Walk
    // at time 0 on frame 2.
    world.step(frame);
    EXPECT_EQ(a.currentStateName(), "Walk");
    EXPECT_EQ(shown(), 2) << "a new state starts at its first frame";
    // 8 steps are 0.133 s, just past the 0.125 s one Walk frame lasts, so index 1 is shown, frame
    // 3. After 30 more the time is 0.633 s, index 5, and 5 modulo 4 is 1 again.
    world.stepFrames(8, frame);  // 8 frames at 8 fps: one animation frame on
    EXPECT_EQ(shown(), 3);
    world.stepFrames(30, frame);  // half a second more: the loop of four frames comes round again
    EXPECT_EQ(shown(), 3);

    a.setBool("walk", false);
    world.step(frame);
    EXPECT_EQ(a.currentStateName(), "Idle");

    a.setBool("walk", true);
    world.step(frame);
    a.setBool("dead", true);
    world.step(frame);
    EXPECT_EQ(a.currentStateName(), "Dead") << "any-state transitions come first";
    // The dead condition stays true for all 120 steps. If the transition were taken again on each
    // of them, stateTime() would stay near zero instead of reaching about 2 s.
    world.stepFrames(120, frame);
    EXPECT_EQ(a.currentStateName(), "Dead");
    EXPECT_GT(a.stateTime(), 1.9f) << "an any-state transition does not restart its own target";
    EXPECT_EQ(shown(), 7);

    // Both are cleared because with walk still true the condition for leaving Idle would hold as
    // well, and the state to expect would no longer be Idle.
    a.setBool("dead", false);
    a.setBool("walk", false);
    world.step(frame);
    EXPECT_EQ(a.currentStateName(), "Idle");
    EXPECT_TRUE(!a.getBool("dead") && !a.getBool("walk"));
}

TEST_F(AnimatorTest, ExitTimeWaitsForTheClipToPlayThrough) {
    Animator& a = hero();
    // play() enters the state directly, without a parameter or a step, so frame 6 is there at
    // once. Each Attack frame lasts 0.2 s, and 18 steps land in the middle of the second one.
    a.play("Attack");
    EXPECT_EQ(shown(), 6);
    world.stepFrames(18, frame);  // 0.3 s: the second and last frame
    EXPECT_EQ(shown(), 7);
    world.stepFrames(5, frame);   // 23 frames: still short of 0.4 s
    EXPECT_EQ(a.currentStateName(), "Attack");
    // The state has to end on exactly the 24th step. Rounding in the summed step times must not
    // delay it to the 25th.
    world.step(frame);            // 24 frames = 0.4 s
    EXPECT_EQ(a.currentStateName(), "Idle");
    EXPECT_EQ(shown(), 0);
}

TEST_F(AnimatorTest, StatesFadeTheAlphaOfTheSpriteAndTheWorldText) {
    // animations/glow.json: Off holds 0.25; Rise ramps 0.25 -> 1 over 0.5 s with no frames, then
    // on exit time Pulse shows frames 2-3 at 4 fps while its alpha runs 1 -> 0.5 and starts over.
    auto& o = world.create("Lamp");
    // The three colour channels differ so that a change to one of them would show. Alpha starts at
    // 1, so finding 0.25 right after the animator is added proves that Off has already been
    // applied.
    auto& sr = o.add<SpriteRenderer>([](SpriteRenderer& s) { s.color = {0.2f, 0.4f, 0.6f, 1}; });
    sprite = &sr;
    auto& text = o.add<WorldText>();
    auto& a = o.add<Animator>([](Animator& an) { an.controller.name = "glow"; });
    EXPECT_EQ(sr.color, (Color{0.2f, 0.4f, 0.6f, 0.25f})) << "the tint stays, only the alpha is animated";
    EXPECT_EQ(text.color.a, 0.25f);

    a.setBool("on", true);
    world.step(frame);
    EXPECT_EQ(a.currentStateName(), "Rise");
    EXPECT_FLOAT_EQ(a.currentStateLength(), 0.5f);
    // The step above entered Rise at time 0, so 15 more reach 0.25 s, half of the ramp: 0.25 +
    // 0.75 * 0.5 = 0.625.
    world.stepFrames(15, frame);
    EXPECT_NEAR(sr.color.a, 0.25f + 0.75f * 0.5f, 1e-4);
    EXPECT_EQ(sr.color.a, text.color.a);
    // 15 + 14 = 29 steps are 0.483 s, still inside the ramp. The 30th reaches 0.5 s and starts
    // Pulse at its own beginning, with alpha 1 and frame 2.
    world.stepFrames(14, frame);
    EXPECT_EQ(a.currentStateName(), "Rise");
    world.step(frame);
    EXPECT_EQ(a.currentStateName(), "Pulse");
    EXPECT_EQ(sr.color.a, 1);
    EXPECT_EQ(shown(), 2) << "frames and alpha together";
    world.stepFrames(15, frame);  // 0.25 s of a 0.5 s loop
    EXPECT_NEAR(text.color.a, 0.75f, 1e-3);
    // 36 steps in all are 0.6 s, a fifth of the way into the second round: 1 - 0.5 * 0.2 = 0.9.
    world.stepFrames(21, frame);  // 0.6 s: 0.1 s into the second round
    EXPECT_NEAR(text.color.a, 0.9f, 1e-3) << "a looping fade starts over";
}

TEST_F(AnimatorTest, DisabledAnimatorHoldsItsFrame) {
    Animator& a = hero();
    a.setBool("walk", true);
    // The first step enters Walk and the other eight move it on to frame 3. What is held is
    // therefore not the state's first frame, and a restart would be noticed.
    world.stepFrames(9, frame);
    const int held = shown();
    const float time = a.stateTime();

    a.setEnabled(false);
    a.setBool("dead", true);
    world.stepFrames(60, frame);
    EXPECT_EQ(shown(), held);
    EXPECT_FLOAT_EQ(a.stateTime(), time);
    EXPECT_EQ(a.currentStateName(), "Walk") << "parameters set while disabled wait for the next update";

    a.setEnabled(true);
    world.step(frame);
    EXPECT_EQ(a.currentStateName(), "Dead");
}

// wide.json: 64 parameters, p62 starting true; any state -> B on p63, B -> C on !p63 and p62,
// C -> A on p0. The last parameter drives it as the first does, and starting values count.
TEST_F(AnimatorTest, EveryParameterOfAWideControllerKeepsItsOwnValue) {
    auto& o = world.create("Wide");
    sprite = &o.add<SpriteRenderer>();
    Animator& a = o.add<Animator>([](Animator& an) { an.controller.name = "wide"; });
    EXPECT_TRUE(a.getBool("p62"));
    EXPECT_FALSE(a.getBool("p63"));
    struct Step { const char* parameter; bool value; const char* state; };
    // The rows run in order on one animator. p63 takes any state to B; p61 is in no condition, so
    // B stays; clearing p63 leads to C because p62 started true; p1 changes nothing although it
    // sits next to p0; p0 leads back to A.
    for (auto [parameter, value, state] : {Step{"p63", true, "B"}, {"p61", true, "B"}, {"p63", false, "C"},
                                            {"p1", true, "C"}, {"p0", true, "A"}}) {
        a.setBool(parameter, value);
        world.step(frame);
        EXPECT_EQ(a.currentStateName(), state) << parameter << " = " << value;
    }
    EXPECT_TRUE(a.getBool("p0"));
    EXPECT_TRUE(a.getBool("p1"));
    EXPECT_TRUE(a.getBool("p61"));
    EXPECT_TRUE(a.getBool("p62"));
    EXPECT_FALSE(a.getBool("p63"));
    // p2 was not set by any row, so reading true here would mean that a write to another parameter
    // had spilled into it.
    EXPECT_FALSE(a.getBool("p2"));
}

TEST_F(AnimatorTest, UnknownParameterIsReportedOnceAndIgnored) {
    Animator& a = hero();
    // The capture starts after hero(), so it counts only what the calls below report. The count of
    // one covers the second setBool and the getBool too, which must stay quiet.
    LogCapture log;
    a.setBool("jump", true);
    a.setBool("jump", true);
    EXPECT_FALSE(a.getBool("jump"));
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_NE(log.errors()[0].find("'jump'"), std::string::npos) << log.errors()[0];
}

TEST(AnimatorController, BrokenFilesNameThePlaceAtFault) {
    // expected is a fragment of the message, which must also carry the file name handed to the
    // parser. A null doc stands for the text built below, too long to write in the table.
    struct Case { const char* doc; const char* expected; };
    const Case cases[] = {
        {R"({"states": []})", "at least one state"},
        {R"({"states": [{"name": "A", "frames": [0]}]})", "state 'A': frame 0 needs a \"sheet\""},
        {R"({"sheet": "s.png", "states": [{"name": "A", "frames": []}]})", "state 'A': has no frames"},
        {R"({"sheet": "s.png", "states": [{"name": "A", "frames": [0], "frameRate": 0}]})", "state 'A': frameRate"},
        {R"({"states": [{"name": "A", "alpha": 1.5}]})", "state 'A': alpha must be a number from 0 to 1"},
        {R"({"states": [{"name": "A", "alpha": [0, "x"]}]})", "state 'A': alpha must be"},
        {R"({"sheet": "s.png", "states": [{"name": "A", "frames": [0], "alpha": 1, "length": 2}]})",
         "state 'A': \"length\" is for states without frames"},
        {R"({"states": [{"name": "A", "alpha": 1, "length": -1}]})", "state 'A': length must be"},
        {R"({"sheet": "s.png", "states": [{"name": "A", "frames": [0]}, {"name": "A", "frames": [1]}]})", "state 'A': defined twice"},
        {R"({"sheet": "s.png", "states": [{"name": "A", "frames": [0], "fps": 3}]})", "state 'A': unknown key 'fps'"},
        {R"({"sheet": "s.png", "states": [{"name": "A", "frames": ["s.png#x"]}]})", "state 'A': sprite \"s.png#x\""},
        {R"({"sheet": "s.png", "default": "B", "states": [{"name": "A", "frames": [0]}]})", "no state 'B'"},
        {R"({"sheet": "s.png", "states": [{"name": "A", "frames": [0]}],
             "transitions": [{"from": "A", "to": "C", "exitTime": true}]})", "transition 1 (A -> C): no state 'C'"},
        {R"({"sheet": "s.png", "parameters": ["go"], "states": [{"name": "A", "frames": [0]}],
             "transitions": [{"to": "A", "when": {"run": true}}]})", "transition 1 (any state -> A): no parameter 'run'"},
        {R"({"sheet": "s.png", "states": [{"name": "A", "frames": [0]}], "transitions": [{"to": "A"}]})",
         "needs a condition"},
        {nullptr, "65 parameters, 64 at most"},
    };
    std::string many = R"({"sheet": "s.png", "states": [{"name": "A", "frames": [0]}], "parameters": [)";
    // Makes p0 to p64, one name over the limit of 64; wide.json above has exactly 64 and loads.
    // The comma goes before each name but the first.
    for (int i = 0; i < 65; ++i) many += (i ? ", \"p" : "\"p") + std::to_string(i) + "\"";
    many += "]}";
    for (auto& c : cases) {
        try {
            parseAnimatorController(json::parse(c.doc ? c.doc : many.c_str()), "anim.json");
            ADD_FAILURE() << "accepted: " << (c.doc ? c.doc : many.c_str());
        } catch (const DataError& e) {
            EXPECT_NE(std::string(e.what()).find("anim.json: "), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
    }
}

TEST_F(AnimatorTest, DataFilesNamingAMissingControllerOrFrameFailWhenRead) {
    struct Case { json components; const char* expected; };
    // The sheet's eight frames are numbered from 0 to 7, so grid.png#8 is the first one past the
    // end.
    const Case cases[] = {
        {json::array({{{"type", "Animator"}, {"controller", "nope"}}}), "field 'Animator.controller'"},
        {json::array({{{"type", "SpriteRenderer"}, {"sprite", "grid.png#8"}}}), "the sheet has 8 frames"},
        {json::array({{{"type", "SpriteRenderer"}, {"sprite", "missing.png"}}}), "missing or not a PNG"},
        {json::array({{{"type", "SpriteRenderer"}, {"sprite", 3}}}), "expected a sprite"},
    };
    for (auto& c : cases) {
        // Each case gets a world of its own, so nothing left by a refused object can reach the
        // next one. Construction is opened by hand because the builder is used directly here, not
        // through templates().
        World scratch;
        scratch.templates().setContentRoot(world.templates().contentRoot());
        scratch.beginConstruction();
        ObjectBuilder b(scratch, "hero.json");
        try {
            b.build({{"name", "Hero"}, {"components", c.components}}, nullptr);
            ADD_FAILURE() << "accepted " << c.components.dump();
        } catch (const DataError& e) {
            EXPECT_NE(std::string(e.what()).find("hero.json"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
    }
}

TEST_F(AnimatorTest, AnimationPlayerPlaysOnceOrLoops) {
    auto& o = world.create("Swing");
    auto& sr = o.add<SpriteRenderer>();
    // Three frames at 10 a second last 0.3 s. 12 steps are 0.2 s, the start of the third frame,
    // and 18 steps are the end. The player starts by itself once added, without a call to play().
    auto& once = o.add<AnimationPlayer>([](AnimationPlayer& p) {
        p.frames = {{"grid.png", 4}, {"grid.png", 5}, {"grid.png", 6}};
        p.frameRate = 10;
        p.loop = false;
    });
    EXPECT_TRUE(once.isPlaying());
    EXPECT_EQ(sr.sprite.frame, 4);
    world.stepFrames(12, frame);
    EXPECT_EQ(sr.sprite.frame, 6);
    world.stepFrames(6, frame);  // 0.3 s: done, the last frame holds
    EXPECT_FALSE(once.isPlaying());
    world.stepFrames(30, frame);
    EXPECT_EQ(sr.sprite.frame, 6);

    once.loop = true;
    // play() starts the ended clip from its first frame. 18 steps are one whole round of 0.3 s, so
    // the loop is back at frame 4.
    once.play();
    world.stepFrames(18, frame);
    EXPECT_TRUE(once.isPlaying());
    EXPECT_EQ(sr.sprite.frame, 4) << "a looping clip starts over";
}

}  // namespace

// Frames go to the object's sprite renderer as it is now: one added after the animator began
// gets the current frame on the next frame.
TEST_F(AnimatorTest, SpriteRendererAddedLaterIsDrawnInto) {
    auto& o = world.create("Late");
    auto& a = o.add<Animator>([](Animator& an) { an.controller.name = "hero"; });
    a.setBool("walk", true);
    world.stepFrames(2, frame);
    auto& late = o.add<SpriteRenderer>();
    // -1 is a frame the controller does not have, so the 2 read below can only come from the
    // animator. Walk is still within its first 0.125 s, so the frame must be written although it
    // has not changed.
    late.sprite.frame = -1;
    world.step(frame);
    EXPECT_EQ(a.currentStateName(), "Walk");
    EXPECT_EQ(late.sprite.frame, 2);
}
