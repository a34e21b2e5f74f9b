/*
 * Builds the chunks of a level with their bodies and keeps two of them, the current and the next,
 * scrolling left. The same class serves as the shared manager and as the record of one chunk: its
 * map, ground bodies and end markers. createMapBodyWithLevel must come first, then
 * createCurrentMap, then createNextMap, which places its chunk behind the current one. After that
 * resetNextMap moves play on by one chunk, and updateMapPosition makes the pictures follow their
 * bodies. The number of the highest unlocked map is kept in the key-value store.
 */
#include "game/gameplay/MapManager.h"

#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/services/KeyValueStore.h"
#include "engine/tilemap/TileMap.h"
#include "game/gameplay/BackgroundManager.h"
#include "game/gameplay/TiledBodyCreator.h"

namespace {

constexpr float kPixelsPerMetre = 32.0f;
constexpr float kScrollSpeed = -12.0f;  // m/s, the speed of the whole world
constexpr int kChunksPerMap = 5;
constexpr int kHighestMap = 7;
constexpr float kParkedX = -10000.0f;  // px, far off-screen to the left
constexpr int kChunkZ = 6;

// Body work inside the world step aborts the process; the level never does it there.
bool worldIsStepping(const engine::Vector<TileMapBody*>& bodies) {
    // One body answers for the whole list, since the bodies of a level share one world; an empty
    // list counts as not stepping.
    return !bodies.empty() && bodies.front()->getTileBody()->GetWorld()->IsLocked();
}

}  // namespace

MapManager* MapManager::getInstance() {
    static MapManager* instance = new MapManager();
    return instance;
}

MapManager::~MapManager() = default;

engine::TileMap* MapManager::getTileMap() const { return tileMap; }
void MapManager::setTileMap(engine::TileMap* map) { tileMap = map; }
engine::Vector<TileMapBody*> MapManager::getBodyTileMap() const { return bodyTileMap; }
void MapManager::setBodyTileMap(const engine::Vector<TileMapBody*>& bodies) { bodyTileMap = bodies; }
engine::Vector<TileMapBody*> MapManager::getEndMapBody() const { return endMapBody; }
void MapManager::setEndMapBody(const engine::Vector<TileMapBody*>& bodies) { endMapBody = bodies; }

void MapManager::createMapBodyWithLevel(int level, b2World* world, engine::Node* layer) {
    // The manager outlives a level, so its pointers and indices into the old records are dropped
    // before those records are cleared.
    currentRecord = nextRecord = nullptr;
    currentChunk = nextChunk = nullptr;
    currentIndex = nextIndex = -1;
    records.clear();
    createMapwithLevel(level, layer);
    // Bodies for all chunks are made here, up front; during play they are only moved, enabled and
    // disabled.
    for (engine::TileMap* map : maps) {
        engine::Vector<TileMapBody*> ground = TiledBodyCreator::getInstance()->initCollisionMap(map, world, "ground");
        engine::Vector<TileMapBody*> markers = TiledBodyCreator::getInstance()->initCollisionMap(map, world, "endmap");
        records.pushBack(createMapBody(map, ground, markers));
    }
}

void MapManager::createMapwithLevel(int level, engine::Node* layer) {
    BackgroundManager::getInstance()->setupBackground(level, layer);
    maps.clear();
    for (int k = 1; k <= kChunksPerMap; ++k) {
        // Level 3 with k = 2 gives map3/map3_2.tmx.
        std::string name = engine::formatString("map%d/map%d_%d.tmx", level, level, k);
        // A missing or damaged chunk is left out; the reader has already said which and why.
        engine::TileMap* map = engine::TileMap::create(name);
        // Records can therefore be fewer than five, and later code counts them instead of relying
        // on kChunksPerMap.
        if (!map) continue;
        map->setPosition(kParkedX, 0);
        map->setVisible(false);
        if (layer) layer->addChild(map, kChunkZ);
        maps.pushBack(map);
    }
}

MapManager* MapManager::createMapBody(engine::TileMap* map, const engine::Vector<TileMapBody*>& groundBodies,
                                      const engine::Vector<TileMapBody*>& markerBodies) {
    auto* record = new MapManager();
    // The record survives because the caller puts it into records, which holds it from then on.
    record->autorelease();
    record->setTileMap(map);
    record->setBodyTileMap(groundBodies);
    record->setEndMapBody(markerBodies);
    return record;
}

// Here x is in metres, while the chunk's picture is placed in pixels; callers convert.
void MapManager::putInPlay(MapManager* record, float x) {
    if (worldIsStepping(record->bodyTileMap) || worldIsStepping(record->endMapBody)) {
        engine::log("Chunk %s not placed: the world is stepping", record->tileMap->getFileName().c_str());
        return;
    }
    for (const engine::Vector<TileMapBody*>* list : {&record->bodyTileMap, &record->endMapBody}) {
        for (TileMapBody* b : *list) {
            b2Body* body = b->getTileBody();
            // Every body of the chunk gets the same origin, the chunk's left edge. That is why
            // updateMapPosition can read the chunk's place from the first ground body alone.
            body->SetTransform(b2Vec2(x, 0), 0);
            body->SetEnabled(true);
            body->SetLinearVelocity(b2Vec2(kScrollSpeed, 0));
        }
    }
}

