// make-card-files DIR: writes the SAA1099 card's tone table "saatones.dat"
// and its recording template "techno.wav" into DIR.
#include <cstdio>
#include <filesystem>

#include "cards/saa1099.h"
#include "core/file_io.h"

using namespace lumidrax;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-card-files DIR\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    const std::string tones = SaaToneFileText();
    const auto header = SaaRecordingHeader();
    if (!WriteFileAtomic(dir / "saatones.dat", reinterpret_cast<const uint8_t*>(tones.data()),
                         tones.size()) ||
        !WriteFileAtomic(dir / "techno.wav", header.data(), header.size())) {
        std::fprintf(stderr, "make-card-files: cannot write into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
