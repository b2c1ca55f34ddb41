// Every text of the mail settings window that depends on the language: its
// captions, its own messages, the result messages of the test mail and the
// words of the test mail itself. The window and the checks pick one set by
// LangKind (0 Japanese, anything else English); kept here, away from the
// widgets, tests can read them without a window.
#pragma once

#include <array>
#include <string_view>

namespace vanta {

// A test mail's result message: `before`, the recipient's name, `after`.
struct MailResultText {
    std::string_view before;
    std::string_view after;
};

struct MailTexts {
    // The window caption, which is also the title of the window's own
    // message boxes.
    std::string_view windowTitle;
    std::string_view lblSrvIpAddr;
    std::string_view frameToAddr;
    std::string_view lblFrom;
    std::string_view lblSubject;
    // LblToAddr1 to LblToAddr3.
    std::array<std::string_view, 3> lblToAddr;
    std::string_view btnTest;
    std::string_view btnSet;
    std::string_view btnCansel;

    // The window's generic error message.
    std::string_view error;
    // The checks of the typed values: empty sender, empty subject, no
    // recipient, and a line too long for the theft watch.
    std::string_view enterFrom;
    std::string_view enterSubject;
    std::string_view enterAddress;
    std::string_view lineTooLong;

    // The result message of the test mail to recipient n (1 to 3), which
    // names it recipients[n - 1].
    std::array<std::string_view, 3> recipients;
    MailResultText sent;
    MailResultText failed;

    // The test mail: its body (without its line end) and the sender's
    // display name.
    std::string_view testBody;
    std::string_view senderName;
};

// The text set of a language: 0 Japanese, any other value English.
const MailTexts& mailTexts(int langKind);

} // namespace vanta
