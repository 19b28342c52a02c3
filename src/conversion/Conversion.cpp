/*
 * Passes a planned design to `WriteProject`, with the files beside it made first from the same
 * plan; an unset `beside` adds none.
 */
#include "conversion/Conversion.h"

namespace kwc2hx {

ConversionResult Convert(const ConversionRequest& request) {
  ProjectPlan& plan = request.design.Plan();
  const std::vector<FileBeside> beside = request.beside ? request.beside(plan) : std::vector<FileBeside>{};
  ConversionResult result;
  result.summary =
      WriteProject(request.settings, plan, request.files, request.progress, result.warnings, beside);
  return result;
}

}  // namespace kwc2hx
