/*
 * Answers the simulated projector's text protocol and computes its key-challenge hash. Each
 * request is a CR-terminated command with a "00" prefix, matched exactly: set commands change
 * ProjectorState and echo the request, queries answer with the current value, and "00&" stores an
 * overtext line. Anything unmatched comes back with ":E" appended. authHashOf gives the uppercase
 * hex MD5 of the key followed by the password.
 */
#include "projsim/projector_state.h"

#include <openssl/evp.h>

#include <array>
#include <cstdio>

namespace projsim {
namespace {

struct InputCommand {
    const char* request;
    const char* code;
};

// Seven input-select requests and the code each stores in state.input, which "00vI" then reports.
constexpr std::array<InputCommand, 7> kInputs{{
    {"00_r1\r", "r1"},
    {"00_r2\r", "r2"},
    {"00_v1\r", "v1"},
    {"00_v2\r", "v2"},
    {"00_d1\r", "d1"},
    {"00_d2\r", "d2"},
    {"00_n1\r", "n1"},
}};

} // namespace

std::string answerRequest(ProjectorState& state, const std::string& request)
{
    if (request == "00\"\r") {
        state.power = 0;
        return request;
    }
    if (request == "00!\r") {
        state.power = 1;
        return request;
    }
    if (request == "00vP\r")
        return "00vP" + std::to_string(state.power) + "\r";
    if (request == "00MUTE1\r" || request == "00MUTE0\r") {
        // Index 6 is the digit after "00MUTE".
        state.mute = request[6] == '1' ? 1 : 0;
        return request;
    }
    if (request == "00MUTE\r")
        return "00MUTE" + std::to_string(state.mute) + "\r";
    for (const auto& in : kInputs) {
        if (request == in.request) {
            state.input = in.code;
            return request;
        }
    }
    if (request == "00vI\r")
        return "00vI" + state.input + "\r";
    if (request == "00xS\r")
        return "00xS" + state.terminals + "\r";
    if (request == "00vLE\r")
        return "00vLE" + state.lampTime + "\r";
    if (request == "00Ep0\r")
        return "00Ep0" + state.errorDigits + "\r";
    if (request == "00xSTATE\r")
        return "00xSTATE" + std::to_string(state.readiness) + "\r";
    if (request.rfind("00&", 0) == 0) {
        // The text after "00&" with its CR removed is kept; an empty text is still stored as a
        // line.
        std::string text = request.substr(3);
        if (!text.empty() && text.back() == '\r')
            text.pop_back();
        state.overtextLines.push_back(text);
        return "00&0\r";
    }
    std::string refusal = request;
    if (!refusal.empty() && refusal.back() == '\r')
        refusal.pop_back();
    // An unknown request such as "00XYZ\r" comes back as "00XYZ:E\r".
    return refusal + ":E\r";
}

std::string authHashOf(const std::string& key, const std::string& password)
{
    const std::string text = key + password;
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    // MD5 gives 16 bytes, so the hex answer has 32 characters.
    EVP_Digest(text.data(), text.size(), digest.data(), &length, EVP_md5(), nullptr);
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) {
        std::array<char, 3> two{};
        std::snprintf(two.data(), two.size(), "%02X", digest[i]);
        hex += two.data();
    }
    return hex;
}

} // namespace projsim
