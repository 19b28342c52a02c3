#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "texts/Message.h"

namespace kwc2hx {

// Why `name` cannot be one name in a Windows path, a file's or a folder's ("it holds '|'"), or nothing
// when it can: it is empty, holds a separator, a character Windows refuses in names or a control
// character, ends in a dot or a blank (Windows drops them), or is a device name.
std::optional<Message> PlainNameProblem(std::string_view name);

// Why `name` (Windows-1252) cannot be the file name of a project, e.g.
// `"a/b" cannot be a project's file name: it holds '/'` with the name as messages show it, or nothing
// when it can. The project file is the output directory + name + ".hxa": a name that is empty, holds a
// separator, a character Windows refuses in file names or a control character, ends in a dot or a blank
// (Windows drops them), or is a device name would write somewhere else than the user meant, or nowhere.
std::optional<Message> ProjectNameProblem(std::string_view name);

// A design written whole goes into a series of projects of 30 parts each. Project `k` (from 0) is named
// `projectName` for the first, then NAME-2, NAME-3, ...; its aircraft is `aircraftName`, then
// "NAME (2)", "NAME (3)", ..., so that Hangarix tells them apart.
std::string SeriesProjectName(std::string_view projectName, std::size_t k);
std::string SeriesAircraftName(std::string_view aircraftName, std::size_t k);

}  // namespace kwc2hx
