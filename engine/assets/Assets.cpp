/*
 * Turns asset names into files under the data folder and hands them out as bytes, text or sprites.
 * Names are checked and matched to a file by Resolve, and the loaders that take a name build on
 * that. Sprites go through a cache keyed by name; those made from a file hold just a size and a
 * way to read the data, so pixels cost nothing until they are needed. ReleaseUnused later drops
 * the cache entries nobody else holds.
 */
#include "engine/assets/Assets.h"

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/render/ImageDecode.h"

namespace qb {

namespace fs = std::filesystem;

Assets::Assets(std::string dataDir, std::string privateDir)
    : dataDir_(std::move(dataDir)), privateDir_(std::move(privateDir)) {
    // With an empty private folder nothing is created and ec stays clear, so nothing is logged.
    std::error_code ec;
    if (!privateDir_.empty()) fs::create_directories(privateDir_, ec);
    if (ec) Log::Error("Cannot create the private storage folder " + privateDir_ + ": " + ec.message());
}

bool Assets::IsSafeName(const std::string& name) {
    if (name.empty() || name[0] == '/' || name.find('\\') != std::string::npos || name.find('\0') != std::string::npos)
        return false;
    size_t start = 0;
    // The <= lets a trailing slash be seen: for "a/" start becomes 2, equal to the size, and the
    // empty last part is rejected. "a//b" and "a/../b" fail too, while "a..b" passes.
    while (start <= name.size()) {
        size_t slash = name.find('/', start);
        std::string part = name.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return true;
}

std::string Assets::Resolve(const std::string& name) const {
    if (!IsSafeName(name)) return "";
    // The name is tried as given first, then with each extension in this order, so "logo" finds
    // logo.png before logo.jpg.
    static const char* exts[] = {"", ".txt", ".json", ".png", ".jpg", ".webp", ".wav", ".ogg", ".ttf", ".otf"};
    std::error_code ec;
    for (const char* ext : exts) {
        std::string p = dataDir_ + "/" + name + ext;
        if (fs::is_regular_file(p, ec)) return p;
    }
    return "";
}

std::optional<std::vector<uint8_t>> Assets::ReadFile(const std::string& path, size_t maxBytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<uint8_t> data;
    char chunk[64 * 1024];
    while (in) {
        in.read(chunk, sizeof chunk);
        size_t n = size_t(in.gcount());
        // data never grows past maxBytes, so the subtraction cannot wrap around. The last, short
        // read ends the stream but its bytes still count: a 100 KB file arrives as 64 KB and then
        // 36 KB. An empty file gives an empty vector, not nullopt.
        if (n > maxBytes - data.size()) return std::nullopt;
        data.insert(data.end(), chunk, chunk + n);
    }
    if (in.bad()) return std::nullopt;
    return data;
}

std::optional<std::vector<uint8_t>> Assets::LoadBytes(const std::string& name) const {
    std::string p = Resolve(name);
    if (p.empty()) return std::nullopt;
    return ReadFile(p);
}

std::optional<std::string> Assets::LoadText(const std::string& name) const {
    auto b = LoadBytes(name);
    if (!b) return std::nullopt;
    return std::string(b->begin(), b->end());
}

// Decodes at once, unlike SpriteFromFile; error may be null.
SpritePtr Assets::SpriteFromBytes(const std::string& name, const std::vector<uint8_t>& bytes, std::string* error) {
    std::string err;
    auto img = DecodeImage(bytes, &err);
    if (!img) {
        if (error) *error = err;
        return nullptr;
    }
    return Sprite::FromImage(name, img);
}

namespace {
// The first bytes of a file, enough for a picture's header.
std::optional<std::vector<uint8_t>> ReadHead(const std::string& path, size_t n) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<uint8_t> head(n);
    in.read(reinterpret_cast<char*>(head.data()), std::streamsize(n));
    // A file shorter than n sets the fail bit but not the bad bit, so it still gets through and is
    // cut to what was read.
    if (in.bad()) return std::nullopt;
    head.resize(size_t(in.gcount()));
    return head;
}
constexpr size_t kMaxPictureFile = size_t(64) << 20;
}  // namespace

SpritePtr Assets::SpriteFromFile(const std::string& name, const std::string& path, std::string* error) {
    // Only the header is read now; the whole file is checked before it is decoded, on first draw.
    // A JPEG may carry its size past other segments, so it may take the whole file.
    auto bytes = ReadHead(path, 4096);
    int w = 0, h = 0;
    bool sized = bytes && ReadImageSize(bytes->data(), bytes->size(), w, h);
    // A full 4096 bytes means the file may go on; a shorter head was already the whole file, so
    // reading again would gain nothing.
    if (!sized && bytes && bytes->size() == 4096) {
        bytes = ReadFile(path, kMaxPictureFile);
        sized = bytes && ReadImageSize(bytes->data(), bytes->size(), w, h);
    }
    if (!sized) {
        if (error) {
            if (!bytes) *error = "cannot be read";
            else if (bytes->empty()) *error = "empty data";
            else if (std::string why = CheckImageStructure(bytes->data(), bytes->size()); !why.empty()) *error = why;
            else *error = "its size cannot be read";
        }
        return nullptr;
    }
    auto img = std::make_shared<PixelImage>();
    img->width = w;
    img->height = h;
    img->id = PixelImage::NextId();
    img->label = name;
    // The path is captured by value because this runs after the function has returned. Each call
    // reads the file again and gives nullopt if it has gone or exceeds 64 MiB.
    img->encoded = [path] { return ReadFile(path, kMaxPictureFile); };
    return Sprite::FromImage(name, std::move(img));
}

SpritePtr Assets::LoadSpriteUncached(const std::string& name) {
    std::string path = Resolve(name);
    if (path.empty()) {
        Log::Warning("Sprite not found: " + name);
        return nullptr;
    }
    std::string err;
    auto s = SpriteFromFile(name, path, &err);
    if (!s) Log::Warning("Sprite could not be decoded: " + name + " (" + err + ")");
    return s;
}

SpritePtr Assets::LoadSprite(const std::string& name) {
    if (auto it = sprites_.find(name); it != sprites_.end()) return it->second;
    auto s = LoadSpriteUncached(name);
    // Failures are not cached, so a missing name is searched for and warned about on every call.
    // The key is the name as asked for: "logo" and "logo.png" become two entries for one file.
    if (s) sprites_[name] = s;
    return s;
}

void Assets::ReleaseUnused() {
    // A copy of a sprite (a nine-slice cut) shares its picture, so the picture must be free too.
    std::erase_if(sprites_, [](auto& kv) {
        // A count of 1 means the map, or for the picture this sprite, is the only holder. If a
        // copy still holds the picture its count is 2 and the entry stays; dropping it would make
        // the next load build a second picture under a new id.
        return kv.second.use_count() == 1 && (!kv.second->image || kv.second->image.use_count() == 1);
    });
}

}  // namespace qb
