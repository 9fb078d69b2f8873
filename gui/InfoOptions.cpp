/*
 * Scans the arguments in order and answers the first exact match on stdout, so with both options
 * given the earlier one wins and the rest go unread.
 */
#include "gui/InfoOptions.h"

#include <cstdio>
#include <string_view>

namespace lumidrax {

bool AnswerInfoOption(int argc, char** argv, const char* program, const char* help) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--version") {
            std::printf("%s %s\n", program, LUMIDRAX_VERSION);
            return true;
        }
        if (arg == "--help") {
            std::fputs(help, stdout);
            return true;
        }
    }
    return false;
}

}  // namespace lumidrax