engine::TileMap* MapManager::createCurrentMap() {
    if (records.empty()) {
        engine::log("No chunk of this level could be loaded: the level has no ground");
        currentIndex = -1;
        currentRecord = nullptr;
        currentChunk = nullptr;
        return nullptr;
    }
    // Play opens with the first chunk that loaded, at x = 0, where pixels and metres agree.
    currentIndex = 0;
    currentRecord = records.at(0);
    currentChunk = currentRecord->getTileMap();
    currentChunk->setPosition(0, 0);
    currentChunk->setVisible(true);
    putInPlay(currentRecord, 0);
    return currentChunk;
}

engine::TileMap* MapManager::createNextMap() {
    // Any chunk but the current one and the opening one, drawn with one uniform draw, so
    // that the choice ends whatever the random source gives. Only when the opening chunk
    // is the sole other chunk left does it come back, and with no other chunk at all
    // there is no next one.
    const int n = static_cast<int>(records.size());
    // With 5 records and current 2 the candidates are 1, 3 and 4. With 2 records and current 1
    // only 0 is left, and with a single record there are none.
    std::vector<int> candidates;
    for (int i = 1; i < n; ++i) {
        if (i != currentIndex) candidates.push_back(i);
    }
    if (candidates.empty() && currentIndex != 0 && n > 0) candidates.push_back(0);
    if (candidates.empty()) {
        nextIndex = -1;
        nextRecord = nullptr;
        nextChunk = nullptr;
        return nullptr;
    }
    nextIndex = candidates[static_cast<size_t>(engine::randomInt(0, static_cast<int>(candidates.size()) - 1))];
    nextRecord = records.at(static_cast<size_t>(nextIndex));
    nextChunk = nextRecord->getTileMap();
    nextChunk->setVisible(true);
    float x = 0;
    // The new chunk starts at the current one's right edge. A current chunk of 100 tiles at -500
    // px gives -500 + 3200 = 2700 px, or 84.375 m for the bodies.
    if (currentChunk) x = currentChunk->getPositionX() + currentChunk->getMapSize().width * kPixelsPerMetre;
    nextChunk->setPosition(x, 0);
    putInPlay(nextRecord, x / kPixelsPerMetre);
    return nextChunk;
}

engine::TileMap* MapManager::resetNextMap() {
    if (!nextRecord) return nullptr;  // nothing to move on to: the current chunk runs out
    if (currentRecord) {
        currentRecord->getTileMap()->setVisible(false);
        if (worldIsStepping(currentRecord->bodyTileMap) || worldIsStepping(currentRecord->endMapBody)) {
            engine::log("Chunk %s not retired: the world is stepping", currentRecord->tileMap->getFileName().c_str());
            // Current and next are left as they were, so a later call can make the same change.
            return nextChunk;
        }
        for (const engine::Vector<TileMapBody*>* list : {&currentRecord->bodyTileMap, &currentRecord->endMapBody}) {
            // Retired bodies stay in the world, disabled, until putInPlay places them again when
            // their chunk is drawn.
            for (TileMapBody* b : *list) b->getTileBody()->SetEnabled(false);
        }
    }
    // The current chunk must be replaced before createNextMap runs, which reads it both to exclude
    // it from the draw and to find the edge to attach to.
    currentRecord = nextRecord;
    currentIndex = nextIndex;
    currentChunk = nextChunk;
    nextChunk = createNextMap();
    return nextChunk;
}

void MapManager::updateMapPosition() {
    for (MapManager* record : {currentRecord, nextRecord}) {
        if (!record) continue;
        // A chunk without ground objects has nothing to follow and keeps its place.
        if (!record->bodyTileMap.empty()) {
            // The body leads and the picture follows, so what is drawn matches what the hero
            // collides with.
            float x = record->bodyTileMap.front()->getTileBody()->GetPosition().x * kPixelsPerMetre;
            record->tileMap->setPosition(x, 0);
        }
        // The speed is set again on each call, so nothing a world step did to the ground lasts;
        // -12 m/s is 384 px per second to the left.
        for (TileMapBody* b : record->bodyTileMap) b->getTileBody()->SetLinearVelocity(b2Vec2(kScrollSpeed, 0));
    }
    BackgroundManager::getInstance()->updatePosition();
}

int MapManager::getCurrentMap() {
    // Without a saved value only map 1 is unlocked.
    int map = engine::KeyValueStore::instance().getIntegerForKey("CURRENT_MAP", 1);
    // A damaged save may hold anything; only maps 1..7 exist.
    return map < 1 ? 1 : map > kHighestMap ? kHighestMap : map;
}

void MapManager::setCurrentMap(int map) {
    // The same limits hold on writing: 0 is stored as 1 and 9 as 7.
    engine::KeyValueStore::instance().setIntegerForKey("CURRENT_MAP", map < 1 ? 1 : map > kHighestMap ? kHighestMap : map);
}
