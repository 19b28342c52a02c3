#pragma once

#include <optional>
#include <vector>

#include "export/ShellFault.h"
#include "texts/Message.h"
#include "writer/ProjectPlan.h"

namespace kwc2hx {

// For a model a slicer reads: the parts of `plan` that are not closed shells, by their labels and their
// edges, in one sentence however many they are (the first few named), so that a design of open surfaces
// does not bury the rest of what the run says; nothing when every part is closed.
std::optional<Message> ShellFaultNote(const ProjectPlan& plan, const std::vector<ShellFault>& faults);

}  // namespace kwc2hx
