/*
 * Checks that an AudioComponent silences the engine when it leaves its node, whether the node is
 * destroyed or the component is removed. Music and a looping effect are started first and the
 * recorder is then cleared, so the lines compared later come from the component alone. AudioEngine
 * owns the recorder; the fixture only keeps a pointer to read it.
 */
#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/services/AudioComponent.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/RecordingAudioBackend.h"
#include "engine/scene/Node.h"

using namespace engine;

namespace {

class AudioComponentTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto backend = std::make_unique<RecordingAudioBackend>();
        // Taken before the move, which leaves the unique_ptr empty.
        recorder = backend.get();
        AudioEngine::instance().useBackend(std::move(backend));
        AudioEngine::instance().playBackgroundMusic("bg1.mp3", true);
        AudioEngine::instance().playEffect("aRain.mp3", true);
        recorder->clear();
    }
    void TearDown() override {
        // Drained while the recorder is still installed, so nodes released here do not outlive the
        // back end they report to.
        AutoreleasePool::instance().drain();
        AudioEngine::instance().useBackend(nullptr);
    }

    // The added reference outlasts the pool's, which the drain drops, so one release() by the test
    // destroys the node.
    Node* heldNode() {
        Node* node = Node::create();
        node->retain();
        AutoreleasePool::instance().drain();
        return node;
    }

    RecordingAudioBackend* recorder = nullptr;
    const std::vector<std::string> silenced = {"audio stopBackgroundMusic release=1", "audio stopAllEffects"};
};

}  // namespace

TEST_F(AudioComponentTest, DestroyingItsNodeStopsTheMusicReleasingItThenEveryEffect) {
    // A level's layer and its hero carry one each; both go when the old scene is destroyed.
    Node* layer = heldNode();
    Node* hero = Node::create();
    layer->addChild(hero);
    layer->addComponent(AudioComponent::create());
    hero->addComponent(AudioComponent::create());
    AutoreleasePool::instance().drain();  // the hero is now held by the layer alone
    EXPECT_TRUE(recorder->calls().empty());  // attaching does nothing

    layer->release();
    // Both components write the same pair, so this shows two full silencings but not whose came
    // first.
    const std::vector<std::string> twice = {silenced[0], silenced[1], silenced[0], silenced[1]};
    EXPECT_EQ(recorder->lines(), twice);
    EXPECT_FALSE(AudioEngine::instance().isBackgroundMusicPlaying());
}

TEST_F(AudioComponentTest, RemovingItFromItsNodeSilencesToo) {
    Node* node = heldNode();
    AudioComponent* component = AudioComponent::create();
    node->addComponent(component);
    EXPECT_EQ(node->getComponent("AudioComponent"), component);
    node->removeComponent(component);
    EXPECT_EQ(recorder->lines(), silenced);
    recorder->clear();
    node->release();  // no longer attached: nothing more
    EXPECT_TRUE(recorder->calls().empty());
}
