/*
 * Builds one message about parts whose shells are not closed, or none when the list is empty. A
 * single fault gets a full sentence, while several become a counted list of short items made by
 * the same helper with other texts.
 */
#include "cli/ShellFaultNote.h"

#include <cstddef>
#include <string>
#include <utility>

#include "texts/TextId.h"

namespace kwc2hx {

namespace {

// Six faults are all named, but seven give five names and "2 more".
constexpr std::size_t kShellFaultsNamed = 5;

}  // namespace

std::optional<Message> ShellFaultNote(const ProjectPlan& plan, const std::vector<ShellFault>& faults) {
  if (faults.empty()) return std::nullopt;
  // The zero count picks the text: no shared edges means open, no open edges means crowded,
  // otherwise both counts are shown. `fault.part` indexes the plan's parts unchecked, so the
  // faults must come from this same plan.
  const auto edges = [&plan](const ShellFault& fault, TextId open, TextId crowded, TextId both) {
    const Message part = plan.Parts()[fault.part].Label();
    return fault.sharedEdges == 0
               ? Message(open, {part, CountOf(fault.openEdges, "IDS_ONE_EDGE"_text, "IDS_EDGES"_text)})
           : fault.openEdges == 0
               ? Message(crowded, {part, CountOf(fault.sharedEdges, "IDS_ONE_EDGE"_text, "IDS_EDGES"_text)})
               : Message(both, {part, CountOf(fault.openEdges, "IDS_ONE_EDGE"_text, "IDS_EDGES"_text),
                                CountOf(fault.sharedEdges, "IDS_ONE_EDGE"_text, "IDS_EDGES"_text)});
  };
  Message said = edges(faults.front(), "IDS_OPEN_SHELL"_text, "IDS_CROWDED_SHELL"_text,
                       "IDS_OPEN_AND_CROWDED_SHELL"_text);
  if (faults.size() > 1) {
    // All of them named when one more would only take the place of "1 more".
    const std::size_t named = faults.size() <= kShellFaultsNamed + 1 ? faults.size() : kShellFaultsNamed;
    std::vector<Message> items;
    for (std::size_t k = 0; k < named; ++k)
      items.push_back(edges(faults[k], "IDS_PART_OPEN_EDGES"_text, "IDS_PART_CROWDED_EDGES"_text,
                            "IDS_PART_OPEN_AND_CROWDED_EDGES"_text));
    // Counts the faults left out, so the list still accounts for the total given in the sentence
    // around it.
    if (named < faults.size())
      items.push_back(Message("IDS_MORE"_text, {std::to_string(faults.size() - named)}));
    said = Message("IDS_PARTS_NOT_CLOSED"_text,
                   {CountOf(faults.size(), "IDS_ONE_PART"_text, "IDS_PARTS"_text), ListOf(std::move(items))});
  }
  return said;
}

}  // namespace kwc2hx
