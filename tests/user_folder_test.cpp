// The per-user working folder: filled from the installed data on each start,
// never over the user's own files, and a ROM set only when none of it is there.
#include "platform/user_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "tests/TempDir.h"

namespace lumidrax {
namespace {

namespace fs = std::filesystem;

// A missing file reads as an empty string, so comparing the content also proves that the file
// exists.
std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void Put(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before the next step reads it.
    std::ofstream(file, std::ios::binary) << text;
}

class UserFolderTest : public ::testing::Test {
   protected:
    TempDir data, home;
    // Built from home and so declared after it. Nothing creates this folder beforehand, so on a
    // first start PrepareWorkFolder has to do it.
    const fs::path folder = home.path() / "lumidrax";
    // Two sets of three images, 1.2 and 2.2. The copying decides for each set as a whole.
    const char* roms[6] = {"TVC12_D4.rom", "TVC12_D3.rom", "TVC12_D7.rom",
                           "TVC22_D6.rom", "TVC22_D4.rom", "TVC22_D7.rom"};

    void SetUp() override {
        for (const char* rom : roms) Put(data.path() / "firmware" / rom, "firmware");
        Put(data.path() / "saatones.dat", "tones");
        Put(data.path() / "techno.wav", "wav");
    }
};

TEST_F(UserFolderTest, AFirstStartGetsEverything) {
    EXPECT_EQ(PrepareWorkFolder(data.path(), folder), "");
    for (const char* rom : roms) EXPECT_EQ(Read(folder / rom), "firmware") << rom;
    EXPECT_EQ(Read(folder / "saatones.dat"), "tones");
    EXPECT_EQ(Read(folder / "techno.wav"), "wav");
}

TEST_F(UserFolderTest, TheUsersFilesStayAndAreNeverMixedWithOurs) {
    // The other two 1.2 images must stay away, as they might not match the user's. The 2.2 set has
    // no file of the user's and is still copied in full.
    Put(folder / "TVC12_D3.rom", "mine");  // one image of the 1.2 set: the set is the user's
    Put(folder / "saatones.dat", "my tones");
    EXPECT_EQ(PrepareWorkFolder(data.path(), folder), "");
    EXPECT_EQ(Read(folder / "TVC12_D3.rom"), "mine");
    EXPECT_FALSE(fs::exists(folder / "TVC12_D4.rom"));
    EXPECT_EQ(Read(folder / "TVC22_D6.rom"), "firmware");
    EXPECT_EQ(Read(folder / "saatones.dat"), "my tones");
    EXPECT_EQ(Read(folder / "techno.wav"), "wav");
}

TEST_F(UserFolderTest, MissingDataIsNamed) {
    fs::remove(data.path() / "techno.wav");
    // An empty result means success, as in the tests above; otherwise it is the message with both
    // paths.
    EXPECT_EQ(PrepareWorkFolder(data.path(), folder),
              "Cannot copy " + (data.path() / "techno.wav").string() + " to " + (folder / "techno.wav").string());
}

TEST(UserFolder, UnderXdgDataHomeElseHomeAndBesideTheProgramsPrefix) {
    const char* savedData = std::getenv("XDG_DATA_HOME");
    // Copied at once, because the setenv calls below may invalidate the pointer. The pointer
    // itself then only tells whether the variable was set.
    const std::string data = savedData ? savedData : "";
    ::setenv("XDG_DATA_HOME", "/d", 1);
    EXPECT_EQ(UserWorkFolder(), "/d/lumidrax");
    ::setenv("XDG_DATA_HOME", "relative", 1);  // not absolute: ignored, as the XDG rules say
    const char* home = std::getenv("HOME");
    // The fallback can be checked only where HOME holds an absolute path.
    if (home && *home == '/') {
        EXPECT_EQ(UserWorkFolder(), fs::path(home) / ".local/share/lumidrax");
    }
    if (savedData) ::setenv("XDG_DATA_HOME", data.c_str(), 1);
    else ::unsetenv("XDG_DATA_HOME");
    // The data folder is found from the program's folder: bin is replaced by share/lumidrax under
    // the same prefix.
    EXPECT_EQ(InstalledDataFolder("/usr/local/bin"), "/usr/local/share/lumidrax");
}

}  // namespace
}  // namespace lumidrax
