#pragma once

#include <string>
#include <vector>

namespace TestSupport
{
// Things a player's or a data folder may hold where a reader expects a regular file: a FIFO (an
// open for reading blocks until a writer comes), a link to /dev/zero (endless bytes), a folder.
enum class HostileKind
{
    Fifo,
    LinkToDevZero,
    Folder
};

struct HostileCase
{
    HostileKind kind;
    const char* name;
};

// Every kind, for a table of cases.
const std::vector<HostileCase>& HostileCases();

// Makes the thing at path (its folder must exist; nothing must be there). Fails the test when it
// cannot.
void MakeHostile(const std::string& path, HostileKind kind);
} // namespace TestSupport
