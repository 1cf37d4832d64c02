#pragma once
#include <string>
#include <string_view>

namespace engine {

// The manual page deepcave(6) in roff, written from the tables the command line and the input
// script parser read (CommandLine.h, InputScript.h), so it lists exactly what the game accepts.
std::string manPage(std::string_view version);

// `text` as roff reads it literally: backslashes and hyphens escaped, a leading '.' or '\''
// kept from being taken as a request.
std::string roffText(std::string_view text);

}  // namespace engine
