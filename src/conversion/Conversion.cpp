#include "conversion/Conversion.h"

#include <stdexcept>

namespace kwc2hx {

ConversionResult Convert(const ConversionRequest& request) {
  ProjectPlan& plan = request.design.Plan();
  // A design read without its parts beyond the 30th would write them empty.
  if (plan.KeepsAllParts() != request.allParts) {
    throw std::logic_error(request.allParts ? "the design was read without its parts beyond the 30th"
                                            : "the design was read with all its parts for one project");
  }
  const std::vector<FileBeside> beside = request.beside ? request.beside(plan) : std::vector<FileBeside>{};
  ConversionResult result;
  result.summary =
      WriteProject(request.settings, plan, request.files, request.progress, result.warnings, beside);
  return result;
}

}  // namespace kwc2hx
