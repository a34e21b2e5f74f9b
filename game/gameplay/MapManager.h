// The ground of a level, streamed in chunks. Each map has five chunk files; chunk 1 opens
// the level and chunks 2..5 follow in random order for as long as it lasts. Two chunks
// are in play at a time, the current one and the next, and the world scrolls by moving
// their bodies left at 12 m/s, each chunk's picture following its first ground body.
// Every chunk and body is made once, when the level is built; afterwards chunks are only
// moved, shown, hidden, enabled and disabled.
//
// The same class is the record of one chunk (its tile map and its two body lists). The
// manager also keeps the highest unlocked map, the stored integer "CURRENT_MAP".
#pragma once
#include <box2d/box2d.h>

#include "engine/base/Ref.h"
#include "engine/base/Vector.h"
#include "game/gameplay/TileMapBody.h"

namespace engine {
class Node;
class TileMap;
}  // namespace engine

class MapManager : public engine::Ref {
public:
    /// The manager, made on first use and never freed.
    static MapManager* getInstance();
    ~MapManager() override;

    virtual engine::TileMap* getTileMap() const;
    virtual void setTileMap(engine::TileMap* map);
    /// A copy of the record's ground bodies.
    virtual engine::Vector<TileMapBody*> getBodyTileMap() const;
    virtual void setBodyTileMap(const engine::Vector<TileMapBody*>& bodies);
    /// A copy of the record's end-marker bodies.
    virtual engine::Vector<TileMapBody*> getEndMapBody() const;
    virtual void setEndMapBody(const engine::Vector<TileMapBody*>& bodies);

    /// The backdrop, the five chunk pictures in layer and every chunk's bodies in world.
    void createMapBodyWithLevel(int level, b2World* world, engine::Node* layer);
    /// The backdrop and the five chunk pictures, parked hidden at x -10000; a missing
    /// chunk file is skipped with a log line.
    void createMapwithLevel(int level, engine::Node* layer);
    /// A new record (autoreleased) of map with copies of the two body lists.
    MapManager* createMapBody(engine::TileMap* map, const engine::Vector<TileMapBody*>& groundBodies,
                              const engine::Vector<TileMapBody*>& markerBodies);
    /// Puts the first chunk in play at x 0; its tile map, or null when no chunk loaded.
    engine::TileMap* createCurrentMap();
    /// Chooses and places the next chunk right after the current one; its tile map, or
    /// null when no other chunk exists.
    engine::TileMap* createNextMap();
    /// Retires the current chunk, makes the next one current and chooses a new next one.
    engine::TileMap* resetNextMap();
    /// The per-frame step: pictures follow their bodies, bodies keep -12 m/s, the
    /// backgrounds scroll.
    void updateMapPosition();

    /// The highest map the player may start, 1..7 (default 1).
    static int getCurrentMap();
    /// Stores the highest map the player may start.
    static void setCurrentMap(int map);

    /// The chunks of the level built last, in file order.
    const engine::Vector<engine::TileMap*>& getMaps() const { return maps; }
    /// One record per chunk, in the order of getMaps.
    const engine::Vector<MapManager*>& getRecords() const { return records; }
    /// Index of the current chunk's record, or -1.
    int getCurrentIndex() const { return currentIndex; }
    /// Index of the next chunk's record, or -1.
    int getNextIndex() const { return nextIndex; }

protected:
    MapManager() = default;

private:
    /// Places record at x metres, enabled and moving left.
    void putInPlay(MapManager* record, float x);

    engine::Vector<engine::TileMap*> maps;
    engine::TileMap* tileMap = nullptr;  // record only; no reference held
    engine::Vector<TileMapBody*> bodyTileMap;
    engine::Vector<TileMapBody*> endMapBody;
    engine::Vector<MapManager*> records;
    engine::TileMap* currentChunk = nullptr;
    engine::TileMap* nextChunk = nullptr;
    int currentIndex = -1;
    int nextIndex = -1;
    MapManager* currentRecord = nullptr;
    MapManager* nextRecord = nullptr;
};
