// --help and --version of the companions, answered on stdout before any
// window exists, so they need no display.
//
//   if (AnswerInfoOption(argc, argv, "tonkavu", kHelp)) return 0;
#pragma once

namespace lumidrax {

// True when --help or --version was given: its text is out and the program
// ends.  Every other argument is left to the program.
bool AnswerInfoOption(int argc, char** argv, const char* program, const char* help);

}  // namespace lumidrax
