/*
 * Records each message box before answering it; an Ok box takes nothing from the script, so the
 * next answer waits for a real question.
 */
#include "tests/TestHost.h"

namespace lumidrax {

MsgAnswer TestHost::ShowMessage(std::string_view text, std::string_view caption, MsgIcon icon,
                                MsgButtons buttons) {
    messages.push_back({std::string(text), std::string(caption), icon, buttons});
    if (buttons == MsgButtons::Ok) return MsgAnswer::Ok;
    if (answers.empty()) return MsgAnswer::Cancel;
    const MsgAnswer a = answers.front();
    answers.pop_front();
    return a;
}

}  // namespace lumidrax
