// What one simulated projector knows about itself, and how it answers one
// request of the TCP command set. The requests it understands and the replies it
// gives are literal bytes of the projector's command set; nothing here is taken
// from the library under test.
#pragma once

#include <string>
#include <vector>

namespace projsim {

struct ProjectorState {
    int power = 0;                             // 0 standby, 1 on
    std::string input = "r1";                  // r1 r2 v1 v2 d1 d2 n1
    int mute = 0;                              // 1 AV mute on
    std::string lampTime = "001234";           // six characters after "00vLE"
    std::string errorDigits = "0000000";       // seven hex digits after "00Ep0"
    int readiness = 2;                         // "00xSTATE" answer; 2 is ready
    std::string terminals = " 11 12 21 31 51"; // items after "00xS"
    std::string password;                      // new-system password (CP932 bytes)
    std::string key = "K3y9Ab7Q";              // eight characters handed out on "$AK\r"
    std::vector<std::string> overtextLines;    // texts received after "00&", CR removed
};

// The normal answer to one request (command text with its CR, hash already
// removed). Set commands change the state. An unknown request is answered with
// the request and ":E", the form of a refusal.
std::string answerRequest(ProjectorState& state, const std::string& request);

// Upper-case hexadecimal MD5 of key + password, as the new-system projector
// expects it in front of "$AF\r" and of every later command.
std::string authHashOf(const std::string& key, const std::string& password);

} // namespace projsim
