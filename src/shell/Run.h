#pragma once

#include "shell/ModuleState.h"
#include "shell/Platform.h"

namespace kwc2hx {

// The value the host receives from every call, whatever became of the run.
inline constexpr int kPluginResult = 2;

// The name of the exchange file in the host's "PlugIns" folder.
inline constexpr char kExchangeFileName[] = "kwplugin.kwc";

// One conversion run, as the host's call of ExecutePlugin makes it: the dialog, the output directory,
// the design from the exchange file, the project. Every failure is shown to the user through
// `platform`; nothing is thrown. Returns kPluginResult.
int RunConversion(Platform& platform, ModuleState& state);

}  // namespace kwc2hx
