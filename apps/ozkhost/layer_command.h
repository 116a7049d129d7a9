// -LAYER (and LAYER): layers switched on and off, frozen and thawed, locked and unlocked, coloured,
// made current and listed from the command line, each option naming layers with wildcards.
#pragma once

#include <string_view>

class OzkHostSession;

void ozkAddLayerCommand(OzkHostSession& session);

// Whether a layer's name matches a list of patterns separated by commas, each with "*" for any run of
// characters and "?" for one character, compared as the host compares names (without regard to case).
bool ozkLayerNameMatches(std::string_view name, std::string_view patterns);
