// assetgen: writes the stand-in asset pack from the manifests under assets/.
//   assetgen <assets dir> <pack dir> <work dir> [--preview <dir>] [--captions]
// The pack gets every sheet (.plist + .pvr.ccz), picture (.png), sound (.mp3), font and
// static file the manifests list; files it wrote on an earlier run and no longer lists are
// removed. The work dir keeps the WAV files, so that unchanged sounds are not re-encoded.
// --preview also writes every sheet's texture as a PNG for a look by eye. --captions writes
// every picture's own name on it, for checking which frame a layout shows where; the pack
// that ships is made without.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <mutex>
#include <set>
#include <thread>

#include "Looks.h"
#include "Manifest.h"
#include "SheetWriter.h"
#include "Sound.h"

namespace fs = std::filesystem;
using namespace assetgen;

namespace {

std::vector<uint8_t> readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class Errors {
public:
    void add(const std::string& e) {
        std::lock_guard<std::mutex> lock(m_);
        list_.push_back(e);
    }
    bool empty() {
        std::lock_guard<std::mutex> lock(m_);
        return list_.empty();
    }
    void print() {
        std::lock_guard<std::mutex> lock(m_);
        for (const std::string& e : list_) std::fprintf(stderr, "assetgen: %s\n", e.c_str());
    }

private:
    std::mutex m_;
    std::vector<std::string> list_;
};

void makeSound(const Sound& s, const fs::path& pack, const fs::path& work, Errors& errors) {
    std::vector<int16_t> samples = synthesize(s);
    if (samples.empty()) {
        errors.add(s.source + ": unknown voice \"" + s.voice + "\"");
        return;
    }
    std::vector<uint8_t> wav = wavBytes(samples);
    fs::path wavPath = work / (s.name + ".wav"), mp3 = pack / "sound" / s.name;
    if (fs::exists(mp3) && readBytes(wavPath) == wav) return;
    std::string error;
    std::error_code ec;
    fs::create_directories(mp3.parent_path(), ec);
    if (!writeFile(wavPath, wav, error) || !encodeMp3(wavPath, mp3, error)) {
        fs::remove(wavPath, ec);  // so that the next run tries again
        errors.add(error);
    }
}

void makeSheet(const Sheet& sheet, Text& text, const fs::path& pack, const fs::path* preview, bool nameTags,
               Errors& errors) {
    Packing packing = packShelves(sheet.frames);
    if (!packing.ok) {
        errors.add("sheet " + sheet.base + ": frames do not fit a 4096 x 4096 texture");
        return;
    }
    Canvas texture(packing.width, packing.height);
    for (size_t i = 0; i < sheet.frames.size(); ++i) {
        Canvas frame(1, 1);
        std::string error;
        if (!drawPicture(sheet.frames[i], text, frame, error, nameTags)) {
            errors.add(error);
            continue;
        }
        texture.draw(frame, int(packing.at[i].x), int(packing.at[i].y));
    }
    std::string plist = plistText(sheet, packing), error;
    if (!writeFile(pack / sheet.plistPath(), std::vector<uint8_t>(plist.begin(), plist.end()), error) ||
        !writeFile(pack / sheet.texturePath(), pvrCcz(texture), error))
        errors.add(error);
    if (preview) {
        // On a grey ground, so that transparent and pale parts both show.
        Canvas shown(texture.width(), texture.height());
        shown.gradient(0, 0, shown.width(), shown.height(), Color{0.5f, 0.53f, 0.56f, 1}, Color{0.5f, 0.53f, 0.56f, 1});
        shown.draw(texture, 0, 0);
        if (!writeFile(*preview / (sheet.base + ".png"), pngBytes(shown), error)) errors.add(error);
    }
}

void copyFile(const Copy& c, const fs::path& pack, Errors& errors) {
    if (!fs::is_regular_file(c.sourceFile)) {
        errors.add(c.target + ": source " + c.sourceFile.string() + " is missing (see scripts/setup.sh)");
        return;
    }
    std::string error;
    if (!writeFile(pack / c.target, readBytes(c.sourceFile), error)) errors.add(error);
}

// Deletes what an earlier run wrote and this one no longer lists, then records the list.
void pruneStale(const fs::path& pack, const std::vector<std::string>& files) {
    fs::path record = pack / ".assetgen-files";
    std::set<std::string> now(files.begin(), files.end());
    std::ifstream old(record);
    std::error_code ec;
    for (std::string line; std::getline(old, line);)
        if (!line.empty() && !now.count(line) && line.find("..") == std::string::npos) fs::remove(pack / line, ec);
    std::ofstream out(record, std::ios::trunc);
    for (const std::string& f : files) out << f << "\n";
}

}  // namespace

int main(int argc, char** argv) {
    fs::path previewDir;
    bool nameTags = false, usage = argc < 4;
    for (int i = 4; i < argc && !usage; ++i) {
        const std::string a = argv[i];
        if (a == "--captions") nameTags = true;
        else if (a == "--preview" && i + 1 < argc) previewDir = argv[++i];
        else usage = true;
    }
    if (usage) {
        std::fprintf(stderr, "usage: assetgen <assets dir> <pack dir> <work dir> [--preview <dir>] [--captions]\n");
        return 2;
    }
    auto started = std::chrono::steady_clock::now();
    fs::path assets = argv[1], pack = argv[2], work = argv[3];
    PackManifest m = readPackManifest(assets);
    if (!m.errors.empty()) {
        for (const std::string& e : m.errors) std::fprintf(stderr, "assetgen: %s\n", e.c_str());
        return 1;
    }
    std::error_code ec;
    fs::create_directories(pack, ec);
    fs::create_directories(work, ec);
    Errors errors;

    // Sounds are encoded by child processes on worker threads while the pictures are drawn.
    std::atomic<size_t> nextSound{0};
    std::vector<std::thread> workers;
    unsigned threads = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
    for (unsigned t = 0; t < threads; ++t)
        workers.emplace_back([&] {
            for (size_t i; (i = nextSound++) < m.sounds.size();) makeSound(m.sounds[i], pack, work, errors);
        });

    {
        Text text;
        if (!text.ok()) errors.add(text.error() + " (install fonts-dejavu-core and fonts-vlgothic)");
        size_t frames = 0;
        for (const Sheet& s : m.sheets) {
            makeSheet(s, text, pack, previewDir.empty() ? nullptr : &previewDir, nameTags, errors);
            frames += s.frames.size();
        }
        for (const Picture& p : m.images) {
            Canvas picture(1, 1);
            std::string error;
            if (!drawPicture(p, text, picture, error, nameTags) || !writeFile(pack / p.name, pngBytes(picture), error))
                errors.add(error);
        }
        for (const Copy& c : m.fonts) copyFile(c, pack, errors);
        for (const Copy& c : m.statics) copyFile(c, pack, errors);
        std::printf("assetgen: %zu sheets (%zu frames), %zu pictures, %zu sounds, %zu fonts, %zu static files\n",
                    m.sheets.size(), frames, m.images.size(), m.sounds.size(), m.fonts.size(), m.statics.size());
    }
    for (std::thread& w : workers) w.join();
    pruneStale(pack, m.files());
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (!errors.empty()) {
        errors.print();
        return 1;
    }
    std::printf("assetgen: pack written to %s in %.1f s\n", pack.string().c_str(), seconds);
    return 0;
}
