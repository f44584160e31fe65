// Whatever bytes sit where the store file should be: it opens (or is moved aside), loads what it
// can read, and takes a write.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/store/KeyValueStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string dir = [] {
        std::string tmpl = (std::filesystem::temp_directory_path() / "qb-fuzz-store-XXXXXX").string();
        return std::string(mkdtemp(tmpl.data()));
    }();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string path = dir + "/prefs.sqlite";
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data), std::streamsize(size));
    {
        qb::KeyValueStore s(path);
        for (auto& e : s.Entries()) (void)s.GetString(e.key);
        s.SetInt("PlayingLevel", 7);
        s.CommitFrame();
    }
    qb::KeyValueStore again(path);
    if (again.IsPersistent() && again.GetInt("PlayingLevel") != 7) __builtin_trap();
    return 0;
}
