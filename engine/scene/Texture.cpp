/*
 * Holds an image's size from the start and its pixels only once they are needed. A file texture
 * reads its header at creation; the pixels come later through a worker ticket or a direct decode,
 * and both ways end in takeDecode. A nonzero ticket_ and an entry in waiting() go together, so
 * code that ends one must end the other. The kept row spans tell where the picture may be cut.
 */
#include "engine/scene/Texture.h"

#include <algorithm>
#include <iterator>
#include <unordered_map>
#include <vector>

#include "engine/base/Log.h"
#include "engine/io/BackgroundDecoder.h"

namespace engine {

namespace {

// The textures waiting for a worker's decode, by ticket (main thread only). A texture
// leaves it when its decode is handed back, or when it is destroyed first.
std::unordered_map<uint64_t, const Texture*>& waiting() {
    // Never deleted, so a texture destroyed during program exit can still erase its ticket.
    static auto* map = new std::unordered_map<uint64_t, const Texture*>();
    return *map;
}

}  // namespace

Texture* Texture::createFromFile(const std::string& fullPath) {
    int w = 0, h = 0;
    if (!readImageSize(fullPath, w, h)) return nullptr;
    auto* t = new Texture();
    t->key_ = fullPath;
    t->width_ = w;
    t->height_ = h;
    t->fromFile_ = true;
    return t;
}

Texture* Texture::createFromImage(Image image, const std::string& key) {
    if (image.empty() || image.rgba.size() != size_t(image.width) * size_t(image.height) * 4) {
        warn(WarningKind::MalformedAsset, "texture %s refused: empty or inconsistent image", key.c_str());
        return nullptr;
    }
    auto* t = new Texture();
    t->key_ = key;
    t->width_ = image.width;
    t->height_ = image.height;
    t->image_ = std::move(image);
    t->decoded_ = true;
    return t;
}

Texture::~Texture() {
    // The map holds plain pointers, so the entry must go before the texture does.
    if (ticket_) {
        BackgroundDecoder::instance().cancel(ticket_);
        waiting().erase(ticket_);
    }
    if (rendererDeleter_ && rendererData_) rendererDeleter_(rendererData_);
}

void Texture::startDecode() {
    // Does nothing when pixels are present, already on their way, known to fail or not from a
    // file, so repeated calls are harmless.
    if (!fromFile_ || decoded_ || failed_ || ticket_) return;
    ticket_ = BackgroundDecoder::instance().start(key_, kUploadOrder);
    waiting()[ticket_] = this;
}

void Texture::collectFinishedDecodes() {
    if (waiting().empty()) return;
    for (BackgroundDecoder::Finished& f : BackgroundDecoder::instance().takeFinished()) {
        auto it = waiting().find(f.ticket);
        if (it == waiting().end()) continue;  // its texture is gone
        const Texture* texture = it->second;
        waiting().erase(it);
        texture->ticket_ = 0;
        texture->takeDecode(std::move(f.result));
    }
}

void Texture::finishAllDecodes() {
    collectFinishedDecodes();
    std::vector<uint64_t> tickets;
    tickets.reserve(waiting().size());
    for (const auto& [ticket, texture] : waiting()) tickets.push_back(ticket);
    // The tickets are copied because the loop erases from the map, and sorted so that results and
    // warnings follow ticket order, not hash order.
    std::sort(tickets.begin(), tickets.end());
    for (uint64_t ticket : tickets) {
        auto it = waiting().find(ticket);
        if (it == waiting().end()) continue;
        const Texture* texture = it->second;
        waiting().erase(it);
        texture->ticket_ = 0;
        texture->takeDecode(BackgroundDecoder::instance().wait(ticket));
    }
}

size_t Texture::decodesInFlight() { return waiting().size(); }

void Texture::takeDecode(DecodeResult result) const {
    if (!result.ok()) {
        reportDecodeFailure(key_, result);
        // dropPixels leaves this flag set, so a file that failed is not decoded and reported
        // again.
        failed_ = true;
    } else if (result.image.width != width_ || result.image.height != height_) {
        // The file changed under us; frames were cut for the size read at load time.
        warn(WarningKind::MalformedAsset, "texture %s is %dx%d, its header said %dx%d", key_.c_str(),
             result.image.width, result.image.height, width_, height_);
        failed_ = true;
    } else {
        image_ = std::move(result.image);
        decoded_ = true;
    }
}

void Texture::ensurePixels() const {
    if (decoded_ || failed_ || !fromFile_) return;
    // A decode already under way is waited for, not started a second time.
    if (ticket_) {
        const uint64_t ticket = ticket_;
        ticket_ = 0;
        waiting().erase(ticket);
        takeDecode(BackgroundDecoder::instance().wait(ticket));
        return;
    }
    takeDecode(decodeImageQuietly(key_, kUploadOrder));
}

const Image& Texture::image() const {
    ensurePixels();
    // Reorders the shared image_ in place, so a reference kept from uploadPixels changes order
    // too. After a failed decode the image is empty.
    setPixelOrder(image_, PixelOrder::RGBA);
    return image_;
}

const Image& Texture::uploadPixels() {
    ensurePixels();
    setPixelOrder(image_, kUploadOrder);
    return image_;
}

void Texture::dropPixels() {
    if (!fromFile_) return;  // nothing to decode it from again
    image_ = Image();
    decoded_ = false;
}

// Stores spans as top to exclusive bottom and keeps them disjoint. With 10-20 and 30-40 kept,
// adding 15-35 leaves the single span 10-40.
void Texture::keepRowsTogether(int top, int bottom) {
    top = std::max(top, 0);
    bottom = std::min(bottom, height_);
    if (bottom - top < 2) return;  // one row cannot be cut
    // Merge with every span it overlaps (touching spans stay apart: a cut between is fine).
    auto it = keptRows_.upper_bound(top);
    // upper_bound passes over a span that starts at or above top, so step back if that span
    // reaches below it.
    if (it != keptRows_.begin() && std::prev(it)->second > top) --it;
    while (it != keptRows_.end() && it->first < bottom) {
        top = std::min(top, it->first);
        bottom = std::max(bottom, it->second);
        it = keptRows_.erase(it);
    }
    keptRows_.emplace(top, bottom);
}

// As spans are disjoint, only the last one starting before row can cover it. For span 10-20, rows
// 10 and 20 may be cut at, 15 may not.
bool Texture::canCutAt(int row) const {
    auto it = keptRows_.lower_bound(row);
    if (it == keptRows_.begin()) return true;
    return std::prev(it)->second <= row;
}

void Texture::setRendererData(void* data, void (*deleter)(void*)) {
    // The old data goes through its own deleter before both are replaced; setting the same pointer
    // again deletes nothing.
    if (rendererDeleter_ && rendererData_ && rendererData_ != data) rendererDeleter_(rendererData_);
    rendererData_ = data;
    rendererDeleter_ = deleter;
}

}  // namespace engine
