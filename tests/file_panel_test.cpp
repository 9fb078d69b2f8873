/*
 * Follows the file panel from its fixed settings to files on disk: a command selects a pattern and
 * mode, the folder is listed by that pattern, a clicked entry becomes a name, and PanelAction does
 * the load or save. Loads use the selected file and saves use the typed name, which carries no
 * extension. Outcomes are read from the returned flag, the messages collected by the host, and the
 * folder itself.
 */
#include "files/file_panel.h"

#include <gtest/gtest.h>

#include "tests/TempDir.h"
#include "tests/TestHost.h"

namespace lumidrax {
namespace {

TEST(FilePanel, CommandsOpenTheirPatternAndMode) {
    struct Case {
        PanelKind kind;
        const char* pattern;
        bool save, location;
        const char* caption;
    } const cases[] = {
        {PanelKind::LoadCas, "*.cas", false, false, "Open"},
        {PanelKind::SaveCas, "*.cas", true, true, "Save"},
        {PanelKind::LoadSnap, "*.tvs", false, false, "Open"},
        {PanelKind::SaveSnap, "*.tvs", true, false, "Save"},
        {PanelKind::LoadCrt, "*.crt", false, false, "Open"},
    };
    for (const auto& c : cases) {
        const auto& s = PanelSetupFor(c.kind);
        EXPECT_STREQ(s.pattern, c.pattern);
        EXPECT_EQ(s.save, c.save) << c.pattern;
        EXPECT_EQ(s.location, c.location) << c.pattern;
        EXPECT_STREQ(s.caption, c.caption);
    }
}

TEST(FilePanel, ListsMatchingRegularFilesSorted) {
    TempDir dir;
    // Matching ignores case, and the star may stand for nothing, so A.CAS and .cas are listed. The
    // name cas lacks the dot, and x.cas.bak ends differently.
    for (const char* name : {"b.cas", "A.CAS", "c.tvs", "cas", "x.cas.bak", ".cas"}) dir.Write(name, {1});
    std::filesystem::create_directory(dir / "folder.cas");
    EXPECT_EQ(ListPanelFiles(dir.path(), "*.cas"), (std::vector<std::string>{".cas", "A.CAS", "b.cas"}));
    EXPECT_EQ(ListPanelFiles(dir.path(), "*.tvs"), (std::vector<std::string>{"c.tvs"}));
    EXPECT_TRUE(ListPanelFiles(dir / "missing", "*.cas").empty());
}

TEST(FilePanel, AClickedFileGivesItsNameWithoutTheExtension) {
    EXPECT_EQ(NameFromListedFile("game.cas"), "game");
    // The last four characters are dropped, whatever they are: seven minus four leaves "a.b", and
    // ".cas" leaves nothing.
    EXPECT_EQ(NameFromListedFile("a.b.tvs"), "a.b");
    EXPECT_EQ(NameFromListedFile(".cas"), "");
    EXPECT_EQ(NameFromListedFile("abc"), "");  // shorter than four characters
    EXPECT_EQ(NameFromListedFile(""), "");
}

TEST(FilePanel, SaveRefusesNamesThatLeaveTheWorkingFolder) {
    TempDir dir;
    TestHost host;
    Machine m(host);
    m.WorkingDir = dir.path();
    CasSaveFields fields{"6639", "6639", "0"};
    EXPECT_FALSE(PanelAction(m, PanelKind::SaveSnap, "", "", fields));
    EXPECT_FALSE(PanelAction(m, PanelKind::SaveCas, "", "../up", fields));
    // Each refusal reports one message. The count is asserted first because the next line indexes
    // the list.
    ASSERT_EQ(host.messages.size(), 2u);
    EXPECT_EQ(host.messages[0].text, "Type a file name first.");
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
    EXPECT_FALSE(std::filesystem::exists(dir.path().parent_path() / "up.cas"));
}

TEST(FilePanel, ActionsReachTheLoadersAndSavers) {
    TempDir dir;
    TestHost host;
    Machine m(host);
    m.StartUp(TestStart(dir.path()));
    CasSaveFields fields{"6639", "6700", "0"};
    EXPECT_TRUE(PanelAction(m, PanelKind::SaveCas, "", "prog", fields));
    // The end address is exclusive: 6700 - 6639 = 61 program bytes follow 144 bytes of headers.
    EXPECT_EQ(dir.Read("prog.cas").size(), 144u + 61u);
    EXPECT_TRUE(PanelAction(m, PanelKind::SaveSnap, "", "snap", fields));
    EXPECT_TRUE(std::filesystem::exists(dir / "snap.tvs"));
    // 6700 is 0x1A2C, stored low byte first. Clearing the 0x2C leaves 6656, so the sum below is
    // right only if loading restores the word. The word lies below 6639, outside the saved program
    // bytes.
    m.MemoryImage[0x1726] = 0;
    EXPECT_TRUE(PanelAction(m, PanelKind::LoadCas, "prog.cas", "", fields));
    EXPECT_EQ(m.MemoryImage[0x1726] + 256 * m.MemoryImage[0x1727], 6700);
    // A load does not fall back on the typed name, and this refusal adds no message.
    EXPECT_FALSE(PanelAction(m, PanelKind::LoadCas, "", "ignored", fields));  // nothing selected
    EXPECT_TRUE(host.messages.empty());
}

}  // namespace
}  // namespace lumidrax
